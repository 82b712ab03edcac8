// Character-effect and screen-effect instances: prototypes, starts, restarts and frame steps.
#include "game/flow/EffectInst.h"

#include "game/records/GameGlobals.h"

#include <cmath>
#include <utility>

// The frame in which an effect ends depends on the exact double sums of its steps; x87 extended
// precision would move it. Every build computes doubles as doubles (the i686 one with SSE2).
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ != 0
#error "the effect steps need double arithmetic without extended precision (-msse2 -mfpmath=sse)"
#endif

namespace {

// A value stepped by this grows by 1 in six frames, the same six that RampStep uses for one unit
// of run time.
constexpr double kTenthPerFrame = 1.0 / 6;

// |end − start| spread over run time × 6 frames. A damaged entry with no run time covers the
// whole distance in one frame instead of dividing by zero (an infinite or undefined step).
double RampStep(int32_t runTime, int32_t start, int32_t end)
{
    // Widened to double before subtracting, so far-apart 32-bit ends cannot overflow. The result
    // has no sign; Step chooses the direction from the ends.
    const double distance = std::fabs(static_cast<double>(end) - start);
    if (runTime <= 0)
        return distance;
    // A run time of 10 from 0 to 255 gives 255 / 60 = 4.25 per frame.
    return distance / (static_cast<double>(runTime) * 6);
}

// Kinds 6 and 14 are left out because they count time from 0 and do not run between two values of
// the record.
bool IsCharaRamp(int kind)
{
    return (kind >= 1 && kind <= 16) && kind != 6 && kind != 14;
}

// At the end of a run: a loop, or the forward half of a back-and-forth run, starts again.
template <typename Inst>
int FinishRun(Inst& inst)
{
    // Without a loop, a back-and-forth run comes here twice: the forward half restarts reversed,
    // and the reversed half returns 1. With a loop it keeps alternating.
    if (inst.m_bLoop || (inst.m_nOrder == EFFECT_PLAY_RETURN && !inst.m_bReversed)) {
        inst.Restart();
        return 0;
    }
    return 1;
}

// Only a purely reverse order starts from the reversed prototype; back-and-forth starts forward.
// CopyParams leaves out the effect number, order, loop and direction, so they are stored here.
template <typename Inst>
void StartEffect(Inst& inst, int effect, int order, int loop, cCheckedVector<Inst>& forward,
                 cCheckedVector<Inst>& reverse)
{
    const int reversed = order == EFFECT_PLAY_REVERSE;
    inst.CopyParams((reversed ? reverse : forward).At(effect));
    inst.m_bReversed = reversed;
    inst.m_nEffect = static_cast<decltype(inst.m_nEffect)>(effect);
    inst.m_nOrder = order;
    inst.m_bLoop = loop;
}

template <typename Inst>
void RestartEffect(Inst& inst, cCheckedVector<Inst>& forward, cCheckedVector<Inst>& reverse)
{
    // The direction must flip before the prototype is chosen, so that the values copied belong to
    // the half about to run. Other orders keep their direction and simply begin again.
    if (inst.m_nOrder == EFFECT_PLAY_RETURN)
        inst.m_bReversed = !inst.m_bReversed;
    inst.CopyParams((inst.m_bReversed ? reverse : forward).At(inst.m_nEffect));
}

// The order and the running values stay as they were; StartEffect overwrites the order and the
// copied parameters when the instance is used again.
template <typename Inst>
void ResetEffect(Inst& inst)
{
    inst.m_nEffect = 0;
    inst.m_pEntry = nullptr;
    inst.m_bLoop = 0;
    inst.m_bReversed = 0;
}

// One forward and one reversed prototype per database entry, at the same index, so an effect
// number selects from either list. The reversed record table must cover as many entries as the
// forward one.
template <typename Inst, typename Entry>
void BuildPrototypes(cCheckedVector<Inst>& forward, cCheckedVector<Inst>& reverse,
                     const cCheckedVector<Entry>& entries)
{
    forward.assign(entries.size(), Inst());
    reverse.assign(entries.size(), Inst());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        forward[i].Prepare(static_cast<int16_t>(i), 0);
        reverse[i].Prepare(static_cast<int16_t>(i), 1);
    }
}

} // namespace

void cCharaEffectInst::Prepare(int16_t entry, int reverse)
{
    m_nEffect = entry;
    // Forward and reversed prototypes point at records in separate tables, so the swap below does
    // not reach the forward record.
    cEdCharaEffect& record = reverse ? g_Database.m_CharaEffectRev.At(entry) : g_Database.m_vCharaEffects.At(entry);
    m_pEntry = &record;
    int32_t* p = record.m_nParams;
    const int kind = record.m_nKind;
    if (kind == 6 || kind == 14) {
        // These kinds run from 0 up to the run time itself, also in reverse, where only the record
        // they point at differs.
        m_nStart = 0;
        m_nEnd = p[0];
        m_dValue = 0.0;
        m_dStep = kTenthPerFrame;
        m_nWork1 = m_nWork2 = 0;
        return;
    }
    if (!IsCharaRamp(kind))
        return;
    // Changes the record itself, so code reading it through m_pEntry sees the reversed ends too.
    // Preparing the same record again would swap them back: the reversed table has to hold forward
    // values beforehand.
    if (reverse)
        std::swap(p[1], p[2]);
    m_nStart = p[1];
    m_nEnd = p[2];
    m_dValue = p[1];
    m_dStep = RampStep(p[0], p[1], p[2]);
    if (kind == 4 || kind == 5)
        m_nWork1 = 0;
}

void cCharaEffectInst::Set(int16_t effect, int order, int loop)
{
    StartEffect(*this, effect, order, loop, g_CharaEffectInsts, g_CharaEffectInstsRev);
}

void cCharaEffectInst::Restart()
{
    RestartEffect(*this, g_CharaEffectInsts, g_CharaEffectInstsRev);
}

// The comparison is strict, so a value exactly on the end is still shown. From 0 to 12 with run
// time 1 the step is 2: the sixth step reaches 12 and goes on, the seventh reaches 14 and
// finishes.
int cCharaEffectInst::Step()
{
    bool ended;
    if (m_nStart <= m_nEnd) {
        m_dValue += m_dStep;
        ended = m_dValue > m_nEnd;
    } else {
        m_dValue -= m_dStep;
        ended = m_dValue < m_nEnd;
    }
    return ended ? FinishRun(*this) : 0;
}

// Copies just what a run consumes, so a restart returns to the start value without losing the
// effect number, order, loop or direction.
void cCharaEffectInst::CopyParams(const cCharaEffectInst& prototype)
{
    m_pEntry = prototype.m_pEntry;
    m_nStart = prototype.m_nStart;
    m_nEnd = prototype.m_nEnd;
    m_dValue = prototype.m_dValue;
    m_dStep = prototype.m_dStep;
    m_nWork1 = prototype.m_nWork1;
    m_nWork2 = prototype.m_nWork2;
}

void cCharaEffectInst::Reset()
{
    ResetEffect(*this);
}

void cScrEffectInst::Prepare(int16_t entry, int reverse)
{
    m_nEffect = entry;
    cEdScrEffect& record = reverse ? g_Database.m_ScrEffectRev.At(entry) : g_Database.m_vScrEffects.At(entry);
    m_pEntry = &record;
    int32_t* p = record.m_nParams;
    switch (record.m_nKind) {
    case 1:  // "移動": from the start point to the end point
        // Start and end are points here, so both coordinate pairs are exchanged, again in the
        // record itself.
        if (reverse) {
            std::swap(p[1], p[3]);
            std::swap(p[2], p[4]);
        }
        // The value counts time, while the work fields begin at the start point, after any swap.
        m_dValue = 0.0;
        m_dStep = kTenthPerFrame;
        m_nWork1 = p[1];
        m_nWork2 = p[2];
        break;
    case 2:  // "振動": the same in both directions
    case 3:
        m_dValue = 0.0;
        m_dWork = 0.0;
        m_dStep = kTenthPerFrame;
        m_nWork1 = 0;
        break;
    case 8:  // "点滅"
        m_dValue = 0.0;
        m_dStep = kTenthPerFrame;
        m_nWork1 = m_nWork2 = 0;
        break;
    // Ramps between two record values, as the character effects do, but the ends stay in the
    // record, as the instance has no fields for them.
    case 4: case 5: case 6: case 7: case 9: case 10: case 11: case 12: case 13:
        if (reverse)
            std::swap(p[1], p[2]);
        m_dValue = p[1];
        m_dStep = RampStep(p[0], p[1], p[2]);
        if (record.m_nKind == 6 || record.m_nKind == 7)
            m_nWork1 = 0;
        break;
    default:
        break;
    }
}

void cScrEffectInst::Set(int16_t effect, int order, int loop)
{
    StartEffect(*this, effect, order, loop, g_ScrEffectInsts, g_ScrEffectInstsRev);
}

void cScrEffectInst::Restart()
{
    RestartEffect(*this, g_ScrEffectInsts, g_ScrEffectInstsRev);
}

// The caller passes ends and step. The fraction is cut off before comparing, so with an end of 10
// a value of 10.9 still runs and 11 finishes; downwards to 0, −0.5 still runs and −1 finishes.
int cScrEffectInst::Step(int start, int end, double step)
{
    bool ended;
    if (start <= end) {
        m_dValue += step;
        ended = std::trunc(m_dValue) > end;
    } else {
        m_dValue -= step;
        ended = std::trunc(m_dValue) < end;
    }
    return ended ? FinishRun(*this) : 0;
}

void cScrEffectInst::CopyParams(const cScrEffectInst& prototype)
{
    m_pEntry = prototype.m_pEntry;
    m_dValue = prototype.m_dValue;
    m_dWork = prototype.m_dWork;
    m_dStep = prototype.m_dStep;
    m_nWork1 = prototype.m_nWork1;
    m_nWork2 = prototype.m_nWork2;
}

void cScrEffectInst::Reset()
{
    ResetEffect(*this);
}

// Set and Restart copy from the global prototype lists, so those must be filled before a character
// effect starts.
void BuildCharaEffectInsts(cCheckedVector<cCharaEffectInst>& forward, cCheckedVector<cCharaEffectInst>& reverse)
{
    BuildPrototypes(forward, reverse, g_Database.m_vCharaEffects);
}

void BuildScrEffectInsts(cCheckedVector<cScrEffectInst>& forward, cCheckedVector<cScrEffectInst>& reverse)
{
    BuildPrototypes(forward, reverse, g_Database.m_vScrEffects);
}
