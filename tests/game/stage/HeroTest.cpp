// cHero: flight changes, the view that follows it at the stage's edge, falling out, and the
// order of the shown hit boxes.
#include "game/stage/Hero.h"

#include "game/records/GameGlobals.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <string>

namespace {

const std::vector<std::string> kMap = {"....................", "....................", ".P..................",
                                       "####################"};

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
    cStageFixture stage(kMap);
    SetHeroRanges(g_StageLoadBuffer);
    cHero& hero = stage.Hero();
    hero.SetFlyMode(1, 0);
    CHECK(hero.m_nCrushGrace == 2);
    CHECK(hero.m_nWidth == 24);
    hero.m_nCrushGrace = 0;
    hero.m_dVX = hero.m_dVY = hero.m_dInertiaX = hero.m_dInertiaY = 1.5;
    hero.SetFlyMode(0, 0);
    CHECK(hero.m_nCrushGrace == 2);
    CHECK(hero.m_dVX == 0);
    CHECK(hero.m_dVY == 0);
    CHECK(hero.m_dInertiaX == 0);
    CHECK(hero.m_dInertiaY == 0);
    CHECK(hero.m_nOffX == 6);
    CHECK(hero.m_nOffY == 4);
    CHECK(hero.m_Rec.m_cFly == 0);
    hero.m_nCrushGrace = 0;
    hero.m_dVX = 1.5;
    hero.SetFlyMode(0, 0);
    CHECK(hero.m_nCrushGrace == 0);
    CHECK(hero.m_dVX == 1.5);
}

TEST_CASE("hit-box views are sorted by area, largest first")
{
    cStageFixture stage(kMap);
    SetHeroRanges(g_StageLoadBuffer);
    cHero& hero = stage.Hero();
    hero.SetFlyMode(0, 0);
    REQUIRE(hero.m_HitBoxViews.size() == 4);
    for (std::size_t i = 1; i < hero.m_HitBoxViews.size(); ++i) {
        const HitBoxView& a = hero.m_HitBoxViews[i - 1];
        const HitBoxView& b = hero.m_HitBoxViews[i];
        CHECK(a.nWidth * a.nHeight >= b.nWidth * b.nHeight);
    }
    CHECK(hero.m_HitBoxViews[0].nType == 2);  // the 30 × 30 item box
    CHECK(hero.m_HitBoxViews[0].nColour == 208);
}

TEST_CASE("at the stage's left edge the view stays at its minimum and the walker is held in the stage")
{
    cStageFixture stage(kMap);
    SetHeroRanges(g_StageLoadBuffer);
    cHero& hero = stage.Hero();
    hero.SetFlyMode(0, 0);
    ScrollState& sx = stage.Scene().m_ScrollX;
    for (int pass = 0; pass < 40; ++pass) {
        hero.m_dVX = -4;
        hero.StepX();
        CHECK(sx.m_dPos == sx.m_nMin);
    }
    CHECK(hero.m_dX == sx.m_nStart);
}

TEST_CASE("StepY: a walker below the stage gets 7, a flyer is held in the scroll range and never does")
{
    cStageFixture stage(kMap);
    SetHeroRanges(g_StageLoadBuffer);
    cHero& hero = stage.Hero();
    hero.SetFlyMode(0, 0);
    const ScrollState& sy = stage.Scene().m_ScrollY;
    hero.m_dY = sy.m_nEnd + 10;
    hero.m_dVY = 0;
    CHECK(hero.StepY() == 7);
    hero.SetFlyMode(1, 0);
    for (int pass = 0; pass < 200; ++pass) {
        hero.m_dVY = 8;
        CHECK(hero.StepY() != 7);
    }
    CHECK(hero.m_dY + hero.m_nHeight <= sy.m_nMax);
}

TEST_CASE("the hero's flow step counts its passes, lowers the crush grace and stops at HP 0")
{
    cStageFixture stage(kMap);
    cHero& hero = stage.Hero();
    hero.m_nCrushGrace = 2;
    hero.m_nJumpHold = 5;
    hero.m_bJumpHoldOk = 0;
    CHECK(hero.UpdateFlows(0) == 0);
    CHECK(hero.m_nFrames == 1);
    CHECK(hero.m_nCrushGrace == 1);
    CHECK(hero.m_nJumpHold == 0);  // no jump ran in this pass
    CHECK(hero.m_bJumpHoldOk == 1);
    hero.m_nHp = 0;
    CHECK(hero.UpdateFlows(0) == 1);
}
