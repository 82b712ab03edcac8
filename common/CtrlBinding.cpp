// Finding bound controls by id: the report of an id that no binding holds.
#include "common/CtrlBinding.h"

#include "base/ReportLog.h"
#include "common/MessageBoxes.h"
#include "common/WndClass.h"

void ReportMissingCtrl(unsigned id)
{
    ReportLogPrintf("コントロールID 【%u】 が見つかりません！", id);
    DebugErrorBoxF("コントロールID 【%u】 が見つかりません！", id);
    RequestMainWindowClose();
}
