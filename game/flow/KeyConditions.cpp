// Key conditions: the sliding window over the key histories, step and sequence matching with
// slack, hold-repeat, the first pressed direction and the current-state test of the jump.
#include "game/flow/KeyConditions.h"

#include "game/flow/CharaBase.h"
#include "game/records/GameGlobals.h"
#include "game/stage/StageScene.h"
#include "records/EdFlow.h"
#include "records/EdKeyCond.h"
#include "records/FlowNames.h"

#include <algorithm>

namespace {

// Matches key conditions against recorded input runs. A KeyHistoryWindow marks one moment: for
// each slot, the run it lies in (0 is the newest) and how many frames of that run have passed.
// MatchKeySequence opens it at the present, tests the last step there and walks back through the
// earlier ones, moving the window by the time each step was held. CheckKeyConditions adds
// mirroring and the once-per-press rule of a flow, while CheckKeyState looks at the newest runs
// alone.
enum { KEY_IGNORE = 0, KEY_PRESSED = 1, KEY_RELEASED = 2 };
enum { COMBINE_ALL = 0, COMBINE_ANY = 1, COMBINE_ONE = 2 };

// The slot read for a step's slot: left and right (and their diagonals) swap when mirrored.
int MirroredSlot(int slot)
{
    switch (slot) {
    case KEY_LEFT: return KEY_RIGHT;
    case KEY_RIGHT: return KEY_LEFT;
    case KEY_LEFT_UP: return KEY_RIGHT_UP;
    case KEY_RIGHT_UP: return KEY_LEFT_UP;
    case KEY_LEFT_DOWN: return KEY_RIGHT_DOWN;
    case KEY_RIGHT_DOWN: return KEY_LEFT_DOWN;
    default: return slot;
    }
}

// The result of a step by its combine mode from its counts of matched and missed slots.
int CombineResult(uint8_t mode, int matches, int misses)
{
    switch (mode) {
    case COMBINE_ALL: return misses == 0;
    case COMBINE_ANY: return matches > 0;
    case COMBINE_ONE: return matches == 1;
    default: return 0;
    }
}

int RunLength(const InputHistory& history, int run)
{
    return history.At(run).nFrames;
}

}  // namespace

const InputHistory& KeySlotHistory(const cInput& input, int slot)
{
    // Directions come first, so slot kDirPredicates is button 0.
    if (slot < cInput::kDirPredicates)
        return input.m_DirHistory.At(slot);
    return input.m_ButtonHistory.At(slot - cInput::kDirPredicates);
}

KeyHistoryWindow KeyWindowAtPresent(const cInput& input)
{
    KeyHistoryWindow window;
    for (int s = 0; s < kKeySlotCount; ++s)
        window.nFrames[s] = RunLength(KeySlotHistory(input, s), 0);
    return window;
}

// A negative delta goes back in time. With run 0 of 5 frames and run 1 of 8, going back 7 from the
// present gives 5 - 7 = -2, hence run 1 at frame 6; going forward 7 gives 13, more than 8, hence
// run 0 at frame 5 again.
void ShiftKeyWindow(KeyHistoryWindow& window, const cInput& input, int delta)
{
    const int oldest = cInput::kHistoryRuns - 1;
    for (int s = 0; s < kKeySlotCount; ++s) {
        const InputHistory& history = KeySlotHistory(input, s);
        int& run = window.nRun[s];
        int& f = window.nFrames[s];
        f += delta;
        if (delta > 0) {
            while (run > 0 && f > RunLength(history, run)) {
                f -= RunLength(history, run);
                --run;
            }
            continue;
        }
        while (f < 0 && run < oldest) {
            ++run;
            f += RunLength(history, run);
        }
        // Zero frames into a run is the end of the run before it, so it is stored as that older
        // run at full length. On the oldest run f may stay at zero or below.
        if (f == 0 && run < oldest) {
            ++run;
            f = RunLength(history, run);
        }
    }
}

// f is the time up to the window, not the length of the whole run. With limits 3 and 10, a press
// of 12 frames fails; a release ignores the limits.
int MatchKeySlot(const InputRun& run, int f, const cEdKeyCond& step, uint8_t state)
{
    if (state == KEY_PRESSED) {
        if (run.nActive != 1)
            return 0;
        if (step.m_bHoldUnbounded)
            return f >= 1;
        return f >= step.m_sHoldMin && f <= step.m_sHoldMax;
    }
    if (state == KEY_RELEASED)
        return run.nActive == 0 && f >= 1;
    return 0;
}

int MatchKeyStep(const cEdKeyCond& step, const KeyHistoryWindow& window, const cInput& input, int mirrorLeft,
                 int& hold)
{
    hold = 0;
    int matches = 0, misses = 0;
    const int slots = std::min<int>(kKeySlotCount, static_cast<int>(step.m_vKeys.size()));
    for (int s = 0; s < slots; ++s) {
        const uint8_t state = step.m_vKeys.At(s);
        if (state == KEY_IGNORE)
            continue;
        const int read = step.m_bMirror && mirrorLeft ? MirroredSlot(s) : s;
        const int f = window.nFrames[read];
        if (!MatchKeySlot(KeySlotHistory(input, read).At(window.nRun[read]), f, step, state)) {
            ++misses;
            continue;
        }
        // The all mode lasts as long as its latest key: 4 and 9 frames give 4, while the any mode
        // gives 9. The first match must set hold, or the minimum would stay at the initial 0.
        if (step.m_cCombine == COMBINE_ALL)
            hold = matches == 0 ? f : std::min(hold, f);
        else if (step.m_cCombine == COMBINE_ANY)
            hold = std::max(hold, f);
        else
            hold = f;
        ++matches;
    }
    return CombineResult(step.m_cCombine, matches, misses);
}

namespace {

// An earlier step: at the window, else up to `slack` frames further back, else one frame after
// where it was first tried. The window is left where the step matched.
int MatchEarlierStep(const cEdKeyCond& step, KeyHistoryWindow& window, const cInput& input, int slack,
                     int mirrorLeft, int& hold)
{
    if (MatchKeyStep(step, window, input, mirrorLeft, hold))
        return 1;
    if (slack == 0)
        return 0;
    for (int moves = 1; moves <= slack; ++moves) {
        ShiftKeyWindow(window, input, -1);
        if (MatchKeyStep(step, window, input, mirrorLeft, hold))
            return 1;
    }
    // Undoes the search, then goes one frame beyond its start: slack 2 tries offsets 0, -1, -2 and
    // finally +1.
    ShiftKeyWindow(window, input, slack);
    ShiftKeyWindow(window, input, 1);
    return MatchKeyStep(step, window, input, mirrorLeft, hold);
}

}  // namespace

int MatchKeySequence(const cCheckedVector<cEdKeyCond*>& steps, int slack, const cInput& input, int mirrorLeft)
{
    if (steps.empty())
        return 1;
    KeyHistoryWindow window = KeyWindowAtPresent(input);
    int k = static_cast<int>(steps.size()) - 1;
    int hold = 0;
    // The last step gets no slack: it must match at the present frame.
    if (!MatchKeyStep(*steps.At(k), window, input, mirrorLeft, hold))
        return 0;
    while (k > 0) {
        // Moves to just before the matched step began: if it held for 4 frames, the window goes
        // back 4.
        ShiftKeyWindow(window, input, -hold);
        --k;
        if (!MatchEarlierStep(*steps.At(k), window, input, slack, mirrorLeft, hold))
            return 0;
    }
    return 1;
}

// The lowest pressed slot wins; 0 is also the answer when nothing is pressed.
int FirstPressedDirection(const cCheckedVector<InputHistory>& history)
{
    const int slots = std::min<int>(cInput::kDirPredicates, static_cast<int>(history.size()));
    for (int s = 0; s < slots; ++s) {
        if (history.At(s).At(0).nActive == 1)
            return s;
    }
    return 0;
}

// Hold limits and mirroring play no part here.
int CheckKeyState(const cInput& input, const cEdKeyCond& step)
{
    int matches = 0, misses = 0;
    const int slots = std::min<int>(kKeySlotCount, static_cast<int>(step.m_vKeys.size()));
    for (int s = 0; s < slots; ++s) {
        const uint8_t state = step.m_vKeys.At(s);
        if (state == KEY_IGNORE)
            continue;
        const int active = KeySlotHistory(input, s).At(0).nActive;
        const bool match = (state == KEY_PRESSED && active == 1) || (state == KEY_RELEASED && active == 0);
        if (!match) {
            ++misses;
            continue;
        }
        ++matches;
        if (step.m_cCombine == COMBINE_ANY)
            return 1;
    }
    return CombineResult(step.m_cCombine, matches, misses);
}

int cCharaBase::CheckKeyConditions(cFlowInst& flow)
{
    if (flow.m_KeyConds.empty())
        return 1;
    // Mirroring follows the stage's current character, which need not be this one; with none, keys
    // are read unmirrored.
    const cCharaBase* current = g_pStageScene ? g_pStageScene->m_pCurChara : nullptr;
    const int mirrorLeft = current && !current->m_bRight;
    const cEdFlow& record = *flow.m_pFlow;
    const int matched = MatchKeySequence(flow.m_KeyConds, record.m_cKeyLeniency, g_Input.At(0), mirrorLeft);
    // Leaves before m_bKeyHeld is touched, so the flow matches on each call while the keys fit.
    if (record.m_bHoldRepeat)
        return matched;
    // The same press has matched before, so the result is 0. An always-triggered flow with a
    // nonzero group still sets its group's switch on and marks it for release.
    if (matched && flow.m_bKeyHeld) {
        const int exclusion = record.m_cGroup;
        if (record.m_cTrigger == TRIGGER_ALWAYS && exclusion != 0) {
            m_SwitchOn.At(exclusion) = 1;
            m_SwitchRelease.At(exclusion) = 1;
            m_bSwitchReleasePending = 1;
        }
        return 0;
    }
    // Storing a miss too re-arms the flow, so the next match counts as a new press.
    flow.m_bKeyHeld = matched;
    return matched;
}
