// The key configuration of the game: user_data\KeyConfig.dat, a raw 108-byte little-endian image
// of one player's bindings, read once at start-up and never written.
#pragma once

#include <cstdint>

constexpr uint32_t kKeyBindCount = 12;     // 4 directions (left, right, up, down), 8 buttons
constexpr uint32_t kKeyJoystickCount = 8;  // joystick ids 0..7
constexpr uint32_t kKeyDeviceKeyboard = 8;
// Joystick stick codes of a binding; other joystick codes are button masks.
constexpr uint16_t kJoyStickLeft = 256, kJoyStickRight = 512, kJoyStickUp = 1024, kJoyStickDown = 2048;

struct KEYBINDDATA {
    uint32_t dwDevice;  // 8 keyboard, 0..7 joystick id
    uint16_t wCode;     // virtual-key code, stick code or joystick button mask
    uint16_t wReserved;
};

struct KEYCONFIGDATA {
    KEYBINDDATA Bind[kKeyBindCount];
    uint32_t dwBindCount;  // bindings in use, at most 12
    uint32_t dwJoyCount;   // joysticks read per frame, at most 8
    uint32_t dwUseBind;    // 0: the built-in mapping; nonzero: the bindings
};
static_assert(sizeof(KEYBINDDATA) == 8, "KEYBINDDATA is stored as 8 bytes");
static_assert(sizeof(KEYCONFIGDATA) == 108, "KEYCONFIGDATA is stored as 108 bytes");

// The configuration the game reads input through (main thread at start-up, then read-only).
extern KEYCONFIGDATA g_KeyConfig;

// Reads the file over the configuration. False, with the configuration untouched, when the file
// cannot be opened, and when it is damaged, which the report log then says: not exactly 108
// bytes, more than 12 bindings or 8 joysticks, or a binding on a device that is neither the
// keyboard nor a joystick id. The caller then sets the default configuration. A binding on a
// joystick id at or above dwJoyCount stays: that joystick is not read, so it is never down.
bool LoadKeyConfig(const char* path, KEYCONFIGDATA* config);
// Arrows and Z X C V A S D F on the keyboard, 12 bindings, 1 joystick, the built-in mapping.
// The reserved words keep their value.
void SetDefaultKeyConfig(KEYCONFIGDATA* config);
