// The stage scene run through Run() as the scene manager runs it, headless: the start and its
// pictures, fade-in, banners and play, the pause menu, the result, the after-death menu, game
// over and the exit; the replay records of every start; a scripted run of a small stage that
// dies in a pit, restarts and reaches the goal, the same way twice; a free-mode run ranked against
// the stored ranking.
#include "common/WndClass.h"
#include "game/flow/FlowEngine.h"
#include "game/flow/CharaList.h"
#include "game/flow/ItemEffects.h"
#include "game/flow/MoveCommands.h"
#include "game/records/GameGlobals.h"
#include "game/records/Option.h"
#include "game/records/Ranking.h"
#include "game/records/Replay.h"
#include "game/stage/EndOfRun.h"
#include "game/stage/Hero.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageScene.h"
#include "records/EdKeyCond.h"
#include "records/EdMove.h"
#include "records/FlowNames.h"
#include "records/PlayState.h"
#include "records/SystemData.h"
#include "tests/game/stage/LoadedStageFixture.h"
#include "tests/support/BmpFile.h"
#include "tests/support/DrawLog.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/StageBuilder.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kRight = 2, kUp = 4, kConfirm = 1, kCancel = 2;

std::vector<int> g_Loads;  // the `again` argument of every picture load
int g_bLoadFails = 0;

int FakeLoadPictures(int again)
{
    g_Loads.push_back(again);
    return !g_bLoadFails;
}

// Fills the load buffer (and g_Stage, as a read leaves it) from a map: '#' ground, 'P' the hero,
// 'E' a computer character, 'G' the goal item.
void LoadMap(const std::vector<std::string>& rows)
{
    cEdStage& stage = FillLoadBuffer(rows, 2, [](char cell) { return cell == 'P' ? WalkingHero() : FixtureChara(1, 1); });
    stage.m_bShowStageX = stage.m_bShowReady = 0;
    stage.m_nFrameRate = 50;
    stage.m_nHeroWalkBlockW = 20, stage.m_nHeroWalkBlockH = 28, stage.m_nHeroWalkBlockPos = 1;
    stage.m_strPath = "data\\stg4\\test.stg4_668";
    g_Stage.CopySettings(stage, 1);
}

// Ground on row 4 with a pit at column 5; the hero on column 1, the goal on column 12.
const std::vector<std::string> kCourse = {
    "....................", "....................", "....................", ".P..........G.......",
    "#####.##############", "#####.##############"};

// The run settings of a test (free mode, no test play, three lives, no replay keys), a scene
// installed with the picture double, and everything put back after.
struct cSceneRun {
    explicit cSceneRun(int prevScene = kSceneTitle) : scene(new StageScene)
    {
        g_nGameMode = kGameStageFile;
        g_nRuleMode = kModeFree;
        g_bTestPlay = 0;
        g_nPrevScene = prevScene;
        g_nFadeFrames = 4;
        g_System.m_bReplayKeys = 0;
        g_PlayState = cPlayState();
        g_PlayState.m_nStartLives = 3;
        g_PlayState.m_nLives = 3;
        g_Loads.clear();
        g_bLoadFails = 0;
        scene->m_pfnLoadPictures = FakeLoadPictures;
        g_pStageScene = scene;
        LoadMap(kCourse);
    }
    ~cSceneRun()
    {
        EndStageScene(scene);
        g_nGameMode = kGameNewStory;
        g_nRuleMode = kModeStory;
        g_PlayState = cPlayState();
        g_Input.At(0).m_wDir = g_Input.At(0).m_wButton = 0;
        g_nFrameRate = 60;
    }
    cSceneRun(const cSceneRun&) = delete;
    cSceneRun& operator=(const cSceneRun&) = delete;

    // Runs frames with the given input until the state is `state` (at most `limit` frames); the
    // number of frames run.
    int RunUntil(int state, uint16_t dir = 0, uint16_t buttons = 0, int limit = 600)
    {
        int frames = 0;
        while (scene->m_nState != state && frames < limit) {
            Frame(dir, buttons);
            ++frames;
        }
        return frames;
    }
    void Frame(uint16_t dir = 0, uint16_t buttons = 0)
    {
        g_Input.At(0).m_wDir = dir;
        g_Input.At(0).m_wButton = buttons;
        scene->Run();
    }
    StageScene* scene;
    cRequestRecorder requests;
    cFakeKeys keys;
};

} // namespace

TEST_CASE("Run: the start loads the pictures, fades in, shows the banners and plays; a failed start plays nothing")
{
    {
        cSceneRun run;
        g_StageLoadBuffer.m_bShowReady = 1;
        g_Stage.m_bShowReady = 1;
        CHECK(run.scene->m_nState == -1);
        run.Frame();
        CHECK(run.scene->m_nState == 0);
        CHECK(g_Loads == std::vector<int>{0});
        // The first attempt's life is taken, and the frame rate is the stage's.
        CHECK(g_PlayState.m_nLives == 2);
        CHECK(g_nFrameRate == 50);
        const int fade = run.RunUntil(1);
        CHECK(fade > 1);
        CHECK(run.scene->m_nState == 1);
        CHECK(run.RunUntil(2) == 80);
        CHECK(run.scene->m_nState == 2);
        CHECK(run.requests.Music().size() == 1);
    }
    {
        // Entered again from itself (a new stage after a clear): only the backgrounds are loaded
        // and the run goes on with its lives.
        cSceneRun run(kSceneStage);
        run.Frame();
        CHECK(g_Loads == std::vector<int>{1});
        CHECK(g_PlayState.m_nLives == 3);
    }
    for (int noHero : {0, 1}) {
        CAPTURE(noHero);
        cMainWindowDouble window;
        cSceneRun run;
        g_bLoadFails = !noHero;
        if (noHero)
            g_StageLoadBuffer.m_vCharaLayer.clear();
        run.Frame();
        cDrawLog log;
        for (int frame = 0; frame < 5; ++frame)
            run.Frame();
        CHECK(run.scene->m_bBroken == 1);
        CHECK(log.Lines().empty());
        CHECK(window.ClosePosted() == !noHero);
    }
}

TEST_CASE("play: a quit request posts WM_CLOSE; a frame in which the replay keys acted draws nothing")
{
    cMainWindowDouble window;
    cSceneRun run;
    run.RunUntil(2);
    cDrawLog log;
    {
        // F1 saves the current attempt: the save request is served at once by the recorder.
        cRequestRecorder requests;
        cFakeKeys keys;
        g_System.m_bReplayKeys = 1;
        g_Replay.RecordReplayInput(0, 0);
        g_Replay.RecordReplayInput(kDirRight, 0);  // two entries: a recording worth saving
        keys.Press(VK_F1);
        run.Frame();
        g_System.m_bReplayKeys = 0;
    }
    CHECK(log.Lines().empty());
    CHECK(run.scene->m_nFrameCount == 0);
    run.Frame();
    CHECK_FALSE(log.Lines().empty());
    CHECK_FALSE(window.ClosePosted());
    run.scene->m_bQuit = 1;
    log.Clear();
    run.Frame();
    CHECK(window.ClosePosted());
    CHECK(log.Lines().empty());
}

TEST_CASE("pause menu: Space held pauses again; cancel, つづける, リトライ and しゅうりょう with 2 or 3 entries")
{
    struct Case {
        const char* name;
        int rule;
        int entries;
        std::vector<uint16_t> dirs;  // cursor moves after the first frame
        uint16_t button;
        int state, frame;
    };
    const Case cases[] = {
        {"free: cancel returns to the saved frame", kModeFree, 3, {}, kCancel, 2, 7},
        {"story without retry: cancel starts the state over", kModeStory, 2, {}, kCancel, 2, 0},
        {"つづける", kModeFree, 3, {}, kConfirm, 2, 7},
        {"リトライ restarts the stage", kModeFree, 3, {8}, kConfirm, 1, 0},
        {"しゅうりょう leaves for the title", kModeStory, 2, {kUp}, kConfirm, 7, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cSceneRun run;
        run.RunUntil(2);
        g_nRuleMode = c.rule;
        g_PlayState.m_nWorld = 5;  // not cleared: story and challenge offer no retry
        CHECK(PauseMenuEntries() == c.entries);
        run.scene->m_nStateFrame = 7;
        run.keys.Press(VK_SPACE);
        run.Frame();
        REQUIRE(run.scene->m_nState == 3);
        run.keys.Release(VK_SPACE);
        run.Frame();
        for (uint16_t dir : c.dirs) {
            run.Frame(dir);
            run.Frame();
        }
        run.requests.Clear();
        g_nNextScene = -1;
        run.Frame(0, c.button);
        CHECK(run.scene->m_nState == c.state);
        CHECK(run.scene->m_nStateFrame == c.frame);
        CHECK(run.requests.Sounds() == std::vector<int>{c.button == kCancel ? 2 : 1});
        if (c.state == 7)
            CHECK(g_nNextScene == kSceneTitle);
        if (c.state == 2) {
            // The button that left the menu does not reach the hero.
            CHECK(run.scene->m_bButtonLatch == 1);
            // Space still held pauses again at once.
            run.keys.Press(VK_SPACE);
            run.Frame();
            CHECK(run.scene->m_nState == 3);
        }
    }
}

TEST_CASE("result: confirm after 200 banner frames chooses the next scene; without waiting it leaves by itself")
{
    for (int noWait : {0, 1}) {
        CAPTURE(noWait);
        cSceneRun run;
        g_StageLoadBuffer.m_bShowClear = 1;
        g_StageLoadBuffer.m_bSkipClearWait = noWait;
        run.RunUntil(2);
        run.scene->m_nState = 4;
        run.scene->m_nStateFrame = 0;
        // 50 frames bring the CLEAR banner (4 a frame) to 200; a confirm before that is not taken.
        for (int frame = 0; frame < 50; ++frame)
            run.Frame(0, frame == 10 && !noWait ? kConfirm : 0);
        CHECK(run.scene->m_nState == 4);
        run.Frame(0, noWait ? 0 : kConfirm);
        CHECK(run.scene->m_nState == 7);
        // A stage file outside a numbered series is played again.
        CHECK(g_nNextScene == kSceneStage);
    }
}

TEST_CASE("after-death menu and game over: retry restarts, the map and the title are left for")
{
    {
        cSceneRun run;
        run.RunUntil(2);
        run.scene->m_nState = 5;
        run.scene->m_nStateFrame = 0;
        run.Frame();
        run.Frame(0, kConfirm);
        CHECK(run.scene->m_nState == 1);
    }
    {
        cSceneRun run;
        run.RunUntil(2);
        run.scene->m_nState = 5;
        run.scene->m_nStateFrame = 0;
        run.Frame();
        run.Frame(8);
        run.Frame();
        run.Frame(0, kConfirm);
        CHECK(run.scene->m_nState == 7);
        CHECK(g_nNextScene == kSceneWorldMap);
        CHECK(g_PlayState.m_bReturnToMapPos == 1);
    }
    {
        cSceneRun run;
        run.RunUntil(2);
        run.scene->m_nState = 6;
        run.Frame();
        CHECK(run.scene->m_nState == 6);
        run.Frame(0, kConfirm);
        CHECK(run.scene->m_nState == 7);
        CHECK(g_nNextScene == kSceneTitle);
    }
}

namespace {

std::vector<std::string> g_Reloads;
int g_bReloadFails = 0;

int FakeReload(const char* path, int newest)
{
    g_Reloads.push_back(std::string(path) + (newest ? " newest" : ""));
    return !g_bReloadFails;
}

} // namespace

TEST_CASE("exit: after the fade-out the frame rate is 60 again and the next scene runs; a single stage file is read again")
{
    struct Case {
        int mode, numbered, reloadFails;
        size_t reloads;
        bool closed;
    };
    for (const Case& c : {Case{kGameStageFile, 0, 0, 1, false}, Case{kGameStageFile, 0, 1, 1, true},
                          Case{kGameStageFile, 1, 0, 0, false}, Case{kGameChallenge, 0, 0, 0, false}}) {
        CAPTURE(c.mode);
        CAPTURE(c.numbered);
        cMainWindowDouble window;
        cSceneRun run;
        run.RunUntil(2);
        g_nGameMode = c.mode;
        g_PlayState.m_bNumbered = c.numbered;
        g_Reloads.clear();
        g_bReloadFails = c.reloadFails;
        run.scene->m_pfnReloadStage = FakeReload;
        g_nNextScene = kSceneWorldMap;
        g_nSceneRequest = kSceneStage;
        run.scene->m_nState = 7;
        CHECK(run.RunUntil(-1) > 1);
        CHECK(g_nFrameRate == 60);
        CHECK(g_nSceneRequest == kSceneWorldMap);
        CHECK(g_nPrevScene == kSceneStage);
        CHECK(g_Reloads.size() == c.reloads);
        if (c.reloads)
            CHECK(g_Reloads[0] == "data\\stg4\\test.stg4_668");
        CHECK(window.ClosePosted() == c.closed);
        g_nSceneRequest = kSceneTitle;
    }
}

TEST_CASE("replay records: each start shifts the attempt into the previous one; a replay plays its input again")
{
    cSceneRun run;
    g_System.m_bReplayKeys = 1;
    run.RunUntil(2);
    for (int frame = 0; frame < 10; ++frame)
        run.Frame(kRight);
    const cReplay first = g_Replay;
    CHECK(first.m_DirRuns.size() == 1);
    g_PlayState.m_nScore = 77;
    run.scene->SetStage(1, 0);
    CHECK(g_PrevReplay.m_DirRuns.size() == first.m_DirRuns.size());
    CHECK(g_PrevReplay.m_DirRuns.At(0) == first.m_DirRuns.At(0));
    CHECK(g_Replay.m_DirRuns.empty());
    CHECK(g_StageStartPlayState.m_nScore == 77);
    CHECK(run.scene->m_nRandomSeed == g_Replay.m_nSeed);

    // Played back: the recorded frames, then the stage starts over from the replay file, which
    // here cannot be read again: the play ends with WM_CLOSE instead of a half-read stage.
    cMainWindowDouble window;
    g_System.m_bReplayKeys = 0;
    g_Replay.AssignInput(first);
    g_nGameMode = kGameReplay;
    run.scene->SetStage(0, 1);
    run.scene->m_nState = 2;
    const double startX = Player[0].m_dX;
    for (int frame = 0; frame < 10; ++frame)
        run.Frame();
    CHECK(Player[0].m_dX > startX);
    CHECK(run.scene->m_nState == 2);
    CHECK_FALSE(window.ClosePosted());
    run.Frame();
    CHECK(window.ClosePosted());
    g_Replay.Clear();
    g_PrevReplay.Clear();
}

TEST_CASE("a scripted run: walk into the pit, restart, jump over it and reach the goal, the same frame by frame twice")
{
    static ItemEffect savedClear;
    savedClear = ItemEffectTable[ITEM_STAGE_CLEAR];
    ItemEffectTable[ITEM_STAGE_CLEAR] = [](cHero&, const cEdCommand&) { return 1; };
    auto play = [] {
        cSceneRun run;
        std::vector<std::string> digest;
        auto note = [&] {
            const cHero& hero = Player[0];
            digest.push_back(std::to_string(run.scene->m_nState) + " " + std::to_string(hero.m_dX) + "," +
                             std::to_string(hero.m_dY) + " " + std::to_string(g_PlayState.m_nLives));
        };
        run.RunUntil(2);
        // First attempt: → only, into the pit.
        for (int frame = 0; frame < 400 && run.scene->m_nState == 2; ++frame) {
            run.Frame(kRight);
            note();
        }
        CHECK(run.scene->m_nState == 1);
        CHECK(g_PlayState.m_nLives == 1);
        run.RunUntil(2);
        // Second attempt: button 1 held for 24 frames from column 4 on, over the pit to the goal.
        int jumpFrames = 0;
        for (int frame = 0; frame < 600 && run.scene->m_nState == 2; ++frame) {
            const cHero& hero = Player[0];
            const int column = (static_cast<int>(hero.m_dX) + 16) / 32 - ScrollState::kMarginCells;
            const bool jump = column >= 4 && jumpFrames < 24;
            jumpFrames += jump;
            run.Frame(kRight, jump ? kConfirm : 0);
            note();
        }
        CHECK(run.scene->m_nState == 4);
        return digest;
    };
    const std::vector<std::string> first = play();
    CHECK(first == play());
    ItemEffectTable[ITEM_STAGE_CLEAR] = savedClear;
}

// Free mode has no scene that shows a ranking before its stage: unless the stage start loads the
// stored table, registering a run replaces the file with a table of that one run.
TEST_CASE("a free-mode run is ranked against the stored ranking, and its earlier rows stay")
{
    TempDir dir;
    std::filesystem::create_directories("user_data/free");
    const cEdSystem savedSystem = g_System;
    const cOption savedOption = g_Option;
    const int32_t savedRanking = g_bRankingOn;
    cSceneRun run;
    g_PlayState.SetCurrentStageFile(g_StageLoadBuffer.m_strPath.c_str());
    const char* key = g_PlayState.m_strStageKey.c_str();
    {
        cRanking earlier;
        earlier.m_Tables.At(0).Insert("old", 900);
        REQUIRE(SaveRanking(earlier, kModeFree, key));
    }
    g_Ranking.Reset();  // as a new start of the game has it
    g_bRankingOn = 1;
    g_System.m_vModeRules.At(kModeFree).m_bbColumns.assign(5, 1);
    g_StageLoadBuffer.m_vRankingColumns.assign(5, 1);
    g_Option.m_nRankingMode = 1;
    g_Option.m_strRankingName = "new";
    SetSubLoopRunner([](StageScene&, SubLoopKind) {});

    run.Frame();
    CHECK(g_Ranking.m_Tables.At(0).m_Entries.At(0).m_strName == "old");
    g_PlayState.m_nScore = 400;
    run.scene->FinishRun();
    CHECK(run.scene->m_RankPos.At(0) == 1);
    run.scene->EnterRanking();
    SetSubLoopRunner(nullptr);

    cRanking stored;
    REQUIRE(LoadRanking(stored, kModeFree, key) == 1);
    CHECK(stored.m_Tables.At(0).m_Entries.At(0).m_strName == "old");
    CHECK(stored.m_Tables.At(0).m_Entries.At(1).m_strName == "new");
    g_System = savedSystem;
    g_Option = savedOption;
    g_bRankingOn = savedRanking;
    g_Ranking.Reset();
}

TEST_CASE("the start points the background entries at the stage's pictures; one larger than the screen is kept in system memory")
{
    TempDir dir;
    const auto grey = [](int, int) { return 0x808080u; };
    WriteBmp24("big.bmp", 641, 8, grey);
    WriteBmp24("tall.bmp", 8, 481, grey);
    WriteBmp24("small.bmp", 640, 480, grey);
    cSceneRun run;
    const int texture = ImageTable[IMG_BACKGROUND1].nMemType;
    g_StageLoadBuffer.m_vBacks.assign(4, cEdStageBack());
    const char* files[] = {"small.bmp", "big.bmp", "tall.bmp", "big.bmp"};
    for (int slot = 0; slot < 4; ++slot)
        g_StageLoadBuffer.m_vBacks.At(slot).m_strFile = files[slot];
    g_StageLoadBuffer.m_vBacks.At(3).m_bUseColor = 1;
    run.Frame();
    struct Case {
        const char* path;
        int systemMemory;
    };
    const Case cases[] = {{"small.bmp", 0}, {"big.bmp", 1}, {"tall.bmp", 1}, {"", 0}};
    for (int slot = 0; slot < 4; ++slot) {
        CAPTURE(slot);
        const ImageDesc& desc = ImageTable[IMG_BACKGROUND1 + slot];
        CHECK(std::string(desc.szPath) == cases[slot].path);
        if (cases[slot].path[0])
            CHECK(desc.nDDMemType == cases[slot].systemMemory);
        // The texture type of Direct3D is another field, left as the table has it.
        CHECK(desc.nMemType == texture);
    }
    g_StageLoadBuffer.m_vBacks.clear();
}
