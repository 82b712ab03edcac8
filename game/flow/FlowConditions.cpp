// Flow conditions: the state, flag and distance conditions of a character, comparison by
// operator code and the rounded percentage.
#include "game/flow/FlowConditions.h"

#include "game/flow/CharaBase.h"
#include "game/records/GameGlobals.h"
#include "game/stage/Hero.h"
#include "records/EdCond.h"

#include <cmath>
#include <cstdint>

namespace {

// Evaluates condition records for one character. Each check first finds what it looks at, a
// character or the stage's scroll values, then works out a value and applies the record's operator
// last. A missing character gives 0 before the operator is looked at, so the negated form of a
// condition is false as well. CompareByOp and PercentRound keep no state and also serve other
// code.
enum { SUBJECT_SELF = 0, SUBJECT_TARGET = 1, SUBJECT_SYSTEM = 2 };
enum { AXIS_SIDES = 0, AXIS_FRONT = 1, AXIS_BACK = 2, AXIS_VERTICAL = 3, AXIS_FRONT_Y = 4, AXIS_BACK_Y = 5,
       AXIS_CIRCLE = 6 };

// The character a self / target condition looks at; null for a target subject without target.
cCharaBase* Subject(cCharaBase& self, uint8_t subject)
{
    if (subject == SUBJECT_SELF)
        return &self;
    if (subject == SUBJECT_TARGET)
        return self.m_pTarget;
    // The system subject ends here too, so a flag condition on it is false.
    return nullptr;
}

// The state of the record copy that "which" names; -1 for 消滅 and unknown values.
int StateValue(const cCharaBase& chara, uint8_t which, bool& known)
{
    // The flag, not the number, marks an unsupported code: 0 is also an ordinary state value, and
    // "equal to 0" would otherwise hold for such codes.
    known = true;
    const cEdChara& rec = chara.m_Rec;
    switch (which) {
    case 1: return rec.m_bTransparent;
    case 2: return rec.m_bFixedDirection;
    case 3: return rec.m_cFly;
    case 4: return rec.m_cInvincible;
    case 5: return rec.m_cGiant;
    case 6: return rec.m_bAutoScrollSync;
    default: known = false; return 0;
    }
}

}  // namespace

int CompareByOp(int a, int b, int op)
{
    // The measured value belongs in a and the record's number in b: (5, 3, OP_AT_LEAST) gives 1,
    // (3, 5, OP_AT_LEAST) gives 0.
    switch (op) {
    case OP_EQUAL: return a == b;
    case OP_NOT_EQUAL: return a != b;
    case OP_AT_LEAST: return a >= b;
    case OP_AT_MOST: return a <= b;
    case OP_GREATER: return a > b;
    case OP_LESS: return a < b;
    default: return 0;
    }
}

int PercentRound(int a, int b)
{
    // Multiplying as unsigned makes an overflow wrap instead of being undefined for int.
    const int product = static_cast<int>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
    const double value = product * 0.01;
    // The cast cuts toward zero, so half is added away from zero first: 15 and 50 give 7.5 and
    // then 8, −15 and 50 give −8.
    return static_cast<int>(value < 0 ? value - 0.5 : value + 0.5);
}

int cCharaBase::CheckStateCondition(const cEdCond& c)
{
    const int v = c.m_sVarIndex;
    // Settled before Subject is asked, which has no character for the system. Index 0 compares the
    // horizontal auto-scroll value, 1 the vertical one.
    if (c.m_cSubject == SUBJECT_SYSTEM) {
        if (c.m_cIndex == 0)
            return CompareByOp(g_StageLoadBuffer.m_nAutoScrollX, v, c.m_cOp);
        if (c.m_cIndex == 1)
            return CompareByOp(g_StageLoadBuffer.m_nAutoScrollY, v, c.m_cOp);
        return 0;
    }
    const cCharaBase* chara = Subject(*this, c.m_cSubject);
    if (!chara)
        return 0;
    bool known = false;
    const int state = StateValue(*chara, c.m_cIndex, known);
    return known && CompareByOp(state, v, c.m_cOp);
}

int cCharaBase::CheckFlagCondition(const cEdCond& c)
{
    cCharaBase* chara = Subject(*this, c.m_cSubject);
    if (!chara)
        return 0;
    int result = 0;
    switch (c.m_cIndex) {
    case 0: result = chara->m_bRight == 0; break;
    case 1: result = chara->m_bRight == 1; break;
    case 2:
        // Flight is tested first, so a flying character is not on the ground even while riding.
        // Riding otherwise counts as ground whatever the jump and airborne flags say.
        if (chara->m_bFly)
            result = 0;
        else
            result = chara->m_bRiding || (!chara->m_bJumping && !chara->m_bAirborne);
        break;
    // For control 0 the view test is made now; other characters answer with the stored flag.
    case 3: result = chara->m_nControl == 0 ? chara->IsInView() : chara->m_bInView; break;
    default: return 0;
    }
    // Operator 1 inverts, and every other code leaves the result as it is. Unknown indexes have
    // already returned 0 and are not inverted.
    return c.m_cOp == 1 ? !result : result;
}

int cCharaBase::CheckDistanceCondition(const cEdCond& c)
{
    const cCharaBase* other = nullptr;
    // Subject 0 means the first player here, not the character itself as in the other two checks.
    if (c.m_cSubject == 0)
        other = Player.empty() ? nullptr : &Player.At(0);
    else if (c.m_cSubject == 1)
        other = m_pTarget;
    if (!other)
        return 0;
    // Only this character's rectangle is refreshed; the other one's is used as it stands.
    UpdateScreenRect();
    // The record counts in units of 16 dots: 3 reaches 48 dots.
    const int d = c.m_nValue * 16;
    // Reach before (left / up) and after (right / down) for "前"; "後" swaps them.
    const int forwardBefore = m_bRight ? 0 : d, forwardAfter = m_bRight ? d : 0;
    const auto alongX = [&](int before, int after, int wholeSpan) {
        return cGameObject::OverlapsWithReach(m_nScrLeft, m_nGraphW, other->m_nScrLeft, other->m_nScrRight,
                                              other->m_nOffX, before, after, wholeSpan);
    };
    const auto alongY = [&](int before, int after, int wholeSpan) {
        return cGameObject::OverlapsWithReach(m_nScrTop, m_nGraphH, other->m_nScrTop, other->m_nScrBottom,
                                              other->m_nOffY, before, after, wholeSpan);
    };
    int inRange = 0;
    switch (c.m_cAxis) {
    case AXIS_SIDES: inRange = alongX(d, d, 1); break;
    case AXIS_FRONT: inRange = alongX(forwardBefore, forwardAfter, 0); break;
    case AXIS_BACK: inRange = alongX(forwardAfter, forwardBefore, 0); break;
    case AXIS_VERTICAL: inRange = alongY(d, d, 1); break;
    // The vertical forms reuse the left/right facing: a character facing right reaches down, one
    // facing left reaches up.
    case AXIS_FRONT_Y: inRange = alongY(forwardBefore, forwardAfter, 0); break;
    case AXIS_BACK_Y: inRange = alongY(forwardAfter, forwardBefore, 0); break;
    case AXIS_CIRCLE: {
        // Measured between the centres in stage dots, limit included: offsets 30 and 40 give 50,
        // outside a value of 3 (48) and inside 4 (64).
        const double dx = (m_dX + (m_nWidth >> 1)) - (other->m_dX + (other->m_nWidth >> 1));
        const double dy = (m_dY + (m_nHeight >> 1)) - (other->m_dY + (other->m_nHeight >> 1));
        inRange = std::sqrt(dx * dx + dy * dy) <= d;
        break;
    }
    default: return 0;
    }
    // Unlike in the flag check, an operator other than 0 and 1 makes the condition false.
    if (c.m_cOp == 0)
        return inRange;
    if (c.m_cOp == 1)
        return !inRange;
    return 0;
}
