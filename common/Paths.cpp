// Path helpers: the pure ones build everywhere; the file-system ones use Win32 on Windows.
#include "common/Paths.h"

#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#include <shlwapi.h>
#else
#include <sys/stat.h>
#endif

namespace {

// Longest extension MakeNumberedFileName keeps.
constexpr size_t kMaxExtension = 32;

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

void CopyPath(char* out, const char* path) { std::snprintf(out, kMaxPath, "%s", path); }

// Runs a buffer form on a copy of the string and assigns the result back.
template <typename Fn>
auto WithBuffer(std::string& path, Fn fn)
{
    char buffer[kMaxPath];
    CopyPath(buffer, path.c_str());
    auto result = fn(buffer);
    path = buffer;
    return result;
}

} // namespace

void GetFileNamePart(char* path)
{
    size_t start = FileNameStart(path);
    std::memmove(path, path + start, std::strlen(path + start) + 1);
}

void GetFileNamePart(std::string& path)
{
    WithBuffer(path, [](char* buffer) {
        GetFileNamePart(buffer);
        return 0;
    });
}

void CutToDirectory(char* path) { path[FileNameStart(path)] = '\0'; }

bool ChangeExtension(char* out, const char* path, const char* extension)
{
    CopyPath(out, path);
    long dot = LastDotOfName(out);
    if (dot < 0)
        return false;
    if (!extension) {
        out[dot] = '\0';
        return true;
    }
    std::snprintf(out + dot + 1, kMaxPath - static_cast<size_t>(dot) - 1, "%s", extension);
    return true;
}

bool RemoveExtension(char* path)
{
    long dot = LastDotOfName(path);
    if (dot < 0)
        return false;
    path[dot] = '\0';
    return true;
}

bool RemoveExtension(std::string& path)
{
    return WithBuffer(path, [](char* buffer) { return RemoveExtension(buffer); });
}

bool GetExtension(char* out, const char* path)
{
    long dot = LastDotOfName(path);
    out[0] = '\0';
    if (dot < 0)
        return false;
    CopyPath(out, path + dot + 1);
    return true;
}

bool IsExtension(const char* path, const char* extension)
{
    char own[kMaxPath];
    return GetExtension(own, path) && std::strcmp(own, extension) == 0;
}

bool FindLastNumberedFile(char* out, const char* path, const char* extension)
{
    char stem[kMaxPath];
    ChangeExtension(stem, path, extension);
    for (int number = 999; number >= 0; --number) {
        char candidate[kMaxPath + 8];
        std::snprintf(candidate, sizeof candidate, "%s_%d%d%d", stem, number / 100, number / 10 % 10, number % 10);
        if (std::strlen(candidate) < kMaxPath && PathExists(candidate)) {
            CopyPath(out, candidate);
            return true;
        }
    }
    return false;
}

bool MakeNumberedFileName(char* out, const char* path, int a, int b)
{
    CopyPath(out, path);
    long dot = LastDotOfName(out);
    if (dot < 0 || std::strlen(out + dot + 1) >= kMaxExtension)
        return false;
    char extension[kMaxExtension];
    CopyPath(extension, out + dot + 1);
    char numbered[kMaxPath + 8];
    out[dot] = '\0';
    std::snprintf(numbered, sizeof numbered, "%s_%d%d.%s", out, a, b, extension);
    if (std::strlen(numbered) >= kMaxPath) {
        CopyPath(out, path);
        return false;
    }
    CopyPath(out, numbered);
    return true;
}

#ifdef _WIN32

bool PathExists(const char* path) { return GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; }

bool ToRelativePath(char* path)
{
    if (PathIsRelativeA(path))
        return true;
    char current[kMaxPath];
    DWORD length = GetCurrentDirectoryA(sizeof current, current);
    if (length == 0 || length >= sizeof current)
        return false;
    char relative[kMaxPath];
    if (!PathRelativePathToA(relative, current, FILE_ATTRIBUTE_DIRECTORY, path, FILE_ATTRIBUTE_NORMAL))
        return false;
    CopyPath(path, relative);
    return true;
}

bool ToRelativePath(std::string& path)
{
    return WithBuffer(path, [](char* buffer) { return ToRelativePath(buffer); });
}

bool ToAbsolutePath(char* path)
{
    if (!PathIsRelativeA(path))
        return true;
    char full[kMaxPath];
    DWORD length = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full)
        return false;
    CopyPath(path, full);
    return true;
}

bool ListFiles(std::vector<std::string>& list, const char* folder, const char* extension)
{
    char pattern[kMaxPath * 2];
    std::snprintf(pattern, sizeof pattern, "%s\\*.%s", folder, extension);
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE)
        return false;
    do {
        list.push_back(std::string(folder) + "\\" + found.cFileName);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return true;
}

#else

bool PathExists(const char* path)
{
    struct stat info;
    return stat(path, &info) == 0;
}

#endif
