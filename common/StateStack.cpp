// Push and pop of nested states, and line stepping towards a target point.
#include "common/StateStack.h"

#include <cstdlib>

// Keeps nested states in a vector and steps a point along a line. Every change of the stack's size
// or storage is followed by UpdatePointers, because Current and Below hand out pointers into the
// vector, whose elements may move as it grows. A pointer taken earlier must therefore not be kept
// across Push, Pop, Reset or assignment.
cStateStack& cStateStack::operator=(const cStateStack& other)
{
    m_vStates = other.m_vStates;
    UpdatePointers();
    return *this;
}

void cStateStack::UpdatePointers()
{
    int n = Depth();
    m_pCurrent = n > 0 ? &m_vStates.At(n - 1) : nullptr;
    m_pBelow = n > 1 ? &m_vStates.At(n - 2) : nullptr;
}

void cStateStack::Push(int mode)
{
    m_vStates.push_back(StateEntry());
    UpdatePointers();
    // With no state below, the new top simply stays zeroed.
    if (mode == kPushCopy && m_pBelow)
        *m_pCurrent = *m_pBelow;
}

void cStateStack::Pop(int mode)
{
    if (Depth() <= 1)
        return;
    // Copied out before pop_back destroys it, since kPopCarry writes it over the uncovered state.
    StateEntry dropped = m_vStates.back();
    m_vStates.pop_back();
    UpdatePointers();
    if (mode == kPopClear)
        *m_pCurrent = StateEntry();
    else if (mode == kPopCarry)
        *m_pCurrent = dropped;
}

void cStateStack::Reset()
{
    m_vStates.resize(1);
    m_vStates.At(0) = StateEntry();
    UpdatePointers();
}

bool StepTowards(double* x, double* y, int targetX, int targetY, double speed)
{
    int dx = targetX - static_cast<int>(*x);
    int dy = targetY - static_cast<int>(*y);
    double stepX = dx >= 0 ? speed * 0.1 : speed * -0.1;
    double stepY = dy >= 0 ? speed * 0.1 : speed * -0.1;
    dx = std::abs(dx);
    dy = std::abs(dy);
    // Bresenham: the major axis moves every step, the minor one when the error overflows.
    bool xMajor = dx > dy;
    double* major = xMajor ? x : y;
    double* minor = xMajor ? y : x;
    double majorStep = xMajor ? stepX : stepY;
    double minorStep = xMajor ? stepY : stepX;
    int majorDelta = xMajor ? dx : dy;
    int minorDelta = xMajor ? dy : dx;
    // Starting at half spreads the minor steps: for distances 6 and 3 the error after each
    // addition is 6, 3, 6, 3, so the minor axis moves on the first and third steps.
    int error = majorDelta / 2;
    for (int i = 0; i < 10; ++i) {
        error += minorDelta;
        if (error >= majorDelta) {
            *minor += minorStep;
            error -= majorDelta;
        }
        *major += majorStep;
        if (static_cast<int>(*x) == targetX && static_cast<int>(*y) == targetY)
            return true;
    }
    return false;
}
