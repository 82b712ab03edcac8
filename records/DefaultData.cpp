// The consented copy of default\ to data\ through the file-system seam.
#include "records/DefaultData.h"

#include "base/ReportLog.h"
#include "common/FileSystem.h"
#include "records/ProjectPaths.h"

namespace {

// Gives a project that lacks its data folder a copy of the shipped one, once the user agrees. An
// existing data folder or an absent shipped one ends the work before any dialog appears.
const char* const kQuestion = "データが存在しません！デフォルトデータを作成しますか？\n";
const char* const kQuestionCaption = "デフォルトデータ作成の確認";
const char* const kCopyFailed = "デフォルトデータの作成に失敗しました！";

bool IsFolder(const char* path) { return FileSystem().Kind(path) == PathKind::Folder; }

int ReportCopyFailure(cDefaultDataDialogs& dialogs)
{
    ReportLogPrintf("%s", kCopyFailed);
    dialogs.ShowError(kCopyFailed);
    return 0;
}

} // namespace

int CreateDefaultData(cDefaultDataDialogs& dialogs)
{
    const char* data = ProjectPaths[kPathDataFolder];
    const char* shipped = ProjectPaths[kPathShippedFolder];
    if (IsFolder(data))
        return 1;
    if (!IsFolder(shipped))
        return 0;
    if (!dialogs.AskYesNo(kQuestion, kQuestionCaption))
        return 0;
    if (FileSystem().CopyFolderTree(shipped, data))
        return 1;
    // No data folder existed at the start, so this one came from the failed copy. Left behind, it
    // would pass the first check on the next run.
    if (IsFolder(data))
        FileSystem().RemoveFolderTree(data);
    return ReportCopyFailure(dialogs);
}
