// The consented copy of default\ to data\ through the shell's file operation.
#include "common/DefaultData.h"

#include "base/ReportLog.h"
#include "common/Paths.h"
#include "records/ProjectPaths.h"

#include <shellapi.h>

#include <cstdio>
#include <cstring>

namespace {

// Source and destination lists of the shell operation: one path ended by two NUL bytes.
using PathList = char[kMaxPath + 1];

bool IsFolder(const char* path)
{
    DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The absolute form of a project folder without its final backslash. The destination is named
// like this too: given with a final backslash, some shells copy the folder into it
// (data\default\) instead of making data\ the copy.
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

bool ShellOperation(HWND owner, UINT operation, const char* from, const char* to)
{
    SHFILEOPSTRUCTA shell = {};
    shell.hwnd = owner;
    shell.wFunc = operation;
    shell.pFrom = from;
    shell.pTo = to;
    shell.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_MULTIDESTFILES;
    return SHFileOperationA(&shell) == 0 && !shell.fAnyOperationsAborted;
}

// The shell may report success and still have put the folder inside data\ (data\default\);
// only data\ holding default\'s contents counts.
bool CopyMadeDataFolder()
{
    char nested[kMaxPath];
    std::snprintf(nested, sizeof nested, "%sdefault", ProjectPaths[kPathDataFolder]);
    char ownNested[kMaxPath];
    std::snprintf(ownNested, sizeof ownNested, "%sdefault", ProjectPaths[kPathDefaultFolder]);
    return IsFolder(ProjectPaths[kPathDataFolder]) && (!IsFolder(nested) || IsFolder(ownNested));
}

int ReportCopyFailure(HWND owner)
{
    const char* text = "デフォルトデータの作成に失敗しました！";
    ReportLogPrintf("%s", text);
    MessageBoxA(owner, text, "エラー", MB_OK);
    return 0;
}

} // namespace

int CreateDefaultData(HWND owner)
{
    if (IsFolder(ProjectPaths[kPathDataFolder]))
        return 1;
    if (!IsFolder(ProjectPaths[kPathDefaultFolder]))
        return 0;
    if (MessageBoxA(owner, "データが存在しません！デフォルトデータを作成しますか？\n", "デフォルトデータ作成の確認",
                    MB_YESNO) != IDYES)
        return 0;

    PathList source, destination;
    if (!MakePathList(source, ProjectPaths[kPathDefaultFolder]) ||
        !MakePathList(destination, ProjectPaths[kPathDataFolder]))
        return ReportCopyFailure(owner);

    if (ShellOperation(owner, FO_COPY, source, destination) && CopyMadeDataFolder())
        return 1;
    if (IsFolder(ProjectPaths[kPathDataFolder]))
        ShellOperation(owner, FO_DELETE, destination, nullptr);
    return ReportCopyFailure(owner);
}
