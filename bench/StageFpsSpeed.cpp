// Benchmark of stage play as the player sees it: game.exe started on a stage as the editor's test
// play starts it (the stage on its command line), in the working copy of the project, with the
// display its System.ini chooses; once the stage shows and kWarmMs more have passed, the frames it
// runs in kMeasureMs (longer for a slow game, until it has counted kMeasureMs' worth of frames),
// counted by the game itself (each frame's input read counts in its main window's user data), as
// frames per second beside the 60 the stage asks for; the game process's CPU time per frame over
// the same frames (kernel and user time of all its threads, the renderer's included, see CpuClock);
// the longest
// time the count stood still (the longest frame, as seen by a watcher looking every millisecond);
// and the game process's peak memory beside the 0.5 GB goal; with the load average.
// Usage: bench_stage_fps <game.exe> <stage file>...
#include "bench/BenchStats.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kGameWindowClass[] = "Tarvell4";
constexpr DWORD kStartTimeoutMs = 60000;
constexpr DWORD kWarmMs = 2000, kMeasureMs = 20000;
// A slow game runs its stage's time slowly: the count goes on until the game has counted the
// frames of kMeasureMs at 60 (a stage that plays its effects in turn then plays them all), for at
// most kLongestMeasureMs.
constexpr LONG_PTR kMeasureFrames = 60 * kMeasureMs / 1000;
constexpr DWORD kLongestMeasureMs = 120000;
constexpr double kFrameMs = 1000.0 / 60.0;
constexpr double kMemoryGoalMb = 512;
constexpr int kMemoryPollEvery = 50;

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

// The game's main window, or null while it is not there.
HWND GameWindow(DWORD process)
{
    WindowSearch search = {process, nullptr};
    EnumWindows(FindGameWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The game's frames counted so far.
LONG_PTR FramesCounted(HWND window)
{
    return GetWindowLongPtrA(window, GWLP_USERDATA);
}

struct StagePlay {
    double fps = -1;         // -1: the game did not start or show the stage
    double cpuMsPerFrame = 0; // the process's CPU time over the counted frames, per frame
    double longestMs = 0;    // the longest time the frame count stood still
    double peakCommittedMb = 0, peakWorkingSetMb = 0;
    DWORD exitStatus = STILL_ACTIVE;  // the game's, when it ended by itself
};

// Keeps the process's peak memory so far: read while it runs, since a process that has ended (one
// that ran out of memory) tells nothing.
void ReadPeakMemory(HANDLE process, StagePlay& play)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters))
        return;
    play.peakCommittedMb = std::max(play.peakCommittedMb, counters.PeakPagefileUsage / 1048576.0);
    play.peakWorkingSetMb = std::max(play.peakWorkingSetMb, counters.PeakWorkingSetSize / 1048576.0);
}

// A file of the host's /proc read whole (under Wine, through drive Z:); empty when it cannot be.
std::string HostProcFile(const std::string& path)
{
    std::string text;
    FILE* file = std::fopen(("Z:\\proc\\" + path).c_str(), "rb");
    if (!file)
        return text;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        text.append(buffer, n);
    std::fclose(file);
    return text;
}

// The fields of /proc/<pid>/stat after the command's name (in brackets, which may hold spaces):
// the state first; empty when it cannot be read.
std::vector<std::string> HostStatFields(int pid)
{
    const std::string stat = HostProcFile(std::to_string(pid) + "\\stat");
    std::vector<std::string> fields;
    const size_t name = stat.rfind(')');
    if (name == std::string::npos)
        return fields;
    size_t at = name + 1;
    while ((at = stat.find_first_not_of(' ', at)) != std::string::npos) {
        const size_t end = std::min(stat.find(' ', at), stat.size());
        fields.push_back(stat.substr(at, end - at));
        at = end;
    }
    return fields;
}

// Positions in HostStatFields: user and kernel time, and the start, in clock ticks.
constexpr size_t kUserTicks = 11, kKernelTicks = 12, kStartTicks = 19;
// Linux counts them in USER_HZ ticks, 100 a second on every architecture it runs Wine on.
constexpr double kMsPerTick = 10.0;

// The host process of the game started with (game, stage) on its command line, the latest
// started when several show it; 0 when none does (on Windows, where there is no Z:\proc).
int HostProcessOf(const std::string& game, const std::string& stage)
{
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &found);
    if (search == INVALID_HANDLE_VALUE)
        return 0;
    const std::string commandLine = game + '\0' + stage + '\0';
    int latest = 0;
    double latestStart = -1;
    do {
        const int pid = std::atoi(found.cFileName);
        if (pid <= 0)
            continue;
        const std::string shown = HostProcFile(std::to_string(pid) + "\\cmdline");
        if (shown.size() < commandLine.size() || _strnicmp(shown.data(), commandLine.data(), commandLine.size()) != 0)
            continue;
        const std::vector<std::string> fields = HostStatFields(pid);
        const double start = fields.size() > kStartTicks ? std::atof(fields[kStartTicks].c_str()) : 0;
        if (start > latestStart) {
            latest = pid;
            latestStart = start;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return latest;
}

// Where the game's CPU time is read. Under Wine a Windows process is a host process whose command
// line shows the Windows one (its arguments apart by NULs, NULs after it over the room the host's
// arguments took). GetProcessTimes there counts only its
// Windows threads, not the host threads the renderer draws on, while the host's /proc/<pid>/stat
// counts every thread of the process. On Windows GetProcessTimes counts them all.
struct CpuClock {
    HANDLE process;
    int nHostPid; // 0: none found, GetProcessTimes is read

    // The process's CPU time so far, kernel and user, in ms; 0 when it cannot be read.
    double Ms() const
    {
        if (nHostPid) {
            const std::vector<std::string> fields = HostStatFields(nHostPid);
            if (fields.size() <= kKernelTicks)
                return 0;
            return (std::atof(fields[kUserTicks].c_str()) + std::atof(fields[kKernelTicks].c_str())) * kMsPerTick;
        }
        FILETIME created, exited, kernel, user;
        if (!GetProcessTimes(process, &created, &exited, &kernel, &user))
            return 0;
        const auto ticks = [](const FILETIME& t) {
            return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
        };
        return (ticks(kernel) + ticks(user)) / 10000.0;
    }
};

// The frames counted over kMeasureMs (or longer, see kMeasureFrames), looked at every millisecond:
// the frame rate and the longest time between two changes of the count; the peak memory read every
// kMemoryPollEvery looks.
void CountFrames(HWND window, HANDLE process, const CpuClock& cpu, StagePlay& play)
{
    using Clock = std::chrono::steady_clock;
    LONG_PTR last = FramesCounted(window);
    const LONG_PTR first = last;
    const double cpuBegun = cpu.Ms();
    const auto begun = Clock::now();
    auto changed = begun;
    int polls = 0;
    auto counting = [&] {
        const auto spent = Clock::now() - begun;
        return spent < std::chrono::milliseconds(kMeasureMs) ||
               (last - first < kMeasureFrames && spent < std::chrono::milliseconds(kLongestMeasureMs));
    };
    while (counting() && WaitForSingleObject(process, 1) == WAIT_TIMEOUT) {
        if (++polls % kMemoryPollEvery == 0)
            ReadPeakMemory(process, play);
        const LONG_PTR now = FramesCounted(window);
        const auto at = Clock::now();
        if (now == last)
            continue;
        play.longestMs = std::max(play.longestMs, std::chrono::duration<double, std::milli>(at - changed).count());
        last = now;
        changed = at;
    }
    const auto end = Clock::now();
    const LONG_PTR counted = FramesCounted(window) - first;
    if (counted > 0)
        play.cpuMsPerFrame = (cpu.Ms() - cpuBegun) / static_cast<double>(counted);
    play.longestMs = std::max(play.longestMs, std::chrono::duration<double, std::milli>(end - changed).count());
    const double seconds = std::chrono::duration<double>(end - begun).count();
    if (last >= first && WaitForSingleObject(process, 0) == WAIT_TIMEOUT)
        play.fps = static_cast<double>(last - first) / seconds;
}

// The stage's play in game.exe.
StagePlay PlayStage(const std::string& game, const std::string& stage)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOW;
    PROCESS_INFORMATION info = {};
    std::string commandLine = "\"" + game + "\" \"" + stage + "\"";
    StagePlay play;
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
        return play;
    const DWORD start = GetTickCount();
    HWND window = nullptr;
    while (GetTickCount() - start < kStartTimeoutMs && WaitForSingleObject(info.hProcess, 10) == WAIT_TIMEOUT &&
           !(window && FramesCounted(window) >= 2)) {
        ReadPeakMemory(info.hProcess, play);
        window = GameWindow(info.dwProcessId);
    }
    if (window && FramesCounted(window) >= 2) {
        for (DWORD waited = 0; waited < kWarmMs && WaitForSingleObject(info.hProcess, 50) == WAIT_TIMEOUT; waited += 50)
            ReadPeakMemory(info.hProcess, play);
        CountFrames(window, info.hProcess, {info.hProcess, HostProcessOf(game, stage)}, play);
    }
    ReadPeakMemory(info.hProcess, play);
    GetExitCodeProcess(info.hProcess, &play.exitStatus);
    TerminateProcess(info.hProcess, 99);
    WaitForSingleObject(info.hProcess, kStartTimeoutMs);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return play;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::printf("usage: bench_stage_fps <game.exe> <stage file>...\n");
        return 1;
    }
    bool measured = true;
    std::printf("    frames per second over %.0f s or until the game has counted %d frames, at most %.0f s (the "
                "game's own frame count; the stage asks for 60), the game process's CPU time per frame (kernel "
                "and user, all its threads), the longest frame as a fraction of the %.1f ms "
                "frame, the process's peak memory (committed, working set; goal under %.0f MB)\n",
                kMeasureMs / 1000.0, static_cast<int>(kMeasureFrames), kLongestMeasureMs / 1000.0, kFrameMs,
                kMemoryGoalMb);
    for (int i = 2; i < argc; ++i) {
        const StagePlay play = PlayStage(argv[1], argv[i]);
        if (play.fps < 0) {
            char why[64] = "did not show the stage";
            if (play.exitStatus != STILL_ACTIVE)
                std::snprintf(why, sizeof why, "ended with status 0x%lx",
                              static_cast<unsigned long>(play.exitStatus));
            std::printf("    %-36s failed: the game %s  peak %5.0f MB committed, %5.0f MB working set (its last "
                        "reading)  %s\n",
                        argv[i], why, play.peakCommittedMb, play.peakWorkingSetMb, BenchLoadText().c_str());
            measured = false;
            continue;
        }
        const bool over = std::max(play.peakCommittedMb, play.peakWorkingSetMb) > kMemoryGoalMb;
        std::printf("    %-36s %6.2f frames/s  CPU %5.1f ms/frame  longest frame %7.2f (%.0f ms)  peak %5.0f MB "
                    "committed, %5.0f MB working set%s  %s\n",
                    argv[i], play.fps, play.cpuMsPerFrame, play.longestMs / kFrameMs, play.longestMs,
                    play.peakCommittedMb, play.peakWorkingSetMb, over ? "  OVER 0.5 GB" : "", BenchLoadText().c_str());
    }
    return measured ? 0 : 1;
}
