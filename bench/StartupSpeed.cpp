// Benchmark of the programs' start: game.exe from its launch to the start of its title scene's first
// frame and to that frame shown (the display chosen by System.ini, so no boot dialog), editor.exe
// from its launch to its first visible window; beside them the floor, a program that ends at once, launched the same way. Each
// figure is the median of several runs with the machine's load average. Run in a folder holding a
// working copy of the project with data\ made (tools/bench prepares one); arguments: the Windows
// paths of game.exe and editor.exe.
#include "bench/BenchStats.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD kStartupTimeoutMs = 60000;
constexpr char kFloorArgument[] = "--end-at-once";
// The game's main window, whose user data counts the frames that read the input.
constexpr char kGameWindowClass[] = "Tarvell4";

// A program launched in the working folder and ended when this goes.
class StartupProcess {
public:
    explicit StartupProcess(const std::string& program, const std::string& arguments = "")
    {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        std::string commandLine = "\"" + program + "\"" + (arguments.empty() ? "" : " " + arguments);
        m_bStarted = CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                    &m_Info) != 0;
    }
    ~StartupProcess()
    {
        if (!m_bStarted)
            return;
        if (WaitForSingleObject(m_Info.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(m_Info.hProcess, 99);
            WaitForSingleObject(m_Info.hProcess, kStartupTimeoutMs);
        }
        CloseHandle(m_Info.hThread);
        CloseHandle(m_Info.hProcess);
    }
    StartupProcess(const StartupProcess&) = delete;
    StartupProcess& operator=(const StartupProcess&) = delete;

    bool Started() const { return m_bStarted; }
    DWORD Id() const { return m_Info.dwProcessId; }
    bool Ended() const { return WaitForSingleObject(m_Info.hProcess, 0) == WAIT_OBJECT_0; }

private:
    PROCESS_INFORMATION m_Info = {};
    bool m_bStarted = false;
};

// A visible top-level window of the process (of the class, when one is named).
struct StartupWindowSearch {
    DWORD process;
    const char* className;
    HWND found;
};

BOOL CALLBACK FindStartupWindow(HWND window, LPARAM lParam)
{
    auto* search = reinterpret_cast<StartupWindowSearch*>(lParam);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[128] = "";
    GetClassNameA(window, name, sizeof name);
    if (process != search->process || !IsWindowVisible(window) ||
        (search->className && std::strcmp(name, search->className) != 0))
        return TRUE;
    search->found = window;
    return FALSE;
}

HWND VisibleWindowOf(const StartupProcess& process, const char* className)
{
    StartupWindowSearch search = {process.Id(), className, nullptr};
    EnumWindows(FindStartupWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Polls ready until it holds; false when the process ended without it or the time ran out first.
template <typename Ready>
bool PollUntil(const StartupProcess& process, Ready ready)
{
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < kStartupTimeoutMs) {
        if (ready())
            return true;
        if (process.Ended())
            return ready();
        Sleep(1);
    }
    return false;
}

// Milliseconds from the launch of the program until ready(process) holds; -1 when it never does.
// The program is ended after the timing.
template <typename Ready>
double LaunchUntil(const std::string& program, const std::string& arguments, Ready ready)
{
    const auto start = std::chrono::steady_clock::now();
    StartupProcess process(program, arguments);
    if (!process.Started() || !PollUntil(process, [&] { return ready(process); }))
        return -1;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

using StartupRun = double (*)(const std::string& program, std::string& seen);

double FloorRun(const std::string& program, std::string& seen)
{
    seen = "its end";
    return LaunchUntil(program, kFloorArgument, [](const StartupProcess& process) { return process.Ended(); });
}

// The game's frames read the input before they draw: the title's first frame starts with the
// first read, and has been presented (with what the frame loop does after presenting) by the second.
double GameUntilInputReads(const std::string& program, LONG_PTR reads)
{
    return LaunchUntil(program, "", [reads](const StartupProcess& process) {
        HWND window = VisibleWindowOf(process, kGameWindowClass);
        return window && GetWindowLongPtrA(window, GWLP_USERDATA) >= reads;
    });
}

double GameRun(const std::string& program, std::string& seen)
{
    seen = "the title's first frame begun";
    return GameUntilInputReads(program, 1);
}

double GameShownRun(const std::string& program, std::string& seen)
{
    seen = "the title's first frame shown";
    return GameUntilInputReads(program, 2);
}

double EditorRun(const std::string& program, std::string& seen)
{
    char title[256] = "";
    const double ms = LaunchUntil(program, "", [&title](const StartupProcess& process) {
        HWND window = VisibleWindowOf(process, nullptr);
        if (window)
            GetWindowTextA(window, title, sizeof title);
        return window != nullptr;
    });
    seen = std::string("its window \"") + title + "\"";
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], kFloorArgument) == 0)
        return 0;
    if (argc < 3) {
        std::fprintf(stderr, "bench_startup: give the paths of game.exe and editor.exe\n");
        return 1;
    }
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, sizeof self);
    const struct {
        const char* name;
        std::string program;
        StartupRun run;
    } cases[] = {
        {"floor: a program that ends at once", self, FloorRun},
        {"game.exe to its title", argv[1], GameRun},
        {"game.exe to its title shown", argv[1], GameShownRun},
        {"editor.exe to its window", argv[2], EditorRun},
    };
    int failures = 0;
    std::printf("launch to what each shows, median of %d runs\n", kBenchMedianRuns);
    for (const auto& c : cases) {
        std::vector<double> times;
        std::string seen;
        for (int run = 0; run < kBenchMedianRuns; ++run)
            times.push_back(c.run(c.program, seen));
        if (*std::min_element(times.begin(), times.end()) < 0) {
            std::printf("%-36s FAILED: %s not reached\n", c.name, seen.c_str());
            ++failures;
            continue;
        }
        std::printf("%-36s %9.1f ms  (%s)  %s\n", c.name, BenchMedian(times), seen.c_str(), BenchLoadText().c_str());
    }
    return failures == 0 ? 0 : 1;
}
