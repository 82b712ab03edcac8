// The requests that the game threads send to the main window, behind one seam.
#pragma once

#include <cstdint>

// Message numbers of the requests (WM_USER + n). The main thread serves them; a game thread
// waits in the send until the request has been served, except that it waits for a sound or music
// request (sent and forgotten) at most a bound: one that the main thread has not served by then
// is reported in the report log and the thread goes on.
enum MainWindowRequest : unsigned {
    UM_NAMEENTRY = 0x0400 + 1,
    UM_OPENSTAGE = 0x0400 + 2,
    UM_OPENREPLAY = 0x0400 + 3,
    UM_SAVEREPLAY = 0x0400 + 4,
    UM_PLAYSOUND = 0x0400 + 5,  // wParam: sound slot (0..16 system sounds, entry n at n + 16)
    UM_PLAYBGM = 0x0400 + 6,    // wParam: music slot (4 = stage music), lParam: Bgm row, 0 stops
    UM_DEVICELOST = 0x0400 + 100,
};

// Sends a request to the main window and gives its result. The default sender is SendMessage
// to the main window (nothing while there is none); tests install a recorder. Not owned.
using RequestSender = intptr_t (*)(unsigned message, uintptr_t wParam, intptr_t lParam);
void SetRequestSender(RequestSender sender);
intptr_t SendMainWindowRequest(unsigned message, uintptr_t wParam, intptr_t lParam);

// Posts WM_CLOSE to the main window (nothing while there is none): the game closes once the
// current frame has returned.
void PostMainWindowClose();
