// The end of a program one of whose threads did not stop: the program's last word, then the end.
#include "common/ProcessEnd.h"

#include "base/ThreadStop.h"

namespace {

ProcessEnd s_pfnProcessEnd = EndProcessNow;
AbnormalEndNotice s_pfnAbnormalEndNotice = nullptr;

} // namespace

void EndProcessWithoutRelease()
{
    if (s_pfnAbnormalEndNotice)
        s_pfnAbnormalEndNotice();
    s_pfnProcessEnd(kExitThreadNotEnded);
}

void SetProcessEnd(ProcessEnd end)
{
    s_pfnProcessEnd = end ? end : EndProcessNow;
}

void SetAbnormalEndNotice(AbnormalEndNotice notice)
{
    s_pfnAbnormalEndNotice = notice;
}
