// Edge detection of the two mouse buttons.
#include "common/MouseState.h"

namespace {
// One latch per button for the whole program: a press is reported by the first mouse state
// that sees it, so two windows never both act on one click.
bool g_bLeftLatch = false;
bool g_bRightLatch = false;

int32_t PressEdge(bool down, bool& latch)
{
    if (!down) {
        latch = false;
        return 0;
    }
    if (latch)
        return 0;
    latch = true;
    return 1;
}
}

void cMouseState::ResetLatches() { g_bLeftLatch = g_bRightLatch = false; }

void cMouseState::UpdateButtons(int parts, bool leftDown, bool rightDown)
{
    int32_t wasLeft = m_bLeft, wasRight = m_bRight;
    if (parts & kMouseHeld) {
        m_bLeft = leftDown;
        m_bRight = rightDown;
        // The button held again starts a new click: a release not taken by then is stale.
        if (rightDown)
            m_bRightReleaseWaiting = false;
    }
    if (parts & kMousePressed) {
        m_bLeftPressed = PressEdge(leftDown, g_bLeftLatch);
        m_bRightPressed = PressEdge(rightDown, g_bRightLatch);
    }
    if (parts & kMouseReleased) {
        m_bLeftReleased = wasLeft && !leftDown;
        m_bRightReleased = wasRight && !rightDown;
        if (m_bRightReleased)
            m_bRightReleaseWaiting = true;
    }
}

bool cMouseState::TakeRightRelease()
{
    const bool released = m_bRightReleaseWaiting;
    m_bRightReleaseWaiting = false;
    return released;
}
