// Thread object on real threads: start, wait, suspend, resume and the stop of a deaf thread.
#include "common/Thread.h"

#include "common/TimerResolution.h"

#include <doctest/doctest.h>

#include <atomic>

namespace {

constexpr unsigned kNormalExit = 7;

struct Worker {
    std::atomic<int> nCounter{0};
    std::atomic<bool> bSawQuit{false};
    std::atomic<bool> bIgnoreQuit{false};
    std::atomic<bool> bStop{false};  // lets a deaf thread go when a test fails
    DWORD nDelayBeforeQueue = 0;     // ms before the thread first looks at its queue
};

// A frame-loop stand-in: counts, drains its queue and ends on WM_QUIT unless told to ignore it.
unsigned __stdcall MessageLoop(void* lpArg)
{
    Worker& worker = *static_cast<Worker*>(lpArg);
    Sleep(worker.nDelayBeforeQueue);
    while (!worker.bStop) {
        ++worker.nCounter;
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message != WM_QUIT || worker.bIgnoreQuit)
                continue;
            worker.bSawQuit = true;
            return kNormalExit;
        }
        Sleep(1);
    }
    return kNormalExit;
}

unsigned __stdcall CountToTen(void* lpArg)
{
    Worker& worker = *static_cast<Worker*>(lpArg);
    for (int i = 0; i < 10; ++i) {
        ++worker.nCounter;
        Sleep(2);
    }
    return kNormalExit;
}

// A second handle to the object's thread, so a test can look at it after Exit closed its own.
struct WatchedThread {
    HANDLE hThread;

    explicit WatchedThread(const cThread& thread)
        : hThread(OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, thread.GetThreadID()))
    {
        REQUIRE(hThread != nullptr);
    }
    ~WatchedThread() { CloseHandle(hThread); }
    bool HasEnded() const { return WaitForSingleObject(hThread, 0) == WAIT_OBJECT_0; }
    DWORD ExitCode() const
    {
        DWORD nCode = 0;
        GetExitCodeThread(hThread, &nCode);
        return nCode;
    }
};

// Waits up to a second for the worker to pass a count.
bool CountsPast(const Worker& worker, int n)
{
    for (int i = 0; i < 1000 && worker.nCounter <= n; ++i)
        Sleep(1);
    return worker.nCounter > n;
}

struct TimerFixture {
    const int bRaised = RaiseTimerResolution();
    ~TimerFixture()
    {
        if (bRaised)
            RestoreTimerResolution();
    }
};

} // namespace

TEST_CASE("a thread object without a thread does nothing and reports success")
{
    cThread thread;
    CHECK(thread.Suspend());
    CHECK(thread.Resume());
    thread.Wait();
    thread.Exit();
    CHECK_FALSE(thread.HasThread());
    CHECK_FALSE(thread.IsRunning());
    CHECK(thread.OpenWaitHandle() == nullptr);
    CHECK(thread.GetThreadID() == 0);
}

TEST_CASE("a wait handle is signalled when the thread ends and outlives the object's own")
{
    Worker worker;
    cThread thread;
    REQUIRE(thread.Start(CountToTen, &worker));
    CHECK(thread.IsRunning());
    const HANDLE hWait = thread.OpenWaitHandle();
    REQUIRE(hWait != nullptr);
    CHECK(WaitForSingleObject(hWait, 5000) == WAIT_OBJECT_0);
    CHECK(worker.nCounter == 10);
    CHECK_FALSE(thread.IsRunning());
    thread.Wait();
    CHECK(thread.OpenWaitHandle() == nullptr);
    // Released by Wait, the object's handle is gone; the caller's copy still answers.
    CHECK(WaitForSingleObject(hWait, 0) == WAIT_OBJECT_0);
    CHECK(CloseHandle(hWait));
}

TEST_CASE("Wait collects a thread that ends by itself")
{
    Worker worker;
    cThread thread;
    REQUIRE(thread.Start(CountToTen, &worker));
    CHECK(thread.HasThread());
    CHECK(thread.GetThreadID() != 0);
    WatchedThread watched(thread);
    thread.Wait();
    CHECK_FALSE(thread.HasThread());
    CHECK(worker.nCounter == 10);
    CHECK(watched.ExitCode() == kNormalExit);
    CHECK(thread.GetThreadID() != 0);  // the id outlives the thread

    SUBCASE("the object can start again once its thread has ended")
    {
        REQUIRE(thread.Start(CountToTen, &worker));
        thread.Wait();
        CHECK(worker.nCounter == 20);
    }
}

TEST_CASE("Suspend holds the thread and Resume lets it go on; Exit stops it by WM_QUIT")
{
    TimerFixture timer;
    Worker worker;
    cThread thread;
    REQUIRE(thread.Start(MessageLoop, &worker));
    REQUIRE(CountsPast(worker, 3));

    REQUIRE(thread.Suspend());
    const int nHeld = worker.nCounter;
    Sleep(50);
    CHECK(worker.nCounter == nHeld);
    REQUIRE(thread.Resume());
    CHECK(CountsPast(worker, nHeld));

    WatchedThread watched(thread);
    thread.Exit();
    CHECK_FALSE(thread.HasThread());
    CHECK(worker.bSawQuit);
    CHECK(watched.HasEnded());
    CHECK(watched.ExitCode() == kNormalExit);
}

TEST_CASE("Exit resumes a suspended thread so that it quits by itself")
{
    TimerFixture timer;
    Worker worker;
    cThread thread;
    REQUIRE(thread.Start(MessageLoop, &worker));
    REQUIRE(CountsPast(worker, 1));
    REQUIRE(thread.Suspend());
    WatchedThread watched(thread);
    thread.Exit();
    CHECK(worker.bSawQuit);
    CHECK(watched.ExitCode() == kNormalExit);
}

TEST_CASE("Exit reaches a thread whose message queue does not exist yet")
{
    TimerFixture timer;
    Worker worker;
    worker.nDelayBeforeQueue = 30;
    cThread thread;
    REQUIRE(thread.Start(MessageLoop, &worker));
    WatchedThread watched(thread);
    thread.Exit();
    CHECK(worker.bSawQuit);
    CHECK(watched.ExitCode() == kNormalExit);
}

TEST_CASE("Exit terminates a thread that ignores WM_QUIT after about 200 ms")
{
    TimerFixture timer;
    Worker worker;
    worker.bIgnoreQuit = true;
    cThread thread;
    REQUIRE(thread.Start(MessageLoop, &worker));
    REQUIRE(CountsPast(worker, 1));

    SUBCASE("a second Start is refused while the thread runs")
    {
        CHECK(thread.Start(MessageLoop, &worker) == 0);
    }

    WatchedThread watched(thread);
    const DWORD nBefore = GetTickCount();
    thread.Exit();
    const DWORD nTook = GetTickCount() - nBefore;
    worker.bStop = true;
    CHECK(nTook >= 190);
    // Only that it gave up at all: a loaded machine stretches the 200 polls far past 200 ms.
    CHECK(nTook < 20000);
    CHECK_FALSE(thread.HasThread());
    CHECK(watched.HasEnded());
    CHECK(watched.ExitCode() == 0);  // forced down, never returned
    CHECK_FALSE(worker.bSawQuit);
}

namespace {

// The owner's side of a stop from another thread: waits for the thread object's thread, as the
// stage thread waits for its ranking loop.
struct OwnerWait {
    cThread* pThread;
    const WatchedThread* pWorker;
    std::atomic<bool> bStarted{false};
    std::atomic<bool> bReturnedBeforeEnd{false};
};

unsigned __stdcall WaitAsOwner(void* lpArg)
{
    OwnerWait& owner = *static_cast<OwnerWait*>(lpArg);
    owner.bStarted = true;
    owner.pThread->Wait();
    owner.bReturnedBeforeEnd = !owner.pWorker->HasEnded();
    return 0;
}

// Keeps opening and closing events, as the rest of a program opens files and events while a
// thread is stopped. Counts every event of its own that something else closed under it.
struct HandleChurn {
    std::atomic<bool> bStop{false};
    std::atomic<int> nStolen{0};
};

unsigned __stdcall ChurnHandles(void* lpArg)
{
    HandleChurn& churn = *static_cast<HandleChurn*>(lpArg);
    constexpr int kHeld = 4;
    HANDLE events[kHeld] = {};
    for (int round = 0; !churn.bStop; ++round) {
        HANDLE& slot = events[round % kHeld];
        if (slot && !CloseHandle(slot))
            ++churn.nStolen;
        slot = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        if (round % 64 == 0)
            Sleep(0);
    }
    for (HANDLE event : events) {
        if (event && !CloseHandle(event))
            ++churn.nStolen;
    }
    return 0;
}

} // namespace

TEST_CASE("Exit from another thread while the owner waits: the owner's Wait returns, no handle is closed twice")
{
    TimerFixture timer;
    HandleChurn churn;
    cThread churnThread;
    REQUIRE(churnThread.Start(ChurnHandles, &churn));

    constexpr int kRounds = 60;
    int nOwnersNotEnded = 0;
    for (int round = 0; round < kRounds && nOwnersNotEnded == 0; ++round) {
        CAPTURE(round);
        Worker worker;
        cThread thread;
        REQUIRE(thread.Start(MessageLoop, &worker));
        REQUIRE(CountsPast(worker, 1));
        WatchedThread watchedWorker(thread);
        OwnerWait owner{&thread, &watchedWorker};
        cThread ownerThread;
        REQUIRE(ownerThread.Start(WaitAsOwner, &owner));
        while (!owner.bStarted)
            Sleep(0);
        thread.Exit();
        WatchedThread watchedOwner(ownerThread);
        // Generous: the owner only has to notice an ended thread. A failed wait means that the
        // watching handle itself was closed under the test.
        if (WaitForSingleObject(watchedOwner.hThread, 10000) != WAIT_OBJECT_0) {
            ++nOwnersNotEnded;
            worker.bStop = true;
            continue;
        }
        ownerThread.Wait();
        CHECK(worker.bSawQuit);
        CHECK_FALSE(owner.bReturnedBeforeEnd);
    }
    churn.bStop = true;
    churnThread.Wait();
    CHECK(nOwnersNotEnded == 0);
    CHECK(churn.nStolen.load() == 0);
}
