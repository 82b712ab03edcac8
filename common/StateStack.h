// cStateStack: nested menu and editor states; StepTowards: moving a point along a line.
#pragma once

#include "base/CheckedVector.h"

#include <cstdint>

// One state; in the game the menu cursor's first index, second index, x and y.
struct StateEntry {
    int32_t m_nValue[4] = {0, 0, 0, 0};
};

// Push/Pop modes.
enum {
    kPushClear = 0, kPushCopy = 1,                  // Push: zeroed top, or a copy of the state below
    kPopClear = 0, kPopKeep = 1, kPopCarry = 2,     // Pop: the uncovered state cleared, kept, or given the popped values
};

// Owned and used by one window or scene on its thread.
class cStateStack {
public:
    cStateStack() = default;
    cStateStack(const cStateStack& other) { *this = other; }
    cStateStack& operator=(const cStateStack& other);

    void Push(int mode);
    // Nothing while only one state (or none) is left.
    void Pop(int mode);
    // Back to one zeroed state with nothing below it, as a scene starts.
    void Reset();

    // The current (top) state and the one below it; null when there is none.
    StateEntry* Current() { return m_pCurrent; }
    StateEntry* Below() { return m_pBelow; }
    int Depth() const { return static_cast<int>(m_vStates.size()); }

private:
    void UpdatePointers();

    StateEntry* m_pCurrent = nullptr;
    StateEntry* m_pBelow = nullptr;
    cCheckedVector<StateEntry> m_vStates;
};

// Moves (*x, *y), in dots with fractions, towards the integer target by at most ten steps of a
// tenth of speed along the major axis. True once both truncated coordinates equal the target;
// false when ten steps did not reach it (the caller calls again next time).
bool StepTowards(double* x, double* y, int targetX, int targetY, double speed);
