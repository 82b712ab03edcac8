// The stop protocol of a thread object: resume it, ask it to quit, and force it down in the end.
#include "common/ThreadStop.h"

#include "base/ReportLog.h"

namespace {

// A suspended thread must run to see its quit message.
void ResumeForQuit(cThreadStopper& thread, ThreadStopResult& result)
{
    while (result.nResumeAttempts < kStopResumeAttempts) {
        ++result.nResumeAttempts;
        if (thread.Resume()) {
            result.bResumed = true;
            return;
        }
        thread.Sleep1();
    }
}

} // namespace

ThreadStopResult StopThread(cThreadStopper& thread)
{
    ThreadStopResult result = {false, 0, 0, false};
    ResumeForQuit(thread, result);

    ECLogWrite("Exit A");
    thread.PostQuit();
    ECLogWrite("Exit B");
    ECLogWrite("Exit C");

    // The thread may not have its message queue yet, or may be between loops: keep posting.
    while (thread.IsRunning()) {
        thread.Sleep1();
        thread.PostQuit();
        if (++result.nPolls >= kStopPollsBeforeTerminate) {
            thread.Terminate();
            result.bTerminated = true;
        }
    }

    ECLogWrite("Exit D");
    thread.Close();
    ECLogWrite("Exit E");
    return result;
}
