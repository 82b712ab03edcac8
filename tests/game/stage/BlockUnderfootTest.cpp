// The block under the hero: its action (jump with its sound, jump ban, speed change per pass,
// drifts, the pause of a running effect while the hero flies) and its item with the wait.
#include "game/flow/CharaPhysics.h"
#include "game/records/GameGlobals.h"
#include "game/stage/BlockUnderfoot.h"
#include "game/stage/StageBlocks.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

namespace {

// Stands the hero on a chosen floor block of a tiny stage and runs the block's two effects pass by
// pass. Underfoot prepares a block with an action for ApplyBlockUnderfoot; ItemBlocks prepares two
// neighbouring blocks with an item and drives ApplyBlockItem through Pass. The tests set the
// hero's ground block themselves, so no movement or collision has to run first. Where a stage is
// built with 2 passes a frame, waits and effects are counted in passes, two to each frame.
const std::vector<std::string> kBlockUnderfootMap = {"......", ".P.E..", "######"};

// The hero stands on the floor block under it, which is given the action.
cEdBlock& Underfoot(cStageFixture& stage, int action, int x)
{
    cHero& hero = stage.Hero();
    // Rows count downward, so the row after the hero's lowest cell is the floor. The reference
    // points into the stage's grid, and a second call for an unmoved hero rewrites the same block.
    cEdBlock& block = GridBlock(hero.m_nCellLeft, hero.m_nCellBottom + 1);
    block.m_cAction = static_cast<uint8_t>(action);
    block.m_nActionX = x;
    hero.m_pGroundBlock = &block;
    return block;
}

// Block item tests: the floor cell under the hero and the one right of it carry item entry 0 of
// the stage palette, which shows itself over the hero when taken.
struct ItemBlocks {
    explicit ItemBlocks(cStageFixture& stage)
        : hero(stage.Hero()), a(GridBlock(hero.m_nCellLeft, hero.m_nCellBottom + 1)),
          b(GridBlock(hero.m_nCellLeft + 1, hero.m_nCellBottom + 1)), scene(stage.Scene())
    {
        cEdItem item;
        item.m_sGraphic = 3;
        item.m_bShowOverHead = 1;
        // The palette holds this one entry, so index 0 is valid and a higher index finds nothing.
        g_StageLoadBuffer.m_vItemPalette = {item};
        hero.m_bAirborne = 0;  // standing, not falling
        for (cEdBlock* block : {&a, &b}) {
            block->m_cItemSource = 2;
            block->m_sItemIndex = 0;
        }
    }
    // The palette is a global, so it is emptied here to keep the item out of later tests.
    ~ItemBlocks() { g_StageLoadBuffer.m_vItemPalette.clear(); }

    // One pass standing on `block` (none: in the air); true when an item was given.
    bool Pass(cEdBlock* block)
    {
        // This runs before the ground block is replaced, while the hero still holds the block of
        // the previous pass.
        hero.SavePrevFootBlock();
        hero.m_pGroundBlock = block;
        // A pass in the air leaves the last ground block as it was, so the hero still knows where
        // it stood before.
        if (block)
            hero.m_pLastGroundBlock = block;
        // The item shows itself over the hero when taken, so a longer list of display objects is
        // the sign that it was given.
        const size_t before = scene.m_DisplayObjs.size();
        result = ApplyBlockItem(hero);
        return scene.m_DisplayObjs.size() > before;
    }

    // hero must stay declared before a and b: members are initialised in this order, and both
    // blocks are found from the hero's cells.
    cHero& hero;
    cEdBlock &a, &b;
    StageScene& scene;
    int result = 0;
};

}  // namespace

TEST_CASE("a jump block of 3 hbl: the speed of a 48-dot jump at once, with system sound 10")
{
    cStageFixture stage(kBlockUnderfootMap, 2);
    cHero& hero = stage.Hero();
    Underfoot(stage, 1, 3);
    cRequestRecorder requests;
    // Both flags start at 1 so that the zeros checked below can only come from the call.
    hero.m_bJumpHoldOk = hero.m_bNoJumpBlock = 1;
    CHECK(ApplyBlockUnderfoot(hero) == 0);
    // The block's 3 units make 48 dots, 16 dots each.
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
    cStageFixture stage(kBlockUnderfootMap);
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
        // These values are expected after each single pass, not summed over the frame. Speed 50
        // turns 4 into 2; drift 2 moves the speed by 0.1 a pass, and an inertia against the drift
        // becomes 0.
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
        cStageFixture stage(kBlockUnderfootMap, 2);
        cHero& hero = stage.Hero();
        Underfoot(stage, c.action, c.x);
        hero.m_dVY = 0;
        for (int pass = 1; pass <= 2; ++pass) {
            CAPTURE(pass);
            // Without this reset the second pass would start from the first one's result: 50 %
            // would give 2 and then 1.
            hero.m_dVX = c.vx;
            hero.m_dInertiaX = c.inertia;
            ApplyBlockUnderfoot(hero);
            CHECK(hero.m_dVX == doctest::Approx(c.vxAfter));
            CHECK(hero.m_dInertiaX == c.inertiaAfter);
        }
        // The effect lasts one frame: with two passes a frame, the first leaves 1 and the second
        // 0.
        CHECK(hero.m_nBlockEffectLeft == 0);
        CHECK(hero.m_dVY == 1.0);
    }
}

TEST_CASE("a flying hero gets no block effect, and a running one pauses while it flies")
{
    cStageFixture stage(kBlockUnderfootMap, 2);
    cHero& hero = stage.Hero();
    cEdBlock& block = Underfoot(stage, 3, 50);
    hero.m_bFly = 1;
    hero.m_dVX = 4;
    ApplyBlockUnderfoot(hero);
    CHECK(hero.m_dVX == 4);
    CHECK(hero.m_nBlockEffectLeft == 0);

    hero.m_bFly = 0;
    ApplyBlockUnderfoot(hero);
    // One of the frame's two passes is used up. The flying pass below must neither spend the other
    // nor change the speed.
    CHECK(hero.m_nBlockEffectLeft == 1);
    hero.m_bFly = 1;
    hero.m_dVX = 4;
    ApplyBlockUnderfoot(hero);
    CHECK(hero.m_dVX == 4);
    CHECK(hero.m_nBlockEffectLeft == 1);

    // An inactive block starts nothing.
    hero.m_bFly = 0;
    // The paused pass is dropped first, so that nothing left of the earlier effect can touch the
    // speed.
    hero.m_nBlockEffectLeft = 0;
    block.m_cBlockType = 0;
    hero.m_dVX = 4;
    ApplyBlockUnderfoot(hero);
    CHECK(hero.m_dVX == 4);
}

TEST_CASE("an item block gives at once, then after every 60 frames of passes on it")
{
    cStageFixture stage(kBlockUnderfootMap, 2);  // two passes a frame: 120 passes
    ItemBlocks blocks(stage);
    std::vector<int> given;
    // 250 passes reach past the third gift: 1, then 1 + 120 = 121, then 241.
    for (int pass = 1; pass <= 250; ++pass)
        if (blocks.Pass(&blocks.a))
            given.push_back(pass);
    CHECK(given == std::vector<int>{1, 121, 241});
    CHECK(blocks.result == 0);
}

TEST_CASE("an item block gives once per landing while the hero settles on it (ground found every other pass)")
{
    cStageFixture stage(kMap, 2);
    ItemBlocks blocks(stage);
    std::vector<int> given;
    // Odd passes find the ground and even ones do not, while m_bAirborne stays 0. A missing ground
    // block alone therefore must not end the wait.
    for (int pass = 1; pass <= 10; ++pass)
        if (blocks.Pass(pass % 2 ? &blocks.a : nullptr))
            given.push_back(pass);
    CHECK(given == std::vector<int>{1});
}

TEST_CASE("another block or a fall gives at once again; flight, an inactive block or no entry give nothing")
{
    struct Case {
        const char* name;
        int step;  // what pass 2 does
        std::vector<int> given;
    };
    // OTHER_BLOCK and FALL change pass 2; FLY, INACTIVE and NO_ENTRY are set up before the first
    // pass and hold for all four.
    enum { STAY, OTHER_BLOCK, FALL, FLY, INACTIVE, NO_ENTRY };
    const Case cases[] = {
        {"staying: only the first", STAY, {1}},
        {"onto another block: at once on the next pass", OTHER_BLOCK, {1, 3}},
        {"a fall clears the wait", FALL, {1, 3}},
        {"flying from the start: nothing", FLY, {}},
        {"an inactive block: nothing", INACTIVE, {}},
        {"no such entry: nothing and no wait", NO_ENTRY, {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cStageFixture stage(kBlockUnderfootMap, 2);
        ItemBlocks blocks(stage);
        cHero& hero = stage.Hero();
        if (c.step == FLY)
            hero.m_bFly = 1;
        if (c.step == INACTIVE)
            blocks.a.m_cBlockType = blocks.b.m_cBlockType = 0;
        if (c.step == NO_ENTRY)
            blocks.a.m_sItemIndex = 5;
        std::vector<int> given;
        for (int pass = 1; pass <= 4; ++pass) {
            cEdBlock* block = &blocks.a;
            if (pass >= 2 && c.step == OTHER_BLOCK)
                block = &blocks.b;
            // Only the flag marks a real fall. In the FALL case pass 2 is airborne, and pass 3,
            // back on the same block, gives again.
            hero.m_bAirborne = pass == 2 && c.step == FALL ? 1 : 0;
            if (hero.m_bAirborne)
                block = nullptr;
            // Cleared before each pass, so the 1.0 checked on pass 2 is the push of that very
            // step.
            hero.m_dVY = 0;
            if (blocks.Pass(block))
                given.push_back(pass);
            if (pass == 2 && c.step == OTHER_BLOCK)
                CHECK(hero.m_dVY == 1.0);  // the step onto it pushes the hero down
        }
        CHECK(given == c.given);
        if (c.step == NO_ENTRY || c.step == FLY)
            CHECK(hero.m_nBlockItemWait == 0);
    }
}

TEST_CASE("a block item whose taking kills the hero gives 2 at once")
{
    cStageFixture stage(kBlockUnderfootMap, 2);
    ItemBlocks blocks(stage);
    // The item entry itself takes no health; the hero simply has none left when the item is taken.
    // The result is then 2 and no wait starts.
    stage.Hero().m_nHp = 0;
    blocks.Pass(&blocks.a);
    CHECK(blocks.result == 2);
    CHECK(stage.Hero().m_nBlockItemWait == 0);
}
