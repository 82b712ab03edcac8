// The key configuration of the game.
#include "game/platform/KeyConfig.h"

#include <cstdio>
#include <cstring>

KEYCONFIGDATA g_KeyConfig = {};

namespace {

void ClampKeyConfig(KEYCONFIGDATA* config)
{
    if (config->dwBindCount > kKeyBindCount)
        config->dwBindCount = kKeyBindCount;
    if (config->dwJoyCount > kKeyJoystickCount)
        config->dwJoyCount = kKeyJoystickCount;
    for (KEYBINDDATA& bind : config->Bind) {
        if (bind.dwDevice == kKeyDeviceKeyboard || bind.dwDevice < config->dwJoyCount)
            continue;
        bind.dwDevice = kKeyDeviceKeyboard;  // a joystick that is never read: a key never down
        bind.wCode = 0;
    }
}

}  // namespace

bool LoadKeyConfig(const char* path, KEYCONFIGDATA* config)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    unsigned char image[sizeof(KEYCONFIGDATA)];
    std::memcpy(image, config, sizeof image);
    std::fread(image, 1, sizeof image, file);
    std::fclose(file);
    std::memcpy(config, image, sizeof image);
    ClampKeyConfig(config);
    return true;
}

void SetDefaultKeyConfig(KEYCONFIGDATA* config)
{
    const uint16_t codes[kKeyBindCount] = {37, 39, 38, 40, 'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F'};
    for (uint32_t i = 0; i < kKeyBindCount; ++i) {
        config->Bind[i].dwDevice = kKeyDeviceKeyboard;
        config->Bind[i].wCode = codes[i];
    }
    config->dwBindCount = kKeyBindCount;
    config->dwJoyCount = 1;
    config->dwUseBind = 0;
}
