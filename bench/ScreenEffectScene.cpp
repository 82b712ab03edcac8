// The screen effects of the effect scene: a process per case and display, each stepping and
// drawing the stage with its screen effect on the real display and presenting every frame without
// waiting for the frame's time, as the effect scene's own frames.
#include "bench/ScreenEffectScene.h"

#include "bench/BenchStats.h"
#include "bench/GroundStage.h"
#include "bench/ScreenEffectCases.h"
#include "bench/StageBenchSetup.h"
#include "game/flow/EffectInst.h"
#include "game/platform/Display.h"
#include "game/records/GameGlobals.h"
#include "game/records/RunTimeTables.h"
#include "game/stage/Hero.h"
#include "game/stage/StageScene.h"
#include "records/Database.h"

#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr double kScreenFrameMs = 1000.0 / 60.0;
constexpr double kScreenGoal = 0.8;  // of the frame, for every effect's worst frame
// The stage of the effect scene without its characters: the screen effect over the 8 backgrounds,
// the ground and the hero, whose place centres the zoom, the circle and the lens.
constexpr int kScreenStageWidth = 20, kScreenStageHeight = 15;
constexpr int kScreenWarmFrames = 30;
// Each case runs kScreenRuns times: a run to its end (at most kRunFrameLimit frames), a held case
// kHeldFrames frames; a run stops after kRunBudgetMs, and no run starts after kCaseBudgetMs.
constexpr int kScreenRuns = 5, kRunFrameLimit = 600, kHeldFrames = 60;
constexpr double kRunBudgetMs = 15000, kCaseBudgetMs = 30000;
// The floor of each run: 8 blits + present, after the run.
constexpr int kFloorWarmFrames = 2, kFloorFrames = 20;
// A case's process that has not ended by then is ended and reported.
constexpr DWORD kCaseTimeoutMs = 240000;
// The status of a process that ran out of memory: the C++ run-time's abort, or Windows' own.
constexpr DWORD kAbortStatus = 3, kNoMemoryStatus = 0xC0000017;

const char* ScreenDisplayName(int direct3D)
{
    return direct3D ? "Direct3D" : "DirectDraw";
}

void BuildScreenEffectStage()
{
    cEdStage& stage = g_StageLoadBuffer;
    ResetGroundStage(stage, kScreenStageWidth, kScreenStageHeight);
    PlaceGroundChara(stage, {0, 0, kScreenStageHeight - 3, 1});
    AddLayerBacks(stage, 2);
    g_Stage.CopySettings(stage, 1);
}

// The ScrEffect list: entry 1 the case, aimed from the hero's place.
void BuildScreenEffectEntry(const ScreenEffectCase& c)
{
    cEdScrEffect entry;
    entry.SetDefaults();
    entry.m_nKind = c.kind;
    AimedParams(c, Player[0].CentreX(), Player[0].CentreY(), entry.m_nParams);
    g_Database.m_vScrEffects.assign(1, cEdScrEffect());
    g_Database.m_vScrEffects.push_back(entry);
    FillReverseEffectLists(g_Database);
    BuildScrEffectInsts(g_ScrEffectInsts, g_ScrEffectInstsRev);
}

double MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

struct CaseRun {
    std::vector<double> frameMs;  // each frame's, in order
    double worstMs = 0, floorMs = 0;
    bool whole = false;  // to its end, or all its held frames
};

// One run of the case from its start, then the floor.
CaseRun RunScreenEffectOnce(StageScene& scene, const ScreenEffectCase& c, int direct3D)
{
    CaseRun run;
    scene.m_ScrEffect.Set(1, EFFECT_PLAY_NORMAL, 0);
    const int limit = c.held ? kHeldFrames : kRunFrameLimit;
    const auto start = std::chrono::steady_clock::now();
    while (static_cast<int>(run.frameMs.size()) < limit && scene.m_ScrEffect.m_nEffect != 0 &&
           MsSince(start) < kRunBudgetMs) {
        run.frameMs.push_back(RunBenchFrame(scene, direct3D));
        run.worstMs = std::max(run.worstMs, run.frameMs.back());
    }
    run.whole = c.held ? static_cast<int>(run.frameMs.size()) == limit : scene.m_ScrEffect.m_nEffect == 0;
    scene.m_ScrEffect.Reset();
    DDUseVirtualBackBuffer(0);
    for (int n = 0; n < kFloorWarmFrames; ++n)
        BlitLayersAndPresent(direct3D);
    std::vector<double> floor;
    for (int n = 0; n < kFloorFrames; ++n)
        floor.push_back(BlitLayersAndPresent(direct3D));
    run.floorMs = BenchMedian(floor);
    return run;
}

// The process's peak memory: its committed bytes and its working set, in MB.
std::string PeakMemoryText(HANDLE process)
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(process, &counters, sizeof counters))
        return "peak memory unknown";
    char text[96];
    std::snprintf(text, sizeof text, "peak %.0f MB committed, %.0f MB working set",
                  counters.PeakPagefileUsage / 1048576.0, counters.PeakWorkingSetSize / 1048576.0);
    return text;
}

// The worst frame of the runs: of each frame of the run (its number from the effect's start), the
// median over the runs that reached it; the largest of those. A frame that a busy machine made
// late in one run only does not count; a frame that is slow in every run does.
double WorstMedianFrameMs(const std::vector<CaseRun>& runs)
{
    double worst = 0;
    for (size_t frame = 0;; ++frame) {
        std::vector<double> each;
        for (const CaseRun& run : runs)
            if (frame < run.frameMs.size())
                each.push_back(run.frameMs[frame]);
        if (each.empty())
            return worst;
        worst = std::max(worst, BenchMedian(each));
    }
}

void PrintScreenEffectRow(const ScreenEffectCase& c, const std::vector<CaseRun>& runs)
{
    std::vector<double> floor;
    std::string each;
    size_t frames = 0;
    bool whole = true;
    for (const CaseRun& run : runs) {
        floor.push_back(run.floorMs / kScreenFrameMs);
        char one[16];
        std::snprintf(one, sizeof one, "%s%.2f", each.empty() ? "" : " ", run.worstMs / kScreenFrameMs);
        each += one;
        frames = std::max(frames, run.frameMs.size());
        whole = whole && run.whole;
    }
    const double w = WorstMedianFrameMs(runs) / kScreenFrameMs, f = BenchMedian(floor);
    std::printf("    %-52s worst %6.3f (runs' own %s)  floor %5.3f  %5.1f x floor  %3d frames%s%s  %s  %s\n",
                c.name.c_str(), w, each.c_str(), f, f > 0 ? w / f : 0.0, static_cast<int>(frames),
                whole ? "" : " (cut short)", w > kScreenGoal ? "  OVER 0.8" : "",
                PeakMemoryText(GetCurrentProcess()).c_str(), BenchLoadText().c_str());
}

void PrintScreenEffectFailure(const ScreenEffectCase& c, const char* why)
{
    std::printf("    %-52s failed: %s  %s\n", c.name.c_str(), why, BenchLoadText().c_str());
}

// The case on the open display: the stage started, the runs taken, the row printed.
bool RunScreenEffectOnDisplay(const ScreenEffectCase& c, int direct3D)
{
    BuildScreenEffectStage();
    PlayAsStageFile();
    StageScene scene;
    g_pStageScene = &scene;
    for (int frame = 0; frame < 200 && scene.m_nState != 2; ++frame)
        RunBenchFrame(scene, direct3D);
    const bool started = scene.m_nState == 2 && !Player.empty();
    if (started) {
        BuildScreenEffectEntry(c);
        for (int frame = 0; frame < kScreenWarmFrames; ++frame)
            RunBenchFrame(scene, direct3D);
        std::vector<CaseRun> runs;
        const auto start = std::chrono::steady_clock::now();
        while (static_cast<int>(runs.size()) < kScreenRuns && (runs.empty() || MsSince(start) < kCaseBudgetMs))
            runs.push_back(RunScreenEffectOnce(scene, c, direct3D));
        PrintScreenEffectRow(c, runs);
    }
    g_Charas.clear();
    Player.clear();
    g_pStageScene = nullptr;
    return started;
}

// The process of one case on one display and how it ended: 0 when it ran, or its status.
DWORD RunCaseProcess(const char* exe, int direct3D, int index)
{
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info = {};
    std::string commandLine = "\"" + std::string(exe) + "\" " + kScreenEffectCaseFlag + " " +
                              std::to_string(direct3D) + " " + std::to_string(index);
    std::fflush(stdout);
    if (!CreateProcessA(nullptr, &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info))
        return GetLastError();
    DWORD status = WAIT_TIMEOUT;
    if (WaitForSingleObject(info.hProcess, kCaseTimeoutMs) == WAIT_OBJECT_0)
        GetExitCodeProcess(info.hProcess, &status);
    else
        TerminateProcess(info.hProcess, WAIT_TIMEOUT);
    WaitForSingleObject(info.hProcess, INFINITE);
    CloseHandle(info.hThread);
    CloseHandle(info.hProcess);
    return status;
}

} // namespace

int RunScreenEffectCase(int direct3D, int index)
{
    const std::vector<ScreenEffectCase>& cases = ScreenEffectCases();
    if (index < 0 || index >= static_cast<int>(cases.size()))
        return 1;
    const ScreenEffectCase& c = cases[static_cast<size_t>(index)];
    HWND window = MakeBenchWindow("ScreenEffectScene");
    g_hMainWnd = window;
    if (!OpenBenchDisplay(direct3D, window)) {
        PrintScreenEffectFailure(c, "the display or its fonts could not be started");
        return kScreenEffectCaseFailed;
    }
    bool ran = false;
    try {
        ran = RunScreenEffectOnDisplay(c, direct3D);
        if (!ran)
            PrintScreenEffectFailure(c, "the stage did not start");
    } catch (const std::bad_alloc&) {
        PrintScreenEffectFailure(c, ("out of memory, " + PeakMemoryText(GetCurrentProcess())).c_str());
    }
    std::fflush(stdout);
    CloseBenchDisplay();
    DestroyWindow(window);
    return ran ? 0 : kScreenEffectCaseFailed;
}

bool MeasureScreenEffects()
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    std::printf("screen effects over the 8 backgrounds, the ground and the hero (at the left, on the ground), each "
                "case in a process of its own: the worst frame (update + draw + present) as a fraction of the "
                "%.1f ms frame: the slowest of the frames' medians over up to %d runs (each run's own worst in "
                "brackets; goal: within %.1f), beside the median frame of the floor of 8 blits + present after "
                "each run\n",
                kScreenFrameMs, kScreenRuns, kScreenGoal);
    const std::vector<ScreenEffectCase>& cases = ScreenEffectCases();
    bool allRan = true;
    for (int direct3D : {0, 1}) {
        std::printf("  %s\n", ScreenDisplayName(direct3D));
        for (int index = 0; index < static_cast<int>(cases.size()); ++index) {
            const DWORD status = RunCaseProcess(exe, direct3D, index);
            if (status == 0)
                continue;
            allRan = false;
            const ScreenEffectCase& c = cases[static_cast<size_t>(index)];
            if (status == kAbortStatus || status == kNoMemoryStatus)
                PrintScreenEffectFailure(c, "out of memory (the process ended)");
            else if (status == WAIT_TIMEOUT)
                PrintScreenEffectFailure(c, "ended after 240 s");
            else if (status != kScreenEffectCaseFailed)
                PrintScreenEffectFailure(c, ("the process ended with status " + std::to_string(status)).c_str());
        }
    }
    return allRan;
}
