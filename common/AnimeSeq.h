// cAnimeSeq: plays an animation pattern tick by tick, with hold, loop and jump steps.
#pragma once

#include "base/CheckedVector.h"

#include <cstdint>

// One step of a pattern: a frame shown for a number of ticks, or a closing code.
struct AnimeStep {
    int32_t m_nValue = 0;  // frame, or kAnimeHold / kAnimeLoop / kAnimeJump
    int32_t m_nCount = 0;  // ticks to show the frame; for kAnimeJump the pattern to jump to
    int32_t m_nLock = 0;   // nonzero: an unforced pattern change is refused while this step is current
};

// Codes in the value of the step after a pattern's last frame.
constexpr int32_t kAnimeHold = -1;  // stay on the previous step for ever
constexpr int32_t kAnimeLoop = -2;  // continue with step 0 of the same pattern
constexpr int32_t kAnimeJump = -3;  // continue with step 0 of the pattern in the count field

using AnimePattern = cCheckedVector<AnimeStep>;
using AnimePatternSet = cCheckedVector<AnimePattern>;

// One sequencer per animated object; used on the owner's thread only.
class cAnimeSeq {
public:
    // Replaces every pattern by a copy and restarts at pattern 0, step 0.
    void Assign(const AnimePatternSet& patterns);
    // Builds the patterns from a null-terminated array of pointers to step tables of three 32-bit
    // words (value, count, lock flag); a table ends with (and keeps) its first negative value.
    // A null table changes nothing.
    void AssignTable(const int32_t* const* table);

    // Starts a pattern at its first step; refused (false) without force while the current step
    // is locked.
    bool SetPattern(int pattern, int force);
    // As SetPattern, but the current pattern is kept running (true, nothing changed).
    bool ChangePattern(int pattern, int force);

    // Advances one tick and gives the frame to show; 0 without patterns. A pattern without a
    // closing code (or closed by an end mark such as −4) stays on its last step.
    int Step();
    // Counts `ticks` more on the current step, as if that many had passed.
    void AddTicks(int ticks) { m_nTick += ticks; }
    int GetValue();

    int GetPattern() const { return m_nPattern; }
    int GetStepIndex() const { return m_nStep; }
    int GetTick() const { return m_nTick; }

private:
    AnimeStep& CurrentStep();

    AnimePatternSet m_vPatterns;
    int32_t m_nPattern = 0;
    int32_t m_nStep = 0;
    int32_t m_nTick = 0;
};
