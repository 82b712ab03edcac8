// The pause and ranking loops on real threads: the key delay of a message, a picture taking a key
// at once, a held button, the replay-key frame, a close request during a message with and without
// the WM_QUIT, a thread that cannot start, and the ranking display's keys.
#include "game/stage/PauseLoop.h"

#include "game/records/GameGlobals.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageScene.h"
#include "records/SystemData.h"
#include "tests/game/platform/DisplayFixture.h"
#include "tests/support/DrawLog.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kSoundConfirm = 1, kSoundPage = 6, kSoundMessageAdvance = 12;

// A small stage on the memory display with scripted frame services and recorded sounds; the
// test's thread plays the game thread.
class cPauseStage {
public:
    cPauseStage() : m_Stage({"P....", "#####"})
    {
        REQUIRE(m_Display.Start(TestBackEnd::Memory));
        g_Input.At(0).m_wButton = 0;
    }
    ~cPauseStage()
    {
        g_Input.At(0).m_wButton = 0;
        g_Input.At(0).m_bLatched = 0;
    }
    cPauseStage(const cPauseStage&) = delete;
    cPauseStage& operator=(const cPauseStage&) = delete;

    StageScene& Scene() { return m_Stage.Scene(); }
    int Run(int mode, int waitKey, int frames, int chain)
    {
        Scene().m_PauseSeq.Set(mode, waitKey, frames, chain);
        return RunSubLoop(thPause, PauseLoopProc, &Scene(), 1);
    }

    DisplayTest m_Display;
    cStageFixture m_Stage;
    cSubLoopScript script;
    cRequestRecorder requests;
};

// Button 1 pressed on every other frame from the first.
std::vector<uint16_t> Tapping(int frames)
{
    std::vector<uint16_t> buttons;
    for (int n = 0; n < frames; ++n)
        buttons.push_back(n % 2 == 0 ? 1 : 0);
    return buttons;
}

unsigned __stdcall WaitForQuit(void*)
{
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    }
    return 0;
}

} // namespace

TEST_CASE("a key-wait message ignores presses for its first 10 frames, then ends on one with sound 12")
{
    cPauseStage stage;
    stage.script.buttons = Tapping(40);
    CHECK(stage.Run(PAUSE_MESSAGE, 1, 0, 0) == 1);
    CHECK(stage.script.presents == 10);  // frame 10's press ends it before drawing
    CHECK(stage.requests.Sounds() == std::vector<int>{kSoundMessageAdvance});
    CHECK(stage.Scene().m_bButtonLatch == 1);
    CHECK_FALSE(thPause.HasThread());
}

TEST_CASE("a chained message and a picture take a press at once; a picture confirms with sound 1")
{
    cPauseStage stage;
    stage.script.buttons = {1};
    SUBCASE("chained message")
    {
        stage.Run(PAUSE_MESSAGE, 1, 0, 1);
        CHECK(stage.requests.Sounds() == std::vector<int>{kSoundMessageAdvance});
    }
    SUBCASE("picture")
    {
        stage.Run(PAUSE_PICTURE, 1, 0, 0);
        CHECK(stage.requests.Sounds() == std::vector<int>{kSoundConfirm});
    }
    CHECK(stage.script.presents == 0);
}

TEST_CASE("a button held from the play into a key wait must be released and pressed again")
{
    cPauseStage stage;
    g_Input.At(0).m_wButton = 1;  // held when the sequence starts
    stage.script.buttons = {1, 1, 1, 0, 1};
    stage.Run(PAUSE_PICTURE, 1, 0, 0);
    CHECK(stage.script.presents == 4);
    CHECK(g_Input.At(0).m_wButton == 1);  // the play's own input is not touched
}

TEST_CASE("a timed sequence draws its frames; the frame in which F1 or F2 saved a replay is not drawn or counted")
{
    cPauseStage stage;
    stage.script.replayKeyFrames = {2};
    stage.script.buttons = Tapping(20);  // keys do not end a timed sequence
    stage.Run(PAUSE_GAME_WAIT, 0, 5, 0);
    CHECK(stage.script.presents == 5);
    CHECK(stage.script.reads == 7);  // 5 drawn, the replay-key frame, the frame that ends it
    CHECK(stage.requests.Sounds().empty());
    CHECK(stage.Scene().m_bButtonLatch == 0);
}

TEST_CASE("a close request during a message ends it at once, and a later sequence does not start")
{
    cPauseStage stage;
    StageScene& scene = stage.Scene();
    SUBCASE("the main window sets the quit flag and posts WM_QUIT")
    {
        stage.script.onRead = [&scene](int frame) {
            if (frame != 5)
                return;
            scene.m_bQuit = 1;
            PostThreadMessageA(thPause.GetThreadID(), WM_QUIT, 0, 0);
        };
        CHECK(stage.Run(PAUSE_MESSAGE, 1, 0, 0) == 1);
        CHECK(stage.script.presents == 6);  // the frame of the request is still drawn
    }
    SUBCASE("without the WM_QUIT the loop ends itself 2000 ms after it saw the flag, drawing nothing meanwhile")
    {
        stage.script.nowStep = 100;
        stage.script.onRead = [&scene](int frame) {
            if (frame == 2)
                scene.m_bQuit = 1;
        };
        CHECK(stage.Run(PAUSE_MESSAGE, 1, 0, 0) == 1);
        CHECK(stage.script.presents == 3);
        CHECK(stage.script.now >= 1000 + 2000);
    }
    CHECK(stage.requests.Sounds().empty());
    CHECK(scene.m_bButtonLatch == 0);
    CHECK(scene.m_bQuit == 1);

    const int reads = stage.script.reads;
    CHECK(stage.Run(PAUSE_MESSAGE, 1, 0, 0) == 1);  // the thread ends before taking its start post
    CHECK(stage.script.reads == reads);
    scene.m_bQuit = 0;
}

TEST_CASE("a sub-loop whose thread cannot start is skipped with a report-log line")
{
    cPauseStage stage;
    REQUIRE(thPause.Start(WaitForQuit, nullptr));  // the thread object is busy
    CHECK(stage.Run(PAUSE_MESSAGE, 1, 0, 0) == 0);
    CHECK(stage.script.reads == 0);
    CHECK(stage.m_Display.Log().find("sub-loop: the thread could not be started") != std::string::npos);
    thPause.Exit();
    CHECK_FALSE(thPause.HasThread());
}

TEST_CASE("the ranking display: button 4 pages only with two enabled columns; button 1 confirms")
{
    cPauseStage stage;
    StageScene& scene = stage.Scene();
    const cCheckedVector<cEdSysModeRule> savedRules = g_System.m_vModeRules;
    const auto savedTexts = g_System.m_vTexts;
    const int savedRule = g_nRuleMode;
    g_nRuleMode = 1;
    if (g_System.m_vModeRules.size() < 2)
        g_System.m_vModeRules.resize(4);
    cEdSysModeRule& rule = g_System.m_vModeRules[1];
    rule.m_bRanking = 1;
    scene.m_RankPos.assign(5, -1);
    scene.m_RankPos[2] = 4;
    g_PlayState.m_nRankingColumn = 1;
    stage.script.buttons = {8, 0, 8, 0, 1};
    // The panel drawn in each frame, noted at the next frame's key reading: its heading names the
    // column (System texts 5..9), and the mark of the run's place sits at the panel's left edge.
    for (int i = 0; i < 5; ++i)
        g_System.m_vTexts.At(5 + i) = "column" + std::to_string(i);
    cDrawLog log;
    std::vector<int> columns, places;
    stage.script.onRead = [&columns, &places, &log](int frame) {
        if (frame == 0)
            return;
        int column = -1, place = -1;
        for (const std::string& line : log.Lines()) {
            const size_t at = line.find("ランキング    column");
            if (at != std::string::npos)
                column = line[at + std::strlen("ランキング    column")] - '0';
            const size_t mark = line.find("blt BB 184,");
            if (mark != std::string::npos && line.find("16x16") != std::string::npos)
                place = (std::atoi(line.c_str() + mark + std::strlen("blt BB 184,")) - 64) / 16 - 1;
        }
        columns.push_back(column);
        places.push_back(place);
        log.Clear();
    };
    SUBCASE("columns 0 and 2")
    {
        rule.m_bbColumns.assign(5, 0);
        rule.m_bbColumns[0] = rule.m_bbColumns[2] = 1;
        CHECK(RunSubLoop(thRanking, RankingLoopProc, &scene, 0) == 1);
        CHECK(columns == std::vector<int>{0, 0, 2, 2});  // 1 is disabled: 2 first
        CHECK(places == std::vector<int>{-1, -1, 4, 4});
        CHECK(stage.requests.Sounds() == std::vector<int>{kSoundPage, kSoundPage, kSoundConfirm});
    }
    SUBCASE("column 2 alone")
    {
        rule.m_bbColumns.assign(5, 0);
        rule.m_bbColumns[2] = 1;
        RunSubLoop(thRanking, RankingLoopProc, &scene, 0);
        CHECK(columns == std::vector<int>{2, 2, 2, 2});
        CHECK(stage.requests.Sounds() == std::vector<int>{kSoundConfirm});
    }
    CHECK(stage.script.presents == 4);
    g_System.m_vModeRules = savedRules;
    g_System.m_vTexts = savedTexts;
    g_nRuleMode = savedRule;
    g_PlayState.m_nRankingColumn = 0;
}
