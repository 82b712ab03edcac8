// Test play: the double-start guard, the game's command line, the finder with its marker
// string, what a start saves, the refusals, and the end of a test play by notice or by the
// game's process ending; then the whole road with a stand-in game started by the shell, whose
// own end notice alone ends the play and whose abnormal exit status is told once; last with the
// real game on a copy of the shipped project, whose end notice gives the editor back.
#include "editor/app/TestPlay.h"

#include "editor/app/EditorFrame.h"
#include "tests/editor/app/EditorFixture.h"
#include "tests/support/ProgramProcess.h"
#include "tests/support/ShippedProject.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// RecordLaunch and TestClock are free functions with no object behind them, so what a test sets
// and what it reads back pass through these file-wide variables. TestPlayScope renews the
// launches, the failure flag and the event for each test; s_now alone keeps its value from one
// test to the next.
std::vector<GameLaunch> s_launches;
bool s_launchFails = false;
HANDLE s_gameEnded = nullptr;  // the test's own handle on the event that stands for the process
uint32_t s_now = 100000;

// Records the launch; hands the editor a duplicate of the event as the "process".
bool RecordLaunch(HWND, const GameLaunch& launch, HANDLE& process)
{
    // The attempt is recorded before success or failure is decided, so a start that fails still
    // counts as one launch.
    s_launches.push_back(launch);
    if (s_launchFails)
        return false;
    // The duplicate is a second handle to the same event: SetEvent on s_gameEnded signals both,
    // and closing the duplicate leaves the test's own handle valid.
    DuplicateHandle(GetCurrentProcess(), s_gameEnded, GetCurrentProcess(), &process, 0, FALSE, DUPLICATE_SAME_ACCESS);
    return true;
}

// Time stands still until a test moves s_now, so two commands in a row fall on the same
// millisecond.
uint32_t TestClock() { return s_now; }

// The launcher and the clock of the tests, a configured game program that exists, and a
// placed player.
struct TestPlayScope {
    TestPlayScope()
    {
        s_launches.clear();
        s_launchFails = false;
        // Manual reset and not signalled at first. Like the handle of a process, the event stays
        // signalled once set, so a test must call ResetEvent before it starts a second "game".
        s_gameEnded = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        SetGameLauncher(RecordLaunch);
        SetTestPlayClock(TestClock);
        // Two bytes are enough, because a configured program only has to exist as a file; the
        // marker string is not asked of it.
        WriteFileBytes("Game.exe", Bytes{'M', 'Z'});
        g_PrjOption.m_bAutoGameProgram = 0;
        g_PrjOption.m_strGameProgram = "Game.exe";
    }
    ~TestPlayScope()
    {
        // The watch ends before the launcher, the clock and the event are taken away. The tests
        // declare this scope after their RunningEditor, so it is destroyed first and the editor is
        // still there at this point.
        StopWatchingTestPlay();
        SetGameLauncher(nullptr);
        SetTestPlayClock(nullptr);
        CloseHandle(s_gameEnded);
    }
};

void PlacePlayer()
{
    cEdChara hero;
    hero.m_sGraphic = 1;
    hero.m_cOperation = 0;
    g_Stage.PlaceChara(1, 1, hero);
    // Proves that the fields set above make a character the stage counts as its player. Without
    // one, a stage test play is refused.
    REQUIRE(g_Stage.HasPlayer());
}

// The message boxes (dialogs without text, such as the busy popup, left out).
std::vector<AnsweredBox> TextBoxes(const MessageBoxAnswerer& answerer)
{
    std::vector<AnsweredBox> boxes;
    for (const AnsweredBox& box : MessageBoxesOf(answerer))
        if (!box.text.empty())
            boxes.push_back(box);
    return boxes;
}

const char* const kDoubleStartText = "二重起動はできません！\n二重起動でないのにこのエラーが出る場合はエディタープログラムと"
                                     "ゲームプログラムのバージョンが合っていない可能性があります。";

// A copy of the shipped project with its data filled from default\, shown in a window, the real
// game program and the Ogg player beside it, and the editor started on stage w01-1.
struct ShippedProjectEditor {
    // A member is built before the constructor's body and destroyed after the destructor's body.
    // The folder therefore exists before the first relative file is written, and outlives
    // TearDownEditor.
    TempDir dir;
    ShippedProjectEditor()
    {
        CopyShippedProject(true);
        const std::string ini = "Direct3D=0\r\nWindowMode=1\r\nBpp=0\r\nVSync=0\r\nShowFps=0\r\nFreeStage=\r\nExit\r\n";
        WriteFileBytes("System.ini", Bytes(ini.begin(), ini.end()));
        REQUIRE(CopyFileA(WindowsPath(KIT_GAME_EXE).c_str(), "Game.exe", FALSE));
        fixture::CopyVox();
        fixture::WriteEditConfig(kShippedStagePath);
        REQUIRE(RegisterEditorFrameClass(GetModuleHandleA(nullptr)));
        DLG_CLASS::SetBuiltInScrollIds(kStageHScrollId, kStageVScrollId);
        REQUIRE(EditorStartup());
        REQUIRE(g_pStageEditWindow);
        window = g_pStageEditWindow;
        fixture::Pump();
    }
    ~ShippedProjectEditor() { TearDownEditor(); }
    // The destructor tears down the one global editor, so a copy would tear it down twice.
    ShippedProjectEditor(const ShippedProjectEditor&) = delete;
    ShippedProjectEditor& operator=(const ShippedProjectEditor&) = delete;

    static constexpr const char* kShippedStagePath = "data\\stg4\\w01-1.stg4_668";
    cStageEditWindow* window = nullptr;
};

// The editor's messages without the watch's word that the game's process has ended: a test play
// then ends only by the game's notice.
void PumpWithoutProcessEnd()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // PM_REMOVE has already taken the message off the queue, so skipping it loses it for good
        // rather than putting it off. Dropping WM_QUIT keeps the pump running for the rest of the
        // test.
        if (msg.message == WM_QUIT || msg.message == UM_TESTPLAY_ENDED)
            continue;
        // A message that PreTranslate has used up must not be dispatched a second time.
        if (!g_WndManager.PreTranslate(&msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

// The game's window: class Tarvell4 in another process (the editor's frame has its own class).
HWND GameWindow()
{
    HWND window = nullptr;
    // Passing the last window found as the "child after" argument continues the search behind it.
    // Windows of this class in the test's own process are stepped over, and a null result means
    // that none is left.
    while ((window = FindWindowExA(nullptr, window, "Tarvell4", nullptr))) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process != GetCurrentProcessId())
            return window;
    }
    return nullptr;
}

} // namespace

TEST_CASE("the double-start guard is quiet within 3000 ms of the start and speaks after, across the clock's wrap")
{
    // The time passed is the unsigned difference, which stays right across the wrap: 0x100 -
    // 0xFFFFFF00 is 0x200, or 512 ms, still quiet, while 0x1000 - 0xFFFFF000 is 0x2000, or 8192
    // ms, which brings the box. The limit itself belongs to the box: 2999 is quiet, 3000 is not.
    struct Case {
        const char* name;
        bool running;
        uint32_t started, now;
        TestPlayRefusal expected;
    } cases[] = {
        {"nothing runs", false, 1000, 1000, TestPlayRefusal::None},
        {"at once", true, 1000, 1000, TestPlayRefusal::Quiet},
        {"2999 ms later", true, 1000, 3999, TestPlayRefusal::Quiet},
        {"3000 ms later", true, 1000, 4000, TestPlayRefusal::Box},
        {"soon after the wrap", true, 0xFFFFFF00u, 0x100u, TestPlayRefusal::Quiet},
        {"long after the wrap", true, 0xFFFFF000u, 0x1000u, TestPlayRefusal::Box},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        CHECK(TestPlayRefusalAt(c.running, c.started, c.now) == c.expected);
    }
}

TEST_CASE("the stage path reaches the game as one quoted argument; a path it could read otherwise is refused")
{
    // Within quotes a blank, &, % and ^ are plain characters and pass unchanged. A quote would end
    // the argument early, and a backslash at the very end would escape the closing quote. In the
    // third path the byte 0x5C is the second half of a double-byte character, not a separator. An
    // empty path gives no parameters at all, not an empty pair of quotes.
    struct Case {
        const char* path;
        bool taken;
        const char* parameters;
    } cases[] = {
        {"data\\stg4\\My Stage.stg4_668", true, "\"data\\stg4\\My Stage.stg4_668\""},
        {"data\\stg4\\a&b %PATH% ^c.stg4_668", true, "\"data\\stg4\\a&b %PATH% ^c.stg4_668\""},
        {"data\\stg4\\\x83\x5C\x83\x65.stg4_668", true, "\"data\\stg4\\\x83\x5C\x83\x65.stg4_668\""},
        {"", true, ""},
        {"data\\stg4\\a\" -x \"b.stg4_668", false, ""},
        {"data\\stg4\\a\tb.stg4_668", false, ""},
        {"data\\stg4\\", false, ""},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.path));
        // Both fields start with a known word, so a refusal that had already written part of its
        // result would show.
        GameLaunch launch = {"before", "before"};
        CHECK(BuildGameLaunch("Game.exe", c.path, launch) == c.taken);
        if (!c.taken) {
            CHECK(launch.m_strParameters == "before");
            continue;
        }
        CHECK(launch.m_strProgram == "Game.exe");
        CHECK(launch.m_strParameters == c.parameters);
    }
}

TEST_CASE("an entry of a string block is read within the block's size")
{
    // Entry 0 empty, entry 1 "GAME", entries 2 to 15 empty.
    std::vector<uint16_t> block = {0, 4, 'G', 'A', 'M', 'E'};
    // Six words hold entries 0 and 1: a zero length, then the length 4 with its four letters.
    // Fourteen more zero lengths complete the sixteen entries.
    block.resize(block.size() + 14, 0);
    // Each entry is a length in words followed by that many characters, so entry 1 is reached by
    // stepping over entry 0. Cut to four words, the block still promises four letters but holds
    // two, and the result is empty rather than "GA". With 0xFFFF as the length of entry 0, the
    // step leads out of the block.
    struct Case {
        const char* name;
        std::vector<uint16_t> words;
        unsigned index;
        std::wstring expected;
    } cases[] = {
        {"the whole block", block, 1, L"GAME"},
        {"an empty entry", block, 0, L""},
        {"the text cut short", std::vector<uint16_t>(block.begin(), block.begin() + 4), 1, L""},
        {"the block ends before the entry", std::vector<uint16_t>(block.begin(), block.begin() + 1), 1, L""},
        {"a length reaching past the block", {0xFFFF, 1, 'X'}, 1, L""},
        {"an index past the sixteen", block, 16, L""},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        // The size is given in 16-bit words, not in bytes.
        CHECK(StringFromBlock(c.words.data(), c.words.size(), c.index) == c.expected);
    }
}

TEST_CASE("the automatic search skips programs without the marker and takes the first in list order that has it")
{
    TempDir dir;
    REQUIRE(CopyFileA(WindowsPath(KIT_STUB_OTHER_EXE).c_str(), "a.exe", FALSE));
    REQUIRE(CopyFileA(WindowsPath(KIT_STUB_GAME_EXE).c_str(), "b.exe", FALSE));
    REQUIRE(CopyFileA(WindowsPath(KIT_STUB_GAME_EXE).c_str(), "c.exe", FALSE));
    // The file begins with the two letters of an executable but has nothing behind them to load,
    // so the search has to pass over it without failing.
    WriteFileBytes("junk.exe", Bytes{'M', 'Z', 0, 0});
    // A folder whose name ends like a program: the listing below includes it, and the
    // configured-program cases refuse it.
    CreateDirectoryA("folder.exe", nullptr);

    CHECK_FALSE(IsGameProgram("a.exe"));
    CHECK(IsGameProgram("b.exe"));
    CHECK_FALSE(IsGameProgram("junk.exe"));
    CHECK_FALSE(IsGameProgram("missing.exe"));

    std::string program;
    // c.exe stands before b.exe and both have the marker, so this result can only come from the
    // order of the list, not from the names.
    CHECK(FirstGameProgram({"junk.exe", "a.exe", "c.exe", "b.exe"}, program));
    CHECK(program == "c.exe");
    CHECK_FALSE(FirstGameProgram({"junk.exe", "a.exe"}, program));

    std::vector<std::string> names;
    REQUIRE(ListExeFiles(names));
    // A copy is sorted for the comparison because the order in which the files are listed is not
    // fixed. The unsorted list is kept, since the automatic search must agree with the first match
    // in that order.
    std::vector<std::string> sorted = names;
    std::sort(sorted.begin(), sorted.end());
    CHECK(sorted == std::vector<std::string>{"a.exe", "b.exe", "c.exe", "folder.exe", "junk.exe"});
    std::string first;
    REQUIRE(FirstGameProgram(names, first));

    cEdPrjOption options;
    options.m_bAutoGameProgram = 1;
    CHECK(FindGameProgram(options, program));
    CHECK(program == first);

    options.m_bAutoGameProgram = 0;
    struct Case {
        const char* configured;
        bool found;
    } cases[] = {{"a.exe", true}, {"missing.exe", false}, {"", false}, {"folder.exe", false}};
    // With the automatic search off, a.exe is accepted although it lacks the marker: the user's
    // choice only has to be an existing file. A failure also empties the result, which still held
    // a name from the step before.
    for (const Case& c : cases) {
        CAPTURE(std::string(c.configured));
        options.m_strGameProgram = c.configured;
        CHECK(FindGameProgram(options, program) == c.found);
        CHECK(program == (c.found ? c.configured : ""));
    }
}

TEST_CASE("a stage test play saves the stage and the common palette, then starts the game once on the stored path")
{
    RunningEditor editor(true);
    TestPlayScope scope;
    PlacePlayer();
    // One undo step is laid down so that the count of 0 after the start proves the history was
    // cleared.
    editor.window->SaveUndo(kUndoBlocks);
    g_EditState.g_bStageModified = 1;
    g_EditState.g_bCommonPaletteModified = 1;
    // The change is made in memory only, so finding 9 in the reloaded file proves that the start
    // saved the stage.
    g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(6, 6)).m_sGraphic = 9;
    // Three bytes that are no palette: the load further down succeeds only if the start has
    // overwritten them.
    WriteFileBytes(ProjectPaths[kPathCommonPalette], Bytes{1, 2, 3});
    MessageBoxAnswerer answerer;

    // F5 reaches the window twice: one start.
    editor.Command(40165);
    // The clock has not moved since the first command, so this one falls in the quiet time: no
    // second launch and no box.
    editor.Command(40006);
    REQUIRE(s_launches.size() == 1);
    CHECK(s_launches[0].m_strProgram == "Game.exe");
    CHECK(s_launches[0].m_strParameters == std::string("\"") + kFixtureStagePath + "\"");
    CHECK(TextBoxes(answerer).empty());
    CHECK(g_bTestPlayRunning == 1);
    CHECK(g_EditState.g_bStageModified == 0);
    CHECK(g_EditState.g_bCommonPaletteModified == 0);
    CHECK(g_EditState.m_nUndoCount == 0);
    // A fresh stage object reads the file back, so nothing still held in g_Stage can make the
    // check pass.
    cEdStage saved;
    REQUIRE(saved.Load(kFixtureStagePath));
    CHECK(saved.m_vBlockLayer.At(saved.CellIndex(6, 6)).m_sGraphic == 9);
    cEdPalette palette;
    CHECK(palette.Load(ProjectPaths[kPathCommonPalette]) == 1);

    // Undo takes no snapshot while the game runs.
    editor.window->SaveUndo(kUndoBlocks);
    CHECK(g_EditState.m_nUndoCount == 0);

    // The quiet time is now used up exactly, the first moment at which a repeated start is
    // answered with the box instead of silence.
    s_now += kTestPlayQuietMs;
    editor.Command(40006);
    CHECK(s_launches.size() == 1);
    const std::vector<AnsweredBox> boxes = TextBoxes(answerer);
    REQUIRE(boxes.size() == 1);
    CHECK(boxes[0].caption == "エラー");
    CHECK(boxes[0].text == kDoubleStartText);

    // Setting the event alone does not change the flag. The watch's message has to be pumped
    // before the editor learns of the end.
    SetEvent(s_gameEnded);
    PumpEditorUntil([] { return g_bTestPlayRunning == 0; });
    CHECK(g_bTestPlayRunning == 0);
    // Left signalled, the event would make the next "game" look as if it had ended at once.
    ResetEvent(s_gameEnded);
    editor.window->SaveUndo(kUndoBlocks);
    CHECK(g_EditState.m_nUndoCount == 1);
    editor.Command(40006);
    CHECK(s_launches.size() == 2);
}

TEST_CASE("a refused test play says why, saves nothing and leaves no test play running")
{
    // Each case breaks one condition and meets the others, so the box that appears belongs to that
    // condition.
    struct Case {
        const char* name;
        const char* program;
        bool unsaved;
        bool player;
        const char* caption;
        const char* text;
    } cases[] = {
        {"no game program", "Missing.exe", false, true, "エラー", "ゲームプログラムが見つかりません！"},
        {"a stage never saved", "Game.exe", true, true, "エラー",
         "ステージファイルのパスが無効です！\n1度はステージを保存しないと、テストプレイは実行できません！"},
        {"no player", "Game.exe", false, false, "エラー", "プレイヤーが配置されていません！"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        RunningEditor editor(true);
        TestPlayScope scope;
        // This comes after the scope, whose constructor sets the program to Game.exe.
        g_PrjOption.m_strGameProgram = c.program;
        if (c.player)
            PlacePlayer();
        if (c.unsaved)
            g_EditState.m_strStagePath.clear();
        // Both flags are set so that there is something to save; a save made before the refusal
        // would show in the flag or in the bytes compared below.
        g_EditState.g_bStageModified = 1;
        g_EditState.g_bCommonPaletteModified = 1;
        const Bytes stage = ReadFileBytes(kFixtureStagePath);
        const Bytes palette = ReadFileBytes(ProjectPaths[kPathCommonPalette]);
        MessageBoxAnswerer answerer;
        editor.Command(40006);
        const std::vector<AnsweredBox> boxes = TextBoxes(answerer);
        REQUIRE(boxes.size() == 1);
        CHECK(boxes[0].caption == c.caption);
        CHECK(boxes[0].text == c.text);
        CHECK(s_launches.empty());
        CHECK(g_bTestPlayRunning == 0);
        CHECK(g_EditState.g_bStageModified == 1);
        CHECK(ReadFileBytes(kFixtureStagePath) == stage);
        CHECK(ReadFileBytes(ProjectPaths[kPathCommonPalette]) == palette);
    }
}

TEST_CASE("a whole-game test play without a stage starts the game without parameters and saves nothing")
{
    RunningEditor editor(false);
    TestPlayScope scope;
    g_EditState.g_bCommonPaletteModified = 1;
    const Bytes palette = ReadFileBytes(ProjectPaths[kPathCommonPalette]);
    editor.Command(40131);
    // The global stage path is empty here, and an empty path becomes an empty parameter string.
    REQUIRE(s_launches.size() == 1);
    CHECK(s_launches[0].m_strParameters.empty());
    CHECK(g_bTestPlayRunning == 1);
    CHECK(ReadFileBytes(ProjectPaths[kPathCommonPalette]) == palette);
    // The palette change still waits to be saved, in contrast to a stage test play, which writes
    // it and clears the flag.
    CHECK(g_EditState.g_bCommonPaletteModified == 1);
}

TEST_CASE("a game that cannot be started clears the running flag and says so")
{
    RunningEditor editor(false);
    TestPlayScope scope;
    s_launchFails = true;
    MessageBoxAnswerer answerer;
    editor.Command(40134);
    // The launcher was really asked once, so the refusal comes from the failed start and not from
    // an earlier check. A flag left at 1 would block later test plays and undo.
    CHECK(s_launches.size() == 1);
    CHECK(g_bTestPlayRunning == 0);
    const std::vector<AnsweredBox> boxes = TextBoxes(answerer);
    REQUIRE(boxes.size() == 1);
    CHECK(boxes[0].text == "ゲームプログラムが呼び出せません！");
}

TEST_CASE("a game that ends without its notice does not block the next test play or undo")
{
    RunningEditor editor(true);
    TestPlayScope scope;
    PlacePlayer();
    editor.Command(40006);
    REQUIRE(g_bTestPlayRunning == 1);
    SetEvent(s_gameEnded);
    PumpEditorUntil([] { return g_bTestPlayRunning == 0; });
    CHECK(g_bTestPlayRunning == 0);
    editor.window->SaveUndo(kUndoBlocks);
    CHECK(g_EditState.m_nUndoCount == 1);
    // The second start needs an event that is not signalled, or the watch would report the end
    // again straight away.
    ResetEvent(s_gameEnded);
    editor.Command(40006);
    // The clock has not moved since the first start. The new start is taken all the same, because
    // the guard looks at the time only while a test play is running.
    CHECK(s_launches.size() == 2);
    CHECK(g_bTestPlayRunning == 1);
}

TEST_CASE("with a stand-in game started by the shell: one argument with its blank, the notices, and a silent end")
{
    // No TestPlayScope here: the launcher and the clock are the editor's own, and a real process
    // is started.
    RunningEditor editor(true);
    REQUIRE(CopyFileA(WindowsPath(KIT_STUB_OTHER_EXE).c_str(), "Other.exe", FALSE));
    REQUIRE(CopyFileA(WindowsPath(KIT_STUB_GAME_EXE).c_str(), "Game.exe", FALSE));
    // The search has to pass over Other.exe, which lacks the marker, and find Game.exe.
    g_PrjOption.m_bAutoGameProgram = 1;
    // This path is not the fixture's stage. The file comes into being only when the start saves,
    // which the FileExists check at the end relies on. Its blank would split the argument in two
    // if the quotes were missing.
    const char* const path = "data\\stg4\\My Stage.stg4_668";
    g_EditState.m_strStagePath = path;
    g_EditState.g_bStageModified = 1;
    PlacePlayer();
    MessageBoxAnswerer answerer;

    SUBCASE("the game sends its notices")
    {
    }
    SUBCASE("the game ends without a word")
    {
        WriteFileBytes("StubGameSilent.txt", Bytes{});
    }
    // The second round shows that the end of the first left nothing behind that blocks a new
    // start.
    for (int run = 0; run < 2; ++run) {
        CAPTURE(run);
        // Without this, the second round could pass on the file written by the first.
        DeleteFileA("StubGameArgs.txt");
        editor.window->StartTestPlay(0);
        REQUIRE(g_bTestPlayRunning == 1);
        PumpEditorUntil([] { return g_bTestPlayRunning == 0; });
        CHECK(g_bTestPlayRunning == 0);
        // The game writes the number of its arguments and then the argument itself. The quotes are
        // gone by then and the blank is still inside.
        CHECK(ReadFileText("StubGameArgs.txt") == std::string("1\n") + path + "\n");
    }
    CHECK(FileExists(path));
    CHECK(TextBoxes(answerer).empty());
    StopWatchingTestPlay();
}

namespace {

constexpr const char* kTestPlayCaption = "テストプレイ";
// How long to wait for a second box that must not come. A case that passes spends this time in
// full.
constexpr DWORD kSecondWordMs = 1000;

// Counts by caption, so other dialogs the answerer has seen do not disturb the number.
size_t TestPlayBoxes(const MessageBoxAnswerer& answerer)
{
    return size_t(std::count_if(answerer.Boxes().begin(), answerer.Boxes().end(),
                                [](const AnsweredBox& box) { return box.caption == kTestPlayCaption; }));
}

} // namespace

TEST_CASE("with a stand-in game: only its own end notice ends the test play, and an abnormal exit status is told once")
{
    RunningEditor editor(true);
    REQUIRE(CopyFileA(WindowsPath(KIT_STUB_GAME_EXE).c_str(), "Game.exe", FALSE));
    g_PrjOption.m_bAutoGameProgram = 1;
    PlacePlayer();
    struct Case {
        std::string name;
        const char* ending;  // StubGameEnd.txt: the notice's sender, its result, the exit status
        bool endedByNotice;
        size_t boxes;
    };
    // "own 2 3" is the case for telling it once: the notice brings the abnormal result 2 and the
    // process then exits with 3, yet one box is expected. With "none 0 3" the exit status is the
    // only source, and the box must still come.
    const Case cases[] = {
        {"its own notice of a normal end", "own 1 0", true, 0},
        {"its own notice of an abnormal end, then the exit status of one", "own 2 3", true, 1},
        // A late notice of an earlier game, or another program's: the process's end ends the play.
        {"another window's notice of an abnormal end, then the exit status of one", "editor 2 3", false, 1},
        // The notice not taken in time.
        {"no notice, the exit status of an abnormal end", "none 0 3", false, 1},
        {"no notice, a normal exit", "none 0 0", false, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        WriteFileBytes("StubGameEnd.txt", Bytes(c.ending, c.ending + std::strlen(c.ending)));
        // Both files are signals between test and game: the first says that the notice step is
        // over, the second lets the game exit. Left over from the case before, either would let
        // one side run ahead.
        DeleteFileA("StubGameNoticed.txt");
        DeleteFileA("StubGameGo.txt");
        // The stage edit window, a dialog too, is activated by the end: only the box is answered.
        MessageBoxAnswerer answerer;
        // Returning 0 leaves a dialog unanswered.
        answerer.SetDialogHandler([](HWND dialog) { return WindowText(dialog) == kTestPlayCaption ? IDOK : 0; });
        editor.window->StartTestPlay(0);
        REQUIRE(g_bTestPlayRunning == 1);
        REQUIRE(PumpEditorUntil([] { return FileExists("StubGameNoticed.txt"); }));
        // The game writes its process id into the file. The handle is opened while the game still
        // waits for its go, so the id cannot yet belong to another process. SYNCHRONIZE is all the
        // right that waiting needs.
        const HANDLE game = OpenProcess(SYNCHRONIZE, FALSE, DWORD(std::stoul(ReadFileText("StubGameNoticed.txt"))));
        REQUIRE(game);
        // The notice has returned and the game still runs.
        CHECK(g_bTestPlayRunning == (c.endedByNotice ? 0 : 1));
        WriteFileBytes("StubGameGo.txt", Bytes{});
        // After the game's own notice the flag is already 0, so the wait is for the process. In
        // the other cases the flag falls only once the process has ended.
        PumpEditorUntil([game] { return g_bTestPlayRunning == 0 && WaitForSingleObject(game, 0) == WAIT_OBJECT_0; });
        // A second word of the same end, the watch's, would come soon after the process's end.
        PumpUntil([&answerer, &c] { return TestPlayBoxes(answerer) > c.boxes; }, kSecondWordMs, fixture::Pump);
        CHECK(g_bTestPlayRunning == 0);
        CHECK(TestPlayBoxes(answerer) == c.boxes);
        CloseHandle(game);
    }
    StopWatchingTestPlay();
}

TEST_CASE("with the real game on the shipped project: F5 plays the stage, and closing the game gives the editor back")
{
    ShippedProjectEditor editor;
    REQUIRE(g_EditState.m_strStagePath == ShippedProjectEditor::kShippedStagePath);
    REQUIRE(g_Stage.HasPlayer());
    g_PrjOption.m_bAutoGameProgram = 1;
    // One step in the history, so that the count of 0 after the game proves the start emptied it.
    editor.window->SaveUndo(kUndoBlocks);
    REQUIRE(g_EditState.m_nUndoCount == 1);
    MessageBoxAnswerer answerer;

    // SendMessageA returns only after the command has been handled, so the flag can be read on the
    // next line.
    SendMessageA(editor.window->m_hWnd, WM_COMMAND, MAKEWPARAM(40006, 0), 0);
    REQUIRE(g_bTestPlayRunning == 1);
    HWND game = nullptr;
    // The window appears some time after the launch, so the editor's messages are pumped until
    // another process shows it.
    PumpEditorUntil([&] { return (game = GameWindow()) != nullptr; });
    REQUIRE(game);
    // The stage, not the title.
    SetForegroundWindow(game);
    StageView view;
    PumpEditorUntil([&] { return view.Shown(game); });
    CAPTURE(view.ground);
    CAPTURE(view.sky);
    CAPTURE(view.top);
    CHECK(view.Shown(game));
    CHECK(g_bTestPlayRunning == 1);

    // The game's own end notice gives the editor back: the watch's word of the process's end is
    // left out.
    PostMessageA(game, WM_CLOSE, 0, 0);
    // The flag and the window are awaited together, because the notice may arrive before the
    // game's window is gone.
    PumpUntil([] { return g_bTestPlayRunning == 0 && !GameWindow(); }, kProgramTimeoutMs, PumpWithoutProcessEnd);
    CHECK(g_bTestPlayRunning == 0);
    CHECK_FALSE(GameWindow());
    // Giving the editor back means more than the flag: both windows take input again, and the
    // stage window is active and in the foreground.
    CHECK(IsWindowEnabled(g_hMainWnd));
    CHECK(IsWindowEnabled(editor.window->m_hWnd));
    CHECK(GetActiveWindow() == editor.window->m_hWnd);
    CHECK(GetForegroundWindow() == editor.window->m_hWnd);
    CHECK(g_EditState.m_nUndoCount == 0);
    editor.window->SaveUndo(kUndoBlocks);
    // SaveUndo takes no snapshot during a test play, so a count of 1 shows that recording is on
    // again.
    CHECK(g_EditState.m_nUndoCount == 1);
    CHECK(TextBoxes(answerer).empty());
}
