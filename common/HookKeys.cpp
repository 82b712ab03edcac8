// Key classification of the keyboard hook.
#include "common/HookKeys.h"

bool IsNavKey(unsigned key)
{
    return key == kVkSpace || key == kVkLeft || key == kVkUp || key == kVkRight || key == kVkDown ||
           key == kVkDelete || (key >= kVkF1 && key <= kVkF8);
}

// A modeless dialog hears no plain key while Ctrl is held (its shortcuts belong to the controls).
bool ShouldPostPlainKey(bool modal, bool ctrlHeld) { return modal || !ctrlHeld; }
