// The windows around game.exe in its program tests: the editor's frame window as the game looks for
// it (a double that records the notices it receives), a window of the test in front of the game's,
// and the game's own window once it is up.
#pragma once

#include "common/EditorNotice.h"
#include "tests/game/app/GameProgramFixture.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <utility>
#include <vector>

namespace game_program {

// The editor's frame window as the game looks for it; it records the notices it receives and the
// window each came from.
struct EditorDouble {
    static std::vector<std::pair<int, int>>& Notices()
    {
        static std::vector<std::pair<int, int>> notices;
        return notices;
    }
    static std::vector<HWND>& Senders()
    {
        static std::vector<HWND> senders;
        return senders;
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_COPYDATA) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            int value = -1;
            if (data->cbData == sizeof value)
                value = *static_cast<const int*>(data->lpData);
            Notices().push_back({int(data->dwData), value});
            Senders().push_back(reinterpret_cast<HWND>(wParam));
            return 1;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }

    HWND window = nullptr;
    EditorDouble()
    {
        Notices().clear();
        Senders().clear();
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kEditorNoticeClass;
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, kEditorNoticeClass, kEditorNoticeTitle, 0, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        REQUIRE(window);
    }
    ~EditorDouble() { DestroyWindow(window); }
};

// The game's window once it is up; the test stops when the game did not start or show one.
inline HWND WindowOf(const GameProcess& game)
{
    REQUIRE(game.Started());
    HWND window = WaitWindow(game, "Tarvell4", nullptr);
    REQUIRE(window);
    return window;
}

// A visible window of this process beside the game's, made the foreground window: the editor
// in front of a running test play.
struct FrontWindow {
    HWND window = nullptr;
    FrontWindow()
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "GameProgramTestFront";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, windowClass.lpszClassName, "front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 800, 600,
                                 200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
        REQUIRE(window);
        SetForegroundWindow(window);
    }
    ~FrontWindow() { DestroyWindow(window); }
    FrontWindow(const FrontWindow&) = delete;
    FrontWindow& operator=(const FrontWindow&) = delete;
};

} // namespace game_program
