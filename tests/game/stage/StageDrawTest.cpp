// Stage drawing: the block window and its layers, pictures by layer with their removal, the
// small-image sheets, the time display with its once-a-second beep, the picture and message
// clean-up and the sight mask's pixels, built again when the hero's sight changes.
#include "tests/game/platform/DisplayFixture.h"

#include "common/FrameClock.h"
#include "game/flow/CodeCommand.h"
#include "game/flow/StatusOps.h"
#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/stage/StageBlocks.h"
#include "game/stage/StageScene.h"
#include "records/CondNames.h"
#include "records/EdCommand.h"
#include "records/EdStage.h"
#include "tests/support/DrawLog.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

namespace {

// 30 × 20 cells; blocks where the test puts them.
std::vector<std::string> EmptyMap()
{
    std::vector<std::string> rows(20, std::string(30, '.'));
    // The map needs a hero; the far corner keeps him away from the cells the drawing tests look
    // at.
    rows[19][29] = 'P';
    return rows;
}

// The view on the stage's top-left corner.
void ViewTopLeft(StageScene& scene)
{
    // m_nStart lies after the margin, so stage cell (0, 0) is drawn at screen (0, 0).
    scene.m_ScrollX.m_dPos = scene.m_ScrollX.m_nStart;
    scene.m_ScrollY.m_dPos = scene.m_ScrollY.m_nStart;
}

// Adds the margin so that tests can count in stage cells. The reference is to the live grid, so
// writing to it changes what the next draw shows.
cEdBlock& StageCell(int column, int row)
{
    return GridBlock(column + ScrollState::kMarginCells, row + ScrollState::kMarginCells);
}

// The graphic must not be 0, which means no picture, or the block would leave no blit in the log.
// The front switch decides which of the two block layers draws it.
void PutBlock(int column, int row, int front = 0)
{
    cEdBlock& block = StageCell(column, row);
    block.m_sGraphic = 1;
    block.m_cBlockType = 1;
    block.m_bFront = static_cast<uint8_t>(front);
}

// The destinations of the block blits of a log ("x,y").
std::vector<std::string> BlockPlaces(const std::vector<std::string>& lines)
{
    // Only blits from sheet S2 count, so batch lines and other sheets drop out. The place starts
    // after the seven characters of "blt BB " and runs to the next blank: "blt BB 64,96 32x32 ..."
    // gives "64,96".
    std::vector<std::string> places;
    for (const std::string& line : lines)
        if (line.rfind("blt BB ", 0) == 0 && line.find("<- S2 ") != std::string::npos)
            places.push_back(line.substr(7, line.find(' ', 7) - 7));
    return places;
}

std::vector<std::string> DrawBlocks(StageScene& scene, int layer)
{
    cDrawLog log;
    scene.DrawBlocks(layer);
    return log.Lines();
}

} // namespace

TEST_CASE("the block layer: a 16 × 21 cell window under the view, one batch, split by the front switch")
{
    cStageFixture stage(EmptyMap());
    StageScene& scene = stage.Scene();
    // 640 / 32 = 20 columns and 480 / 32 = 15 rows fill the screen. One more of each is visited
    // for a view that lies between cells, so at an exact position the blocks at x 640 and y 480
    // are drawn just off the screen.
    ViewTopLeft(scene);
    PutBlock(0, 0);
    PutBlock(20, 0);   // the 21st column
    PutBlock(21, 0);   // beyond the window
    PutBlock(0, 15);   // the 16th row
    PutBlock(0, 16);   // beyond the window
    PutBlock(1, 0, 1); // in front of the characters
    PutBlock(2, 0);
    StageCell(2, 0).m_vConds.resize(1);
    StageCell(2, 0).m_vConds[0].m_cKind = COND_STAGE_VAR;  // holds while S0 = 0
    // With S0 at 1 the block at (2, 0) fails its condition, so it is missing from both layers in
    // the first two checks.
    scene.m_StageVars.At(0) = 1;

    std::vector<std::string> lines = DrawBlocks(scene, 0);
    CHECK(lines.front() == "batch {");
    CHECK(lines.back() == "batch }");
    CHECK(BlockPlaces(lines) == std::vector<std::string>{"0,0", "640,0", "0,480"});
    CHECK(BlockPlaces(DrawBlocks(scene, 1)) == std::vector<std::string>{"32,0"});

    scene.m_StageVars.At(0) = 0;  // the conditions hold now
    // The fractions are dropped: the view moves by 10 and 15 whole dots, which puts the
    // conditional block at 64 − 10 = 54 and the 21st column at 640 − 10 = 630. Blits come row by
    // row.
    scene.m_ScrollX.m_dPos += 10.7;
    scene.m_ScrollY.m_dPos += 15.2;
    CHECK(BlockPlaces(DrawBlocks(scene, 0)) == std::vector<std::string>{"-10,-15", "54,-15", "630,-15", "-10,465"});
}

TEST_CASE("the block window stops at the grid's edges")
{
    cStageFixture stage(EmptyMap());
    StageScene& scene = stage.Scene();
    PutBlock(29, 19);
    // The view beyond the grid's last row and column: only the cells inside are visited.
    scene.m_ScrollX.m_dPos = scene.m_ScrollX.m_nPaddedSize - 100;
    // From 1500 across and 1180 down the window starts at cell (46, 36) and would run on to column
    // 66 and row 51, but the grid has 50 columns and 40 rows. Without a stop it would read outside
    // the grid or into another row.
    scene.m_ScrollY.m_dPos = scene.m_ScrollY.m_nPaddedSize - 100;
    CHECK(BlockPlaces(DrawBlocks(scene, 0)).empty());
    // The only block is at grid cell (39, 29), the margin included; a view 5 dots left of it and 7
    // above shows it at (5, 7).
    scene.m_ScrollX.m_dPos = (29 + 10) * 32 - 5;
    scene.m_ScrollY.m_dPos = (19 + 10) * 32 - 7;
    CHECK(BlockPlaces(DrawBlocks(scene, 0)) == std::vector<std::string>{"5,7"});
}

TEST_CASE("pictures of one layer are drawn in list order; a finished one goes with its surface and image")
{
    DisplayTest display;
    REQUIRE(display.Start(TestBackEnd::Memory));
    cStageFixture stage(EmptyMap());
    StageScene& scene = stage.Scene();
    ViewTopLeft(scene);
    // Pictures, surfaces and images are three lists matched by position, so they must start empty
    // together and get one entry each in the same order.
    scene.ClearPictures();
    struct Spec {
        // The first picture is timed for one frame, the second lies on the front layer and the
        // third waits for a key, so a removal at the head of the lists can be told from a mix-up
        // of the rest.
        int front, timed, frames;
    } specs[] = {{0, 1, 1}, {1, 0, 0}, {0, 0, 0}};
    int x = 0;
    for (const Spec& s : specs) {
        scene.m_Pictures.emplace_back(static_cast<int16_t>(1), 320.0 + x, 320.0, 16, 16, 0, s.front, 100,
                                      s.timed ? PICTURE_TIMED : PICTURE_UNTIL_KEY, s.frames, 0, 0, 0);
        // The width grows with x, so the three surfaces differ in size.
        REQUIRE(DDAddSurfaceToList(g_PictureSurfaces, g_PictureImages, 16 + x, 16, 1, 0, 0, 0));
        x += 100;
    }
    // Taken by address, to compare after the first entry is gone; this works only while entries
    // are not moved in memory by a removal.
    const DDSURFACEDATA* second = &*std::next(g_PictureSurfaces.begin());

    cDrawLog log;
    scene.DrawPictures(&BackBuffer, 0, 1);  // frozen: the timed picture keeps its frame
    REQUIRE(log.Lines().size() == 2);
    CHECK(log.Lines()[0].rfind("blt BB 0,0 16x16 <- ", 0) == 0);
    CHECK(log.Lines()[1].rfind("blt BB 200,0 16x16 <- ", 0) == 0);
    log.Clear();
    scene.DrawPictures(&BackBuffer, 0, 0);  // its last frame
    scene.DrawPictures(&BackBuffer, 0, 0);  // used up: removed, drawing nothing
    // Two blits from the first call, the timed picture and the third one, then only the third: 2 +
    // 1 = 3.
    CHECK(log.Lines().size() == 3);
    REQUIRE(scene.m_Pictures.size() == 2);
    REQUIRE(g_PictureSurfaces.size() == 2);
    CHECK(g_PictureImages.size() == 2);
    CHECK(&g_PictureSurfaces.front() == second);  // the others keep their surfaces
    log.Clear();
    scene.DrawPictures(&BackBuffer, 1, 0);
    REQUIRE(log.Lines().size() == 1);
    // The front picture must still be drawn from its own surface. Had the removal dropped only the
    // picture and not its surface, the positions would no longer match and it would use the wrong
    // one.
    CHECK(log.Lines()[0].find("<- " + log.Name(second) + " ") != std::string::npos);

    scene.ClearPictures();
    CHECK(scene.m_Pictures.empty());
    CHECK(g_PictureSurfaces.empty());
    CHECK(g_PictureImages.empty());
}

TEST_CASE("the message clean-up releases the message surfaces and empties the display objects")
{
    DisplayTest display;
    REQUIRE(display.Start(TestBackEnd::Memory));
    cStageFixture stage(EmptyMap());
    REQUIRE(DDAddSurfaceToList(g_MessageSurfaces, g_MessageImages, 64, 32, 1, 0, 0, 0));
    stage.Scene().m_DisplayObjs.emplace_back();
    stage.Scene().ClearMessageSurfaces();
    CHECK(g_MessageSurfaces.empty());
    CHECK(g_MessageImages.empty());
    CHECK(stage.Scene().m_DisplayObjs.empty());
}

TEST_CASE("each 16-dot cell of the shot sheets lands centred in a 32-dot cell of its work sheet")
{
    cStageFixture stage(EmptyMap());
    cDrawLog log;
    stage.Scene().PrepareSmallImageSheets();
    const std::vector<std::string>& lines = log.Lines();
    // For each of the two sheets: one fill, then 30 rows of 8 cells, 241 lines. The fill comes
    // first because the blits leave an 8-dot border of each cell untouched.
    REQUIRE(lines.size() == 2 * (1 + 30 * 8));
    CHECK(lines[0] == "fill S63 0,0 256x960 p0");
    CHECK(lines[1] == "blt S63 8,8 16x16 <- S20 0,0 f0");
    // Row 2, column 3: the work cell starts at (96, 64) and the 8-dot border makes it (104, 72);
    // the source is (3 × 16, 2 × 16).
    CHECK(lines[1 + 8 * 2 + 3] == "blt S63 104,72 16x16 <- S20 48,32 f0");
    CHECK(lines[240] == "blt S63 232,936 16x16 <- S20 112,464 f0");
    CHECK(lines[241] == "fill S64 0,0 256x960 p0");
    CHECK(lines[242] == "blt S64 8,8 16x16 <- S21 0,0 f0");
}

TEST_CASE("the time display: three digits at (272, 24); the warning beep once a second of the limit")
{
    cStageFixture stage(EmptyMap());
    StageScene& scene = stage.Scene();
    g_StageLoadBuffer.m_nWarnTime = 10;
    scene.m_bNoTimeLimit = 0;
    // One digit only: it keeps the last place, 272 + 2 × 32 = 336, and no zeros are drawn before
    // it. The digit picks its picture by column, 7 × 32 = 224.
    scene.m_nTimeLeft = 7;
    cDrawLog log;
    scene.DrawTimeLimit(&BackBuffer, 0);
    CHECK(log.Lines() == std::vector<std::string>{"blt BB 336,24 32x32 <- S51 224,128 f1"});
    log.Clear();
    scene.m_nTimeLeft = 120;
    scene.DrawTimeLimit(&BackBuffer, 0);
    CHECK(log.Lines() == std::vector<std::string>{"blt BB 272,24 32x32 <- S51 32,128 f1",
                                                  "blt BB 304,24 32x32 <- S51 64,128 f1",
                                                  "blt BB 336,24 32x32 <- S51 0,128 f1"});

    struct Case {
        const char* name;
        int timeLeft, beep, expected;
    } cases[] = {
        {"within the warning time: once a second", 7, 1, 3},
        {"at the warning time", 10, 1, 3},
        {"above it", 11, 1, 0},
        {"time up", 0, 1, 0},
        {"frames that do not warn", 7, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        scene.m_nTimeLeft = c.timeLeft;
        // A new recorder for each case, so that beeps of an earlier case are not counted again.
        cRequestRecorder requests;
        TickEvery(0, 60);
        // 180 frames at 60 to the second are three seconds, hence three beeps. The count has to
        // advance before the draw in each frame, since the beep follows it.
        for (int frame = 0; frame < 180; ++frame) {
            TickEvery(1, 60);  // the time limit's count of the frame
            scene.DrawTimeLimit(&BackBuffer, c.beep);
        }
        // The round brackets matter: they make c.expected copies of sound 13, or an empty list for
        // 0, where braces would make a list of two numbers.
        CHECK(requests.Sounds() == std::vector<int>(c.expected, 13));
    }
    // Without a limit neither digits nor beep may appear, even though beeping is asked for here.
    scene.m_bNoTimeLimit = 1;
    log.Clear();
    scene.DrawTimeLimit(&BackBuffer, 1);
    CHECK(log.Lines().empty());
}

TEST_CASE("the sight mask: colour 16 around a circular or square window of the hero's sight")
{
    struct Case {
        const char* name;
        int range, shape;
        bool circle;
    } cases[] = {
        {"no sight: all dark", 0, 1, false},
        {"a circle around the hero", 64, 1, true},
        {"a circle ahead", 64, 2, true},
        {"a square around the hero", 64, 3, false},
        {"a square ahead", 64, 4, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        DisplayTest display;
        // The pixels are compared as palette numbers: 16 is the dark part and 0 the window.
        REQUIRE(display.Start(TestBackEnd::Memory, 8));
        cStageFixture stage(EmptyMap());
        stage.Hero().m_nSight = c.range;
        stage.Hero().m_Rec.m_cViewShape = static_cast<uint8_t>(c.shape);
        stage.Scene().PrepareSightMask();
        DDSURFACEDATA* mask = stage.Scene().m_pSightMask.get();
        REQUIRE(mask);
        // Two screens plus the window's width: with the window centred on any point of the screen,
        // the mask still reaches every edge. For a range of 64 it is 1408 × 1088, with its centre
        // at (704, 544).
        CHECK(mask->nWidth == 1280 + 2 * c.range);
        CHECK(mask->nHeight == 960 + 2 * c.range);
        const int cx = mask->nWidth / 2, cy = mask->nHeight / 2, r = c.range;
        CHECK(ReadPixel(mask, 0, 0) == 16);
        CHECK(ReadPixel(mask, cx, cy) == (r ? 0u : 16u));
        // With no sight there is no window, so the edge and corner checks below would not apply.
        if (!r)
            continue;
        // The window runs from cx − r up to but not including cx + r: for 64 and a centre of 704,
        // dots 640 to 767.
        CHECK(ReadPixel(mask, cx - r - 1, cy) == 16);
        CHECK(ReadPixel(mask, cx + r, cy) == 16);
        // The corner of the square lies outside the circle.
        CHECK(ReadPixel(mask, cx - r + 2, cy - r + 2) == (c.circle ? 16u : 0u));
        // 63 dots out both ways is about 89 from the centre, outside a circle of 64 but still
        // inside the square.
        CHECK(ReadPixel(mask, cx + r - 1, cy + r - 1) == (c.circle ? 16u : 0u));
        stage.Scene().PrepareSightMask();  // again: the old surfaces are released first
        // The mask is fetched anew, because the pointer taken above belongs to the surface that
        // was just released.
        CHECK(ReadPixel(stage.Scene().m_pSightMask.get(), cx, cy) == 0);
    }
}

TEST_CASE("without a display the sight mask is left out and nothing closes the game")
{
    // No DisplayTest is started, so the mask cannot be created; the pointer stays null and drawing
    // has to cope with that.
    cStageFixture stage(EmptyMap());
    stage.Hero().m_nSight = 64;
    stage.Scene().PrepareSightMask();
    CHECK(!stage.Scene().m_pSightMask);
}

TEST_CASE("a change of the hero's 視界範囲 by a status operation or by code builds the sight mask again")
{
    DisplayTest display;
    REQUIRE(display.Start(TestBackEnd::Memory, 8));
    cStageFixture stage(EmptyMap());
    cHero& hero = stage.Hero();
    hero.m_Rec.m_cViewShape = 1;
    stage.Scene().PrepareSightMask();
    REQUIRE(stage.Scene().m_pSightMask);
    // The hero starts without sight, so the mask is just two screens wide; its width then shows
    // whether it was built again.
    CHECK(stage.Scene().m_pSightMask->nWidth == 1280);

    // 視界範囲 = 4 (status 8, operator 0 "=", a constant operand).
    cEdCommand operation;
    operation.m_vParams.assign(18, 0);
    operation.m_vParams[4] = 8;
    operation.m_vParams[7] = 4;
    // The current character is set before the change is applied and cleared at the end, so that
    // the scene does not keep a pointer to this test's hero.
    stage.Scene().m_pCurChara = &hero;
    ApplyStatusOperation(hero, operation);
    // One unit of the status is 16 dots: 4 gives 64, and the code's 2 below gives 32. The mask
    // must follow at once, without another call to PrepareSightMask here.
    CHECK(hero.m_nSight == 64);
    CHECK(stage.Scene().m_pSightMask->nWidth == 1280 + 2 * 64);

    REQUIRE(RunCode("sight = 2", hero) == 1);
    CHECK(hero.m_nSight == 32);
    CHECK(stage.Scene().m_pSightMask->nWidth == 1280 + 2 * 32);
    stage.Scene().m_pCurChara = nullptr;
}
