// Path helpers that ask Windows how a path resolves against the current folder.
#include "common/Paths.h"

#include <windows.h>
#include <shlwapi.h>

#include <cstdio>

bool ToRelativePath(char* path)
{
    if (PathIsRelativeA(path))
        return true;
    char current[kMaxPath];
    DWORD length = GetCurrentDirectoryA(sizeof current, current);
    // The call gives 0 on failure and the needed size when the buffer is too small, so either
    // result means there is no usable folder.
    if (length == 0 || length >= sizeof current)
        return false;
    char relative[kMaxPath];
    if (!PathRelativePathToA(relative, current, FILE_ATTRIBUTE_DIRECTORY, path, FILE_ATTRIBUTE_NORMAL))
        return false;
    std::snprintf(path, kMaxPath, "%s", relative);
    return true;
}

bool ToRelativePath(std::string& path)
{
    char buffer[kMaxPath];
    std::snprintf(buffer, sizeof buffer, "%s", path.c_str());
    // The char array picks the char* overload, so this does not call itself.
    bool result = ToRelativePath(buffer);
    path = buffer;
    return result;
}

bool ToAbsolutePath(char* path)
{
    if (!PathIsRelativeA(path))
        return true;
    char full[kMaxPath];
    // The result is built in a second buffer, so path keeps its text when the call fails or the
    // full form does not fit.
    DWORD length = GetFullPathNameA(path, sizeof full, full, nullptr);
    if (length == 0 || length >= sizeof full)
        return false;
    std::snprintf(path, kMaxPath, "%s", full);
    return true;
}
