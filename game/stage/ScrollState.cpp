// ScrollState: clamping, automatic scrolling and the scroll range of one axis.
#include "game/stage/ScrollState.h"

#include "game/stage/StageTiming.h"

namespace {

// Number of base-2 digits of a positive value (0 for 0).
int BinaryDigits(int value)
{
    int digits = 0;
    for (unsigned v = static_cast<unsigned>(value); v != 0; v >>= 1)
        ++digits;
    return digits;
}

} // namespace

void ScrollState::SetExtent(int axis, int cells)
{
    m_nAxis = axis;
    m_nViewSize = axis == 0 ? 640 : 480;
    m_nMargin = kMarginCells;
    m_nStart = kMarginCells * kCellDots;
    int end = (cells + kMarginCells) * kCellDots;
    // Holds the end at 0 or above when `cells` is below −10, where the sum would go negative.
    m_nEnd = end < 0 ? 0 : end;
    m_nPaddedSize = cells * kCellDots + 2 * kMarginCells * kCellDots;
    m_nCells = cells + 2 * kMarginCells;
    // Rounds the row length up to a power of two so a cell index can be built with a shift: 20
    // stage cells give 40 grid cells, 39 has 6 binary digits, so the pitch is 64. The vertical
    // axis needs no shift.
    m_nPitchBits = axis == 0 ? BinaryDigits(m_nCells - 1) : 0;
    m_nPitch = axis == 0 ? 1 << m_nPitchBits : m_nCells;
    m_nMin = m_nStart;
    m_nMax = m_nEnd;
    m_dSpeed = 0;
    m_bAuto = 0;
}

void ScrollState::Clamp()
{
    if (m_dPos < m_nMin) {
        m_dPos = m_nMin;
        m_bAtEdge = 1;
        return;
    }
    // Touching the far end exactly already counts as the edge, whereas resting exactly on m_nMin
    // does not, unless the range is no wider than the view.
    if (m_dPos + m_nViewSize >= m_nMax) {
        int pinned = m_nMax - m_nViewSize;
        m_dPos = pinned < m_nMin ? m_nMin : pinned;
        m_bAtEdge = 1;
        return;
    }
    m_bAtEdge = 0;
}

void ScrollState::Step()
{
    m_dPos += m_dSpeed;
    Clamp();
}

void ScrollState::SetSpeed(int on, int speed)
{
    if (!on) {
        m_dSpeed = 0;
        m_bAuto = 0;
        return;
    }
    m_dSpeed = speed * 0.1 / PassFactor();
    m_bAuto = 1;
}

void ScrollState::SetRange(int firstCell, int lastCell, int useFirst, int useLast)
{
    m_nMin = useFirst ? m_nStart + firstCell * kCellDots : m_nStart;
    if (!useLast) {
        m_nMax = m_nEnd;
        return;
    }
    // The last cell is inclusive, hence the + 1: lastCell 19 gives 320 + 640 = 960, one full view
    // when the range starts at 320.
    int max = m_nStart + (lastCell + 1) * kCellDots;
    m_nMax = max < m_nMin ? m_nMin : max;
}
