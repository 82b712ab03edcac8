// game.exe run as a program on a copy of the shipped project, headless: the editor's notices, the
// title on screen (also when it starts behind another window, with the title's Ogg tune playing),
// a refused display mode, a second instance turned away, a first start declined without an error,
// and a clean end with exit code 0.
#include "tests/game/app/GameProgramWindows.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace game_program;

std::string BoxText(HWND box)
{
    char text[512] = "";
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    return text;
}

// The title of a dialog box of the process other than the one titled `known`; empty when none.
std::string OtherBoxTitle(const ProgramProcess& process, const std::string& known)
{
    HWND box = FindTopWindow([&](HWND window) {
        return ProcessOf(window) == process.Id() && WindowClassOf(window) == "#32770" && WindowTitleOf(window) != known;
    });
    if (!box)
        return "";
    const std::string title = WindowTitleOf(box);
    return title.empty() ? "(untitled)" : title;
}

// True while another process holds the file open: the Ogg player reads its file as it plays.
bool HeldOpenElsewhere(const char* path)
{
    HANDLE file = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

} // namespace

TEST_CASE("started by the editor, the game shows the title and ends cleanly on WM_CLOSE")
{
    for (const std::string* ini : {&kWindowIni, &kDirect3DIni}) {
        CAPTURE(*ini);
        GameProject project(*ini);
        INFO(Log());
        EditorDouble editor;
        const COLORREF corner = BitmapPixel("bmp\\Title.bmp", 16, 16);
        const COLORREF right = BitmapPixel("bmp\\Title.bmp", 600, 40);
        GameProcess game("", true);
        HWND window = WindowOf(game);
        CHECK(PumpUntil([] { return !EditorDouble::Notices().empty(); }));
        SetForegroundWindow(window);
        COLORREF seen[2] = {};
        const bool shown = PumpUntil([&] {
            seen[0] = ScreenPixel(window, 16, 16);
            seen[1] = ScreenPixel(window, 600, 40);
            return seen[0] == corner && seen[1] == right;
        });
        CAPTURE(corner);
        CAPTURE(seen[0]);
        CAPTURE(right);
        CAPTURE(seen[1]);
        CHECK(shown);

        CHECK(game.Close(window) == 0);
        CHECK(EditorDouble::Notices() ==
              std::vector<std::pair<int, int>>{{EDITOR_NOTICE_STARTED, 1}, {EDITOR_NOTICE_ENDED, GAME_END_NORMAL}});
        CheckCleanLog();
    }
}

TEST_CASE("a game that starts behind another window shows the title and plays the title's Ogg tune")
{
    GameProject project(kWindowIni);
    INFO(Log());
    FrontWindow front;
    REQUIRE(PumpUntil([&] { return GetForegroundWindow() == front.window; }));
    const COLORREF corner = BitmapPixel("bmp\\Title.bmp", 16, 16);
    // Shown without activation, as a window that opens behind the one in front.
    ProgramProcess game(WindowsPath(KIT_GAME_EXE), "", WORD(SW_SHOWNOACTIVATE));
    REQUIRE(game.Started());
    HWND window = WaitWindow(game, "Tarvell4", nullptr);
    REQUIRE(window);
    // Never activated, the window still shows the title's first frame rather than a blank client area.
    COLORREF seen = 0;
    CAPTURE(corner);
    CAPTURE(seen);
    CHECK(PumpUntil([&] { return (seen = ScreenPixel(window, 16, 16)) == corner; }));
    CHECK(GetForegroundWindow() != window);
    // The title's tune is the sample's Ogg file, which our player holds open while it plays it.
    CHECK(PumpUntil([] { return HeldOpenElsewhere("bgm\\Title.ogg"); }));
    CHECK(game.Close(window) == 0);
    CHECK_FALSE(LogHas("Midi "));
    CHECK_FALSE(LogHas("Vox "));
    CheckCleanLog();
}

TEST_CASE("a window depth unlike the desktop's is refused with its message, and the editor hears of it")
{
    GameProject project("Direct3D=0\r\nWindowMode=1\r\nBpp=16\r\nExit\r\n");
    EditorDouble editor;
    GameProcess game("", true);
    REQUIRE(game.Started());
    HWND box = WaitWindow(game, "#32770", "エラー");
    REQUIRE(box);
    CHECK(BoxText(box) ==
          "画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！");
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    CHECK(game.WaitExit() == 0);
    CHECK(EditorDouble::Notices() ==
          std::vector<std::pair<int, int>>{{EDITOR_NOTICE_STARTED, 1}, {EDITOR_NOTICE_ENDED, GAME_END_INITFAILED}});
}

TEST_CASE("a second game answered no ends, and the first keeps running")
{
    GameProject project(kWindowIni);
    INFO(Log());
    GameProcess first("", false);
    HWND window = WindowOf(first);
    {
        GameProcess second("", false);
        REQUIRE(second.Started());
        HWND box = WaitWindow(second, "#32770", "二重起動");
        REQUIRE(box);
        CHECK(BoxText(box) == "既に起動しています。\n実行中のプログラムを閉じて再起動しますか？");
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
        CHECK(second.WaitExit() == 0);
    }
    CHECK(first.ExitCode() == -1);
    CHECK(first.Close(window) == 0);
}

TEST_CASE("the first-start question answered no ends the game without the broken-default error")
{
    GameProject project(kWindowIni, false);
    INFO(Log());
    GameProcess game("", false);
    REQUIRE(game.Started());
    HWND box = WaitWindow(game, "#32770", "デフォルトデータ作成の確認");
    REQUIRE(box);
    PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
    // Any other box (the error's) would keep the game from ending.
    std::string other;
    PumpUntil([&] {
        other = OtherBoxTitle(game, "デフォルトデータ作成の確認");
        return !other.empty() || game.ExitCode() != -1;
    });
    CHECK_MESSAGE(other.empty(), "a box came up: " << other);
    CHECK(game.WaitExit() == 0);
    CHECK_FALSE(LogHas("「data」フォルダの作成に失敗"));
    CHECK_FALSE(std::filesystem::exists("data"));
}
