// cGameObject: clamps and their result codes, moves with the speed limit, braking, range and
// vanish tests, searches, aiming with automatic scrolling, circular motion and impacts.
#include "game/flow/CharaList.h"
#include "game/records/GameGlobals.h"
#include "game/flow/FlowEngine.h"
#include "game/stage/GameObject.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// 30 × 15 cells: x extent [320, 1280) of a padded 1600, y extent [320, 800) of a padded 1120.
std::vector<std::string> OpenStage()
{
    std::vector<std::string> rows(15, std::string(30, '.'));
    // The hero stands near the upper left corner, in cell (2, 2); the rest of the stage is empty.
    rows[2][2] = 'P';
    return rows;
}

// An object of exactly one cell, 32 × 32 without offsets, so that its right and bottom edges lie
// 31 beyond its position. The tests place it by writing m_dX and m_dY.
cGameObject Box()
{
    cGameObject object;
    object.Setup(7, 1, 0, 1, 1, nullptr, 0, 0, 0, 32, 32, 32, 32, 1, 0, 0);
    return object;
}

} // namespace

TEST_CASE("ClampX and ClampY: position and code per mode")
{
    cStageFixture stage(OpenStage());
    struct Case {
        const char* name;
        bool vertical;
        int mode;
        bool narrowRange;  // x range [384, 992), y range [352, 672)
        double pos;
        double expected;
        int code;
    };
    // The far limits are the end of the area less the object's 32: 1280 − 32 = 1248 for the stage,
    // 1600 − 32 = 1568 for the padded width, 1120 − 32 = 1088 for its height. Mode 2 holds the
    // object at the padded edge but merely reports leaving the stage or the range. ClampX uses the
    // codes 1 to 3 for both sides; ClampY adds 3 for the lower side, giving 4 to 6.
    const Case cases[] = {
        {"x 0: before the scroll range", false, 0, false, 300, 320, 0},
        {"x 0: past it", false, 0, false, 1270, 1248, 0},
        {"x 1: before the stage", false, 1, false, 300, 320, 0},
        {"x 1: past the stage", false, 1, false, 1260, 1248, 0},
        {"x 1: before the range", false, 1, true, 350, 350, 1},
        {"x 1: past the range", false, 1, true, 980, 980, 1},
        {"x 1: inside", false, 1, true, 500, 500, 0},
        {"x 2: at -3", false, 2, false, -3, 0, 3},
        {"x 2: past the padded area", false, 2, false, 1590, 1568, 3},
        {"x 2: before the stage", false, 2, false, 100, 100, 2},
        {"x 2: past the stage", false, 2, false, 1270, 1270, 2},
        {"x 2: before the range", false, 2, true, 350, 350, 1},
        {"x 2: inside", false, 2, true, 500, 500, 0},
        {"y 2: at -3", true, 2, false, -3, 0, 3},
        {"y 2: past the padded bottom", true, 2, false, 1110, 1088, 6},
        {"y 2: above the stage", true, 2, false, 100, 100, 2},
        {"y 2: below the stage", true, 2, false, 790, 790, 5},
        {"y 2: above the range", true, 2, true, 340, 340, 1},
        {"y 2: below the range", true, 2, true, 650, 650, 4},
        {"y 1: below the range", true, 1, true, 650, 650, 4},
        {"y 1: past the stage", true, 1, false, 790, 768, 0},
        {"other mode", false, 5, false, -50, -50, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        if (c.narrowRange) {
            // The range runs from the first cell to the end of the last one. For x that is 320 + 2
            // × 32 = 384 up to 320 + 21 × 32 = 992, for y 352 up to 320 + 11 × 32 = 672. The
            // object at 980 reaches past 992 and so gets code 1.
            stage.Scene().m_ScrollX.SetRange(2, 20, 1, 1);
            stage.Scene().m_ScrollY.SetRange(1, 10, 1, 1);
        } else {
            // The scene is shared by the cases, so the narrow range of an earlier one has to be
            // taken back here.
            stage.Scene().m_ScrollX.SetRange(0, 0, 0, 0);
            stage.Scene().m_ScrollY.SetRange(0, 0, 0, 0);
        }
        cGameObject object = Box();
        double& p = c.vertical ? object.m_dY : object.m_dX;
        p = c.pos;
        CHECK((c.vertical ? object.ClampY(c.mode) : object.ClampX(c.mode)) == c.code);
        CHECK(p == c.expected);
        if (c.vertical) {
            // The edges and cells must follow the position in every mode, including mode 5, which
            // clamps nothing. The shift by 5 divides by 32 and rounds down, so −50 is in cell −2,
            // where a division would give −1.
            CHECK(object.m_dBottom == c.expected + 31);
            CHECK(object.m_nCellBottom == static_cast<int>(c.expected + 31) >> 5);
        } else {
            CHECK(object.m_dRight == c.expected + 31);
            CHECK(object.m_nCellLeft == static_cast<int>(c.expected) >> 5);
        }
    }
}

TEST_CASE("MoveX holds the speed to the pass speed limit and keeps it held")
{
    cStageFixture stage(OpenStage());
    cGameObject object = Box();
    object.m_dX = 500;
    const double limit = g_StageLoadBuffer.m_dSpeedStep;
    object.m_dVX = 3 * limit;
    object.MoveX(2);
    // The limited speed is written back to the object and not just used for this one step; the
    // next move starts from the limit. For MoveY the sign is kept, so −3 × limit becomes −limit.
    CHECK(object.m_dVX == limit);
    CHECK(object.m_dX == 500 + limit);
    object.m_dVY = -3 * limit;
    object.m_dY = 500;
    object.MoveY(2);
    CHECK(object.m_dVY == -limit);
}

TEST_CASE("Decelerate moves toward 0 and stops there")
{
    cGameObject object = Box();
    object.m_dBrake = 0.5;
    // A speed smaller than the brake of 0.5 has to end at 0 and not swing past it: 0.3 gives 0,
    // not −0.2.
    const double cases[][2] = {{0.3, 0.0}, {-0.3, 0.0}, {1.0, 0.5}, {-1.0, -0.5}, {0.0, 0.0}};
    for (const auto& c : cases) {
        CAPTURE(c[0]);
        double speed = c[0];
        object.Decelerate(speed, 1);
        CHECK(speed == c[1]);
        // The comparison above takes −0.0 for 0. This check on the sign bit also rejects a
        // negative zero, which braking from −0.3 could leave behind.
        CHECK(!std::signbit(speed) == !(c[1] < 0));
    }
    double speed = 1.0;
    object.Decelerate(speed, 0);
    CHECK(speed == 1.0);
}

TEST_CASE("range tests: view, stage and vanish range")
{
    cStageFixture stage(OpenStage());
    cGameObject object = Box();
    object.m_dX = 300;
    object.m_dY = 400;
    // Mode 5 clamps nothing but still works out the edges and cells from the new position. The
    // range tests need them, so this call follows each change of m_dX or m_dY.
    object.ClampX(5);
    object.ClampY(5);
    CHECK(object.IsInView() == 1);  // the right edge 331 is in a view starting at 320
    // The object covers 300 to 331 and the stage starts at 320. With 0 it must lie wholly inside,
    // with 1 a part is enough.
    CHECK(object.IsInsideStage(0) == 0);
    CHECK(object.IsInsideStage(1) == 1);
    object.m_dX = 1000;
    object.ClampX(5);
    CHECK(object.IsInView() == 0);
    // At x = 1000 the object is to the right of the view, which ends at 320 + 640 = 960, but its
    // height is within it. With (1, 0) the horizontal position does not count against it.
    CHECK(object.IsInViewAxes(1, 0) == 1);

    cEdVanishRule rule;
    rule.m_bRight = 1;
    rule.m_nRight = 2;  // beyond 320 + 64 + 640 = 1024
    object.m_dX = 1100;
    object.ClampX(5);
    // The vanish test goes by this stored flag and does not work out the view again. At 1100 the
    // object is past the limit of 1024, yet it is kept as long as the flag is set.
    object.m_bInView = 1;
    CHECK(object.IsOutOfVanishRange(rule) == 0);  // never while in view
    object.m_bInView = 0;
    CHECK(object.IsOutOfVanishRange(rule) == 1);
    object.m_dX = 1000;
    object.ClampX(5);
    CHECK(object.IsOutOfVanishRange(rule) == 0);
    object.m_dX = 0;  // the padded area's edge counts without a switch
    object.ClampX(5);
    CHECK(object.IsOutOfVanishRange(cEdVanishRule()) == 1);
}

TEST_CASE("OverlapsWithReach")
{
    struct Case {
        int start, size, otherStart, otherEnd, margin, before, after, wholeSpan, expected;
    };
    // With a reach of 0 the object is just its centre, 100 + 16 = 116. A reach above 0 is counted
    // from its edge, so 8 gives 116 + 16 + 8 = 140. That is why 117 is missed without a reach
    // although the object itself extends over it. Touching the end of the other range counts as an
    // overlap.
    const Case cases[] = {
        {100, 32, 116, 200, 0, 0, 0, 0, 1},   // the centre itself reaches
        {100, 32, 117, 200, 0, 0, 0, 0, 0},
        {100, 32, 117, 200, 0, 0, 0, 1, 1},   // the whole span
        {100, 32, 140, 200, 0, 0, 8, 0, 1},   // centre + half + 8
        {100, 32, 141, 200, 0, 0, 8, 0, 0},
        {100, 32, 0, 96, 0, 4, 0, 0, 1},      // centre − half − 4 = 96
        {100, 32, 0, 96, 1, 4, 0, 0, 0},      // the margin shrinks the other range
    };
    for (const Case& c : cases) {
        CAPTURE(c.otherStart);
        CHECK(cGameObject::OverlapsWithReach(c.start, c.size, c.otherStart, c.otherEnd, c.margin, c.before, c.after,
                                             c.wholeSpan) == c.expected);
    }
}

TEST_CASE("AimVelocity: toward, away, and the rules of automatic scrolling")
{
    cStageFixture stage(OpenStage());
    cGameObject self = Box();
    // Values that no case expects, so a result that was never written shows up as 9.
    double vx = 9, vy = 9;
    int dir = 9;

    SUBCASE("a target at the object's own position gives no speed")
    {
        CHECK(self.AimVelocity(vx, vy, dir, nullptr, 50, 50, 50, 50, 4, 0, 0, 0) == 0);
        CHECK(vx == 0);
        CHECK(vy == 0);
        CHECK(dir == 0);
    }
    SUBCASE("a negative speed without exact flees diagonally at |speed|/sqrt 2")
    {
        // The target is to the right and above, so fleeing goes left and down. Each axis gets 2/√2
        // ≈ 1.414 whatever the real angle, and the direction 1 is the one facing left.
        self.AimVelocity(vx, vy, dir, nullptr, 50, 50, 80, 10, -2, 0, 0, 0);
        CHECK(vx == doctest::Approx(-std::sqrt(2.0)));
        CHECK(vy == doctest::Approx(std::sqrt(2.0)));
        CHECK(dir == 1);
    }
    SUBCASE("toward a point; reached when both distances are below the speed")
    {
        // The distance is 5 for the offsets 3 and 4, so a speed of 4 splits into 4 × 3/5 = 2.4 and
        // 4 × 4/5 = 3.2. It is not yet reached, because the offset 4 is not below 4; with a speed
        // of 5 both are. The last argument switches this report on.
        CHECK(self.AimVelocity(vx, vy, dir, nullptr, 0, 0, 3, 4, 4, 0, 1, 1) == 0);
        CHECK(vx == doctest::Approx(2.4));
        CHECK(vy == doctest::Approx(3.2));
        CHECK(dir == 2);
        CHECK(self.AimVelocity(vx, vy, dir, nullptr, 0, 0, 3, 4, 5, 0, 1, 1) == 1);
        CHECK(self.AimVelocity(vx, vy, dir, nullptr, 0, 0, 3, 4, 5, 0, 1, 0) == 0);
    }
    SUBCASE("the scroll speed is taken off for a target that does not scroll along")
    {
        stage.Scene().m_ScrollX.m_dSpeed = 0.5;
        stage.Scene().m_ScrollX.m_bAtEdge = 0;
        cGameObject target = Box();
        // The target does not take part in the scrolling, so the speed of 2 is reduced by the
        // scroll's 0.5 to 1.5. The old rule has the opposite sign and gives 2.5.
        self.AimVelocity(vx, vy, dir, &target, 0, 0, 10, 0, 2, 0, 1, 0);
        CHECK(vx == doctest::Approx(1.5));
        self.AimVelocity(vx, vy, dir, nullptr, 0, 0, 10, 0, 2, 0, 1, 0);
        CHECK(vx == doctest::Approx(2));  // no target: nothing changes
        g_System.m_bOldAutoScrollMove = 1;
        self.AimVelocity(vx, vy, dir, &target, 0, 0, 10, 0, 2, 0, 1, 0);
        CHECK(vx == doctest::Approx(2.5));  // the old rule adds it
        // g_System is global and this test keeps no copy of it, so the switch is put back by hand.
        g_System.m_bOldAutoScrollMove = 0;
    }
    SUBCASE("a target drifting with the scroll is intercepted")
    {
        stage.Scene().m_ScrollX.m_dSpeed = 0.5;
        stage.Scene().m_ScrollX.m_bAtEdge = 0;
        cGameObject target = Box();
        target.m_bScrollSync = 1;
        CHECK(self.AimVelocity(vx, vy, dir, &target, 0, 0, 100, 40, 3, 0, 1, 0) == 0);
        REQUIRE(std::isfinite(vx));
        REQUIRE(std::isfinite(vy));
        CHECK(std::hypot(vx, vy) == doctest::Approx(3));
        // The time until both meet on the x axis, from the gap of 100 and the difference of the
        // speeds. It solves (100 + 0.5t)² + 40² = (3t)², about 42.6, with vx ≈ 2.85 and vy ≈ 0.94.
        // Within that time the object must cover the 100 plus the target's drift, and the 40 on
        // the other axis.
        const double t = (0 - 100) / (0.5 - vx);
        CHECK(vx * t == doctest::Approx(100 + 0.5 * t));
        CHECK(vy * t == doctest::Approx(40));
    }
    SUBCASE("a target that drifts away faster than the speed gives 0 on the solved axis, never NaN")
    {
        // At 5 against a speed of 1 there is no meeting point: (100 + 5t)² + 50² = t² has no real
        // solution. A square root taken of the negative term would give NaN, which would then
        // spread into the object's position.
        stage.Scene().m_ScrollX.m_dSpeed = 5;
        stage.Scene().m_ScrollX.m_bAtEdge = 0;
        cGameObject target = Box();
        target.m_bScrollSync = 1;
        CHECK(self.AimVelocity(vx, vy, dir, &target, 0, 0, 100, 50, 1, 0, 1, 0) == 0);
        CHECK(vx == 0);
        CHECK(std::isfinite(vy));
    }
}

TEST_CASE("circular motion wraps its phase once at 360 × passes")
{
    cStageFixture stage(OpenStage());
    cGameObject object = Box();
    for (int level : {1, 4}) {
        g_StageLoadBuffer.SetHitLevel(level);
        const double p = g_StageLoadBuffer.m_dHitDivision;
        // A full circle is 360 × p. One step adds p, so 359.5p becomes 360.5p and wraps to 0.5p.
        double phase = 359.5 * p;
        object.CircleMotionDelta(32, 1, phase, p, 0);
        CHECK(phase == doctest::Approx(0.5 * p));
        phase = 0;
        // The speed of 2 scales the distance and not the phase, which still advances by p. At
        // phase 0 the motion is at its fastest: radius 32 × 2 degrees in radians (0.01745… each),
        // shared among p passes. The acceleration at that phase is 0.
        const double delta = object.CircleMotionDelta(32, 2, phase, p, 0);
        CHECK(delta == doctest::Approx(32 * 2 * 0.017453292519943295 / p));
        CHECK(phase == p);
        phase = 0;
        CHECK(object.CircleMotionAccel(32, 2, phase, p, 0) == doctest::Approx(0));
    }
    // The hit level belongs to the global load buffer, so the 4 of the last round must not remain
    // for other tests.
    g_StageLoadBuffer.SetHitLevel(1);
}

TEST_CASE("ImpactVelocity: nothing for strength 0, 0 for no direction, shared by the axes")
{
    cStageFixture stage(OpenStage());
    double vx = 7, vy = 8;
    // Strength 0 leaves the speeds as they were, while a strength without a direction overwrites
    // both with 0. The starting values 7 and 8 make the difference visible.
    cGameObject::ImpactVelocity(vx, vy, 0, 1, 1);
    CHECK(vx == 7);
    CHECK(vy == 8);
    cGameObject::ImpactVelocity(vx, vy, 4, 0, 0);
    CHECK(vx == 0);
    CHECK(vy == 0);
    cGameObject::ImpactVelocity(vx, vy, 4, -3, 0);
    // This is the v for which v(v + 1)/2 = 64, about 10.8. The −3 gives only the sign, not the
    // size. On two axes each gets the v for half of that, 32, about 7.5, and the negative strength
    // turns both round.
    CHECK(vx == doctest::Approx(-(std::sqrt(513.0) - 1) / 2));
    CHECK(vy == 0);
    cGameObject::ImpactVelocity(vx, vy, -4, 2, 2);
    CHECK(vx == doctest::Approx(-(std::sqrt(257.0) - 1) / 2));
    CHECK(vx == vy);
}

TEST_CASE("searches: ties go to the earlier character; scopes and filters")
{
    cStageFixture stage({"P.....", "E...E.", "......", "E....."});
    std::list<cCharaObject*> charas;
    for (cCharaObject& chara : g_Charas) {
        // The search for the nearest asks for presence and uses the screen rectangles, so both
        // have to be set before the list is used.
        chara.m_bPresent = 1;
        chara.UpdateScreenRect();
        charas.push_back(&chara);
    }
    cCharaObject& a = stage.Chara(0);  // (0, 1)
    cCharaObject& b = stage.Chara(1);  // (4, 1)
    cCharaObject& c = stage.Chara(2);  // (0, 3)
    const int y = a.CentreY();
    // Exactly halfway between a and b in their row, so both are equally far away and the order of
    // the list alone decides. Reversing the list must change the answer from a to b.
    const int x = (a.CentreX() + b.CentreX()) / 2;
    CHECK(cGameObject::FindNearestChara(x, y, charas, 1, 0, 0, 0, 0, 0, 0, 0) == &a);
    charas.reverse();
    CHECK(cGameObject::FindNearestChara(x, y, charas, 1, 0, 0, 0, 0, 0, 0, 0) == &b);
    charas.reverse();

    c.m_bInView = 1;
    // Scope 1 takes in every character and 2 those in view. Scope 0 prefers those in view, here c
    // although a is nearer, and falls back to the rest when there are none. An unknown scope such
    // as 3 finds nobody.
    CHECK(cGameObject::FindNearestChara(x, y, charas, 2, 0, 0, 0, 0, 0, 0, 0) == &c);
    CHECK(cGameObject::FindNearestChara(x, y, charas, 0, 0, 0, 0, 0, 0, 0, 0) == &c);
    c.m_bInView = 0;
    CHECK(cGameObject::FindNearestChara(x, y, charas, 2, 0, 0, 0, 0, 0, 0, 0) == nullptr);
    CHECK(cGameObject::FindNearestChara(x, y, charas, 0, 0, 0, 0, 0, 0, 0, 0) == &a);
    CHECK(cGameObject::FindNearestChara(x, y, charas, 3, 0, 0, 0, 0, 0, 0, 0) == nullptr);

    a.m_Rec.m_cInvincible = 2;
    b.m_bDead = 1;
    // With this filter on, a drops out as a character that shots pass through and b as dead, which
    // leaves c although it is farther away.
    CHECK(cGameObject::FindNearestChara(x, y, charas, 1, 0, 0, 0, 0, 1, 0, 0) == &c);
    b.m_bDead = 0;
    b.m_Rec.m_cCharaId = 5;
    CHECK(cGameObject::FindCharaById(charas, 1, 5, 0, 0, 0, 0, 0) == &b);
    a.m_bPresent = 0;  // the first-found search does not ask for presence
    CHECK(cGameObject::FindCharaById(charas, 0, 0, 0, 0, 0, 0, 0) == &a);
    // Leaves out the character whose m_nId is given last, here a. The next one in the list is b,
    // which is returned although its id is 5, so with these zeros the id is not compared.
    CHECK(cGameObject::FindCharaById(charas, 0, 0, 1, 0, 0, 0, a.m_nId) == &b);
}

TEST_CASE("Setup and the fly modes")
{
    cGameObject object;
    object.Setup(3, 1, 0, 2, 5, nullptr, 0, 4, 6, 24, 26, 32, 32, 0, 3, -2);
    CHECK(object.m_nLife == 2147483647);
    CHECK(object.m_nBaseOffX == 4);
    CHECK(object.m_nBaseHeight == 26);
    CHECK(object.m_nCopyNo == -2);
    CHECK(object.GetDirSign() == -1);
    // Each row is the mode, then the m_bFly and the m_nBlockHit it must set. Mode 3 comes last on
    // purpose: the unknown mode 7 below has to leave its values 1 and 2 in place.
    const int modes[][3] = {{0, 0, 1}, {1, 1, 0}, {2, 1, 1}, {3, 1, 2}};
    for (const auto& m : modes) {
        object.SetFlyMode(m[0]);
        CHECK(object.m_bFly == m[1]);
        CHECK(object.m_nBlockHit == m[2]);
    }
    object.SetFlyMode(7);  // no change
    CHECK(object.m_bFly == 1);
    CHECK(object.m_nBlockHit == 2);
}

TEST_CASE("moving toward a point on one axis, the target point of a movement and the stop at it")
{
    cStageFixture stage(OpenStage());
    cHero& hero = stage.Hero();
    hero.UpdateScreenRect();
    double vx = 0, vy = 5;
    int dir = 0;
    // The point lies 10 to the left, so the speed is −2 and the direction 1. The speed on the
    // other axis is cleared, which is why vy starts at 5.
    CHECK(hero.VelocityTowardX(vx, vy, dir, nullptr, 100, 90, 2, 0, 1) == 0);
    CHECK(dir == 1);
    CHECK(vx == -2);
    CHECK(vy == 0);
    // The remaining 1.5 is less than the speed of 2, so the point counts as reached. The direction
    // is still turned toward it.
    CHECK(hero.VelocityTowardX(vx, vy, dir, nullptr, 100, 101.5, 2, 0, 1) == 1);
    CHECK(dir == 2);
    // The two speeds change places in the call: the first argument is the axis being moved, the
    // second the one that is cleared.
    CHECK(hero.VelocityTowardY(vy, vx, dir, nullptr, 100, 50, 3, 0, 0) == 0);
    CHECK(vy == -3);
    CHECK(dir == 0);

    cEdCommand command;
    cEdMove& move = command.NewMove();
    cCommandInst inst;
    inst.m_pCommand = &command;
    inst.m_nTargetOffX = 40;
    inst.m_nTargetOffY = -8;
    // The value −1 marks a coordinate that was not written. A movement limited to one axis must
    // leave the other variable untouched.
    double x = -1, y = -1;
    hero.GetMoveTargetPoint(x, y, inst);
    CHECK(x == hero.CentreX() + 40);
    CHECK(y == hero.CentreY() - 8);
    move.m_bNoVertical = 1;  // x only
    x = y = -1;
    hero.GetMoveTargetPoint(x, y, inst);
    CHECK(x == hero.CentreX() + 40);
    CHECK(y == -1);
    move.m_bNoVertical = 0;
    move.m_bNoHorizontal = 1;  // y only
    x = y = -1;
    hero.GetMoveTargetPoint(x, y, inst);
    CHECK(x == -1);
    CHECK(y == hero.CentreY() - 8);

    // Reaching the point with "目標座標に着くまで実行" puts the centre on it and stops.
    move.m_bUntilTarget = 1;
    // The point is 3 and 2 away, about 3.6 in all, and a full step of 6 would go past it. The
    // object must move by exactly the remaining 3 on x and then have no speed.
    inst.m_dSpeed = 6;
    const double tx = hero.CentreX() + 3, ty = hero.CentreY() + 2;
    const double x0 = hero.m_dX;
    hero.MoveToward(inst, nullptr, tx, ty, 0, 1);
    CHECK(hero.m_dX == x0 + 3);
    CHECK(inst.m_dVelX == 0);
    CHECK(inst.m_dVelY == 0);
}

TEST_CASE("ToPerFrame and the DirectDraw second copies of shot surfaces")
{
    cStageFixture stage(OpenStage(), 2);
    CHECK(cGameObject::ToPerFrame(120) == doctest::Approx(1.0));
    // No surface has a DirectDraw part here: the first copy is missing, so the second is used;
    // a missing second copy keeps the first.
    CHECK(cGameObject::EffectSurfaceIndex(20, 0) == 38);
    CHECK(cGameObject::EffectSurfaceIndex(20, 1) == 20);
}

TEST_CASE("FindNearest leaves out characters that shots pass through and, with the stage option, those out of view")
{
    cStageFixture stage({"P.E.E."});
    std::list<cCharaObject*> charas;
    for (cCharaObject& chara : g_Charas) {
        chara.m_bPresent = 1;
        chara.UpdateScreenRect();
        charas.push_back(&chara);
    }
    cHero& hero = stage.Hero();
    hero.UpdateScreenRect();
    g_StageLoadBuffer.m_bNoDamageOffscreen = 0;
    CHECK(hero.FindNearest(charas) == &stage.Chara(0));
    // The nearer enemy, two cells away, drops out, so the one four cells away is found.
    stage.Chara(0).m_Rec.m_cInvincible = 2;
    CHECK(hero.FindNearest(charas) == &stage.Chara(1));
    // With the option on, both enemies are out: one still by the filter above, the other because
    // its m_bInView is 0. Setting that flag alone brings the second one back.
    g_StageLoadBuffer.m_bNoDamageOffscreen = 1;
    CHECK(hero.FindNearest(charas) == nullptr);  // none is in view
    stage.Chara(1).m_bInView = 1;
    CHECK(hero.FindNearest(charas) == &stage.Chara(1));
    g_StageLoadBuffer.m_bNoDamageOffscreen = 0;
}
