// The block action under the hero: jump with its sound, jump ban, speed change per pass, drifts,
// and the pause of a running effect while the hero flies.
#include "game/flow/CharaPhysics.h"
#include "game/stage/BlockUnderfoot.h"
#include "game/stage/StageBlocks.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

namespace {

const std::vector<std::string> kMap = {"......", ".P.E..", "######"};

// The hero stands on the floor block under it, which is given the action.
cEdBlock& Underfoot(cStageFixture& stage, int action, int x)
{
    cHero& hero = stage.Hero();
    cEdBlock& block = GridBlock(hero.m_nCellLeft, hero.m_nCellBottom + 1);
    block.m_cAction = static_cast<uint8_t>(action);
    block.m_nActionX = x;
    hero.m_pGroundBlock = &block;
    return block;
}

}  // namespace

TEST_CASE("a jump block of 3 hbl: the speed of a 48-dot jump at once, with system sound 10")
{
    cStageFixture stage(kMap, 2);
    cHero& hero = stage.Hero();
    Underfoot(stage, 1, 3);
    cRequestRecorder requests;
    hero.m_bJumpHoldOk = hero.m_bNoJumpBlock = 1;
    CHECK(ApplyBlockUnderfoot(hero) == 0);
    CHECK(hero.m_dVY == doctest::Approx(stage.Chara(0).JumpVelocity(48)));
    CHECK(hero.m_nJumpHold == JumpRiseTime(hero.m_dVY));
    CHECK(hero.m_bJumping == 1);
    CHECK(hero.m_bJumpStarted == 1);
    CHECK(hero.m_bJumpHoldOk == 0);
    CHECK(hero.m_bNoJumpBlock == 0);
    CHECK(requests.Sounds() == std::vector<int>{10});
}

TEST_CASE("a jump-ban block sets the ban; any other block lifts it")
{
    cStageFixture stage(kMap);
    cHero& hero = stage.Hero();
    Underfoot(stage, 2, 0);
    ApplyBlockUnderfoot(hero);
    CHECK(hero.m_bNoJumpBlock == 1);
    Underfoot(stage, 0, 0);
    ApplyBlockUnderfoot(hero);
    CHECK(hero.m_bNoJumpBlock == 0);
}

TEST_CASE("speed and drift blocks act on each pass of one frame, then give the fall a push")
{
    struct Case {
        const char* name;
        int action, x;
        double vx, inertia;
        double vxAfter, inertiaAfter;
    };
    // Two passes a frame; each pass starts from vx = 4.
    const Case cases[] = {
        {"speed 50 %", 3, 50, 4, 1, 2, 1},
        {"drift left 2", 4, 2, 4, 1, 4 - 0.1, 0},
        {"drift right 2", 5, 2, 4, -1, 4 + 0.1, 0},
        {"drift left keeps a leftward inertia", 4, 2, 4, -1, 4 - 0.1, -1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cStageFixture stage(kMap, 2);
        cHero& hero = stage.Hero();
        Underfoot(stage, c.action, c.x);
        hero.m_dVY = 0;
        for (int pass = 1; pass <= 2; ++pass) {
            CAPTURE(pass);
            hero.m_dVX = c.vx;
            hero.m_dInertiaX = c.inertia;
            ApplyBlockUnderfoot(hero);
            CHECK(hero.m_dVX == doctest::Approx(c.vxAfter));
            CHECK(hero.m_dInertiaX == c.inertiaAfter);
        }
        CHECK(hero.m_nBlockEffectLeft == 0);
        CHECK(hero.m_dVY == 1.0);
    }
}

TEST_CASE("a flying hero gets no block effect, and a running one pauses while it flies")
{
    cStageFixture stage(kMap, 2);
    cHero& hero = stage.Hero();
    cEdBlock& block = Underfoot(stage, 3, 50);
    hero.m_bFly = 1;
    hero.m_dVX = 4;
    ApplyBlockUnderfoot(hero);
    CHECK(hero.m_dVX == 4);
    CHECK(hero.m_nBlockEffectLeft == 0);

    hero.m_bFly = 0;
    ApplyBlockUnderfoot(hero);
    CHECK(hero.m_nBlockEffectLeft == 1);
    hero.m_bFly = 1;
    hero.m_dVX = 4;
    ApplyBlockUnderfoot(hero);
    CHECK(hero.m_dVX == 4);
    CHECK(hero.m_nBlockEffectLeft == 1);

    // An inactive block starts nothing.
    hero.m_bFly = 0;
    hero.m_nBlockEffectLeft = 0;
    block.m_cBlockType = 0;
    hero.m_dVX = 4;
    ApplyBlockUnderfoot(hero);
    CHECK(hero.m_dVX == 4);
}
