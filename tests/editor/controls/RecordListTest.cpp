// The record list's logic against a list box without a window: rows and numbering, the selection
// kept across refills, the edit buffer, and the editing commands with their refusals.
#include "editor/controls/ListRowTexts.h"
#include "editor/controls/RecordList.h"
#include "tests/editor/controls/FakeListBox.h"
#include "tests/editor/controls/RecordFixture.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
// Each name carries the record's original index, so an expected list such as s0, s3 tells which
// records survived a command and in what order.
cCheckedVector<cEdSound> RecordListSounds(int count) { return Named<cEdSound>(count, "s"); }

const std::string kRecordListDashes(64, '-');

// A list bound as a database page binds its entries: record 0 never shown, 1 to `maximum`
// records, numbered rows and the blank row.
struct SoundList {
    // The maximum counts shown records, without record 0: 4 records with a maximum of 3 is already
    // a full list.
    explicit SoundList(int records, bool multi = true, int maximum = 999, int minimum = 1)
        : m_vDatabase(RecordListSounds(records)), m_Box(multi)
    {
        typename cRecordList<cEdSound>::Param param{};
        // The list keeps the addresses of these members and reads them again on later reloads, so
        // a SoundList must stay where it was built. The 1 after the row function is the offset of
        // the first shown record.
        param.Set(1057, &m_vDatabase, &m_vWork, &m_Buffer, multi, SoundRowText, 1, minimum, maximum, 1, 1, 0);
        m_List.Bind(param, &m_Box);
    }
    std::vector<std::string> Work() const { return Names(m_vWork); }
    // A user's click on a row, then the page's selection-change handling.
    int Pick(int row)
    {
        // Rows count from 0 and include the blank row, so row 2 is record 2 + 1 = 3. The result is
        // 1 when a record became current and 0 for the blank row.
        m_Box.Click(row);
        return m_List.OnSelChange();
    }

    cCheckedVector<cEdSound> m_vDatabase;
    cCheckedVector<cEdSound> m_vWork;
    cEdSound m_Buffer;
    FakeListBox m_Box;
    cRecordList<cEdSound> m_List;
};

// The positions of one sword type, edited in place as the sword-type page does.
struct PositionList {
    // Times run from 1 upward, so a time of 0 in an expected list marks a freshly inserted default
    // position.
    explicit PositionList(int positions) : m_Box(true)
    {
        m_Type.m_vPositions.assign(std::size_t(positions), cEdSwordPos());
        for (int i = 0; i < positions; ++i)
            m_Type.m_vPositions[std::size_t(i)].m_nTime = i + 1;
        typename cRecordList<cEdSwordPos>::Param param{};
        // With no database and no edit buffer, the commands work directly on the type's own
        // vector. The offset is 0, so row and position index are the same.
        param.Set(1215, nullptr, &m_Type.m_vPositions, nullptr, 1, SwordPosRowText, 0, 1, 99, 0, 1, 0);
        m_List.Bind(param, &m_Box);
    }
    std::vector<int> Times() const
    {
        std::vector<int> times;
        for (const cEdSwordPos& position : m_Type.m_vPositions)
            times.push_back(position.m_nTime);
        return times;
    }

    cEdSwordType m_Type;
    FakeListBox m_Box;
    cRecordList<cEdSwordPos> m_List;
};
}

TEST_CASE("rows show the records from the offset on, numbered to the digits of the shown count, then the blank row")
{
    struct Case {
        const char* name;
        int records;
        std::string first, last;  // the first and the last record row
    } cases[] = {
        {"two records: one row", 2, "1 s1", "1 s1"},
        {"9 shown: 1 to 9", 10, "1 s1", "9 s9"},
        {"10 shown: 01 to 10", 11, "01 s1", "10 s10"},
        {"100 shown: 001 to 100", 101, "001 s1", "100 s100"},
        {"120 shown: three digits", 121, "001 s1", "120 s120"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        SoundList list(c.records);
        const std::vector<std::string>& rows = list.m_Box.m_vRows;
        // The hidden record 0 and the added blank row cancel out: 10 records give 9 record rows
        // plus the blank one, again 10 rows.
        REQUIRE(int(rows.size()) == c.records);
        CHECK(rows.front() == c.first);
        // The last row is the blank one, so the last record sits at size - 2.
        CHECK(rows[rows.size() - 2] == c.last);
        CHECK(rows.back() == kRecordListDashes);
    }
}

TEST_CASE("binding selects the first row and loads its record; the blank row loads a default record")
{
    SoundList list(4);
    CHECK(list.m_vWork.size() == 4);
    CHECK(list.m_Box.Selected() == std::vector<int>{0});
    CHECK(list.m_Buffer.m_strName == "s1");
    // GetCurIndex gives the index in the record vector, row 0 plus offset 1, and -1 when the blank
    // row is current.
    CHECK(list.m_List.GetCurIndex() == 1);

    CHECK(list.Pick(2) == 1);
    CHECK(list.m_Buffer.m_strName == "s3");
    CHECK(list.Pick(3) == 0);  // the blank row
    CHECK(list.m_Buffer.m_strName.empty());
    CHECK(list.m_List.GetCurIndex() == -1);
}

TEST_CASE("a caret left on an unselected row of a multiple selection moves to the first selected row")
{
    SoundList list(6);
    list.m_Box.Click(1);
    list.m_Box.CtrlClick(3);
    // Now row 1 alone is selected while the caret is on row 3. Taking the caret for the current
    // row would load s4, a record the user has just deselected.
    list.m_Box.SetSel(3, 0);  // Ctrl+click again: the caret stays on the row it deselected
    CHECK(list.m_List.OnSelChange() == 1);
    CHECK(list.m_List.m_nCurRow == 1);
    CHECK(list.m_Box.GetCaretIndex() == 1);
    CHECK(list.m_Buffer.m_strName == "s2");
}

TEST_CASE("a single selection that may not be empty gets its row back after a refill")
{
    // Five records give rows 0 to 4, the blank row included. The saved row counts only when the
    // current row is -1; a current row of 9 goes to row 0 although row 1 was saved.
    struct Case {
        const char* name;
        int current, saved;
        int restored;
    } cases[] = {
        {"no row: the saved row", -1, 2, 2},
        {"no row and none saved: row 0", -1, -1, 0},
        {"a row past the rows: row 0", 9, 1, 0},
        {"a row: kept", 1, 2, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        SoundList list(5, false);
        // Both fields are set behind the box's back, so the final position of the box can only
        // come from RestoreSel.
        list.m_List.m_nCurRow = c.current;
        list.m_List.m_nSavedRow = c.saved;
        list.m_List.Refill();
        list.m_List.RestoreSel();
        CHECK(list.m_List.m_nCurRow == c.restored);
        CHECK(list.m_Box.m_nCur == c.restored);
        // Redrawing must be on again once the refill and the restore are done, or the list box
        // would stay frozen on screen.
        CHECK(list.m_Box.m_bRedraw == 1);
    }
}

TEST_CASE("reloading with no record row current selects row size - 1: the blank row, or none without it")
{
    SoundList list(3);
    list.Pick(2);  // the blank row
    // The change is made in the database and not in the working copy, so finding it in m_vWork
    // proves that DataToCtrl copied the records again.
    list.m_vDatabase[1].m_strName = "changed";
    list.m_List.DataToCtrl();
    CHECK(list.m_vWork[1].m_strName == "changed");
    // Three records give size - 1 = 2. Rows 0 and 1 hold s1 and s2, so row 2 is the blank row.
    CHECK(list.m_List.m_nCurRow == 2);
    CHECK(list.m_Box.Selected() == std::vector<int>{2});

    cCheckedVector<cEdSound> database = RecordListSounds(3), work;
    cEdSound buffer;
    FakeListBox box(false);
    cRecordList<cEdSound> bare;
    typename cRecordList<cEdSound>::Param param{};
    // This list has no blank row, so its rows are 0 and 1 only. The reload below tries row 3 - 1 =
    // 2, which does not exist, and ends with no current row.
    param.Set(1, &database, &work, &buffer, 0, SoundRowText, 1, 0, 999, 1, 0, 0);
    bare.Bind(param, &box);
    bare.SetCurSel(-1, 0);  // the list may be left without a row
    bare.DataToCtrl();
    CHECK(bare.m_nCurRow == -1);
}

TEST_CASE("a multiple selection that may be left empty selects no row for row -1")
{
    cCheckedVector<cEdSound> work = RecordListSounds(3);
    FakeListBox box(true);
    cRecordList<cEdSound> list;
    typename cRecordList<cEdSound>::Param param{};
    param.Set(1, nullptr, &work, nullptr, 1, SoundRowText, 0, 0, 99, 0, 0, 1);
    list.Bind(param, &box);
    // Row -1 has to stay "no row" in both calls; handed on to the box as a row to select, it would
    // mark all three rows.
    list.ResetSelection(-1, 0);
    list.RestoreSel();
    CHECK(list.m_nCurRow == -1);
    CHECK(box.Selected().empty());  // a list box selects every row for row -1
}

TEST_CASE("refused operations beep and change nothing")
{
    // The limits are probed from just outside: counts 0 and 1000 against a range of 1 to 999, and
    // 1000 records, which show 999 because record 0 is hidden.
    struct Case {
        const char* name;
        int records;
        int maximum;
        std::function<int(SoundList&)> run;
    } cases[] = {
        {"count 0", 4, 999, [](SoundList& l) { return l.m_List.SetCount(0); }},
        {"count 1000", 4, 999, [](SoundList& l) { return l.m_List.SetCount(1000); }},
        {"add at 999 shown", 1000, 999, [](SoundList& l) { return l.m_List.AddNew(); }},
        {"insert at the maximum", 4, 3, [](SoundList& l) { return l.m_List.InsertNew(); }},
        {"paste at the maximum", 4, 3,
         [](SoundList& l) {
             // The copy succeeds without a beep, so the single beep expected below belongs to the
             // paste.
             l.m_List.Copy();
             return l.m_List.Paste();
         }},
        {"paste with no current row", 4, 999,
         [](SoundList& l) {
             l.m_List.Copy();
             // Row -1 with 0 deselects all rows of the box, and OnSelChange then has no row to
             // make current.
             l.m_Box.SetSel(-1, 0);
             l.m_List.OnSelChange();
             return l.m_List.Paste();
         }},
        {"delete at one shown record", 2, 999, [](SoundList& l) { return l.m_List.Delete(-1, 0); }},
        {"delete with only the blank row selected", 4, 999,
         [](SoundList& l) {
             l.Pick(3);
             return l.m_List.Delete(-1, 0);
         }},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        SoundList list(c.records, true, c.maximum);
        // Taken after binding, so the comparison covers what the refused command itself did to the
        // working copy.
        std::vector<std::string> before = list.Work();
        CHECK(c.run(list) == 0);
        CHECK(list.m_Box.m_nBeeps == 1);
        CHECK(list.Work() == before);
    }
}

// A multiple selection behaves differently here: copying its blank row succeeds and empties the
// clipboard, as a later case shows.
TEST_CASE("a single selection refuses to copy the blank row")
{
    SoundList list(3, false);
    list.Pick(2);
    CHECK(list.m_List.Copy() == 0);
    CHECK(list.m_Box.m_nBeeps == 1);
    CHECK(list.m_List.m_vClipboard.empty());
}

TEST_CASE("cutting the only shown record copies it, beeps and removes nothing")
{
    SoundList list(2);
    // Cut copies before it tries to remove, so the clipboard is filled even though the removal is
    // refused and the result is 0.
    CHECK(list.m_List.Cut() == 0);
    CHECK(list.m_Box.m_nBeeps == 1);
    CHECK(Names(list.m_List.m_vClipboard) == std::vector<std::string>{"s1"});
    CHECK(list.Work() == std::vector<std::string>{"s0", "s1"});
}

// All three shown records are selected and the minimum is 1, so s1 and s2 go and s3 stays. The
// clipboard still gets all three, and since something was removed there is no beep.
TEST_CASE("cutting several records removes them only down to the minimum")
{
    SoundList list(4);
    list.m_Box.Click(0);
    list.m_Box.CtrlClick(1);
    list.m_Box.CtrlClick(2);
    list.m_List.OnSelChange();
    CHECK(list.m_List.Cut() == 1);
    CHECK(list.m_List.m_nLastOp == kListCut);
    CHECK(Names(list.m_List.m_vClipboard) == std::vector<std::string>{"s1", "s2", "s3"});
    CHECK(list.Work() == std::vector<std::string>{"s0", "s3"});
    CHECK(list.m_Box.m_nBeeps == 0);
}

TEST_CASE("cutting the last record of a single selection makes the record before it current")
{
    SoundList list(4, false);
    // Row 2 is s3, the last record. After its removal row 2 is the blank row, so the selection
    // steps back to row 1, which is s2.
    list.Pick(2);
    CHECK(list.m_List.Cut() == 1);
    CHECK(list.Work() == std::vector<std::string>{"s0", "s1", "s2"});
    CHECK(list.m_List.m_nCurRow == 1);
    CHECK(list.m_Box.m_nCur == 1);
    CHECK(list.m_Buffer.m_strName == "s2");
}

TEST_CASE("deleting the selected rows keeps the current record in place and selects it alone")
{
    SoundList list(7);  // rows 0..5 show s1..s6
    list.m_Box.Click(1);
    list.m_Box.CtrlClick(4);
    list.m_Box.CtrlClick(3);  // the caret
    list.m_List.OnSelChange();
    // Row -1 stands for the selected rows 1, 3 and 4, which are s2, s4 and s5. The caret was on
    // row 3 and one deleted row lay above it, so the current row is 3 - 1 = 2, now s6.
    CHECK(list.m_List.Delete(-1, 0) == 1);
    CHECK(list.Work() == std::vector<std::string>{"s0", "s1", "s3", "s6"});
    CHECK(list.m_List.m_nCurRow == 2);  // one row above: one deleted row lay above it
    CHECK(list.m_Box.Selected() == std::vector<int>{2});
    CHECK(list.m_Buffer.m_strName == "s6");
}

TEST_CASE("paste inserts the copied records before the current row only when all of them fit")
{
    // A list of 4 records shows 3, so a maximum of 6 leaves room for exactly the three copied
    // ones. A maximum of 4 leaves room for one, and the paste is refused whole instead of being
    // cut short.
    struct Case {
        const char* name;
        int records, maximum;
        int pasteRow;
        bool inserted;
    } cases[] = {
        {"three below the maximum: all three", 4, 6, 1, true},
        {"one below the maximum: none, and a beep", 4, 4, 1, false},
        {"the blank row current: appended", 4, 6, 3, true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        SoundList list(c.records, true, c.maximum);
        list.m_Box.Click(0);
        list.m_Box.CtrlClick(1);
        list.m_Box.CtrlClick(2);
        list.m_List.OnSelChange();
        REQUIRE(list.m_List.Copy() == 1);
        // The copied records must survive this change of selection, since the paste position is
        // picked after the copy.
        list.Pick(c.pasteRow);
        CHECK(list.m_List.Paste() == int(c.inserted));
        std::vector<std::string> expected = Names(RecordListSounds(c.records));
        if (c.inserted) {
            std::vector<std::string> copied = {"s1", "s2", "s3"};
            // Offset 1 plus the row gives the insert position: row 1 yields s0 s1, the three
            // copies, then s2 s3. The blank row 3 yields index 4, the end of the vector.
            expected.insert(expected.begin() + 1 + c.pasteRow, copied.begin(), copied.end());
        }
        CHECK(list.Work() == expected);
        CHECK(list.m_Box.m_nBeeps == int(!c.inserted));
        if (c.inserted)
            CHECK(list.m_Buffer.m_strName == "s1");
    }
}

TEST_CASE("copying with only the blank row selected empties the clipboard, and a paste inserts nothing")
{
    SoundList list(4);
    // The clipboard is filled first, so that the copy of the blank row can be seen to empty it.
    list.m_List.Copy();
    REQUIRE(list.m_List.m_vClipboard.size() == 1);
    list.Pick(3);
    CHECK(list.m_List.Copy() == 1);
    CHECK(list.m_List.m_vClipboard.empty());
    list.Pick(1);
    // Pasting an empty clipboard counts as success: it returns 1 and does not beep, unlike a paste
    // that is refused.
    CHECK(list.m_List.Paste() == 1);
    CHECK(list.Work() == Names(RecordListSounds(4)));
    CHECK(list.m_Box.m_nBeeps == 0);
}

TEST_CASE("the clear command of an entry list resets the selected records and removes none")
{
    SoundList list(4);
    // This id set maps 40008 to the clear operation, which the checks below recognise by
    // kListClear.
    list.m_List.m_CmdIds = *ListCommandIdsOf(0, 1);
    for (int row = 0; row < 4; ++row)
        list.m_Box.CtrlClick(row);  // every row, the blank row too
    list.m_List.OnSelChange();
    CHECK(list.m_List.RunCommand(40008, 0) == 1);
    CHECK(list.m_List.m_nLastOp == kListClear);
    // The three shown records become default records and the count stays at 4. Selecting the blank
    // row adds nothing, and the hidden record 0 keeps its name.
    CHECK(list.Work() == std::vector<std::string>{"s0", "", "", ""});
}

TEST_CASE("a new record is the current row alone")
{
    SoundList list(4);
    list.m_Box.Click(0);
    list.m_Box.CtrlClick(1);
    list.m_List.OnSelChange();
    // The record is appended at index 4 and takes row 3, where the blank row was. The earlier
    // selection of rows 0 and 1 is dropped; if it stayed, the copy below would take three records.
    CHECK(list.m_List.AddNew() == 1);
    CHECK(list.m_vWork.size() == 5);
    CHECK(list.m_List.m_nCurRow == 3);
    CHECK(list.m_Box.Selected() == std::vector<int>{3});
    CHECK(list.m_List.GetCurIndex() == 4);
    list.m_List.Copy();
    CHECK(list.m_List.m_vClipboard.size() == 1);  // the next command works on the new record
}

TEST_CASE("the record count grows with default records and, lowered past the current row, makes row 0 current")
{
    SoundList list(6);
    list.Pick(4);
    // SetCount counts shown records, so 7 means a vector of 8: two default records follow s5, and
    // the current row 4 is still valid.
    CHECK(list.m_List.SetCount(7) == 1);
    CHECK(list.Work() == std::vector<std::string>{"s0", "s1", "s2", "s3", "s4", "s5", "", ""});
    CHECK(list.m_List.m_nCurRow == 4);
    CHECK(list.m_Buffer.m_strName == "s5");

    // Two shown records leave rows 0 to 2, the blank row included. The old row 4 is gone, and the
    // list goes to row 0 rather than to the nearest remaining row.
    CHECK(list.m_List.SetCount(2) == 1);
    CHECK(list.Work() == std::vector<std::string>{"s0", "s1", "s2"});
    CHECK(list.m_List.m_nCurRow == 0);
    CHECK(list.m_Box.Selected() == std::vector<int>{0});
    CHECK(list.m_Buffer.m_strName == "s1");
}

TEST_CASE("a right click on a selected row keeps the selection; on another row it becomes the only one")
{
    SoundList list(6);
    list.m_Box.Click(1);
    list.m_Box.CtrlClick(3);
    list.m_List.OnSelChange();
    // The clicked row becomes current and its record s2 is loaded, while row 3 stays selected, so
    // a popup command can still work on both.
    CHECK(list.m_List.SelectRow(1) == 1);
    CHECK(list.m_Box.Selected() == std::vector<int>{1, 3});
    CHECK(list.m_Buffer.m_strName == "s2");
    CHECK(list.m_List.SelectRow(2) == 1);
    CHECK(list.m_Box.Selected() == std::vector<int>{2});
    CHECK(list.m_List.SelectRow(6) == 0);  // below the blank row
    CHECK(list.m_Box.Selected() == std::vector<int>{2});
}

TEST_CASE("an inserted record goes before the current row, and the next row is selected after it")
{
    PositionList list(3);
    list.m_Box.Click(1);
    list.m_List.OnSelChange();
    CHECK(list.m_List.InsertNew() == 1);
    // The new position takes row 1 and pushes the clicked one, time 2, to row 2. SelectNext(1)
    // therefore returns to the position the user had clicked.
    CHECK(list.Times() == std::vector<int>{1, 0, 2, 3});
    list.m_List.SelectNext(1);
    list.m_List.RestoreSel();  // as the page does at the end of the command
    CHECK(list.m_List.m_nCurRow == 2);
    CHECK(list.m_Box.Selected() == std::vector<int>{2});
}

TEST_CASE("a sword type keeps at least one position")
{
    PositionList list(1);
    CHECK(list.m_List.Delete(-1, 0) == 0);
    CHECK(list.m_List.Cut() == 0);
    // The delete and the cut are each refused with one beep, but the cut has already copied the
    // position, hence the clipboard size of 1.
    CHECK(list.m_Box.m_nBeeps == 2);
    CHECK(list.Times() == std::vector<int>{1});
    CHECK(list.m_List.m_vClipboard.size() == 1);

    PositionList three(3);
    for (int row = 0; row < 4; ++row)
        three.m_Box.CtrlClick(row);
    three.m_List.OnSelChange();
    // The blank row is selected along with all positions. Removal takes the positions with times 1
    // and 2 and stops at the minimum, which leaves time 3.
    CHECK(three.m_List.Delete(-1, 0) == 1);
    CHECK(three.Times() == std::vector<int>{3});
}

TEST_CASE("positions of a sword type with fewer rows than the selected one fall back to row 0")
{
    PositionList list(5);
    list.m_Box.Click(3);
    list.m_List.OnSelChange();
    // The vector shrinks without the list being told. The list still has row 3 as current while
    // only rows 0, 1 and the blank row 2 remain, so the reload must not keep that row.
    list.m_Type.m_vPositions.resize(2);  // another sword type came into the edit buffer
    list.m_List.DataToCtrl();
    list.m_List.RestoreSel();
    CHECK(list.m_List.m_nCurRow == 0);
    CHECK(list.m_Box.Selected() == std::vector<int>{0});
    CHECK(list.m_List.GetCurIndex() == 0);
}

TEST_CASE("a command runs the operation of the first slot with its id")
{
    SoundList list(4);
    // Popup ids are kept apart from command ids: the second argument of RunCommand chooses the
    // set, so 40039 copies only when it is 1.
    list.m_List.SetPopupIds(40038, 40039, 40040, 0, 0, 40041, 0);
    CHECK(list.m_List.RunCommand(0, 0) == 0);
    CHECK(list.m_List.RunCommand(40038, 0) == 0);  // a popup id is no command id
    CHECK(list.m_List.RunCommand(40002, 0) == 1);  // add, from the defaults
    CHECK(list.m_vWork.size() == 5);
    CHECK(list.m_List.RunCommand(40039, 1) == 1);  // copy from the popup
    CHECK(list.m_List.m_nLastOp == kListCopy);
}

TEST_CASE("a list of paths adds a path once when asked, case-sensitively, and Clear leaves the blank row")
{
    cCheckedVector<std::string> files;
    FakeListBox box(false);
    cRecordList<std::string> list;
    typename cRecordList<std::string>::Param param{};
    param.Set(1328, nullptr, &files, nullptr, 0, PathRowText, 0, 0, 1000, 0, 1, 0);
    list.Bind(param, &box);
    // With offset 0, minimum 0 and no paths, the blank row is all there is to show.
    CHECK(box.m_vRows == std::vector<std::string>{kRecordListDashes});

    list.AddItem("a.bmp", 1);
    // The 1 asks for the path to be skipped if it is already listed. A.bmp counts as a different
    // path, and the last call passes 0 and so adds a second a.bmp.
    list.AddItem("a.bmp", 1);
    list.AddItem("A.bmp", 1);
    list.AddItem("a.bmp", 0);
    CHECK(files == cCheckedVector<std::string>{"a.bmp", "A.bmp", "a.bmp"});
    // The check also covers paths added earlier in the same call: b.bmp comes twice and is added
    // once.
    list.AddItems({"b.bmp", "b.bmp", "a.bmp"}, 1);
    CHECK(files == cCheckedVector<std::string>{"a.bmp", "A.bmp", "a.bmp", "b.bmp"});
    list.AddItems({"b.bmp", "c.bmp"}, 0);
    CHECK(box.m_vRows == std::vector<std::string>{"a.bmp", "A.bmp", "a.bmp", "b.bmp", "b.bmp", "c.bmp", kRecordListDashes});

    list.Clear();
    CHECK(files.empty());
    CHECK(box.m_vRows == std::vector<std::string>{kRecordListDashes});
    // Clearing an empty list must neither drop the blank row nor add a second one.
    list.Clear();
    CHECK(box.m_vRows == std::vector<std::string>{kRecordListDashes});
}
