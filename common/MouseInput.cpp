// Reading the mouse buttons from the system for cMouseState.
#include "common/MouseState.h"

#include <windows.h>

void cMouseState::Update(int parts)
{
    bool left = (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0;
    bool right = (GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0;
    UpdateButtons(parts, left, right);
}
