// cDatabaseFixture: a test's own databases and run-time tables, put back as they were after.
#pragma once

#include "game/flow/EffectInst.h"
#include "game/records/GameGlobals.h"

// While alive, a test may change g_Database and build the run-time tables from it; the
// destructor puts the databases and the six tables back as they were. Frame-loop thread only.
class cDatabaseFixture {
public:
    cDatabaseFixture();
    ~cDatabaseFixture();
    cDatabaseFixture(const cDatabaseFixture&) = delete;
    cDatabaseFixture& operator=(const cDatabaseFixture&) = delete;

    // As the start-up does after the load: the reverse effect lists, the step lists of the
    // animations and effects, and the four effect prototype tables.
    void BuildTables();

private:
    cEdDatabase m_Database;
    cCheckedVector<AnimePatternSet> m_AnimePatterns, m_EffectPatterns;
    cCheckedVector<cCharaEffectInst> m_CharaEffectInsts, m_CharaEffectInstsRev;
    cCheckedVector<cScrEffectInst> m_ScrEffectInsts, m_ScrEffectInstsRev;
};
