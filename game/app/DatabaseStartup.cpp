// The database start-up step: the game's load of the ten databases and its run-time tables.
#include "game/app/DatabaseStartup.h"

#include "common/ErrorReports.h"
#include "common/MessageBoxes.h"
#include "game/flow/EffectInst.h"
#include "game/records/GameGlobals.h"
#include "game/records/RunTimeTables.h"

namespace {

// Loads the databases and then derives the run-time tables from them, stopping before the tables
// if loading fails. ShowDatabaseLoadFailure is installed as the missing-file reporter to name the
// file concerned.
void ShowDatabaseLoadFailure(const char* path)
{
    ErrorBox(DatabaseLoadFailedMessage(path).c_str());
}

} // namespace

int LoadGameDatabases()
{
    SetMissingDataFileReporter(ShowDatabaseLoadFailure);
    const int loaded = g_Database.LoadDatabases(DatabasePathsFrom(ProjectPaths.Data()));
    // Removed before the result is tested, so the reporter does not stay installed after either
    // outcome.
    SetMissingDataFileReporter(nullptr);
    if (!loaded) {
        ReportErrorBox("%s", "データベースの読み込みに失敗…");
        return 0;
    }
    ClampDatabaseDivisors(g_Database);
    FillReverseEffectLists(g_Database);
    BuildAnimePatterns(g_AnimePatterns, g_Database.m_vAnimes);
    BuildEffectPatterns(g_EffectPatterns, g_Database.m_vEffects);
    BuildCharaEffectInsts(g_CharaEffectInsts, g_CharaEffectInstsRev);
    BuildScrEffectInsts(g_ScrEffectInsts, g_ScrEffectInstsRev);
    return 1;
}
