// Tick-by-tick playing of animation patterns.
#include "common/AnimeSeq.h"

// Plays frame patterns from a two-level table, with m_nPattern and m_nStep picking the step and
// m_nTick counting its ticks. Patterns must be loaded first, and both loaders reset all three
// counters. Step then moves the position tick by tick, while SetPattern and ChangePattern restart
// it at the head of a pattern.
void cAnimeSeq::Assign(const AnimePatternSet& patterns)
{
    m_vPatterns.Assign(patterns);
    m_nPattern = m_nStep = m_nTick = 0;
}

void cAnimeSeq::AssignTable(const int32_t* const* table)
{
    if (!table)
        return;
    m_vPatterns.clear();
    m_nPattern = m_nStep = m_nTick = 0;
    int patternCount = 0;
    while (table[patternCount])
        ++patternCount;
    m_vPatterns.Resize(unsigned(patternCount), AnimePattern());
    for (int j = 0; j < patternCount; ++j) {
        const int32_t* words = table[j];
        int frames = 0;
        while (words[frames * 3] >= 0)
            ++frames;
        AnimePattern& pattern = m_vPatterns.At(j);
        pattern.Resize(unsigned(frames + 1), AnimeStep());
        for (int i = 0; i <= frames; ++i) {
            AnimeStep& step = pattern.At(i);
            step.m_nValue = words[i * 3];
            step.m_nCount = words[i * 3 + 1];
            step.m_nLock = words[i * 3 + 2] & 0xFF;
        }
    }
}

AnimeStep& cAnimeSeq::CurrentStep() { return m_vPatterns.At(m_nPattern).At(m_nStep); }

bool cAnimeSeq::SetPattern(int pattern, int force)
{
    if (!force && !m_vPatterns.empty() && CurrentStep().m_nLock)
        return false;
    m_nPattern = pattern;
    m_nStep = 0;
    m_nTick = 0;
    return true;
}

bool cAnimeSeq::ChangePattern(int pattern, int force)
{
    // Comes before the lock test, so asking for the running pattern succeeds even on a locked
    // step.
    if (pattern == m_nPattern)
        return true;
    return SetPattern(pattern, force);
}

int cAnimeSeq::Step()
{
    if (m_vPatterns.empty())
        return 0;
    // With a count of 3, two calls keep the frame and the third moves on. One call advances at
    // most one step, so a surplus from AddTicks is dropped.
    if (++m_nTick >= CurrentStep().m_nCount) {
        m_nTick = 0;
        if (static_cast<std::size_t>(m_nStep) + 1 >= m_vPatterns.At(m_nPattern).size())
            return CurrentStep().m_nValue;
        ++m_nStep;
        const AnimeStep& next = CurrentStep();
        // Forced, because a lock flag on the closing step itself would otherwise refuse the jump.
        if (next.m_nValue == kAnimeJump)
            SetPattern(next.m_nCount, 1);
        else if (next.m_nValue == kAnimeLoop)
            m_nStep = 0;
        else if (next.m_nValue == kAnimeHold)
            --m_nStep;
    }
    return CurrentStep().m_nValue;
}

int cAnimeSeq::GetValue()
{
    if (m_vPatterns.empty())
        return 0;
    return CurrentStep().m_nValue;
}
