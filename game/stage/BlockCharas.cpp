// Block characters: collision of one object with every block character of the stage, riding a
// carrier, re-resolution along one axis and the overlap queries.
#include "game/flow/CharaBase.h"
#include "game/flow/CharaList.h"
#include "game/flow/FlowEngine.h"
#include "game/stage/BlockCollision.h"
#include "game/stage/Hero.h"
#include "game/stage/StageBlocks.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageTiming.h"

#include <initializer_list>

namespace {

// An inclusive rectangle in stage dots.
struct Rect {
    // Both ends belong to the rectangle, so one that runs from 64 to 95 is 32 dots wide. Size sums
    // therefore add 1, and a far edge is the start plus the size minus 1.
    double x0, y0, x1, y1;
};

Rect Body(const cCharaBase& c)
{
    return {c.m_dX, c.m_dY, c.m_dRight, c.m_dBottom};
}

Rect PrevBody(const cCharaBase& c)
{
    // m_SavedRect is read as left, top, right, bottom. Visit compares this earlier body with the
    // current one to tell from which side the contact came.
    return {c.m_SavedRect[0], c.m_SavedRect[1], c.m_SavedRect[2], c.m_SavedRect[3]};
}

bool Overlap(const Rect& a, const Rect& b)
{
    // Equal edges count as overlap. A body ending at 95 misses one starting at 96, which is why a
    // flush placement ends one dot short of the neighbour.
    return a.x0 <= b.x1 && a.x1 >= b.x0 && a.y0 <= b.y1 && a.y1 >= b.y0;
}

bool Contains(const Rect& r, double x, double y)
{
    return Overlap(r, {x, y, x, y});
}

struct Size {
    double w = 0, h = 0;
};

// How far a (the object) and b (the block character) overlap on each axis; 0 × 0 apart.
Size OverlapSize(const Rect& a, const Rect& b)
{
    // A width of 0 is reserved for "apart": rectangles that overlap give at least 1 on both axes,
    // so callers test w alone.
    if (!Overlap(a, b))
        return {};
    Size s;
    // If b begins to the right of a's left edge, the width runs from b's left to a's right: a
    // 0..31 and b 20..51 give 12. Otherwise it runs from a's left to b's right and can exceed a's
    // own width: a 10..20 inside b 0..100 gives 91. The height follows the same rule, and the
    // tests in Visit depend on these values.
    s.w = a.x1 >= b.x0 && b.x0 > a.x0 ? a.x1 - b.x0 + 1 : b.x1 - a.x0 + 1;
    s.h = a.y1 >= b.y0 && b.y0 > a.y0 ? a.y1 - b.y0 + 1 : b.y1 - a.y0 + 1;
    return s;
}

// A new position offered by block characters, the largest or the smallest kept, with the
// block character that gave it.
struct Candidate {
    // m_dValue and m_pBy mean something only once m_bSet is true; the code that applies a
    // candidate checks the flag before it follows the pointer.
    bool m_bSet = false;
    double m_dValue = 0;
    cCharaBase* m_pBy = nullptr;
    void Keep(double value, cCharaBase& by, bool largest)
    {
        // Keeping the extreme value clears every character that made an offer: with left offers of
        // 64 and 96, 96 is kept. On a tie the earlier character in g_Charas stays.
        if (m_bSet && (largest ? value <= m_dValue : value >= m_dValue))
            return;
        m_bSet = true;
        m_dValue = value;
        m_pBy = &by;
    }
};

cCharaBase* FindById(int id)
{
    // A plain search by id that does not ask whether the character is live or a block; callers
    // that care add IsLiveBlockChara. Null means that no character has the id.
    for (cCharaObject& c : g_Charas) {
        if (c.m_nId == id)
            return &c;
    }
    return nullptr;
}

// The corner cells of the object's body moved to top y hold a block for it.
bool BlockInCornersAtY(cCharaBase& object, double y)
{
    // Shifting by 5 turns dots into 32-dot cells. For y = 70 and height 40 the rows are 70 >> 5 =
    // 2 and 109 >> 5 = 3. The columns come from the object's current cells, so m_dX must not have
    // changed without them.
    const int top = static_cast<int>(y) >> 5;
    const int bottom = static_cast<int>(y + object.m_nHeight - 1) >> 5;
    const int cell = g_pStageScene->FindCornerBlock(object.m_nCellLeft, top, object.m_nCellRight, bottom, object.m_nForce);
    return IsBlockActive(g_StageBlocks.At(cell), object.m_nForce) != 0;
}

bool OverlapsOtherAt(cCharaBase& object, const Rect& r, int excludedId)
{
    // IsLiveBlockChara already leaves out the object itself, so excludedId is there to leave out a
    // second character, such as the pusher in ApplyHead.
    for (cCharaObject& x : g_Charas) {
        if (x.m_nId != excludedId && IsLiveBlockChara(x, object) && Overlap(r, Body(x)))
            return true;
    }
    return false;
}

void SetJumpStateAsHitAbove(cCharaBase& object)
{
    object.m_bJumpStarted = object.m_bJumping = object.m_bCeilingHit = 1;
}

void RecordCarrier(cCharaBase& object, const cCharaBase& carrier)
{
    // The position is stored with the id because RideOnCharacter moves the rider by the carrier's
    // displacement since this record. Changing one without the other would give a jump.
    object.m_nCarrierId = carrier.m_nId;
    object.m_CarrierPrevX = carrier.m_dX;
    object.m_CarrierPrevY = carrier.m_dY;
}

// The candidates of one collision call.
struct Candidates {
    // Named after the side of the object that was touched. Left and Right hold a new m_dX, Land
    // and Head a new m_dY.
    Candidate m_Left, m_Right, m_Land, m_Head;
    bool BothSides() const { return m_Left.m_bSet && m_Right.m_bSet; }
    bool Any() const { return m_Left.m_bSet || m_Right.m_bSet || m_Land.m_bSet || m_Head.m_bSet; }
};

// A flyer that collides with (or dies on) blocks: the wider overlap is vertical, the taller one
// sideways; a pusher that moves away is resolved along the other axis instead.
int CollideFlying(StageScene& scene, cCharaBase& o)
{
    Candidates c;
    bool touched = false;
    for (cCharaObject& x : g_Charas) {
        // The object is not moved inside this loop, so every character is measured against the
        // same body and the list order matters only for ties.
        if (!IsLiveBlockChara(x, o) || !Overlap(Body(o), Body(x)))
            continue;
        touched = true;
        const Size s = OverlapSize(Body(o), Body(x));
        // An overlap 20 wide and 3 high counts as vertical; equal sizes go to the sideways branch.
        // The edge strips leave out one dot at each end so that a touch at the very corner does
        // not count for the other axis.
        if (s.w > s.h) {
            if (Overlap(Body(x), {o.m_dX + 1, o.m_dY, o.m_dRight - 1, o.m_dY})) {
                o.m_bContactU = 1;
                c.m_Head.Keep(x.m_dBottom + 1, x, true);
            }
            if (Overlap(Body(x), {o.m_dX + 1, o.m_dBottom, o.m_dRight - 1, o.m_dBottom})) {
                o.m_bContactD = 1;
                c.m_Land.Keep(x.m_dY - o.m_nHeight, x, false);
            }
        } else {
            if (Overlap(Body(x), {o.m_dX, o.m_dY + 1, o.m_dX, o.m_dBottom - 1})) {
                o.m_bContactL = 1;
                c.m_Left.Keep(x.m_dRight + 1, x, true);
            }
            if (Overlap(Body(x), {o.m_dRight, o.m_dY + 1, o.m_dRight, o.m_dBottom - 1})) {
                o.m_bContactR = 1;
                c.m_Right.Keep(x.m_dX - o.m_nWidth, x, false);
            }
        }
    }
    // The flows start before any push and before the death test, so they also run for a flyer that
    // is about to die.
    if (touched)
        o.StartFlowsByTrigger(TRIGGER_HIT_BLOCK_CHARA);
    // A flyer that dies on blocks is never pushed. It needs an edge contact to get the result 2;
    // an overlap that touched none of the tested edge strips gives 0.
    if (DiesOnBlocks(o))
        return c.Any() ? 2 : 0;
    if (c.m_Left.m_bSet) {
        o.m_dInertiaX = 0;
        // The push is skipped only when the character on the left moves left while the object does
        // not: with speeds -2 and 1 the contact is dropped and the overlap is resolved vertically
        // instead. The right side mirrors this test.
        if (c.m_Left.m_pBy->m_dVX >= 0 || o.m_dVX < 0) {
            o.m_dX = c.m_Left.m_dValue;
            o.m_bTurnRequest = 1;
            o.OnMoveX();
        } else {
            o.m_bContactL = 0;
            scene.PushOutOfBlockCharas(o, 1);
        }
    }
    if (c.m_Right.m_bSet) {
        o.m_dInertiaX = 0;
        if (c.m_Right.m_pBy->m_dVX > 0 && o.m_dVX <= 0) {
            o.m_bContactR = 0;
            scene.PushOutOfBlockCharas(o, 1);
        } else {
            // Applied after the left side, so when both sides offer a position the right one
            // stands.
            o.m_dX = c.m_Right.m_dValue;
            o.m_bTurnRequest = 1;
            o.OnMoveX();
        }
    }
    if (c.m_Head.m_bSet) {
        o.m_dInertiaY = 0;
        // The same rule turned to the vertical axis: a character above that rises while the object
        // does not rise is moving away, and the object is then pushed out sideways.
        if (c.m_Head.m_pBy->m_dVY >= 0 || o.m_dVY < 0) {
            o.m_dY = c.m_Head.m_dValue;
            o.OnMoveY();
        } else {
            o.m_bContactU = 0;
            scene.PushOutOfBlockCharas(o, 0);
        }
    }
    if (c.m_Land.m_bSet) {
        o.m_dInertiaY = 0;
        // A character below that sinks while the object does not sink is moving away, so the
        // object is not set on top of it.
        if (c.m_Land.m_pBy->m_dVY > 0 && o.m_dVY <= 0) {
            o.m_bContactD = 0;
            scene.PushOutOfBlockCharas(o, 0);
            return 0;
        }
        o.m_dY = c.m_Land.m_dValue;
        o.OnMoveY();
    }
    return 0;
}

// The walking collision, one call.
class cWalkingCollision {
public:
    cWalkingCollision(StageScene& scene, cCharaBase& o) : m_Scene(scene), m_O(o) {}
    int Run();

private:
    void Visit(cCharaBase& x);
    void OfferLand(cCharaBase& x);
    void OfferSide(cCharaBase& x, bool right);
    bool EdgeTouches(const cCharaBase& x, bool right, bool upperHalf) const;
    void ApplyLand();
    void ApplyHead();
    void ApplySides();
    void PutUnderFirstAbove();
    void Nudge();
    void KeepRiding();

    StageScene& m_Scene;
    cCharaBase& m_O;
    // Visit only gathers offers here and sets flags; the Apply methods move the object once all
    // characters have been seen.
    Candidates m_C;
    bool m_bTouched = false;
    // Set by ApplyLand when the object was really put on a carrier, so that Run need not look for
    // the carrier again in KeepRiding.
    bool m_bLanded = false;
};

int cWalkingCollision::Run()
{
    const double startX = m_O.m_dX;
    // The body before any push. IsEmbeddedInBlockCharas compares it with the final one, so it has
    // to be taken before the loop and the moves.
    const double start[4] = {m_O.m_dX, m_O.m_dY, m_O.m_dRight, m_O.m_dBottom};
    for (cCharaObject& x : g_Charas) {
        if (IsLiveBlockChara(x, m_O) && Overlap(Body(m_O), Body(x)))
            Visit(x);
    }
    const bool both = m_C.BothSides();
    const bool land = m_C.m_Land.m_bSet;
    bool applySides = true;
    // Landing outranks a head contact. Without a head offer, two sides and no ground go straight
    // to PutUnderFirstAbove, and land with at most one side goes to ApplyLand. With land and both
    // sides nothing vertical is applied, only the sides.
    if (!m_C.m_Head.m_bSet || land) {
        if (both && !land) {
            PutUnderFirstAbove();
            applySides = false;
        } else if (!both && land) {
            ApplyLand();
        }
    } else {
        ApplyHead();
    }
    if (applySides) {
        ApplySides();
        // Reached with a head offer and both sides. ApplySides has moved the object to the
        // right-hand offer, so X is put back before the object goes under the character above it.
        if (both && !land) {
            m_O.m_dX = startX;
            m_O.OnMoveX();
            PutUnderFirstAbove();
        }
    }
    if (m_bTouched || m_O.m_bRiding) {
        m_O.StartFlowsByTrigger(TRIGGER_HIT_BLOCK_CHARA);
        if (m_O.m_bRiding)
            m_O.StartFlowsByTrigger(TRIGGER_ON_BLOCK_CHARA);
    }
    // Contacts on opposite sides mean squeezed, and 2 is the deadly result. Run does not clear
    // these flags first, so one still set by the grid tests, such as TestLeftBlock, counts as
    // well. The sides must be applied before this point because PutUnderFirstAbove clears the left
    // and right flags.
    if ((m_O.m_bContactL && m_O.m_bContactR) || (m_O.m_bContactU && m_O.m_bContactD) ||
        m_Scene.IsEmbeddedInBlockCharas(m_O, start))
        return 2;
    Nudge();
    if (m_O.m_bRiding && !m_bLanded)
        KeepRiding();
    return 0;
}

void cWalkingCollision::Visit(cCharaBase& x)
{
    m_bTouched = true;
    // The thresholds below shrink as the factor grows: 2.0 / d is 2 at d = 1 and 1 at d = 2.
    const double d = PassFactor();
    const Rect body = Body(m_O);
    const Rect upper = {m_O.m_dX, m_O.m_dY, m_O.m_dRight, m_O.m_dY + m_O.m_nHeight / 2};
    // The lowest third of the body, one dot narrower on each side, so that brushing a character
    // with the outermost dot of the feet is no landing.
    const Rect feet = {m_O.m_dX + 1, m_O.m_dBottom - m_O.m_nHeight / 3, m_O.m_dRight - 1, m_O.m_dBottom};
    const Rect prev = PrevBody(m_O);
    // The earlier columns combined with the current rows. If x's earlier body overlaps this, the
    // two already shared columns before the move, so the contact came from above or below and not
    // from the side.
    const Rect prevSpan = {prev.x0, m_O.m_dY, prev.x1, m_O.m_dBottom};
    const Size u = OverlapSize(upper, Body(x));
    if (u.w != 0) {
        const Size p = OverlapSize(Body(x), prev);
        const Size q = OverlapSize(PrevBody(x), prevSpan);
        // Must come before the head test: a fast fall can sink the upper half into x within one
        // pass, and without this case it could be taken for a bump from below.
        if (m_O.m_dVY > 2.0 / d && q.w != 0 && prev.y0 < x.m_SavedRect[1]) {
            OfferLand(x);  // falling fast onto it from above
            return;
        }
        // Two ways to be below x: the overlap is clearly wider than high and the object reaches
        // lower than x, or it shared columns with x, was lower before and did not touch x's
        // current body from its old place.
        if ((u.w - u.h > 0.4 / d && m_O.m_dBottom > x.m_dBottom) ||
            (q.w != 0 && prev.y0 > x.m_SavedRect[1] && p.w == 0)) {
            // Only a character that presses down counts as contact from above. A bump against one
            // at rest must not complete a squeeze in Run.
            if (x.m_dVY > 0)
                m_O.m_bContactU = 1;
            m_C.m_Head.Keep(x.m_dBottom + 1, x, true);
            // Riding upwards into x means the carrier pushes from below. Together with the upper
            // contact this gives the squeeze result in Run.
            if (m_O.m_bRiding && m_O.m_dVY < 0)
                m_O.m_bContactD = 1;
            return;
        }
        // The side that faces the motion is tried first and the first hit ends the search, so a
        // character at the upper half offers one side at most. A speed of 0 counts as moving
        // right.
        const bool rightFirst = m_O.m_dVX >= 0;
        for (bool right : {rightFirst, !rightFirst}) {
            if (EdgeTouches(x, right, true)) {
                OfferSide(x, right);
                return;
            }
        }
        return;
    }
    const Size whole = OverlapSize(body, Body(x));
    // The upper half is clear here. A narrow overlap is a side contact, and both sides may be
    // offered if x spans the whole body. Equal sizes fall through to the landing test.
    if (whole.w < whole.h) {
        for (bool right : {true, false}) {
            if (EdgeTouches(x, right, false))
                OfferSide(x, right);
        }
        return;
    }
    if (Overlap(feet, Body(x)))
        OfferLand(x);
}

bool cWalkingCollision::EdgeTouches(const cCharaBase& x, bool right, bool upperHalf) const
{
    const double edge = right ? m_O.m_dRight : m_O.m_dX;
    const double bottom = upperHalf ? m_O.m_dY + m_O.m_nHeight / 2 : m_O.m_dBottom;
    // The edge is a rectangle of zero width; the inclusive comparison in Overlap makes that work
    // as a line test.
    return Overlap(Body(x), {edge, m_O.m_dY, edge, bottom});
}

// A 0.5-dot gap is left on either side.
void cWalkingCollision::OfferSide(cCharaBase& x, bool right)
{
    if (right) {
        // For x starting at 100 and a width of 32 the new m_dX is 67.5, half a dot short of the
        // flush 68. On the left, a character ending at 99 gives 100.5 instead of 100.
        m_O.m_bContactR = 1;
        m_C.m_Right.Keep(x.m_dX - m_O.m_nWidth - 0.5, x, false);
    } else {
        m_O.m_bContactL = 1;
        m_C.m_Left.Keep(x.m_dRight + 1.5, x, true);
    }
}

void cWalkingCollision::OfferLand(cCharaBase& x)
{
    // A rising carrier presses from below, so this contact can complete a squeeze with one from
    // above.
    if (x.m_dVY < 0)
        m_O.m_bContactD = 1;
    const double land = x.m_dY - m_O.m_nHeight;
    // The highest surface wins, as the smallest y. Returning here keeps the recorded carrier the
    // same character as the kept candidate.
    if (m_C.m_Land.m_bSet && m_C.m_Land.m_dValue <= land)
        return;
    m_C.m_Land.Keep(land, x, false);
    RecordCarrier(m_O, x);
}

void cWalkingCollision::ApplyLand()
{
    // Run calls this only with a land offer set, so the pointer is not null.
    cCharaBase& carrier = *m_C.m_Land.m_pBy;
    const double land = m_C.m_Land.m_dValue;
    if (carrier.m_dVY > 0 && BlockInCornersAtY(m_O, land)) {
        m_O.m_bRiding = 0;  // a lift moving down would put it into a block
        return;
    }
    m_O.m_dInertiaY = 0;
    m_bLanded = true;
    // The ridden flows start here only on the step from not riding to riding; while the ride
    // lasts, RideOnCharacter starts them. The hero, control 0, starts both triggers.
    if (!m_O.m_bRiding) {
        m_O.m_bRiding = 1;
        if (m_O.m_nControl == 0)
            carrier.StartFlowsByTrigger(TRIGGER_RIDDEN_BY_HERO);
        carrier.StartFlowsByTrigger(TRIGGER_RIDDEN_BY_CHARA);
    }
    m_O.m_dY = land;
    m_O.OnMoveY();
    m_O.m_dVY = 0;
    m_O.m_nAirPasses = 0;
    m_O.m_bAirborne = m_O.m_bImpacted = m_O.m_bJumping = m_O.m_bJumpStarted = 0;
    // For the hero m_bCeilingHit is left as it is and the flag in Player[0] is cleared instead.
    if (m_O.m_nControl != 0)
        m_O.m_bCeilingHit = 0;
    else
        Player[0].m_bNoJumpBlock = 0;
}

void cWalkingCollision::ApplyHead()
{
    cCharaBase& pusher = *m_C.m_Head.m_pBy;
    const double head = m_C.m_Head.m_dValue;
    // Following a rising character upwards needs free room: the corner cells must hold no block
    // and no other block character may be there. The pusher itself is excluded. Without room the
    // object stays where it is.
    if (pusher.m_dVY < 0) {
        const Rect moved = {m_O.m_dX, head, m_O.m_dRight, head + m_O.m_nHeight - 1};
        if (BlockInCornersAtY(m_O, head) || OverlapsOtherAt(m_O, moved, pusher.m_nId))
            return;
    }
    m_O.m_dY = head;
    SetJumpStateAsHitAbove(m_O);
    // Taking over the pusher's speed keeps the object moving along with it instead of pressing
    // against it again.
    m_O.m_dVY = pusher.m_dVY;
    m_O.m_dInertiaY = 0;
    m_O.OnMoveY();
    // Tests the new place against the grid, so it has to follow the move. Being pushed down may
    // have brought the feet to a block, on which the object then lands.
    TestSqueezeY(m_O);
}

void cWalkingCollision::ApplySides()
{
    for (Candidate* side : {&m_C.m_Left, &m_C.m_Right}) {
        if (!side->m_bSet)
            continue;
        m_O.m_dInertiaX = 0;
        // Touching the side of the very carrier it rides does not make the object turn around.
        if (!(side->m_pBy->m_nId == m_O.m_nCarrierId && m_O.m_bRiding))
            m_O.m_bTurnRequest = 1;
        m_O.m_dX = side->m_dValue;
        m_O.OnMoveX();
    }
}

// Squeezed from both sides without ground: under the first block character over the upper half.
void cWalkingCollision::PutUnderFirstAbove()
{
    const Rect upper = {m_O.m_dX, m_O.m_dY, m_O.m_dRight, m_O.m_dY + m_O.m_nHeight / 2};
    for (cCharaObject& x : g_Charas) {
        // The first match in list order is taken, not the nearest one, and the loop ends there.
        if (!IsLiveBlockChara(x, m_O) || !Overlap(upper, Body(x)))
            continue;
        if (x.m_dVY > 0)
            m_O.m_bContactU = 1;
        m_O.m_dInertiaY = 0;
        SetJumpStateAsHitAbove(m_O);
        m_O.m_dVY = x.m_dVY;
        m_O.m_dY = x.m_dBottom + 1;
        m_O.OnMoveY();
        break;
    }
    // Cleared even if no character was found above. Left set, the two flags would make Run return
    // 2 for the sides alone.
    m_O.m_bContactL = m_O.m_bContactR = 0;
}

// Back out of map blocks by tenths of a dot, at most 1.5 dots per side.
void cWalkingCollision::Nudge()
{
    struct Step {
        int cCharaFields::*flag;
        double cGameObject::*axis;
        double by;
    };
    // Each step goes back towards the side that was touched: a contact on the left pushed the
    // object right, so it returns by -0.1.
    const Step steps[] = {{&cCharaFields::m_bContactL, &cGameObject::m_dX, -0.1},
                          {&cCharaFields::m_bContactR, &cGameObject::m_dX, 0.1},
                          {&cCharaFields::m_bContactU, &cGameObject::m_dY, -0.1},
                          {&cCharaFields::m_bContactD, &cGameObject::m_dY, 0.1}};
    for (const Step& step : steps) {
        // Every step is followed by OnMoveX or OnMoveY before the next TouchesSolidBlock, and the
        // loop ends as soon as the object is clear. Five steps use up the half-dot gap left by
        // OfferSide.
        for (int i = 0; i < 15 && m_O.*step.flag && m_O.TouchesSolidBlock(); ++i) {
            m_O.*step.axis += step.by;
            if (step.axis == &cGameObject::m_dX)
                m_O.OnMoveX();
            else
                m_O.OnMoveY();
        }
    }
}

void cWalkingCollision::KeepRiding()
{
    if (m_O.m_ImpactY < 0) {
        m_O.LeaveCarrier(1);  // knocked upwards
        return;
    }
    cCharaBase* carrier = nullptr;
    // The known carrier is preferred. If it is no longer under the feet, any other block character
    // there takes over, which lets a rider step from one to the next; with none the ride ends.
    if (m_Scene.IsCarrierUnderFeet(m_O)) {
        carrier = FindById(m_O.m_nCarrierId);
        if (!carrier)
            return;
    } else {
        carrier = m_Scene.FindBlockCharaUnderFeet(m_O);
        if (!carrier) {
            m_O.LeaveCarrier(1);
            return;
        }
    }
    m_O.m_nAirPasses = 0;
    m_O.m_bImpacted = 0;
    // Renews the saved position, so that the next RideOnCharacter adds only what the carrier moves
    // from now on.
    RecordCarrier(m_O, *carrier);
}

Rect FeetStrip(const cCharaBase& o)
{
    // A rider set flush on a carrier ends one dot above it and does not overlap it. With the
    // bottom at 199 the strip covers 199 to 204 and still finds a carrier whose top is at 200 or
    // has sunk a few dots.
    return {o.m_dX, o.m_dBottom, o.m_dRight, o.m_dBottom + 5.0};
}

}  // namespace

int StageScene::CollideBlockCharas(cCharaBase& object)
{
    if (PassesThroughBlocks(object))
        return 0;
    // Flyers that pass through blocks are already gone here, so CollideFlying sees only those that
    // collide or die. Both paths return 2 for a deadly result and 0 otherwise.
    if (object.m_bFly)
        return CollideFlying(*this, object);
    return cWalkingCollision(*this, object).Run();
}

void StageScene::PushOutOfBlockCharas(cCharaBase& object, int axis)
{
    if (PassesThroughBlocks(object))
        return;
    // Taken once, so all offers refer to the same starting body although flags are set along the
    // way.
    const Rect a = Body(object);
    Candidate low, high;  // left / upper, right / lower
    for (cCharaObject& x : g_Charas) {
        if (!IsLiveBlockChara(x, object) || OverlapSize(a, Body(x)).w == 0)
            continue;
        // Axis 0 resolves sideways, 1 vertically. Unlike the walking collision, the offers here
        // are flush, without the half-dot gap.
        if (axis == 0) {
            if (Overlap(Body(x), {a.x0, a.y0 + 1, a.x0, a.y1 - 1})) {
                object.m_bContactL = 1;
                low.Keep(x.m_dRight + 1, x, true);
            }
            if (Overlap(Body(x), {a.x1, a.y0 + 1, a.x1, a.y1 - 1})) {
                object.m_bContactR = 1;
                high.Keep(x.m_dX - object.m_nWidth, x, false);
            }
        } else {
            if (Overlap(Body(x), {a.x0 + 1, a.y0, a.x1 - 1, a.y0})) {
                object.m_bContactU = 1;
                low.Keep(x.m_dBottom + 1, x, true);
            }
            if (Overlap(Body(x), {a.x0 + 1, a.y1, a.x1 - 1, a.y1})) {
                object.m_bContactD = 1;
                high.Keep(x.m_dY - object.m_nHeight, x, false);
            }
        }
    }
    // The upper or left offer is applied first, so the lower or right one stands when both exist.
    for (Candidate* c : {&low, &high}) {
        if (!c->m_bSet)
            continue;
        if (axis == 1) {
            object.m_dY = c->m_dValue;
            object.OnMoveY();
            continue;
        }
        if (!(c->m_pBy->m_nId == object.m_nCarrierId && object.m_bRiding))
            object.m_bTurnRequest = 1;
        object.m_dX = c->m_dValue;
        object.OnMoveX();
    }
}

int RideOnCharacter(cCharaBase& rider)
{
    if (rider.m_bFly)
        return 0;
    cCharaBase* carrier = FindById(rider.m_nCarrierId);
    if (!carrier)
        return 0;
    // The carrier's displacement goes into the speed, not the position: recorded at 100 and now at
    // 102, it adds 2. The record is not renewed here, so a second call before the next
    // RecordCarrier would add the same 2 again.
    rider.m_dVX += carrier->m_dX - rider.m_CarrierPrevX;
    const double dy = carrier->m_dY - rider.m_CarrierPrevY;
    // A carrier standing on the ground leaves the rider's vertical speed alone; a flying or
    // airborne one replaces it.
    if (carrier->m_bFly || carrier->m_bAirborne)
        rider.m_dVY = dy;
    if (rider.m_nControl == 0)
        carrier->StartFlowsByTrigger(TRIGGER_RIDDEN_BY_HERO);
    carrier->StartFlowsByTrigger(TRIGGER_RIDDEN_BY_CHARA);
    return 0;
}

int StageScene::OverlapsBlockChara(cCharaBase& object)
{
    if (PassesThroughBlocks(object))
        return 0;
    return OverlapsOtherAt(object, Body(object), object.m_nId) ? 1 : 0;
}

int StageScene::OverlapsOtherBlockChara(cCharaBase& object, int excludedId)
{
    if (PassesThroughBlocks(object))
        return 0;
    // The object itself is left out in any case, so this ignores two characters: the object and
    // excludedId.
    return OverlapsOtherAt(object, Body(object), excludedId) ? 1 : 0;
}

int StageScene::IsCarrierUnderFeet(cCharaBase& object)
{
    if (PassesThroughBlocks(object))
        return 0;
    cCharaBase* carrier = FindById(object.m_nCarrierId);
    // The id alone is not enough: a carrier that died, is not present or is no block does not hold
    // the rider.
    return carrier && IsLiveBlockChara(*carrier, object) && Overlap(FeetStrip(object), Body(*carrier)) ? 1 : 0;
}

cCharaBase* StageScene::FindBlockCharaUnderFeet(cCharaBase& object)
{
    if (PassesThroughBlocks(object))
        return nullptr;
    for (cCharaObject& x : g_Charas) {
        if (IsLiveBlockChara(x, object) && Overlap(FeetStrip(object), Body(x)))
            return &x;
    }
    return nullptr;
}

int StageScene::IsEmbeddedInBlockCharas(cCharaBase& object, const double rect[4])
{
    if (PassesThroughBlocks(object))
        return 0;
    // The lower corners are taken one dot higher than the bottom edge, so a character that reaches
    // only that last dot does not cover them.
    const double bodyCorners[4][2] = {{object.m_dX, object.m_dY},
                                      {object.m_dRight, object.m_dY},
                                      {object.m_dX, object.m_dBottom - 1},
                                      {object.m_dRight, object.m_dBottom - 1}};
    const double rectCorners[4][2] = {
        {rect[0], rect[1]}, {rect[2], rect[1]}, {rect[0], rect[3] - 1}, {rect[2], rect[3] - 1}};
    for (int i = 0; i < 4; ++i) {
        bool covered = false;
        for (cCharaObject& x : g_Charas) {
            // Each corner may be covered in the current body or in the given one, and by a
            // different character each time. One corner free in both is enough for the answer 0.
            if (IsLiveBlockChara(x, object) && (Contains(Body(x), bodyCorners[i][0], bodyCorners[i][1]) ||
                                                Contains(Body(x), rectCorners[i][0], rectCorners[i][1]))) {
                covered = true;
                break;
            }
        }
        if (!covered)
            return 0;
    }
    return 1;
}
