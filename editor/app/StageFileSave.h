// Writing the stage being edited to a file: the current version's stage extension, the choice
// of a file name, and the write itself through the safe-save routine.
#pragma once

#include <windows.h>

#include <string>

// "stg4_668": the stage extension with the data version.
std::string CurrentStageExtension();
// Whether path ends in the current version's stage extension.
bool HasCurrentStageExtension(const std::string& path);
// path with its extension replaced by the current one; empty for an empty path.
std::string WithCurrentStageExtension(const std::string& path);
// path relative to the working folder; an absolute path (another drive) stays as it is.
std::string RelativeStagePath(const std::string& path);

// How the save dialog is shown: the file name proposed, the chosen one on OK. Tests replace it;
// null restores the save-file dialog (in data\stg4\, with the current extension as default).
using StageFileChooser = bool (*)(HWND owner, const std::string& proposed, std::string& chosen);
void SetStageFileChooser(StageFileChooser chooser);
// False when the user cancelled.
bool ChooseStageFile(HWND owner, const std::string& proposed, std::string& chosen);

// Writes g_Stage to path; the file is replaced only once the new one is complete. A failure is
// reported in an error box and gives false; the old file stays as it was.
bool WriteStageFile(const std::string& path);
