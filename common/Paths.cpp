// Path helpers: taking Shift-JIS paths apart, numbered files, and the questions to the file
// system that go through its seam.
#include "common/Paths.h"

#include "common/EditText.h"
#include "common/FileSystem.h"

#include <cstdio>
#include <cstring>

namespace {

// Longest extension MakeNumberedFileName keeps.
constexpr size_t kMaxExtension = 32;

// Calls fn(i) for every single-byte character of the path from position `from` on; the bytes
// of a double-byte character are never taken for one.
template <typename Fn>
void ForEachSingleByte(const char* path, size_t from, Fn fn)
{
    for (size_t i = from; path[i]; ++i) {
        if (IsDbcsPair(path + i)) {
            ++i;
            continue;
        }
        fn(i);
    }
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

// Position just after the last separator, or 0.
size_t FileNameStart(const char* path)
{
    size_t start = 0;
    ForEachSingleByte(path, 0, [&](size_t i) {
        if (IsSeparator(path[i]))
            start = i + 1;
    });
    return start;
}

// Position of the last dot of the file-name part, or -1.
long LastDotOfName(const char* path)
{
    long dot = -1;
    ForEachSingleByte(path, FileNameStart(path), [&](size_t i) {
        if (path[i] == '.')
            dot = static_cast<long>(i);
    });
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
        // Room for the longest stem and its number, so that the length check below sees them all.
        char candidate[kMaxPath + 16];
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

std::string WithSeparator(const char* path, char separator)
{
    std::string result = path;
    ForEachSingleByte(path, 0, [&](size_t i) {
        if (IsSeparator(path[i]))
            result[i] = separator;
    });
    return result;
}

bool PathExists(const char* path) { return FileSystem().Kind(path) != PathKind::Missing; }

bool ListFiles(std::vector<std::string>& list, const char* folder, const char* extension)
{
    return FileSystem().ListFiles(list, folder, extension);
}
