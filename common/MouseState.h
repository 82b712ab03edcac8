// cMouseState: a window's pointer position and the held, pressed and released edges of both buttons.
#pragma once

#include <cstdint>

// Parts of an update.
enum {
    kMouseHeld = 1,      // read which buttons are held
    kMousePressed = 2,   // work out press edges (once per press, program-wide)
    kMouseReleased = 4,  // work out release edges (per mouse state)
    kMouseAll = 7,
};

// Used on the thread of the window that owns it.
class cMouseState {
public:
    // Reads the buttons from the system (GetAsyncKeyState) and updates the chosen parts.
    void Update(int parts);
    // The same with the button states given, for callers that read them elsewhere.
    void UpdateButtons(int parts, bool leftDown, bool rightDown);

    // Forgets the press latches shared by all mouse states of the program.
    static void ResetLatches();

    // Whether the right button was let go since the code that waits for a right click last
    // took it; taking it forgets it. Unlike m_bRightReleased, which holds for one update only,
    // the release waits through any updates that come between (a message's own sample, a frame's
    // poll), until its taker comes or the button is pressed again.
    bool TakeRightRelease();

    int32_t m_nX = 0;  // view coordinates, set by the owning window
    int32_t m_nY = 0;
    int32_t m_bLeft = 0;
    int32_t m_bRight = 0;
    int32_t m_bLeftPressed = 0;
    int32_t m_bRightPressed = 0;
    int32_t m_bLeftReleased = 0;
    int32_t m_bRightReleased = 0;

private:
    bool m_bRightReleaseWaiting = false;
};
