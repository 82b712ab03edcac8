// Path helpers that need no window: taking paths apart and finding numbered files.
#include "common/Paths.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kPathSize = 260;

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Position just after the last separator, or 0; skips the trail bytes of double-byte characters.
size_t FileNameStart(const char* path)
{
    size_t start = 0;
    for (size_t i = 0; path[i]; ++i) {
        if (IsLeadByte(static_cast<unsigned char>(path[i])) && path[i + 1]) {
            ++i;
            continue;
        }
        if (path[i] == '\\' || path[i] == '/')
            start = i + 1;
    }
    return start;
}

// Position of the last dot of the file-name part, or -1.
long LastDotOfName(const char* path)
{
    long dot = -1;
    for (size_t i = FileNameStart(path); path[i]; ++i) {
        if (IsLeadByte(static_cast<unsigned char>(path[i])) && path[i + 1]) {
            ++i;
            continue;
        }
        if (path[i] == '.')
            dot = static_cast<long>(i);
    }
    return dot;
}

} // namespace

bool PathExists(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0;
}

bool ChangeExtension(char* out, const char* path, const char* extension)
{
    std::snprintf(out, kPathSize, "%s", path);
    long dot = LastDotOfName(out);
    if (dot < 0)
        return false;
    if (!extension) {
        out[dot] = '\0';
        return true;
    }
    std::snprintf(out + dot + 1, kPathSize - static_cast<size_t>(dot) - 1, "%s", extension);
    return true;
}

bool FindLastNumberedFile(char* out, const char* path, const char* extension)
{
    char stem[kPathSize];
    ChangeExtension(stem, path, extension);
    for (int number = 999; number >= 0; --number) {
        char candidate[kPathSize + 8];
        std::snprintf(candidate, sizeof candidate, "%s_%d%d%d", stem, number / 100, number / 10 % 10, number % 10);
        if (std::strlen(candidate) < kPathSize && PathExists(candidate)) {
            std::snprintf(out, kPathSize, "%s", candidate);
            return true;
        }
    }
    return false;
}
