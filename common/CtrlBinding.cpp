// Finding bound controls by id: the report of an id that no binding holds.
#include "common/CtrlBinding.h"

#include "common/MessageBoxes.h"
#include "common/WndClass.h"

void ReportMissingCtrl(unsigned id)
{
    ErrorBoxF("コントロールID 【%u】 が見つかりません！", id);
    RequestMainWindowClose();
}
