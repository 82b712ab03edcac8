// The Windows side of the file-system seam.
#include "common/FileSystem.h"

#include "common/Paths.h"

#include <windows.h>
#include <shellapi.h>

#include <io.h>

#include <cstdio>
#include <cstring>

namespace {

DWORD Attributes(const char* path) { return GetFileAttributesA(path); }

bool IsFolder(const char* path)
{
    DWORD attributes = Attributes(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A list of the shell's file operations: one absolute path without a final backslash, ended by
// two NUL bytes. Given with a final backslash, some shells copy a folder into the destination
// (data\default\) instead of making the destination the copy.
using PathList = char[kMaxPath + 1];

bool MakePathList(PathList& list, const char* folder)
{
    char path[kMaxPath];
    if (std::strlen(folder) >= sizeof path)
        return false;
    std::snprintf(path, sizeof path, "%s", folder);
    if (!ToAbsolutePath(path))
        return false;
    size_t length = std::strlen(path);
    if (length > 0 && path[length - 1] == '\\')
        path[--length] = '\0';
    std::memset(list, 0, sizeof list);
    std::memcpy(list, path, length);
    return true;
}

bool ShellOperation(UINT operation, const char* from, const char* to)
{
    SHFILEOPSTRUCTA shell = {};
    shell.wFunc = operation;
    shell.pFrom = from;
    shell.pTo = to;
    shell.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_MULTIDESTFILES;
    return SHFileOperationA(&shell) == 0 && !shell.fAnyOperationsAborted;
}

// The last name of a path list (the folder's own name).
const char* LastName(const char* list)
{
    const char* slash = std::strrchr(list, '\\');
    return slash ? slash + 1 : list;
}

// The shell may report success and still have put the folder inside the destination
// (data\default\): only a destination that holds the source's contents counts.
bool MadeCopy(const PathList& from, const PathList& to)
{
    char nested[kMaxPath * 2];
    std::snprintf(nested, sizeof nested, "%s\\%s", to, LastName(from));
    char ownNested[kMaxPath * 2];
    std::snprintf(ownNested, sizeof ownNested, "%s\\%s", from, LastName(from));
    return IsFolder(to) && (!IsFolder(nested) || IsFolder(ownNested));
}

class cWin32FileSystem : public cFileSystem {
public:
    PathKind Kind(const char* path) override
    {
        DWORD attributes = Attributes(path);
        if (attributes == INVALID_FILE_ATTRIBUTES)
            return PathKind::Missing;
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) ? PathKind::Folder : PathKind::File;
    }

    bool IsReadOnly(const char* path) override
    {
        DWORD attributes = Attributes(path);
        return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
               (attributes & FILE_ATTRIBUTE_READONLY);
    }

    bool MakeFolder(const char* path) override { return CreateDirectoryA(path, nullptr) != 0; }

    bool RemoveFile(const char* path) override { return Kind(path) == PathKind::File && DeleteFileA(path) != 0; }

    MoveResult MoveReplacingOnce(const char* from, const char* to) override
    {
        if (Kind(from) != PathKind::File || Kind(to) == PathKind::Folder)
            return MoveResult::Failed;
        if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH))
            return MoveResult::Moved;
        const DWORD error = GetLastError();
        return IsHeldOpenFailure(error, Attributes(to)) ? MoveResult::HeldOpen : MoveResult::Failed;
    }

    bool ListFiles(std::vector<std::string>& list, const char* folder, const char* extension) override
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

    bool CopyFolderTree(const char* from, const char* to) override
    {
        PathList source, destination;
        if (!MakePathList(source, from) || !MakePathList(destination, to))
            return false;
        return ShellOperation(FO_COPY, source, destination) && MadeCopy(source, destination);
    }

    bool RemoveFolderTree(const char* path) override
    {
        PathList list;
        return MakePathList(list, path) && ShellOperation(FO_DELETE, list, nullptr);
    }

    FILE* OpenRead(const char* path) override { return std::fopen(path, "rb"); }
    FILE* OpenWrite(const char* path) override { return std::fopen(path, "wb"); }

    bool Flush(FILE* file) override
    {
        if (std::fflush(file) != 0)
            return false;
        HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)));
        return handle != INVALID_HANDLE_VALUE && FlushFileBuffers(handle) != 0;
    }
};

} // namespace

// A sharing or lock violation says so. A target held open gives access denied instead (whatever
// sharing its reader asked for), and so do a read-only target and a folder: access denied counts
// only while the target is a plain writable file. (In a save, a user barred from the folder fails
// earlier: the temporary file beside the target cannot be created.)
bool IsHeldOpenFailure(unsigned long error, unsigned long targetAttributes)
{
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION)
        return true;
    return error == ERROR_ACCESS_DENIED && targetAttributes != INVALID_FILE_ATTRIBUTES &&
           !(targetAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
}

std::string NativePath(const char* path) { return path; }

cFileSystem& NativeFileSystem()
{
    static cWin32FileSystem s_FileSystem;
    return s_FileSystem;
}
