// editor.exe run as a program on a fixture project: its report log, its hidden frame, a second
// instance that is turned away, and what it keeps when it ends; then on a copy of the shipped
// project with the real game: test play by the keys a user presses, and keys that still reach the
// stage edit window after a dialog or a save has closed.
#include "editor/app/EditorFrame.h"
#include "editor/app/EditorMain.h"

#include "tests/editor/app/EditorProgram.h"

#include <doctest/doctest.h>

#include <commctrl.h>

#include <initializer_list>
#include <sstream>

using namespace editor_program;

namespace {

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// The game's window (its class; the editor's frame has a class of its own), null while none is up.
HWND GameWindow()
{
    HWND window = FindWindowA("Tarvell4", nullptr);
    return window && IsWindowVisible(window) ? window : nullptr;
}

// The game process that owns a window, held until it has ended; one still running when this ends
// is terminated, so that a failed test leaves no game behind for the next.
struct GameRun {
    explicit GameRun(HWND window)
    {
        DWORD id = 0;
        GetWindowThreadProcessId(window, &id);
        m_hProcess = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id);
    }
    ~GameRun()
    {
        if (!m_hProcess)
            return;
        if (!Ended())
            TerminateProcess(m_hProcess, 99);
        CloseHandle(m_hProcess);
    }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;
    bool Ended() const { return !m_hProcess || WaitForSingleObject(m_hProcess, 0) == WAIT_OBJECT_0; }
    HANDLE m_hProcess;
};

// The editor is back: the game process has ended and the stage edit window is the user's again.
bool EditorBack(const GameRun& game, HWND stageWindow) { return game.Ended() && GetForegroundWindow() == stageWindow; }

// The layer whose toolbar button is pressed (0 blocks, 1 characters, 2 items), -1 when none is.
int PressedLayer(HWND stageWindow)
{
    HWND toolbar = GetDlgItem(stageWindow, 124);
    for (int layer = 0; layer < 3; ++layer)
        if (toolbar && SendMessageA(toolbar, TB_ISBUTTONCHECKED, WPARAM(40048 + layer), 0))
            return layer;
    return -1;
}

// The game's display dialog (its "ゲーム中止" is 1001), a window of a process other than the
// editor's and this test's; null while none is up.
HWND GameDisplayDialog(const ProgramProcess& editor)
{
    return FindTopWindow([&](HWND window) {
        const DWORD process = ProcessOf(window);
        return process != editor.Id() && process != GetCurrentProcessId() && WindowClassOf(window) == "#32770" &&
               IsWindowVisible(window) && GetDlgItem(window, 1001);
    });
}

} // namespace

TEST_CASE("editor.exe on a fixture project: log, hidden frame, one instance, and what it keeps")
{
    EditorProject project(true);
    EditorProcess editor;
    REQUIRE(editor.Started());
    HWND frame = WaitWindow(editor, kEditorFrameClass, kEditorFrameTitle, TitleMatch::Start);
    REQUIRE(frame);
    // The stage edit window, once its title names the reopened stage.
    const std::string stageTitle = std::string("Tarvell4  ") + kFixtureStagePath;
    HWND stageWindow = WaitWindow(editor, "#32770", stageTitle.c_str(), TitleMatch::Start);
    REQUIRE(stageWindow);

    CheckFrameWindow(frame);

    const std::vector<std::string> log = Lines(ReadTextFile(kEditorReportLog));
    REQUIRE(log.size() >= 8);
    CHECK(log[0] == "App : ver 668");
    const char* const systemLines[] = {"OS : ", "CPU : ", "Mem Total : ", "Mem Free : ",
                                       "Vir Total : ", "Vir Free : ", "HD Free : "};
    for (int i = 0; i < 7; ++i) {
        CAPTURE(i);
        CHECK(log[size_t(i) + 1].rfind(systemLines[i], 0) == 0);
    }

    {
        EditorProcess second;
        REQUIRE(second.Started());
        HWND box = WaitWindow(second, "#32770", "二重起動", TitleMatch::Start);
        REQUIRE(box);
        PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        CHECK(second.WaitExit() == 0);
    }

    DeleteFileA("e_data\\EditConfig.dat");
    DeleteFileA("data\\GValInfo.dat");
    CHECK(editor.Close(stageWindow) == 0);
    cEditConfig config;
    REQUIRE(config.Load("e_data\\EditConfig.dat"));
    CHECK(config.m_strLastStage == kFixtureStagePath);
    CHECK(config.m_WindowPos[WINDOW_STAGE_EDIT].m_bStored == 1);
    CHECK(FileExists("data\\GValInfo.dat"));
}

TEST_CASE("editor.exe on the shipped project: F5 plays the stage in the real game, Ctrl+G the whole game, and the editor comes back")
{
    EditorOnShippedStage run;
    EditorProcess& editor = *run.editor;
    HWND stageWindow = run.stageWindow;

    // One stroke of the pen puts a step into the history.
    REQUIRE(run.StrokePen(48, 48));

    TypeKeys({VK_F5});
    HWND game = nullptr;
    REQUIRE(PumpUntil([&] { return (game = GameWindow()) != nullptr; }));
    GameRun stageRun(game);
    SetForegroundWindow(game);
    // The stage, not the title: its ground under the sky of the stage's colour.
    const COLORREF skyColour = PaletteColour(kSampleSkyColour);
    StageView view;
    const bool stageShown = PumpUntil([&] { return view.Shown(game) && view.sky == skyColour; });
    CAPTURE(view.ground);
    CAPTURE(view.sky);
    CAPTURE(view.top);
    CAPTURE(ReadTextFile("Report_Game.txt"));
    CHECK(stageShown);
    CHECK(ReadTextFile("Report_Game.txt").find("の読み込みに失敗しました") == std::string::npos);

    PostMessageA(game, WM_CLOSE, 0, 0);
    CHECK(PumpUntil([&] { return EditorBack(stageRun, stageWindow); }));
    CHECK_FALSE(UndoOffered(stageWindow));

    // The whole game, from its title: no stage named.
    TypeKeys({VK_CONTROL, 'G'});
    REQUIRE(PumpUntil([&] { return (game = GameWindow()) != nullptr; }));
    GameRun wholeRun(game);
    SetForegroundWindow(game);
    CHECK(PumpUntil([&] { return TitleShown(game); }));
    PostMessageA(game, WM_CLOSE, 0, 0);
    CHECK(PumpUntil([&] { return EditorBack(wholeRun, stageWindow); }));

    CHECK(editor.Close(stageWindow) == 0);
}

TEST_CASE("editor.exe on the shipped project: the game stopped at its display dialog after F5 gives the stage edit window back, active")
{
    // The game asks for its display at each start (no choice kept yet).
    EditorOnShippedStage run([] {
        const std::string ini = "Direct3D=2\r\nWindowMode=1\r\nBpp=0\r\nVSync=0\r\nShowFps=0\r\nFreeStage=\r\nExit\r\n";
        WriteFileBytes("System.ini", Bytes(ini.begin(), ini.end()));
    });
    HWND stageWindow = run.stageWindow;
    REQUIRE(PumpUntil([&] { return CaptionShownActive(stageWindow); }));

    TypeKeys({VK_F5});
    HWND dialog = nullptr;
    REQUIRE(PumpUntil([&] { return (dialog = GameDisplayDialog(*run.editor)) != nullptr; }));
    GameRun game(dialog);
    // Escape presses ゲーム中止, the dialog's cancel button, once the dialog is in front. (A click
    // may meet the pointer that the dialog itself moves over ゲーム開始 as it opens.)
    REQUIRE(PumpUntil([&] { return GetForegroundWindow() == dialog; }));
    TypeKeys({VK_ESCAPE});
    REQUIRE(PumpUntil([&] { return !IsWindow(dialog); }));
    CHECK_FALSE(GameWindow());
    REQUIRE(PumpUntil([&] { return game.Ended(); }));
    CHECK(PumpUntil([&] { return GetForegroundWindow() == stageWindow && CaptionShownActive(stageWindow); }, 10000));
}

TEST_CASE("editor.exe on the shipped project: after a dialog or a save closes, the next key reaches the stage edit window")
{
    EditorOnShippedStage run;
    const EditorProcess& editor = *run.editor;
    HWND stageWindow = run.stageWindow;
    REQUIRE(run.StrokePen(48, 48));

    // Ctrl+S saves the changed stage behind a busy popup that disables the other windows while
    // it is up; the test play key right after it starts the game.
    const FILETIME saved = fixture::WriteTime(EditorOnShippedStage::kStagePath);
    TypeKeys({VK_CONTROL, 'S'});
    REQUIRE(PumpUntil([&] {
        const FILETIME written = fixture::WriteTime(EditorOnShippedStage::kStagePath);
        return CompareFileTime(&written, &saved) != 0 && !FindWindowA("#32770", "ステージの保存");
    }));
    TypeKeys({VK_F5});
    HWND game = nullptr;
    REQUIRE(PumpUntil([&] { return (game = GameWindow()) != nullptr; }));
    GameRun testPlay(game);
    PostMessageA(game, WM_CLOSE, 0, 0);
    REQUIRE(PumpUntil([&] { return EditorBack(testPlay, stageWindow); }));

    // A modal dialog and a file dialog, each opened and closed by keys; Space then switches the
    // layer.
    struct DialogKeys {
        const char* name;
        std::initializer_list<WORD> open;
    };
    const DialogKeys cases[] = {
        {"the new-stage dialog (Ctrl+N)", {VK_CONTROL, 'N'}},
        {"the file dialog of 開く (Ctrl+O)", {VK_CONTROL, 'O'}},
    };
    for (const DialogKeys& keys : cases) {
        CAPTURE(std::string(keys.name));
        TypeKeys(keys.open);
        HWND dialog = nullptr;
        REQUIRE(PumpUntil([&] {
            dialog = EditorWindowInFront(editor);
            return dialog && dialog != stageWindow;
        }));
        TypeKeys({VK_ESCAPE});
        REQUIRE(PumpUntil([&] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }));
        const int layer = PressedLayer(stageWindow);
        TypeKeys({VK_SPACE});
        CHECK(PumpUntil([&] { return PressedLayer(stageWindow) == (layer + 1) % 3; }));
    }

    CHECK(editor.Close(stageWindow) == 0);
}
