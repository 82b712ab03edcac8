// The frame: the game's notices (an end taken only from the watched game), the rebuild of the
// stage edit window, the question to quit, and the close after a fault that offers to save the
// stage under a new name.
#include "editor/app/EditorFrame.h"

#include "editor/app/EditorFlags.h"
#include "editor/app/EditorMain.h"
#include "editor/app/StageFileSave.h"
#include "editor/app/TestPlay.h"
#include "tests/editor/app/EditorFixture.h"

#include <doctest/doctest.h>

#include <deque>
#include <string>
#include <vector>

namespace {

// A notice as the game sends it, from its window.
void SendNotice(ULONG_PTR kind, int value, HWND sender)
{
    // The data points at the parameter itself, which is enough because SendMessageA returns after
    // the frame has handled the notice, so `value` outlives every read of it.
    COPYDATASTRUCT data = {kind, sizeof value, &value};
    SendMessageA(g_hMainWnd, WM_COPYDATA, reinterpret_cast<WPARAM>(sender), reinterpret_cast<LPARAM>(&data));
}

// The watch of a test play on a process: this one, whose windows then are the game's.
struct WatchedGame {
    // Reads g_hMainWnd when constructed, so a RunningEditor must exist first; declared after it,
    // the watch is also stopped before the editor is torn down. With the default process id the
    // frame's own window passes as a window of the game.
    explicit WatchedGame(DWORD processId = GetCurrentProcessId())
    {
        WatchTestPlay(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId), g_hMainWnd);
    }
    ~WatchedGame() { StopWatchingTestPlay(); }
    WatchedGame(const WatchedGame&) = delete;
    WatchedGame& operator=(const WatchedGame&) = delete;
};

// Two edits on record, a test play running, another window active.
void PrepareTestPlay(RunningEditor& editor)
{
    // Both steps fit the fixture stage's limit of three, so the count is 2 and a later 0 or 2
    // shows whether a notice emptied the history.
    editor.window->SaveUndo(kUndoBlocks);
    editor.window->SaveUndo(kUndoCharas);
    REQUIRE(g_EditState.m_nUndoCount == 2);
    g_bTestPlayRunning = 1;
    // The frame is made active so that a later activation of the stage edit window shows as a
    // change.
    SetActiveWindow(g_hMainWnd);
}

// The names ChooseFromList still has to give, in order; kept outside it because the function has
// no state of its own. An empty list at the end of a test shows that each name was asked for.
std::deque<std::string> s_chosenNames;

// Stands in for the file dialog: each call takes the next name from the front. With none left it
// returns false and leaves `chosen` as it was, as when the user picks nothing.
bool ChooseFromList(HWND, const std::string&, std::string& chosen)
{
    if (s_chosenNames.empty())
        return false;
    chosen = s_chosenNames.front();
    s_chosenNames.pop_front();
    return true;
}

// Installs the scripted chooser for one test and takes it out again on leaving, also when a
// REQUIRE ends the test early. Names left over are not cleared, but the next scope replaces the
// list.
struct ChooserScope {
    explicit ChooserScope(std::deque<std::string> names)
    {
        s_chosenNames = std::move(names);
        SetStageFileChooser(ChooseFromList);
    }
    ~ChooserScope() { SetStageFileChooser(nullptr); }
};

// Gives the question about saving the caller's answer and any other dialog IDOK. With IDYES, a box
// titled エラー gets IDOK and one titled 保存確認 gets IDYES.
int AnswerByCaption(HWND dialog, int saveAnswer)
{
    char caption[64] = "";
    GetWindowTextA(dialog, caption, sizeof caption);
    return std::string(caption) == "保存確認" ? saveAnswer : IDOK;
}

} // namespace

TEST_CASE("the end notice empties the history, activates the stage window and ends the test play")
{
    RunningEditor editor(true);
    PrepareTestPlay(editor);
    WatchedGame game;
    SendNotice(EDITOR_NOTICE_ENDED, 1, g_hMainWnd);
    CHECK(g_EditState.m_nUndoCount == 0);
    CHECK(g_EditState.m_nRedoCount == 0);
    CHECK(g_bTestPlayRunning == 0);
    CHECK(GetActiveWindow() == editor.window->m_hWnd);
    // 40052 is the command 元に戻す; with the history emptied it has no step to take back, so the
    // fixture's block at (2, 3) keeps graphic 5.
    editor.Command(40052);
    CHECK(g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(2, 3)).m_sGraphic == 5);
}

namespace {

constexpr const char* kTestPlayCaption = "テストプレイ";

// The answerer also records other windows it sees activated, so the boxes are picked out by
// caption before they are counted.
std::vector<AnsweredBox> TestPlayBoxes(const MessageBoxAnswerer& answerer)
{
    std::vector<AnsweredBox> boxes;
    for (const AnsweredBox& box : answerer.Boxes())
        if (box.caption == kTestPlayCaption)
            boxes.push_back(box);
    return boxes;
}

} // namespace

TEST_CASE("an abnormal end is told to the user once the game's notice has returned; the other ends say nothing")
{
    struct Case {
        std::string name;
        int result;
        size_t boxes;
    };
    const Case cases[] = {
        {"normal", GAME_END_NORMAL, 0},
        {"start-up failed", GAME_END_INITFAILED, 0},
        {"a thread did not end", GAME_END_ABNORMAL, 1},
    };
    // Each case gets its own editor, so no history, flag or active window carries over from the
    // case before.
    for (const Case& c : cases) {
        CAPTURE(c.name);
        RunningEditor editor(true);
        PrepareTestPlay(editor);
        WatchedGame game;
        // The stage edit window, a dialog too, is activated by the end: only the box is answered.
        MessageBoxAnswerer answerer;
        // An answer of 0 leaves a dialog alone; answering the stage edit window as well would
        // disturb the window under test.
        answerer.SetDialogHandler([](HWND dialog) { return WindowText(dialog) == kTestPlayCaption ? IDOK : 0; });
        SendNotice(EDITOR_NOTICE_ENDED, c.result, g_hMainWnd);
        // The game waits in its SendMessage: no box may hold it there.
        CHECK(TestPlayBoxes(answerer).empty());
        CHECK(g_bTestPlayRunning == 0);
        // The notice leaves the box for later, so it comes up while the queue is served here, and
        // the answerer closes it.
        fixture::Pump();
        const std::vector<AnsweredBox> boxes = TestPlayBoxes(answerer);
        // REQUIRE, not CHECK: a wrong count must stop the case before boxes[0] is read.
        REQUIRE(boxes.size() == c.boxes);
        if (c.boxes)
            CHECK(boxes[0].text.find("Report_Game.txt") != std::string::npos);
    }
}

TEST_CASE("an end notice from a window not of the watched game changes nothing")
{
    // The process of another program: a stand-in game, held before it runs.
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION other = {};
    const std::string program = WindowsPath(KIT_STUB_GAME_EXE);
    // Suspended, the process has a valid id to watch but never runs code of its own, so it can
    // send no notice and cannot end during the test.
    REQUIRE(CreateProcessA(program.c_str(), nullptr, nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr, nullptr,
                           &startup, &other));
    struct Case {
        std::string name;
        DWORD watched;
        bool gone;  // the sender: a window since destroyed, else this process's frame
        bool none;  // no sender at all
    };
    const Case cases[] = {
        {"a window of a process not watched", other.dwProcessId, false, false},
        {"a window since destroyed (a notice that came late)", GetCurrentProcessId(), true, false},
        {"no window", GetCurrentProcessId(), false, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        RunningEditor editor(true);
        PrepareTestPlay(editor);
        // In the first case the watch is on the other process while the sender is this process's
        // frame, so the two do not match. In the other two the watch is on this process and the
        // sender is what fails.
        WatchedGame game(c.watched);
        HWND sender = c.none ? nullptr : g_hMainWnd;
        if (c.gone) {
            // Created and destroyed at once to get a handle that was once a window of the watched
            // process but no longer names one.
            sender = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
            DestroyWindow(sender);
        }
        MessageBoxAnswerer answerer;
        answerer.SetDialogHandler([](HWND dialog) { return WindowText(dialog) == kTestPlayCaption ? IDOK : 0; });
        // The abnormal result is the one that brings up a box when a notice is taken, so a notice
        // wrongly taken would show in the boxes as well as in the flag and the history.
        SendNotice(EDITOR_NOTICE_ENDED, GAME_END_ABNORMAL, sender);
        fixture::Pump();
        CHECK(g_bTestPlayRunning == 1);
        CHECK(g_EditState.m_nUndoCount == 2);
        CHECK(TestPlayBoxes(answerer).empty());
        g_bTestPlayRunning = 0;
    }
    // A suspended process does not end by itself; it is ended and waited for before its handles
    // are closed.
    TerminateProcess(other.hProcess, 0);
    WaitForSingleObject(other.hProcess, INFINITE);
    CloseHandle(other.hThread);
    CloseHandle(other.hProcess);
}

TEST_CASE("after a restore from the taskbar the idle step gives the focus to the working window")
{
    RunningEditor editor(true);
    // A stand-in for the world map window, a window of this thread.
    static WND_CLASS worldMap;
    // Visible and of a class that takes the keyboard focus, as SetFocus and the check of the focus
    // below need.
    worldMap.m_hWnd = CreateWindowExA(0, "EDIT", "", WS_POPUP | WS_VISIBLE, 10, 10, 50, 20, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
    REQUIRE(worldMap.m_hWnd);
    SetWorldMapWindowSource([]() { return &worldMap; });
    struct Case {
        int front;
        HWND focused;
    } cases[] = {{kFrontWorldMap, worldMap.m_hWnd}, {kFrontStageEdit, editor.window->m_hWnd}};
    for (const Case& c : cases) {
        CAPTURE(c.front);
        // The focus starts on the window that is not expected to get it, so the check cannot pass
        // without the idle step moving it.
        SetFocus(c.front == kFrontWorldMap ? editor.window->m_hWnd : worldMap.m_hWnd);
        g_nFrontWindow = c.front;
        g_bRestoreFocus = 1;
        PostMessageA(g_hMainWnd, WM_NULL, 0, 0);  // the idle step waits for a message first
        CHECK(EditorIdle() == 1);
        CHECK(g_bRestoreFocus == 0);
        const HWND focus = GetFocus();
        // The stage edit window is a dialog, so the focus may rest on one of its controls instead
        // of the window itself.
        CHECK((focus == c.focused || IsChild(c.focused, focus)));
    }
    // The source is taken out before the window is destroyed, so the editor cannot be handed a
    // dead window; the static object outlives the test, hence the null handle.
    SetWorldMapWindowSource(nullptr);
    g_nFrontWindow = kFrontStageEdit;
    DestroyWindow(worldMap.m_hWnd);
    worldMap.m_hWnd = nullptr;
}

TEST_CASE("the start notice and unknown notices change nothing")
{
    for (ULONG_PTR kind : {ULONG_PTR(EDITOR_NOTICE_STARTED), ULONG_PTR(2), ULONG_PTR(77)}) {
        CAPTURE(kind);
        RunningEditor editor(true);
        PrepareTestPlay(editor);
        WatchedGame game;
        SendNotice(kind, 1, g_hMainWnd);
        CHECK(g_EditState.m_nUndoCount == 2);
        CHECK(g_bTestPlayRunning == 1);
        CHECK(GetActiveWindow() == g_hMainWnd);
        g_bTestPlayRunning = 0;
    }
}

TEST_CASE("a rebuild keeps the stage file and its flags and the common palette's, and resets the choices")
{
    RunningEditor editor(true);
    g_EditState.g_bStageModified = 1;
    g_EditState.g_bCommonPaletteModified = 1;
    // Layer and pen tool are set away from the values a rebuild gives them, block layer and tool
    // 0, so that the reset can be seen.
    g_EditState.SetLayer(kLayerItem);
    g_EditState.SetPenTool(2);
    // WM_USER with 1 asks the frame for the rebuild. It is posted, so the rebuild runs inside the
    // Pump below.
    PostMessageA(g_hMainWnd, WM_USER, 1, 0);
    fixture::Pump();
    CHECK(g_EditState.m_strStagePath == kFixtureStagePath);
    CHECK(g_EditState.g_bStageOpen == 1);
    CHECK(g_EditState.g_bStageModified == 1);
    CHECK(g_EditState.g_bCommonPaletteModified == 1);
    CHECK(g_EditState.m_nLayer == kLayerBlock);
    CHECK(g_EditState.m_nPenTool == 0);
    // From here the window is taken from g_pStageEditWindow again; the pointer kept in
    // editor.window dates from before the rebuild.
    REQUIRE(g_pStageEditWindow);
    CHECK(g_pStageEditWindow == g_EditorFrame.EditWindow());
    CHECK(IsWindow(g_pStageEditWindow->m_hWnd));

    // Closing after the rebuild still asks about both.
    MessageBoxAnswerer answerer(IDNO);
    answerer.SetDialogHandler([](HWND dialog) { return AnswerByCaption(dialog, IDNO); });
    SendMessageA(g_pStageEditWindow->m_hWnd, WM_CLOSE, 0, 0);
    const std::vector<AnsweredBox> boxes = MessageBoxesOf(answerer);
    // The stage's question comes first and the common palette's second, which shows that both
    // flags still count after the rebuild.
    REQUIRE(boxes.size() == 2);
    CHECK(boxes[1].text == "コモンパレットが変更された可能性があります。\n保存しますか？");
}

TEST_CASE("Esc in the frame asks to quit; No keeps the editor, Yes asks about the changed stage")
{
    RunningEditor editor(true);
    g_EditState.g_bStageModified = 1;
    MessageBoxAnswerer answerer(IDNO);
    SendMessageA(g_hMainWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    fixture::Pump();
    std::vector<AnsweredBox> boxes = MessageBoxesOf(answerer);
    REQUIRE(boxes.size() == 1);
    CHECK(boxes[0].caption == "終了確認");
    CHECK(IsWindow(g_hMainWnd));

    // Forgets the first question, so the count of 2 below covers the second attempt alone.
    answerer.Clear();
    answerer.SetDialogHandler([](HWND dialog) {
        char caption[64] = "";
        GetWindowTextA(dialog, caption, sizeof caption);
        return std::string(caption) == "終了確認" ? IDYES : IDCANCEL;
    });
    // Yes to quitting leads on to the question about the stage; Cancel there keeps the frame, as
    // the last check shows.
    PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
    fixture::Pump();
    boxes = MessageBoxesOf(answerer);
    REQUIRE(boxes.size() == 2);
    CHECK(boxes[1].caption == "保存確認");
    CHECK(IsWindow(g_hMainWnd));
}

TEST_CASE("a fault closes the editor after offering to save the stage under a new name, never over its file")
{
    RunningEditor editor(true);
    const Bytes original = ReadFileBytes(kFixtureStagePath);
    // The change is made in memory only: graphic 8 at (6, 6) must turn up in the rescued file,
    // while the stage's own file keeps the bytes read above.
    g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(6, 6)).m_sGraphic = 8;
    g_EditState.g_bStageModified = 1;
    // The first name is the stage's own file, which must be refused with the 警告 box; the chooser
    // is then asked again and gives the new name. Both names are used up by the end.
    ChooserScope chooser({kFixtureStagePath, "data\\stg4\\Rescued.stg4_668"});
    MessageBoxAnswerer answerer;
    answerer.SetDialogHandler([](HWND dialog) { return AnswerByCaption(dialog, IDYES); });

    cCheckedVector<int> empty;
    (void)empty.At(3);  // a bad index: the checked vector asks the program to close
    // The close asked for by the bad index is carried out from the message queue, so the boxes,
    // the save and the end of the frame all happen here.
    fixture::Pump();

    const std::vector<AnsweredBox> boxes = MessageBoxesOf(answerer);
    REQUIRE(boxes.size() == 3);
    CHECK(boxes[0].caption == "エラー");
    CHECK(boxes[1].caption == "保存確認");
    CHECK(boxes[2].caption == "警告");
    CHECK(s_chosenNames.empty());
    CHECK(ReadFileBytes(kFixtureStagePath) == original);
    cEdStage rescued;
    REQUIRE(rescued.Load("data\\stg4\\Rescued.stg4_668"));
    CHECK(rescued.m_vBlockLayer.At(rescued.CellIndex(6, 6)).m_sGraphic == 8);
    CHECK_FALSE(IsWindow(g_hMainWnd));
}

TEST_CASE("a fault with nothing to save closes at once, and only once")
{
    RunningEditor editor(true);
    MessageBoxAnswerer answerer(IDOK);
    // Two requests before any message is served, as when one fault follows another; a single box
    // shows that the second adds nothing. The stage is unchanged, so no question about saving
    // comes.
    RequestMainWindowClose();
    RequestMainWindowClose();
    fixture::Pump();
    const std::vector<AnsweredBox> boxes = MessageBoxesOf(answerer);
    REQUIRE(boxes.size() == 1);
    CHECK(boxes[0].text == "エラーが発生したため、エディターを終了します。\n詳しくは Report_Editor.txt を見て下さい。");
    CHECK_FALSE(IsWindow(g_hMainWnd));
}
