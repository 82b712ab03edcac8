// Loading a stage file on the stage-loading thread, and the repair of a damaged stage file.
#include "editor/app/StageLoad.h"

#include "base/ReportLog.h"
#include "common/MessageBoxes.h"
#include "common/ThreadedLoad.h"
#include "editor/app/EditorGlobals.h"
#include "records/EdStage.h"
#include "records/StageRecovery.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace {

// Loads a stage on a separate thread while the caller waits, after checking the file for damage
// and restoring it from its backup where possible. LoadStageInto takes the load slot, settles the
// path, runs the recovery and then starts the replaceable reader, whose success comes back through
// the stage's m_bLoadDone. LoadStageThreaded does the same for g_Stage and can pass the settings
// on to a second stage.
int ReadWithRecord(cEdStage& stage, const char* path)
{
    return stage.Load(path);
}

StageReader g_pfnStageReader = ReadWithRecord;

int ReportLoadFailure(const cEdStage& stage)
{
    ErrorBoxF("ステージファイル %s の読み込みに失敗しました！", stage.m_strPath.c_str());
    return 0;
}

} // namespace

void SetStageReader(StageReader reader)
{
    g_pfnStageReader = reader ? reader : ReadWithRecord;
}

int LoadStageInto(cEdStage& stage, const char* path, int numbered)
{
    if (!path)
        return 0;
    // Taken before the stage is touched, so a call arriving during a running load returns without
    // changing the path or flags that load is using.
    cThreadedLoadSlot slot(g_StageLoadThread);
    if (!slot.Taken())
        return 0;
    stage.m_bNumbered = numbered;
    if (!ChooseStageFile(path, numbered, stage.m_strPath))
        return 0;
    // Has to finish before the thread opens the file, since it may replace it. Its result is not
    // tested: after a failed repair the reader still tries the file.
    RecoverDamagedFile(stage.m_strPath.c_str());

    // Cleared before the thread starts, so a 1 left by an earlier load cannot pass for success.
    stage.m_bLoadDone = 0;
    // The reader gets the stage itself to fill, so it is given a path from a separate string that
    // stays valid even if m_strPath is rewritten meanwhile.
    const std::string file = stage.m_strPath;
    const ThreadedLoadOutcome outcome = slot.Run(LoadWaitQueue::Keep, [&stage, &file](const std::atomic<int>& cancel) {
        const int loaded = g_pfnStageReader(stage, file.c_str());
        if (loaded && !cancel)
            stage.m_bLoadDone = 1;
    });
    if (outcome == ThreadedLoadOutcome::NotStarted)
        return ReportLoadFailure(stage);
    if (outcome == ThreadedLoadOutcome::Quit) {
        // An abandoned load is no success, even when the thread finished before it saw the request.
        stage.m_bLoadDone = 0;
        return 0;
    }
    if (!stage.m_bLoadDone)
        return ReportLoadFailure(stage);
    return 1;
}

int LoadStageThreaded(const char* path, int numbered, cEdStage* target)
{
    if (!LoadStageInto(g_Stage, path, numbered))
        return 0;
    // g_Stage as its own target is skipped, because it already holds the loaded settings and must
    // keep its layers.
    if (target && target != &g_Stage)
        target->CopySettings(g_Stage, 1);
    return 1;
}

int RecoverDamagedFile(const char* path)
{
    const StageRecoveryResult result = RecoverStageFile(path);
    switch (result.outcome) {
    case StageRecoveryOutcome::NotDamaged:
        break;
    case StageRecoveryOutcome::Restored: {
        char text[kMessageBufferSize];
        snprintf(text, sizeof text,
                 "破損ファイル %s を復旧しました！\n※ただし、前回の更新内容が保存されていない可能性があります…", path);
        MesBoxActive(text, "ファイルの復旧", MB_OK);
        break;
    }
    case StageRecoveryOutcome::NoBackup:
        ErrorBoxF("破損ファイル %s を復旧できませんでした！\n※バックアップファイル %s が見つからないか、破損しています。",
                  path, result.backupFile.c_str());
        break;
    case StageRecoveryOutcome::AsideFailed:
        ErrorBoxF("破損ファイルの削除に失敗しました！");
        break;
    case StageRecoveryOutcome::MoveFailed:
        ErrorBoxF("破損ファイル %s を復旧できませんでした！\n※バックアップファイル %s を移動できませんでした。",
                  path, result.backupFile.c_str());
        break;
    }
    return 1;
}
