// Item editors of record lists under Wine: the sword positions edited in an item editor that
// answers by itself, with its refills, insertions, refusals, hide modes, editor slot and the
// editor that cannot be made.
#include "tests/editor/controls/ListPages.h"
#include "tests/support/MessageBoxHook.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {
// A sword type with positions whose display times are 1, 2, …, count.
cCheckedVector<cEdSwordType> OneSwordType(int count)
{
    // The display time doubles as a record's identity: row i starts with time i + 1, so
    // OneSwordType(3) holds 1, 2, 3 and a later insertion or overwrite shows up in Times().
    cCheckedVector<cEdSwordType> types(1);
    types[0].m_vPositions.assign(static_cast<std::size_t>(count), cEdSwordPos());
    for (int i = 0; i < count; ++i)
        types[0].m_vPositions[std::size_t(i)].m_nTime = i + 1;
    return types;
}

// Reduces the positions to their times, so that one comparison covers both the number of records
// and their order.
std::vector<int> Times(const cCheckedVector<cEdSwordPos>& positions)
{
    std::vector<int> times;
    for (const cEdSwordPos& position : positions)
        times.push_back(position.m_nTime);
    return times;
}

// Sends the page the notification a list box gives its parent, with no mouse input, so the row
// must already be chosen through SelectRows. SendMessage returns only when the page has handled
// it, so the checks that follow see the finished edit.
void DoubleClick(DialogDriver& d)
{
    SendMessageA(d.m_Dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(kSwordPosListId, LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(d.Item(kSwordPosListId)));
}

// The item editor edits the position at the list's current row.
void EditCurrentTime(SwordTypePage& page, int time)
{
    // The row is looked up when the editor runs, not here, so in an insertion the time goes into
    // the record that is current by then. FakeItemEditor calls this only when its answer is IDOK,
    // and Reset clears it, so Reset has to come first.
    FakeItemEditor::s_Edit = [&page, time] {
        page.m_Buffer.m_vPositions.At(page.Positions().GetCurIndex()).m_nTime = time;
    };
}

// The texts of the message boxes answered (the answerer also sees the page when it comes back).
std::vector<std::string> MessageTexts(const MessageBoxAnswerer& answerer)
{
    std::vector<std::string> texts;
    for (const AnsweredBox& box : answerer.Boxes())
        if (!box.text.empty())
            texts.push_back(box.text);
    return texts;
}

// The database and the manager are declared before the page because the page is built on both and
// must be destroyed before them. The window is not open yet: each test makes its own OpenDialog
// afterwards, which therefore ends first.
struct OpenSwordPage {
    explicit OpenSwordPage(int positions) : m_vDatabase(OneSwordType(positions)), m_Page(m_vDatabase, &m_Manager)
    {
        // The beep count and the fake editor's settings are static and outlive a test, so each
        // page starts them afresh.
        g_nBeeps = 0;
        FakeItemEditor::Reset(IDOK);
    }
    cCheckedVector<cEdSwordType> m_vDatabase;
    cWndManager m_Manager;
    SwordTypePage m_Page;
};
}

TEST_CASE("a double click on the blank row opens no editor")
{
    OpenSwordPage p(2);
    OpenDialog open(p.m_Page);
    DialogDriver& d = open.Driver();
    // Two records fill rows 0 and 1, so row 2 is the blank row.
    SelectRows(d, kSwordPosListId, {2}, 2);
    DoubleClick(d);
    d.Click(kEditButton);
    CHECK(FakeItemEditor::s_nOpened == 0);
    // The operation is noted as an edit even though no editor opened.
    CHECK(p.m_Page.Positions().m_nLastOp == kListEdit);
    // Called directly with hide mode 1, the refusal must come before any window is hidden.
    CHECK(p.m_Page.Positions().EditItem(p.m_Page.m_lpEditor, kItemEditorDialog, &p.m_Manager, 1, 1) == 0);
    CHECK(IsWindowVisible(p.m_Page.m_hWnd));  // nothing was hidden
}

TEST_CASE("OK refills the list at the same row and top row; Cancel leaves the rows as they were")
{
    OpenSwordPage p(20);
    OpenDialog open(p.m_Page);
    DialogDriver& d = open.Driver();
    SwordTypePage& page = p.m_Page;
    HWND list = d.Item(kSwordPosListId);
    // Five single steps bring row 5 to the top. Row 8 is then already in view, so moving the caret
    // there should not scroll; the REQUIRE below makes sure of it.
    for (int i = 0; i < 5; ++i)
        SendMessageA(list, WM_VSCROLL, SB_LINEDOWN, 0);
    SelectRows(d, kSwordPosListId, {8}, 8);
    REQUIRE(SendMessageA(list, LB_GETTOPINDEX, 0, 0) == 5);

    bool slotHeldEditor = false, anchoredOnList = false;
    // The slot and the anchor can only be examined while the editor is up, because the slot is
    // empty again once the editor has ended.
    FakeItemEditor::s_Observe = [&](FakeItemEditor& editor) {
        slotHeldEditor = page.m_lpEditor == &editor;
        anchoredOnList = editor.m_lpAnchorCtrl == &page.Positions() && editor.m_bCenter == 1;
    };
    EditCurrentTime(page, 42);
    DoubleClick(d);
    CHECK(FakeItemEditor::s_nOpened == 1);
    CHECK(slotHeldEditor);
    CHECK(anchoredOnList);
    CHECK(page.m_lpEditor == nullptr);
    // Row 8 started with time 9; the new text shows that the row was refilled after OK.
    CHECK(d.Items(kSwordPosListId)[8] == "前(0,0) 横0 縦0 時間42");
    CHECK(SelectedRows(d, kSwordPosListId) == std::vector<int>{8});
    CHECK(SendMessageA(list, LB_GETTOPINDEX, 0, 0) == 5);
    CHECK(page.m_vWork[0].m_vPositions[8].m_nTime == 42);  // the page stored the sword type
    CHECK(page.Positions().m_nLastOp == kListEdit);

    // Cancel: no refill, so a change the rows do not show yet stays unshown.
    FakeItemEditor::Reset(0);
    // Written straight into the edit buffer behind the list's back: a refill would show 7 in the
    // row, and a StoreEdit would carry 7 into m_vWork. Both must still say 42 after Cancel.
    page.m_Buffer.m_vPositions[8].m_nTime = 7;
    d.Click(kEditButton);
    CHECK(FakeItemEditor::s_nOpened == 1);
    CHECK(page.m_lpEditor == nullptr);
    CHECK(d.Items(kSwordPosListId)[8] == "前(0,0) 横0 縦0 時間42");
    CHECK(page.m_vWork[0].m_vPositions[8].m_nTime == 42);
}

TEST_CASE("insert and edit: Cancel leaves the records and the current row; OK inserts before the same record")
{
    OpenSwordPage p(3);
    OpenDialog open(p.m_Page);
    DialogDriver& d = open.Driver();
    SwordTypePage& page = p.m_Page;
    // Two rows are selected with the caret on row 1, so the checks can tell the current row, which
    // stays selected, from the rest of the selection.
    SelectRows(d, kSwordPosListId, {0, 1}, 1);

    FakeItemEditor::Reset(0);
    // With the answer 0 the fake editor never runs this edit, so 99 must not turn up among the
    // records.
    EditCurrentTime(page, 99);
    d.Click(kInsertButton);
    CHECK(FakeItemEditor::s_nOpened == 1);
    CHECK(Times(page.m_Buffer.m_vPositions) == std::vector<int>{1, 2, 3});
    CHECK(page.Positions().GetCurIndex() == 1);
    CHECK(SelectedRows(d, kSwordPosListId) == std::vector<int>{1});
    CHECK(page.Positions().m_nLastOp == kListInsert);
    CHECK(page.m_lpEditor == nullptr);

    FakeItemEditor::Reset(IDOK);
    // The record is inserted before the editor opens, so the edit lands in the new record and not
    // in the one with time 2. The first pass gives 1, 99, 2, 3 with the record of time 2 still
    // current, now at row 2; the second puts 98 before it and leaves it at row 3.
    EditCurrentTime(page, 99);
    d.Click(kInsertButton);
    EditCurrentTime(page, 98);
    d.Click(kInsertButton);
    CHECK(Times(page.m_Buffer.m_vPositions) == std::vector<int>{1, 99, 98, 2, 3});
    CHECK(page.Positions().GetCurIndex() == 3);
    CHECK(SelectedRows(d, kSwordPosListId) == std::vector<int>{3});
    CHECK(Times(page.m_vWork[0].m_vPositions) == std::vector<int>{1, 99, 98, 2, 3});
    CHECK(page.Positions().m_nLastOp == kListInsert);
}

TEST_CASE("insert and edit on a full list is refused, opens nothing and reports no change")
{
    // A list of 99 positions is full, so one more is refused with a beep.
    OpenSwordPage p(99);
    OpenDialog open(p.m_Page);
    SwordTypePage& page = p.m_Page;
    open.Driver().Click(kInsertButton);
    CHECK(g_nBeeps == 1);
    // The return value 0 is what keeps the page from calling StoreEdit after a refused insertion.
    CHECK(page.Positions().InsertAndEdit(page.m_lpEditor, kItemEditorDialog, &p.m_Manager, 0, 1) == 0);
    CHECK(g_nBeeps == 2);
    CHECK(FakeItemEditor::s_nOpened == 0);
    CHECK(page.m_Buffer.m_vPositions.size() == 99);
}

TEST_CASE("hide mode 1 hides the registered windows and mode 2 disables them while the editor runs")
{
    struct Case {
        const char* name;
        int hideMode;
        int answer;
    } cases[] = {
        {"hidden, OK", 1, IDOK},
        {"hidden, Cancel", 1, 0},
        {"disabled, OK", 2, IDOK},
        {"disabled, Cancel", 2, 0},
        {"left as they are", 0, IDOK},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        OpenSwordPage p(3);
        // A second window of the same manager shows that the hide mode reaches beyond the page
        // that opens the editor.
        BindingTestPage other(kFilePage, &p.m_Manager, nullptr);
        OpenDialog openOther(other);
        OpenDialog open(p.m_Page);
        p.m_Page.m_nHideMode = c.hideMode;
        // Reset also clears s_Observe, so it has to run before the observer is set.
        FakeItemEditor::Reset(c.answer);
        bool visible = true, enabled = true;
        FakeItemEditor::s_Observe = [&](FakeItemEditor&) {
            visible = IsWindowVisible(other.m_hWnd) && IsWindowVisible(p.m_Page.m_hWnd);
            enabled = IsWindowEnabled(other.m_hWnd);
        };
        open.Driver().Click(kEditButton);
        REQUIRE(FakeItemEditor::s_nOpened == 1);
        // Each mode changes one state only: mode 1 gives visible false and enabled true, mode 2
        // the reverse, and mode 0 leaves both true.
        CHECK(visible == (c.hideMode != 1));
        CHECK(enabled == (c.hideMode != 2));
        // Whatever the answer was, the windows must be shown and enabled again once the editor has
        // ended.
        CHECK(IsWindowVisible(other.m_hWnd));
        CHECK(IsWindowVisible(p.m_Page.m_hWnd));
        CHECK(IsWindowEnabled(other.m_hWnd));
        CHECK(p.m_Page.m_lpEditor == nullptr);
    }
}

TEST_CASE("an editor that cannot be made is reported as out of memory and touches no record")
{
    OpenSwordPage p(3);
    OpenDialog open(p.m_Page);
    SwordTypePage& page = p.m_Page;
    // Hide mode 1 makes the visibility check below meaningful: the page must be on screen after
    // the failure too.
    page.m_nHideMode = 1;
    // AttachControls installs the fake editor's factory when the dialog opens, so this replacement
    // has to come after OpenDialog.
    page.Positions().SetItemEditor([](const ItemEditorArgs&) -> DLG_CLASS* { return nullptr; });
    MessageBoxAnswerer answerer(IDOK);
    open.Driver().Click(kEditButton);
    CHECK(MessageTexts(answerer) == std::vector<std::string>{"メモリが不足しています！"});
    CHECK(page.m_lpEditor == nullptr);
    CHECK(IsWindowVisible(page.m_hWnd));

    // Emptied so that the next comparison sees only the box of the direct insertion.
    answerer.Clear();
    CHECK(page.Positions().InsertAndEdit(page.m_lpEditor, kItemEditorDialog, &p.m_Manager, 0, 1) == 0);
    CHECK(MessageTexts(answerer) == std::vector<std::string>{"メモリが不足しています！"});
    // A failed insertion must leave no new record behind, neither in the edit buffer nor in the
    // stored sword type.
    CHECK(Times(page.m_Buffer.m_vPositions) == std::vector<int>{1, 2, 3});
    CHECK(Times(page.m_vWork[0].m_vPositions) == std::vector<int>{1, 2, 3});
}
