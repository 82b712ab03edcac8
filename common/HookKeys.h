// What the keyboard hook posts to a hooked dialog for one key event; no window system calls.
#pragma once

#include <vector>

// The message that carries a navigation key to a dialog (wParam = virtual key, lParam = key data).
constexpr unsigned WM_HOOK_KEYDOWN = 2024;

// Virtual-key codes the decision needs (the Win32 values).
enum : unsigned {
    kVkTab = 0x09, kVkReturn = 0x0D, kVkControl = 0x11, kVkSpace = 0x20,
    kVkLeft = 0x25, kVkUp = 0x26, kVkRight = 0x27, kVkDown = 0x28, kVkDelete = 0x2E,
    kVkF1 = 0x70, kVkF8 = 0x77,
};

// Space, the arrows, Delete and F1 to F8.
bool IsNavKey(unsigned key);

// Bits of a key event's key data (the lParam of its key message).
enum : unsigned { kKeyDataAltHeld = 1u << 29, kKeyDataUp = 1u << 31 };

// The IME state of the dialog at the moment of a key-down.
enum ImeComposition { kImeNoContext = -1, kImeIdle = 0, kImeComposing = 1 };

enum class HookPost { KeyDown, KeyUp, HookKeyDown };

// The messages to post to the dialog for one key event (virtual key and key data), in order.
// ctrlHeld is the thread's Ctrl-held flag and is updated by Ctrl key events. The IME state is asked
// only for key-downs other than Tab typed without Alt (ime is called at most once).
template <typename ImeQuery>
std::vector<HookPost> DecideHookPosts(unsigned key, unsigned keyData, bool modal, bool& ctrlHeld, ImeQuery ime);
bool ShouldPostPlainKey(bool modal, bool ctrlHeld);

template <typename ImeQuery>
std::vector<HookPost> DecideHookPosts(unsigned key, unsigned keyData, bool modal, bool& ctrlHeld, ImeQuery ime)
{
    const bool keyUp = (keyData & kKeyDataUp) != 0;
    // A key typed with Alt held is the window's: Alt+letter opens its menu bar, whose loop would
    // take a copy of the letter as that menu's mnemonic once more and run its first item.
    if (keyData & kKeyDataAltHeld) {
        if (key == kVkControl)
            ctrlHeld = !keyUp;
        return {};
    }
    if (keyUp) {
        if (key == kVkControl)
            ctrlHeld = false;
        if (ShouldPostPlainKey(modal, ctrlHeld))
            return {HookPost::KeyUp};
        return {};
    }
    if (key == kVkTab)
        return {};
    bool composing = ime() == kImeComposing;
    if (key == kVkReturn) {
        if (composing)
            return {};
    } else if (!composing && IsNavKey(key)) {
        return {HookPost::HookKeyDown};
    }
    // The Ctrl key-down itself still reaches a modeless dialog; the keys after it do not.
    bool post = ShouldPostPlainKey(modal, ctrlHeld);
    if (key == kVkControl)
        ctrlHeld = true;
    if (post)
        return {HookPost::KeyDown};
    return {};
}
