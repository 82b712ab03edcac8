// Block collision: side, head and foot tests by block state, operation and flight, the foot
// block's choice, the fall delay, the squeeze tests, the hero's view clamps and the solid test.
#include "game/records/GameGlobals.h"
#include "game/stage/BlockCollision.h"
#include "game/stage/StageBlocks.h"
#include "game/stage/StageTiming.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

namespace {

// Grid cells are stage cells + 10 (the margin); the map's floor is grid row 15.
const std::vector<std::string> kBlockCollisionMap = {
    "P...E....................", ".........................", ".........................",
    ".........................", ".........................", "#########################",
};

// Grid dot positions of the object's top-left; its body is 32 × 32.
void BlockCollisionPutAt(cCharaBase& object, double x, double y)
{
    // Unlike a placement that also saves the previous position, this one leaves it as it was; the
    // tests here set speeds directly where a direction matters.
    object.m_dX = x;
    object.OnMoveX();
    object.m_dY = y;
    object.OnMoveY();
}

// Takes grid cells, margin included, not stage cells. Type 0 is no block, 1 a plain one and 2 a
// deadly one.
void SetBlock(int column, int row, int type)
{
    GridBlock(column, row).m_cBlockType = static_cast<uint8_t>(type);
}

// Flight as the editor's four choices give it: walking, passing, colliding, dying on blocks.
struct Flight {
    const char* name;
    int fly;
    // 0 passes through, 1 collides, 2 dies. It counts only together with fly, so the walking row
    // could hold another value without changing what is expected.
    int blockHit;
};
const Flight kFlights[] = {{"walks", 0, 1}, {"flies through", 1, 0}, {"flies, collides", 1, 1}, {"flies, dies", 1, 2}};

// What a contact with a block of that state does: -1 nothing, 0 push, 2 death.
int ExpectedContact(int state, int control, const Flight& flight)
{
    // Tested first because a flyer that passes through ignores deadly blocks as well.
    if (state == 0 || (flight.fly && flight.blockHit == 0))
        return -1;
    const bool dies = flight.fly && flight.blockHit == 2;
    if (state == 1)
        return dies ? 2 : 0;
    // Reads as (control != 1 || dies) ? 2 : 0. A deadly block merely pushes an object with control
    // 1, unless it is a flyer that dies on blocks; with control 0 it kills.
    return control != 1 || dies ? 2 : 0;
}

}  // namespace

TEST_CASE("side, head and foot tests by block state, operation and flight")
{
    struct Side {
        const char* name;
        int column, row;     // the block
        double x, y;         // the object, 4 dots into the block
        double pushedX, pushedY;
        // A pointer to a member function lets one loop body run all four tests.
        int (StageScene::*test)(cCharaBase&);
        uint8_t trigger;     // the side's own trigger
    };
    // The free place is (384, 352), cell (12, 11), and each block is one of its neighbours. Column
    // 11 ends at 383, so an object at 380 is 4 dots inside it and goes back to 384; column 13
    // starts at 416, which an object at 388 enters with its right edge at 419.
    const Side sides[] = {
        {"left", 11, 11, 380, 352, 384, 352, &StageScene::TestLeftBlock, TRIGGER_BLOCK_LEFT},
        {"right", 13, 11, 388, 352, 384, 352, &StageScene::TestRightBlock, TRIGGER_BLOCK_RIGHT},
        {"head", 12, 10, 384, 348, 384, 352, &StageScene::TestHeadBlock, TRIGGER_BLOCK_ABOVE},
        {"foot", 12, 12, 384, 356, 384, 352, &StageScene::TestFootBlock, TRIGGER_BLOCK_BELOW},
    };
    // 4 sides × 3 states × 2 controls × 4 flights give 96 combinations, each on a fresh stage so
    // that no push, contact or running flow carries over.
    for (const Side& side : sides) {
        for (int state = 0; state <= 2; ++state) {
            for (int control = 0; control <= 1; ++control) {
                for (const Flight& flight : kFlights) {
                    CAPTURE(side.name);
                    CAPTURE(state);
                    CAPTURE(control);
                    CAPTURE(flight.name);
                    cStageFixture stage(kBlockCollisionMap);
                    cCharaObject& chara = stage.Chara(0);
                    // The general trigger and the side's own one must both start on a push, and
                    // neither on a death or a miss.
                    GiveFlows(chara, {MakeFlow(TRIGGER_HIT_BLOCK, {MakeCommand(1, 1)}),
                                      MakeFlow(side.trigger, {MakeCommand(1, 1)})});
                    chara.ClearFlowFrameFlags();
                    chara.m_nControl = control;
                    chara.m_bFly = flight.fly;
                    chara.m_nBlockHit = static_cast<uint8_t>(flight.blockHit);
                    // Not zero, so that the push from the left can be seen to clear it.
                    chara.m_dInertiaX = 1;
                    SetBlock(side.column, side.row, state);
                    BlockCollisionPutAt(chara, side.x, side.y);
                    const int result = (stage.Scene().*side.test)(chara);
                    const int expected = ExpectedContact(state, control, flight);
                    // A miss and a push both return 0; the position and the flows below tell them
                    // apart.
                    CHECK(result == (expected == 2 ? 2 : 0));
                    const bool pushed = expected == 0;
                    CHECK(chara.m_dX == doctest::Approx(pushed ? side.pushedX : side.x));
                    CHECK(chara.m_dY == doctest::Approx(pushed ? side.pushedY : side.y));
                    CHECK(chara.m_Flows[0].m_bRunning == (pushed ? 1 : 0));
                    CHECK(chara.m_Flows[1].m_bRunning == (pushed ? 1 : 0));
                    if (pushed && side.test == &StageScene::TestLeftBlock) {
                        CHECK(chara.m_bContactL == 1);
                        CHECK(chara.m_nLastBlockSide == 0);
                        CHECK(chara.m_dInertiaX == 0);
                    }
                    if (pushed && side.test == &StageScene::TestRightBlock) {
                        CHECK(chara.m_bContactR == 1);
                        CHECK(chara.m_nLastBlockSide == 1);
                    }
                }
            }
        }
    }
}

TEST_CASE("a block whose ignored faction is the object's is never solid for it")
{
    cStageFixture stage(kBlockCollisionMap);
    cCharaObject& chara = stage.Chara(0);
    SetBlock(11, 11, 2);
    // The block is deadly and overlaps the object by 4 dots, so only the matching faction can
    // explain both the result 0 and the unchanged position.
    GridBlock(11, 11).m_cInvalidForce = static_cast<uint8_t>(chara.m_nForce);
    BlockCollisionPutAt(chara, 380, 352);
    CHECK(stage.Scene().TestLeftBlock(chara) == 0);
    CHECK(chara.m_dX == 380);
    CHECK(stage.Scene().IsInSolid(chara) == 0);
}

TEST_CASE("the foot block: the edge test keeps the left sample, the hero's choice the middle")
{
    cStageFixture stage(kBlockCollisionMap);
    SetBlock(12, 12, 1);
    SetBlock(13, 12, 1);
    for (int control = 0; control <= 1; ++control) {
        CAPTURE(control);
        cCharaObject& chara = stage.Chara(0);
        chara.m_nControl = control;
        // Placed anew in each round, because the foot test lifts the object out of the block.
        BlockCollisionPutAt(chara, 400, 356);  // samples 400 (cell 12), 416 and 431 (cell 13); middle 415
        CHECK(stage.Scene().TestFootBlock(chara) == 0);
        // Both cells hold the same type, so neither is stronger and the choice depends on
        // position: control 1 keeps cell 12 under the left sample, control 0 gets cell 13.
        CHECK(chara.m_pGroundBlock == &GridBlock(control == 0 ? 13 : 12, 12));
        CHECK(chara.m_pLastGroundBlock == chara.m_pGroundBlock);
    }

    // With cell 12 empty, the block under the right edge alone has to carry the hero.
    SetBlock(12, 12, 0);
    cHero& hero = stage.Hero();
    BlockCollisionPutAt(hero, 390, 356);  // left and middle over nothing, the right edge over the block
    // 390 + 31 = 421 falls in column 13, and 356 + 31 = 387 in row 12.
    CHECK(stage.Scene().FindFootBlock(hero) == GridCellIndex(421, 356 + 31));
    CHECK(stage.Scene().TestFootBlock(hero) == 0);
    CHECK(hero.m_pGroundBlock == &GridBlock(13, 12));
    CHECK(hero.m_bContactD == 1);
}

TEST_CASE("a giant object samples its edges once per base size")
{
    cStageFixture stage(kBlockCollisionMap);
    cCharaObject& chara = stage.Chara(0);
    chara.m_Rec.m_cGiant = 3;
    // The plain block is met before the deadly one, so a search that stopped at the first hit
    // would give the wrong cell.
    SetBlock(13, 12, 1);
    SetBlock(14, 12, 2);
    chara.m_nControl = 1;
    // Bottom edge 384..479 sampled at 384, 415, 446 and 477 (cells 12, 12, 13, 14): the deadly
    // cell 14 is the strongest.
    CHECK(stage.Scene().FindBlockOnEdge(chara, 384, 400, 479, 400) == GridCellIndex(477, 400));
    // Left edge sampled at 352, 383, 414 and 445: the deadly row 12 is reached by the third.
    CHECK(stage.Scene().FindBlockOnEdge(chara, 450, 352, 450, 447) == GridCellIndex(450, 414));
}

TEST_CASE("after 8 × passes foot tests without ground the object falls; a rider never does")
{
    for (int level : {1, 2}) {
        CAPTURE(level);
        cStageFixture stage(kBlockCollisionMap, level);
        // Asked after the fixture is built with this level, and counted in passes so that the
        // delay fits the level.
        const int delay = 8 * PassCount();
        cHero& hero = stage.Hero();
        cCharaObject& chara = stage.Chara(0);
        // The casts give both pointers one type, which the braced list needs.
        for (cCharaBase* object : {static_cast<cCharaBase*>(&hero), static_cast<cCharaBase*>(&chara)}) {
            // In free air: the floor is row 15, well below the feet.
            BlockCollisionPutAt(*object, 384, 352);
            object->m_nAirPasses = 0;
            object->m_bAirborne = 0;
        }
        // Cleared so that the start of the fall can be seen to set it.
        hero.m_bJumpHoldOk = 0;
        // Starting at 1 makes delay - 1 calls, the last moment before the fall; the single call
        // after the checks is the one that starts it.
        for (int i = 1; i < delay; ++i) {
            stage.Scene().TestFootBlock(hero);
            stage.Scene().TestFootBlock(chara);
        }
        CHECK(hero.m_bAirborne == 0);
        CHECK(chara.m_bAirborne == 0);
        CHECK(hero.m_pGroundBlock == nullptr);
        stage.Scene().TestFootBlock(hero);
        stage.Scene().TestFootBlock(chara);
        CHECK(hero.m_bAirborne == 1);
        CHECK(hero.m_bJumpHoldOk == 1);
        CHECK(chara.m_bAirborne == 1);

        hero.m_bAirborne = 0;
        hero.m_bRiding = 1;
        // More calls than the whole delay, so the rider would fall even if the count had started
        // again from 0.
        for (int i = 0; i < delay + 2; ++i)
            stage.Scene().TestFootBlock(hero);
        CHECK(hero.m_bAirborne == 0);
    }
}

TEST_CASE("TestBlockCollisionX/Y: the side of the motion first, a deadly first contact at once")
{
    cStageFixture stage(kBlockCollisionMap);
    cCharaObject& chara = stage.Chara(0);
    // Walls on both sides 4 dots deep: the left one is pushed first at rest.
    SetBlock(11, 11, 1);
    SetBlock(13, 11, 1);
    // No motion in either direction, so the order for an object at rest applies: left first.
    chara.m_dVX = 0;
    BlockCollisionPutAt(chara, 380, 352);
    CHECK(TestBlockCollisionX(chara) == 0);
    CHECK(chara.m_dX == 384 - 4 + 4);  // pushed right to 384, then the right wall is untouched
    CHECK(chara.m_bContactL == 1);
    CHECK(chara.m_bContactR == 0);
    // The left contact of the first half would otherwise still be set in the check for the
    // opposite direction.
    chara.ClearContactFlags();
    chara.m_dVX = 1;
    BlockCollisionPutAt(chara, 388, 352);
    CHECK(TestBlockCollisionX(chara) == 0);
    // The object reaches from 388 to 419 and the right wall starts at 416, so it goes back by 4.
    CHECK(chara.m_dX == 384);
    CHECK(chara.m_bContactR == 1);
    CHECK(chara.m_bContactL == 0);

    // The hero moving right into a deadly wall dies before the left side is looked at.
    SetBlock(13, 11, 2);
    cHero& hero = stage.Hero();
    hero.m_dVX = 1;
    BlockCollisionPutAt(hero, 388, 352);
    CHECK(TestBlockCollisionX(hero) == 2);
    CHECK(hero.m_bContactL == 0);

    // Falling onto the floor clears the ground block first and lands.
    hero.m_dVY = 3;
    // The floor's top is 15 × 32 = 480, so standing on it means y = 448; the object starts 5 dots
    // lower.
    BlockCollisionPutAt(hero, 384, 15 * 32 - 32 + 5);
    // A ground block from elsewhere, which must not survive the landing.
    hero.m_pGroundBlock = &GridBlock(0, 0);
    CHECK(TestBlockCollisionY(hero) == 0);
    CHECK(hero.m_dY == 15 * 32 - 32);
    CHECK(hero.m_pGroundBlock == &GridBlock(12, 15));
    SetBlock(12, 15, 2);
    // Placed again because the landing above moved the hero out of the floor.
    BlockCollisionPutAt(hero, 384, 15 * 32 - 32 + 5);
    CHECK(TestBlockCollisionY(hero) == 2);
}

TEST_CASE("squeeze tests re-run both sides and both ends")
{
    cStageFixture stage(kBlockCollisionMap);
    cCharaObject& chara = stage.Chara(0);
    SetBlock(11, 11, 1);
    SetBlock(12, 10, 1);
    // 4 dots inside the block on the left and 4 inside the one overhead, so each axis has its own
    // push to make.
    BlockCollisionPutAt(chara, 380, 348);
    CHECK(TestSqueezeX(chara) == 0);
    CHECK(chara.m_dX == 384);
    CHECK(TestSqueezeY(chara) == 0);
    // The height was still 348 after the X test; each squeeze test corrects only its own axis.
    CHECK(chara.m_dY == 352);
    CHECK(chara.m_bContactU == 1);

    cHero& hero = stage.Hero();
    SetBlock(12, 12, 2);
    BlockCollisionPutAt(hero, 384, 356);
    hero.m_nAirPasses = 3;
    CHECK(TestSqueezeY(hero) == 2);
    // The ground block is recorded even when the result is death.
    CHECK(hero.m_pGroundBlock == &GridBlock(12, 12));
    CHECK(hero.m_nAirPasses == 3);  // no fall count here
}

TEST_CASE("view clamps: one dot inside the right and bottom edges; off the bottom a walker dies")
{
    cStageFixture stage(kBlockCollisionMap);
    StageScene& scene = stage.Scene();
    cHero& hero = stage.Hero();
    // The clamps act on a hero that is not flying only while the view scrolls by itself.
    scene.m_ScrollX.m_bAuto = scene.m_ScrollY.m_bAuto = 1;
    scene.m_ScrollX.m_dPos = 330;
    scene.m_ScrollY.m_dPos = 0;
    BlockCollisionPutAt(hero, 330 + 620, 200);
    ClampHeroToViewX(hero);
    // The view is 640 wide and starts at 330. Its last dot would be 330 + 639, and the clamp stops
    // one before that.
    CHECK(hero.m_dRight == doctest::Approx(330 + 638));
    CHECK(hero.m_bContactR == 1);
    BlockCollisionPutAt(hero, 320, 200);
    ClampHeroToViewX(hero);
    // The left edge has no such margin: the hero stops exactly at the view's start.
    CHECK(hero.m_dX == 330);
    CHECK(hero.m_bContactL == 1);

    BlockCollisionPutAt(hero, 400, 470);
    // The bottom would be 470 + 31 = 501. The walker is still put back to 478, although the result
    // is already death.
    CHECK(ClampHeroToViewY(hero) == 2);
    CHECK(hero.m_dBottom == doctest::Approx(478));
    CHECK(hero.m_bContactD == 1);
    hero.m_bFly = 1;
    BlockCollisionPutAt(hero, 400, 470);
    // The same place with flight on: stopped at the edge but not killed.
    CHECK(ClampHeroToViewY(hero) == 0);

    // Neither auto-scrolling nor flying: nothing.
    hero.m_bFly = 0;
    scene.m_ScrollX.m_bAuto = scene.m_ScrollY.m_bAuto = 0;
    // The clamps above left right and bottom contacts set, which the last check needs to find
    // clear.
    hero.ClearContactFlags();
    hero.m_dY = 470;
    hero.m_dX = 330 + 620;
    ClampHeroToViewX(hero);
    CHECK(ClampHeroToViewY(hero) == 0);
    CHECK(hero.m_dX == 330 + 620);
    CHECK(hero.m_bContactR + hero.m_bContactD == 0);
}

TEST_CASE("IsInSolid: a corner cell's block or a live block character; a passer never")
{
    cStageFixture stage({"..........", "..P.E.....", "##########"});
    cHero& hero = stage.Hero();
    cCharaObject& block = stage.Chara(0);
    StageScene& scene = stage.Scene();
    // Standing exactly on the floor does not count as being inside it.
    CHECK(scene.IsInSolid(hero) == 0);
    BlockCollisionPutAt(hero, hero.m_dX, hero.m_dY + 8);  // the floor in the bottom corners
    CHECK(scene.IsInSolid(hero) == 1);
    // Flight with m_nBlockHit 0 passes through blocks, so the same overlap with the floor no
    // longer counts.
    hero.m_bFly = 1;
    hero.m_nBlockHit = 0;
    CHECK(scene.IsInSolid(hero) == 0);
    hero.m_bFly = 0;
    hero.m_nBlockHit = 1;
    // Back to a colliding walker, now at the other character's height and clear of the floor,
    // overlapping that character by 32 - 10 = 22 dots.
    BlockCollisionPutAt(hero, block.m_dX - 10, block.m_dY);
    block.m_bPresent = 1;
    CHECK(scene.IsInSolid(hero) == 0);  // not a block character
    // From here one property changes at a time: being a block counts, being dead or absent cancels
    // it.
    block.m_Rec.m_bBlock = 1;
    CHECK(scene.IsInSolid(hero) == 1);
    block.m_bDead = 1;
    CHECK(scene.IsInSolid(hero) == 0);
    // Restored so that absence alone explains the last 0.
    block.m_bDead = 0;
    block.m_bPresent = 0;
    CHECK(scene.IsInSolid(hero) == 0);
}
