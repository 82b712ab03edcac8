// The title scene headless over the memory display: the menu shows the enabled entries and turns
// the row under the cursor into its action, the cursor comes back to the last action, the fade
// hands over to the chosen scene, and the lives and play state of the runs it starts. Faults it
// catches: a row taken as the action (disabled entries shift the rows), a wrong rule or ranking
// switch, a lost cursor, a hand-over before the fade ends, test-play lives under the free rule.
#include "game/app/TitleScene.h"

#include "game/platform/Display.h"
#include "game/platform/Input.h"
#include "game/records/GameGlobals.h"
#include "game/stage/MainWindowRequests.h"
#include "game/stage/SceneValues.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/ShippedProject.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <utility>
#include <vector>

namespace {

// The System data of a new project with only the given title entries enabled, the shipped
// project's pictures and the memory display.
struct TitleFixture {
    TempDir dir;
    cRequestRecorder requests;
    MessageBoxAnswerer boxes;
    TitleFixture(std::initializer_list<int> enabled)
    {
        std::filesystem::copy(ShippedProjectFolder() / "bmp", "bmp", std::filesystem::copy_options::recursive);
        g_System.SetDefaults();
        for (cEdSysMenuItem& item : g_System.m_vTitleMenu)
            item.m_bEnabled = 0;
        for (int action : enabled)
            g_System.m_vTitleMenu[size_t(action)].m_bEnabled = 1;
        g_System.m_vModeRules[kModeChallenge].m_bRanking = 1;
        g_nFadeFrames = kGameFadeStep;
        g_nGameMode = 0;
        g_Input[0] = cInput();
        REQUIRE(DDInitMemory(640, 480, 32, g_Surfaces, ImageTable, kImageCount));
    }
    ~TitleFixture()
    {
        CHECK(boxes.Boxes().empty());
        DDRelease();
        g_System.SetDefaults();
    }
};

// Runs frames with nothing pressed until the scene's state is `state` (at most 200 frames).
int RunUntilState(TitleScene& scene, int state)
{
    int frames = 0;
    while (scene.m_nState != state && frames < 200) {
        SetPlayerInput(0, 0, 0);
        scene.Run();
        ++frames;
    }
    return frames;
}

} // namespace

TEST_CASE("menu actions are the enabled entries in list order, or entry 0 alone")
{
    const std::pair<std::vector<int32_t>, std::vector<int>> cases[] = {
        {{1, 1, 1, 1, 1, 1, 1}, {0, 1, 2, 3, 4, 5, 6}},
        {{0, 0, 1, 0, 0, 0, 1}, {2, 6}},
        {{0, 0, 0, 0, 0, 0, 0}, {0}},
        {{0, 1}, {1}},
    };
    for (const auto& c : cases)
        CHECK(EnabledActions(c.first) == c.second);
}

TEST_CASE("the title cursor starts on the last action when it is shown")
{
    const std::vector<int> shown = {2, 5, 6};
    CHECK(TitleStartRow(shown, 2) == 0);
    CHECK(TitleStartRow(shown, 5) == 1);
    CHECK(TitleStartRow(shown, 6) == 2);
    CHECK(TitleStartRow(shown, 1) == 1);  // not shown: the row of that number
}

TEST_CASE("with only challenge and quit, row 0 starts challenge mode after the fade")
{
    TitleFixture fixture({kTitleChallenge, kTitleQuit});
    TitleScene scene;
    REQUIRE(RunUntilState(scene, 1) < 200);
    CHECK(scene.Actions() == std::vector<int>{2, 6});
    CHECK(fixture.requests.Music() == std::vector<std::pair<int, int>>{{0, 0}});

    SetPlayerInput(0, 0, kButtonConfirm);
    scene.Run();
    CHECK(g_nGameMode == kGameChallenge);
    CHECK(g_nRuleMode == kModeChallenge);
    CHECK(g_bRankingOn == 1);
    CHECK(g_nNextScene == kSceneStageSelect);
    CHECK(fixture.requests.Sounds() == std::vector<int>{1});
    // No challenge file: a fresh challenge with one world record per challenge world.
    CHECK(g_PlayState.m_vWorldStates.size() == size_t(g_System.m_nWorldCount));

    // The request changes only when the fade-out has ended.
    g_nSceneRequest = kSceneTitle;
    g_nPrevScene = kSceneStage;
    SetPlayerInput(0, 0, 0);
    scene.Run();
    CHECK(g_nSceneRequest == kSceneTitle);
    RunUntilState(scene, -2);  // the exit state stays; the scene manager acts on the request
    CHECK(g_nSceneRequest == kSceneStageSelect);
    CHECK(g_nPrevScene == kSceneTitle);

    // Back at the title, the cursor starts on the entry of the last action.
    for (const auto& c : {std::pair<int, int>{kGameChallenge, 0}, {kGameQuit, 1}}) {
        g_nGameMode = c.first;
        TitleScene again;
        again.Run();
        CHECK(again.Actions() == std::vector<int>{2, 6});
        CHECK(g_StateStack.Current()->m_nValue[1] == c.second);
    }
}

TEST_CASE("down moves to the next shown entry; the row, not the index, is the choice")
{
    TitleFixture fixture({kTitleNewGame, kTitleChallenge, kTitleOptions});
    TitleScene scene;
    REQUIRE(RunUntilState(scene, 1) < 200);
    SetPlayerInput(0, kDirDown, 0);
    scene.Run();
    SetPlayerInput(0, 0, 0);
    scene.Run();
    SetPlayerInput(0, kDirDown, 0);
    scene.Run();
    SetPlayerInput(0, 0, kButtonConfirm);
    scene.Run();
    CHECK(g_nGameMode == kGameOptions);
    CHECK(g_nNextScene == kSceneOption);
}

TEST_CASE("the lives of the runs the title starts")
{
    struct LivesCase {
        const char* name;
        RunLives lives;
        int32_t start, left;
    };
    const LivesCase cases[] = {
        {"free rule", StageFileLives(0, 0, 3), 3, 2},
        {"free rule, infinite", StageFileLives(0, 1, 3), 999999, 999999},
        {"the stage named at start-up", StageFileLives(1, 0, 3), 999999, 999999},
        {"story", StoryLives(0, 5), 5, 4},
        {"story, infinite", StoryLives(1, 5), 999999, 999999},
    };
    for (const LivesCase& c : cases) {
        CAPTURE(c.name);
        CHECK(c.lives.nStart == c.start);
        CHECK(c.lives.nLeft == c.left);
    }
}

TEST_CASE("a new story game: a reset play state on the map's start cell with the story lives")
{
    g_System.SetDefaults();
    g_System.m_vInfiniteLives[kModeStory] = 0;
    g_System.m_vInitLives[kModeStory] = 4;
    g_WorldMap.m_nStartX = 3;
    g_WorldMap.m_nStartY = 7;
    g_PlayState.m_vCommonVars.assign(3, 9);
    g_PlayState.m_strRankingName = "zzz";
    g_PlayState.m_nLastSlot = 12;
    StartNewStoryGame();
    CHECK(g_PlayState.m_nMapX == 3);
    CHECK(g_PlayState.m_nMapY == 7);
    CHECK(g_PlayState.m_nStartLives == 4);
    CHECK(g_PlayState.m_nLives == 3);
    CHECK(g_PlayState.m_vCarryFlags.size() == 25);
    CHECK(g_PlayState.m_vCommonVars == cCheckedVector<int32_t>(256, 0));
    REQUIRE(g_PlayState.m_vWorldCleared.size() == 1000);
    CHECK(g_PlayState.m_vWorldCleared[0] == 1);
    CHECK(g_PlayState.m_vWorldCleared[1] == 0);
    CHECK(g_PlayState.m_strRankingName == "aaa");
    CHECK(g_PlayState.m_nLastSlot == -1);
    CHECK(g_PlayState.m_nOpenWorlds == 1);
    g_WorldMap.m_nStartX = g_WorldMap.m_nStartY = 0;
    g_System.SetDefaults();
}
