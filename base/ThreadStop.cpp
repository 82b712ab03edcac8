// The one stop policy of every thread: resume it, ask it to quit, wait until it has ended.
#include "base/ThreadStop.h"

namespace {

// A suspended thread must run to see its quit message.
bool ResumeForQuit(cThreadStopper& threads, std::size_t i)
{
    for (int attempt = 0; attempt < kStopResumeAttempts; ++attempt) {
        if (threads.Resume(i))
            return true;
        threads.Poll();
    }
    return false;
}

// Posts WM_QUIT to each thread still running; false when none runs.
bool AskRunning(cThreadStopper& threads)
{
    bool running = false;
    for (std::size_t i = 0; i < threads.Count(); ++i) {
        if (!threads.IsRunning(i))
            continue;
        running = true;
        threads.PostQuit(i);
    }
    return running;
}

} // namespace

ThreadStopResult StopThreads(cThreadStopper& threads)
{
    ThreadStopResult result = {0, 0, false};
    for (std::size_t i = 0; i < threads.Count(); ++i)
        if (!ResumeForQuit(threads, i))
            ++result.nResumeFailures;
    const std::uint64_t start = threads.NowMs();
    while (AskRunning(threads)) {
        if (threads.NowMs() - start >= kThreadStopWaitMs)
            return result;
        ++result.nPolls;
        threads.Poll();
    }
    result.bEnded = true;
    return result;
}
