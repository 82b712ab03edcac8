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
#include "tests/support/ShippedProject.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <windows.h>
#include <commctrl.h>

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
    struct Search {
        DWORD process;
        HWND found;
    } search = {editor.Id(), nullptr};
    EnumWindows(
        [](HWND window, LPARAM data) -> BOOL {
            auto* wanted = reinterpret_cast<Search*>(data);
            DWORD process = 0;
            GetWindowThreadProcessId(window, &process);
            char name[16] = "";
            GetClassNameA(window, name, sizeof name);
            if (process != wanted->process || std::string(name) != "#32768" || !IsWindowVisible(window))
                return TRUE;
            wanted->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The caption bar of a top-level window drawn as the active window's: most of its dots, all but
// the title text and the buttons, in the active caption colour (the test prefix draws caption
// bars in one colour, without a gradient).
inline bool CaptionShownActive(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    const int frameX = GetSystemMetrics(SM_CXFRAME), frameY = GetSystemMetrics(SM_CYFRAME);
    const int width = rect.right - rect.left - 2 * frameX, height = GetSystemMetrics(SM_CYCAPTION) - 2;
    const ScreenPicture bar = CaptureScreen(GetDesktopWindow(), rect.left + frameX, rect.top + frameY + 1, width, height);
    const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION);
    std::size_t dots = 0;
    for (COLORREF dot : bar.pixels)
        dots += dot == active;
    return !bar.pixels.empty() && dots * 2 > bar.pixels.size();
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
        SetForegroundWindow(stageWindow);
        REQUIRE(PumpUntil([&] { return GetForegroundWindow() == stageWindow; }));
    }
    // The character layer chosen (the stage edit window's command 40049) and its common palette
    // brought in front; null when it did not come.
    HWND CommonCharaPaletteInFront()
    {
        // The layer change shows the layer's palettes and gives the focus back to the stage edit
        // window: the command is sent, so that the palette is brought in front only after it.
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutA(stageWindow, WM_COMMAND, 40049, 0, SMTO_BLOCK, kProgramTimeoutMs, &answer))
            return nullptr;
        HWND palette = WaitWindow(*editor, "#32770", "[コモン]キャラパレット");
        if (!palette || !PumpUntil([&] { return IsWindowVisible(palette) != 0; }))
            return nullptr;
        SetForegroundWindow(palette);
        return PumpUntil([&] { return GetForegroundWindow() == palette; }) ? palette : nullptr;
    }
    // One stroke of the pen at (x, y) of the stage's view, which puts a step into the history; the
    // click is made again when it did not reach the view (seen on a busy machine: the stage window
    // not yet in front). False when no click did.
    bool StrokePen(int x, int y)
    {
        constexpr DWORD kStrokeMs = 5000;
        for (int attempt = 0; attempt < 5; ++attempt) {
            SetForegroundWindow(stageWindow);
            PumpUntil([&] { return GetForegroundWindow() == stageWindow && CaptionShownActive(stageWindow); });
            ClickAt(GetDlgItem(stageWindow, 1006), x, y);
            if (PumpUntil([&] { return UndoOffered(stageWindow); }, kStrokeMs))
                return true;
        }
        return false;
    }
    // An item of the stage edit window's menu ツール chosen with the keys, F10 to the menu bar, T for
    // ツール, then the item's letter, once the stage edit window has drawn itself active; the item's
    // window of that title once it is up and in front, else null. A menu key that Wine did not take
    // as one (seen on a busy machine just after the activation changed) leaves no window and no
    // menu open: the keys are then typed again, up to five times.
    HWND OpenToolsItem(WORD letter, const char* title)
    {
        constexpr DWORD kOpenMs = 10000;
        for (int attempt = 0; attempt < 5; ++attempt) {
            SetForegroundWindow(stageWindow);
            PumpUntil([&] { return GetForegroundWindow() == stageWindow && CaptionShownActive(stageWindow); });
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
            for (int closing = 0; closing < 3 && ShownPopupMenu(*editor); ++closing) {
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
