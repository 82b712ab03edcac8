// A thread of this process held by a test, as a thread stuck inside a driver call would be: it does
// not run until the test lets it go, or until a watchdog does so and records it.
#pragma once

#include <windows.h>

#include <atomic>

// Suspends the thread twice: the stop policy resumes a thread once (a stop may find it suspended
// by its owner), so it stays held through a stop. LetGo resumes it fully. The watchdog lets it go
// after watchdogMs, so that a stopper that waits without limit still comes back, and the test
// sees that it had to (LetGoByWatchdog). Either may let it go first; the destructor lets it go.
// The thread must be idle in its wait when it is held: one held inside the loader, the heap or a
// driver keeps their locks, and the test would hang on them. A thread just started is inside the
// loader, so the test first lets it do some work of its own. The watchdog has started before the
// hold, as a starting thread needs the loader.
class HeldThread {
public:
    HeldThread(DWORD threadId, DWORD watchdogMs)
        : m_hThread(OpenThread(THREAD_SUSPEND_RESUME | SYNCHRONIZE, FALSE, threadId)), m_nWatchdogMs(watchdogMs)
    {
        if (!m_hThread)
            return;
        m_hWatchdog = CreateThread(nullptr, 0, Watchdog, this, 0, nullptr);
        if (!m_hWatchdog || WaitForSingleObject(m_hWatching, INFINITE) != WAIT_OBJECT_0)
            return;
        m_bHeld = true;
        for (int i = 0; i < kSuspensions; ++i)
            if (SuspendThread(m_hThread) == kFailed)
                m_bHeld = false;
    }
    ~HeldThread()
    {
        SetEvent(m_hStopWatch);
        if (m_hWatchdog) {
            WaitForSingleObject(m_hWatchdog, INFINITE);
            CloseHandle(m_hWatchdog);
        }
        LetGo();
        if (m_hThread)
            CloseHandle(m_hThread);
        CloseHandle(m_hStopWatch);
        CloseHandle(m_hWatching);
    }
    HeldThread(const HeldThread&) = delete;
    HeldThread& operator=(const HeldThread&) = delete;

    // True when both suspensions took hold.
    bool Held() const { return m_bHeld; }
    // Resumes the thread until it runs again; any thread may call it, more than once.
    void LetGo()
    {
        if (m_hThread && !m_bLetGo.exchange(true))
            ResumeFully();
    }
    bool LetGoByWatchdog() const { return m_bByWatchdog; }

private:
    static constexpr int kSuspensions = 2;
    static constexpr DWORD kFailed = static_cast<DWORD>(-1);

    void ResumeFully()
    {
        DWORD previous = 0;
        do {
            previous = ResumeThread(m_hThread);
        } while (previous != kFailed && previous > 1);
    }
    static DWORD WINAPI Watchdog(void* self)
    {
        auto* held = static_cast<HeldThread*>(self);
        SetEvent(held->m_hWatching);
        if (WaitForSingleObject(held->m_hStopWatch, held->m_nWatchdogMs) != WAIT_TIMEOUT || held->m_bLetGo.exchange(true))
            return 0;
        held->m_bByWatchdog = true;
        held->ResumeFully();
        return 0;
    }

    HANDLE m_hThread;
    DWORD m_nWatchdogMs;
    HANDLE m_hStopWatch = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE m_hWatching = CreateEventA(nullptr, TRUE, FALSE, nullptr);  // the watchdog has started
    HANDLE m_hWatchdog = nullptr;
    bool m_bHeld = false;
    std::atomic<bool> m_bLetGo{false};
    std::atomic<bool> m_bByWatchdog{false};
};
