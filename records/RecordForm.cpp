// The form of the record library and the test-play flow rule, chosen by the program.
#include "records/RecordForm.h"

namespace {

RecordForm g_Form = RecordForm::Editor;
int g_bDropTestPlayFlows = 0;

} // namespace

void SetRecordForm(RecordForm form) { g_Form = form; }
RecordForm CurrentRecordForm() { return g_Form; }

void SetDropTestPlayFlows(int drop) { g_bDropTestPlayFlows = drop ? 1 : 0; }
int DropsTestPlayFlows() { return g_bDropTestPlayFlows; }

int TestPlayFlowsDropped(int startedByEditor, int keepTestFlowsSwitch)
{
    return !startedByEditor && !keepTestFlowsSwitch ? 1 : 0;
}
