// Thread object on real threads: start, wait, suspend, resume, and the stop of a deaf thread, which
// is waited for and never cut off.
#include "common/Thread.h"

#include "base/ReportLog.h"
#include "base/SoleThreadSlot.h"
#include "common/TimerResolution.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <atomic>

namespace {

constexpr unsigned kNormalExit = 7;

struct Worker {
    std::atomic<int> nCounter{0};
    std::atomic<bool> bSawQuit{false};
    std::atomic<bool> bIgnoreQuit{false};
    std::atomic<bool> bStop{false};  // lets a deaf thread go when a test fails
    std::atomic<bool> bGo{true};     // false: CountToTen waits before it counts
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
    while (!worker.bGo)
        Sleep(1);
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
    worker.bGo = false;  // a loaded machine may leave this thread idle for the whole count
    cThread thread;
    REQUIRE(thread.Start(CountToTen, &worker));
    CHECK(thread.IsRunning());
    const HANDLE hWait = thread.OpenWaitHandle();
    REQUIRE(hWait != nullptr);
    worker.bGo = true;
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

namespace {

// Far past the 200 ms after which a stop once cut a thread off.
constexpr DWORD kLongWorkMs = 600;

cSoleThreadSlot s_TestSlot;

// A thread in a long piece of work that does not look at its queue: it holds a lock and the sole
// thread slot while it works, and lets both go when it is done.
struct LongWork {
    CRITICAL_SECTION lock;
    std::atomic<bool> bHolding{false};
    std::atomic<bool> bClaimed{false};
    std::atomic<bool> bDone{false};
    LongWork() { InitializeCriticalSection(&lock); }
    ~LongWork() { DeleteCriticalSection(&lock); }
};

unsigned __stdcall WorkLong(void* lpArg)
{
    LongWork& work = *static_cast<LongWork*>(lpArg);
    EnterCriticalSection(&work.lock);
    work.bClaimed = s_TestSlot.Claim();
    work.bHolding = true;
    Sleep(kLongWorkMs);
    work.bDone = true;
    if (work.bClaimed)
        s_TestSlot.Release();
    LeaveCriticalSection(&work.lock);
    return kNormalExit;
}

unsigned __stdcall ClaimSlot(void* lpArg)
{
    auto& claimed = *static_cast<std::atomic<bool>*>(lpArg);
    claimed = s_TestSlot.Claim();
    if (claimed)
        s_TestSlot.Release();
    return kNormalExit;
}

} // namespace

TEST_CASE("Exit waits for a thread deaf to WM_QUIT past 200 ms: it finishes its work and frees its lock and slot")
{
    TimerFixture timer;
    LongWork work;
    cThread thread;
    REQUIRE(thread.Start(WorkLong, &work));
    while (!work.bHolding)
        Sleep(1);
    REQUIRE(work.bClaimed);

    SUBCASE("a second Start is refused while the thread runs")
    {
        CHECK(thread.Start(WorkLong, &work) == 0);
    }

    WatchedThread watched(thread);
    CHECK(thread.Exit());
    CHECK(work.bDone);
    CHECK_FALSE(thread.HasThread());
    CHECK(watched.ExitCode() == kNormalExit);  // returned by itself, never forced down
    // The lock and the slot are free for whoever comes next.
    const bool lockFree = TryEnterCriticalSection(&work.lock) != 0;
    CHECK(lockFree);
    if (lockFree)
        LeaveCriticalSection(&work.lock);
    std::atomic<bool> claimed{false};
    cThread next;
    REQUIRE(next.Start(ClaimSlot, &claimed));
    next.Wait();
    CHECK(claimed);
}

namespace {

// A stop clock on which each reading is a second later: a stop gives up after a few polls.
std::uint64_t FastStopClock()
{
    static std::atomic<std::uint64_t> now{0};
    return now += 1000;
}

struct FastStopFixture {
    TempDir dir;
    FastStopFixture()
    {
        ReportLogInit("report.txt");
        SetThreadStopClock(FastStopClock);
    }
    ~FastStopFixture()
    {
        SetThreadStopClock(nullptr);
        ReportLogInit(nullptr);
    }
};

} // namespace

TEST_CASE_FIXTURE(FastStopFixture, "Exit gives up a thread that does not end within the wait and keeps it, uncut")
{
    TimerFixture timer;
    Worker worker;
    worker.bIgnoreQuit = true;
    cThread thread;
    REQUIRE(thread.Start(MessageLoop, &worker));
    REQUIRE(CountsPast(worker, 1));
    CHECK_FALSE(thread.Exit());
    CHECK(thread.HasThread());
    CHECK(thread.IsRunning());
    CHECK(thread.Start(MessageLoop, &worker) == 0);
    CHECK(ReadTextFile("report.txt").find("did not end within 10000 ms") != std::string::npos);
    // Let go, it ends by itself and its owner collects it.
    const int before = worker.nCounter;
    CHECK(CountsPast(worker, before));
    WatchedThread watched(thread);
    worker.bStop = true;
    thread.Wait();
    CHECK_FALSE(thread.HasThread());
    CHECK(watched.ExitCode() == kNormalExit);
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
