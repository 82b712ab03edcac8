// Flow conditions and the look-up by serial id: state, flag and distance conditions on the
// fixture's characters, the comparison and percentage helpers.
#include "game/flow/FlowConditions.h"

#include "game/flow/CharaList.h"
#include "game/flow/ObjectLookup.h"
#include "game/records/GameGlobals.h"
#include "records/EdCond.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <iterator>
#include <string>

namespace {

// The two E cells supply Chara(0) and Chara(1), both needed by the look-up case; P is the hero.
const std::vector<std::string> kFlowConditionsMap = {"........", ".P.E..E.", "########"};

// Fields not passed here keep what cEdCond starts with, so a state condition must also fill
// m_sVarIndex: there it holds the value to compare with, not an index.
cEdCond Cond(uint8_t kind, uint8_t subject, uint8_t index, uint8_t op)
{
    cEdCond c;
    c.m_cKind = kind;
    c.m_cSubject = subject;
    c.m_cIndex = index;
    c.m_cOp = op;
    return c;
}

// The op field of a distance condition carries the inside/outside choice. One hbl is 16 dots, as
// the circle case shows: 2 hbl reach exactly 32.
cEdCond Distance(uint8_t axis, int hbl, uint8_t outside = 0)
{
    cEdCond c = Cond(7, 0, 0, outside);
    c.m_cAxis = axis;
    c.m_nValue = hbl;
    return c;
}

}  // namespace

TEST_CASE("CompareByOp over the six operators and an unknown one; PercentRound rounds away from zero")
{
    // Rows are op 0 to 6: equal, not equal, at least, at most, greater, less, and an op outside
    // the range, which is false for each pair.
    const int expected[7][3] = {
        // a < b, a == b, a > b
        {0, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 0}, {0, 0, 1}, {1, 0, 0}, {0, 0, 0},
    };
    for (int op = 0; op < 7; ++op) {
        CAPTURE(op);
        CHECK(CompareByOp(1, 2, op) == expected[op][0]);
        CHECK(CompareByOp(2, 2, op) == expected[op][1]);
        CHECK(CompareByOp(3, 2, op) == expected[op][2]);
    }
    // 50 % of 7 is 3.5 and becomes 4, -3.5 becomes -4 and 16.5 becomes 17: a half moves away from
    // zero on both sides. The exact results 3 and 0 stay as they are.
    CHECK(PercentRound(7, 50) == 4);
    CHECK(PercentRound(-7, 50) == -4);
    CHECK(PercentRound(6, 50) == 3);
    CHECK(PercentRound(33, 50) == 17);
    CHECK(PercentRound(0, 50) == 0);
}

TEST_CASE("state conditions: the record's states, 消滅 never, a missing target never, the scroll speeds")
{
    cStageFixture stage(kFlowConditionsMap);
    cCharaObject& chara = stage.Chara(0);
    chara.m_Rec.m_cGiant = 3;
    chara.m_Rec.m_bTransparent = 1;
    // Index 5 reads the giant size: 3 = 3 holds under op 0 and fails under op 1.
    cEdCond c = Cond(5, 0, 5, 0);
    c.m_sVarIndex = 3;
    CHECK(chara.CheckStateCondition(c) == 1);
    c.m_cOp = 1;
    CHECK(chara.CheckStateCondition(c) == 0);
    c = Cond(5, 0, 1, 2);
    c.m_sVarIndex = 1;
    CHECK(chara.CheckStateCondition(c) == 1);
    c = Cond(5, 0, 0, 1);  // 消滅 "でない"
    CHECK(chara.CheckStateCondition(c) == 0);
    // Index 7 answers 0 even under "not equal", as index 0 does above; negating turns neither into
    // a match.
    c = Cond(5, 0, 7, 1);
    CHECK(chara.CheckStateCondition(c) == 0);
    // Subject 1 is the target. With none set, "giant size is not 3" still gives 0: a missing
    // target fails the condition instead of counting as different.
    c = Cond(5, 1, 5, 1);
    chara.m_pTarget = nullptr;
    CHECK(chara.CheckStateCondition(c) == 0);
    chara.m_pTarget = &stage.Hero();
    c.m_sVarIndex = 3;
    CHECK(chara.CheckStateCondition(c) == 1);  // the hero's giant size is not 3

    // Subject 2 reads the stage's scroll speeds, not a character: index 0 is X (10 >= 10), index 1
    // is Y (-4 < -3, so the sign counts), and index 2 gives 0.
    g_StageLoadBuffer.m_nAutoScrollX = 10;
    g_StageLoadBuffer.m_nAutoScrollY = -4;
    c = Cond(5, 2, 0, 2);
    c.m_sVarIndex = 10;
    CHECK(chara.CheckStateCondition(c) == 1);
    c = Cond(5, 2, 1, 5);
    c.m_sVarIndex = -3;
    CHECK(chara.CheckStateCondition(c) == 1);
    c.m_cIndex = 2;
    CHECK(chara.CheckStateCondition(c) == 0);
    // g_StageLoadBuffer is global, so the speeds go back to 0 for the cases that follow.
    g_StageLoadBuffer.m_nAutoScrollX = g_StageLoadBuffer.m_nAutoScrollY = 0;
}

TEST_CASE("flag conditions: facing, standing on a block, negation, a missing target")
{
    cStageFixture stage(kFlowConditionsMap);
    cCharaObject& chara = stage.Chara(0);
    struct Case {
        std::string name;
        int right, fly, riding, jumping, airborne;
        uint8_t which;
        int expected;
    };
    // Flags 0 and 1 are facing left and right, 2 is standing on a block. Jumping or being airborne
    // breaks flag 2, riding makes up for airborne, and flying overrules riding.
    const Case cases[] = {
        {"left facing", 0, 0, 0, 0, 0, 0, 1},
        {"left facing, faces right", 1, 0, 0, 0, 0, 0, 0},
        {"right facing", 1, 0, 0, 0, 0, 1, 1},
        {"on ground", 0, 0, 0, 0, 0, 2, 1},
        {"jumping", 0, 0, 0, 1, 0, 2, 0},
        {"airborne", 0, 0, 0, 0, 1, 2, 0},
        {"airborne but riding", 0, 0, 1, 0, 1, 2, 1},
        {"flying", 0, 1, 1, 0, 0, 2, 0},
        {"unknown flag", 0, 0, 0, 0, 0, 4, 0},
    };
    for (const Case& k : cases) {
        INFO(k.name);
        chara.m_bRight = k.right;
        chara.m_bFly = k.fly;
        chara.m_bRiding = k.riding;
        chara.m_bJumping = k.jumping;
        chara.m_bAirborne = k.airborne;
        CHECK(chara.CheckFlagCondition(Cond(6, 0, k.which, 0)) == k.expected);
        if (k.which != 4)
            CHECK(chara.CheckFlagCondition(Cond(6, 0, k.which, 1)) == !k.expected);
    }
    // Without a target both the plain and the negated test give 0, so op 1 is not a mere flip of
    // the final result.
    chara.m_pTarget = nullptr;
    CHECK(chara.CheckFlagCondition(Cond(6, 1, 0, 0)) == 0);
    CHECK(chara.CheckFlagCondition(Cond(6, 1, 0, 1)) == 0);
}

TEST_CASE("distance conditions by axis: d = 0, one-sided reach, the circle at exactly d")
{
    cStageFixture stage(kFlowConditionsMap);
    cCharaObject& chara = stage.Chara(0);
    cHero& hero = stage.Hero();
    struct Case {
        std::string name;
        uint8_t axis;
        int hbl;
        int right;
        int dx;  // the hero's left edge from the character's
        int expected;
    };
    // The offsets fit a centre at 16 and half a width of 16. 横 reaches 16 + 16 + d, so 32 at d =
    // 0, with the end itself included. 前 with 1 hbl reaches 48 ahead, and the hero must not lie
    // wholly behind the centre: at -16 its right edge only touches 16, which fails. 円 with 2 hbl
    // allows 32 between the centres.
    const Case cases[] = {
        {"横 d=0, overlapping by one dot", 0, 0, 1, 31, 1},
        {"横 d=0, at the far end (c + h)", 0, 0, 1, 32, 1},
        {"横 d=0, beyond the far end", 0, 0, 1, 33, 0},
        {"横 d=0, left side", 0, 0, 1, -31, 1},
        {"前 d=0, hero holds the centre", 1, 0, 1, 16, 1},
        {"前 d=0, just past the centre", 1, 0, 1, 17, 0},
        {"前 d=0, other side of the centre", 1, 0, 1, -15, 1},
        {"前 d=0, left of the centre", 1, 0, 1, -16, 0},
        {"前 1 hbl facing right, ahead", 1, 1, 1, 48, 1},
        {"前 1 hbl facing right, beyond", 1, 1, 1, 49, 0},
        {"前 1 hbl facing right, behind", 1, 1, 1, -16, 0},
        {"前 1 hbl facing left, ahead", 1, 1, 0, -47, 1},
        {"前 1 hbl facing left, behind", 1, 1, 0, 17, 0},
        {"後 1 hbl facing right, behind", 2, 1, 1, -47, 1},
        {"後 1 hbl facing right, ahead", 2, 1, 1, 17, 0},
        {"円 2 hbl at exactly 32", 6, 2, 1, 32, 1},
        {"円 2 hbl at 33", 6, 2, 1, 33, 0},
    };
    for (const Case& k : cases) {
        INFO(k.name);
        chara.m_bRight = k.right;
        hero.m_dX = chara.m_dX + k.dx;
        hero.m_dY = chara.m_dY;
        // The new position is only in m_dX and m_dY until this call brings the screen rectangle up
        // to date.
        hero.UpdateScreenRect();
        CHECK(chara.CheckDistanceCondition(Distance(k.axis, k.hbl)) == k.expected);
        // Outside is the exact complement of inside, at the boundary offsets too.
        CHECK(chara.CheckDistanceCondition(Distance(k.axis, k.hbl, 1)) == !k.expected);
    }
    // The hero is now 40 dots lower: the reach of 32 at d = 0 falls short, while 1 hbl reaches 48.
    hero.m_dX = chara.m_dX;
    hero.m_dY = chara.m_dY + 40;
    hero.UpdateScreenRect();
    CHECK(chara.CheckDistanceCondition(Distance(3, 0)) == 0);
    CHECK(chara.CheckDistanceCondition(Distance(3, 1)) == 1);
    chara.m_bRight = 1;
    CHECK(chara.CheckDistanceCondition(Distance(4, 1)) == 1);  // 前Y faces down when facing right
    CHECK(chara.CheckDistanceCondition(Distance(5, 1)) == 0);

    // "Outside 5 hbl" could be taken as true for a target that is not there, but the result is 0;
    // subject 2 gives 0 as well.
    cEdCond target = Distance(0, 5, 1);
    target.m_cSubject = 1;
    chara.m_pTarget = nullptr;
    CHECK(chara.CheckDistanceCondition(target) == 0);
    target.m_cSubject = 2;
    CHECK(chara.CheckDistanceCondition(target) == 0);
}

TEST_CASE("FindObjectById: the hero wins a tie, items are not searched, a removed character is gone")
{
    cStageFixture stage(kFlowConditionsMap);
    stage.Hero().m_nId = 5;
    stage.Chara(0).m_nId = 5;
    stage.Chara(1).m_nId = 7;
    // No other object here has id 9, so the null result below shows that g_Items is not consulted.
    g_Items.emplace_back();
    g_Items.back().m_nId = 9;
    CHECK(FindObjectById(5) == &stage.Hero());
    CHECK(FindObjectById(7) == &stage.Chara(1));
    CHECK(FindObjectById(9) == nullptr);
    CHECK(FindObjectById(8) == nullptr);
    // The second list entry is Chara(1), the owner of id 7; no reference to it may be used after
    // the erase.
    EraseChara(std::next(g_Charas.begin()));
    CHECK(FindObjectById(7) == nullptr);
    g_Items.clear();
}
