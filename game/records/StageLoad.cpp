// The game's threaded stage read with its damage and hero tests.
#include "game/records/StageLoad.h"

#include "base/ReportLog.h"
#include "common/MessageBoxes.h"
#include "common/Paths.h"
#include "common/ThreadedLoad.h"
#include "common/WndClass.h"
#include "game/records/GameGlobals.h"
#include "records/EdStage.h"
#include "records/StageRecovery.h"

#include <atomic>
#include <cstring>
#include <string>

namespace {

// Gives 0 so that the caller can return the result directly.
int ReportReadFailure(const char* path)
{
    ErrorBoxF("ステージファイル %s の読み込みに失敗しました！", path);
    return 0;
}

} // namespace

int ReportDamagedStage(const char* path)
{
    // Only the Damaged state stops the load; every other result goes on to the read.
    if (InspectStageFile(path) != StageFileState::Damaged)
        return 1;
    ErrorBoxF("ステージファイル %s が破損しています！", path);
    RequestMainWindowClose();
    return 0;
}

int LoadStageThreaded(const char* path, int numbered, cEdStage* out)
{
    if (!path)
        return 0;
    if (std::strlen(path) >= kMaxPath)
        return ReportReadFailure(path);
    // Taken before g_StageLoadBuffer is touched, since a read already running may be filling it.
    cThreadedLoadSlot slot(thLoader);
    if (!slot.Taken())
        return 0;
    g_StageLoadBuffer.m_bNumbered = numbered;
    if (!ChooseStageFile(path, numbered, g_StageLoadBuffer.m_strPath))
        return 0;
    ToRelativePath(g_StageLoadBuffer.m_strPath);
    // The read and the messages use this copy, not the path field of the buffer being loaded.
    const std::string file = g_StageLoadBuffer.m_strPath;
    if (!ReportDamagedStage(file.c_str()))
        return 0;

    // Cleared before the read starts, so a 1 left by an earlier load cannot pass for success.
    g_StageLoadBuffer.m_bLoadDone = 0;
    const ThreadedLoadOutcome outcome = slot.Run(LoadWaitQueue::Dispatch, [&file](const std::atomic<int>& cancel) {
        // A read that ends after being cancelled does not count as done.
        if (g_StageLoadBuffer.Load(file.c_str()) && !cancel)
            g_StageLoadBuffer.m_bLoadDone = 1;
    });
    if (outcome == ThreadedLoadOutcome::Quit) {
        ECLogPrintf("msg.message == WM_QUIT");
        g_StageLoadBuffer.m_bLoadDone = 0;
        return 0;
    }
    if (outcome == ThreadedLoadOutcome::NotStarted || !g_StageLoadBuffer.m_bLoadDone)
        return ReportReadFailure(file.c_str());
    if (!g_StageLoadBuffer.HasHero()) {
        ErrorBoxF("主人公が配置されていないのでプレイできません！");
        RequestMainWindowClose();
        return 0;
    }
    // Skipped when the caller passed the load buffer itself, which would be copied onto itself
    // with its layers emptied.
    if (out && out != &g_StageLoadBuffer)
        out->CopySettings(g_StageLoadBuffer, 1);
    return 1;
}
