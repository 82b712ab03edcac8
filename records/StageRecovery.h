// Damaged stage files: telling a stage file cut off during a save from an intact one, and
// putting the copy the save kept in the backup folder in its place. Shows nothing.
#pragma once

#include <cstdint>
#include <string>

// Stage files from this version on end with the end marker, so a cut one can be told apart.
constexpr uint32_t kStageMarkerCheckVersion = 174;

enum class StageFileState {
    Unopenable,  // missing, or too short for a version word
    Unchecked,   // older than kStageMarkerCheckVersion: nothing to check
    Intact,      // ends with the end marker
    Damaged,     // no end marker where it should be
};

// Opens the file (which sets the process-wide file version) and looks at its last four bytes.
StageFileState InspectStageFile(const char* path);

// The file the stage save keeps while it writes: the backup folder and the file-name part of path.
std::string StageBackupPath(const char* path);
// The stage file path without a leading ".\".
std::string StageFilePath(const char* path);
// Where the damaged file waits while the backup is moved in.
std::string DamagedAsidePath(const std::string& stageFile);

enum class StageRecoveryOutcome {
    NotDamaged,   // unopenable, unchecked or intact: left alone
    Restored,     // the backup replaced the damaged file
    NoBackup,     // no backup, or the backup is damaged itself: the damaged file is untouched
    AsideFailed,  // the damaged file could not be moved aside: it is untouched
    MoveFailed,   // the backup could not be moved in: the damaged file is back in place
};

struct StageRecoveryResult {
    StageRecoveryOutcome outcome = StageRecoveryOutcome::NotDamaged;
    std::string stageFile;   // set from Restored on
    std::string backupFile;
};

// Inspects the stage file and, when it is damaged and an intact backup exists, replaces it by
// the backup: the damaged file is moved aside, the backup moved in, and the aside copy removed
// only once the backup is in place (put back when the move fails). Never deletes the only copy.
StageRecoveryResult RecoverStageFile(const char* path);
