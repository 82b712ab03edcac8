// The stage set-up and the play frame: a stage described in the load buffer as a loaded stage
// file leaves it, built by SetStage and played frame by frame headless.
#include "base/CheckedAccess.h"
#include "game/flow/CharaList.h"
#include "game/flow/FlowConditions.h"
#include "game/flow/MessageText.h"
#include "game/records/GameGlobals.h"
#include "game/platform/D3D9BackEnd.h"
#include "game/platform/Display.h"
#include "game/stage/AppearConditions.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageSetup.h"
#include "records/CondNames.h"
#include "records/EdCond.h"
#include "records/EdShot.h"
#include "records/PlayState.h"
#include "records/SystemData.h"
#include "tests/game/platform/DisplayFixture.h"
#include "tests/game/stage/LoadedStageFixture.h"
#include "tests/support/DrawLog.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/StageBuilder.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Turns the marks into the list of marked pass indexes, so a wrong spread shows which passes were
// marked. Marks 1,0,0,1 give {0, 3}; no marks at all give an empty list.
std::vector<int> Marked(const cCheckedVector<int>& marks)
{
    std::vector<int> passes;
    for (int i = 0; i < static_cast<int>(marks.size()); ++i)
        if (marks.At(i))
            passes.push_back(i);
    return passes;
}

// Fills the load buffer from an ASCII map as the loader leaves a stage file, and g_Stage with the
// settings as loaded, which a restart takes again.
void LoadMap(const std::vector<std::string>& rows, int hitLevel)
{
    // The settings are copied once, here. A test that changes g_StageLoadBuffer afterwards leaves
    // g_Stage as it was, so a setting that must survive a restart has to be put into both.
    g_Stage.CopySettings(FillLoadBuffer(rows, hitLevel, PlainChara), 1);
}

// Ground on row 6 with a pit at column 12; the hero on column 2, a computer character on 8.
const std::vector<std::string> kStageSetupField = {
    "....................", "....................", "....................", "....................",
    "....................", "..P.....E...........", "############.#######", "############.#######"};

// A global because the close request handler that counts into it is a lambda without captures.
int g_nStageVarBadIndexes = 0;

// Loads the field and builds it as a fresh start. The state is set to 2 (play) by hand, so a test
// can call StatePlay at once without going through the fade-in and the banners. Returns what
// SetStage returns: 1 when built, 0 when refused.
int SetUp(cRunningStage& run, int hitLevel = 1)
{
    LoadMap(kStageSetupField, hitLevel);
    run.scene->m_nState = 2;
    return run.scene->SetStage(0, 1);
}

} // namespace

TEST_CASE("pass marks: spread by precision, every pass for 0 or P, out-of-range precision kept in range")
{
    struct Case {
        int passes, precision;
        std::vector<int> marked;
    };
    // Ten passes at precision 3 give three marks, 3 apart, and pass 9 stays unmarked. A precision
    // above the number of passes (4, 9) or below zero (4, -3) marks every pass, and zero passes
    // give an empty list rather than a division or an index out of range.
    const Case cases[] = {
        {10, 3, {0, 3, 6}}, {10, 10, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, {4, 0, {0, 1, 2, 3}},
        {5, 2, {0, 2}},     {3, 2, {0, 1}},                           {1, 1, {0}},
        {4, 9, {0, 1, 2, 3}}, {4, -3, {0, 1, 2, 3}},                 {0, 3, {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.passes);
        CAPTURE(c.precision);
        CHECK(Marked(BuildPassMarks(c.passes, c.precision)) == c.marked);
    }
}

TEST_CASE("stage music: fresh or not x same or different x keep option x silent music")
{
    struct Case {
        int fresh, keep, index, last, requested;
    };
    // Columns: fresh, keep, index, last, requested. A number that differs from the last one is
    // requested on fresh starts and restarts alike. The same number is left alone on a restart; on
    // a fresh start it is requested unless keep is set, and music 0 is requested there even with
    // keep.
    const Case cases[] = {
        {1, 0, 3, 3, 1}, {1, 1, 3, 3, 0}, {1, 1, 3, 4, 1}, {1, 1, 0, 0, 1},
        {0, 0, 3, 3, 0}, {0, 1, 3, 3, 0}, {0, 0, 3, 4, 1}, {0, 1, 0, 2, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.fresh);
        CAPTURE(c.keep);
        CAPTURE(c.index);
        CAPTURE(c.last);
        CHECK(IsStageBgmRequested(c.fresh, c.keep, c.index, c.last) == c.requested);
    }
}

// The stage is changed in the load buffer between LoadMap and SetStage, because the characters,
// copies and items are built from the buffer's layers at that moment.
TEST_CASE("SetStage builds the grid, the hero, copies with serials in order, and takes a carried item")
{
    cRequestRecorder requests;
    cRunningStage run;
    LoadMap(kStageSetupField, 1);
    cEdStage& stage = g_StageLoadBuffer;
    // The computer character: three copies 64 dots apart, holding the item on its cell.
    cEdChara& enemy = stage.m_vCharaLayer.At(1);
    // The count is of further copies beside the character itself: 2 here gives the three
    // characters expected below, each 64 dots (two cells) right of the one before.
    enemy.m_cCopies = 2;
    enemy.m_sCopyStepX = 64;
    cEdItem item;
    item.m_sGraphic = 1;
    item.m_sPosX = 8;
    item.m_sPosY = 5;
    stage.m_vItemLayer.push_back(item);
    item.m_sPosX = 15;
    stage.m_vItemLayer.push_back(item);
    // The held item is an index into the item layer, so 0 means the first item pushed above, the
    // one on the character's own cell.
    enemy.m_bHoldItem = 1;
    enemy.m_nHeldItem = 0;
    REQUIRE(run.scene->SetStage(0, 1) == 1);

    // The grid has 10 margin cells on every side, and its row length is a power of two so that a
    // row is reached by a shift. 20 columns need 40 cells, so the row must be at least 64 long.
    // Cell (column, row) lies at ((row + 10) << bits) + column + 10.
    const int pitchBits = run.scene->m_ScrollX.m_nPitchBits;
    CHECK((1 << pitchBits) >= stage.m_nWidth + 20);
    CHECK(g_StageBlocks.size() == static_cast<std::size_t>(stage.m_nHeight + 20) << pitchBits);
    CHECK(g_StageBlocks.At(((6 + 10) << pitchBits) + 0 + 10).m_sGraphic == 1);
    CHECK(g_StageBlocks.At(((6 + 10) << pitchBits) + 12 + 10).m_sGraphic == 0);
    CHECK(g_StageBlocks.At(((5 + 10) << pitchBits) + 2 + 10).m_sGraphic == 0);

    REQUIRE(Player.size() == 1);
    // The hero's centre is expected in the middle of column 2: (2 + 10) × 32 + 16 = 400. The
    // tolerance is relative, about 4 dots here, which leaves room for half-dot body positions.
    CHECK(Player[0].m_dX + Player[0].m_nWidth / 2.0 == doctest::Approx((2 + 10) * 32 + 16).epsilon(0.01));
    REQUIRE(g_Charas.size() == 3);
    // Serials run from 0 without gaps in list order, and each copy carries the item, not just the
    // first.
    int serial = 0;
    for (const cCharaObject& chara : g_Charas) {
        CHECK(chara.m_nId == serial++);
        CHECK(chara.m_Item.m_bPresent);
    }
    CHECK(g_Charas.At(1).m_dX - g_Charas.At(0).m_dX == doctest::Approx(64));
    // Item 0 is carried; only item 1 stands on its own, with the serial after the carried one.
    REQUIRE(g_Items.size() == 1);
    CHECK(g_Items.At(0).m_nId == 1);
    // The hero is alone in group 0; the three copies share group 1.
    CHECK(run.scene->m_FactionCharas[0].size() == 1);
    CHECK(run.scene->m_FactionCharas[1].size() == 3);
    CHECK(run.scene->m_PassMarks.size() == 1);
    // Without a time limit the time left still gets a value, 999, and m_bNoTimeLimit is what tells
    // it from a real limit.
    CHECK(run.scene->m_nTimeLeft == 999);
    CHECK(run.scene->m_bNoTimeLimit == 1);
}

TEST_CASE("SetStage skips copies outside the stage without using a serial, and refuses a stage without a hero")
{
    cRequestRecorder requests;
    cRunningStage run;
    LoadMap(kStageSetupField, 1);
    cEdChara& enemy = g_StageLoadBuffer.m_vCharaLayer.At(1);
    enemy.m_cCopies = 3;
    // The character's cell starts 5 × 32 = 160 dots below the stage's top. Copy 1 lands at 64 and
    // is kept; copy 2 would be at -32 and copy 3 at -128.
    enemy.m_sCopyStepY = -96;  // copies 2 and 3 lie above the stage's top
    REQUIRE(run.scene->SetStage(0, 1) == 1);
    REQUIRE(g_Charas.size() == 2);
    CHECK(g_Charas.At(0).m_nId == 0);
    CHECK(g_Charas.At(1).m_nId == 1);
    // The next free serial is 2, not 4: the two skipped copies did not use one up.
    CHECK(run.scene->m_nCharaSerial == 2);

    // The hero is the first entry of the character layer. With it gone SetStage returns 0 and
    // leaves no characters behind, though the layer still holds the computer character.
    g_StageLoadBuffer.m_vCharaLayer.erase(g_StageLoadBuffer.m_vCharaLayer.begin());
    CHECK(run.scene->SetStage(0, 1) == 0);
    CHECK(g_Charas.empty());
}

TEST_CASE("play frames: one pass per frame at level 1, five at level 5; play time and time limit per frame")
{
    for (int level : {1, 5}) {
        CAPTURE(level);
        cRequestRecorder requests;
        cRunningStage run;
        REQUIRE(SetUp(run, level) == 1);
        // Life falls by one in each pass, so it must start above 50 to last the ten frames at
        // level 5.
        g_Charas.At(0).m_nLife = 100;
        for (int frame = 0; frame < 10; ++frame)
            run.scene->StatePlay();
        CHECK(run.scene->m_nFrameCount == 10);
        // The passes grow with the level, while the frame count, the play frames and the play time
        // stay the same: at level 5 ten frames make 50 passes and the life goes from 100 to 50,
        // yet the play time is 16 at both levels.
        CHECK(run.scene->m_nPassCount == 10 * level);
        CHECK(run.scene->m_nPlayFrames == 10);
        CHECK(run.scene->m_nPlayTime == 16);
        CHECK(g_Charas.At(0).m_nLife == 100 - 10 * level);
        CHECK_FALSE(Player[0].m_bDead);
        CHECK(run.scene->m_nState == 2);
    }
}

TEST_CASE("play frames: a character whose life runs out is removed; time running out kills the hero with sound 8")
{
    cRequestRecorder requests;
    cRunningStage run;
    LoadMap(kStageSetupField, 1);
    g_StageLoadBuffer.m_bTimeLimit = 1;
    g_StageLoadBuffer.m_nTimeLimit = 2;
    g_StageLoadBuffer.m_nWarnTime = 1;
    run.scene->m_nState = 2;
    REQUIRE(run.scene->SetStage(0, 1) == 1);
    CHECK(run.scene->m_nTimeLeft == 2);
    // At one pass a frame a life of 3 has run out within the four frames that follow; the
    // character must then be gone from the list and from its group as well.
    g_Charas.At(0).m_nLife = 3;
    for (int frame = 0; frame < 4; ++frame)
        run.scene->StatePlay();
    CHECK(g_Charas.empty());
    CHECK(run.scene->m_FactionCharas[1].empty());
    // Drops what was requested so far, so that the sound list at the end holds just the warning
    // and the death.
    requests.Clear();
    cDrawLog log;
    // Frames 5 to 119. One unit of time is 60 frames, so the limit of 2 ends on frame 120: after
    // 119 frames 1 is still left and the hero lives, and the single frame after the checks kills
    // him.
    for (int frame = 4; frame < 119; ++frame)
        run.scene->StatePlay();
    CHECK(run.scene->m_nTimeLeft == 1);
    CHECK_FALSE(Player[0].m_bDead);
    run.scene->StatePlay();
    CHECK(Player[0].m_bDead);
    CHECK(run.scene->m_nTimeLeft == 0);
    // The warning beep (13) once at the start of the last second, then the death.
    CHECK(requests.Sounds() == std::vector<int>{13, 8});
}

TEST_CASE("play frames: the frame of the hero's death draws nothing; a hero falling into the pit dies, traced")
{
    TempDir dir;
    cRequestRecorder requests;
    cRunningStage run;
    LoadMap(kStageSetupField, 1);
    WriteFileBytes("EC_Game.txt", Bytes{});
    // The trace must be switched on before SetStage, as the set-up's own steps are part of what is
    // compared. The whole text is matched, so an added or reordered trace line fails the test.
    ECLogInit(1, "EC_Game.txt");
    run.scene->m_nState = 2;
    REQUIRE(run.scene->SetStage(0, 1) == 1);
    CHECK(ReadTextFile("EC_Game.txt") == "In SetStage\nA\nB\n11\n12\nC\nD\nOut SetStage\n");
    cHero& hero = Player[0];
    // Put the hero over the pit: it falls out of the stage's bottom.
    hero.m_dX = (12 + 10) * 32;
    // The right edge is stored beside the left one and must be kept at x + width - 1. Whoever
    // moves the hero by hand sets both and then calls OnMoveX.
    hero.m_dRight = hero.m_dX + hero.m_nWidth - 1;
    hero.OnMoveX();
    int frames = 0;
    std::size_t linesBefore = 0;
    bool deathFrameDrew = true;
    {
        cDrawLog log;
        while (!hero.m_bDead && frames < 200) {
            // Taken before each frame, so when the loop ends it holds the number of lines just
            // before the frame of the death. Any line beyond it was drawn by that frame.
            linesBefore = log.Lines().size();
            run.scene->StatePlay();
            ++frames;
        }
        deathFrameDrew = log.Lines().size() != linesBefore;
    }
    REQUIRE(hero.m_bDead);
    // More than one frame shows that he fell and was not dead from the moment he was placed.
    CHECK(frames > 1);
    CHECK_FALSE(deathFrameDrew);
    CHECK(requests.Sounds() == std::vector<int>{8});
    // Out of the stage's bottom: the second of the hero pass's deaths.
    ECLogInit(0, "");
    const std::string trace = ReadTextFile("EC_Game.txt");
    // The 13 is the length of "Out SetStage" with its line end, so the comparison covers
    // everything traced after the set-up: one death line and nothing else.
    CHECK(trace.substr(trace.find("Out SetStage\n") + 13) == "Dead 2\n");
}

namespace {

// The screen x of every picture drawn with its top on y (one row of the stage), in drawing order.
std::vector<int> DrawnAlongRow(const std::vector<std::string>& lines, int row)
{
    std::vector<int> xs;
    for (const std::string& line : lines) {
        int x = 0, y = 0;
        // Both numbers must be read for a line to count, so drawing calls of another form are
        // passed over instead of being taken as 0,0.
        if (std::sscanf(line.c_str(), "blt BB %d,%d", &x, &y) == 2 && y == row)
            xs.push_back(x);
    }
    return xs;
}

} // namespace

TEST_CASE("drawing: with the stage's Z switch hero, characters, items and shots go layer by layer, else in list order")
{
    cRequestRecorder requests;
    cRunningStage run;
    // The view starts at the stage's left edge, so a picture's screen x is its column × 32: hero 2
    // gives 64, items 5 and 8 give 160 and 256, the character on 11 gives 352. All stand on row 1,
    // y 32, which is the row looked at below.
    LoadMap({"....................", "..P..I..I..E........", "####################"}, 1);
    cEdStage& stage = g_StageLoadBuffer;
    stage.m_vCharaLayer.At(0).m_cZ = 4;  // the hero, drawn at x 64
    stage.m_vCharaLayer.At(1).m_cZ = 1;  // the character, at x 352
    stage.m_vItemLayer.At(0).m_cZ = 6;   // at x 160
    stage.m_vItemLayer.At(1).m_cZ = 2;   // at x 256
    struct Case {
        int zOn;
        std::vector<int> order;
    };
    const Case cases[] = {
        {1, {352, 256, 480, 64, 160}},  // Z 1 character, Z 2 item, Z 3 shot, Z 4 hero, Z 6 item
        {0, {64, 160, 256, 352, 480}},  // hero, items, characters, shots
    };
    for (const Case& c : cases) {
        CAPTURE(c.zOn);
        stage.m_bZEnabled = c.zOn;
        // Each case builds the stage anew. The expected order holds the shot's 480 once, so the
        // set-up must also empty the shot list of the case before.
        REQUIRE(run.scene->SetStage(0, 1) == 1);
        cShotObject shot;
        shot.m_Shot.m_cZ = 3;
        // Positions are in the grid and drawing subtracts the view, so adding the view's position
        // puts the shot at 480,32 on the screen, on the same row as the others.
        shot.m_dX = run.scene->m_ScrollX.m_dPos + 480;
        shot.m_dY = run.scene->m_ScrollY.m_dPos + 32;
        shot.m_nGraphW = shot.m_nGraphH = 16;
        run.scene->m_Shots.push_back(shot);
        cDrawLog log;
        run.scene->Draw(1, 1, 0, 0);
        CHECK(DrawnAlongRow(log.Lines(), 32) == c.order);
    }
}

TEST_CASE("drawing: a character carrying an item shows it over its head, as the item's over-head switch says")
{
    cRequestRecorder requests;
    cRunningStage run;
    LoadMap({"....................", "..P..E..I...........", "####################"}, 1);
    cEdChara& carrier = g_StageLoadBuffer.m_vCharaLayer.At(1);
    // The character on column 5 carries item 0, which the map put on column 8; an icon found over
    // column 5 therefore comes from carrying and not from the item lying in its cell.
    carrier.m_bHoldItem = 1;
    carrier.m_nHeldItem = 0;
    g_StageLoadBuffer.m_vItemLayer.At(0).m_cGraphicKind = 2;  // a picture of the item sheet
    for (int overHead : {1, 0}) {
        CAPTURE(overHead);
        g_StageLoadBuffer.m_vItemLayer.At(0).m_bShowOverHead = static_cast<uint8_t>(overHead);
        REQUIRE(run.scene->SetStage(0, 1) == 1);
        REQUIRE(g_Charas.At(0).m_Item.m_bPresent);
        g_Charas.At(0).m_nIconCounter = 63;  // the next drawn frame is the icon's first
        cDrawLog log;
        run.scene->Draw(1, 0, 0, 0);
        // The icon: a cell of the small item sheet (image 42) just above the character's top.
        int icons = 0;
        for (const std::string& line : log.Lines()) {
            int x = 0, y = 0;
            // Counted are pictures from sheet 42 whose left edge is within the character's column
            // (x 160 to 191) and whose top is above its row, which starts at y 32.
            if (line.find(" <- S42 ") != std::string::npos && std::sscanf(line.c_str(), "blt BB %d,%d", &x, &y) == 2 &&
                y < 32 && x >= 160 && x < 192)
                ++icons;
        }
        CHECK(icons == overHead);
    }
}

TEST_CASE("play frames: the same stage played twice gives the same positions frame by frame")
{
    // Each call makes its own recorder and scene and sets the stage up afresh, so anything left
    // over from the first run that influences the second shows as a difference.
    auto play = [] {
        cRequestRecorder requests;
        cRunningStage run;
        REQUIRE(SetUp(run, 3) == 1);
        std::vector<std::string> digest;
        for (int frame = 0; frame < 120; ++frame) {
            run.scene->StatePlay();
            // Gravity keeps everyone standing on the ground of row 6, none sinks into it.
            CHECK(Player[0].m_dBottom < (6 + 10) * 32);
            // With the margin, row 5 covers dots 480 to 511. The hero's feet must stay in it: 512
            // would be inside the ground, below 480 he would have left it by a whole cell.
            CHECK(Player[0].m_dBottom >= (5 + 10) * 32);
            std::string line = std::to_string(Player[0].m_dX) + "," + std::to_string(Player[0].m_dY);
            for (const cCharaObject& chara : g_Charas)
                line += ";" + std::to_string(chara.m_dX) + "," + std::to_string(chara.m_dY);
            // Positions are compared as text with six decimals, so a smaller difference is not
            // seen.
            digest.push_back(line);
        }
        return digest;
    };
    const std::vector<std::string> first = play();
    CHECK(first == play());

}

TEST_CASE("stage music: its number is kept with the request, so an unchanged music plays on across restarts")
{
    cRequestRecorder requests;
    cRunningStage run;
    LoadMap(kStageSetupField, 1);
    // The music is set in g_Stage first and then copied to the load buffer, so that fresh start
    // and restart find the same settings.
    g_Stage.m_nBgm = 3;
    g_Stage.m_bBgmLoop = 1;
    g_Stage.m_bBgmKeep = 1;  // "ステージのBGMが変わらないなら再生し直さない"
    g_StageLoadBuffer.CopySettings(g_Stage, 0);
    REQUIRE(run.scene->SetStage(0, 1) == 1);
    CHECK(g_PlayState.m_nStageBgm == 3);
    REQUIRE(run.scene->SetStage(1, 0) == 1);  // a death or a retry
    REQUIRE(run.scene->SetStage(1, 1) == 1);  // a fresh start with the same music
    // Three starts, one request: the restart asks for nothing because the number is unchanged, and
    // the fresh start asks for nothing because keep is set. Without the number kept in g_PlayState
    // the fresh start could not tell.
    CHECK(requests.Music() == std::vector<std::pair<int, int>>{{4, 3}});
    g_Stage.m_nBgm = 5;  // another stage's music starts on its fresh start
    // Just g_Stage was changed here, and the request is for 5: the start takes the music from
    // g_Stage, not from what the load buffer was given before.
    REQUIRE(run.scene->SetStage(1, 1) == 1);
    CHECK(requests.Music() == std::vector<std::pair<int, int>>{{4, 3}, {4, 5}});
    CHECK(g_PlayState.m_nStageBgm == 5);
    // The number kept in the play state would otherwise count as the last music in the tests that
    // follow.
    g_PlayState = cPlayState();
}

TEST_CASE("each start of an attempt resets the screen colour change and draws into the real back buffer again")
{
    DisplayTest display;
    if (!display.Start(TestBackEnd::D3D9))
        return;  // reported by the start
    cRequestRecorder requests;
    cRunningStage run;
    LoadMap(kStageSetupField, 1);
    REQUIRE(run.scene->SetStage(0, 1) == 1);
    // A screen effect and a colour change left running by the attempt that ended.
    ScreenColourRequest colour = {255, 0, 0, 80, 0, 10, 0, 0};
    run.scene->StartScreenColour(colour);
    // Both leftovers are made and confirmed before the restart; without that the checks after it
    // would pass on a scene that had nothing to reset.
    DDUseVirtualBackBuffer(1);
    REQUIRE(g_DD.lpDTCon->bVirtualBackBuffer == 1);
    REQUIRE(run.scene->m_ScreenColour.m_bActive == 1);

    // A restart, not a fresh start: the reset belongs to every attempt and must not depend on the
    // second argument.
    REQUIRE(run.scene->SetStage(1, 0) == 1);
    const cScreenColour& reset = run.scene->m_ScreenColour;
    CHECK(reset.m_bActive == 0);
    CHECK(reset.m_bMade == 0);
    CHECK(reset.m_nStrength == 255);
    CHECK(reset.m_nPrevStrength == 255);
    CHECK(g_DD.lpDTCon->bVirtualBackBuffer == 0);
}

TEST_CASE("each start of an attempt gives the stage variables S1..S255 afresh, S255 read by a condition and a message")
{
    cRequestRecorder requests;
    cRunningStage run;
    g_nStageVarBadIndexes = 0;
    // Counts requests to close the game while S255 is set, read and reset. The count must stay 0,
    // which shows that the highest variable number is a valid index.
    SetCloseRequestHandler([] { ++g_nStageVarBadIndexes; });
    REQUIRE(SetUp(run) == 1);
    cEdCond condition;
    condition.m_cKind = COND_STAGE_VAR;
    condition.m_sVarIndex = 255;
    condition.m_cOp = OP_EQUAL;
    condition.m_nValue = 6;
    run.scene->m_StageVars.At(255) = 6;
    CHECK(EvalCondition(condition, Player[0]) == 1);
    // The closing dot belongs to the placeholder and disappears with it, while the S255 without #
    // is plain text and stays.
    std::string text = "S255=#S255.";
    FormatMessageText(text);
    CHECK(text == "S255=6");

    REQUIRE(run.scene->SetStage(1, 0) == 1);  // a death or a retry
    // The same condition now fails because the restart put the variable back to 0, as the message
    // then shows too.
    CHECK(EvalCondition(condition, Player[0]) == 0);
    text = "#S255.";
    FormatMessageText(text);
    CHECK(text == "0");
    CHECK(g_nStageVarBadIndexes == 0);
    SetCloseRequestHandler(nullptr);
}

TEST_CASE("a block grid too large for the memory shows its message, asks the game to close and builds nothing")
{
    MessageBoxAnswerer boxes;
    cMainWindowDouble window;
    cRequestRecorder requests;
    cRunningStage run;
    LoadMap(kStageSetupField, 1);
    // The row length must be a power of two of at least 2^20 + 20, so 2^21, and with over 2^20
    // rows the grid would need more than 2^41 cells. The layers keep their small map; the size
    // alone causes the failure.
    g_StageLoadBuffer.m_nWidth = g_StageLoadBuffer.m_nHeight = 1 << 20;
    CHECK(run.scene->SetStage(0, 1) == 0);
    REQUIRE(boxes.Boxes().size() == 1);
    CHECK(boxes.Boxes()[0].caption == "エラー");
    CHECK(boxes.Boxes()[0].text == "メモリ不足により、ステージの初期設定に失敗しました！");
    CHECK(window.ClosePosted());
    CHECK(g_StageBlocks.empty());
    CHECK(Player.empty());
}

TEST_CASE("play frames: the screen pins of the hero and of every character last one frame")
{
    cRequestRecorder requests;
    cRunningStage run;
    REQUIRE(SetUp(run) == 1);
    cHero& hero = Player[0];
    cCharaObject& chara = g_Charas.At(0);
    hero.m_bPinX = hero.m_bPinY = 1;
    chara.m_bPinX = chara.m_bPinY = 1;
    run.scene->StatePlay();
    // The sum is 0 when both pins are cleared, so one check covers the two directions.
    CHECK(hero.m_bPinX + hero.m_bPinY == 0);
    CHECK(chara.m_bPinX + chara.m_bPinY == 0);
}

namespace {

// The flows of the pass test: the first character kills the second, the second notes that it
// ran.
std::vector<int> g_RanFlows;

// The id is noted before the kill, so g_RanFlows tells who ran and in which order. Had the second
// character still run its flow after being killed, its id would follow the first's.
void KillOrNote(cCharaBase& chara, cCommandInst&)
{
    g_RanFlows.push_back(chara.m_nId);
    if (chara.m_nId == g_Charas.At(0).m_nId)
        g_Charas.At(1).KillChara();
}

} // namespace

TEST_CASE("play frames: a character killed earlier in a pass does not move again in it")
{
    cRequestRecorder requests;
    cRunningStage run;
    LoadMap({"....................", "..P..E..E...........", "####################"}, 1);
    run.scene->m_nState = 2;
    REQUIRE(run.scene->SetStage(0, 1) == 1);
    REQUIRE(g_Charas.size() == 2);
    const CommandHandler saved = CommandHandlerTable[2];
    // The handler takes the place of command 2 for one frame, and the flows given below consist of
    // that command. The old handler is put back before the checks.
    CommandHandlerTable[2] = KillOrNote;
    g_RanFlows.clear();
    for (cCharaObject& chara : g_Charas)
        GiveFlows(chara, {MakeFlow(TRIGGER_ALWAYS, {MakeCommand(2, 10)})});
    cCharaObject& victim = g_Charas.At(1);
    // A speed of 3 makes a move visible: a victim that still went through its part of the pass
    // would end with another y.
    victim.m_dVY = 3;
    const double y = victim.m_dY;
    run.scene->StatePlay();
    CommandHandlerTable[2] = saved;
    CHECK(g_RanFlows == std::vector<int>{g_Charas.At(0).m_nId});
    CHECK(victim.m_bDead);
    CHECK(victim.m_dY == y);
}

namespace {

// The game mode settings of a test, put back after.
struct cModeScope {
    cModeScope(int mode, int testPlay)
    {
        g_nGameMode = mode;
        g_bTestPlay = testPlay;
    }
    // Puts back fixed values, not the ones found at the start. Scopes must therefore not be
    // nested: the end of an inner one would also end the settings of the outer.
    ~cModeScope()
    {
        g_nGameMode = kGameNewStory;
        g_bTestPlay = 0;
    }
};

} // namespace

TEST_CASE("start banners: REPLAY 79 frames, STAGE then READY as the stage shows them, none in the editor's stage test")
{
    struct Case {
        int mode, testPlay, editor, showStage, showReady, playFrame;
    };
    // playFrame is the call on which play begins: one banner of 79 frames gives 80, two give 2 ×
    // 79 + 1 = 159, none gives 1. A replay has one banner even with both switches on. The row
    // without banners despite both switches has test play and editor set together; either alone,
    // as in the rows beside it, keeps them.
    const Case cases[] = {
        {kGameReplay, 0, 0, 1, 1, 80},    {kGameStageFile, 0, 0, 1, 1, 159}, {kGameStageFile, 0, 0, 0, 1, 80},
        {kGameStageFile, 0, 0, 1, 0, 80}, {kGameStageFile, 0, 0, 0, 0, 1},   {kGameChallenge, 1, 0, 1, 1, 159},
        {kGameStageFile, 1, 1, 1, 1, 1},  {kGameNewStory, 0, 1, 1, 1, 159},
    };
    for (const Case& c : cases) {
        CAPTURE(c.mode);
        CAPTURE(c.editor);
        CAPTURE(c.showStage);
        CAPTURE(c.showReady);
        cModeScope mode(c.mode, c.testPlay);
        const int32_t startedBefore = g_bStartedByEditor;
        g_bStartedByEditor = c.editor;
        cRequestRecorder requests;
        cRunningStage run;
        REQUIRE(SetUp(run) == 1);
        // Set after SetUp, which fills the load buffer again and would overwrite them.
        g_StageLoadBuffer.m_bShowStageX = c.showStage;
        g_StageLoadBuffer.m_bShowReady = c.showReady;
        run.scene->m_nState = 1;
        int frame = 0;
        // The limit of 400 ends the loop if play is not reached; frame then fails the comparison
        // instead of the test hanging.
        while (run.scene->m_nState == 1 && frame < 400) {
            run.scene->StateReady();
            ++frame;
        }
        g_bStartedByEditor = startedBefore;
        CHECK(frame == c.playFrame);
        CHECK(run.scene->m_nState == 2);
        CHECK(run.scene->m_nBannerFrame == 0);
    }
}

TEST_CASE("Space held pauses from play with the state kept; a quit request ends play frames")
{
    cFakeKeys keys;
    cRequestRecorder requests;
    cRunningStage run;
    REQUIRE(SetUp(run) == 1);
    // Any number other than 0 would do: it has to come back as the saved frame, from which the
    // pause menu lets play go on.
    run.scene->m_nStateFrame = 7;
    keys.Press(VK_SPACE);
    run.scene->StatePlay();
    CHECK(run.scene->m_nState == 3);
    CHECK(run.scene->m_nSavedState == 2);
    CHECK(run.scene->m_nSavedFrame == 7);
    // The frame that pauses is not played, so it does not count.
    CHECK(run.scene->m_nFrameCount == 0);
    CHECK(requests.Sounds() == std::vector<int>{4});
    // Space must be up before the next frame, or that frame would pause again and the quit request
    // would not be what stopped it.
    keys.Release(VK_SPACE);
    run.scene->m_nState = 2;
    run.scene->m_bQuit = 1;
    run.scene->StatePlay();
    CHECK(run.scene->m_nFrameCount == 0);
}

TEST_CASE("lives: test play and infinite stocks keep theirs; a death restarts the stage until none is left")
{
    cPlayState play;
    struct Case {
        int testPlay, lives, result, after;
    };
    // The result is 1 when the attempt may start. Test play starts even with 0 lives and 999999 is
    // not counted down; otherwise 3 becomes 2, while 0 and -2 are refused and left unchanged.
    for (const Case& c : {Case{1, 0, 1, 0}, Case{0, 999999, 1, 999999}, Case{0, 0, 0, 0}, Case{0, -2, 0, -2},
                          Case{0, 3, 1, 2}}) {
        cModeScope mode(kGameStageFile, c.testPlay);
        StageScene scene;
        play.m_nLives = c.lives;
        CHECK(scene.TakeStartLife(play) == c.result);
        CHECK(play.m_nLives == c.after);
    }

    // The free rule: a death restarts the stage (the story rule may offer the map instead).
    cModeScope mode(kGameStageFile, 0);
    g_nRuleMode = kModeFree;
    cRequestRecorder requests;
    cRunningStage run;
    // SetUp calls SetStage directly, which takes no life, so this one is still there for the first
    // death to use.
    g_PlayState.m_nLives = 1;
    REQUIRE(SetUp(run) == 1);
    const double startX = Player[0].m_dX;
    std::vector<int> states;
    for (int death = 0; death < 2; ++death) {
        // Fetched again for each death, because the restart after the first has built the hero
        // anew.
        cHero& hero = Player[0];
        hero.m_dX = (12 + 10) * 32;
        hero.m_dRight = hero.m_dX + hero.m_nWidth - 1;
        hero.OnMoveX();
        // The first death leaves the scene in state 1, the banners; setting play by hand skips
        // them.
        run.scene->m_nState = 2;
        int frames = 0;
        while (run.scene->m_nState == 2 && frames < 1000) {
            run.scene->StatePlay();
            ++frames;
        }
        states.push_back(run.scene->m_nState);
    }
    // The first death takes the last life and restarts with the banners; the second is game over.
    CHECK(states == std::vector<int>{1, 6});
    CHECK(g_PlayState.m_nLives == 0);
    // Game over does not build the stage again: the hero is still where he fell and not at his
    // start.
    CHECK(Player[0].m_dX != startX);
    g_PlayState = cPlayState();
    g_nRuleMode = kModeStory;
}

TEST_CASE("block summons: place, erase, toggle once, failure options with the grace kept, cells off the grid ignored")
{
    cRequestRecorder requests;
    cRunningStage run;
    REQUIRE(SetUp(run) == 1);
    const int bits = run.scene->m_ScrollX.m_nPitchBits;
    // Takes the stage's own column and row and adds the margin of 10, so the map's numbers can be
    // used directly.
    auto cell = [bits](int column, int row) -> cEdBlock& { return g_StageBlocks.At(((row + 10) << bits) + column + 10); };
    // The first dot of a column in the grid, margin included; used for rows as well, since cells
    // are square.
    auto at = [](int column) { return (column + 10) * 32.0; };
    cEdBlock solid = cell(0, 6);
    cEdShot summon;

    summon.m_cBlockSummonMode = 0;
    run.scene->SummonBlockAt(at(4), at(3), summon, solid);
    CHECK(cell(4, 3).m_sGraphic == 1);
    summon.m_cBlockSummonMode = 1;
    run.scene->SummonBlockAt(at(4), at(3), summon, solid);
    CHECK(cell(4, 3).m_sGraphic == 0);

    // Toggling: the first summon places, the second over the same cell changes nothing.
    summon.m_cBlockSummonMode = 2;
    // Both calls use the same summon and cell. If the second toggled too, the cell would be empty
    // again.
    run.scene->SummonBlockAt(at(5), at(3), summon, solid);
    run.scene->SummonBlockAt(at(5), at(3), summon, solid);
    CHECK(cell(5, 3).m_sGraphic == 1);

    // Over the hero: without failure options the block is placed and the hero gets its grace;
    // with "fail on a hero" the cell is put back, the grace stays.
    cHero& hero = Player[0];
    // The cell under the middle of his body, as the body need not begin at the cell's edge: a
    // centre at x 400 gives 400 / 32 = 12, less the margin column 2.
    const int hc = static_cast<int>(hero.m_dX + hero.m_nWidth / 2) / 32 - 10;
    const int hr = static_cast<int>(hero.m_dY + hero.m_nHeight / 2) / 32 - 10;
    summon.m_cBlockSummonMode = 0;
    summon.m_bFailIfHero = 1;
    run.scene->SummonBlockAt(at(hc), at(hr), summon, solid);
    CHECK(cell(hc, hr).m_sGraphic == 0);
    CHECK(hero.m_nCrushGrace == 2);
    // Cleared so that the 2 expected after the next summon must come from that summon.
    hero.m_nCrushGrace = 0;
    summon.m_bFailIfHero = 0;
    run.scene->SummonBlockAt(at(hc), at(hr), summon, solid);
    CHECK(cell(hc, hr).m_sGraphic == 1);
    CHECK(hero.m_nCrushGrace == 2);

    // A refusing visible block stays; points off the padded grid change nothing.
    cell(7, 3) = solid;
    cell(7, 3).m_bNoBlockSummon = 1;
    summon.m_cBlockSummonMode = 1;
    run.scene->SummonBlockAt(at(7), at(3), summon, solid);
    CHECK(cell(7, 3).m_sGraphic == 1);
    const std::vector<cEdBlock> before(g_StageBlocks.begin(), g_StageBlocks.end());
    summon.m_cBlockSummonMode = 0;
    // The grid starts at dot 0 with its margin, so -40 is more than a cell before it, and 1e6 is
    // cell 31250, far behind it. A bad x is tried with a good y too, and a good x with a bad y
    // after the loop, so that each direction has to be checked by itself.
    for (double x : {-40.0, 1e6})
        for (double y : {at(3), -40.0, 1e6})
            run.scene->SummonBlockAt(x, y, summon, solid);
    run.scene->SummonBlockAt(at(3), 1e6, summon, solid);
    int changed = 0;
    // The whole grid is compared, not one cell, because a wrong index would change a block
    // somewhere else.
    for (std::size_t i = 0; i < before.size(); ++i)
        changed += before[i].m_sGraphic != g_StageBlocks.At(static_cast<int>(i)).m_sGraphic;
    CHECK(changed == 0);
}
