// Matching a command against a change-table entry.
#include "editor/controls/ControlHandler.h"

namespace {
// The notification codes of a change (values of the Windows headers).
constexpr unsigned kClicked = 0;         // BN_CLICKED
constexpr unsigned kEditChange = 0x300;  // EN_CHANGE
constexpr unsigned kSelChange = 1;       // CBN_SELCHANGE, LBN_SELCHANGE
}

bool ControlCommandMatches(int type, uint16_t id, uintptr_t wParam)
{
    if ((wParam & 0xFFFF) != id)
        return false;
    unsigned code = unsigned((wParam >> 16) & 0xFFFF);
    switch (type) {
    case 1:
    case 5: return code == kClicked;
    case 2:
    case 3: return code == kEditChange;
    case 7:
    case 8: return code == kSelChange;
    default: return false;
    }
}
