// Loading a stage file into g_Stage on the stage-loading thread, and the repair of a stage file
// that a broken-off save left damaged.
#pragma once

class cEdStage;

// Loads path (numbered nonzero: the newest path-with-extension "stg4_NNN") into g_Stage on
// g_StageLoadThread while the calling UI thread waits. During the wait no message is taken
// from the queue except WM_QUIT (messages sent from other threads are still delivered); a
// WM_QUIT abandons the load, is posted again for the caller's loop, and gives 0. With target,
// target takes the loaded stage's settings with its layers and palettes emptied.
// Gives 1 loaded, 0 not loaded (a failure box was shown unless no numbered file was found or
// the load was abandoned). A call made while a load runs gives 0 at once.
int LoadStageThreaded(const char* path, int numbered, cEdStage* target);
// The same load into another stage than g_Stage (without target), so that a failed load leaves
// the stage being edited as it was.
int LoadStageInto(cEdStage& stage, const char* path, int numbered);

// Checks the stage file for the end marker and, when it is missing, puts the backup in the
// file's place and tells the user; tells the user too when no intact backup exists (the file
// then stays as it is). Always gives 1: the load goes on whatever happened.
int RecoverDamagedFile(const char* path);

// How the loading thread reads the file: the record's own Load unless a test set another
// (null restores it). Runs on the loading thread; gives 1 loaded, 0 not.
using StageReader = int (*)(cEdStage& stage, const char* path);
void SetStageReader(StageReader reader);
