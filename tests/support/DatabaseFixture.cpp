// cDatabaseFixture: saving, building and restoring the databases and run-time tables.
#include "tests/support/DatabaseFixture.h"

#include "game/records/RunTimeTables.h"

// Copies the databases and the six run-time tables when it is made and assigns the copies back
// when it is destroyed, so a test can change the globals in between. BuildTables works on the live
// globals, not on the copies, and may run again after further changes to g_Database.
cDatabaseFixture::cDatabaseFixture()
    : m_Database(g_Database), m_AnimePatterns(g_AnimePatterns), m_EffectPatterns(g_EffectPatterns),
      m_CharaEffectInsts(g_CharaEffectInsts), m_CharaEffectInstsRev(g_CharaEffectInstsRev),
      m_ScrEffectInsts(g_ScrEffectInsts), m_ScrEffectInstsRev(g_ScrEffectInstsRev)
{
}

cDatabaseFixture::~cDatabaseFixture()
{
    g_CharaEffectInsts = m_CharaEffectInsts;
    g_CharaEffectInstsRev = m_CharaEffectInstsRev;
    g_ScrEffectInsts = m_ScrEffectInsts;
    g_ScrEffectInstsRev = m_ScrEffectInstsRev;
    g_AnimePatterns = m_AnimePatterns;
    g_EffectPatterns = m_EffectPatterns;
    g_Database = m_Database;
}

void cDatabaseFixture::BuildTables()
{
    // Runs first because it works on g_Database itself, from which the step lists below are then
    // built.
    FillReverseEffectLists(g_Database);
    BuildAnimePatterns(g_AnimePatterns, g_Database.m_vAnimes);
    BuildEffectPatterns(g_EffectPatterns, g_Database.m_vEffects);
    BuildCharaEffectInsts(g_CharaEffectInsts, g_CharaEffectInstsRev);
    BuildScrEffectInsts(g_ScrEffectInsts, g_ScrEffectInstsRev);
}
