// The world map: which page of an event is active, the clamped cell index, the lives a world
// starts with, and the scene headless on a 6 × 5 map: blocked moves, the world's high score, a
// blocking world with a missing stage file (in the confirmation and after the fade), entering a
// world, the auto-save after a stage, the way to the world menu, the return beside a failed
// world and a damaged story slot entering the map. Faults it catches: a later page winning over an earlier one, an unknown comparison taken
// as true, a move through a wall or a lost turn, a hero left on a blocking world, a run started
// without its event page or lives, a missed auto-save, an error box every frame, a map without a
// picture closing the game.
#include "game/app/WorldMapScene.h"

#include "common/WndClass.h"
#include "game/records/GameRecordForm.h"
#include "records/PlayState.h"
#include "records/RecordForm.h"
#include "records/WorldEvent.h"
#include "records/WorldMap.h"
#include "tests/game/app/MenuSceneFixture.h"
#include "tests/records/PlayStateBytes.h"

#include <filesystem>

namespace {

cEdWorldEventPage Page(int needWorld, int var, int value, int op, int minScore)
{
    cEdWorldEventPage page;
    page.m_nNeedWorld = needWorld;
    page.m_nVar = var;
    page.m_nVarValue = value;
    page.m_nVarOp = op;
    page.m_nMinScore = minScore;
    return page;
}

cEdWorldEvent WorldEvent(int type, int world, int passable, const char* stage)
{
    cEdWorldEvent event;
    cEdWorldEventPage& page = event.m_vPages.At(0);
    page.m_nType = type;
    page.m_nWorldNumber = world;
    page.m_bPassable = passable;
    page.m_strWorldName = "そうげん";
    page.m_strStartStage = stage;
    return event;
}

constexpr const char* kWorldOneStage = "data\\stg4\\w01-1.stg4";

// A 6 × 5 map of chip 0 with a blocked chip at (1, 2); the hero at (2, 2); a wall at (3, 2); world 9
// at (2, 1), blocking the way, whose stage file is missing; world 1 at (2, 3), passable, whose
// stage is the sample's first.
struct MapFixture : MenuSceneFixture {
    MapFixture()
    {
        g_WorldMap.SetDefaults();
        g_WorldMap.SetSize(6, 5);
        g_WorldMap.m_vChips.At(1).m_bBlocked = 1;
        g_WorldMap.m_vGrid.At(MapCellIndex(g_WorldMap, 1, 2)) = 1;
        cEdWorldEvent wall = WorldEvent(kWorldEventWall, 0, 0, "");
        g_WorldMap.PlaceEvent(wall, 3, 2);
        cEdWorldEvent blocking = WorldEvent(kWorldEventWorld, 9, 0, "data\\stg4\\w09-1.stg4");
        g_WorldMap.PlaceEvent(blocking, 2, 1);
        cEdWorldEvent one = WorldEvent(kWorldEventWorld, 1, 1, kWorldOneStage);
        g_WorldMap.PlaceEvent(one, 2, 3);
        g_PlayState.m_nMapX = 2;
        g_PlayState.m_nMapY = 2;
        g_PlayState.m_nMapFacing = 0;
    }
    ~MapFixture() { g_WorldMap.SetDefaults(); }
};

MenuCursor HeroCell()
{
    return TopCursor();
}

} // namespace

TEST_CASE("the active page is the first whose world, variable and score conditions hold")
{
    cPlayState state;
    state.m_vWorldCleared[3] = 1;
    state.m_vCommonVars[5] = 7;
    state.m_nBestTotal = 100;
    struct Case {
        const char* name;
        cEdWorldEventPage page;
        bool active;
    };
    const Case cases[] = {
        {"no condition", Page(0, 0, 0, 0, 0), true},
        {"world to clear not cleared", Page(4, 0, 0, 0, 0), false},
        {"world to clear cleared", Page(3, 0, 0, 0, 0), true},
        {"variable equal", Page(0, 5, 7, 0, 0), true},
        {"variable not equal fails", Page(0, 5, 7, 1, 0), false},
        {"variable at least", Page(0, 5, 7, 2, 0), true},
        {"variable greater fails", Page(0, 5, 7, 4, 0), false},
        {"unknown comparison", Page(0, 5, 7, 9, 0), false},
        {"variable past the list", Page(0, 300, 0, 0, 0), false},
        {"score reached", Page(0, 0, 0, 0, 100), true},
        {"score short", Page(0, 0, 0, 0, 101), false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cEdWorldEvent event;
        event.m_vPages.At(0) = c.page;
        CHECK((FindActivePage(&event, state) == &event.m_vPages[0]) == c.active);
    }

    cEdWorldEvent twoPages;
    twoPages.m_vPages.At(0) = Page(4, 0, 0, 0, 0);
    twoPages.m_vPages.push_back(Page(0, 0, 0, 0, 0));
    twoPages.m_vPages.push_back(Page(0, 0, 0, 0, 0));
    CHECK(FindActivePage(&twoPages, state) == &twoPages.m_vPages[1]);
    CHECK(FindActivePage(nullptr, state) == nullptr);
}

TEST_CASE("cleared and passable pages")
{
    cPlayState state;
    cEdWorldEventPage page;
    page.m_nWorldNumber = 2;
    CHECK_FALSE(IsPagePassable(page, state));
    page.m_bPassable = 1;
    CHECK(IsPagePassable(page, state));
    CHECK_FALSE(IsPageCleared(page, state));
    page.m_bPassable = 0;
    state.m_vWorldCleared[2] = 1;
    CHECK(IsPageCleared(page, state));
    CHECK(IsPagePassable(page, state));
    page.m_nWorldNumber = 0;  // a world without number counts as cleared from the start
    CHECK(IsPageCleared(page, state));
    page.m_nWorldNumber = 5000;
    CHECK_FALSE(IsPageCleared(page, state));
}

TEST_CASE("the cell index clamps to the map's edges")
{
    cEdWorldMap map;
    map.SetSize(6, 5);  // a pitch of 8
    const int cases[][3] = {
        {3, 3, 27}, {-1, 2, 16}, {9, 2, 21}, {2, -4, 2}, {2, 9, 34}, {-5, -5, 0}, {99, 99, 37},
    };
    for (const auto& c : cases) {
        CAPTURE(c[0]);
        CAPTURE(c[1]);
        CHECK(MapCellIndex(map, c[0], c[1]) == c[2]);
    }
}

TEST_CASE("the starting lives of a world follow the story rule")
{
    struct Case {
        const char* name;
        int share, infinite;
        int32_t initial, left, start;
    };
    const Case cases[] = {
        {"own lives per world", 0, 0, 5, 2, 5},
        {"own lives, infinite switch ignored", 0, 1, 5, 2, 5},
        {"shared lives: those left and the one in play", 1, 0, 5, 2, 3},
        {"shared infinite lives", 1, 1, 5, 2, 999999},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK(WorldStartLives(c.share, c.infinite, c.initial, c.left) == c.start);
    }
    CHECK(LivesDigits(999999) == 1);
    CHECK(LivesDigits(12) == 2);
}

TEST_CASE("a blocked move leaves the hero on his cell but turns him")
{
    MapFixture fixture;
    WorldMapScene scene;
    REQUIRE(RunUntilState(scene, 1) < 200);
    CHECK(fixture.requests.Music() == std::vector<std::pair<int, int>>{{1, 0}});
    CHECK(scene.ViewX() == 2 - 9);
    CHECK(scene.ViewY() == 2 - 7);

    Frame(scene, kDirLeft);  // the blocked chip
    CHECK(HeroCell().nIndex1 == 2);
    CHECK(HeroCell().nIndex2 == 2);
    CHECK(scene.Facing() == 2);
    Frame(scene);
    Frame(scene, kDirRight);  // the wall
    CHECK(HeroCell().nIndex1 == 2);
    CHECK(scene.Facing() == 3);
    CHECK(HeroCell().nX == 288);
    CHECK(HeroCell().nY == 224);
    Frame(scene);
    g_PlayState.RecordStageBest("data\\stg4\\w01.", 700);
    Frame(scene, kDirDown);  // world 1, passable
    CHECK(HeroCell().nIndex2 == 3);
    CHECK(scene.Facing() == 0);
    CHECK(g_PlayState.m_nMapFacing == 0);
    CHECK(g_PlayState.m_nReturnY == 2);
    REQUIRE(scene.Page() != nullptr);
    CHECK(scene.HighScore() == 700);
    CHECK(g_PlayState.m_strStageKey == "data\\stg4\\w01.");
    CHECK(scene.m_nState == 1);

    // Cancel opens the world menu from the cell the hero stands on.
    Frame(scene);
    Frame(scene, 0, kButtonCancel);
    CHECK(g_nNextScene == kSceneWorldMenu);
    CHECK(g_PlayState.m_nMapY == 3);
    CHECK(fixture.requests.Sounds().back() == kSoundMenu);
    CHECK(fixture.boxes.Boxes().empty());
}

TEST_CASE("a blocking world opens the confirmation at once; an unreadable stage sends the hero back")
{
    MapFixture fixture;
    WorldMapScene scene;
    REQUIRE(RunUntilState(scene, 1) < 200);
    Frame(scene, kDirUp);
    CHECK(scene.m_nState == 2);
    Frame(scene);
    REQUIRE(fixture.boxes.Boxes().size() == 1);
    CHECK(fixture.boxes.Boxes()[0].text == "ステージファイル data\\stg4\\w09-1.stg4 が読み込めません！");
    CHECK_FALSE(scene.StageLoaded());
    CHECK(TopCursor().nIndex2 == 1);  // the confirmation starts on "やっぱりやめる"
    Frame(scene, kDirUp);
    Frame(scene, 0, kButtonConfirm);  // "ステージに挑む" without a stage: as cancel
    CHECK(scene.m_nState == 1);
    CHECK(HeroCell().nIndex1 == 2);
    CHECK(HeroCell().nIndex2 == 2);
    CHECK(g_StateStack.Depth() == 1);
}

TEST_CASE("entering a world starts its first stage with the world, the page and the lives")
{
    MapFixture fixture;
    std::filesystem::copy_file(ShippedProjectFolder() / "default" / "stg4" / "w01-1.stg4_668",
                               "data/stg4/w01-1.stg4_668");
    EnterGameRecordForm();
    g_System.m_bShareLives = 1;
    g_System.m_vInfiniteLives[kModeStory] = 0;
    g_PlayState.m_nLives = 4;
    WorldMapScene scene;
    REQUIRE(RunUntilState(scene, 1) < 200);
    Frame(scene, kDirDown);
    Frame(scene, 0, kButtonConfirm);
    CHECK(scene.m_nState == 2);
    Frame(scene);
    CHECK(scene.StageLoaded());
    Frame(scene, kDirUp);
    Frame(scene, 0, kButtonConfirm);
    SetRecordForm(RecordForm::Editor);
    CHECK(g_nNextScene == kSceneStage);
    CHECK(g_PlayState.m_nWorld == 1);
    CHECK(g_PlayState.m_nStage == 1);
    CHECK(g_PlayState.m_nStartLives == 5);
    CHECK(g_PlayState.m_strStageKey == "data\\stg4\\w01.");
    CHECK(g_PlayState.m_bNumbered == 1);
    int event = -1, page = -1;
    REQUIRE(g_PlayState.GetEventPage(event, page));
    CHECK(&g_WorldMap.m_vEvents.At(event) == g_WorldMap.FindEventAt(2, 3));
    CHECK(page == 0);
    CHECK(g_PlayState.m_nMapY == 3);
    CHECK(fixture.boxes.Boxes().empty());
}

TEST_CASE("with auto-save on, coming back from a stage saves the story slot first")
{
    MapFixture fixture;
    g_PlayState.m_bAutoSave = 1;
    g_PlayState.m_nLastSlot = 4;
    g_nPrevScene = kSceneWorldMenu;
    {
        WorldMapScene scene;
        scene.Run();
    }
    CHECK_FALSE(std::filesystem::exists("user_data/story/Story05.dat"));
    g_nPrevScene = kSceneStage;
    WorldMapScene scene;
    scene.Run();
    CHECK(std::filesystem::exists("user_data/story/Story05.dat"));
    CHECK(g_SaveSlots.At(4).m_bExists == 1);
}

TEST_CASE("after the fade a blocking world is entered at once; an unreadable one is shown once and closes the game")
{
    MapFixture fixture;
    cMainWindowDouble main;
    g_PlayState.m_nMapY = 1;  // on world 9, whose stage file is missing
    WorldMapScene scene;
    for (int frame = 0; frame < 60; ++frame)
        Frame(scene);
    CHECK(scene.m_nState == 0);
    REQUIRE(fixture.boxes.Boxes().size() == 1);
    CHECK(fixture.boxes.Boxes()[0].text == "ステージファイル data\\stg4\\w09-1.stg4 が読み込めません！");
    CHECK(main.ClosePosted());
}

TEST_CASE("back from a failed world the hero stands beside it again; a map without a picture loads none")
{
    MapFixture fixture;
    cMainWindowDouble main;
    g_PlayState.m_nMapY = 1;  // on world 9
    g_PlayState.m_nReturnX = 2;
    g_PlayState.m_nReturnY = 2;
    g_PlayState.m_bReturnToMapPos = 1;
    g_nPrevScene = kSceneStage;
    WorldMapScene scene;
    REQUIRE(RunUntilState(scene, 1) < 200);
    CHECK(g_PlayState.m_bReturnToMapPos == 0);
    CHECK(HeroCell().nIndex1 == 2);
    CHECK(HeroCell().nIndex2 == 2);
    CHECK(scene.Page() == nullptr);
    CHECK(fixture.boxes.Boxes().empty());
    CHECK_FALSE(main.ClosePosted());
}

// A story slot damaged in two members the map uses as indexes: the ranking column (its panel) and
// the last slot (its auto-save, which wrote Story1281.dat and then indexed slot 1280). Either
// closed the game as the map was entered.
TEST_CASE("a damaged story slot loads, and the map's ranking panel and auto-save keep the game running")
{
    MapFixture fixture;
    cMainWindowDouble main;
    cCheckedVector<cSaveSlotInfo> slots(kStorySlotCount);
    cPlayState saved = g_PlayState;
    saved.m_bAutoSave = 1;
    saved.m_bRankingShown = 1;
    saved.m_nMapY = 3;  // on world 1
    REQUIRE(SaveStorySlot(saved, 0, slots));
    Bytes file = ReadFileBytes("user_data\\story\\Story01.dat");
    file = WithPlayStateSlot(file, &cPlayState::m_nRankingColumn, 9);
    file = WithPlayStateSlot(file, &cPlayState::m_nLastSlot, 1280);
    WriteFileBytes("user_data\\story\\Story01.dat", file);
    REQUIRE(LoadStorySlot(g_PlayState, 0) == 1);

    g_bRankingOn = 1;
    g_nPrevScene = kSceneStage;
    WorldMapScene scene;
    for (int frame = 0; frame < 3; ++frame)
        Frame(scene);
    CHECK_FALSE(main.ClosePosted());
    CHECK_FALSE(std::filesystem::exists("user_data/story/Story1281.dat"));
    CHECK(g_PlayState.m_nRankingColumn == 0);
    CHECK(g_PlayState.m_nLastSlot == -1);
}
