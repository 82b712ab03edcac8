// Writing the stage being edited to a file: the current version's stage extension, the choice
// of a file name, the write itself through the safe-save routine, the overwrite that keeps a
// copy in the backup folder meanwhile, and the old-version policy after a save under the
// current extension.
#pragma once

#include <windows.h>

#include <string>

// "stg4_668": the stage extension with the data version.
std::string CurrentStageExtension();
// Whether path ends in the current version's stage extension.
bool HasCurrentStageExtension(const std::string& path);
// path with its extension replaced by the current one; empty for an empty path.
std::string WithCurrentStageExtension(const std::string& path);

// How the save dialog is shown: the file name proposed, the chosen one on OK. Tests replace it;
// null restores the save-file dialog (in data\stg4\, with the current extension as default).
using StageFileChooser = bool (*)(HWND owner, const std::string& proposed, std::string& chosen);
void SetStageFileChooser(StageFileChooser chooser);
// False when the user cancelled.
bool ChooseStageFile(HWND owner, const std::string& proposed, std::string& chosen);

// Writes g_Stage to path; the file is replaced only once the new one is complete. A failure is
// reported in an error box and gives false; the old file stays as it was.
bool WriteStageFile(const std::string& path);

// Overwrites the stage file at path with g_Stage. While the new file is written, a copy of the
// old one waits in the backup folder (data\work\, where the load looks for it should the file be
// found cut short; a stale copy there is replaced); it is removed afterwards, whatever the write
// gave. When an existing file cannot be copied nothing is written. Failures are reported in a
// box; false then, and the stage file is as it was.
bool OverwriteStageFile(const std::string& path);

// Whether newPath is oldPath saved again under another extension (compared relative to the
// working folder, letter case ignored): the case for the old-version policy.
bool IsSameStageUnderNewExtension(const std::string& oldPath, const std::string& newPath);
// The project's old-version policy for oldPath, once newPath was written; a failure to move or
// delete the old file is written to the report log.
void ApplyOldVersionPolicy(const std::string& oldPath, const std::string& newPath);
