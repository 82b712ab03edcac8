// The 1 ms resolution of the multimedia timer that frame pacing and every 1 ms poll rely on.
#include "common/TimerResolution.h"

#include "base/ReportLog.h"

#include <windows.h>
#include <mmsystem.h>

#include <atomic>

namespace {

constexpr UINT kResolutionMs = 1;
std::atomic<int> s_nRaised{0};

} // namespace

int RaiseTimerResolution()
{
    if (timeBeginPeriod(kResolutionMs) == TIMERR_NOERROR) {
        ++s_nRaised;
        return 1;
    }
    ReportLogPrintf("timeBeginPeriod(%u) failed", kResolutionMs);
    return 0;
}

void RestoreTimerResolution()
{
    timeEndPeriod(kResolutionMs);
    --s_nRaised;
}

int RaisedTimerResolutions()
{
    return s_nRaised;
}
