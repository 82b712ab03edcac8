// game.exe run as a program on a copy of the shipped project, headless: the editor's notices, the
// title on screen (also when it starts behind another window, with the title's Ogg tune playing),
// the stage named on the command line played (its newest numbered version) under DirectDraw and
// Direct3D and kept on screen behind another window, a refused display mode, a second instance
// turned away, a first start declined without an error, and a clean end with exit code 0.
#include "common/EditorNotice.h"
#include "tests/game/app/GameProgramFixture.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace game_program;

// The editor's frame window as the game looks for it; it records the notices it receives.
struct EditorDouble {
    static std::vector<std::pair<int, int>>& Notices()
    {
        static std::vector<std::pair<int, int>> notices;
        return notices;
    }
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        if (msg == WM_COPYDATA) {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            int value = -1;
            if (data->cbData == sizeof value)
                value = *static_cast<const int*>(data->lpData);
            Notices().push_back({int(data->dwData), value});
            return 1;
        }
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }

    HWND window = nullptr;
    EditorDouble()
    {
        Notices().clear();
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = kEditorNoticeClass;
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, kEditorNoticeClass, kEditorNoticeTitle, 0, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
        REQUIRE(window);
    }
    ~EditorDouble() { DestroyWindow(window); }
};

std::string BoxText(HWND box)
{
    char text[512] = "";
    GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
    return text;
}

// The game's window once it is up; the test stops when the game did not start or show one.
HWND WindowOf(const GameProcess& game)
{
    REQUIRE(game.Started());
    HWND window = WaitWindow(game, "Tarvell4", nullptr);
    REQUIRE(window);
    return window;
}

// A visible window of this process beside the game's, made the foreground window: the editor
// in front of a running test play.
struct FrontWindow {
    HWND window = nullptr;
    FrontWindow()
    {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "GameProgramTestFront";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, windowClass.lpszClassName, "front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 800, 600,
                                 200, 100, nullptr, nullptr, windowClass.hInstance, nullptr);
        REQUIRE(window);
        SetForegroundWindow(window);
    }
    ~FrontWindow() { DestroyWindow(window); }
    FrontWindow(const FrontWindow&) = delete;
    FrontWindow& operator=(const FrontWindow&) = delete;
};

// The title of a dialog box of the process other than the one titled `known`; empty when none.
std::string OtherBoxTitle(const ProgramProcess& process, const std::string& known)
{
    struct Search {
        DWORD process;
        const std::string* known;
        std::string found;
    } search = {process.Id(), &known, {}};
    EnumWindows(
        [](HWND window, LPARAM lParam) -> BOOL {
            auto* wanted = reinterpret_cast<Search*>(lParam);
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            char name[64] = "", title[256] = "";
            GetClassNameA(window, name, sizeof name);
            GetWindowTextA(window, title, sizeof title);
            if (owner != wanted->process || std::string(name) != "#32770" || *wanted->known == title)
                return TRUE;
            wanted->found = title[0] ? title : "(untitled)";
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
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
    CHECK(other.empty());
    CHECK(game.WaitExit() == 0);
    CHECK_FALSE(LogHas("「data」フォルダの作成に失敗"));
    CHECK_FALSE(std::filesystem::exists("data"));
}
