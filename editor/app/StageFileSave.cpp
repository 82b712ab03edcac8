// Writing the stage being edited to a file: the current version's stage extension, the choice
// of a file name, and the write itself through the safe-save routine.
#include "editor/app/StageFileSave.h"

#include "base/ReportLog.h"
#include "common/FileSystem.h"
#include "common/MessageBoxes.h"
#include "common/Paths.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/FileAsk.h"
#include "records/DataFile.h"
#include "records/OldStagePolicy.h"
#include "records/ProjectPaths.h"
#include "records/SafeSave.h"
#include "records/StageRecovery.h"

#include <cstdio>
#include <vector>

namespace {

// Saves the stage being edited: builds the versioned extension, asks for a file name through a
// replaceable function pointer, and writes g_Stage to disk. An overwrite copies the existing file
// to the backup path first, writes second and removes the copy last, and that order is what keeps
// an old version on disk throughout. After a save under a new extension, the comparison functions
// tell whether old and new path mean the same stage, which is the case the old-version policy is
// for.
const char* const kStageFolder = "data\\stg4\\";

bool ShowSaveDialog(HWND owner, const std::string& proposed, std::string& chosen)
{
    const std::string extension = CurrentStageExtension();
    FileRequest request;
    request.m_bSave = true;
    request.m_strFolder = kStageFolder;
    request.m_strTitle = "保存先のファイルの選択";
    request.m_strFilter = FileFilter("StageFile ( *." + extension + " )", "*." + extension);
    request.m_strExtension = extension;
    request.m_strProposed = proposed;
    return AskFile(owner, request, chosen);
}

StageFileChooser s_chooser = ShowSaveDialog;

// Appends to bytes without clearing it first, so the caller passes an empty vector. On false the
// vector may already hold part of the file and must not be used.
bool ReadRawBytes(const std::string& path, std::vector<uint8_t>& bytes)
{
    cFileSystem& files = FileSystem();
    FILE* file = files.OpenRead(path.c_str());
    if (!file)
        return false;
    uint8_t buffer[65536];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + read);
    // fread gives 0 both at the end of the file and on an error, so ferror is what tells a
    // complete copy from a short one. It has to be asked before the file is closed.
    const bool whole = !std::ferror(file);
    files.Close(file);
    return whole;
}

// The copy of the stage file in the backup folder, the folder made when missing.
bool CopyToBackup(const std::string& file, const std::string& backup)
{
    const char* folder = ProjectPaths[kPathStageBackupFolder];
    if (FileSystem().Kind(folder) == PathKind::Missing)
        FileSystem().MakeFolder(folder);
    std::vector<uint8_t> bytes;
    // The order of the two calls matters: when the read fails nothing is written, so a partial
    // copy never takes the place of an earlier backup.
    return ReadRawBytes(file, bytes) && SaveFileBytesSafely(backup.c_str(), bytes);
}

// Brings a path to the form in which two versions of one stage look alike: relative, resolved as a
// stage file, then without its extension.
std::string Comparable(const std::string& path)
{
    std::string relative = path;
    ToRelativePath(relative);
    relative = StageFilePath(relative.c_str());
    RemoveExtension(relative);
    return relative;
}

} // namespace

std::string CurrentStageExtension()
{
    return std::string(ExtensionNames[kExtStage]) + "_" + std::to_string(kDataVersion);
}

bool HasCurrentStageExtension(const std::string& path)
{
    return !path.empty() && IsExtension(path.c_str(), CurrentStageExtension().c_str());
}

std::string WithCurrentStageExtension(const std::string& path)
{
    // An empty path goes back unchanged, so callers can still recognise that no file was named.
    if (path.empty())
        return path;
    char out[kMaxPath];
    ChangeExtension(out, path.c_str(), CurrentStageExtension().c_str());
    return out;
}

// Null falls back to the dialog, so s_chooser always points to a function and ChooseStageFile can
// call it untested.
void SetStageFileChooser(StageFileChooser chooser) { s_chooser = chooser ? chooser : ShowSaveDialog; }

bool ChooseStageFile(HWND owner, const std::string& proposed, std::string& chosen)
{
    return s_chooser(owner, proposed, chosen);
}

bool WriteStageFile(const std::string& path)
{
    if (g_Stage.Save(path.c_str()))
        return true;
    ErrorBoxF("ステージファイル %s の保存に失敗しました！", path.c_str());
    return false;
}

bool OverwriteStageFile(const std::string& path)
{
    const std::string file = StageFilePath(path.c_str());
    const std::string backup = StageBackupPath(file.c_str());
    // Asked before the write, because afterwards the file would be there in either case. The
    // answer decides both whether a copy is made and whether one has to be removed.
    const bool existing = FileSystem().Kind(file.c_str()) == PathKind::File;
    if (existing && !CopyToBackup(file, backup)) {
        ErrorBoxF("バックアップファイル %s を作成できないため、ステージファイル %s を保存しませんでした！",
                  backup.c_str(), file.c_str());
        return false;
    }
    // The result is kept until the backup is gone. A backup that cannot be removed is reported but
    // does not turn a finished save into a failure.
    const bool written = WriteStageFile(file);
    if (existing && !FileSystem().RemoveFile(backup.c_str()))
        DebugErrorBoxF("バックアップファイルの削除に失敗しました！");
    return written;
}

bool IsSameStageUnderNewExtension(const std::string& oldPath, const std::string& newPath)
{
    if (oldPath.empty() || newPath.empty())
        return false;
    // Both halves are needed. "a.stg4_667" and "a.stg4_668" agree without their extensions and
    // differ with them, giving true; saving under the very same name fails the second half, so the
    // policy is not applied to the file just written.
    return lstrcmpiA(Comparable(oldPath).c_str(), Comparable(newPath).c_str()) == 0 &&
           lstrcmpiA(StageFilePath(oldPath.c_str()).c_str(), StageFilePath(newPath.c_str()).c_str()) != 0;
}

void ApplyOldVersionPolicy(const std::string& oldPath, const std::string& newPath)
{
    const std::string oldFile = StageFilePath(oldPath.c_str());
    if (!ApplyOldStagePolicy(g_PrjOption.m_nOldStagePolicy, oldFile.c_str(), newPath.c_str(), kOldStageFolder))
        ReportLogPrintf("%s : 旧バージョンのファイルはそのままです", oldFile.c_str());
}
