// game.exe run as a program on a copy of the shipped project with a stage named on its command line,
// as the editor's test play starts it: the stage's newest numbered version played under DirectDraw
// and Direct3D until the window closes, kept on screen behind another window, and a missing stage
// reported with the game starting at its title.
#include "tests/game/app/GameProgramWindows.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace {
using namespace game_program;
} // namespace

TEST_CASE("a stage named on the command line plays its newest numbered version until the window closes")
{
    const std::string* ini = nullptr;
    SUBCASE("DirectDraw") { ini = &kWindowIni; }
    SUBCASE("Direct3D") { ini = &kDirect3DIni; }
    GameProject project(*ini);
    INFO(Log());
    REQUIRE(CopyFileA("data\\stg4\\w01-1.stg4_668", "data\\stg4\\a.stg4_669", FALSE));
    EditorDouble editor;
    GameProcess game("data\\stg4\\a.stg4_668", true);
    HWND window = WindowOf(game);
    SetForegroundWindow(window);
    StageView view;
    CAPTURE(view.ground);
    CAPTURE(view.sky);
    CAPTURE(view.top);
    CHECK(PumpUntil([&] { return view.Shown(window); }));
    // Once faded in, the sky has the palette's colour for the stage's colour number on either display.
    const COLORREF skyColour = PaletteColour(kSampleSkyColour);
    CAPTURE(skyColour);
    CHECK(PumpUntil([&] { return view.Shown(window) && view.sky == skyColour; }));
    // The stage keeps playing: frames go on (the game counts its input reads in its window's user
    // data) until the window is closed.
    const LONG_PTR frames = GetWindowLongPtrA(window, GWLP_USERDATA);
    CHECK(PumpUntil([&] { return GetWindowLongPtrA(window, GWLP_USERDATA) >= frames + 30; }));
    CHECK(game.ExitCode() == -1);
    CHECK(game.Close(window) == 0);
    CHECK(EditorDouble::Notices() ==
          std::vector<std::pair<int, int>>{{EDITOR_NOTICE_STARTED, 1}, {EDITOR_NOTICE_ENDED, GAME_END_NORMAL}});
    CheckCleanLog();
}

TEST_CASE("a test play behind another window keeps its stage on screen when its window is repainted")
{
    const std::string* ini = nullptr;
    SUBCASE("DirectDraw") { ini = &kWindowIni; }
    SUBCASE("Direct3D") { ini = &kDirect3DIni; }
    GameProject project(*ini);
    INFO(Log());
    EditorDouble editor;
    GameProcess game("data\\stg4\\w01-1.stg4_668", true);
    HWND window = WindowOf(game);
    SetForegroundWindow(window);
    StageView view;
    CAPTURE(view.ground);
    CAPTURE(view.sky);
    CAPTURE(view.top);
    REQUIRE(PumpUntil([&] { return view.Shown(window); }));

    // Inactive, the game draws no frame; a repaint of its window must not wipe the last one.
    FrontWindow front;
    REQUIRE(PumpUntil([&] { return GetForegroundWindow() == front.window; }));
    PumpUntil([] { return false; }, 500);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW);
    PumpUntil([] { return false; }, 500);
    CHECK(view.Shown(window));
    CHECK(game.ExitCode() == -1);
    CHECK(game.Close(window) == 0);
    CheckCleanLog();
}

TEST_CASE("a missing command-line stage is reported and the game starts at the title")
{
    GameProject project(kWindowIni);
    INFO(Log());
    GameProcess game("data\\stg4\\missing.stg4_668", false);
    HWND window = WindowOf(game);
    CHECK(PumpUntil([] { return LogHas("「data\\stg4\\missing.stg4_668」の読み込みに失敗しました！"); }));
    CHECK(game.Close(window) == 0);
    CHECK_FALSE(LogHas("StageScene"));
}
