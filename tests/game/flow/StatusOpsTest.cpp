// Status operations and conditions: the operator primitives with their widths, overflows and
// division by 0, the character and system statuses, operands and percentages.
#include "game/flow/StatusOps.h"
#include "game/records/GameGlobals.h"
#include "records/EdCommand.h"
#include "records/EdCond.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <climits>
#include <set>

namespace {

// The tests rely on the two characters here: the hero, and one computer character at index 0 for
// Chara(0).
const std::vector<std::string> kStatusOpsMap = {"......", ".P.E..", "######"};

// A status operation: left side status (subject, index) or variable, operator, constant operand.
cEdCommand Operation(int subject, int status, int op, int constant)
{
    // Slots left at 0 carry meaning: slot 6 at 0 makes the operand the constant in slot 7, and
    // slot 2 is the variable number used when the left side is a variable. Tests that need another
    // operand kind or a flag overwrite single slots afterwards.
    cEdCommand cmd;
    cmd.m_vParams.assign(18, 0);
    cmd.m_vParams[3] = subject;
    cmd.m_vParams[4] = status;
    cmd.m_vParams[5] = op;
    cmd.m_vParams[7] = constant;
    return cmd;
}

// The operator numbers here are comparisons, not the arithmetic of Operation: 3 holds for 25
// against 25 and fails for 26. The constant goes in uncut, unlike the byte fields, so a value such
// as 300 still reaches the check whole.
cEdCond StatusCondition(int subject, int status, int op, int constant, bool percent)
{
    cEdCond c;
    c.m_cKind = 4;
    c.m_cSubject = static_cast<uint8_t>(subject);
    c.m_cIndex = static_cast<uint8_t>(status);
    c.m_cOp = static_cast<uint8_t>(op);
    c.m_nValue = constant;
    c.m_bPercent = percent ? 1 : 0;
    return c;
}

}  // namespace

TEST_CASE("ApplyOpInt: operators, exact products, wrapping sums and division by 0")
{
    struct Case {
        const char* name;
        int field, operand, op, min, max, expected;
    };
    // Operators 0 to 6 are set, add, subtract, multiply, divide, remainder and percent; 7 stands
    // for an unknown one and leaves the field alone. Products are taken exactly and then clamped:
    // 65536 × 65536 is 2^32, whose low 32 bits are 0, yet the result is INT_MAX. Sums wrap first,
    // so INT_MAX + 1 gives INT_MIN. INT_MIN ÷ −1 would be 2^31, one above the range, and ends at
    // INT_MAX.
    const Case cases[] = {
        {"set", 5, 9, 0, 0, 100, 9},
        {"add", 30, 50, 1, 0, 100, 80},
        {"add clamps", 30, 500, 1, 0, 100, 100},
        {"sub clamps", 30, 500, 2, 0, 100, 0},
        {"mul overflow, same signs", 1000000000, 3, 3, INT_MIN, INT_MAX, INT_MAX},
        {"mul overflow, signs differ", 1000000000, -3, 3, INT_MIN, INT_MAX, INT_MIN},
        {"65536 × 65536 is the maximum, not 0", 65536, 65536, 3, INT_MIN, INT_MAX, INT_MAX},
        {"div truncates", -7, 2, 4, -100, 100, -3},
        {"div by 0", 5, 0, 4, -100, 100, 5},
        {"mod keeps the sign of the field", -7, 3, 5, -100, 100, -1},
        {"mod by 0", 5, 0, 5, -100, 100, 5},
        {"min ÷ −1", INT_MIN, -1, 4, INT_MIN, INT_MAX, INT_MAX},
        {"percent rounds", 7, 33, 6, -100, 100, 2},
        {"percent of a negative", -7, 33, 6, -100, 100, -2},
        {"add wraps without overflow", INT_MAX, 1, 1, INT_MIN, INT_MAX, INT_MIN},
        {"unknown operator", 5, 9, 7, 0, 100, 5},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // ApplyOpInt changes its first argument in place, so the constant table entry is copied
        // first.
        int32_t field = c.field;
        ApplyOpInt(field, c.operand, c.op, c.min, c.max);
        CHECK(field == c.expected);
    }
}

TEST_CASE("ApplyOpChar and ApplyOpShort cut the operand and wrap at their widths")
{
    int8_t z = 2;
    ApplyOpChar(z, 300, 1, 0, 7);  // 300 is 44 as a byte: 46, clamped
    CHECK(z == 7);
    int8_t b = 100;
    // A product is clamped before it can wrap: 100 × 2 = 200 gives 127, whereas the sum of 200
    // below becomes −56, which already lies within the bounds and stays.
    ApplyOpChar(b, 2, 3, -128, 127);
    CHECK(b == 127);
    int8_t c = 100;
    ApplyOpChar(c, 100, 1, -128, 127);  // 200 wraps to −56
    CHECK(c == -56);
    int16_t s = 30000;
    // 60000 − 65536 = −5536, which is below the minimum 0. Clamping before the wrap would have
    // given 200.
    ApplyOpShort(s, 30000, 1, 0, 200);  // wraps negative: the minimum
    CHECK(s == 0);
    int16_t d = 9;
    ApplyOpShort(d, 0, 4, 0, 200);
    CHECK(d == 9);
}

TEST_CASE("status operations on HP, maxima, bytes and the system")
{
    cStageFixture stage(kStatusOpsMap);
    cCharaObject& chara = stage.Chara(0);
    // The record's m_nHP is the maximum, m_nHp the current value; the clamp at 100 below comes
    // from the record.
    chara.m_Rec.m_nHP = 100;
    stage.Scene().m_pCurChara = &chara;
    struct Case {
        int op, constant, expected;
    };
    for (const Case& c : {Case{1, 50, 80}, Case{1, 500, 100}, Case{2, 500, 0}}) {
        CAPTURE(c.constant);
        chara.m_nHp = 30;
        stage.Scene().m_bHpCheck = 0;
        ApplyStatusOperation(chara, Operation(0, 1, c.op, c.constant));
        CHECK(chara.m_nHp == c.expected);
        CHECK(stage.Scene().m_bHpCheck == 0);  // the running character checks itself
    }
    // Through the hero's target: a character other than the running one asks for the HP check.
    cHero& hero = stage.Hero();
    // With the hero running, the changed character is no longer the running one, so its death has
    // to be requested through m_bHpCheck.
    stage.Scene().m_pCurChara = &hero;
    hero.m_pTarget = &chara;
    chara.m_nHp = 30;
    ApplyStatusOperation(hero, Operation(1, 1, 2, 500));
    CHECK(chara.m_nHp == 0);
    CHECK(stage.Scene().m_bHpCheck == 1);

    // HP 40 set to 50 % of the maximum 200.
    chara.m_Rec.m_nHP = 200;
    chara.m_nHp = 40;
    cEdCommand ofMax = Operation(0, 1, 0, 50);
    // Slot 15 turns the constant into a percentage of the maximum: 50 % of 200 is 100, while 50 %
    // of the current 40 would be 20.
    ofMax.m_vParams[15] = 1;
    ApplyStatusOperation(chara, ofMax);
    CHECK(chara.m_nHp == 100);

    chara.m_Rec.m_cZ = 2;
    // Status 6 is a byte, so 300 arrives as 44; 2 + 44 = 46 is clamped to 7.
    ApplyStatusOperation(chara, Operation(0, 6, 1, 300));
    CHECK(chara.m_Rec.m_cZ == 7);

    // The sight of a computer character is left alone; the hero's sets its sight in dots.
    chara.m_Rec.m_cViewRange = 3;
    ApplyStatusOperation(chara, Operation(0, 8, 0, 5));
    CHECK(chara.m_Rec.m_cViewRange == 3);
    // For the hero the operand 5 is multiplied by 16, giving 80 dots.
    ApplyStatusOperation(hero, Operation(0, 8, 0, 5));
    CHECK(hero.m_nSight == 80);

    // The invincible left side is skipped when asked.
    chara.m_Rec.m_cInvincible = 1;
    cEdCommand skip = Operation(0, 11, 0, 30);
    // Slot 17 asks for the skip; without it this command would set status 11, the defence, to 30.
    skip.m_vParams[17] = 1;
    ApplyStatusOperation(chara, skip);
    CHECK(chara.m_Rec.m_nDefence == 0);

    // Infinite lives never change; the score is clamped.
    g_PlayState.m_nLives = 999999;
    ApplyStatusOperation(chara, Operation(2, 4, 2, 1));
    CHECK(g_PlayState.m_nLives == 999999);
    g_PlayState.m_nLives = 3;
    ApplyStatusOperation(chara, Operation(2, 4, 2, 1));
    CHECK(g_PlayState.m_nLives == 2);
    g_PlayState.m_nScore = 999990;
    ApplyStatusOperation(chara, Operation(2, 3, 1, 100));
    CHECK(g_PlayState.m_nScore == 999999);
}

TEST_CASE("operands: random bounds in either order, a stage variable, a missing target")
{
    cStageFixture stage(kStatusOpsMap);
    cCharaObject& chara = stage.Chara(0);
    // Status 0 makes the left side a variable, with its number in slot 2.
    cEdCommand random = Operation(0, 0, 0, 0);
    random.m_vParams[2] = 1;  // character variable 1
    random.m_vParams[6] = 1;
    // The bounds are given high first, and both ends belong to the range. With 200 draws from four
    // values, missing one by chance is practically impossible.
    random.m_vParams[8] = 5;
    random.m_vParams[9] = 2;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        ApplyStatusOperation(chara, random);
        seen.insert(chara.m_Vars.At(1));
    }
    CHECK(seen == std::set<int>{2, 3, 4, 5});

    stage.Scene().m_StageVars.At(4) = 12;
    cEdCommand fromVar = Operation(0, 0, 0, 0);
    fromVar.m_vParams[2] = 2;
    fromVar.m_vParams[6] = 3;
    // Operand kind 3 is a variable: slot 10 picks the stage's variables and slot 11 the number 4.
    fromVar.m_vParams[10] = 1;
    fromVar.m_vParams[11] = 4;
    ApplyStatusOperation(chara, fromVar);
    CHECK(chara.m_Vars.At(2) == 12);

    chara.m_pTarget = nullptr;
    // The start value 1 tells the outcomes apart: an operand read as 0 would overwrite it, whereas
    // a missing target must cancel the operation.
    chara.m_Vars.At(2) = 1;
    cEdCommand ofTarget = Operation(0, 0, 0, 0);
    ofTarget.m_vParams[2] = 2;
    ofTarget.m_vParams[6] = 2;
    ofTarget.m_vParams[12] = 1;
    ApplyStatusOperation(chara, ofTarget);
    CHECK(chara.m_Vars.At(2) == 1);
}

TEST_CASE("status conditions: percentages, infinite lives, the sight operand, byte cuts")
{
    cStageFixture stage(kStatusOpsMap);
    cCharaObject& chara = stage.Chara(0);
    chara.m_Rec.m_nHP = 100;
    chara.m_nHp = 25;
    CHECK(CheckStatusCondition(StatusCondition(0, 1, 3, 25, true), chara));
    chara.m_nHp = 26;
    CHECK_FALSE(CheckStatusCondition(StatusCondition(0, 1, 3, 25, true), chara));

    g_PlayState.m_nLives = 999999;
    // Infinite lives do not match a comparison with 0, while an ordinary count of 2 matches 2.
    CHECK_FALSE(CheckStatusCondition(StatusCondition(2, 4, 0, 0, false), chara));
    g_PlayState.m_nLives = 2;
    CHECK(CheckStatusCondition(StatusCondition(2, 4, 0, 2, false), chara));

    cEdCond sight = StatusCondition(0, 1, 2, 0, false);
    sight.m_cRightKind = 2;
    sight.m_cRightIndex = 8;
    CHECK_FALSE(CheckStatusCondition(sight, chara));  // a computer character has no sight

    chara.m_Rec.m_cZ = 44;
    CHECK(CheckStatusCondition(StatusCondition(0, 6, 0, 300, false), chara));  // 300 as a byte
    // Status 40 is unknown and makes the condition hold, while a missing target makes it fail. The
    // two cases must not be merged into one default.
    CHECK(CheckStatusCondition(StatusCondition(0, 40, 0, 1, false), chara));   // unknown status
    CHECK_FALSE(CheckStatusCondition(StatusCondition(1, 1, 0, 0, false), chara));  // no target
}
