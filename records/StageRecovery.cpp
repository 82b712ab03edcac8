// Damaged stage files: the end-marker check and the restore from the backup folder.
#include "records/StageRecovery.h"

#include "base/ReportLog.h"
#include "common/FileSystem.h"
#include "common/Paths.h"
#include "records/DataFile.h"
#include "records/EdStage.h"
#include "records/ProjectPaths.h"

#include <cstdio>
#include <cstring>

namespace {

// A seek or read that fails gives false as well, so a file whose last four bytes can't be read is
// treated like one that lacks the marker.
bool EndsWithMarker(FILE* file)
{
    uint32_t last = 0;
    if (!SeekFromEnd(file, sizeof last))
        return false;
    return ReadU32(file, last) && last == kStageEndMarker;
}

bool MoveFileReplacing(const std::string& from, const std::string& to)
{
    return FileSystem().MoveReplacing(from.c_str(), to.c_str()) == MoveResult::Moved;
}

} // namespace

StageFileState InspectStageFile(const char* path)
{
    FILE* file = OpenDataFileRead(path);
    if (!file)
        return StageFileState::Unopenable;
    StageFileState state = StageFileState::Unchecked;
    // g_nFileVersion belongs to the file opened last, so it has to be tested after the open above
    // and before another file is opened.
    if (g_nFileVersion >= kStageMarkerCheckVersion)
        state = EndsWithMarker(file) ? StageFileState::Intact : StageFileState::Damaged;
    CloseDataFile(file);
    return state;
}

std::string StageBackupPath(const char* path)
{
    std::string name = path;
    GetFileNamePart(name);
    // Folder and name are joined without a separator, so the folder entry must end with one.
    return std::string(ProjectPaths[kPathStageBackupFolder]) + name;
}

std::string StageFilePath(const char* path)
{
    // Strips one prefix: ".\data\a.dat" becomes "data\a.dat".
    if (std::strncmp(path, ".\\", 2) == 0)
        return path + 2;
    return path;
}

std::string DamagedAsidePath(const std::string& stageFile)
{
    return stageFile + ".damaged";
}

StageRecoveryResult RecoverStageFile(const char* path)
{
    StageRecoveryResult result;
    const std::string stageFile = StageFilePath(path);
    if (InspectStageFile(stageFile.c_str()) != StageFileState::Damaged)
        return result;
    // Both paths are filled in before the first failure return, so each outcome except NotDamaged
    // carries them.
    result.stageFile = stageFile;
    result.backupFile = StageBackupPath(path);
    ReportLogPrintf("RecoverStageFile : %s is damaged", path);
    // The backup must be Intact: one too old for the marker check is Unchecked and gives NoBackup
    // as well. This inspection also leaves g_nFileVersion at the backup's version if it opens.
    if (InspectStageFile(result.backupFile.c_str()) != StageFileState::Intact) {
        result.outcome = StageRecoveryOutcome::NoBackup;
        return result;
    }
    const std::string aside = DamagedAsidePath(result.stageFile);
    if (!MoveFileReplacing(result.stageFile, aside)) {
        result.outcome = StageRecoveryOutcome::AsideFailed;
        return result;
    }
    if (!MoveFileReplacing(result.backupFile, result.stageFile)) {
        // The outcome is MoveFailed whether or not the put-back works.
        if (!MoveFileReplacing(aside, result.stageFile))
            ReportLogPrintf("RecoverStageFile : the damaged file stays as %s", aside.c_str());
        result.outcome = StageRecoveryOutcome::MoveFailed;
        return result;
    }
    // A leftover aside file doesn't change the outcome, because the backup is already in place.
    if (!FileSystem().RemoveFile(aside.c_str()))
        ReportLogPrintf("RecoverStageFile : %s could not be removed", aside.c_str());
    result.outcome = StageRecoveryOutcome::Restored;
    return result;
}
