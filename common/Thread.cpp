// The thread object: one worker thread that runs its own message loop and ends on WM_QUIT.
#include "common/Thread.h"

#include "base/ReportLog.h"
#include "common/SectionLock.h"
#include "common/ThreadStop.h"

#include <process.h>

namespace {

constexpr DWORD kResumeFailed = static_cast<DWORD>(-1);

bool IsThreadRunning(HANDLE hThread)
{
    return WaitForSingleObject(hThread, 0) == WAIT_TIMEOUT;
}

// The stop protocol's operations as system calls on one thread.
class cWin32ThreadStopper : public cThreadStopper {
public:
    cWin32ThreadStopper(HANDLE hThread, DWORD nThreadId) : m_hThread(hThread), m_nThreadId(nThreadId) {}

    bool Resume() override
    {
        if (ResumeThread(m_hThread) != kResumeFailed)
            return true;
        m_nResumeError = GetLastError();
        return false;
    }
    void PostQuit() override { PostThreadMessageA(m_nThreadId, WM_QUIT, 0, 0); }
    bool IsRunning() override { return IsThreadRunning(m_hThread); }
    void Sleep1() override { Sleep(1); }
    void Terminate() override { TerminateThread(m_hThread, 0); }
    void Close() override { CloseHandle(m_hThread); }

    DWORD ResumeError() const { return m_nResumeError; }

private:
    HANDLE m_hThread;
    DWORD m_nThreadId;
    DWORD m_nResumeError = 0;
};

} // namespace

cThread::cThread()
{
    InitializeCriticalSection(&m_Lock);
}

cThread::~cThread()
{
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

void cThread::Exit()
{
    // The lock stays held until the thread has ended: an owner waiting meanwhile returns after.
    cSectionLock lock(m_Lock);
    if (!m_hThread)
        return;
    cWin32ThreadStopper stopper(m_hThread, m_nThreadId);
    const ThreadStopResult result = StopThread(stopper);
    m_hThread = nullptr;
    if (!result.bResumed)
        ReportLogPrintf("cThread::Exit : ResumeThread failed %d times (error %lu)",
                        result.nResumeAttempts, static_cast<unsigned long>(stopper.ResumeError()));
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
    if (!DuplicateHandle(process, m_hThread, process, &copy, SYNCHRONIZE, FALSE, 0))
        return nullptr;
    return copy;
}

void cThread::CloseThreadHandle()
{
    CloseHandle(m_hThread);
    m_hThread = nullptr;
}
