// Keys typed on the real keyboard through the system's input queue, as a hand types them: what
// the program under test receives goes through its hooks and message loop like a user's key.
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
