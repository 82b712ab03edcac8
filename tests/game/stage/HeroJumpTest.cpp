// The hero's jump: the height by how long the key is held (the 0.3 cut of a short hop), by the
// inertia speed, from a carrier, on a jump-ban block, and the end of the command on landing.
#include "game/stage/Hero.h"

#include "game/flow/CharaPhysics.h"
#include "game/records/GameGlobals.h"
#include "game/stage/StageBlocks.h"
#include "records/EdKeyCond.h"
#include "records/FlowNames.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kHeroJumpMap = {"..........", "..........", ".P........", "##########"};
constexpr uint16_t kButton1 = 1;
constexpr double kSpeed = -6.0;

// A jump command instance of `type` lasting `passes`, with heights 7 (high) and 4 (low) hbl and
// the speeds 100 and `lowSpeed` (0.1 dots per frame) of a jump by speed.
struct JumpScene {
    explicit JumpScene(int type, int passes = 30, int lowSpeed = 0, bool keyed = true)
        : stage(kHeroJumpMap), hero(stage.Hero())
    {
        command = MakeCommand(10, 1);
        command.m_sSound = 5;
        command.m_vParams.resize(5);
        command.m_vParams[0] = type;
        command.m_vParams[1] = 100;
        command.m_vParams[2] = 7;
        command.m_vParams[3] = lowSpeed;
        command.m_vParams[4] = 4;
        jump.m_pCommand = &command;
        jump.m_nDuration = passes;
        jump.Reset();
        jump.m_dSpeed = kSpeed;
        key.SetDefaults();
        key.m_vKeys.At(KEY_BUTTON1) = 1;
        key.m_bHoldUnbounded = 1;
        if (keyed)
            flow.m_KeyConds.push_back(&key);
        stage.Scene().m_pCurFlow = &flow;
        input.ResetHistory();
        hero.m_pInput = &input;
        hero.m_bAirborne = 0;  // standing
        g_Database.m_vSounds.resize(8);
    }
    ~JumpScene() { g_Input.At(0).ResetHistory(); }

    // One pass with the key down or up, as the jump command runs it (the pass's jump flag is
    // reset by the hero's flow step).
    void Pass(bool held)
    {
        input.m_wDir = 0;
        input.m_wButton = held ? kButton1 : 0;
        input.RecordHistory();
        hero.m_bJumped = 0;
        hero.StartJump(jump);
    }

    cDatabaseFixture data;
    cRequestRecorder requests;
    cStageFixture stage;
    cHero& hero;
    cEdCommand command;
    cCommandInst jump;
    cEdKeyCond key;
    cFlowInst flow;
    cInput& input = g_Input.At(0);
};

}  // namespace

TEST_CASE("a jump by key hold released in its fourth pass of 30 is cut to 0.3 once; held 30 passes it is not")
{
    SUBCASE("released in pass 4")
    {
        JumpScene s(1);
        for (int pass = 1; pass <= 3; ++pass)
            s.Pass(true);
        CHECK(s.hero.m_dVY == kSpeed);
        CHECK(s.hero.m_nJumpHold == 3);
        CHECK(s.jump.m_bStarted == 1);
        CHECK(s.requests.Sounds() == std::vector<int>{21});
        s.Pass(false);
        CHECK(s.hero.m_dVY == doctest::Approx(kSpeed * 0.3));
        CHECK(s.hero.m_bJumping == 1);
        CHECK(s.hero.m_nJumpHold == 0);
        s.Pass(false);
        s.Pass(true);  // pressed again in the air: no second jump, no second cut
        s.Pass(false);
        CHECK(s.hero.m_dVY == doctest::Approx(kSpeed * 0.3));
        CHECK(s.requests.Sounds().size() == 1);
    }
    SUBCASE("held for the whole time")
    {
        JumpScene s(1);
        for (int pass = 1; pass <= 30; ++pass)
            s.Pass(true);
        CHECK(s.hero.m_bJumping == 1);  // the full height is reached
        CHECK(s.hero.m_bJumpHoldOk == 0);
        s.Pass(false);
        CHECK(s.hero.m_dVY == kSpeed);
    }
    SUBCASE("a key pressed later than the first frame of the hold starts nothing")
    {
        JumpScene s(1);
        s.hero.m_nJumpHold = 1;  // held in an earlier pass already (P = 1)
        s.Pass(true);
        CHECK(s.jump.m_bStarted == 0);
        CHECK(s.hero.m_dVY == 0);
    }
}

TEST_CASE("a jump by speed takes its height from the inertia speed, interpolated and truncated")
{
    struct Case {
        int lowSpeed;      // 0.1 dots per frame; the high speed is 100 (10 dots per pass at P = 1)
        double inertia;
        int height;        // hbl
    };
    const Case cases[] = {
        {0, 10, 7},  {0, -12, 7},  {0, 5, 5},  // (7 − 4) × 0.5 + 4 = 5.5 → 5
        {0, 3.4, 5}, {0, 0.1, 4},  // 4.03 → 4
        {0, 0, 4},   {30, 3, 4},   {30, 3.5, 5},
    };
    for (const Case& c : cases) {
        CAPTURE(c.inertia);
        CAPTURE(c.lowSpeed);
        JumpScene s(2, 30, c.lowSpeed);
        s.hero.m_dInertiaX = c.inertia;
        s.Pass(true);
        CHECK(s.hero.m_dVY == doctest::Approx(s.hero.JumpVelocity(16 * c.height)));
    }
}

TEST_CASE("a fixed jump needs no key; from a carrier it leaves in the frame's last pass at 1.02 times the speed")
{
    SUBCASE("fixed, without key conditions")
    {
        JumpScene s(0, 30, 0, false);
        s.Pass(false);
        CHECK(s.hero.m_dVY == kSpeed);
    }
    SUBCASE("on a carrier")
    {
        JumpScene s(0, 30, 0, false);
        g_StageLoadBuffer.SetHitLevel(2);
        s.hero.m_bRiding = 1;
        s.stage.Scene().m_nPass = 1;
        s.Pass(false);
        CHECK(s.jump.m_bStarted == 0);
        CHECK(s.hero.m_bRiding == 1);
        s.stage.Scene().m_nPass = 2;
        s.Pass(false);
        CHECK(s.jump.m_bStarted == 1);
        CHECK(s.hero.m_dVY == kSpeed * static_cast<double>(1.02f));
        CHECK(s.hero.m_bRiding == 0);
    }
    SUBCASE("on a jump-ban block nothing starts and the hold stays 0")
    {
        JumpScene s(0, 30, 0, false);
        s.hero.m_bNoJumpBlock = 1;
        s.Pass(false);
        CHECK(s.jump.m_bStarted == 0);
        CHECK(s.hero.m_nJumpHold == 0);
    }
    SUBCASE("flying, or a second call in the same pass, does nothing")
    {
        JumpScene s(0, 30, 0, false);
        s.hero.m_bFly = 1;
        s.Pass(false);
        CHECK(s.jump.m_bStarted == 0);
        s.hero.m_bFly = 0;
        s.hero.m_bJumped = 1;
        s.hero.StartJump(s.jump);
        CHECK(s.jump.m_bStarted == 0);
    }
}

TEST_CASE("landing with the key up ends a keyed jump command; without key conditions it may jump again")
{
    cEdBlock ground;
    ground.m_cBlockType = 1;
    ground.m_cInvalidForce = 255;
    SUBCASE("keyed")
    {
        JumpScene s(1);
        s.Pass(true);
        s.hero.m_dVY = 0;
        s.hero.m_pGroundBlock = &ground;
        s.Pass(true);  // still held: the command goes on
        CHECK(s.jump.m_nRemain == 30);
        s.Pass(false);
        CHECK(s.jump.m_nRemain == 0);
        CHECK(s.jump.m_bStarted == 1);
    }
    SUBCASE("not keyed")
    {
        JumpScene s(0, 30, 0, false);
        s.Pass(false);
        REQUIRE(s.jump.m_bStarted == 1);
        s.hero.m_dVY = 0;
        s.hero.m_pGroundBlock = &ground;
        s.hero.m_bImpacted = 1;
        s.Pass(false);
        CHECK(s.jump.m_bStarted == 0);
        CHECK(s.jump.m_nRemain == 30);
        CHECK(s.hero.m_bImpacted == 0);
    }
}
