// The hooks of the headless game tests: injected keys, the settable clock and the request recorder.
#include "common/FrameClock.h"
#include "game/records/GameGlobals.h"
#include "game/stage/MainWindowRequests.h"
#include "tests/support/GameTestHooks.h"

#include <doctest/doctest.h>

#include <windows.h>

// Each case builds one scoped hook object, drives the game's own input, clock or request function
// and checks what arrives. The key and clock cases change the hook between two reads, so a value
// kept from the first read would fail the second check.
TEST_CASE("injected keys reach the input devices and player input reaches the key history")
{
    {
        cFakeKeys keys;
        CHECK(!AsyncKeyDown(VK_SPACE));
        keys.Press(VK_SPACE);
        CHECK(AsyncKeyDown(VK_SPACE));
        keys.Release(VK_SPACE);
        CHECK(!AsyncKeyDown(VK_SPACE));
        // Left pressed on purpose: the check after the block then shows that the end of the hook's
        // scope, not a release, lifts the key.
        keys.Press(VK_SPACE);
    }
    CHECK(!AsyncKeyDown(VK_SPACE));  // the system keyboard again: nothing is pressed on the test display
    g_Input[0].ResetHistory();
    SetPlayerInput(0, kDirRight, 1);
    CHECK(g_Input[0].m_wDir == kDirRight);
    CHECK(g_Input[0].m_DirHistory[2][0].nActive == 1);  // slot 2: right
    CHECK(g_Input[0].m_ButtonHistory[1][0].nActive == 1);
    // g_Input outlives the case, so the direction and button are let go again.
    SetPlayerInput(0, 0, 0);
}

TEST_CASE("the frame clock reads the settable clock while it is alive")
{
    cFakeClock clock(5000);
    CHECK(TheFrameClock().StartFrameClock() == 5000);
    clock.Advance(17);
    CHECK(clock.Now() == 5017);
    CHECK(TheFrameClock().StartFrameClock() == 5017);
}

TEST_CASE("requests to the main window are recorded instead of sent")
{
    cRequestRecorder recorder;
    SendMainWindowRequest(UM_PLAYSOUND, 12, 0);
    SendMainWindowRequest(UM_PLAYBGM, 4, 3);
    SendMainWindowRequest(UM_SAVEREPLAY, 0, 1);
    CHECK(recorder.All().size() == 3);
    CHECK(recorder.Sounds() == std::vector<int>{12});
    CHECK(recorder.Music() == std::vector<std::pair<int, int>>{{4, 3}});
}
