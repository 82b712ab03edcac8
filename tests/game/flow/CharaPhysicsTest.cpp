// Character physics: units, jumps, landing and bumping, gravity, HP and SP, impacts.
#include "game/flow/CharaPhysics.h"
#include "game/records/GameGlobals.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <cmath>

namespace {

// Calls single physics methods of a character and compares the position, speed and flags they
// leave with worked numbers. Each test builds its own stage from this small map, sets the fields a
// method reads, calls it directly and checks what it wrote; the tests run no frame themselves.
// Chara(0) is the computer character and Hero() the hero, and the two differ in jump speed and in
// what a landing clears. Within a test, later steps start from the fields earlier ones left, so
// their order matters.
const std::vector<std::string> kCharaPhysicsMap = {"......", ".P.E..", "######"};

} // namespace

TEST_CASE("units: hbl to dots and speed parameters per pass")
{
    // The 2 is the number of passes a frame. It is one of the divisors in the speed below, while
    // the dots of an hbl do not depend on it.
    cStageFixture stage(kCharaPhysicsMap, 2);
    // One hbl is 16 dots with the sign kept: -3 × 16 = -48.
    CHECK(HblToDot(-3) == -48);
    CHECK(HblToDot(2) == 32);
    CHECK(ScaleSpeedParam(200) == doctest::Approx(0.5));  // 2 ÷ (2 × 2)
}

TEST_CASE("a jump of 2 hbl at gravity 0.4 and one pass a frame")
{
    cStageFixture stage(kCharaPhysicsMap, 1, 0.4);
    cCharaObject& computer = stage.Chara(0);
    cHero& hero = stage.Hero();
    // The value fits a rise counted in whole passes, with gravity taken off before each move:
    // v²/(2 × 0.4) − v/2 is 34.63 − 2.63 = 32 dots for v = 5.2636.
    CHECK(computer.JumpVelocity(32) == doctest::Approx(-5.2636).epsilon(1e-4));
    // The hero starts at 0.98 of the computer character's speed: 5.2636 × 0.98 = 5.1583.
    CHECK(hero.JumpVelocity(32) == doctest::Approx(-5.1583).epsilon(1e-4));
    CHECK(JumpVelocityHbl(2) == doctest::Approx(-5.2636).epsilon(1e-4));
    // 5.2636 ÷ 0.4 = 13.16 passes until the speed is used up, rounded up to 14.
    CHECK(JumpRiseTime(JumpVelocityHbl(2)) == 14);
    CHECK(cCharaBase::JumpFrames(2) == 3);
}

TEST_CASE("landing puts the bottom on the last row above the cell and fires 9, 13 and 15")
{
    cStageFixture stage(kCharaPhysicsMap);
    cCharaObject& chara = stage.Chara(0);
    // The checks find the flows by their place in this list: m_Flows[3] waits for a block above,
    // which a landing must not start.
    GiveFlows(chara, {MakeFlow(TRIGGER_HIT_BLOCK, {MakeCommand(1, 1)}), MakeFlow(TRIGGER_BLOCK_VERTICAL, {MakeCommand(1, 1)}),
                      MakeFlow(TRIGGER_BLOCK_BELOW, {MakeCommand(1, 1)}), MakeFlow(TRIGGER_BLOCK_ABOVE, {MakeCommand(1, 1)})});
    chara.ClearFlowFrameFlags();
    // The bottom row is the top plus 31, so it starts at 100.7, inside the cell that begins at 96.
    // Landing lifts it by 5 to 95.7: whole dots are taken off and the fraction stays.
    chara.m_dY = 100.7 - 31;
    chara.ClampY(5);
    chara.m_dVY = 3;
    // Nonzero start values, so that the zeros checked below can only come from the landing.
    chara.m_bCeilingHit = chara.m_bJumping = chara.m_bImpacted = chara.m_nAirPasses = 1;
    chara.LandOnBlock();
    CHECK(chara.m_dY == doctest::Approx(100.7 - 31 - 5));
    CHECK(chara.m_dVY == 0);
    CHECK(chara.m_bContactD == 1);
    CHECK(chara.m_bCeilingHit == 0);  // a computer character's is cleared
    CHECK(chara.m_bJumping == 0);
    CHECK(chara.m_bAirborne == 0);
    CHECK(chara.m_nAirPasses == 0);
    CHECK(chara.m_Flows[0].m_bRunning == 1);
    CHECK(chara.m_Flows[1].m_bRunning == 1);
    CHECK(chara.m_Flows[2].m_bRunning == 1);
    CHECK(chara.m_Flows[3].m_bRunning == 0);

    cHero& hero = stage.Hero();
    hero.m_bCeilingHit = 1;
    hero.LandOnBlock();
    CHECK(hero.m_bCeilingHit == 1);  // the hero keeps it
}

TEST_CASE("bumping a block above aligns the top to the next cell and fires 9, 13 and 14")
{
    cStageFixture stage(kCharaPhysicsMap);
    cCharaObject& chara = stage.Chara(0);
    GiveFlows(chara, {MakeFlow(TRIGGER_BLOCK_ABOVE, {MakeCommand(1, 1)}), MakeFlow(TRIGGER_BLOCK_BELOW, {MakeCommand(1, 1)})});
    chara.ClearFlowFrameFlags();
    chara.m_dY = 100.3;
    chara.m_dVY = -4;
    chara.HitBlockAbove();
    // The next multiple of 32 above 100 is 128, and the fraction .3 is kept, as in the landing.
    CHECK(chara.m_dY == doctest::Approx(128.3));
    CHECK(chara.m_dVY == 0);
    CHECK(chara.m_bContactU == 1);
    CHECK(chara.m_bCeilingHit == 1);
    CHECK(chara.m_Flows[0].m_bRunning == 1);
    CHECK(chara.m_Flows[1].m_bRunning == 0);
}

TEST_CASE("gravity is skipped while flying, riding, held or knocked upward")
{
    cStageFixture stage(kCharaPhysicsMap, 1, 0.4);
    struct Case {
        const char* name;
        int fly, riding, moveDisabled;
        double impactY, expected;
    };
    // A negative impactY points upward. Only that direction suspends gravity; a downward knock
    // leaves the full 0.4.
    const Case cases[] = {{"walking", 0, 0, 0, 0, 0.4},     {"flying", 1, 0, 0, 0, 0},
                          {"riding", 0, 1, 0, 0, 0},        {"movement disabled", 0, 0, 1, 0, 0},
                          {"knocked upward", 0, 0, 0, -1, 0}, {"knocked downward", 0, 0, 0, 1, 0.4}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cCharaObject& chara = stage.Chara(0);
        // The rounds share one character, so the speed and every condition are set again; the
        // expected value is then the gain of a single call.
        chara.m_dVY = 0;
        chara.m_bFly = c.fly;
        chara.m_bRiding = c.riding;
        chara.m_bMoveDisabled = c.moveDisabled;
        chara.m_ImpactY = c.impactY;
        chara.ApplyGravity();
        CHECK(chara.m_dVY == doctest::Approx(c.expected));
    }
}

TEST_CASE("HP: heals are limited to the maximum, invincibility blocks damage unless ignored")
{
    cStageFixture stage(kCharaPhysicsMap);
    cCharaObject& chara = stage.Chara(0);
    chara.m_nHp = 90;
    // Only 10 of the 50 points fit below the maximum of 100, and the gauge shows that real change,
    // not the amount asked for.
    CHECK(chara.ChangeHp(50, 0, 1) == 0);
    CHECK(chara.m_nHp == 100);
    CHECK(chara.m_HpGauge.m_nFrames == 120);
    CHECK(chara.m_HpGauge.m_dAmount == doctest::Approx(5.0));  // 10 of 100 on a 50-dot gauge
    chara.m_Rec.m_cInvincible = 1;
    CHECK(chara.ChangeHp(-30, 0, 0) == 0);
    CHECK(chara.m_nHp == 100);
    // The second argument set to 1 gets past the invincibility that stopped the same damage just
    // before.
    CHECK(chara.ChangeHp(-30, 1, 0) == 0);
    CHECK(chara.m_nHp == 70);
    // HP stops at 0 instead of going to -430, and the result is 1 here, where the calls that left
    // HP above 0 gave 0.
    CHECK(chara.ChangeHp(-500, 1, 1) == 1);
    CHECK(chara.m_nHp == 0);

    // With a maximum of 0 the call returns 1; with a maximum of 20 it returns 0 and 18 + 5 is held
    // to 20.
    chara.m_Rec.m_nSP = 0;
    CHECK(chara.ChangeSp(5, 1) == 1);
    chara.m_Rec.m_nSP = 20;
    chara.m_nSp = 18;
    CHECK(chara.ChangeSp(5, 0) == 0);
    CHECK(chara.m_nSp == 20);
}

TEST_CASE("impacts: resistance, opposing speeds, decay and the vertical knock-back")
{
    cStageFixture stage(kCharaPhysicsMap);
    cCharaObject& chara = stage.Chara(0);
    chara.m_Rec.m_cImpactResist = 5;
    // A knock-back left from before, to show that a fully resisted impact clears it instead of
    // leaving it running. The impacted flag is set all the same.
    chara.m_ImpactX = 2;
    chara.ApplyImpact(3, 1, 0);  // power 3 − 5: nothing left, the knock-back ends
    CHECK(chara.m_ImpactX == 0);
    CHECK(chara.m_ImpactY == 0);
    CHECK(chara.m_bImpacted == 1);

    chara.m_Rec.m_cImpactResist = 0;
    // Both speeds point against the coming impact, rightward and downward against left and up, so
    // both are cleared.
    chara.m_dInertiaX = 1.5;
    chara.m_dVY = 2;
    chara.ApplyImpact(4, -1, -1);
    CHECK(chara.m_ImpactX < 0);
    CHECK(chara.m_ImpactY < 0);
    CHECK(chara.m_dInertiaX == 0);
    CHECK(chara.m_dVY == 0);
    chara.ApplyImpact(-30, 1, 0);  // held to −20
    // The speed v, about 24.8, solves v(v + 1)/2 = 320. That is 20 hbl of 16 dots, covered while
    // the knock-back loses 1 a pass.
    CHECK(chara.m_ImpactX == doctest::Approx(-(std::sqrt(1 + 128 * 20.0) - 1) / 2));

    // Less than one step of 1 is left, so the decay ends at 0 and does not change sign.
    chara.m_ImpactX = 0.4;
    chara.DecayImpactX();
    CHECK(chara.m_ImpactX == 0);
    chara.m_ImpactY = -2.5;
    chara.DecayImpactY();
    CHECK(chara.m_ImpactY == doctest::Approx(-1.5));

    // A walking character's vertical knock-back replaces its previous contribution.
    chara.m_bFly = 0;
    chara.m_bRiding = 0;
    chara.m_pGroundBlock = nullptr;
    chara.m_dVY = 1;
    chara.m_PrevImpactY = -2;
    chara.m_ImpactY = -1.5;
    // The previous share is taken out before the new one goes in: 1 − (−2) + (−1.5) = 1.5. The new
    // share is remembered for the next call to take out.
    chara.ApplyImpactY();
    CHECK(chara.m_dVY == doctest::Approx(1 + 2 - 1.5));
    CHECK(chara.m_PrevImpactY == -1.5);
    chara.m_bRiding = 1;
    chara.m_ImpactY = 2;
    chara.ApplyImpactY();  // no downward knock-back while it stands
    CHECK(chara.m_ImpactY == 0);
}

TEST_CASE("leaving a carrier and the saved rectangle")
{
    cStageFixture stage(kCharaPhysicsMap);
    cCharaObject& chara = stage.Chara(0);
    chara.m_bRiding = 1;
    chara.m_dVY = 3;
    chara.LeaveCarrier(1);
    CHECK(chara.m_bRiding == 0);
    CHECK(chara.m_dVY == 0);
    CHECK(chara.m_bTurnRequest == 1);
    chara.SavePrevPos();
    const double x = chara.m_dX;
    chara.m_dX += 7;
    chara.RestoreHitRect();
    // Compared exactly, since the saved position is put back and not computed again.
    CHECK(chara.m_dX == x);
}
