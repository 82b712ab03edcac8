// The thread object: one worker thread that runs its own message loop and ends on WM_QUIT.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include <windows.h>

// Owns at most one worker thread. The thread that starts it waits for it, but another thread may
// stop it meanwhile (the main window stops a sub-loop while the stage thread waits for it): the
// handle is used and released under the object's lock, so it is closed once and never used after.
// The lock is held only inside these methods, so a thread must not be suspended while it runs one
// of them on an object that the suspending thread then calls.
// The worker learns of a stop only through WM_QUIT in its message queue.
class cThread {
public:
    // The C run-time's thread signature: one pointer argument, unsigned result.
    using Procedure = unsigned(__stdcall*)(void* lpArg);

    cThread();
    ~cThread();  // stops a thread that still runs (Exit); one that does not end is left running
    cThread(const cThread&) = delete;
    cThread& operator=(const cThread&) = delete;

    // Starts procedure(lpArg) at once. Gives 1, or 0 when the thread cannot be created (or this
    // object's previous thread still runs: it must be stopped or waited for first).
    int Start(Procedure procedure, void* lpArg);
    // Waits, polling every 1 ms, until the thread has ended; then releases its handle. Also
    // returns once another thread's Exit has stopped and released it.
    void Wait();
    // Suspend/resume by one step. True when there is no thread or the call did not fail.
    int Suspend();
    int Resume();
    // Stops the thread by the programs' one stop policy (base/ThreadStop.h): resumed, asked to
    // quit and waited for, never cut off. True when it has ended (its handle is then released) or
    // there was none. False when it still runs kThreadStopWaitMs after the request: the report log
    // names it and the object keeps it (HasThread and IsRunning stay true); the caller then must
    // not release what the thread may use. Any thread may call it; the object's lock is not held
    // during the wait, so its owner's Wait and the other methods go on meanwhile.
    bool Exit();

    // The id to post messages to; kept after the thread ended (0 before the first start).
    std::uint32_t GetThreadID() const { return m_nThreadId; }
    // True from a successful Start until Wait or Exit released the thread.
    bool HasThread() const;
    // True while the object holds a thread that has not ended.
    bool IsRunning() const;
    // A handle of the caller's own to wait on (signalled when the thread has ended), which stays
    // valid whoever releases the object's; the caller closes it. Null when HasThread is false.
    HANDLE OpenWaitHandle() const;

private:
    void CloseThreadHandle();

    std::atomic<std::uint32_t> m_nThreadId{0};
    HANDLE m_hThread = nullptr;  // under m_Lock
    mutable CRITICAL_SECTION m_Lock;
};

// Stops the threads of these objects together by the stop policy of base/ThreadStop.h: each is
// resumed and asked, and all are waited for at once. True when every one has ended; their handles
// are then released. False when one still runs kThreadStopWaitMs after the request: its object
// keeps it, and the caller names it (IsRunning tells which). Objects without a thread count as
// ended. A thread an owner starts on one of the objects during the stop is asked as well.
bool ExitThreads(cThread* const* threads, std::size_t count);

// The millisecond clock the stops measure their wait by (GetTickCount64); null restores it. For
// tests that give a stop up without waiting the whole time.
using ThreadStopClock = std::uint64_t (*)();
void SetThreadStopClock(ThreadStopClock clock);
