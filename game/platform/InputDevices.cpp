// The devices input is read from: the Windows keyboard state and joysticks, or none.
#include "game/platform/Input.h"

#ifdef _WIN32
#include <windows.h>
#include <mmsystem.h>
#endif

namespace {

#ifdef _WIN32
// Fills one constant table with the key and joystick readers, chosen at compile time: Windows
// calls there, elsewhere stubs that report nothing.
bool SystemKeyDown(int virtualKey) { return (GetAsyncKeyState(virtualKey) & 0x8000) != 0; }

bool SystemReadJoystick(int id, JoyReading* reading)
{
    JOYINFOEX info = {};
    // joyGetPosEx rejects a structure whose size is not set.
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS;
    // On failure *reading stays unwritten, so use it only after true.
    if (joyGetPosEx(UINT(id), &info) != JOYERR_NOERROR)
        return false;
    *reading = {info.dwXpos, info.dwYpos, info.dwButtons};
    return true;
}
#else
bool SystemKeyDown(int) { return false; }
bool SystemReadJoystick(int, JoyReading*) { return false; }
#endif

const InputDeviceApi kSystem = {SystemKeyDown, SystemReadJoystick};

}  // namespace

const InputDeviceApi& SystemInputDevices() { return kSystem; }
