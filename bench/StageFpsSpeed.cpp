// Benchmark of stage play as the player sees it: game.exe started on a stage as the editor's test
// play starts it (the stage on its command line), in the working copy of the project, with the
// display its System.ini chooses; once the stage shows and kWarmMs more have passed, the frames it
// runs in kMeasureMs, counted by the game itself (each frame's input read counts in its main
// window's user data), as frames per second beside the 60 the stage asks for, with the load
// average. Usage: bench_stage_fps <game.exe> <stage file>...
#include "bench/BenchStats.h"

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr char kGameWindowClass[] = "Tarvell4";
constexpr DWORD kStartTimeoutMs = 60000;
constexpr DWORD kWarmMs = 2000, kMeasureMs = 20000;

struct WindowSearch {
    DWORD process;
    HWND found;
};

BOOL CALLBACK FindGameWindow(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    if (process != search->process || !IsWindowVisible(window) || std::strcmp(name, kGameWindowClass) != 0)
        return TRUE;
    search->found = window;
    return FALSE;
}

// The game's frames counted so far; -1 while its window is not there.
LONG_PTR FramesCounted(DWORD process)
{
    WindowSearch search = {process, nullptr};
    EnumWindows(FindGameWindow, reinterpret_cast<LPARAM>(&search));
    return search.found ? GetWindowLongPtrA(search.found, GWLP_USERDATA) : -1;
}

// Frames per second of the stage's play, or -1 when the game did not start or show the stage.
double StageFps(const std::string& game, const std::string& stage)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION info = {};
    std::string commandLine = "\"" + game + "\" \"" + stage + "\"";
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return -1;
    double fps = -1;
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kStartTimeoutMs && FramesCounted(info.dwProcessId) < 2 &&
           WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT)
        Sleep(10);
    if (FramesCounted(info.dwProcessId) >= 2) {
        Sleep(kWarmMs);
        const LONG_PTR first = FramesCounted(info.dwProcessId);
        const auto begun = std::chrono::steady_clock::now();
        Sleep(kMeasureMs);
        const LONG_PTR last = FramesCounted(info.dwProcessId);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
        if (first >= 0 && last >= first)
            fps = static_cast<double>(last - first) / seconds;
    }
    TerminateProcess(info.hProcess, 99);
    WaitForSingleObject(info.hProcess, kStartTimeoutMs);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return fps;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::printf("usage: bench_stage_fps <game.exe> <stage file>...\n");
        return 1;
    }
    bool measured = true;
    for (int i = 2; i < argc; ++i) {
        const double fps = StageFps(argv[1], argv[i]);
        if (fps < 0) {
            std::printf("    %-32s the game did not show the stage\n", argv[i]);
            measured = false;
            continue;
        }
        std::printf("    %-32s %6.2f frames/s over %.0f s (the game's own frame count; the stage asks for 60)  %s\n",
                    argv[i], fps, kMeasureMs / 1000.0, BenchLoadText().c_str());
    }
    return measured ? 0 : 1;
}
