// The stage edit window: its resources, the state of its menu items, clearing layers, closing
// with a changed stage, the wheel, the layer switch and the tool windows.
#include "editor/app/StageEditWindow.h"

#include "editor/app/StageCommands.h"
#include "tests/editor/app/EditorFixture.h"
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

#include <set>

namespace {

// Answers the save and clear questions by caption; the editor's own windows get a harmless id.
struct Answers {
    MessageBoxAnswerer answerer;
    explicit Answers(int answer)
    {
        // The handler keeps its own copy of the answer. rfind from position 0 works as a
        // starts-with test, so a window whose caption begins with the editor's name gets 0 and any
        // other dialog gets the chosen button.
        answerer.SetDialogHandler([answer](HWND dialog) {
            char caption[64] = "";
            GetWindowTextA(dialog, caption, sizeof caption);
            return std::string(caption).rfind("Tarvell4", 0) == 0 ? 0 : answer;
        });
    }
};

bool MenuEnabled(WORD id)
{
    const UINT state = GetMenuState(g_pStageEditWindow->m_hMenu, id, MF_BYCOMMAND);
    // GetMenuState reports a missing item as -1, which has all bits set and would otherwise pass
    // for a greyed one.
    REQUIRE(state != UINT(-1));
    return !(state & (MF_GRAYED | MF_DISABLED));
}

bool MenuChecked(WORD id) { return (GetMenuState(g_pStageEditWindow->m_hMenu, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

bool ButtonEnabled(WORD id)
{
    return SendMessageA(g_pStageEditWindow->m_hToolbar, TB_ISBUTTONENABLED, id, 0) != 0;
}

// A tool window for the tests: an empty modeless dialog (the input dialog's template).
class FakeToolWindow : public DLG_CLASS {
public:
    explicit FakeToolWindow(cStageEditWindow& owner) : DLG_CLASS(102, &owner, 1, &g_WndManager)
    {
        // A dialog procedure is a plain callback that carries no object, so the window leaves
        // itself here for StaticDlgProc to pass on. Each new window overwrites the pointer.
        s_lpInstance = this;
        m_lpDlgProc = StaticDlgProc;
    }
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
    }
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override { return WndProc(hwnd, msg, wParam, lParam); }
    // Counts instead of painting, so a test can tell how often a redraw reached the window.
    void Draw() override { ++m_nDraws; }
    static FakeToolWindow* s_lpInstance;
    int m_nDraws = 0;
};
FakeToolWindow* FakeToolWindow::s_lpInstance = nullptr;

// The tool number is ignored, as all tools get the same dialog. The new object passes to the
// caller; nothing here deletes it.
DLG_CLASS* MakeFakeToolWindow(int, cStageEditWindow& owner) { return new FakeToolWindow(owner); }

struct ToolWindowsScope {
    ToolWindowsScope() { cStageEditWindow::SetToolWindowMaker(MakeFakeToolWindow); }
    ~ToolWindowsScope() { cStageEditWindow::SetToolWindowMaker(nullptr); }
};

bool Visible(int tool)
{
    DLG_CLASS* window = g_pStageEditWindow->ToolWindowAt(tool);
    // Fails the test before a missing window is dereferenced, for instance when CreateToolWindows
    // has not run yet.
    REQUIRE(window);
    return IsWindowVisible(window->m_hWnd) != 0;
}

} // namespace

TEST_CASE("the window's resources hold the ids its code uses")
{
    const std::vector<unsigned> ids = DialogTemplateIds(kStageEditDialogId);
    for (unsigned id : {1006u, 1008u, 1009u}) {
        CAPTURE(id);
        CHECK(std::find(ids.begin(), ids.end(), id) != ids.end());
    }

    // The null module name means the running program, so the menu has to be linked into the test
    // program itself.
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kStageEditMenuId));
    REQUIRE(menu);
    for (WORD id : {40079, 40074, 40129, 40063, 40064, 40122, 40062, 40131, 40061, 40130, 40076, 40077, 40052, 40053,
                    40054, 40055, 40056, 40057, 40058, 40059, 40161, 40013, 40083, 40084, 40085, 40060, 40148, 40149,
                    40150}) {
        CAPTURE(id);
        CHECK(GetMenuState(menu, id, MF_BYCOMMAND) != UINT(-1));
    }
    // Labels before the shortcut column.
    for (const auto& [id, label] : {std::pair<WORD, std::string>{40079, "ステージの新規作成(&N)"},
                                    {40013, "ステージの設定(&E)"}, {40085, "ステージオプション(&O)"}}) {
        CAPTURE(id);
        char text[128] = "";
        GetMenuStringA(menu, id, text, sizeof text, MF_BYCOMMAND);
        // The shortcut follows a tab in the menu text. Without a tab, find returns npos and substr
        // keeps the whole label.
        CHECK(std::string(text).substr(0, std::string(text).find('\t')) == label);
    }
    // A menu that is attached to no window is not freed with one, so it is destroyed by hand.
    DestroyMenu(menu);

    HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kStageEditAcceleratorId));
    REQUIRE(table);
    // More room than the 15 expected keys, so extra entries would show up in the count and not be
    // cut off.
    ACCEL keys[32];
    const int count = CopyAcceleratorTableA(table, keys, 32);
    const BYTE ctrl = FVIRTKEY | FCONTROL;
    const std::set<std::tuple<int, int, int>> expected = {
        {ctrl, 'C', 40001},         {ctrl, 'D', 40162},        {ctrl, 'G', 40133},     {ctrl, 'I', 40002},
        {ctrl, 'N', 40003},         {ctrl, 'O', 40004},        {ctrl, 'S', 40005},     {ctrl, 'T', 40006},
        {ctrl, 'V', 40007},         {FVIRTKEY, VK_DELETE, 40008}, {FVIRTKEY, VK_F5, 40165},
        {FVIRTKEY, VK_SPACE, 40163}, {ctrl, 'X', 40009},        {ctrl, 'Y', 40010},     {ctrl, 'Z', 40011},
    };
    std::set<std::tuple<int, int, int>> read;
    // The 0x80 bit marks the last entry of an accelerator table and says nothing about the key, so
    // it is masked out before comparing.
    for (int i = 0; i < count; ++i)
        read.insert({keys[i].fVirt & ~0x80, keys[i].key, keys[i].cmd});
    // The count is checked beside the set because a set would swallow a key that is listed twice.
    CHECK(count == 15);
    CHECK(read == expected);
}

TEST_CASE("menu items and buttons are greyed without a stage and while their window is not built")
{
    struct Row {
        WORD id;
        bool withoutStage, withStage;
    };
    // Undo and redo stay grey with a stage: the history is empty.
    const Row menuRows[] = {
        {40079, true, true},   {40074, true, true},   {40130, false, true},  {40077, false, true},
        {40076, false, true},  {40129, true, true},   {40083, false, true},  {40084, false, true},
        {40052, false, false}, {40053, false, false}, {40054, false, true},  {40055, false, true},
        {40056, false, true},  {40161, false, true},  {40057, false, true},  {40058, false, true},
        {40059, false, true},  {40148, false, true},  {40149, false, true},  {40150, false, true},
        {40013, false, true},  {40085, false, true},  {40060, false, true},  {40131, true, true},
        {40063, false, false}, {40064, false, false}, {40122, true, true},   {40062, false, false},
        {40061, false, false},
    };
    const Row buttonRows[] = {
        {40079, true, true},   {40074, true, true},   {40077, false, true}, {40052, false, false},
        {40053, false, false}, {40048, false, true},  {40049, false, true}, {40050, false, true},
        {40081, false, true},  {40134, true, true},
    };
    for (bool withStage : {false, true}) {
        CAPTURE(withStage);
        // Each round gets an editor of its own, so the states are those right after start, with or
        // without a stage.
        RunningEditor editor(withStage);
        for (const Row& row : menuRows) {
            CAPTURE(row.id);
            CHECK(MenuEnabled(row.id) == (withStage ? row.withStage : row.withoutStage));
        }
        for (const Row& row : buttonRows) {
            CAPTURE(row.id);
            CHECK(ButtonEnabled(row.id) == (withStage ? row.withStage : row.withoutStage));
        }
        // The block layer is the current one at the start, so its menu item carries the mark and
        // the character layer's does not.
        CHECK(MenuChecked(40054));
        CHECK_FALSE(MenuChecked(40055));
        DialogDriver(*editor.window).Screenshot(withStage ? "stage_edit_window" : "stage_edit_window_no_stage");
    }
}

TEST_CASE("a command whose window is connected later becomes available with it")
{
    RunningEditor editor(true);
    // Static, because a lambda without captures can reach it. It is set to 0 explicitly, since a
    // static keeps its value if the test runs again in the same process.
    static int s_runs = 0;
    s_runs = 0;
    REQUIRE(ConnectStageCommand(40062, [](cStageEditWindow&, int) { ++s_runs; }));
    // Connecting alone does not promise a changed menu: the item is checked after the state has
    // been worked out anew.
    editor.window->UpdateMenuState();
    CHECK(MenuEnabled(40062));
    editor.Command(40062);
    CHECK(s_runs == 1);
    // Takes the handler out again, which also keeps it from being called in later tests.
    ConnectStageCommand(40062, nullptr);
    editor.window->UpdateMenuState();
    CHECK_FALSE(MenuEnabled(40062));
    // The command is sent although its item is grey, as a greyed menu does not stop a message.
    // Without a handler it must do nothing, so the count stays at 1.
    editor.Command(40062);
    CHECK(s_runs == 1);
    CHECK_FALSE(ConnectStageCommand(40999, nullptr));
}

TEST_CASE("clearing a layer asks first; Yes is one undo step, No changes nothing")
{
    struct Case {
        WORD command;
        int answer;
        int undoSteps;
        bool blockLeft;
    } cases[] = {
        {40057, IDYES, 1, false},
        {40057, IDNO, 0, true},
        {40161, IDYES, 1, false},
        {40058, IDYES, 1, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.command);
        CAPTURE(c.answer);
        RunningEditor editor(true);
        const int block = g_Stage.CellIndex(2, 3);
        REQUIRE(g_Stage.m_vBlockLayer.At(block).m_sGraphic == 5);
        Answers answers(c.answer);
        editor.Command(c.command);
        const std::vector<AnsweredBox> boxes = MessageBoxesOf(answers.answerer);
        REQUIRE(boxes.size() == 1);
        CHECK(boxes[0].caption == "データクリアの確認");
        CHECK(g_EditState.m_nUndoCount == c.undoSteps);
        // Answering No must not mark the stage as changed, or closing it would ask about saving
        // for no reason.
        CHECK(g_EditState.g_bStageModified == (c.answer == IDYES));
        CHECK((g_Stage.m_vBlockLayer.At(block).m_sGraphic == 5) == c.blockLeft);
        CHECK(MenuEnabled(40052) == (c.undoSteps > 0));
        // After a No there is no step to take back, so the undo part is left out.
        if (c.undoSteps == 0)
            continue;
        // Undo has to bring the 5 back where it was cleared, and for 40058 leave it as it was.
        editor.Command(40052);
        CHECK(g_Stage.m_vBlockLayer.At(block).m_sGraphic == 5);
        CHECK(MenuEnabled(40053));
    }
}

TEST_CASE("closing the window with a changed stage asks; Cancel keeps the editor running")
{
    struct Case {
        int answer;
        bool running;
        bool saved;
    } cases[] = {{IDCANCEL, true, false}, {IDNO, false, false}, {IDYES, false, true}};
    for (const Case& c : cases) {
        CAPTURE(c.answer);
        RunningEditor editor(true);
        const Bytes before = ReadFileBytes(kFixtureStagePath);
        g_EditState.g_bStageModified = 1;
        // Differs from the file on disk, so a save shows up as changed bytes and no save as equal
        // ones.
        g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(4, 4)).m_sGraphic = 7;
        Answers answers(c.answer);
        SendMessageA(editor.window->m_hWnd, WM_CLOSE, 0, 0);
        // Works off the messages the close leaves in the queue, so the main window is checked only
        // once the shutdown has run.
        fixture::Pump();
        const std::vector<AnsweredBox> boxes = MessageBoxesOf(answers.answerer);
        // Saving a stage without a player warns after the question; the busy popup says nothing.
        REQUIRE(!boxes.empty());
        CHECK(boxes[0].caption == "保存確認");
        CHECK(boxes[0].text == "ステージが変更された可能性があります。\n保存しますか？");
        CHECK((IsWindow(g_hMainWnd) != 0) == c.running);
        // Only Yes writes the file. No closes without saving, and Cancel neither saves nor closes.
        CHECK((ReadFileBytes(kFixtureStagePath) != before) == c.saved);
    }
}

TEST_CASE("closing a changed stage asks first, and Cancel keeps it open")
{
    RunningEditor editor(true);
    g_EditState.g_bStageModified = 1;
    Answers answers(IDCANCEL);
    editor.Command(40130);
    fixture::Pump();
    REQUIRE(MessageBoxesOf(answers.answerer).size() == 1);
    CHECK(g_EditState.g_bStageOpen == 1);
    CHECK(g_EditState.m_strStagePath == kFixtureStagePath);

    // The first question is cleared and the answer switched to No, so the same command now goes
    // through.
    answers.answerer.Clear();
    answers.answerer.SetDialogHandler([](HWND) { return IDNO; });
    // The handle is taken before the command, because the window and its object are replaced while
    // it runs.
    const HWND closedWindow = editor.window->m_hWnd;
    editor.Command(40130);
    fixture::Pump();
    CHECK(g_EditState.g_bStageOpen == 0);
    CHECK(g_EditState.m_strStagePath.empty());
    CHECK(g_EditState.g_bStageModified == 0);
    REQUIRE(g_pStageEditWindow);
    // The closed stage's window is gone and a new one stands in its place (the new object may
    // well sit at the freed one's address).
    CHECK_FALSE(IsWindow(closedWindow));
    CHECK(IsWindow(g_pStageEditWindow->m_hWnd));
    // With no stage open there is nothing to close, so the new window starts with the item greyed.
    CHECK_FALSE(MenuEnabled(40130));
}

TEST_CASE("a wheel turn scrolls |delta| / 120 cells, away from the user toward the start")
{
    struct Case {
        int delta, steps;
    } cases[] = {{120, -1}, {-120, 1}, {240, -2}, {-240, 2}, {60, 0}, {-360, 3}};
    // The division drops the remainder, so half a notch of 60 scrolls nothing, and the sign is
    // turned round: -360 / 120 becomes 3 cells forward.
    for (const Case& c : cases) {
        CAPTURE(c.delta);
        CHECK(WheelSteps(c.delta) == c.steps);
    }

    RunningEditor editor(true);
    g_Stage.m_nWheelDirection = 1;
    // The turn travels in the upper word of wParam. WORD(-240) is 65296 there and has to be read
    // back as a signed value to give 2 cells down.
    SendMessageA(editor.window->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-240)), 0);
    CHECK(editor.window->m_nScrollY == 2);
    CHECK(editor.window->m_VScroll.GetPos() == 2);
    // One notch back from 2 leaves 1, so the steps add to the current position and do not replace
    // it.
    SendMessageA(editor.window->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(120)), 0);
    CHECK(editor.window->m_nScrollY == 1);
    // With the direction set to 0 the same turn moves the view sideways, from 0 to 2.
    g_Stage.m_nWheelDirection = 0;
    SendMessageA(editor.window->m_hWnd, WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-240)), 0);
    CHECK(editor.window->m_nScrollX == 2);
}

TEST_CASE("the tool windows show by layer and View flag, and fold away with the window")
{
    // Declared before the editor, so the maker is in place when the editor starts and is taken
    // away only after the editor is gone.
    ToolWindowsScope tools;
    RunningEditor editor(true);
    // Entries for tool windows start at 1, hence the offset. The flags are set before
    // CreateToolWindows so that the new windows come up by them.
    g_EditConfig.m_WindowPos[1 + kToolStageBlocks].m_bShown = 1;
    g_EditConfig.m_WindowPos[1 + kToolCommonBlocks].m_bShown = 1;
    g_EditConfig.m_WindowPos[1 + kToolCharaGroup].m_bShown = 1;
    editor.window->CreateToolWindows();
    CHECK(Visible(kToolCommonBlocks));
    CHECK(Visible(kToolStageBlocks));
    CHECK_FALSE(Visible(kToolCommonCharas));
    // Its flag is on, but the window belongs to the character layer and the block layer is
    // current. Both have to agree before it shows.
    CHECK_FALSE(Visible(kToolCharaGroup));

    SendMessageA(editor.window->m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    CHECK(g_EditState.m_nLayer == kLayerChara);
    CHECK(MenuChecked(40055));
    CHECK_FALSE(Visible(kToolStageBlocks));
    CHECK(Visible(kToolCommonCharas));
    CHECK(Visible(kToolStageCharas));
    CHECK(Visible(kToolCharaGroup));

    editor.Command(40149);  // the stage palettes' View flag off
    CHECK_FALSE(MenuChecked(40149));
    CHECK_FALSE(Visible(kToolStageCharas));
    CHECK(Visible(kToolCommonCharas));
    // The flag covers the stage palettes of all layers, so the item palette is switched off too
    // although its layer is not the current one.
    CHECK(g_EditConfig.m_WindowPos[1 + kToolStageItems].m_bShown == 0);

    editor.window->HideAll();
    CHECK_FALSE(IsWindowVisible(editor.window->m_hWnd));
    CHECK_FALSE(Visible(kToolCommonCharas));
    // Brings back only what layer and flags allow: the stage characters, switched off above, stay
    // hidden.
    editor.window->ShowLayerPalettes();
    CHECK(IsWindowVisible(editor.window->m_hWnd));
    CHECK(Visible(kToolCommonCharas));
    CHECK(Visible(kToolCharaGroup));
    CHECK_FALSE(Visible(kToolStageCharas));

    auto* group = static_cast<FakeToolWindow*>(editor.window->ToolWindowAt(kToolCharaGroup));
    const int draws = group->m_nDraws;
    editor.window->RedrawLayerPalettes();
    // Exactly one more, so a palette is neither skipped nor drawn twice.
    CHECK(group->m_nDraws == draws + 1);
}

TEST_CASE("a change reported by an entry editor gives the pen the edited palette entry")
{
    RunningEditor editor(true);
    g_Stage.m_vBlockPalette.At(1).m_strName = "石";
    g_Stage.m_vBlockPalette.At(1).m_sGraphic = 9;
    // The pen was taken from palette entry 1, so this is the entry whose edited values it has to
    // receive.
    g_EditState.m_nPatternFirst = 1;
    g_EditState.m_nEntryEditSource = kEditStagePaletteEntry;
    // Moves to another layer but keeps blocks as the layer to return to, so the report below has a
    // layer switch to undo.
    g_EditState.SetLayerKeepReturn(kLayerItem);
    REQUIRE(g_EditState.m_nReturnLayer == kLayerBlock);
    editor.window->OnBlockEdited();
    CHECK(g_EditState.m_vBlockPattern.At(0).m_strName == "石");
    CHECK(g_EditState.m_vBlockPattern.At(0).m_sGraphic == 9);
    CHECK(g_EditState.m_nLayer == kLayerBlock);

    // A project default is no palette entry the pen could come from, so the report leaves the
    // layer at items and does not return to blocks.
    g_EditState.m_nEntryEditSource = kEditProjectDefault;
    g_EditState.SetLayerKeepReturn(kLayerItem);
    editor.window->OnItemEdited();
    CHECK(g_EditState.m_nLayer == kLayerItem);
}
