// Sound requests: the slots sent for system sounds and for the Sound database's entries; the
// stage music request.
#include "game/records/GameGlobals.h"
#include "game/stage/StageSounds.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/GameTestHooks.h"

#include <doctest/doctest.h>

#include <vector>

TEST_CASE("system sounds are sent as their own slot; a number outside 0..16 sends nothing")
{
    cRequestRecorder requests;
    // -1 and 17 sit just past the two ends of the range, and 0 is a valid system sound here.
    for (int n : {0, 7, 16, -1, 17})
        PlaySystemSound(n);
    CHECK(requests.Sounds() == std::vector<int>{0, 7, 16});
    // The total covers requests of other kinds as well, so a refused number leaves no trace at
    // all.
    CHECK(requests.All().size() == 3);
    CHECK(requests.All()[0].lParam == 0);
}

TEST_CASE("user sound n is slot n + 16; 0, a negative number and one past the list send nothing")
{
    cDatabaseFixture data;
    // Index 0 is not playable, so 3 is the last usable entry and 4 the first one past the list.
    // Entry 1 gives slot 17, entry 3 slot 19.
    g_Database.m_vSounds.resize(4);  // entries 1..3
    cRequestRecorder requests;
    for (int16_t n : {1, 0, 3, -1, 4, -32768})
        PlayUserSound(n);
    CHECK(requests.Sounds() == std::vector<int>{17, 19});
}

TEST_CASE("the stage music goes to slot 4 with its Bgm row, its loop switch kept in the play state")
{
    cRequestRecorder requests;
    const int32_t saved = g_PlayState.m_bStageBgmLoop;
    RequestStageBgm(3, 1);
    CHECK(g_PlayState.m_bStageBgmLoop == 1);
    RequestStageBgm(0, 0);
    CHECK(g_PlayState.m_bStageBgmLoop == 0);
    // Row 0 is still sent as a request.
    CHECK(requests.Music() == std::vector<std::pair<int, int>>{{4, 3}, {4, 0}});
    g_PlayState.m_bStageBgmLoop = saved;
}
