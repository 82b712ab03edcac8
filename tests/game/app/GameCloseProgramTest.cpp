// game.exe closed while it starts, as a player or a launcher closes it at once: before its window
// shows (the display, fonts, sound and music still starting), as it shows, during the title's
// first frames and while the stage named on its command line loads, under DirectDraw and Direct3D,
// many times. Every run ends within a few seconds with exit code 0, tells the editor of one normal
// end, and leaves a report log without an error.
#include "tests/game/app/GameProgramWindows.h"

#include <doctest/doctest.h>

#include <windows.h>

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
    bool bStage;  // started as the editor's test play of a stage, which loads at start-up
    CloseAt at;
};

constexpr const char* kStage = "data\\stg4\\w01-1.stg4_668";
constexpr LONG_PTR kFewFrames = 5;
// From the close to the process's end: a start-up on a loaded machine finishes first.
constexpr DWORD kEndMs = 10000;
constexpr int kRounds = 3;

const CloseCase kCases[] = {
    {"Direct3D, before the window shows", &kDirect3DIni, false, CloseAt::WindowMade},
    {"Direct3D, as the window shows", &kDirect3DIni, false, CloseAt::WindowShown},
    {"Direct3D, the title's first frame", &kDirect3DIni, false, CloseAt::FirstFrame},
    {"Direct3D, the title's first frames", &kDirect3DIni, false, CloseAt::Frames},
    {"Direct3D, while the stage loads", &kDirect3DIni, true, CloseAt::WindowShown},
    {"Direct3D, the stage's first frame", &kDirect3DIni, true, CloseAt::FirstFrame},
    {"DirectDraw, before the window shows", &kWindowIni, false, CloseAt::WindowMade},
    {"DirectDraw, the title's first frame", &kWindowIni, false, CloseAt::FirstFrame},
    {"DirectDraw, while the stage loads", &kWindowIni, true, CloseAt::WindowShown},
};

// The game's window as soon as it exists, shown or not; null when the game ended without one.
HWND MadeWindow(const GameProcess& game)
{
    HWND window = nullptr;
    PumpUntil([&] {
        program_process_detail::WantedWindow wanted = {game.Id(), "Tarvell4", nullptr, TitleMatch::Whole, nullptr};
        EnumWindows(program_process_detail::MatchWindow, reinterpret_cast<LPARAM>(&wanted));
        window = wanted.found;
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

// One start closed at its moment: the process's exit code, or -1 when it still ran kEndMs after.
long CloseRun(const CloseCase& run)
{
    EditorDouble editor;
    GameProcess game(run.bStage ? kStage : "", run.bStage);
    REQUIRE(game.Started());
    HWND window = MadeWindow(game);
    REQUIRE(window);
    REQUIRE(ReachMoment(game, window, run.at));
    const ULONGLONG closed = GetTickCount64();
    PostMessageA(window, WM_CLOSE, 0, 0);
    const long code = game.WaitExit(kEndMs);
    INFO("ended after ", GetTickCount64() - closed, " ms");
    if (run.bStage)
        CHECK(EditorDouble::Notices() ==
              std::vector<std::pair<int, int>>{{EDITOR_NOTICE_STARTED, 1}, {EDITOR_NOTICE_ENDED, GAME_END_NORMAL}});
    return code;
}

} // namespace

TEST_CASE("a game closed at any moment of its start-up ends promptly with exit code 0")
{
    for (const CloseCase& run : kCases) {
        const std::string moment = run.szName;
        CAPTURE(moment);
        GameProject project(*run.pIni);
        for (int round = 0; round < kRounds; ++round) {
            CAPTURE(round);
            INFO(Log());
            CHECK(CloseRun(run) == 0);
            CheckCleanLog();
            CHECK_FALSE(LogHas("did not end"));
        }
    }
}
