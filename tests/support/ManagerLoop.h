// The editor's main loop for a test: the window manager sees every message first, as in the program.
#pragma once

#include "common/WndManager.h"

#include <windows.h>

// Runs the thread's messages for `rounds` rounds, 5 ms apart. Main thread of the test only.
inline void RunManagerLoop(cWndManager& manager, int rounds)
{
    for (int i = 0; i < rounds; ++i) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (manager.PreTranslate(&msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(5);
    }
}
