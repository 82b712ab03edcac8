// Character animation: basic animation sets, animation cues, the queue and the frame shown.
#include "game/flow/CharaAnime.h"

#include "game/flow/CharaBase.h"
#include "game/flow/GraphicCells.h"
#include "game/records/GameGlobals.h"
#include "game/records/RunTimeTables.h"

#include <climits>
#include <cstdint>

namespace {

// Adds in 64 bits and holds the result to the int32_t range: INT32_MAX plus 5 stays INT32_MAX
// instead of overflowing.
int32_t AddFrames(int32_t frames, int extra)
{
    const int64_t sum = static_cast<int64_t>(frames) + extra;
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int32_t>(sum);
}

// The first locked step (the one marked "コマンドを実行する") lasts `extra` frames longer.
void HoldMarkedStep(AnimePatternSet& steps, int extra)
{
    if (steps.empty())
        return;
    // Only pattern 0 is searched, since a queue entry has a single pattern; the return after the
    // first match leaves later locked steps at their own length.
    for (AnimeStep& step : steps[0]) {
        if (step.m_nLock == 1) {
            step.m_nCount = AddFrames(step.m_nCount, extra);
            return;
        }
    }
}

} // namespace

AnimePatternSet BasicAnimePatterns(const cEdAnimeSet& set)
{
    AnimePatternSet patterns(set.m_vAnimes.size());
    for (std::size_t i = 0; i < set.m_vAnimes.size(); ++i) {
        const auto& steps = set.m_vAnimes[i].m_vPatterns;
        AnimePattern& pattern = patterns[i];
        for (const cEdAnimePattern& step : steps)
            pattern.push_back({step.m_nFrame, TenthsToFrames(step.m_nTime), 1});
        // The closing step makes the pattern repeat. A slot without steps still gets it, so
        // pattern numbers keep matching the set's slots.
        pattern.push_back({kAnimeLoop, 0, 1});
    }
    return patterns;
}

// `a` is the frames to action of the best cued entry, or INT_MAX while there is none. Cued entries
// at 5, 3, -2, -6, -1 are each taken in turn: 3 and -2 are lower, -6 is the second to have reached
// its step and sets `late`, and -1 is then nearer 0. A following -4 would lose.
cAnimeQueueEntry* ChooseAnimeEntry(std::list<cAnimeQueueEntry>& queue)
{
    cAnimeQueueEntry* best = nullptr;
    int a = INT_MAX;
    bool late = false;
    for (cAnimeQueueEntry& entry : queue) {
        if (entry.m_bPaused)
            continue;
        const int f = entry.m_nFramesToAction;
        // No test for a cue is needed here: anime-command entries are queued in front, so only
        // cued ones can follow.
        if (late) {
            if (f <= 0 && a <= 0 && f > a) {
                a = f;
                best = &entry;
            }
        } else if (entry.m_bCued) {
            if (f <= 0 && a <= 0)
                late = true;
            if (late || f < a) {
                a = f;
                best = &entry;
            }
        } else if (!best) {
            a = INT_MAX;
            best = &entry;
        }
    }
    return best;
}

void cCharaBase::SetAnimeSet(int16_t index, int force)
{
    if (!force && index == m_Rec.m_sAnimeSet)
        return;
    m_Rec.m_sAnimeSet = index;
    // The pattern number is kept across Assign, so the character goes on with the same animation
    // slot of the new set.
    const int pattern = m_BasicAnime.GetPattern();
    m_BasicAnime.Assign(BasicAnimePatterns(g_Database.m_vAnimeSets.At(index)));
    m_BasicAnime.SetPattern(pattern, 1);
}

void cCharaBase::ScheduleAnimeCues()
{
    for (const cFlowInst& flow : m_Flows) {
        if (!flow.m_bRunning || flow.m_bPaused)
            continue;
        for (const cAnimeCue& cue : flow.m_Cues) {
            // An exact match, so this must run once for each frame count of the flow: a skipped
            // count loses the cue, a repeated one queues it twice.
            if (cue.m_nStart != flow.m_nFramesRun)
                continue;
            // A copy, because the marked step may be lengthened below and the shared table must
            // not change.
            AnimePatternSet steps = g_AnimePatterns.At(cue.m_sAnime);
            // A hold of 10 lengthens the marked step by 9 frames; holds of 0 and 1 leave it alone.
            if (cue.m_sHold >= 2 && cue.m_nFlag == 1)
                HoldMarkedStep(steps, cue.m_sHold - 1);
            m_AnimeQueue.emplace_back();
            cAnimeQueueEntry& entry = m_AnimeQueue.back();
            entry.m_Seq.Assign(steps);
            entry.m_bCued = 1;
            entry.m_nFramesToAction = cue.m_sLength;
            entry.m_nHold = cue.m_sHold;
            entry.m_nFlowSerial = flow.m_nSerial;
            entry.m_Seq.SetPattern(0, 1);
            // The skip moves only the sequence on; the frames to action stay as the cue gave them.
            entry.m_Seq.AddTicks(cue.m_sSkip);
        }
    }
}

void cCharaBase::PlayAnime(int16_t anime, int flowSerial)
{
    // Goes in front so that the newest request is met first. Its frames to action and hold stay 0
    // and it is not marked as cued, so any unpaused cued entry is shown instead.
    m_AnimeQueue.emplace_front();
    cAnimeQueueEntry& entry = m_AnimeQueue.front();
    entry.m_Seq.Assign(g_AnimePatterns.At(anime));
    entry.m_nFlowSerial = flowSerial;
    entry.m_Seq.SetPattern(0, 1);
}

void cCharaBase::RemoveAnimeQueueByFlow(int serial)
{
    m_AnimeQueue.remove_if([serial](const cAnimeQueueEntry& entry) { return entry.m_nFlowSerial == serial; });
}

void cCharaBase::PauseAnimeByFlow(int serial)
{
    for (auto it = m_AnimeQueue.begin(); it != m_AnimeQueue.end();) {
        if (it->m_nFlowSerial != serial) {
            // Entries whose command time is over are dropped, not paused. With a hold of 10, -9
            // gives 0 and is paused, -10 gives -1 and is erased. Anime-command entries have a hold
            // of 0 and start at -1, so they are always erased.
            ++it;
        } else if (static_cast<int64_t>(it->m_nFramesToAction) + it->m_nHold - 1 < 0) {
            it = m_AnimeQueue.erase(it);
        } else {
            it->m_bPaused = 1;
            ++it;
        }
    }
}

void cCharaBase::ResumeAnimeByFlow(int serial)
{
    for (cAnimeQueueEntry& entry : m_AnimeQueue)
        if (entry.m_nFlowSerial == serial)
            entry.m_bPaused = 0;
}

// When frozen, nothing advances but the frame is still chosen. Paused entries neither step nor
// count down, so they resume where they stopped. The choice comes after stepping, so an entry that
// has just ended is already gone.
int cCharaBase::StepAnimeQueue(int frozen)
{
    if (!frozen) {
        m_BasicAnime.Step();
        for (auto it = m_AnimeQueue.begin(); it != m_AnimeQueue.end();) {
            if (it->m_bPaused) {
                ++it;
            } else if (it->m_Seq.Step() == kAnimeEnd) {
                it = m_AnimeQueue.erase(it);
            } else {
                --it->m_nFramesToAction;
                ++it;
            }
        }
    }
    cAnimeQueueEntry* chosen = ChooseAnimeEntry(m_AnimeQueue);
    return chosen ? chosen->m_Seq.GetValue() : m_BasicAnime.GetValue();
}

int cCharaBase::CharaGraphicNumber(cDrawFrame& frame)
{
    int n = m_Rec.m_sFrameShift;
    const cEdAnimeSet& set = g_Database.m_vAnimeSets.At(m_Rec.m_sAnimeSet);
    if (m_Rec.m_cFly)
        n += set.m_nFlyShift;
    if (m_Rec.m_bBlock)
        n += set.m_nBlockShift;
    // Cleared on each call so that a tint from an earlier use of the frame does not remain.
    frame.m_bTint = 0;
    if (m_Rec.m_cInvincible == 0)
        return n;
    // The shifts add up, so a flying, blocking, invincible character gets all three. This one
    // applies even when no tint is drawn.
    n += set.m_nInvincibleShift;
    const int tint = m_Rec.m_cInvincibleEffect;
    // The index is checked before the table is read; 0 means no tint.
    if (DDIsD3D() && g_System.m_bInvincibleEffect && tint != 0 && tint < kInvincibleTintCount) {
        frame.m_bTint = 1;
        frame.m_nTintColour = g_InvincibleTints[tint].dwColor;
        frame.m_nTintOp = static_cast<uint32_t>(g_InvincibleTints[tint].nColorOp);
    }
    return n;
}
