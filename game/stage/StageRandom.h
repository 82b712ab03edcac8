// cStageRandom: the one random generator of a running stage.
#pragma once

#include <cstdint>

// Every random choice of a run draws from the generator that the stage scene owns, seeded with
// the attempt's seed (stored with a replay), so that a replay repeats the run bit for bit. It is
// called explicitly; nothing of the game uses the C library's rand, whose state is per thread
// and would be shifted by draws on other threads. Stage thread only.
class cStageRandom {
public:
    void Seed(uint32_t seed) { m_nState = seed; }
    // x := x × 214013 + 2531011 (mod 2^32); the value is bits 16..30 of x: 0..32767.
    int Next()
    {
        m_nState = m_nState * 214013u + 2531011u;
        return static_cast<int>((m_nState >> 16) & 32767u);
    }
    uint32_t State() const { return m_nState; }

private:
    uint32_t m_nState = 0;
};
