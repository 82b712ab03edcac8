// The thread object: one worker thread that runs its own message loop and ends on WM_QUIT.
#include "common/Thread.h"

#include "base/ReportLog.h"
#include "common/SectionLock.h"
#include "base/ThreadStop.h"

#include <process.h>

namespace {

// Wraps one Win32 worker thread whose handle is used and closed under a critical section, so the
// owner and a stopping thread can call the object at the same time. A start stores handle and id;
// the handle then stays until Wait, or a stop, sees the thread ended and closes it, and a null
// handle means no thread. Stopping one object or several goes through ExitThreads, which hands the
// shared stop policy an adapter over the objects and afterwards releases those that ended.
constexpr DWORD kResumeFailed = static_cast<DWORD>(-1);

bool IsThreadRunning(HANDLE hThread)
{
    // The zero timeout makes this a test that returns at once. A failed wait counts as not
    // running, just like an ended thread.
    return WaitForSingleObject(hThread, 0) == WAIT_TIMEOUT;
}

// The stop policy's operations on thread objects, each read afresh at every call: an owner may
// release an object's thread, or start one, while the stop goes on.
class cObjectStopper : public cThreadStopper {
public:
    cObjectStopper(cThread* const* threads, std::size_t count) : m_pThreads(threads), m_nCount(count) {}

    std::size_t Count() const override { return m_nCount; }
    bool Resume(std::size_t i) override { return m_pThreads[i]->Resume() != 0; }
    void PostQuit(std::size_t i) override { PostThreadMessageA(m_pThreads[i]->GetThreadID(), WM_QUIT, 0, 0); }
    bool IsRunning(std::size_t i) override { return m_pThreads[i]->IsRunning(); }
    // Delivers messages sent from other threads and leaves posted ones queued, then sleeps until
    // the next sent message or 1 ms. Without this, a worker blocked in SendMessage to a window of
    // the stopping thread could never get back to its loop and see WM_QUIT.
    void Poll() override
    {
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_SENDMESSAGE);
    }
    std::uint64_t NowMs() override { return s_pfnClock(); }

    static std::uint64_t SystemClock() { return GetTickCount64(); }
    static inline ThreadStopClock s_pfnClock = SystemClock;

private:
    cThread* const* m_pThreads;
    std::size_t m_nCount;
};

} // namespace

cThread::cThread()
{
    InitializeCriticalSection(&m_Lock);
}

cThread::~cThread()
{
    // Must come before the lock is deleted, as ExitThreads takes it in IsRunning and Wait.
    Exit();
    DeleteCriticalSection(&m_Lock);
}

int cThread::Start(Procedure procedure, void* lpArg)
{
    cSectionLock lock(m_Lock);
    if (m_hThread) {
        if (IsThreadRunning(m_hThread)) {
            ReportLogPrintf("cThread::Start : thread %u still running", static_cast<unsigned>(m_nThreadId));
            return 0;
        }
        CloseThreadHandle();
    }
    unsigned nThreadId = 0;
    const uintptr_t handle = _beginthreadex(nullptr, 0, procedure, lpArg, 0, &nThreadId);
    if (handle == 0)
        return 0;
    m_hThread = reinterpret_cast<HANDLE>(handle);
    m_nThreadId = nThreadId;
    return 1;
}

void cThread::Wait()
{
    for (;;) {
        {
            // Held for one test only: the lock is free during the sleep, so another thread's Exit
            // can get in.
            cSectionLock lock(m_Lock);
            if (!m_hThread)
                return;
            if (!IsThreadRunning(m_hThread)) {
                CloseThreadHandle();
                return;
            }
        }
        Sleep(1);
    }
}

int cThread::Suspend()
{
    cSectionLock lock(m_Lock);
    return !m_hThread || SuspendThread(m_hThread) != kResumeFailed;
}

int cThread::Resume()
{
    cSectionLock lock(m_Lock);
    return !m_hThread || ResumeThread(m_hThread) != kResumeFailed;
}

bool cThread::Exit()
{
    cThread* const self = this;
    if (ExitThreads(&self, 1))
        return true;
    ReportLogPrintf("cThread::Exit : thread %u did not end within %llu ms", static_cast<unsigned>(m_nThreadId),
                    static_cast<unsigned long long>(kThreadStopWaitMs));
    return false;
}

bool cThread::HasThread() const
{
    cSectionLock lock(m_Lock);
    return m_hThread != nullptr;
}

bool cThread::IsRunning() const
{
    cSectionLock lock(m_Lock);
    return m_hThread && IsThreadRunning(m_hThread);
}

HANDLE cThread::OpenWaitHandle() const
{
    cSectionLock lock(m_Lock);
    if (!m_hThread)
        return nullptr;
    HANDLE copy = nullptr;
    const HANDLE process = GetCurrentProcess();
    // The copy carries only the right to wait. The lock keeps the source handle open while it is
    // duplicated.
    if (!DuplicateHandle(process, m_hThread, process, &copy, SYNCHRONIZE, FALSE, 0))
        return nullptr;
    return copy;
}

// Callers hold m_Lock and have seen a non-null handle. Setting it to null stops a second close;
// the id stays.
void cThread::CloseThreadHandle()
{
    CloseHandle(m_hThread);
    m_hThread = nullptr;
}

bool ExitThreads(cThread* const* threads, std::size_t count)
{
    cObjectStopper stopper(threads, count);
    const ThreadStopResult result = StopThreads(stopper);
    if (result.nResumeFailures > 0)
        ReportLogPrintf("cThread : %d threads could not be resumed for their stop", result.nResumeFailures);
    // Those that ended are released; one that still runs stays with its object.
    for (std::size_t i = 0; i < count; ++i)
        if (!threads[i]->IsRunning())
            threads[i]->Wait();
    return result.bEnded;
}

void SetThreadStopClock(ThreadStopClock clock)
{
    cObjectStopper::s_pfnClock = clock ? clock : cObjectStopper::SystemClock;
}
