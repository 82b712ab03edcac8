// What a test that runs game.exe itself needs: a copy of the shipped project to run it on, the
// process (its windows, waits and screen pixels are the shared ProgramProcess ones), keys typed on
// the keyboard with waits bounded in the game's frames, captures of its window and pictures of the
// project to compare them with, and the game's report log.
#pragma once

#include "records/EdPalette.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/RetryNote.h"
#include "tests/support/ShippedProject.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace game_program {

constexpr int kScreenWidth = 640, kScreenHeight = 480;

using Picture = ScreenPicture;

inline Picture LoadPicture(const char* path)
{
    HBITMAP bitmap = static_cast<HBITMAP>(LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    REQUIRE(bitmap);
    BITMAP shape = {};
    GetObjectA(bitmap, sizeof shape, &shape);
    HDC dc = CreateCompatibleDC(nullptr);
    Picture picture = ReadBitmap(dc, bitmap, shape.bmWidth, shape.bmHeight);
    DeleteDC(dc);
    DeleteObject(bitmap);
    REQUIRE(picture.width > 0);
    return picture;
}

// The window's client area as the screen shows it.
inline Picture Capture(HWND window) { return CaptureScreen(window, 0, 0, kScreenWidth, kScreenHeight); }

// A copy of project/ with data\ filled from default\ (unless withData is false: a first start)
// and a System.ini of the test's choice.
struct GameProject {
    TempDir dir;
    explicit GameProject(const std::string& systemIni, bool withData = true)
    {
        CopyShippedProject(withData);
        WriteFileBytes("System.ini", Bytes(systemIni.begin(), systemIni.end()));
        // A shipped project holds the Ogg player beside the programs.
        REQUIRE(CopyFileA(WindowsPath(KIT_VOX_DLL).c_str(), "Vox.dll", FALSE));
    }
};

// The goal's entry in the shipped common palette, which the stages' goals inherit from.
inline int GoalEntry(const cEdPalette& common)
{
    for (int i = 0; i < int(common.m_vItemPalette.size()); ++i)
        if (common.m_vItemPalette.At(i).m_strName == "ゴール")
            return i;
    return -1;
}

inline const std::string kWindowIni =
    "Direct3D=0\r\nWindowMode=1\r\nBpp=0\r\nVSync=0\r\nShowFps=0\r\nFreeStage=\r\nExit\r\n";
inline const std::string kDirect3DIni = "Direct3D=1\r\nWindowMode=1\r\nBpp=0\r\nVSync=2\r\nD3D_FontCache=0\r\nDD_FontCache=1\r\nDD_VideoStretch=0\r\nShowFps=0\r\nFreeStage=\r\nExit\r\n";

// game.exe; byEditor: shown with SW_SHOW, as the editor starts a test play.
struct GameProcess : ProgramProcess {
    GameProcess(const std::string& arguments, bool byEditor)
        : ProgramProcess(WindowsPath(KIT_GAME_EXE), arguments, WORD(byEditor ? SW_SHOW : SW_SHOWNORMAL))
    {
    }
};

// A key pressed or let go on the keyboard, as the player's hand does it.
inline void SendKey(WORD key, bool down)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = WORD(MapVirtualKeyA(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    if (key >= VK_LEFT && key <= VK_DOWN)
        input.ki.dwFlags |= KEYEVENTF_EXTENDEDKEY;
    SendInput(1, &input, sizeof input);
}

// A key's name for the output's lines: its letter or digit, or the name of the few others the
// tests press.
inline std::string KeyName(WORD key)
{
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::string(1, char(key));
    switch (key) {
    case VK_LEFT: return "Left";
    case VK_RIGHT: return "Right";
    case VK_UP: return "Up";
    case VK_DOWN: return "Down";
    case VK_RETURN: return "Enter";
    case VK_ESCAPE: return "Escape";
    case VK_SPACE: return "Space";
    default: return key >= VK_F1 && key <= VK_F12 ? "F" + std::to_string(key - VK_F1 + 1) : "key " + std::to_string(key);
    }
}

// The game's count of input reads, kept in its window's user data.
inline LONG_PTR InputReads(HWND window)
{
    return GetWindowLongPtrA(window, GWLP_USERDATA);
}

// Waits until done() holds, reading it about every 20 ms; false when it still does not hold after
// the game has run `frames` more frames (counted by its input reads), or when no frame ran for a
// minute. A bound in frames holds however slowly a loaded machine runs them.
template <typename Done>
bool WaitFrames(HWND window, LONG_PTR frames, Done done)
{
    LONG_PTR last = InputReads(window);
    const LONG_PTR end = last + frames;
    ULONGLONG lastFrameTime = GetTickCount64();
    while (!done()) {
        const LONG_PTR now = InputReads(window);
        if (now >= end)
            return false;
        if (now != last) {
            last = now;
            lastFrameTime = GetTickCount64();
        } else if (GetTickCount64() - lastFrameTime >= 60000) {
            return false;
        }
        Sleep(20);
    }
    return true;
}

inline std::vector<std::string> LogLines()
{
    std::vector<std::string> lines;
    const std::string text = ReadTextFile("Report_Game.txt");
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// The log opens with the program's version and holds no error line.
inline void CheckCleanLog()
{
    const std::vector<std::string> lines = LogLines();
    REQUIRE_FALSE(lines.empty());
    CHECK(lines[0] == "App : ver 668");
    for (const std::string& line : lines) {
        CAPTURE(line);
        CHECK(line.find("err V[") == std::string::npos);
        CHECK(line.find("err L[") == std::string::npos);
    }
}

inline bool LogHas(const std::string& text)
{
    return ReadTextFile("Report_Game.txt").find(text) != std::string::npos;
}

// The game's report log, shown with a failed check.
inline std::string Log()
{
    return FileExists("Report_Game.txt") ? ReadTextFile("Report_Game.txt") : std::string("(no log)");
}

} // namespace game_program
