// Loading a stage file on the stage-loading thread, and the repair of a damaged stage file.
#include "editor/app/StageLoad.h"

#include "base/ReportLog.h"
#include "common/MessageBoxes.h"
#include "common/Paths.h"
#include "editor/app/EditorGlobals.h"
#include "records/EdStage.h"
#include "records/ProjectPaths.h"
#include "records/StageRecovery.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace {

int ReadWithRecord(cEdStage& stage, const char* path)
{
    return stage.Load(path);
}

StageReader g_pfnStageReader = ReadWithRecord;

// Only one load at a time: a message delivered during the wait may ask for another.
bool g_bLoadRunning = false;

struct cLoadRunningMark {
    cLoadRunningMark() { g_bLoadRunning = true; }
    ~cLoadRunningMark() { g_bLoadRunning = false; }
    cLoadRunningMark(const cLoadRunningMark&) = delete;
    cLoadRunningMark& operator=(const cLoadRunningMark&) = delete;
};

// What the loading thread works on. Lives on the UI thread's stack until the thread has ended.
struct cStageLoadJob {
    cEdStage* lpStage;
    std::string strPath;
    std::atomic<int> bCancel{0};  // set by the UI thread when a quit request came
};

unsigned __stdcall StageLoadWorker(void* lpArg)
{
    cStageLoadJob& job = *static_cast<cStageLoadJob*>(lpArg);
    if (job.bCancel)
        return 0;
    const int loaded = g_pfnStageReader(*job.lpStage, job.strPath.c_str());
    if (loaded && !job.bCancel)
        job.lpStage->m_bLoadDone = 1;
    return 0;
}

// Sleeps until the loading thread has ended. Only WM_QUIT is taken out of the queue (the
// other messages wait for the caller's loop); messages sent from other threads are delivered
// each time the queue is looked at. A quit request only raises the job's cancel flag: the
// thread may be reading a file and is never cut off. Gives true, with the exit code, when
// WM_QUIT came.
bool WaitForLoad(HANDLE hThread, cStageLoadJob& job, WPARAM& quitCode)
{
    bool quit = false;
    for (;;) {
        MSG msg;
        if (!quit && PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
            ECLogPrintf("msg.message == WM_QUIT");
            quit = true;
            quitCode = msg.wParam;
            job.bCancel = 1;
        }
        if (quit)
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        // QS_POSTMESSAGE (unlike QS_ALLPOSTMESSAGE) counts as seen after a filtered peek, so
        // messages left in the queue do not wake this loop again.
        const DWORD wakeMask = quit ? QS_SENDMESSAGE : (QS_POSTMESSAGE | QS_SENDMESSAGE);
        const DWORD woken = MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, wakeMask);
        if (woken == WAIT_OBJECT_0)
            return quit;
        if (woken == WAIT_FAILED) {
            ReportLogPrintf("LoadStageThreaded : MsgWaitForMultipleObjects failed (%lu)",
                            static_cast<unsigned long>(GetLastError()));
            WaitForSingleObject(hThread, INFINITE);
            return quit;
        }
    }
}

// g_Stage.m_strPath: path itself, or its newest numbered file. False when none was found.
bool ChooseStagePath(const char* path, int numbered)
{
    if (!numbered) {
        g_Stage.m_strPath = path;
        return true;
    }
    char found[kMaxPath];
    if (!FindLastNumberedFile(found, path, ExtensionNames[kExtStage]))
        return false;
    g_Stage.m_strPath = found;
    return true;
}

int ReportLoadFailure()
{
    ErrorBoxF("ステージファイル %s の読み込みに失敗しました！", g_Stage.m_strPath.c_str());
    return 0;
}

} // namespace

void SetStageReader(StageReader reader)
{
    g_pfnStageReader = reader ? reader : ReadWithRecord;
}

int LoadStageThreaded(const char* path, int numbered, cEdStage* target)
{
    if (!path)
        return 0;
    if (g_bLoadRunning || g_StageLoadThread.HasThread()) {
        ReportLogPrintf("LoadStageThreaded : a load is already running (%s)", path);
        return 0;
    }
    cLoadRunningMark running;
    g_Stage.m_bNumbered = numbered;
    if (!ChooseStagePath(path, numbered))
        return 0;
    RecoverDamagedFile(g_Stage.m_strPath.c_str());

    g_Stage.m_bLoadDone = 0;
    cStageLoadJob job;
    job.lpStage = &g_Stage;
    job.strPath = g_Stage.m_strPath;
    if (!g_StageLoadThread.Start(StageLoadWorker, &job)) {
        ReportLogPrintf("LoadStageThreaded : the loading thread could not start");
        return ReportLoadFailure();
    }
    WPARAM quitCode = 0;
    const bool quit = WaitForLoad(g_StageLoadThread.GetThreadHandle(), job, quitCode);
    g_StageLoadThread.Wait();
    if (quit) {
        // An abandoned load is no success, even when the thread finished before it saw the
        // request. The caller's loop must still see the quit request.
        g_Stage.m_bLoadDone = 0;
        PostQuitMessage(static_cast<int>(quitCode));
        return 0;
    }
    if (!g_Stage.m_bLoadDone)
        return ReportLoadFailure();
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
