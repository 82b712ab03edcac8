// Threaded loads: one at a time, the served queue of the waiting thread, and a quit request
// that stops neither the work nor the caller's own loop. (The editor's stage load tests cover the
// queue that is kept.)
#include "common/ThreadedLoad.h"

#include <doctest/doctest.h>

#include <atomic>

namespace {

// Handled WM_APP + 3 messages. The test sets it to 0 before its load, CountingProc raises it, and
// the work on the other thread polls it.
int g_nDispatched = 0;

// Windows calls this on the thread that created the window, here the waiting test thread. The
// count therefore rises only if that thread serves its queue during the wait.
LRESULT CALLBACK CountingProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_APP + 3) {
        ++g_nDispatched;
        return 0;
    }
    return DefWindowProcA(hWnd, message, wParam, lParam);
}

struct MessageWindow {
    HWND hWnd = nullptr;
    MessageWindow()
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = CountingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "ThreadedLoadTestWindow";
        RegisterClassA(&wc);
        hWnd = CreateWindowA(wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance, nullptr);
    }
    ~MessageWindow() { DestroyWindow(hWnd); }
};

// Removes a pending WM_QUIT from the calling thread's queue and hands out its exit code. With none
// pending it returns false and leaves code as it was.
bool TakeQuit(WPARAM& code)
{
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return false;
    code = msg.wParam;
    return true;
}

} // namespace

TEST_CASE("a dispatching wait hands messages posted meanwhile to their window before the load ends")
{
    MessageWindow window;
    REQUIRE(window.hWnd != nullptr);
    g_nDispatched = 0;
    cThread thread;
    cThreadedLoadSlot slot(thread);
    REQUIRE(slot.Taken());
    std::atomic<int> dispatchedBeforeEnd{-1};

    // The work polls at most 500 times, so a wait that dispatches nothing fails the check instead
    // of hanging. A result of -1 would mean that the work never ran, 0 that it ran but saw no
    // message.
    const ThreadedLoadOutcome outcome = slot.Run(LoadWaitQueue::Dispatch, [&](const std::atomic<int>&) {
        PostMessageA(window.hWnd, WM_APP + 3, 0, 0);
        for (int i = 0; i < 500 && g_nDispatched == 0; ++i)
            Sleep(1);
        dispatchedBeforeEnd = g_nDispatched;
    });

    CHECK(outcome == ThreadedLoadOutcome::Finished);
    CHECK(dispatchedBeforeEnd == 1);
    CHECK_FALSE(thread.HasThread());
}

TEST_CASE("a quit request during a dispatching wait tells the work, waits for it and is posted again")
{
    // Taken here because inside the work GetCurrentThreadId would name the loading thread.
    const DWORD waiting = GetCurrentThreadId();
    cThread thread;
    cThreadedLoadSlot slot(thread);
    REQUIRE(slot.Taken());
    std::atomic<int> sawCancel{0};
    std::atomic<int> finished{0};

    const ThreadedLoadOutcome outcome = slot.Run(LoadWaitQueue::Dispatch, [&](const std::atomic<int>& cancel) {
        // The 4 is an exit code that must come back unchanged from TakeQuit below.
        PostThreadMessageA(waiting, WM_QUIT, 4, 0);
        for (int i = 0; i < 1000 && !cancel; ++i)
            Sleep(1);
        sawCancel = cancel.load();
        Sleep(300);  // past the 200 ms after which a thread stop would cut a thread off
        finished = 1;
    });

    CHECK(outcome == ThreadedLoadOutcome::Quit);
    CHECK(sawCancel == 1);
    CHECK(finished == 1);
    WPARAM code = 0;
    CHECK(TakeQuit(code));
    CHECK(code == 4);
}

TEST_CASE("one load at a time: a second slot is refused until the first is given back")
{
    cThread first;
    cThread second;
    {
        cThreadedLoadSlot slot(first);
        REQUIRE(slot.Taken());
        // It uses another thread object and is still refused, so the limit holds across thread
        // objects.
        cThreadedLoadSlot inner(second);
        CHECK_FALSE(inner.Taken());
        CHECK(inner.Run(LoadWaitQueue::Keep, [](const std::atomic<int>&) {}) == ThreadedLoadOutcome::NotStarted);
    }
    cThreadedLoadSlot again(second);
    CHECK(again.Taken());
}
