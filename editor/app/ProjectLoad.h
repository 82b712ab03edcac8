// Reading a whole project into the editor's global objects at start-up, and reopening the
// stage that was open when the editor last ended.
#pragma once

#include "base/CheckedVector.h"
#include "records/StageRecords.h"

#include <windows.h>

#include <string>

// The colour table pictures are converted to ("bmp\plt\Palette2.bmp").
extern RGBQUAD g_ConvPalette[256];

// Reads every data file and picture of the project in the current folder. 1 when all of it was
// read; 0 at the first failure, after its message. Leaves the editor with no stage file open.
// Main thread, before any editor window exists.
int LoadProject();
// The error box for a data file that cannot be read, with the advice to copy it from default\.
void ReportMissingDataFile(const std::string& path);
// Loads the stage file into g_Stage, repairing it first when its last save was cut short;
// otherwise g_Stage becomes a 32 × 32 default stage. 1 when the file was loaded. In every case
// the undo history is prepared for the stage in g_Stage.
int ReopenLastStage(const std::string& path);
