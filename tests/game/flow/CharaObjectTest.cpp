// cCharaObject: hit boxes by hit-range kind and for block characters, the CanAct table, the
// collision codes of StepX / StepY, a flow step stopped by HP 0 and the carried-item icon.
#include "game/flow/CharaObject.h"

#include "game/platform/SurfaceTypes.h"
#include "game/records/GameGlobals.h"
#include "tests/support/DrawLog.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// The map places only the hero. The tests built on it make their own cCharaObject and call Setup
// themselves, so no enemy from the map mixes into their results.
const std::vector<std::string> kCharaObjectMap = {"..........", "..........", ".P........", "##########"};

// Each range gets its own size, so an expected box shows which range it was taken from. The Pos
// values set the vertical placement in the 32-dot cell: 1 puts the box at the bottom (28 high
// starts at 32 - 28 = 4), 0 centres it (24 high starts at (32 - 24) / 2 = 4).
void SetEnemyRanges(cEdStage& stage)
{
    stage.m_nEnemyWalkBlockW = 20, stage.m_nEnemyWalkBlockH = 28, stage.m_nEnemyWalkBlockPos = 1;
    stage.m_nEnemyFlyBlockW = 24, stage.m_nEnemyFlyBlockH = 24, stage.m_nEnemyFlyBlockPos = 0;
    stage.m_nEnemyWalkCharaW = 16, stage.m_nEnemyWalkCharaH = 20, stage.m_nEnemyWalkCharaPos = 1;
    stage.m_nEnemyFlyCharaW = 18, stage.m_nEnemyFlyCharaH = 18, stage.m_nEnemyFlyCharaPos = 0;
    stage.m_nEnemyVsShotW = 12, stage.m_nEnemyVsShotH = 14;
    stage.m_nEnemyShotCharaW = 8, stage.m_nEnemyShotCharaH = 6;
}

}  // namespace

TEST_CASE("set-up: body and hit boxes by hit-range kind, block characters 32 × 32 scaled by the giant size")
{
    cStageFixture stage(kCharaObjectMap);
    // The ranges have to be in place before Setup, which works out the boxes checked below from
    // them.
    SetEnemyRanges(g_StageLoadBuffer);
    // The body offsets count from the graphic's corner, the hit and shot offsets from the body
    // box's corner.
    struct Case {
        std::string name;
        int fly, kind, block, giant;
        int offX, offY, w, h;          // body box
        int hitOffX, hitOffY, hitW, hitH;
        int shotOffX, shotOffY, shotW, shotH;
    };
    // Worked for the first walker: the body is 20 × 28 at (32 - 20) / 2 = 6 and 32 - 28 = 4. The
    // 16 × 20 hit box lies at 8, 12 in the cell, so at 2, 8 from the body. The shot box is centred
    // in the cell, not in the body: (32 - 14) / 2 - 4 = 5. A range larger than the body gives
    // negative offsets, and giant 2 doubles sizes and offsets alike. The last row sets fly and
    // kind as well, to show that the block flag overrides both.
    const Case cases[] = {
        {"walker, キャラ対キャラ (bottom)", 0, 0, 0, 1, 6, 4, 20, 28, 2, 8, 16, 20, 4, 5, 12, 14},
        {"flyer, キャラ対キャラ (centred)", 1, 0, 0, 1, 4, 4, 24, 24, 3, 3, 18, 18, 6, 5, 12, 14},
        {"walker, キャラ対ショット", 0, 1, 0, 1, 6, 4, 20, 28, 4, 5, 12, 14, 4, 5, 12, 14},
        {"walker, ショット対キャラ", 0, 2, 0, 1, 6, 4, 20, 28, 6, 9, 8, 6, 4, 5, 12, 14},
        {"walker, 32×32", 0, 3, 0, 1, 6, 4, 20, 28, -6, -4, 32, 32, 4, 5, 12, 14},
        {"walker at giant 2", 0, 0, 0, 2, 12, 8, 40, 56, 4, 16, 32, 40, 8, 10, 24, 28},
        {"block character", 0, 1, 1, 1, 0, 0, 32, 32, 0, 0, 32, 32, 0, 0, 32, 32},
        {"block character at giant 2", 1, 2, 1, 2, 0, 0, 64, 64, 0, 0, 64, 64, 0, 0, 64, 64},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        cEdChara rec = FixtureChara(1, 1);
        rec.m_cFly = static_cast<uint8_t>(c.fly);
        rec.m_cTackleRange = static_cast<uint8_t>(c.kind);
        rec.m_bBlock = static_cast<uint8_t>(c.block);
        rec.m_cGiant = static_cast<uint8_t>(c.giant);
        cCharaObject chara;
        chara.Setup(50, &rec, nullptr, 200, 200, 0);
        CHECK(chara.m_nOffX == c.offX);
        CHECK(chara.m_nOffY == c.offY);
        CHECK(chara.m_nWidth == c.w);
        CHECK(chara.m_nHeight == c.h);
        CHECK(chara.m_BodyHit.nOffX == c.hitOffX);
        CHECK(chara.m_BodyHit.nOffY == c.hitOffY);
        CHECK(chara.m_BodyHit.nWidth == c.hitW);
        CHECK(chara.m_BodyHit.nHeight == c.hitH);
        CHECK(chara.m_ShotHit.nOffX == c.shotOffX);
        CHECK(chara.m_ShotHit.nOffY == c.shotOffY);
        CHECK(chara.m_ShotHit.nWidth == c.shotW);
        CHECK(chara.m_ShotHit.nHeight == c.shotH);
    }
    // Setup corrects a giant factor of 0 to 1 in the caller's own record, hence the check on zero
    // and not on chara.
    cEdChara zero = FixtureChara(1, 1);
    zero.m_cGiant = 0;
    cCharaObject chara;
    chara.Setup(51, &zero, nullptr, 200, 200, 0);
    CHECK(zero.m_cGiant == 1);
}

TEST_CASE("CanAct: out of range and group a character rests, unless it is a walker already in the air")
{
    cStageFixture stage(kCharaObjectMap);
    cEdChara rec = FixtureChara(1, 1);
    struct Case {
        std::string name;
        int inRange, group, fly, jumping, acted, airborne;
        int expected;
    };
    // With range and group both off, jumping is enough for a walker, but being airborne counts
    // only once it has acted. The flyer has jumping, acted and airborne set and still rests, so
    // these exceptions belong to walkers alone.
    const Case cases[] = {
        {"in range", 1, 0, 0, 0, 0, 0, 1},
        {"group active", 0, 1, 0, 0, 0, 0, 1},
        {"neither, resting walker", 0, 0, 0, 0, 1, 0, 0},
        {"neither, flyer", 0, 0, 1, 1, 1, 1, 0},
        {"neither, walker jumping", 0, 0, 0, 1, 0, 0, 1},
        {"neither, acted walker airborne", 0, 0, 0, 0, 1, 1, 1},
        {"neither, never-acted walker airborne", 0, 0, 0, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        // A new character for each case, since a successful CanAct sets m_bHasActed and would
        // carry over into the next one.
        cCharaObject chara;
        rec.m_bHasGroup = 1;
        rec.m_sGroup = 3;
        chara.Setup(60, &rec, nullptr, 200, 200, 0);
        stage.Scene().m_GroupSwitches.At(3) = static_cast<uint8_t>(c.group);
        // These flags are set after Setup, so that CanAct sees the state of the case and not the
        // one Setup leaves.
        chara.m_bInActiveRange = c.inRange;
        chara.m_bFly = c.fly;
        chara.m_bJumping = c.jumping;
        chara.m_bHasActed = c.acted;
        chara.m_bAirborne = c.airborne;
        CHECK(chara.CanAct() == c.expected);
        if (c.expected)
            CHECK(chara.m_bHasActed == 1);
    }
    stage.Scene().m_GroupSwitches.At(3) = 0;

    // With act mode 1, a single successful CanAct in range sets the ignore flags of both axes. The
    // record has no group here, so the range alone lets the character act.
    cCharaObject once;
    rec.m_bHasGroup = 0;
    rec.m_cActMode = 1;
    once.Setup(61, &rec, nullptr, 200, 200, 0);
    once.m_bInActiveRange = 1;
    CHECK(once.CanAct() == 1);
    CHECK(once.m_bIgnoreRangeX == 1);
    CHECK(once.m_bIgnoreRangeY == 1);
}

TEST_CASE("StepY: a walker falling out gives 7, a flyer at the stage's top gives 8; StepX at the side gives 4")
{
    cStageFixture stage(kCharaObjectMap);
    cCharaObject chara;
    cEdChara rec = FixtureChara(1, 1);
    chara.Setup(70, &rec, nullptr, 200, 200, 0);
    const ScrollState& sy = stage.Scene().m_ScrollY;
    chara.m_bFly = 0;
    // The speed is 0 in each of these steps, so the code returned comes from the position alone.
    chara.m_dY = sy.m_nEnd + 40;
    chara.m_dVY = 0;
    CHECK(chara.StepY() == 7);
    chara.m_bFly = 1;
    chara.m_dY = -10;  // beyond the padded top
    chara.m_dVY = 0;
    CHECK(chara.StepY() == 8);
    // Y goes back inside the stage before the sideways check, so that only X is out of bounds.
    chara.m_dY = sy.m_nStart + 40;
    const ScrollState& sx = stage.Scene().m_ScrollX;
    chara.m_dX = sx.m_nStart - 400;
    chara.m_dVX = 0;
    CHECK(chara.StepX() == 4);
}

TEST_CASE("a character whose HP reaches 0 in its flows stops the remaining flows of the pass")
{
    cStageFixture stage(kCharaObjectMap);
    cRecordingHandlers handlers({2, 3});
    cCharaObject chara;
    cEdChara rec = FixtureChara(1, 1);
    // Each flow holds one command of its own kind, so the recorded kinds tell which flow ran.
    rec.m_vFlows.push_back(MakeFlow(TRIGGER_NONE, {MakeCommand(2, 1)}));
    rec.m_vFlows.push_back(MakeFlow(TRIGGER_NONE, {MakeCommand(3, 1)}));
    chara.Setup(80, &rec, nullptr, 200, 200, 0);
    StartFlow(chara.m_Flows[0], chara);
    StartFlow(chara.m_Flows[1], chara);
    // HP is already 0 when the pass begins, yet the first flow still runs its command: the stop
    // comes after a flow, before the next one. The result 1 reports the stopped pass, 0 a complete
    // one.
    chara.m_nHp = 0;
    CHECK(chara.UpdateFlows(0) == 1);
    REQUIRE(cRecordingHandlers::Runs().size() == 1);
    CHECK(cRecordingHandlers::Runs()[0].second == 2);
    chara.m_nHp = 10;
    // The record of runs is shared and keeps growing, so it is emptied before the second pass is
    // counted.
    cRecordingHandlers::Runs().clear();
    CHECK(chara.UpdateFlows(0) == 0);
    CHECK(cRecordingHandlers::Runs().size() == 2);
}

TEST_CASE("an acting character's immunity lasts its whole time: one pass takes one count off")
{
    cStageFixture stage(kCharaObjectMap);
    cCharaObject chara;
    cEdChara rec = FixtureChara(1, 1);
    chara.Setup(80, &rec, nullptr, 200, 200, 0);
    // Five counts must become four after both calls. If UpdateFlows took one off as well as
    // TickHitImmunity, three would be left and the immunity would end early.
    chara.m_nInvincibleFrames = 5;
    chara.UpdateFlows(0);
    chara.TickHitImmunity();
    CHECK(chara.m_nInvincibleFrames == 4);
}

TEST_CASE("the carried item's icon shows in 33 of every 96 frames, above the head, hidden by the item's over-head switch")
{
    cStageFixture stage({"..........", ".E........", "##########"});
    cCharaObject& chara = stage.Chara(0);
    chara.m_nScrLeft = 100;
    chara.m_nScrTop = 60;
    chara.m_nGraphW = 32;
    chara.m_bInView = 1;
    chara.m_Item.m_bPresent = 1;
    chara.m_Item.m_nWidth = chara.m_Item.m_nHeight = 32;
    chara.m_Item.m_Rec.m_cGraphicKind = 2;
    chara.m_Item.m_Rec.m_sGraphic = 17;  // column 1, row 2 of the small item sheet
    chara.m_Item.m_Rec.m_bShowOverHead = 1;
    cDrawLog log;
    // A frame counts as shown when its call adds a line to the draw log. Two cycles of 96 frames
    // give 2 × 33 = 66 entries: frames 64 to 96, then 160 to 192, with 63 hidden frames between
    // them.
    std::vector<int> shown;
    for (int frame = 1; frame <= 192; ++frame) {
        const std::size_t before = log.Lines().size();
        chara.DrawPeriodicIcon(&BackBuffer, 0);
        if (log.Lines().size() != before)
            shown.push_back(frame);
    }
    REQUIRE(shown.size() == 66);
    CHECK(shown[0] == 64);
    CHECK(shown[32] == 96);
    CHECK(shown[33] == 160);
    // The 16 × 16 icon is centred over the 32-dot graphic, 100 + (32 - 16) / 2 = 108, and its
    // bottom touches the graphic's top, 60 - 16 = 44.
    CHECK(log.Lines()[0] == "blt BB 108,44 16x16 <- S42 32,32 f1");

    // A frozen frame (pause) shows the icon as it stands and does not count.
    chara.m_nIconCounter = 70;
    log.Clear();
    chara.DrawPeriodicIcon(&BackBuffer, 1);
    CHECK(log.Lines().size() == 1);
    CHECK(chara.m_nIconCounter == 70);

    // The item's 透明 hides the item on the ground, not the icon over a carrier's head.
    struct Case {
        std::string name;
        int present, inView, transparent, itemTransparent, overHead, shown;
    };
    // Each of the first four rows breaks one condition and leaves the others met, so a hidden icon
    // can be put down to that condition.
    const Case cases[] = {
        {"nothing carried", 0, 1, 0, 0, 1, 0},
        {"out of view", 1, 0, 0, 0, 1, 0},
        {"transparent character", 1, 1, 1, 0, 1, 0},
        {"item not shown over the head", 1, 1, 0, 0, 0, 0},
        {"transparent item", 1, 1, 0, 1, 1, 1},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        chara.m_Item.m_bPresent = c.present;
        chara.m_bInView = c.inView;
        chara.m_Rec.m_bTransparent = static_cast<uint8_t>(c.transparent);
        chara.m_Item.m_Rec.m_bTransparent = static_cast<uint8_t>(c.itemTransparent);
        chara.m_Item.m_Rec.m_bShowOverHead = static_cast<uint8_t>(c.overHead);
        // 70 lies in the visible part of the cycle, so only the flags of the case can hide the
        // icon.
        chara.m_nIconCounter = 70;
        log.Clear();
        chara.DrawPeriodicIcon(&BackBuffer, 0);
        CHECK(log.Lines().size() == static_cast<std::size_t>(c.shown));
        CHECK(chara.m_nIconCounter == (c.shown ? 71 : 70));  // the counter holds while the icon cannot be seen
    }
}
