// The record lists of the database pages and of the bitmap converter on real list boxes under
// Wine, each in a test page with its page's ids: rows and numbering, the limits of each list,
// the keys and commands of the entry lists, the sword positions inside the sword-type buffer.
#include "tests/editor/controls/ListPages.h"
#include "tests/editor/controls/RecordFixture.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {
// The text of the blank row that ends each list. It stands for no record, so Items() gives one
// entry more than the records shown.
const std::string kDashes(64, '-');

// The page of each record type.
template <typename T>
struct PageOf;
// The general PageOf has no body, so using a record type without a specialisation fails to compile
// instead of opening a wrong page.
template <>
struct PageOf<cEdCharaEffect> {
    static constexpr WORD dialog = kCharaEffectPage, list = kCharaEffectListId;
};
template <>
struct PageOf<cEdScrEffect> {
    static constexpr WORD dialog = kScrEffectPage, list = kScrEffectListId;
};
template <>
struct PageOf<cEdPicture> {
    static constexpr WORD dialog = kPicturePage, list = kPictureListId;
};
template <>
struct PageOf<cEdSound> {
    static constexpr WORD dialog = kSoundPage, list = kSoundListId;
};

// A key pressed in the list box: the list's key handling of a modal dialog.
template <typename T>
void PressKey(CTRL_LIST_CLASS<T>& list, WPARAM key, int ctrl)
{
    // The key goes straight to OnKey and not through the message queue. `ctrl` is 1 when Ctrl
    // counts as held and 0 when not.
    SetFocus(list.m_hWnd);
    list.OnKey(key, 0, ctrl);
}

void Command(DialogDriver& d, WORD id)
{
    // A notification code of 0 and no control handle make this look like a menu command, not a
    // button or list notice.
    SendMessageA(d.m_Dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

// The page of T with `count` records named r0, r1, ….
template <typename T>
struct OpenEntryPage {
    // Record 0 exists but is not shown in these lists, so `count` records give count - 1 numbered
    // rows and row i stands for record i + 1. The database and the manager are declared before
    // m_Page because its constructor takes both.
    explicit OpenEntryPage(int count)
        : m_vDatabase(Named<T>(count, "r")), m_Page(PageOf<T>::dialog, PageOf<T>::list, m_vDatabase, &m_Manager)
    {
        // The beep counter is shared by all tests, so it starts from zero here and a test counts
        // just its own refusals.
        g_nBeeps = 0;
        BoundIds ids;
        ids.Add(m_Page.m_List, "list").Add(kNewButton, "新規").Add(kClearButton, "クリア").Add(kCountButton, "データ数");
        CheckBoundIds(PageOf<T>::dialog, ids);
    }
    // Reads the page's working copy. Edits land there first, and m_vDatabase keeps the old records
    // until the store.
    std::vector<std::string> Work() const { return Names(m_Page.m_vWork); }

    cCheckedVector<T> m_vDatabase;
    cWndManager m_Manager;
    EntryPage<T> m_Page;
};
}

TEST_CASE_TEMPLATE("an entry list of two records shows one row and the blank row; counts 0 and 1000 are refused", T,
                   cEdCharaEffect, cEdScrEffect, cEdPicture, cEdSound)
{
    // Two records are the hidden r0 and the shown r1, hence the single numbered row.
    OpenEntryPage<T> p(2);
    OpenDialog open(p.m_Page);
    DialogDriver& d = open.Driver();
    CHECK(d.Items(PageOf<T>::list) == std::vector<std::string>{"1 r1", kDashes});
    // Opening the page already loads the first shown record into the edit buffer.
    CHECK(p.m_Page.m_Buffer.m_strName == "r1");
    // The count asked for is that of shown records, from 1 to 999. Each answer outside it costs
    // one beep and leaves the records alone.
    for (int count : {0, 1000}) {
        p.m_Page.m_nCountAnswer = count;
        d.Click(kCountButton);
    }
    CHECK(g_nBeeps == 2);
    CHECK(p.Work() == std::vector<std::string>{"r0", "r1"});
    // An answer of 3 makes three numbered rows, which is four records with the hidden one. The
    // added ones have empty names.
    p.m_Page.m_nCountAnswer = 3;
    d.Click(kCountButton);
    CHECK(d.Items(PageOf<T>::list) == std::vector<std::string>{"1 r1", "2 ", "3 ", kDashes});
    d.Screenshot("EntryList");
}

TEST_CASE_TEMPLATE("at 999 shown records 新規, Ctrl+I and the add command are refused", T, cEdCharaEffect, cEdScrEffect,
                   cEdPicture, cEdSound)
{
    // 1000 records are the hidden one and 999 shown, the largest list allowed. The rows also come
    // to 1000, because the blank row takes the place of the hidden record in the count.
    OpenEntryPage<T> p(1000);
    OpenDialog open(p.m_Page);
    DialogDriver& d = open.Driver();
    d.Click(kNewButton);
    PressKey(p.m_Page.List(), 'I', 1);
    Command(d, 40002);
    CHECK(g_nBeeps == 3);
    CHECK(p.m_Page.m_vWork.size() == 1000);
    CHECK(d.Items(PageOf<T>::list).size() == 1000);
}

TEST_CASE("rows are numbered to the digit count of the shown records")
{
    // The width follows the shown records, not the stored ones: 10 records show 9 rows and need
    // one digit, 11 show 10 and need two, 101 show 100 and need three.
    struct Case {
        int records;
        std::string first, last;
    } cases[] = {
        {10, "1 r1", "9 r9"},
        {11, "01 r1", "10 r10"},
        {101, "001 r1", "100 r100"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.records);
        OpenEntryPage<cEdSound> p(c.records);
        OpenDialog open(p.m_Page);
        std::vector<std::string> rows = open.Driver().Items(kSoundListId);
        // The hidden record and the blank row cancel out, so the number of rows equals the number
        // of records.
        REQUIRE(int(rows.size()) == c.records);
        CHECK(rows.front() == c.first);
        // The last entry is the blank row, so the last record's row is the one before it.
        CHECK(rows[rows.size() - 2] == c.last);
    }
}

TEST_CASE_TEMPLATE("Delete clears the selected records to their defaults and removes none", T, cEdCharaEffect,
                   cEdScrEffect, cEdPicture, cEdSound)
{
    OpenEntryPage<T> p(4);
    OpenDialog open(p.m_Page);
    DialogDriver& d = open.Driver();
    // Rows 0 to 2 are records 1 to 3. Row 3 would be record 4, which does not exist, so Delete has
    // to skip the blank row. The hidden r0 must keep its name as well.
    SelectRows(d, PageOf<T>::list, {0, 1, 2, 3}, 3);  // the blank row too
    PressKey(p.m_Page.List(), VK_DELETE, 0);
    CHECK(p.Work() == std::vector<std::string>{"r0", "", "", ""});
    CHECK(d.Items(PageOf<T>::list) == std::vector<std::string>{"1 ", "2 ", "3 ", kDashes});
    CHECK(Names(p.m_vDatabase) == std::vector<std::string>{"r0", "r1", "r2", "r3"});  // until the store
    d.Store();
    CHECK(Names(p.m_vDatabase) == std::vector<std::string>{"r0", "", "", ""});
    CHECK(g_nBeeps == 0);
}

TEST_CASE_TEMPLATE("cutting the only shown record copies it, is refused and removes nothing", T, cEdCharaEffect,
                   cEdScrEffect, cEdPicture, cEdSound)
{
    OpenEntryPage<T> p(2);
    OpenDialog open(p.m_Page);
    DialogDriver& d = open.Driver();
    // A list must keep at least one shown record. The refusal concerns the removal alone: the
    // clipboard is filled all the same, which the paste below relies on.
    PressKey(p.m_Page.List(), 'X', 1);
    CHECK(g_nBeeps == 1);
    CHECK(p.Work() == std::vector<std::string>{"r0", "r1"});
    CHECK(Names(p.m_Page.List().m_vClipboard) == std::vector<std::string>{"r1"});
    // What it copied pastes before the current row.
    PressKey(p.m_Page.List(), 'V', 1);
    CHECK(d.Items(PageOf<T>::list) == std::vector<std::string>{"1 r1", "2 r1", kDashes});
}

TEST_CASE_TEMPLATE("copying only the blank row empties the clipboard; pasting on the blank row appends", T,
                   cEdCharaEffect, cEdScrEffect, cEdPicture, cEdSound)
{
    OpenEntryPage<T> p(4);
    OpenDialog open(p.m_Page);
    DialogDriver& d = open.Driver();
    WORD id = PageOf<T>::list;
    // Rows 0 and 1 hold r1 and r2.
    SelectRows(d, id, {0, 1}, 1);
    PressKey(p.m_Page.List(), 'C', 1);
    REQUIRE(p.m_Page.List().m_vClipboard.size() == 2);

    // With three shown records row 3 is the blank row. Inserting before it puts the copies at the
    // end, and the first of them, now row 3, becomes the selected row and fills the buffer.
    SelectRows(d, id, {3}, 3);
    PressKey(p.m_Page.List(), 'V', 1);
    CHECK(p.Work() == std::vector<std::string>{"r0", "r1", "r2", "r3", "r1", "r2"});
    CHECK(SelectedRows(d, id) == std::vector<int>{3});
    CHECK(p.m_Page.m_Buffer.m_strName == "r1");

    // Five records are shown by now, so the blank row has moved to row 5. Copying it must drop the
    // earlier r1 and r2, or the next paste would bring them back.
    SelectRows(d, id, {5}, 5);  // the blank row
    PressKey(p.m_Page.List(), 'C', 1);
    CHECK(p.m_Page.List().m_vClipboard.empty());
    SelectRows(d, id, {0}, 0);
    PressKey(p.m_Page.List(), 'V', 1);
    // Six records are the hidden one and five shown: pasting an empty clipboard adds nothing and
    // is not refused with a beep either.
    CHECK(p.Work().size() == 6);
    CHECK(g_nBeeps == 0);
}

namespace {
// Sends the right click at dy dots below the top edge of the list's window; gives the number of
// popup menus that opened.
template <typename T>
std::size_t RightClick(EntryPage<T>& page, int dy)
{
    // WM_CONTEXTMENU carries screen coordinates, so the point is built from the window's screen
    // rectangle. That rectangle includes the border, which is why callers add 2 dots to their row
    // offsets.
    RECT frame;
    GetWindowRect(page.List().m_hWnd, &frame);
    // The menus of earlier clicks are dropped, so the result counts this click alone.
    page.m_vMenus.clear();
    SendMessageA(page.m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(page.List().m_hWnd),
                 MAKELPARAM(frame.left + 10, frame.top + dy));
    DialogDriver::Pump();
    return page.m_vMenus.size();
}
}

TEST_CASE("a right click selects the row under the mouse and opens the list's popup menu")
{
    OpenEntryPage<cEdSound> p(41);
    OpenDialog open(p.m_Page);
    DialogDriver& d = open.Driver();
    CTRL_LIST_CLASS<cEdSound>& list = p.m_Page.List();
    // A fixed height of 12 dots lets the clicks below be worked out as row offsets.
    SendMessageA(list.m_hWnd, LB_SETITEMHEIGHT, 0, 12);

    CHECK(RightClick(p.m_Page, 2) == 1);
    CHECK(SelectedRows(d, kSoundListId) == std::vector<int>{0});
    CHECK(GetFocus() == list.m_hWnd);
    REQUIRE(p.m_Page.m_vMenus.size() == 1);
    CHECK(GetMenuItemID(p.m_Page.m_vMenus[0], 0) == 40038);

    // The list has 40 records and the blank row, enough to scroll five lines down. The hit test
    // must then add the top row to the row under the mouse.
    for (int i = 0; i < 5; ++i)
        SendMessageA(list.m_hWnd, WM_VSCROLL, SB_LINEDOWN, 0);
    REQUIRE(SendMessageA(list.m_hWnd, LB_GETTOPINDEX, 0, 0) == 5);
    Command(d, 1);  // any command ends with RestoreSel: the scrolled top row stays
    CHECK(SendMessageA(list.m_hWnd, LB_GETTOPINDEX, 0, 0) == 5);
    // 26 dots down is (26 - 2) / 12 = 2 rows below the top row 5, which is row 7 and so record 8.
    CHECK(RightClick(p.m_Page, 26) == 1);
    CHECK(SelectedRows(d, kSoundListId) == std::vector<int>{7});
    CHECK(p.m_Page.m_Buffer.m_strName == "r8");

    // A selected row of a multiple selection keeps the selection.
    SelectRows(d, kSoundListId, {7, 8}, 8);
    // The same point hits row 7 again. As it is part of the selection, both rows stay selected,
    // and the buffer holds r8, the record of the clicked row.
    CHECK(RightClick(p.m_Page, 26) == 1);
    CHECK(SelectedRows(d, kSoundListId) == std::vector<int>{7, 8});
    CHECK(p.m_Page.m_Buffer.m_strName == "r8");
}

TEST_CASE("a right click below the blank row selects nothing and opens no menu")
{
    OpenEntryPage<cEdSound> p(3);  // two record rows and the blank row
    OpenDialog open(p.m_Page);
    DialogDriver& d = open.Driver();
    SendMessageA(p.m_Page.List().m_hWnd, LB_SETITEMHEIGHT, 0, 12);
    SelectRows(d, kSoundListId, {1}, 1);
    // 42 dots down is (42 - 2) / 12 = 3, one past the last row 2. The earlier selection has to
    // survive such a click.
    CHECK(RightClick(p.m_Page, 2 + 3 * 12 + 4) == 0);
    CHECK(SelectedRows(d, kSoundListId) == std::vector<int>{1});
    // 30 dots down is (30 - 2) / 12 = 2, the blank row, which can be selected and opens the menu
    // although it has no record.
    CHECK(RightClick(p.m_Page, 2 + 2 * 12 + 4) == 1);  // the blank row is a row
    CHECK(SelectedRows(d, kSoundListId) == std::vector<int>{2});
}

TEST_CASE("rows under the mouse follow the list box's own row height")
{
    OpenEntryPage<cEdSound> p(12);
    OpenDialog open(p.m_Page);
    CTRL_LIST_CLASS<cEdSound>& list = p.m_Page.List();
    SendMessageA(list.m_hWnd, LB_SETITEMHEIGHT, 0, 20);
    RECT frame, row3;
    GetWindowRect(list.m_hWnd, &frame);
    SendMessageA(list.m_hWnd, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&row3));
    // LB_GETITEMRECT answers in client coordinates while SelectAtPoint takes a screen point, so
    // the point is converted before use.
    POINT point = {row3.left + 5, row3.top + 2};
    ClientToScreen(list.m_hWnd, &point);
    CHECK(list.SelectAtPoint(point) == 1);
    // GetCurIndex gives the record, not the row: row 3 is record 4, since record 0 is hidden.
    CHECK(list.GetCurIndex() == 4);  // (y - 2) / 12 would have given row 5
    // The height is still that of row 3, so it is the horizontal position alone that must make the
    // hit test fail.
    POINT outside = {frame.right + 5, point.y};
    CHECK(list.SelectAtPoint(outside) == 0);
}

TEST_CASE("sword types: one row and the blank row, counts 0 and 100 and the hundredth type refused, rows 01 to 10")
{
    // Sword types have no hidden record: row 0 is type 0, shown as number 1. An empty database
    // would leave nothing to edit, so building the page adds one type.
    cCheckedVector<cEdSwordType> database;
    cWndManager manager;
    SwordTypePage page(database, &manager);
    CHECK(database.size() == 1);  // padded to one sword type
    BoundIds ids;
    ids.Add(page.m_TypeList, "sword types").Add(page.m_PosList, "positions");
    for (WORD id : {kNewButton, kClearButton, kCountButton, kInsertButton, kEditButton, kDeleteButton})
        ids.Add(id, "button");
    CheckBoundIds(kSwordTypePage, ids);
    OpenDialog open(page);
    DialogDriver& d = open.Driver();
    g_nBeeps = 0;
    CHECK(d.Items(kSwordTypeListId) == std::vector<std::string>{"1 ", kDashes});
    CHECK(d.Items(kSwordPosListId) == std::vector<std::string>{"前(0,0) 横0 縦0 時間1", kDashes});
    // The limits here are 1 and 99, not the 999 of the entry lists.
    for (int count : {0, 100}) {
        page.m_nCountAnswer = count;
        d.Click(kCountButton);
    }
    CHECK(g_nBeeps == 2);
    page.m_nCountAnswer = 99;
    d.Click(kCountButton);
    d.Click(kNewButton);
    PressKey(page.Types(), 'I', 1);
    CHECK(g_nBeeps == 4);
    CHECK(page.m_vWork.size() == 99);

    // Going from 99 types to 10 also shows that the count may shrink. Ten types still need two
    // digits, so the first row reads 01.
    page.m_nCountAnswer = 10;
    d.Click(kCountButton);
    std::vector<std::string> rows = d.Items(kSwordTypeListId);
    CHECK(rows.front() == "01 ");
    CHECK(rows[9] == "10 ");
}

TEST_CASE("the sword positions are those of the sword type in the edit buffer")
{
    // Each field has a value of its own, so a swapped pair would show in the row's text. Direction
    // 1 reads as 後.
    cCheckedVector<cEdSwordType> database = Named<cEdSwordType>(2, "sword");
    cEdSwordPos back;
    back.m_nDirection = 1;
    back.m_nOffsetX = -8;
    back.m_nOffsetY = 4;
    back.m_nWidth = 32;
    back.m_nHeight = 16;
    back.m_nTime = 3;
    database[0].m_vPositions.assign(4, back);
    cWndManager manager;
    SwordTypePage page(database, &manager);
    OpenDialog open(page);
    DialogDriver& d = open.Driver();
    g_nBeeps = 0;
    CHECK(d.Items(kSwordTypeListId) == std::vector<std::string>{"1 sword0", "2 sword1", kDashes});
    CHECK(d.Items(kSwordPosListId).front() == "後(-8,4) 横32 縦16 時間3");
    // Four positions and the blank row.
    CHECK(d.Items(kSwordPosListId).size() == 5);

    // The fourth position selected, then a sword type with one position: its row 0 is current.
    SelectRows(d, kSwordPosListId, {3}, 3);
    // Choosing another sword type loads it into the buffer and refills the position list. An index
    // of 3 kept from the first type would lie past the single position of this one.
    SelectRows(d, kSwordTypeListId, {1}, 1);
    CHECK(d.Items(kSwordPosListId) == std::vector<std::string>{"前(0,0) 横0 縦0 時間1", kDashes});
    CHECK(SelectedRows(d, kSwordPosListId) == std::vector<int>{0});
    // Positions have no hidden record either, so row and index are the same number here.
    CHECK(page.Positions().GetCurIndex() == 0);

    // Its only position is kept: Delete and "削除" are refused, Ctrl+X copies and is refused.
    PressKey(page.Positions(), VK_DELETE, 0);
    d.Click(kDeleteButton);
    PressKey(page.Positions(), 'X', 1);
    CHECK(g_nBeeps == 3);
    CHECK(page.m_Buffer.m_vPositions.size() == 1);
    CHECK(page.Positions().m_vClipboard.size() == 1);

    // Back on the first sword type, Delete removes the selected positions down to one, and the
    // change reaches the working copy through the sword-type list.
    SelectRows(d, kSwordTypeListId, {0}, 0);
    // All four positions are selected, yet one has to remain. Unlike the entry lists, where Delete
    // clears records in place, this list really removes them.
    SelectRows(d, kSwordPosListId, {0, 1, 2, 3}, 0);
    PressKey(page.Positions(), VK_DELETE, 0);
    CHECK(page.m_Buffer.m_vPositions.size() == 1);
    CHECK(page.m_vWork[0].m_vPositions.size() == 1);
    CHECK(database[0].m_vPositions.size() == 4);  // until the store
}

TEST_CASE("Delete on the sword types clears them to one default position each and removes none")
{
    cCheckedVector<cEdSwordType> database = Named<cEdSwordType>(3, "sword");
    // The middle type gets five positions so that clearing it has something to cut down: it must
    // end with one, not with five cleared ones or none.
    database[1].m_vPositions.assign(5, cEdSwordPos());
    cWndManager manager;
    SwordTypePage page(database, &manager);
    OpenDialog open(page);
    DialogDriver& d = open.Driver();
    // Three types fill rows 0 to 2, so row 3 is the blank row and has to be skipped.
    SelectRows(d, kSwordTypeListId, {0, 1, 2, 3}, 1);
    PressKey(page.Types(), VK_DELETE, 0);
    REQUIRE(page.m_vWork.size() == 3);
    for (const cEdSwordType& type : page.m_vWork) {
        CHECK(type.m_strName.empty());
        CHECK(type.m_vPositions.size() == 1);
    }
    // The position list follows the cleared current type: its one position and the blank row.
    CHECK(d.Items(kSwordPosListId).size() == 2);
}

TEST_CASE("the converter's file list: single selection, paths added once when asked, Clear leaves the blank row")
{
    cCheckedVector<std::string> files;
    cWndManager manager;
    FilePage page(files, &manager);
    OpenDialog open(page);
    DialogDriver& d = open.Driver();
    CTRL_LIST_CLASS<std::string>& list = page.m_List.m_Ctrl;
    CHECK((GetWindowLongA(list.m_hWnd, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) == 0);
    CHECK(d.Items(kConverterFileListId) == std::vector<std::string>{kDashes});

    // The second argument 1 asks for a path to be added just once. Paths are compared with case,
    // so a.bmp and A.bmp are two entries.
    list.AddItem("bmp\\a.bmp", 1);
    list.AddItem("bmp\\a.bmp", 1);
    list.AddItem("bmp\\A.bmp", 1);
    // The check also covers the batch itself: the second b.bmp is dropped against the first one
    // just added, and a.bmp against the list.
    list.AddItems({"bmp\\b.bmp", "bmp\\b.bmp", "bmp\\a.bmp"}, 1);
    CHECK(d.Items(kConverterFileListId) == std::vector<std::string>{"bmp\\a.bmp", "bmp\\A.bmp", "bmp\\b.bmp", kDashes});
    d.Select(kConverterFileListId, 2);
    CHECK(d.Selection(kConverterFileListId) == 2);

    list.Clear();
    // Clear empties the bound vector at once, without a store pass. No record is kept back, unlike
    // in the sword lists, which hold at least one.
    CHECK(files.empty());
    CHECK(d.Items(kConverterFileListId) == std::vector<std::string>{kDashes});
}
