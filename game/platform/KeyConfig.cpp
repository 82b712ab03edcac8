// The key configuration of the game.
#include "game/platform/KeyConfig.h"

#include "base/ReportLog.h"
#include "common/FileSystem.h"

#include <cstdio>

KEYCONFIGDATA g_KeyConfig = {};

namespace {

// What is wrong with a configuration read whole, or null when it keeps every limit.
const char* DamageOf(const KEYCONFIGDATA& config)
{
    if (config.dwBindCount > kKeyBindCount)
        return "more bindings than there are";
    if (config.dwJoyCount > kKeyJoystickCount)
        return "more joysticks than can be read";
    // A joystick that exists but is not read is harmless: its bindings are never down.
    for (const KEYBINDDATA& bind : config.Bind)
        if (bind.dwDevice > kKeyDeviceKeyboard)
            return "a binding names no device";
    return nullptr;
}

bool Refuse(const char* path, const char* why)
{
    ReportLogPrintf("LoadKeyConfig : %s is damaged (%s); the built-in keys are used", path, why);
    return false;
}

}  // namespace

bool LoadKeyConfig(const char* path, KEYCONFIGDATA* config)
{
    FILE* file = FileSystem().OpenRead(path);
    if (!file)
        return false;
    KEYCONFIGDATA read;
    const size_t size = std::fread(&read, 1, sizeof read, file);
    const bool longer = size == sizeof read && std::fgetc(file) != EOF;
    FileSystem().Close(file);
    if (size < sizeof read)
        return Refuse(path, "shorter than 108 bytes");
    if (longer)
        return Refuse(path, "longer than 108 bytes");
    if (const char* damage = DamageOf(read))
        return Refuse(path, damage);
    *config = read;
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
