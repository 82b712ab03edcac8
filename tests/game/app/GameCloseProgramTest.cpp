// game.exe closed while it starts, as a player or a launcher closes it at once: before its window
// shows (the display, fonts, sound and music still starting), as it shows, during the title's
// first frames and while the stage named on its command line loads, under DirectDraw and Direct3D,
// many times. Every run ends within a few seconds with exit code 0, its frame loop ended by itself
// rather than cut off, tells the editor of one normal end, and leaves a report log without an error.
#include "tests/game/app/GameProgramWindows.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace game_program;

// Each moment falls in another part of the start-up, so each closes into another race.
enum class CloseAt {
    WindowMade,   // the window exists, hidden: the project, the display and the sound are still to come
    WindowShown,  // just shown: the display, fonts, sound and music open, a command-line stage loads
    FirstFrame,   // the frame loop's first frame has begun: the title loads its pictures and tune
    Frames,       // a few frames on: the fade-in, the music request, the digit strips
};

struct CloseCase {
    const char* szName;
    const std::string* pIni;
    bool bStage;       // started as the editor's test play of a stage, which loads at start-up
    bool bLargeTitle;  // a title picture that takes the title's first frame a while to load
    CloseAt at;
};

// What the frame loop's thread returns when WM_QUIT ends it. A thread cut off by TerminateThread
// gets the code it is given (0 in the game), as does every thread still running when the process
// ends.
constexpr DWORD kFrameLoopEnded = 1;

constexpr const char* kStage = "data\\stg4\\w01-1.stg4_668";
constexpr LONG_PTR kFewFrames = 5;
// From the close to the process's end: a start-up on a loaded machine finishes first.
constexpr DWORD kEndMs = 10000;
constexpr int kRounds = 2;

const CloseCase kCases[] = {
    {"Direct3D, before the window shows", &kDirect3DIni, false, false, CloseAt::WindowMade},
    {"Direct3D, the first frame of a large title", &kDirect3DIni, false, true, CloseAt::FirstFrame},
    {"Direct3D, the title's first frames", &kDirect3DIni, false, false, CloseAt::Frames},
    {"Direct3D, while the stage loads", &kDirect3DIni, true, false, CloseAt::WindowShown},
    {"Direct3D, the stage's first frame", &kDirect3DIni, true, false, CloseAt::FirstFrame},
    {"DirectDraw, before the window shows", &kWindowIni, false, false, CloseAt::WindowMade},
    {"DirectDraw, the first frame of a large title", &kWindowIni, false, true, CloseAt::FirstFrame},
    {"DirectDraw, while the stage loads", &kWindowIni, true, false, CloseAt::WindowShown},
};

// The sample's title picture (8 bits a dot) made kLargeSide dots square by repeating its dots.
constexpr int32_t kLargeSide = 4096;
void EnlargeTitlePicture()
{
    const char* path = "bmp\\Title.bmp";
    const Bytes original = ReadFileBytes(path);
    constexpr size_t kHeaders = 14 + 40;
    REQUIRE(original.size() > kHeaders);
    int32_t width = 0, height = 0;
    uint32_t offset = 0;
    std::memcpy(&offset, &original[10], 4);
    std::memcpy(&width, &original[18], 4);
    std::memcpy(&height, &original[22], 4);
    REQUIRE(original[28] == 8);
    REQUIRE(width % 4 == 0);
    REQUIRE(height > 0);
    REQUIRE(original.size() >= offset + size_t(width) * size_t(height));
    Bytes large(original.begin(), original.begin() + offset);
    for (int32_t y = 0; y < kLargeSide; ++y)
        for (int32_t x = 0; x < kLargeSide; ++x)
            large.push_back(original[offset + size_t(y % height) * size_t(width) + size_t(x % width)]);
    const uint32_t fileSize = uint32_t(large.size());
    const uint32_t pixelSize = fileSize - offset;
    std::memcpy(&large[2], &fileSize, 4);
    std::memcpy(&large[18], &kLargeSide, 4);
    std::memcpy(&large[22], &kLargeSide, 4);
    std::memcpy(&large[34], &pixelSize, 4);
    WriteFileBytes(path, large);
}

// The game's window as soon as it exists, shown or not; null when the game ended without one.
HWND MadeWindow(const GameProcess& game)
{
    HWND window = nullptr;
    PumpUntil([&] {
        window = ProcessWindow(game, "Tarvell4");
        return window != nullptr || game.ExitCode() != -1;
    });
    return window;
}

// Waits for the moment; false when the game ended or it never came.
bool ReachMoment(const GameProcess& game, HWND window, CloseAt at)
{
    const auto running = [&] { return game.ExitCode() == -1; };
    switch (at) {
    case CloseAt::WindowMade:
        return running();
    case CloseAt::WindowShown:
        return PumpUntil([&] { return IsWindowVisible(window) || !running(); }) && running();
    case CloseAt::FirstFrame:
        return PumpUntil([&] { return InputReads(window) >= 1 || !running(); }) && running();
    case CloseAt::Frames:
        return PumpUntil([&] { return InputReads(window) >= kFewFrames || !running(); }) && running();
    }
    return false;
}

// Handles of the test's own on the threads a process runs now, so that their exit codes stay
// readable after the process ended.
class ProcessThreads {
public:
    explicit ProcessThreads(DWORD process)
    {
        HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
        REQUIRE(snapshot != INVALID_HANDLE_VALUE);
        THREADENTRY32 entry = {};
        entry.dwSize = sizeof entry;
        for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
            if (entry.th32OwnerProcessID != process)
                continue;
            if (HANDLE thread = OpenThread(SYNCHRONIZE | THREAD_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ThreadID))
                m_handles.push_back(thread);
        }
        CloseHandle(snapshot);
    }
    ~ProcessThreads()
    {
        for (HANDLE thread : m_handles)
            CloseHandle(thread);
    }
    ProcessThreads(const ProcessThreads&) = delete;
    ProcessThreads& operator=(const ProcessThreads&) = delete;

    size_t Count() const { return m_handles.size(); }
    bool OneEndedWith(DWORD code) const
    {
        for (HANDLE thread : m_handles) {
            DWORD ended = STILL_ACTIVE;
            if (GetExitCodeThread(thread, &ended) && ended == code)
                return true;
        }
        return false;
    }

private:
    std::vector<HANDLE> m_handles;
};

bool FrameLoopRuns(CloseAt at)
{
    return at == CloseAt::FirstFrame || at == CloseAt::Frames;
}

// One start closed at its moment: it ends within kEndMs with exit code 0, its frame loop (once
// frames ran) ended by itself, and a test play tells the editor of one normal end.
void CloseRun(const CloseCase& run)
{
    EditorDouble editor;
    GameProcess game(run.bStage ? kStage : "", run.bStage);
    REQUIRE(game.Started());
    HWND window = MadeWindow(game);
    REQUIRE(window);
    REQUIRE(ReachMoment(game, window, run.at));
    const ProcessThreads threads(game.Id());
    REQUIRE(threads.Count() > 0);
    const ULONGLONG closed = GetTickCount64();
    PostMessageA(window, WM_CLOSE, 0, 0);
    const long code = game.WaitExit(kEndMs);
    const ULONGLONG endedAfterMs = GetTickCount64() - closed;
    CAPTURE(endedAfterMs);
    CHECK(code == 0);
    if (FrameLoopRuns(run.at) && code != -1)
        CHECK(threads.OneEndedWith(kFrameLoopEnded));
    if (run.bStage)
        CHECK(EditorDouble::Notices() ==
              std::vector<std::pair<int, int>>{{EDITOR_NOTICE_STARTED, 1}, {EDITOR_NOTICE_ENDED, GAME_END_NORMAL}});
}

} // namespace

TEST_CASE("a game closed at any moment of its start-up ends promptly with exit code 0")
{
    for (const CloseCase& run : kCases) {
        const std::string moment = run.szName;
        CAPTURE(moment);
        GameProject project(*run.pIni);
        if (run.bLargeTitle)
            EnlargeTitlePicture();
        for (int round = 0; round < kRounds; ++round) {
            CAPTURE(round);
            INFO(Log());
            CloseRun(run);
            CheckCleanLog();
            CHECK_FALSE(LogHas("did not end"));
        }
    }
}
