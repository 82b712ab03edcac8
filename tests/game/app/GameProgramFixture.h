// What a test that runs game.exe itself needs: a copy of the shipped project to run it on, the
// process and its windows, bounded waits that serve this thread's messages, a pixel of the
// screen, and the game's report log.
#pragma once

#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace game_program {

constexpr DWORD kTimeoutMs = 30000;

inline std::string WindowsPath(const std::string& unixPath)
{
    std::string path = "Z:" + unixPath;
    for (char& c : path)
        if (c == '/')
            c = '\\';
    return path;
}

// A copy of project/ with data\ filled from default\ and a System.ini of the test's choice.
struct GameProject {
    TempDir dir;
    explicit GameProject(const std::string& systemIni)
    {
        namespace fs = std::filesystem;
        const char* source = std::getenv("KIT_SOURCE_DIR");
        REQUIRE(source);
        const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
        fs::copy(fs::path(WindowsPath(source)) / "project", ".", options);
        fs::copy("default", "data", options);
        WriteFileBytes("System.ini", Bytes(systemIni.begin(), systemIni.end()));
        // A shipped project holds the Ogg player beside the programs.
        REQUIRE(CopyFileA(WindowsPath(KIT_VOX_DLL).c_str(), "Vox.dll", FALSE));
    }
};

inline const std::string kWindowIni =
    "Direct3D=0\r\nWindowMode=1\r\nBpp=0\r\nVSync=0\r\nShowFps=0\r\nFreeStage=\r\nExit\r\n";

// Serves this thread's messages (notices arrive by SendMessage) while waiting; false when the
// time ran out first.
template <typename Done>
bool PumpUntil(Done done, DWORD timeoutMs = kTimeoutMs)
{
    for (DWORD waited = 0; waited < timeoutMs; waited += 10) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        if (done())
            return true;
        Sleep(10);
    }
    return false;
}

struct GameProcess {
    PROCESS_INFORMATION info = {};
    bool started = false;

    // byEditor: shown with SW_SHOW, as the editor starts a test play.
    GameProcess(const std::string& arguments, bool byEditor)
    {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = byEditor ? SW_SHOW : SW_SHOWNORMAL;
        std::string commandLine = "\"" + WindowsPath(KIT_GAME_EXE) + "\"";
        if (!arguments.empty())
            commandLine += " " + arguments;
        started = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &info) != 0;
    }
    ~GameProcess()
    {
        if (!started)
            return;
        if (WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(info.hProcess, 99);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    GameProcess(const GameProcess&) = delete;
    GameProcess& operator=(const GameProcess&) = delete;

    // The exit code, or -1 while it runs.
    long ExitCode()
    {
        if (WaitForSingleObject(info.hProcess, 0) != WAIT_OBJECT_0)
            return -1;
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        return long(code);
    }
    long WaitExit()
    {
        PumpUntil([&] { return ExitCode() != -1; });
        return ExitCode();
    }
};

struct FoundWindow {
    DWORD process;
    const char* className;
    const char* title;
    HWND found;
};

inline BOOL CALLBACK MatchWindow(HWND window, LPARAM lParam)
{
    auto* wanted = reinterpret_cast<FoundWindow*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[128] = "", title[256] = "";
    GetClassNameA(window, name, sizeof name);
    GetWindowTextA(window, title, sizeof title);
    if (process == wanted->process && std::string(name) == wanted->className &&
        (!wanted->title || std::string(title) == wanted->title)) {
        wanted->found = window;
        return FALSE;
    }
    return TRUE;
}

// The process's top-level window of that class (and title, unless null); null after the timeout.
inline HWND WaitWindow(const GameProcess& process, const char* className, const char* title)
{
    HWND found = nullptr;
    PumpUntil([&] {
        FoundWindow wanted = {process.info.dwProcessId, className, title, nullptr};
        EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&wanted));
        found = wanted.found;
        return found != nullptr;
    });
    return found;
}

inline COLORREF ScreenPixel(HWND window, int x, int y)
{
    POINT point = {x, y};
    ClientToScreen(window, &point);
    HDC screen = GetDC(nullptr);
    const COLORREF colour = GetPixel(screen, point.x, point.y);
    ReleaseDC(nullptr, screen);
    return colour;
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

// The game's report log, shown with a failed check.
inline std::string Log()
{
    return FileExists("Report_Game.txt") ? ReadTextFile("Report_Game.txt") : std::string("(no log)");
}

} // namespace game_program
