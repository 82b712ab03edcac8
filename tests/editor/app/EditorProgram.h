// What a test that runs editor.exe itself needs: the process, keys and clicks as a user types
// them, the editor's window in front, and a copy of the shipped project with the real game beside
// it and the editor started on its first stage.
#pragma once

#include "records/CondNames.h"
#include "records/EdPalette.h"
#include "records/ProjectPaths.h"
#include "tests/editor/app/EditorFixture.h"
#include "tests/support/KeyInput.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/RetryNote.h"
#include "tests/support/ShippedProject.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace editor_program {

// editor.exe, started as a user starts it.
struct EditorProcess : ProgramProcess {
    EditorProcess() : ProgramProcess(WindowsPath(KIT_EDITOR_EXE), "", std::nullopt) {}
};

// A click of the right button at a point of a window's client area, through the system's input
// queue.
inline void RightClickAt(HWND window, int x, int y)
{
    MouseTo(window, x, y);
    INPUT clicks[2] = {};
    clicks[0].type = clicks[1].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    clicks[1].mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(2, clicks, sizeof(INPUT));
}

// The stage edit window's toolbar offers 元に戻す: the history holds a step.
inline bool UndoOffered(HWND stageWindow)
{
    HWND toolbar = GetDlgItem(stageWindow, 124);
    return toolbar && SendMessageA(toolbar, TB_ISBUTTONENABLED, 40052, 0) != 0;
}

// The stage edit window's toolbar offers やり直し: a step was undone.
inline bool RedoOffered(HWND stageWindow)
{
    HWND toolbar = GetDlgItem(stageWindow, 124);
    return toolbar && SendMessageA(toolbar, TB_ISBUTTONENABLED, 40053, 0) != 0;
}

// The window in front when it belongs to the editor, else null.
inline HWND EditorWindowInFront(const ProgramProcess& editor)
{
    HWND front = GetForegroundWindow();
    DWORD process = 0;
    GetWindowThreadProcessId(front, &process);
    return front && process == editor.Id() ? front : nullptr;
}

// The editor's popup menu on the screen, while one is shown.
inline HWND ShownPopupMenu(const ProgramProcess& editor)
{
    return FindTopWindow([&](HWND window) {
        return ProcessOf(window) == editor.Id() && WindowClassOf(window) == "#32768" && IsWindowVisible(window);
    });
}

// The caption bar of a top-level window drawn as the active window's: most of its dots, all but
// the title text and the buttons, in the active caption colour (the test prefix draws caption
// bars in one colour, without a gradient). A tool window's caption is the small one.
inline bool CaptionShownActive(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    const bool tool = (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) != 0;
    const int frameX = GetSystemMetrics(SM_CXFRAME), frameY = GetSystemMetrics(SM_CYFRAME);
    const int width = rect.right - rect.left - 2 * frameX;
    const int height = GetSystemMetrics(tool ? SM_CYSMCAPTION : SM_CYCAPTION) - 2;
    const ScreenPicture bar = CaptureScreen(GetDesktopWindow(), rect.left + frameX, rect.top + frameY + 1, width, height);
    const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION);
    std::size_t dots = 0;
    for (COLORREF dot : bar.pixels)
        dots += dot == active;
    return !bar.pixels.empty() && dots * 2 > bar.pixels.size();
}

// What the user-interface thread of a window's program is doing, as the system tells it.
inline GUITHREADINFO GuiThreadOf(HWND window)
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info))
        return GUITHREADINFO{};
    return info;
}

// The user-interface thread of the window's program runs a menu's loop (its bar or a dropped menu).
inline bool InMenuMode(HWND window) { return (GuiThreadOf(window).flags & GUI_INMENUMODE) != 0; }

// The thread of the window served a message sent to it within the time: it came back to a
// message loop after everything it was doing when asked.
inline bool EditorAnswered(HWND window, DWORD timeoutMs = kProgramTimeoutMs)
{
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, timeoutMs, &result) != 0;
}

// One look: the window in front, the active window of the editor's user-interface thread and drawn
// so on the screen, with no menu, no mouse capture and no move or size running, and the thread
// back in its message loop.
inline bool ReadyInFront(const ProgramProcess& editor, HWND window)
{
    const GUITHREADINFO thread = GuiThreadOf(window);
    constexpr DWORD kBusy = GUI_INMENUMODE | GUI_POPUPMENUMODE | GUI_SYSTEMMENUMODE | GUI_INMOVESIZE;
    return GetForegroundWindow() == window && thread.hwndActive == window && !(thread.flags & kBusy) &&
           !thread.hwndCapture && !ShownPopupMenu(editor) && EditorAnswered(window, 2000) &&
           CaptionShownActive(window);
}

// The window asked in front, then watched until it has been ready there (ReadyInFront) at every
// look for half a second in a row. Each look makes the editor serve what came to it before,
// among it the X server's notices of the focus changes of windows shown before; served late,
// such a notice ends the next menu as soon as it shows or gives the activation to another window.
// Once settled, the user's next click or key finds the window ready for it. When another window
// comes in front during the watch, the window is asked in front again (and the output says so).
// False when it did not settle within the program wait.
inline bool SettleInFront(const ProgramProcess& editor, HWND window, const std::string& name)
{
    constexpr DWORD kSettledMs = 500;
    constexpr int kLooks = 10;
    const ULONGLONG end = GetTickCount64() + kProgramTimeoutMs;
    for (int ask = 0; GetTickCount64() < end; ++ask) {
        if (ask > 0)
            NoteRetry("asked " + name + " in front again", "another window came in front before the editor settled");
        SetForegroundWindow(window);
        bool wasInFront = false, lost = false;
        int looks = 0;
        ULONGLONG since = GetTickCount64();
        const bool settled = PumpUntil(
            [&] {
                const ULONGLONG now = GetTickCount64();
                if (!ReadyInFront(editor, window)) {
                    lost = wasInFront && GetForegroundWindow() != window;
                    looks = 0;
                    since = now;
                    return lost;
                }
                wasInFront = true;
                return ++looks >= kLooks && now - since >= kSettledMs;
            },
            DWORD(end - std::min(end, GetTickCount64())));
        if (settled && !lost)
            return true;
        if (!lost)
            return false;
    }
    return false;
}

// The editor's window of that title once it is up and in front; null after the time.
inline HWND WindowInFront(const ProgramProcess& editor, const char* title)
{
    HWND window = nullptr;
    PumpUntil([&] {
        window = FindWindowA("#32770", title);
        return window && IsWindowVisible(window) && EditorWindowInFront(editor) == window;
    });
    return window && EditorWindowInFront(editor) == window ? window : nullptr;
}

// A temporary copy of the shipped project with the real game beside it (found by the editor's
// automatic search), and editor.exe started on its first stage with the stage edit window in front.
struct EditorOnShippedStage {
    EditorOnShippedStage() : EditorOnShippedStage([] {}) {}
    // prepare changes the project's copy before the editor starts.
    template <typename Prepare>
    explicit EditorOnShippedStage(Prepare prepare)
    {
        CopyShippedProject(true);
        const std::string ini = "Direct3D=0\r\nWindowMode=1\r\nBpp=0\r\nVSync=0\r\nShowFps=0\r\nFreeStage=\r\nExit\r\n";
        WriteFileBytes("System.ini", Bytes(ini.begin(), ini.end()));
        REQUIRE(CopyFileA(WindowsPath(KIT_GAME_EXE).c_str(), "Game.exe", FALSE));
        fixture::CopyVox();
        fixture::WriteEditConfig(kStagePath);
        prepare();
        Start();
    }
    // The editor started (again) on the stage its configuration names, its stage edit window in front.
    void Start()
    {
        editor.emplace();
        REQUIRE(editor->Started());
        stageWindow = WaitWindow(*editor, "#32770", (std::string("Tarvell4  ") + kStagePath).c_str(), TitleMatch::Start);
        REQUIRE(stageWindow);
        REQUIRE(SettleInFront(*editor, stageWindow, "the stage edit window"));
    }
    // The character layer chosen (the stage edit window's command 40049) and its common palette
    // settled in front; null when it did not come. The command is sent, not posted: when the call
    // returns it has run whole, the palettes shown one after another, each taking the activation,
    // and the activation given back to the stage window, which would otherwise take it from a
    // palette brought in front meanwhile.
    HWND CommonCharaPaletteInFront()
    {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(stageWindow, WM_COMMAND, 40049, 0, SMTO_NORMAL, kProgramTimeoutMs, &result))
            return nullptr;
        HWND palette = WaitWindow(*editor, "#32770", "[コモン]キャラパレット");
        if (!palette || !PumpUntil([&] { return IsWindowVisible(palette) != 0; }))
            return nullptr;
        return SettleInFront(*editor, palette, "the common character palette") ? palette : nullptr;
    }
    // One stroke of the pen at (x, y) of the stage's view, which puts a step into the history, once
    // the stage edit window has settled in front; the click is made again when it did not reach the
    // view (the output says so). False when no click did.
    bool StrokePen(int x, int y)
    {
        constexpr DWORD kStrokeMs = 5000;
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (attempt > 0)
                NoteRetry("clicked the stage's view again", "no step came into the history within 5 s");
            if (!SettleInFront(*editor, stageWindow, "the stage edit window"))
                return false;
            ClickAt(GetDlgItem(stageWindow, 1006), x, y);
            if (PumpUntil([&] { return UndoOffered(stageWindow); }, kStrokeMs))
                return true;
        }
        return false;
    }
    // An item of the stage edit window's menu ツール chosen with the keys, F10 to the menu bar, T for
    // ツール, then the item's letter, once the stage edit window has settled in front; the item's
    // window of that title once it is up and in front, else null. When the keys left no window
    // open, the menus they left are closed and the keys typed again (the output says so), up to
    // five times.
    HWND OpenToolsItem(WORD letter, const char* title)
    {
        constexpr DWORD kOpenMs = 10000;
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (attempt > 0)
                NoteRetry(std::string("typed F10, T, ") + char(letter) + " again", std::string("no window ") + title +
                                                                                    " came within 10 s");
            if (!SettleInFront(*editor, stageWindow, "the stage edit window"))
                return nullptr;
            for (WORD key : {WORD(VK_F10), WORD('T'), letter}) {
                TypeKeys({key});
                Sleep(300);
            }
            HWND window = nullptr;
            const bool opened = PumpUntil(
                [&] {
                    window = FindWindowA("#32770", title);
                    return window != nullptr;
                },
                kOpenMs);
            if (opened)
                return WindowInFront(*editor, title);
            for (int closing = 0; closing < 3 && (ShownPopupMenu(*editor) || InMenuMode(stageWindow)); ++closing) {
                TypeKeys({VK_ESCAPE});
                Sleep(200);
            }
        }
        return nullptr;
    }
    static constexpr const char* kStagePath = "data\\stg4\\w01-1.stg4_668";
    TempDir dir;
    std::optional<EditorProcess> editor;
    HWND stageWindow = nullptr;
};

// Gives an entry of the project's common character palette `count` appearance conditions (common
// variable 1 at least 1, 2, …): the shipped sample has none.
inline void AddAppearanceConditions(int entry, int count)
{
    cEdPalette palette;
    REQUIRE(palette.Load(ProjectPaths[kPathCommonPalette]));
    auto& conds = palette.m_vCharaPalette.At(entry).m_vConds;
    for (int i = 0; i < count; ++i) {
        cEdCond cond;
        cond.m_cKind = COND_COMMON_VAR;
        cond.m_sVarIndex = 1;
        cond.m_nValue = i + 1;
        conds.push_back(cond);
    }
    REQUIRE(palette.Save(ProjectPaths[kPathCommonPalette]));
}

} // namespace editor_program
