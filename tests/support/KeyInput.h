// Keys typed on the real keyboard and clicks of the real mouse through the system's input queue, as a
// hand makes them: what the program under test receives goes through its hooks and message loop
// like a user's input.
// Windows builds only.
#pragma once

#include <windows.h>

#include <initializer_list>
#include <iterator>
#include <vector>

// A chord: the keys pressed in the order given, then released in the reverse order (Ctrl+Enter is
// {VK_CONTROL, VK_RETURN}).
inline void TypeKeys(const std::vector<WORD>& keys)
{
    std::vector<INPUT> inputs;
    for (WORD key : keys) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        inputs.push_back(input);
    }
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = *key;
        input.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(input);
    }
    SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}

inline void TypeKeys(std::initializer_list<WORD> keys) { TypeKeys(std::vector<WORD>(keys)); }

// A click of the left button at a point of a window's client area.
inline void ClickAt(HWND window, int x, int y)
{
    POINT point = {x, y};
    ClientToScreen(window, &point);
    SetCursorPos(point.x, point.y);
    INPUT clicks[2] = {};
    clicks[0].type = clicks[1].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, clicks, sizeof(INPUT));
}
