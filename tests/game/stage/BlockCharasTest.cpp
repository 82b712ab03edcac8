// Block characters: landing on a lift, side push-outs with their gap and nudge, squeezing,
// keeping and leaving a ride, riding along, the flyer's re-resolution and the overlap queries.
#include "game/records/GameGlobals.h"
#include "game/stage/BlockCollision.h"
#include "game/stage/StageBlocks.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

namespace {

// Two computer characters to serve as block characters; the floor is grid row 15.
const std::vector<std::string> kBlockCharasMap = {
    "P...E..E.................", ".........................", ".........................",
    ".........................", ".........................", "#########################",
};

// Puts the object's top-left at grid dots (x, y), with this pass's start there too.
void PutAt(cCharaBase& object, double x, double y)
{
    // Each coordinate is stored before its OnMove call, which takes no argument and works from the
    // object's own position.
    object.m_dX = x;
    object.OnMoveX();
    object.m_dY = y;
    object.OnMoveY();
    // Last, so that the object counts as not having moved; a test that needs motion changes the
    // position after this call.
    object.SavePrevPos();
}

// Being present and having m_bBlock set are both needed to act as a block. The reference points
// into the fixture and is valid only as long as the stage. Calling it again for the same n moves
// that character rather than adding one.
cCharaObject& MakeBlockChara(cStageFixture& stage, int n, double x, double y)
{
    cCharaObject& block = stage.Chara(n);
    block.m_Rec.m_bBlock = 1;
    block.m_bPresent = 1;
    block.m_bFly = 1;
    PutAt(block, x, y);
    return block;
}

// The hero on a lift at (384, 400), landed through a collision call.
void RideLift(cStageFixture& stage, cCharaObject& lift)
{
    cHero& hero = stage.Hero();
    // The start of the fall: the bottom is 364 + 31 = 395, above the lift's top at 400. Moving to
    // 372 puts the bottom at 403, 4 dots into the lift, which matches the speed of 8.
    PutAt(hero, 384, 364);
    hero.m_dY = 372;
    hero.OnMoveY();
    hero.m_dVY = 8;
    REQUIRE(stage.Scene().CollideBlockCharas(hero) == 0);
    // Required, since the tests using this helper mean nothing without a ride.
    REQUIRE(hero.m_bRiding == 1);
    REQUIRE(hero.m_nCarrierId == lift.m_nId);
}

}  // namespace

TEST_CASE("a hero falling fast onto a lift lands even when sunk past half; a slow one is pushed aside")
{
    // The position is the same for both speeds, so the falling speed alone decides between landing
    // and being pushed aside.
    for (double vy : {3.0, 1.0}) {
        CAPTURE(vy);
        cStageFixture stage(kBlockCharasMap);
        cCharaObject& lift = MakeBlockChara(stage, 0, 384, 400);
        // A landing hero has to start both flows, the one for the hero and the one for characters
        // in general.
        GiveFlows(lift, {MakeFlow(TRIGGER_RIDDEN_BY_HERO, {MakeCommand(1, 1)}),
                         MakeFlow(TRIGGER_RIDDEN_BY_CHARA, {MakeCommand(1, 1)})});
        lift.ClearFlowFrameFlags();
        cHero& hero = stage.Hero();
        PutAt(hero, 384, 363);
        hero.m_dY = 388;  // bottom 419: 20 dots into the lift
        hero.OnMoveY();
        hero.m_dVY = vy;
        // Both are set so that the landing can be seen to clear them.
        hero.m_bJumping = hero.m_nAirPasses = 1;
        CHECK(stage.Scene().CollideBlockCharas(hero) == 0);
        if (vy > 2) {
            // The lift's top less the hero's height: 400 - 32.
            CHECK(hero.m_dY == 368);
            CHECK(hero.m_bRiding == 1);
            CHECK(hero.m_dVY == 0);
            CHECK(hero.m_bJumping == 0);
            CHECK(hero.m_nAirPasses == 0);
            CHECK(lift.m_Flows[0].m_bRunning == 1);
            CHECK(lift.m_Flows[1].m_bRunning == 1);
        } else {
            CHECK(hero.m_bRiding == 0);
            // Pushed to the left of the lift: a body width of 32 and a gap of half a dot.
            CHECK(hero.m_dX == doctest::Approx(384 - 32 - 0.5));
        }
    }
}

TEST_CASE("side push-outs leave half a dot; a map block behind nudges back at most 1.5 dots")
{
    struct Case {
        const char* name;
        double blockX;
        int wallColumn;  // 0: none
        double expectedX;
    };
    // A block at 354 ends before 386, so the hero goes to 386.5. Its right edge, 417.5, is then
    // inside column 13, which starts at 416, and the nudge takes 1.5 back to 385. From the right
    // it is 414 - 32 - 0.5 = 381.5, and column 11, which reaches 383, nudges it to 383.
    const Case cases[] = {
        {"from the left", 354, 0, 386.5},
        {"from the left, a wall on the right", 354, 13, 385.0},
        {"from the right", 414, 0, 381.5},
        {"from the right, a wall on the left", 414, 11, 383.0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cStageFixture stage(kBlockCharasMap);
        if (c.wallColumn)
            GridBlock(c.wallColumn, 11).m_cBlockType = 1;
        // Height 352 is that of the hero, so the overlap is 32 dots high but only 2 wide and
        // counts as a side contact.
        MakeBlockChara(stage, 0, c.blockX, 352);
        cHero& hero = stage.Hero();
        PutAt(hero, 384, 352);
        CHECK(stage.Scene().CollideBlockCharas(hero) == 0);
        CHECK(hero.m_dX == doctest::Approx(c.expectedX));
        CHECK(hero.m_bTurnRequest == 1);
    }
}

TEST_CASE("two block characters: over both sides the hero is squeezed; over its upper half it goes under")
{
    cStageFixture stage(kBlockCharasMap);
    MakeBlockChara(stage, 0, 354, 352);
    MakeBlockChara(stage, 1, 414, 352);
    cHero& hero = stage.Hero();
    PutAt(hero, 384, 352);
    // The hero covers 384 to 415 and loses 2 dots on each side, to blocks ending at 385 and
    // starting at 414. No push can free it, and 2 is the deadly result.
    CHECK(stage.Scene().CollideBlockCharas(hero) == 2);

    // The same two characters 20 dots higher. They now reach down to 363 and cover only the hero's
    // top 12 dots, so it is pushed down to 332 + 32 = 364 without a side contact.
    MakeBlockChara(stage, 0, 354, 332);
    MakeBlockChara(stage, 1, 414, 332);
    // The first call left side contacts behind that would spoil the check below.
    hero.ClearContactFlags();
    PutAt(hero, 384, 352);
    CHECK(stage.Scene().CollideBlockCharas(hero) == 0);
    CHECK(hero.m_dY == 364);
    CHECK(hero.m_dX == 384);
    CHECK(hero.m_bContactL + hero.m_bContactR == 0);
    CHECK(hero.m_bCeilingHit == 1);
}

TEST_CASE("a ride: kept over the carrier, ended by a vanished carrier or a knock upwards")
{
    cStageFixture stage(kBlockCharasMap);
    cCharaObject& lift = MakeBlockChara(stage, 0, 384, 400);
    cHero& hero = stage.Hero();
    RideLift(stage, lift);

    // The lift moved 3 dots right and 2 down: the ride carries the hero and follows the lift.
    lift.m_dX += 3;
    lift.OnMoveX();
    lift.m_dY += 2;
    lift.OnMoveY();
    // Zeroed so that the speeds afterwards show only what the ride added.
    hero.m_dVX = hero.m_dVY = 0;
    CHECK(RideOnCharacter(hero) == 0);
    // The carrier's current position less the one remembered at the last collision call: 387 -
    // 384.
    CHECK(hero.m_dVX == 3);
    CHECK(hero.m_dVY == 2);  // the lift flies
    hero.SavePrevPos();
    CHECK(stage.Scene().CollideBlockCharas(hero) == 0);
    CHECK(hero.m_bRiding == 1);
    // The collision call remembers the lift's new position, so the next pass carries the hero by
    // new motion only and not by the same 3 dots again.
    CHECK(hero.m_CarrierPrevX == lift.m_dX);

    lift.m_bPresent = 0;
    CHECK(stage.Scene().CollideBlockCharas(hero) == 0);
    CHECK(hero.m_bRiding == 0);
    CHECK(hero.m_bTurnRequest == 1);

    lift.m_bPresent = 1;
    // RideLift expects the lift at (384, 400), and it was moved above.
    PutAt(lift, 384, 400);
    RideLift(stage, lift);
    // Negative is upwards. The lift is still under the hero, so the knock alone ends the ride.
    hero.m_ImpactY = -2;
    // Cleared because the vanished carrier had already set it.
    hero.m_bTurnRequest = 0;
    CHECK(stage.Scene().CollideBlockCharas(hero) == 0);
    CHECK(hero.m_bRiding == 0);
    CHECK(hero.m_bTurnRequest == 1);
}

TEST_CASE("a flyer colliding with blocks: a pusher moving away re-resolves along the other axis")
{
    for (double pusherVX : {1.0, -1.0}) {
        CAPTURE(pusherVX);
        cStageFixture stage(kBlockCharasMap);
        // The pusher covers 354 to 385 and 330 to 361, which overlaps the hero by 2 dots across
        // and 10 down. The sideways push is the shorter one.
        cCharaObject& pusher = MakeBlockChara(stage, 0, 354, 330);
        pusher.m_dVX = pusherVX;
        cHero& hero = stage.Hero();
        hero.m_bFly = 1;
        hero.m_nBlockHit = 1;
        PutAt(hero, 384, 352);
        CHECK(stage.Scene().CollideBlockCharas(hero) == 0);
        if (pusherVX > 0) {
            // 354 + 32, without the half dot a walker gets.
            CHECK(hero.m_dX == 386);
            CHECK(hero.m_bContactL == 1);
        } else {
            CHECK(hero.m_dX == 384);
            // The pusher moves left, away from the hero, so the sideways push is dropped and the
            // hero goes below it: 330 + 32.
            CHECK(hero.m_dY == 362);
            CHECK(hero.m_bContactL == 0);
            CHECK(hero.m_bContactU == 1);
        }
        hero.m_nBlockHit = 2;
        // The push moved the hero, so the overlap has to be made again.
        PutAt(hero, 384, 352);
        CHECK(stage.Scene().CollideBlockCharas(hero) == 2);
        hero.m_nBlockHit = 0;
        CHECK(stage.Scene().CollideBlockCharas(hero) == 0);
    }
}

TEST_CASE("overlap queries: another block character, the strip under the feet, embedding")
{
    cStageFixture stage(kBlockCharasMap);
    cCharaObject& a = MakeBlockChara(stage, 0, 384, 400);
    cCharaObject& b = MakeBlockChara(stage, 1, 500, 300);
    cHero& hero = stage.Hero();
    PutAt(hero, 390, 364);  // bottom 395: 4 dots above a
    CHECK(stage.Scene().OverlapsBlockChara(hero) == 0);
    CHECK(stage.Scene().FindBlockCharaUnderFeet(hero) == &a);
    // The carrier is set by hand. The block under the feet is still a, so a carrier of b does not
    // count although some block is there.
    hero.m_nCarrierId = b.m_nId;
    CHECK(stage.Scene().IsCarrierUnderFeet(hero) == 0);
    hero.m_nCarrierId = a.m_nId;
    CHECK(stage.Scene().IsCarrierUnderFeet(hero) == 1);
    PutAt(hero, 390, 390);
    CHECK(stage.Scene().OverlapsBlockChara(hero) == 1);
    // Leaving out a by its id leaves only b, which is far away.
    CHECK(stage.Scene().OverlapsOtherBlockChara(hero, a.m_nId) == 0);
    // Left, top, right and bottom of a body-sized box that touches neither block. It stays the
    // same in both calls, so the changed result comes from the hero's own position.
    const double above[4] = {390, 300, 421, 331};
    CHECK(stage.Scene().IsEmbeddedInBlockCharas(hero, above) == 0);  // the top corners are free
    PutAt(hero, 384, 400);  // exactly on a: every body corner inside
    CHECK(stage.Scene().IsEmbeddedInBlockCharas(hero, above) == 1);
}
