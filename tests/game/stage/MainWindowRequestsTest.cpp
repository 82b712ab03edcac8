// The requests sent to a real main window on a thread of its own: a sound or music request that
// the main thread does not serve (hung in a device open) lets the game thread go on after a
// bounded wait with a report line; served requests reach the window and write nothing.
#include "base/ReportLog.h"
#include "common/WndClass.h"
#include "game/stage/MainWindowRequests.h"
#include "game/stage/StageSounds.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <atomic>
#include <process.h>
#include <string>

namespace {

// The main thread: a window whose music request hangs until `release` is set, as a MIDI device
// open that never returns; every request it serves is counted.
struct HangingMainWindow {
    static inline HANDLE s_hRelease = nullptr;
    static inline std::atomic<int> s_nServed{0};

    HANDLE thread = nullptr;
    HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HWND window = nullptr;
    HWND previous = g_hMainWnd;

    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == UM_PLAYBGM && wParam == 4 && lParam == 9)
            WaitForSingleObject(s_hRelease, 60000);
        if (msg == UM_PLAYBGM || msg == UM_PLAYSOUND) {
            ++s_nServed;
            return 0;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    static unsigned __stdcall Run(void* self)
    {
        auto* fixture = static_cast<HangingMainWindow*>(self);
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "HangingMainWindow";
        RegisterClassA(&windowClass);
        fixture->window = CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr,
                                          windowClass.hInstance, nullptr);
        SetEvent(fixture->ready);
        MSG msg;
        while (GetMessageA(&msg, nullptr, 0, 0) > 0)
            DispatchMessageA(&msg);
        return 0;
    }

    HangingMainWindow()
    {
        s_hRelease = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        s_nServed = 0;
        thread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, Run, this, 0, nullptr));
        REQUIRE(thread);
        REQUIRE(WaitForSingleObject(ready, 30000) == WAIT_OBJECT_0);
        REQUIRE(window);
        g_hMainWnd = window;
    }
    ~HangingMainWindow()
    {
        g_hMainWnd = previous;
        SetEvent(s_hRelease);
        PostMessageA(window, WM_QUIT, 0, 0);
        WaitForSingleObject(thread, 30000);
        CloseHandle(thread);
        CloseHandle(ready);
        CloseHandle(s_hRelease);
    }
    HangingMainWindow(const HangingMainWindow&) = delete;
    HangingMainWindow& operator=(const HangingMainWindow&) = delete;
};

} // namespace

TEST_CASE("a music request the main thread hangs in is waited for a bounded time, reported, and play goes on")
{
    TempDir dir;
    ReportLogInit("report.txt");
    HangingMainWindow main;

    // Served requests: answered, nothing written.
    RequestStageBgm(2, 1);
    PlaySystemSound(3);
    CHECK(main.s_nServed == 2);
    CHECK(ReadTextFile("report.txt").empty());

    // The device open hangs: the stage thread comes back with a report line instead of freezing.
    const ULONGLONG start = GetTickCount64();
    CHECK(RequestStageBgm(9, 1) == 0);
    CHECK(GetTickCount64() - start < 20000);
    const std::string log = ReadTextFile("report.txt");
    CHECK(log.find("BGMの再生要求（スロット4, 9）") != std::string::npos);

    // So do the sound requests that queue up behind it while the main thread stays hung.
    PlaySystemSound(5);
    CHECK(GetTickCount64() - start < 40000);
    CHECK(ReadTextFile("report.txt").find("効果音の再生要求（スロット5, 0）") != std::string::npos);
    ReportLogInit(nullptr);
}
