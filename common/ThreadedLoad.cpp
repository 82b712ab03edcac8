// Threaded loads: the worker thread, the wait with a served message queue, one load at a time.
#include "common/ThreadedLoad.h"

#include "base/ReportLog.h"

namespace {

// Set while a slot is taken. Only the threads that own the programs' loader thread objects
// touch it, one at a time (a second load can only be asked for from inside the first one's wait).
bool g_bLoadRunning = false;

// What the worker thread runs. Lives on the waiting thread's stack until the worker has ended.
struct cLoadJob {
    const LoadWork* lpWork;
    std::atomic<int> bCancel{0};
};

unsigned __stdcall LoadWorker(void* lpArg)
{
    cLoadJob& job = *static_cast<cLoadJob*>(lpArg);
    if (!job.bCancel)
        (*job.lpWork)(job.bCancel);
    return 0;
}

// Takes the posted messages out of the queue as `queue` says. True, with the exit code, when
// WM_QUIT was among them.
bool TakePostedMessages(LoadWaitQueue queue, WPARAM& quitCode)
{
    MSG msg;
    if (queue == LoadWaitQueue::Keep) {
        if (!PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
            return false;
        quitCode = msg.wParam;
        return true;
    }
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quitCode = msg.wParam;
            return true;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return false;
}

// Sleeps until the worker has ended, serving the queue. A quit request only raises the job's
// cancel flag; after it only sent messages are delivered. Gives true, with the exit code, when
// WM_QUIT came.
bool WaitForWorker(HANDLE hThread, cLoadJob& job, LoadWaitQueue queue, WPARAM& quitCode)
{
    bool quit = false;
    for (;;) {
        MSG msg;
        if (!quit && TakePostedMessages(queue, quitCode)) {
            ECLogPrintf("msg.message == WM_QUIT");
            quit = true;
            job.bCancel = 1;
        }
        if (quit)
            PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        // QS_POSTMESSAGE (unlike QS_ALLPOSTMESSAGE) counts as seen after a filtered peek, so
        // messages left in the queue do not wake this loop again.
        DWORD wakeMask = QS_SENDMESSAGE;
        if (!quit)
            wakeMask = queue == LoadWaitQueue::Keep ? (QS_POSTMESSAGE | QS_SENDMESSAGE) : QS_ALLINPUT;
        const DWORD woken = MsgWaitForMultipleObjects(1, &hThread, FALSE, INFINITE, wakeMask);
        if (woken == WAIT_OBJECT_0)
            return quit;
        if (woken == WAIT_FAILED) {
            ReportLogPrintf("ThreadedLoad : MsgWaitForMultipleObjects failed (%lu)",
                            static_cast<unsigned long>(GetLastError()));
            WaitForSingleObject(hThread, INFINITE);
            return quit;
        }
    }
}

} // namespace

cThreadedLoadSlot::cThreadedLoadSlot(cThread& thread)
    : m_Thread(thread), m_bTaken(!g_bLoadRunning && !thread.HasThread())
{
    if (m_bTaken)
        g_bLoadRunning = true;
    else
        ReportLogPrintf("ThreadedLoad : a load is already running");
}

cThreadedLoadSlot::~cThreadedLoadSlot()
{
    if (m_bTaken)
        g_bLoadRunning = false;
}

ThreadedLoadOutcome cThreadedLoadSlot::Run(LoadWaitQueue queue, const LoadWork& work)
{
    cLoadJob job;
    job.lpWork = &work;
    if (!m_bTaken || !m_Thread.Start(LoadWorker, &job)) {
        ReportLogPrintf("ThreadedLoad : the loading thread could not start");
        return ThreadedLoadOutcome::NotStarted;
    }
    WPARAM quitCode = 0;
    // A handle of this thread's own: the main window may stop the worker and release the object's
    // meanwhile.
    const HANDLE hWorker = m_Thread.OpenWaitHandle();
    if (!hWorker)
        ReportLogPrintf("ThreadedLoad : no handle to wait on (%lu)", static_cast<unsigned long>(GetLastError()));
    const bool quit = hWorker && WaitForWorker(hWorker, job, queue, quitCode);
    if (hWorker)
        CloseHandle(hWorker);
    m_Thread.Wait();
    if (!quit)
        return ThreadedLoadOutcome::Finished;
    // The caller's own loop must still see the quit request.
    PostQuitMessage(static_cast<int>(quitCode));
    return ThreadedLoadOutcome::Quit;
}
