// The condition evaluator and the latched appearance tests of blocks, characters, items and flows.
#include "game/stage/AppearConditions.h"

#include "base/CheckedAccess.h"
#include "game/flow/FlowConditions.h"
#include "game/flow/ItemObject.h"
#include "game/records/GameGlobals.h"
#include "game/stage/StageBlocks.h"
#include "records/CondNames.h"
#include "records/EdBlock.h"
#include "records/EdCond.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <vector>

namespace {

// Conditions are built in memory, the variables they name are set by hand, and the results of the
// evaluator and of the appearance tests built on it are compared. Each test has its own stage with
// a hero and one computer character, so one condition can be tried against two sets of variables.
// Bad variable indexes are counted through the close request handler, a global hook that the tests
// installing it must reset. The common variables are global too, and the test that changes them
// puts them back.
const std::vector<std::string> kMap = {"P.E.", "####"};

// Kind and operator are narrowed to 8 bits and the index to 16, which still holds the 255 and 9999
// used below. The other fields keep their defaults.
cEdCond VarCondition(int kind, int index, int op, int value)
{
    cEdCond c;
    c.m_cKind = static_cast<uint8_t>(kind);
    c.m_sVarIndex = static_cast<int16_t>(index);
    c.m_cOp = static_cast<uint8_t>(op);
    c.m_nValue = value;
    return c;
}

// At namespace level because the handlers are lambdas without captures and cannot reach a local
// variable.
int g_nBadIndexes = 0;

} // namespace

TEST_CASE("EvalCondition: the six operators on the three variable kinds, unknown operators and kinds")
{
    cStageFixture stage(kMap);
    cHero& hero = stage.Hero();
    // A copy of the global play state's variables, put back at the end so that other tests do not
    // see the 16 values set here.
    const cCheckedVector<int> savedCommon = g_PlayState.m_vCommonVars;
    g_PlayState.m_vCommonVars.assign(16, 0);
    // Slot 3 holds 5 in all three stores, so one table of expectations serves each variable kind.
    g_PlayState.m_vCommonVars.At(3) = 5;
    g_pStageScene->m_StageVars.At(3) = 5;
    hero.m_Vars.At(3) = 5;
    struct Case {
        int op, value, expected;
    };
    // The variable stands on the left: OP_GREATER with 4 means 5 > 4 and holds, with 5 it does
    // not. The unknown operators 6 and 255 get the equal value 5 and must still give 0.
    const Case cases[] = {
        {OP_EQUAL, 5, 1},     {OP_EQUAL, 4, 0},    {OP_NOT_EQUAL, 4, 1}, {OP_NOT_EQUAL, 5, 0},
        {OP_AT_LEAST, 5, 1},  {OP_AT_LEAST, 6, 0}, {OP_AT_MOST, 5, 1},   {OP_AT_MOST, 4, 0},
        {OP_GREATER, 4, 1},   {OP_GREATER, 5, 0},  {OP_LESS, 6, 1},      {OP_LESS, 5, 0},
        {6, 5, 0},            {255, 5, 0},
    };
    for (int kind : {COND_COMMON_VAR, COND_STAGE_VAR, COND_CHARA_VAR})
        for (const Case& c : cases) {
            CAPTURE(kind);
            CAPTURE(c.op);
            CAPTURE(c.value);
            CHECK(EvalCondition(VarCondition(kind, 3, c.op, c.value), hero) == c.expected);
        }
    // The comparison itself would hold, so the 0 comes from the kind.
    CHECK(EvalCondition(VarCondition(COND_NONE, 3, OP_EQUAL, 5), hero) == 0);
    CHECK(EvalCondition(VarCondition(8, 3, OP_EQUAL, 5), hero) == 0);
    // Kind 4 is the status condition: the hero's HP against a constant.
    cEdCond status;
    status.m_cKind = COND_STATUS;
    // A status is chosen by m_cIndex, not by the variable index; 1 is the HP.
    status.m_cIndex = 1;
    status.m_nValue = hero.m_nHp;
    CHECK(EvalCondition(status, hero) == 1);
    status.m_nValue = hero.m_nHp + 1;
    CHECK(EvalCondition(status, hero) == 0);
    g_PlayState.m_vCommonVars = savedCommon;
}

TEST_CASE("EvalConditionList: modes all / any / other, empty lists and the first deciding condition")
{
    cStageFixture stage(kMap);
    cHero& hero = stage.Hero();
    g_pStageScene->m_StageVars.At(0) = 1;
    const cEdCond yes = VarCondition(COND_STAGE_VAR, 0, OP_EQUAL, 1);
    const cEdCond no = VarCondition(COND_STAGE_VAR, 0, OP_EQUAL, 2);
    // An index outside the variables is reported and asks the program to close; it must never be
    // reached when an earlier condition decides.
    const cEdCond unreachable = VarCondition(COND_STAGE_VAR, 9999, OP_EQUAL, 0);
    struct Case {
        std::vector<cEdCond> list;
        int mode, expected;
    };
    g_nBadIndexes = 0;
    SetCloseRequestHandler([] { ++g_nBadIndexes; });
    // Mode 0 needs every condition and holds for an empty list; mode 1 needs one and fails for an
    // empty list; mode 2 gives 0 even for a condition that holds. The two rows with the bad index
    // are decided by their first element.
    const Case cases[] = {
        {{}, 0, 1},          {{}, 1, 0},          {{yes, yes}, 0, 1}, {{yes, no}, 0, 0},
        {{no, unreachable}, 0, 0}, {{no, yes}, 1, 1}, {{no, no}, 1, 0}, {{yes, unreachable}, 1, 1},
        {{yes}, 2, 0},       {{}, 2, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.mode);
        CAPTURE(c.list.size());
        cCheckedVector<cEdCond> list;
        list.assign(c.list.begin(), c.list.end());
        CHECK(EvalConditionList(list, c.mode, hero) == c.expected);
    }
    // Must come before the direct call below, which raises the count on purpose.
    CHECK(g_nBadIndexes == 0);
    CHECK(EvalCondition(unreachable, hero) == 0);  // S0 = 1 stands in
    CHECK(g_nBadIndexes == 1);
    // Otherwise bad indexes in later tests would go on being counted here instead of reaching the
    // default handling.
    SetCloseRequestHandler(nullptr);
}

TEST_CASE("the stage variable condition reads S255, the last stage variable, without a bad index")
{
    cStageFixture stage(kMap);
    g_nBadIndexes = 0;
    SetCloseRequestHandler([] { ++g_nBadIndexes; });
    g_pStageScene->m_StageVars.At(255) = 8;
    CHECK(EvalCondition(VarCondition(COND_STAGE_VAR, 255, OP_EQUAL, 8), stage.Hero()) == 1);
    // 8 < 8 is false, so together with the line above the value read must be exactly 8 or the
    // operator is ignored.
    CHECK(EvalCondition(VarCondition(COND_STAGE_VAR, 255, OP_LESS, 8), stage.Hero()) == 0);
    CHECK(g_nBadIndexes == 0);
    SetCloseRequestHandler(nullptr);
}

TEST_CASE("a character's appearance: without the latch option it follows S5, with it it stays")
{
    cStageFixture stage(kMap);
    cCharaObject& enemy = stage.Chara(0);
    enemy.m_Rec.m_vConds.push_back(VarCondition(COND_STAGE_VAR, 5, OP_EQUAL, 1));
    // A reference into the stage variables: assigning to s5 changes what the condition sees at the
    // next check.
    int& s5 = g_pStageScene->m_StageVars.At(5);
    for (int option : {0, 1}) {
        CAPTURE(option);
        enemy.m_Rec.m_bCondLatch = static_cast<uint8_t>(option);
        // Reset by hand, because no check clears the latch and the second round would otherwise
        // start with it set.
        enemy.m_bAppearLatched = 0;
        s5 = 0;
        CHECK(stage.Scene().CheckCharaAppear(enemy) == 0);
        CHECK(enemy.m_bAppearLatched == 0);
        s5 = 1;
        CHECK(stage.Scene().CheckCharaAppear(enemy) == 1);
        // The latch is set with either option; the option only decides whether it counts later.
        CHECK(enemy.m_bAppearLatched == 1);
        s5 = 0;
        // S5 no longer matches. Option 0 evaluates again and gives 0, option 1 answers from the
        // latch and gives 1.
        CHECK(stage.Scene().CheckCharaAppear(enemy) == option);
        CHECK(enemy.m_bAppearLatched == 1);  // never cleared
    }
    // An empty list holds whatever its mode.
    enemy.m_Rec.m_vConds.clear();
    enemy.m_Rec.m_cCondCombine = 1;
    CHECK(stage.Scene().CheckCharaAppear(enemy) == 1);
}

TEST_CASE("the conditions of an item and a block test the hero's variables; a character tests its own")
{
    cStageFixture stage(kMap);
    cHero& hero = stage.Hero();
    cCharaObject& enemy = stage.Chara(0);
    const cEdCond heroVar = VarCondition(COND_CHARA_VAR, 2, OP_EQUAL, 7);
    // The same slot differs between hero and enemy, so the result tells whose variables were read.
    hero.m_Vars.At(2) = 7;
    enemy.m_Vars.At(2) = 0;

    cItemObject item;
    item.m_Rec.m_vConds.push_back(heroVar);
    CHECK(stage.Scene().CheckItemAppear(item) == 1);
    enemy.m_Rec.m_vConds.push_back(heroVar);
    CHECK(stage.Scene().CheckCharaAppear(enemy) == 0);

    cEdBlock& cell = GridBlock(1, 0);
    cell.m_vConds.push_back(heroVar);
    cell.m_cBlockType = 1;
    CHECK(CheckAppearConditions(cell) == 1);
    CHECK(cell.m_bAppearLatched == 1);
    hero.m_Vars.At(2) = 0;
    // The latch was set three lines up, yet without the option the condition is evaluated again
    // and fails.
    CHECK(CheckAppearConditions(cell) == 0);  // no latch option
    CHECK(IsBlockActive(cell, 0) == 0);
    cell.m_bCondLatch = 1;
    // The hero's variable is still 0; only the latch from the first check keeps the block active.
    CHECK(IsBlockActive(cell, 0) == 1);
    // Another cell has its own latch.
    cEdBlock& other = GridBlock(2, 0);
    // The assignment copies conditions, option and latch alike, so the latch has to be cleared to
    // give a cell that has not appeared yet.
    other = cell;
    other.m_bAppearLatched = 0;
    CHECK(CheckAppearConditions(other) == 0);
}
