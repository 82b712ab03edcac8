// cHero: set-up from its placement, flight changes, the view that follows it at the stage's edge,
// falling out, the shown hit boxes, the screen rectangle and the sight mask.
#include "game/stage/Hero.h"

#include "game/platform/SurfaceTypes.h"
#include "game/records/GameGlobals.h"
#include "tests/support/DrawLog.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// One stage shared by these tests: 20 cells wide, the hero alone on the floor in its second
// column. Each test builds a fresh fixture from it, writes the settings it needs into
// g_StageLoadBuffer, and then sets the hero's fields directly and calls one step, so no whole
// frame has to run.
const std::vector<std::string> kHeroMap = {"....................", "....................", ".P..................",
                                       "####################"};

// Gives every box of the hero a size of its own, so that a width read back tells which box was
// chosen. The hero takes these settings in when SetFlyMode or SetupFromPlacement runs, so the
// tests call this first. With all four show flags at 1, four hit-box views result.
void SetHeroRanges(cEdStage& stage)
{
    stage.m_nHeroWalkBlockW = 20, stage.m_nHeroWalkBlockH = 28, stage.m_nHeroWalkBlockPos = 1;
    stage.m_nHeroFlyBlockW = 24, stage.m_nHeroFlyBlockH = 24;
    stage.m_nHeroWalkCharaW = 16, stage.m_nHeroWalkCharaH = 20;
    stage.m_nHeroFlyCharaW = 18, stage.m_nHeroFlyCharaH = 18;
    stage.m_nHeroVsShotW = 12, stage.m_nHeroVsShotH = 14;
    stage.m_nHeroItemW = 30, stage.m_nHeroItemH = 30;
    stage.m_nHeroBlockShow = stage.m_nHeroCharaShow = stage.m_nHeroVsShotShow = stage.m_nHeroItemShow = 1;
}

}  // namespace

TEST_CASE("flight: landing zeroes the four speeds and gives two passes of crush grace; walk to walk gives none")
{
    cStageFixture stage(kHeroMap);
    SetHeroRanges(g_StageLoadBuffer);
    cHero& hero = stage.Hero();
    // Taking off is a change of mode too, so it gives the same two passes of grace as landing
    // does.
    hero.SetFlyMode(1, 0);
    CHECK(hero.m_nCrushGrace == 2);
    CHECK(hero.m_nWidth == 24);
    // Cleared so that the 2 checked below can only come from the landing.
    hero.m_nCrushGrace = 0;
    hero.m_dVX = hero.m_dVY = hero.m_dInertiaX = hero.m_dInertiaY = 1.5;
    hero.SetFlyMode(0, 0);
    CHECK(hero.m_nCrushGrace == 2);
    CHECK(hero.m_dVX == 0);
    CHECK(hero.m_dVY == 0);
    CHECK(hero.m_dInertiaX == 0);
    CHECK(hero.m_dInertiaY == 0);
    // The walking body of 20 × 28 in the 32-dot graphic is centred across, (32 − 20) / 2 = 6, and
    // stands on its bottom edge, 32 − 28 = 4.
    CHECK(hero.m_nOffX == 6);
    CHECK(hero.m_nOffY == 4);
    CHECK(hero.m_Rec.m_cFly == 0);
    // Grace and speed get values that a mode change would overwrite; a call that keeps the mode
    // must leave both alone.
    hero.m_nCrushGrace = 0;
    hero.m_dVX = 1.5;
    hero.SetFlyMode(0, 0);
    CHECK(hero.m_nCrushGrace == 0);
    CHECK(hero.m_dVX == 1.5);
}

TEST_CASE("hit-box views are sorted by area, largest first")
{
    cStageFixture stage(kHeroMap);
    SetHeroRanges(g_StageLoadBuffer);
    cHero& hero = stage.Hero();
    hero.SetFlyMode(0, 0);
    REQUIRE(hero.m_HitBoxViews.size() == 4);
    // Neighbours may have equal areas, hence >=. The order matters to Draw, which paints the views
    // from the front of the list: a small box painted before a larger filled one would be hidden.
    for (std::size_t i = 1; i < hero.m_HitBoxViews.size(); ++i) {
        const HitBoxView& a = hero.m_HitBoxViews[i - 1];
        const HitBoxView& b = hero.m_HitBoxViews[i];
        CHECK(a.nWidth * a.nHeight >= b.nWidth * b.nHeight);
    }
    // The areas here are 900 for the item box, then 560 for the walking body, 320 against
    // characters and 168 against shots.
    CHECK(hero.m_HitBoxViews[0].nType == 2);  // the 30 × 30 item box
    CHECK(hero.m_HitBoxViews[0].nColour == 208);
}

TEST_CASE("at the stage's left edge the view stays at its minimum and the walker is held in the stage")
{
    cStageFixture stage(kHeroMap);
    SetHeroRanges(g_StageLoadBuffer);
    cHero& hero = stage.Hero();
    hero.SetFlyMode(0, 0);
    ScrollState& sx = stage.Scene().m_ScrollX;
    // 40 passes of 4 dots make 160 dots, far more than the one cell between the hero and the edge,
    // so most passes push against the limit. The speed is set anew in each pass so that the push
    // goes on whatever StepX does to it.
    for (int pass = 0; pass < 40; ++pass) {
        hero.m_dVX = -4;
        hero.StepX();
        CHECK(sx.m_dPos == sx.m_nMin);
    }
    CHECK(hero.m_dX == sx.m_nStart);
}

TEST_CASE("StepY: a walker below the stage gets 7, a flyer is held in the scroll range and never does")
{
    cStageFixture stage(kHeroMap);
    SetHeroRanges(g_StageLoadBuffer);
    cHero& hero = stage.Hero();
    hero.SetFlyMode(0, 0);
    const ScrollState& sy = stage.Scene().m_ScrollY;
    // With no vertical speed, the position alone must bring the result 7.
    hero.m_dY = sy.m_nEnd + 10;
    hero.m_dVY = 0;
    CHECK(hero.StepY() == 7);
    hero.SetFlyMode(1, 0);
    // The flyer starts from where the walker fell out, so the first pass must already bring it
    // back without a 7. The 200 passes of 8 dots then press it against the lower limit.
    for (int pass = 0; pass < 200; ++pass) {
        hero.m_dVY = 8;
        CHECK(hero.StepY() != 7);
    }
    CHECK(hero.m_dY + hero.m_nHeight <= sy.m_nMax);
}

TEST_CASE("the hero's flow step counts its passes, lowers the crush grace and stops at HP 0")
{
    cStageFixture stage(kHeroMap);
    cHero& hero = stage.Hero();
    hero.m_nCrushGrace = 2;
    hero.m_nJumpHold = 5;
    hero.m_bJumpHoldOk = 0;
    CHECK(hero.UpdateFlows(0) == 0);
    CHECK(hero.m_nFrames == 1);
    CHECK(hero.m_nCrushGrace == 1);
    // The hold count lasts only while StartJump runs in each pass; a pass without it drops the
    // count to 0 and allows a new hold.
    CHECK(hero.m_nJumpHold == 0);  // no jump ran in this pass
    CHECK(hero.m_bJumpHoldOk == 1);
    hero.m_nHp = 0;
    CHECK(hero.UpdateFlows(0) == 1);
}

TEST_CASE("set-up from the placement: giant size 0 reads as 1 in the entry, facing, input and the jump at rest")
{
    cStageFixture stage(kHeroMap);
    SetHeroRanges(g_StageLoadBuffer);
    g_StageLoadBuffer.SetHitLevel(2);
    cEdChara entry = FixtureChara(0, 0);
    entry.m_cGiant = 0;
    entry.m_bFacingRight = 0;
    entry.m_cFly = 1;
    entry.m_vFlows.push_back(MakeFlow(TRIGGER_ALWAYS, {MakeCommand(2, 1)}));
    cHero& hero = stage.Hero();
    // Leftovers of an earlier stage, which the set-up must clear.
    hero.m_nJumpHold = 4;
    hero.m_bJumpHoldOk = 0;
    hero.m_nFrames = 9;
    hero.m_TouchedItems.push_back(3);
    hero.SetupFromPlacement(7, entry, 200, 100);
    // The entry is taken by reference and corrected in place, so the caller's record changes along
    // with the hero's copy.
    CHECK(entry.m_cGiant == 1);
    CHECK(hero.m_Rec.m_cGiant == 1);
    CHECK(hero.m_nId == 7);
    CHECK(hero.m_bFly == 1);
    CHECK(hero.m_nWidth == 24);  // the flying body box
    CHECK(hero.m_nGraphW == 32);
    CHECK(hero.m_bRight == 0);
    CHECK(hero.m_bPrevRight == 0);
    CHECK(hero.m_pInput == &g_Input.At(0));
    CHECK(hero.m_dBlockRateStep == 2.0);
    CHECK(hero.m_nJumpHold == 0);
    CHECK(hero.m_bJumpHoldOk == 1);
    CHECK(hero.m_nFrames == 0);
    CHECK(hero.m_TouchedItems.empty());
    CHECK(hero.m_HitBoxViews.size() == 4);
    REQUIRE(hero.m_Flows.size() == 1);
    // The flow instances point into the hero's own record, not into the entry, so the entry may
    // change afterwards, as it does below.
    CHECK(hero.m_Flows[0].m_pFlow == &hero.m_Rec.m_vFlows[0]);

    // The same entry at giant size 2 and on foot: graphic and body double, 32 to 64 and 20 to 40.
    entry.m_cGiant = 2;
    entry.m_cFly = 0;
    hero.SetupFromPlacement(7, entry, 200, 100);
    CHECK(hero.m_nGraphW == 64);
    CHECK(hero.m_nWidth == 40);
}

TEST_CASE("the hero's screen rectangle truncates position and view apart only on an auto-scrolling axis")
{
    cStageFixture stage(kHeroMap);
    cHero& hero = stage.Hero();
    ScrollState& sx = stage.Scene().m_ScrollX;
    ScrollState& sy = stage.Scene().m_ScrollY;
    hero.m_nOffX = 4;
    hero.m_nOffY = 2;
    hero.m_nGraphW = hero.m_nGraphH = 32;
    // The x fractions are chosen so that the two ways differ: 100 − 10 − 4 = 86 when truncated
    // apart, but 100.2 − 10.6 − 4 = 85.6, hence 85, when truncated once at the end.
    hero.m_dX = 100.2;
    hero.m_dY = 50.9;
    sx.m_dPos = 10.6;
    sy.m_dPos = 20.5;
    sx.m_bAuto = 1;
    sy.m_bAuto = 0;
    hero.UpdateHeroScreenRect();
    CHECK(hero.m_nScrLeft == 86);    // 100 − 10 − 4
    // Right and bottom are the last dots inside: 86 + 32 − 1 = 117.
    CHECK(hero.m_nScrRight == 117);
    CHECK(hero.m_nScrTop == 28);     // trunc(50.9 − 20.5 − 2) = trunc(28.4)
    CHECK(hero.m_nScrBottom == 59);
    sx.m_bAuto = 0;
    sy.m_bAuto = 1;
    hero.UpdateHeroScreenRect();
    CHECK(hero.m_nScrLeft == 85);    // trunc(85.6)
    CHECK(hero.m_nScrTop == 28);     // 50 − 20 − 2
}

TEST_CASE("hit boxes are drawn after the character at its offsets, their colour cycling every 8 drawn frames")
{
    cStageFixture stage(kHeroMap);
    cEdStage& settings = g_StageLoadBuffer;
    SetHeroRanges(settings);
    // Show value 2 draws an outline and 1 a filled box, so the log tells the two boxes apart by
    // their first word.
    settings.m_nHeroBlockShow = 2;
    settings.m_nHeroCharaShow = 0;
    settings.m_nHeroVsShotShow = 0;
    settings.m_nHeroItemShow = 1;
    settings.m_nHeroItemColor = 3;
    cHero& hero = stage.Hero();
    hero.SetFlyMode(0, 0);  // body 20 × 28 at (6, 4); item box 30 × 30 centred: (−5, −3) from the body
    hero.m_bPinX = hero.m_bPinY = 1;  // the graphic's screen top-left at (100, 200)
    hero.m_nPinLeft = 100;
    hero.m_nPinTop = 200;
    cDrawLog log;
    const int bpp = g_DD.nBpp;
    const int animation = g_System.m_bColourAnimation;
    g_DD.nBpp = 32;
    // Each frame: the character's cell first, then its two boxes.
    const auto boxes = [&log] {
        std::vector<std::string> lines;
        for (const std::string& line : log.Lines())
            if (line.rfind("fill", 0) == 0 || line.rfind("frame", 0) == 0)
                lines.push_back(line);
        return lines;
    };
    // Draw uses the screen position worked out here from the pinned corner, so this has to come
    // first.
    stage.Scene().PlaceObjectsOnScreen();  // as each frame does before drawing
    for (int frame = 0; frame < 9; ++frame)
        hero.Draw(&BackBuffer, 0);
    // Nine frames of three lines each: the character, the item box and the body box. Without the
    // character's line each frame has two, so the 8th frame starts at index 14 and the 9th at 16.
    REQUIRE(log.Lines().size() == 27);
    CHECK(log.Lines()[0].rfind("blt BB 100,200 ", 0) == 0);
    REQUIRE(boxes().size() == 18);
    CHECK(boxes()[0] == "fill BB 101,201 30x30 p220");   // the larger box first
    CHECK(boxes()[1] == "frame BB 106,204 20x28 t1 p208");
    CHECK(boxes()[14] == "fill BB 101,201 30x30 p220");  // the 8th frame
    CHECK(boxes()[16] == "fill BB 101,201 30x30 p221");  // the 9th
    // In 8-bit mode with colour animation on, the index stays at 220 although more than 8 frames
    // have been drawn.
    g_DD.nBpp = 8;
    g_System.m_bColourAnimation = 1;
    log.Clear();
    hero.Draw(&BackBuffer, 0);
    CHECK(boxes()[0] == "fill BB 101,201 30x30 p220");  // the palette animates it instead
    g_DD.nBpp = bpp;
    g_System.m_bColourAnimation = animation;
}

TEST_CASE("the sight mask is copied so that its window lies on the hero, ahead of it for the forward shapes")
{
    cStageFixture stage(kHeroMap);
    cHero& hero = stage.Hero();
    DDSURFACEDATA mask;
    hero.m_nGraphW = hero.m_nGraphH = 32;
    hero.m_nSight = 64;  // 4 hbl: the mask is 1408 × 1088
    struct Case {
        std::string name;
        int shape, right, left, top;
        std::string line;  // empty: nothing drawn
    };
    // The hero's centre is (316, 216) and the mask's (704, 544), so the copy starts at (388, 328).
    // The forward shapes move the window 48 dots towards the facing: 340 to the right, 436 to the
    // left. In the last case x would be 1240 and y −372; they are held to 1408 − 640 = 768 and 0,
    // so that the copy never reads outside the mask.
    const Case cases[] = {
        {"画面内全て", 0, 1, 300, 200, ""},
        {"circle round the hero", 1, 1, 300, 200, "blt BB 0,0 640x480 <- X0 388,328 f1"},
        {"circle ahead, facing right", 2, 1, 300, 200, "blt BB 0,0 640x480 <- X0 340,328 f1"},
        {"square ahead, facing left", 4, 0, 300, 200, "blt BB 0,0 640x480 <- X0 436,328 f1"},
        {"clamped at the mask's edges", 3, 1, -600, 900, "blt BB 0,0 640x480 <- X0 768,0 f1"},
    };
    for (const Case& c : cases) {
        INFO(c.name);
        hero.m_Rec.m_cViewShape = static_cast<uint8_t>(c.shape);
        hero.m_bRight = c.right;
        hero.m_nScrLeft = c.left;
        hero.m_nScrTop = c.top;
        cDrawLog log;
        hero.DrawSight(&BackBuffer, &mask);
        if (c.line.empty()) {
            CHECK(log.Lines().empty());
        } else {
            REQUIRE(log.Lines().size() == 1);
            CHECK(log.Lines()[0] == c.line);
        }
    }
    cDrawLog log;
    // The last case left a shape set that does draw, so the empty log is due to the null surfaces
    // alone.
    hero.DrawSight(&BackBuffer, nullptr);
    hero.DrawSight(nullptr, &mask);
    CHECK(log.Lines().empty());
}
