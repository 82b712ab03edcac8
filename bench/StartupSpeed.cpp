// Benchmark of the programs' start: game.exe from its launch to the start of its title scene's first
// frame and to that frame shown (the display chosen by System.ini, so no boot dialog), editor.exe
// from its launch to its stage edit window on the screen, and a test play (game.exe started with a
// stage as the editor starts it) to its stage's first frame shown, with the longest of the frames
// after it.
// Beside them the floor, a program that ends at once, launched the same way, and under Direct3D the
// floor of the title shown: bench_startup_floor.exe (beside this program), which opens a window,
// makes the game's Direct3D device and one texture and presents one textured frame, seen shown by
// the same test as the title; the title shown is printed as a ratio to it. Each figure is the
// median of several runs with the machine's load average. Run in a folder holding a working copy
// of the project with data\ made (tools/bench prepares one); arguments: the Windows paths of
// game.exe and editor.exe.
#include "bench/BenchStats.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr DWORD kStartupTimeoutMs = 60000;
constexpr char kFloorArgument[] = "--end-at-once";
// The game's main window, whose user data counts the frames that read the input; the Direct3D
// floor's window, whose user data counts its frames the same way.
constexpr char kGameWindowClass[] = "Tarvell4";
constexpr char kFloorWindowClass[] = "BenchStartupFloor";
// The editor's stage edit window, the first the author sees: a dialog window on the screen. The
// editor makes its hidden notice frame first, off the screen, and that one does not count.
constexpr char kDialogWindowClass[] = "#32770";
constexpr char kFloorProgram[] = "bench_startup_floor.exe";
// A test play as the editor starts it: a stage of the working copy on the command line, shown with
// SW_SHOW. Its frames 2 to kTestPlayLastFrame - 1 are timed, the longest against the frame at 60 Hz:
// fewer than the game draws before it waits to be the active application (its opening fade-in and
// one more).
constexpr char kTestPlayStage[] = "\"data\\stg4\\w01-1.stg4\"";
constexpr LONG_PTR kTestPlayLastFrame = 10;
constexpr double kFramePeriodMs = 1000.0 / 60;

// A program launched in the working folder and ended when this goes.
class StartupProcess {
public:
    // showCommand: the show command the program's WinMain receives (0: the default).
    explicit StartupProcess(const std::string& program, const std::string& arguments = "", WORD showCommand = 0)
    {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        if (showCommand) {
            startup.dwFlags = STARTF_USESHOWWINDOW;
            startup.wShowWindow = showCommand;
        }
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

// Whether some of the window lies on the desktop the author looks at.
bool OnTheScreen(HWND window)
{
    RECT rect = {}, screen = {GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN), 0, 0};
    screen.right = screen.left + GetSystemMetrics(SM_CXVIRTUALSCREEN);
    screen.bottom = screen.top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
    RECT common = {};
    return GetWindowRect(window, &rect) && IntersectRect(&common, &rect, &screen);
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

double MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Milliseconds from the launch of the program until ready(process) holds; -1 when it never does.
// The program is ended after the timing.
template <typename Ready>
double LaunchUntil(const std::string& program, const std::string& arguments, Ready ready, WORD showCommand = 0)
{
    const auto start = std::chrono::steady_clock::now();
    StartupProcess process(program, arguments, showCommand);
    if (!process.Started() || !PollUntil(process, [&] { return ready(process); }))
        return -1;
    return MsSince(start);
}

using StartupRun = double (*)(const std::string& program, std::string& seen);

double FloorRun(const std::string& program, std::string& seen)
{
    seen = "its end";
    return LaunchUntil(program, kFloorArgument, [](const StartupProcess& process) { return process.Ended(); });
}

// The game's frames read the input before they draw: the title's first frame starts with the
// first read, and has been presented (with what the frame loop does after presenting) by the second.
// The Direct3D floor's window counts its one frame the same way.
bool FramesCounted(const StartupProcess& process, const char* className, LONG_PTR count)
{
    HWND window = VisibleWindowOf(process, className);
    return window && GetWindowLongPtrA(window, GWLP_USERDATA) >= count;
}

double UntilFramesCounted(const std::string& program, const char* className, LONG_PTR count)
{
    return LaunchUntil(program, "", [className, count](const StartupProcess& process) {
        return FramesCounted(process, className, count);
    });
}

double GameRun(const std::string& program, std::string& seen)
{
    seen = "the title's first frame begun";
    return UntilFramesCounted(program, kGameWindowClass, 1);
}

double GameShownRun(const std::string& program, std::string& seen)
{
    seen = "the title's first frame shown";
    return UntilFramesCounted(program, kGameWindowClass, 2);
}

double Direct3DFloorRun(const std::string& program, std::string& seen)
{
    seen = "its textured frame shown";
    return UntilFramesCounted(program, kFloorWindowClass, 2);
}

double TestPlayShownRun(const std::string& program, std::string& seen)
{
    seen = "the stage's first frame shown";
    return LaunchUntil(
        program, kTestPlayStage,
        [](const StartupProcess& process) { return FramesCounted(process, kGameWindowClass, 2); }, SW_SHOW);
}

// The longest of the stage's frames 2 to kTestPlayLastFrame - 1, each from its input read to the
// next frame's: whatever the first frame leaves to be done after it shows here.
double TestPlayFramesRun(const std::string& program, std::string& seen)
{
    seen = "the longest of frames 2 to " + std::to_string(kTestPlayLastFrame - 1) + " of the stage";
    StartupProcess process(program, kTestPlayStage, SW_SHOW);
    if (!process.Started() || !PollUntil(process, [&] { return FramesCounted(process, kGameWindowClass, 2); }))
        return -1;
    double longest = 0;
    for (LONG_PTR frame = 2; frame < kTestPlayLastFrame; ++frame) {
        const auto begun = std::chrono::steady_clock::now();
        if (!PollUntil(process, [&] { return FramesCounted(process, kGameWindowClass, frame + 1); }))
            return -1;
        longest = std::max(longest, MsSince(begun));
    }
    return longest;
}

double EditorRun(const std::string& program, std::string& seen)
{
    char title[256] = "";
    const double ms = LaunchUntil(program, "", [&title](const StartupProcess& process) {
        HWND window = VisibleWindowOf(process, kDialogWindowClass);
        if (!window || !OnTheScreen(window))
            return false;
        GetWindowTextA(window, title, sizeof title);
        return true;
    });
    seen = std::string("its window \"") + title + "\"";
    return ms;
}

// True when the working folder's System.ini chooses Direct3D (a line "Direct3D=1").
bool SystemIniChoosesDirect3D()
{
    std::ifstream ini("System.ini");
    std::string line;
    while (std::getline(ini, line))
        if (line.rfind("Direct3D=", 0) == 0)
            return std::atoi(line.c_str() + std::strlen("Direct3D=")) == 1;
    return false;
}

std::string ThisProgram()
{
    char self[MAX_PATH] = "";
    GetModuleFileNameA(nullptr, self, sizeof self);
    return self;
}

std::string ProgramBesideThis(const char* name)
{
    const std::string path = ThisProgram();
    const size_t slash = path.find_last_of("\\/");
    return (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + name;
}

struct StartupCase {
    const char* name;
    std::string program;
    StartupRun run;
};

// The median of the case's runs, printed; -1 when a run did not reach what it waits for.
double MeasureCase(const StartupCase& c)
{
    std::vector<double> times;
    std::string seen;
    for (int run = 0; run < kBenchMedianRuns; ++run)
        times.push_back(c.run(c.program, seen));
    if (*std::min_element(times.begin(), times.end()) < 0) {
        std::printf("%-36s FAILED: %s not reached\n", c.name, seen.c_str());
        return -1;
    }
    const double median = BenchMedian(times);
    std::printf("%-36s %9.1f ms  (%s)  %s\n", c.name, median, seen.c_str(), BenchLoadText().c_str());
    return median;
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
    const bool direct3D = SystemIniChoosesDirect3D();
    std::vector<StartupCase> cases = {
        {"floor: a program that ends at once", ThisProgram(), FloorRun},
        {"game.exe to its title", argv[1], GameRun},
        {"game.exe to its title shown", argv[1], GameShownRun},
        {"editor.exe to its window", argv[2], EditorRun},
        {"game.exe test play to its stage shown", argv[1], TestPlayShownRun},
        {"game.exe test play, frames after it", argv[1], TestPlayFramesRun},
    };
    if (direct3D)
        cases.insert(cases.begin() + 2,
                     {"Direct3D floor: one textured frame", ProgramBesideThis(kFloorProgram), Direct3DFloorRun});
    int failures = 0;
    double floorMs = -1, shownMs = -1, testPlayFramesMs = -1;
    std::printf("launch to what each shows, median of %d runs\n", kBenchMedianRuns);
    for (const StartupCase& c : cases) {
        const double median = MeasureCase(c);
        failures += median < 0;
        if (c.run == Direct3DFloorRun)
            floorMs = median;
        if (c.run == GameShownRun)
            shownMs = median;
        if (c.run == TestPlayFramesRun)
            testPlayFramesMs = median;
    }
    if (direct3D && floorMs > 0 && shownMs > 0)
        std::printf("%-36s %9.2f x its floor  %s\n", "title shown / Direct3D floor", shownMs / floorMs,
                    BenchLoadText().c_str());
    if (testPlayFramesMs > 0)
        std::printf("%-36s %9.2f x the frame at 60 Hz  %s\n", "test play's longest frame after it",
                    testPlayFramesMs / kFramePeriodMs, BenchLoadText().c_str());
    return failures == 0 ? 0 : 1;
}
