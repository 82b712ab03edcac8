// The behaviour page under Wine, on a character of a small palette: the flow rows and the
// controls of the current flow, the trigger rules, inheriting the flows, inserting through the
// palettes and dialogs by button and by Ctrl+I, the clipboard that outlives a page, item mode and
// the previous and next entries.
#include "base/ReportLog.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/EntryEditState.h"
#include "editor/app/StageEditState.h"
#include "editor/flow/CmdDialogs.h"
#include "editor/flow/FlowPage.h"
#include "editor/flow/KeyCondDlg.h"
#include "records/CommandNames.h"
#include "records/PaletteEntry.h"
#include "tests/editor/flow/FlowFixture.h"
#include "tests/support/DialogHarness.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {
// The row that follows the last record in a list. Rows() returns it too, so a list of n records
// has n + 1 rows.
const std::string kBlankRow(64, '-');

// The parameters are zeros, and their number is the caller's choice: it may differ from what the
// kind normally holds, which the paste test relies on.
cEdCommand CountedCommand(int kind, int paramCount = 0)
{
    cEdCommand c;
    c.m_cKind = uint8_t(kind);
    c.m_vParams.resize(std::size_t(paramCount), 0);
    return c;
}

// In the flow list an ID of 1 reads A, 2 reads B and 0 reads "-", and ×n is the number of
// commands: Flow(1, 3) in the first row shows as "1 ×3 - A".
cEdFlow Flow(int id, int commands)
{
    cEdFlow flow;
    flow.m_cId = uint8_t(id);
    for (int i = 0; i < commands; ++i)
        flow.m_vCommands.push_back(CountedCommand(CMD_WAIT));
    return flow;
}

// A character palette: entry 0 unused, c1 without flows, c2 with two flows (IDs A and B).
cCheckedVector<cEdChara> Palette()
{
    cCheckedVector<cEdChara> palette(3);
    palette[1].m_strName = "c1";
    palette[2].m_strName = "c2";
    // The command counts differ on purpose, so ×3 or ×0 in a row tells which of the two flows it
    // shows.
    palette[2].m_vFlows.push_back(Flow(1, 3));
    palette[2].m_vFlows.push_back(Flow(2, 0));
    return palette;
}

// SendMessageA returns only when the page has handled the command. If that opens a modal dialog,
// the call blocks until the dialog ends, so a ModalScript must already be running to answer it.
void SendCommand(DialogDriver& d, WORD id, WORD code = 0)
{
    SendMessageA(d.m_Dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(id, code), 0);
}

// A list command while the list has the focus, as its key or menu sends it.
void ListCommand(DialogDriver& d, WORD list, WORD id)
{
    SetFocus(d.Item(list));
    SendCommand(d, id);
}

// Makes row the only selection of a multiple-selection list box and tells the page.
void SelectRow(DialogDriver& d, WORD list, int row)
{
    HWND box = d.Item(list);
    // Index -1 addresses every row, so the old selection is cleared before the one row is set; in
    // the other order the new row would be cleared as well.
    SendMessageA(box, LB_SETSEL, FALSE, -1);
    SendMessageA(box, LB_SETSEL, TRUE, row);
    SendMessageA(box, LB_SETCARETINDEX, WPARAM(row), 0);
    SendMessageA(box, LB_SETANCHORINDEX, WPARAM(row), 0);
    // A list box sends no LBN_SELCHANGE for a selection made by message, so without this the page
    // would go on working with the former row.
    SendCommand(d, list, LBN_SELCHANGE);
}

// Answers a dialog as its close box would. It serves as a script step where the dialog must end
// without a result.
void FlowPageClose(DialogDriver& d) { SendMessageA(d.m_Dialog.m_hWnd, WM_CLOSE, 0, 0); }

bool Saw(const ModalScript& script, WORD id)
{
    return std::find(script.m_vVisible.begin(), script.m_vVisible.end(), id) != script.m_vVisible.end();
}

// The page on entry `index` of a palette, edited as a palette entry of `source`.
struct OpenPage {
    // The comma expression runs Prepare while the page's first argument is evaluated, so
    // g_EditState is set before cFlowPage's constructor starts; the argument itself is the
    // nullptr. The page gets the address of m_nIndex and not a copy, so a test can read there
    // which entry the arrows moved to.
    OpenPage(cCheckedVector<cEdChara>& palette, int index, int source = kEditCommonPaletteEntry)
        : m_nIndex(index), m_Page((Prepare(palette, index, source), nullptr), 0, &m_Manager, kFlowPageChara, &palette, &m_nIndex),
          m_Open(m_Page)
    {
    }
    // g_EditState points into the caller's palette, so the palette must outlive the page and must
    // not be resized while it is open. The result only gives the comma expression something to
    // discard.
    static int Prepare(cCheckedVector<cEdChara>& palette, int index, int source)
    {
        g_EditState.m_pEditChara = &palette.At(index);
        g_EditState.m_nEntryEditSource = source;
        return 0;
    }
    DialogDriver& D() { return m_Open.Driver(); }
    std::vector<std::string> Rows(WORD list) { return D().Items(list); }

    // Members are built in this order and destroyed in reverse: the sheet, manager and index exist
    // before the page that uses them, and the open dialog goes before its page. Moving m_nIndex
    // below m_Page would let the page start with an index not yet set.
    FakeSheet m_Sheet{kSheetChara};
    cWndManager m_Manager;
    int m_nIndex;
    cFlowPage m_Page;
    OpenDialog m_Open;
};
} // namespace

TEST_CASE("every bound id of the page is in the template of dialog 201")
{
    // The page is constructed but not opened, which is enough for its controls to have their ids.
    // A control group added to the page needs its own Add below, or this test does not cover it.
    // The label passed with each group tells them apart.
    cCheckedVector<cEdChara> palette = Palette();
    OpenPage::Prepare(palette, 2, kEditCommonPaletteEntry);
    cWndManager manager;
    int index = 2;
    cFlowPage page(nullptr, 0, &manager, kFlowPageChara, &palette, &index);
    BoundIds ids;
    ids.Add(page.m_cgFlowList, "flows").Add(page.m_cgCondList, "conditions").Add(page.m_cgKeyCondList, "key conditions");
    ids.Add(page.m_cgCommandList, "commands").Add(page.m_vByteValues, "value").Add(page.m_vChecks, "check");
    ids.Add(page.m_vCombos, "combo").Add(page.m_vPictures, "picture").Add(page.m_vButtons, "button");
    ids.Add(page.m_vPlains, "static");
    CHECK(CheckBoundIds(kFlowPageDialog, ids) == 0);
}

TEST_CASE("a character without flows gets one in the page's copy; the current flow's row follows its controls")
{
    cCheckedVector<cEdChara> palette = Palette();
    OpenPage p(palette, 1);
    DialogDriver& d = p.D();
    // The flow made for an empty entry has no commands, no group and no ID, hence ×0 and two
    // dashes.
    CHECK(p.Rows(kFlowListId) == std::vector<std::string>{"1 ×0 - -", kBlankRow});
    // The palette stays untouched here: the new flow lives in the page's m_Entry alone.
    CHECK(palette[1].m_vFlows.empty());
    // 1096 is the ID combo, with index 0 as "-", so index 1 is A. The row must change at once,
    // without a store.
    d.Select(1096, 1);
    CHECK(p.Rows(kFlowListId)[0] == "1 ×0 - A");
    // 1097 is the group combo: index 2 gives b, in the column before the ID.
    d.Select(1097, 2);
    CHECK(p.Rows(kFlowListId)[0] == "1 ×0 b A");
    // A trigger other than 0 takes no group, so the b is dropped from the row and the combo is
    // locked.
    d.Select(1089, 4);
    CHECK(p.Rows(kFlowListId)[0] == "1 ×0 - A");
    CHECK(d.Text(1097) == "-");
    CHECK_FALSE(d.Enabled(1097));
    // Going back to trigger 0 unlocks the combo but does not bring the b back: the group was
    // reset, not just hidden.
    d.Select(1089, 0);
    CHECK(d.Enabled(1097));
    CHECK(d.Text(1097) == "-");
    d.Screenshot("flow_page");
    d.Store();
    // StoreAll carries the current flow into m_Entry, so it has to run before m_Entry is examined.
    p.m_Page.StoreAll();
    REQUIRE(p.m_Page.m_Entry.m_vFlows.size() == 1);
    CHECK(p.m_Page.m_Entry.m_vFlows[0].m_cId == 1);
    CHECK(p.m_Page.m_Entry.m_vFlows[0].m_cTrigger == 0);
}

TEST_CASE("the trigger note: two triggers have one, every other a blank")
{
    cCheckedVector<cEdChara> palette = Palette();
    OpenPage p(palette, 2);
    // Indices 0 to 19 are the whole trigger list. Triggers 3 and 18 carry a note; the others show
    // a single space, not an empty text.
    for (int trigger = 0; trigger < 20; ++trigger) {
        CAPTURE(trigger);
        p.D().Select(1089, trigger);
        std::string note = p.D().Text(1417);
        if (trigger == 3)
            CHECK(note == "※実行時間0の並列実行コマンド（P-0）のみ実行可");
        else if (trigger == 18)
            CHECK(note == "※移動・アクション系以外の並列実行コマンド（P-）のみ実行可");
        else
            CHECK(note == " ");
        // The group combo goes with trigger 0 alone, as in the test above.
        CHECK(p.D().Enabled(1097) == (trigger == 0));
    }
}

TEST_CASE("継承 takes the source's flows and locks the 23 flow controls; unchecking keeps them")
{
    cCheckedVector<cEdChara> palette = Palette();
    // Entry 1 names entry 2 of the common palette as its source, but inheriting is still off until
    // the check box is clicked.
    palette[1].m_cInheritSource = INHERIT_COMMON;
    palette[1].m_sInheritIndex = 2;
    // Registers the test's palette as the common list, so that the source index 2 can be resolved.
    // It is declared before the page and so stays registered until the page is gone.
    cScopedPaletteLists lists(INHERIT_COMMON, PaletteLists{nullptr, &palette, nullptr});
    OpenPage p(palette, 1);
    DialogDriver& d = p.D();
    const WORD locked[] = {1066, 1067, 1082, 1089, 1097, 1096, 1416, 1083, 1084, 1085, 1086, 1087,
                           1088, 1091, 1092, 1093, 1094, 1081, 1433, 1068, 1070, 1069, 1095};
    CHECK(d.Enabled(1024));
    d.Click(1024);
    // These are the rows of entry 2, shown on entry 1 as soon as the box is checked.
    CHECK(p.Rows(kFlowListId) == std::vector<std::string>{"1 ×3 - A", "2 ×0 - B", kBlankRow});
    for (WORD id : locked) {
        CAPTURE(id);
        CHECK_FALSE(d.Enabled(id));
    }
    // The second click turns inheriting off: the controls are usable again while the flows taken
    // over stay.
    d.Click(1024);
    for (WORD id : locked) {
        CAPTURE(id);
        CHECK(d.Enabled(id));
    }
    p.m_Page.StoreAll();
    // Two flows with the inherit flag at 0 mean that they now belong to entry 1 itself.
    CHECK(p.m_Page.m_Entry.m_vFlows.size() == 2);
    CHECK(p.m_Page.m_Entry.m_bbInherit[kFlowInheritGroup] == 0);
}

TEST_CASE("Ctrl+I in the three detail lists opens what 挿入 opens; cancelling leaves every list as it was")
{
    cCheckedVector<cEdChara> palette = Palette();
    OpenPage p(palette, 2);
    const struct {
        WORD accelerator;
        WORD dialog;
    } cases[] = {{40034, kCondPaletteDialog}, {40036, kKeyCondDialog}, {40101, kCmdPaletteDialog}};
    // The page stays open over the three passes, so anything a cancelled insert left behind would
    // add up and show in the counts below.
    for (const auto& c : cases) {
        CAPTURE(c.accelerator);
        ModalScript script;
        script.On(c.dialog, FlowPageClose);
        script.Run([&] {
            // Code 1 is what WM_COMMAND carries for an accelerator; a menu sends 0.
            SendCommand(p.D(), c.accelerator, 1);
            return 0;
        });
        CHECK(Saw(script, c.dialog));
        CHECK(script.m_nUnexpected == 0);
    }
    // Stored first, so that the checks see the result of a full store and not only what the lists
    // display.
    p.m_Page.StoreAll();
    CHECK(p.m_Page.m_Entry.m_vFlows.size() == 2);
    CHECK(p.m_Page.m_CurFlow.m_vConds.empty());
    CHECK(p.m_Page.m_CurFlow.m_vKeyConds.empty());
    CHECK(p.m_Page.m_CurFlow.m_vCommands.size() == 3);
    CHECK(p.Rows(kCommandListId).size() == 4);
}

TEST_CASE("insert command, palette, ウエイト, OK: the command's row and the flow's count")
{
    cCheckedVector<cEdChara> palette = Palette();
    OpenPage p(palette, 1);
    ModalScript script;
    // Two dialogs answer one insert: the palette's button opens the command's own dialog, 207,
    // whose OK is 1000. The scripted steps must stand in the order in which the dialogs appear.
    script.On(kCmdPaletteDialog, [](DialogDriver& d) { d.Click(CmdPaletteButtonId(CMD_WAIT)); });
    script.On(207, [](DialogDriver& d) { d.Click(1000); });
    script.Run([&] {
        p.D().Click(1068);
        return 0;
    });
    CHECK(script.m_nUnexpected == 0);
    cEdCommand wait = CountedCommand(CMD_WAIT);
    // OK in the untouched dialog leaves a time of 1 in a new wait. The expected row is drawn by
    // RenderCommandRow from an equal command, so the test depends on the command's content and not
    // on the wording of the row.
    wait.m_sTime = 1;
    std::string row;
    RenderCommandRow(row, 0, &wait);
    CHECK(p.Rows(kCommandListId) == std::vector<std::string>{row, kBlankRow});
    CHECK(p.Rows(kFlowListId)[0] == "1 ×1 - -");
    // The blank row is current again: the next insert goes to the end.
    CHECK(p.m_Page.Commands().GetCurSel() == 1);
}

TEST_CASE("inserting a key condition: OK keeps it, cancel removes it")
{
    cCheckedVector<cEdChara> palette = Palette();
    OpenPage p(palette, 2);
    ModalScript cancel;
    cancel.On(kKeyCondDialog, [](DialogDriver& d) { d.Click(1001); });
    cancel.Run([&] {
        // 1091 inserts a key condition. Flow A starts with none, so after the cancel only the
        // blank row may remain.
        p.D().Click(1091);
        return 0;
    });
    CHECK(p.Rows(kKeyCondListId) == std::vector<std::string>{kBlankRow});
    ModalScript ok;
    ok.On(kKeyCondDialog, [](DialogDriver& d) { d.Click(1000); });
    ok.Run([&] {
        p.D().Click(1091);
        return 0;
    });
    CHECK(p.Rows(kKeyCondListId).size() == 2);
    p.m_Page.StoreAll();
    CHECK(p.m_Page.m_Entry.m_vFlows[0].m_vKeyConds.size() == 1);
}

// The two lists edit copies of the current flow's lists: what they change must reach that flow and
// no other, and what the flow holds must show whenever it becomes current or is handed over.
TEST_CASE("the condition and key-condition lists show and change the current flow's own")
{
    cCheckedVector<cEdChara> palette = Palette();
    // Each list has its own size per flow: conditions 1 and 3, key conditions 0 and 2. With the
    // blank row that gives 2 and 1 rows for flow A, 4 and 3 for flow B, so a list showing the
    // wrong flow is noticed by its count.
    palette[2].m_vFlows[0].m_vConds.resize(1);
    palette[2].m_vFlows[1].m_vConds.resize(3);
    palette[2].m_vFlows[1].m_vKeyConds.resize(2);
    OpenPage p(palette, 2);
    // Rows: the records, then the blank row.
    CHECK(p.Rows(kFlowCondListId).size() == 2);
    CHECK(p.Rows(kKeyCondListId).size() == 1);
    SelectRow(p.D(), kFlowListId, 1);
    CHECK(p.Rows(kFlowCondListId).size() == 4);
    CHECK(p.Rows(kKeyCondListId).size() == 3);

    SelectRow(p.D(), kFlowCondListId, 0);
    // 1085 removes the selected condition and 1093, below, the selected key condition.
    p.D().Click(1085);
    SelectRow(p.D(), kKeyCondListId, 0);
    p.D().Click(1093);
    // Leaving flow B is the critical step: its edited copies must be put away before those of flow
    // A are loaded, or the removals would be lost or land in flow A.
    SelectRow(p.D(), kFlowListId, 0);
    CHECK(p.Rows(kFlowCondListId).size() == 2);
    CHECK(p.Rows(kKeyCondListId).size() == 1);
    p.m_Page.StoreAll();
    const cCheckedVector<cEdFlow>& flows = p.m_Page.m_Entry.m_vFlows.View();
    REQUIRE(flows.size() == 2);
    CHECK(flows[0].m_vConds.size() == 1);
    CHECK(flows[0].m_vKeyConds.empty());
    // Flow B lost exactly one record in each list: 3 became 2, and 2 became 1.
    CHECK(flows[1].m_vConds.size() == 2);
    CHECK(flows[1].m_vKeyConds.size() == 1);

    // What another page of the sheet hands over shows when this page is active again.
    p.m_Page.m_Entry.m_vFlows[0].m_vKeyConds.resize(2);
    // Sends by hand the notification a property sheet gives a page that becomes active.
    NMHDR header = {p.D().m_Dialog.m_hWnd, kFlowPageDialog, UINT(PSN_SETACTIVE)};
    SendMessageA(p.D().m_Dialog.m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    CHECK(p.Rows(kKeyCondListId).size() == 3);
    // A store right after the activation shows that the page reloaded its working copies: an old
    // empty key-condition list would overwrite the two records.
    p.m_Page.StoreAll();
    CHECK(p.m_Page.m_Entry.m_vFlows[0].m_vKeyConds.size() == 2);
}

TEST_CASE("flows copied on one page paste on another after the first closed, their commands normalised")
{
    cCheckedVector<cEdChara> palette = Palette();
    // A jump with 2 parameters is shorter than the page wants it; after the paste it has 5.
    palette[2].m_vFlows[1].m_vCommands.push_back(CountedCommand(CMD_JUMP, 2));
    {
        OpenPage first(palette, 2);
        SelectRow(first.D(), kFlowListId, 1);
        // 40001 copies the selected flows; 40007, sent to the second page, pastes them.
        ListCommand(first.D(), kFlowListId, 40001);
    }
    OpenPage second(palette, 1);
    ListCommand(second.D(), kFlowListId, 40007);
    // The paste goes in before the current row, so B comes first and the flow made for the empty
    // entry moves to row 2.
    CHECK(second.Rows(kFlowListId) == std::vector<std::string>{"1 ×1 - B", "2 ×0 - -", kBlankRow});
    second.m_Page.StoreAll();
    REQUIRE(second.m_Page.m_Entry.m_vFlows.size() == 2);
    CHECK(second.m_Page.m_Entry.m_vFlows[0].m_vCommands[0].m_vParams.size() == 5);
    // The working copy of the current flow must be normalised as well, or storing it would put the
    // short command back.
    CHECK(second.m_Page.m_CurFlow.m_vCommands[0].m_vParams.size() == 5);
    // The clipboard is a global and would carry this flow into later tests.
    g_FlowClipboard = FlowClipboard();
}

TEST_CASE("item mode: the chosen ID locked, the character's controls hidden, cancel writes nothing")
{
    cWndManager manager;
    cCheckedVector<cEdFlow> flows;
    flows.push_back(Flow(0, 2));
    // In item mode the page takes its flows and settings from this global instead of a palette.
    // Here operation 1 with flow ID 3 shows C and locks the ID.
    g_ItemFlowEdit.m_pFlows = &flows;
    g_ItemFlowEdit.m_nOperation = 1;
    g_ItemFlowEdit.m_nFlowId = 3;
    // Cancel comes first because both passes share `flows`: the cancelled insert must leave 1
    // flow, and the confirmed one then makes it 2.
    for (WORD end : {WORD(1001), WORD(1000)}) {
        CAPTURE(end);
        cFlowPage page(nullptr, 1, &manager, kFlowPageItem);
        int result = RunModal(page, [&](DialogDriver& d) {
            char caption[64] = {};
            GetWindowTextA(d.m_Dialog.m_hWnd, caption, sizeof caption);
            CHECK(std::string(caption) == "フローデータ");
            CHECK(d.Text(1096) == "C");
            CHECK_FALSE(d.Enabled(1096));
            for (WORD hidden : {1024, 1021, 1022, 1023, 1060})
                CHECK_FALSE(IsWindowVisible(d.Item(hidden)));
            CHECK(IsWindowVisible(d.Item(1000)));
            d.Click(1066);
            d.Click(end);
        });
        CHECK(result == (end == 1000 ? 1 : 0));
        CHECK(flows.size() == (end == 1000 ? 2u : 1u));
    }
    // The context still points at the local `flows`, which ends with this test.
    g_ItemFlowEdit = ItemFlowEditContext();
}

TEST_CASE("item mode: Ctrl+I pressed in each detail list opens what 挿入 opens, in that list only")
{
    cWndManager manager;
    cCheckedVector<cEdFlow> flows;
    flows.push_back(Flow(0, 2));
    g_ItemFlowEdit.m_pFlows = &flows;
    g_ItemFlowEdit.m_nOperation = 0;
    // Ctrl+I typed on the keyboard while the list has the focus, as the user does it.
    auto pressIn = [](WORD list) {
        return [list](DialogDriver& d) {
            // SendInput delivers to the focused control of the foreground window, so both must be
            // set first. It only queues the keys: the page's message loop reads them after this
            // step has returned, and the dialog opens then.
            SetForegroundWindow(d.m_Dialog.m_hWnd);
            SetFocus(d.Item(list));
            INPUT keys[4] = {};
            const WORD vk[4] = {VK_CONTROL, 'I', 'I', VK_CONTROL};
            for (int i = 0; i < 4; ++i) {
                keys[i].type = INPUT_KEYBOARD;
                keys[i].ki.wVk = vk[i];
                keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
            }
            SendInput(4, keys, sizeof(INPUT));
        };
    };
    cFlowPage page(nullptr, 1, &manager, kFlowPageItem);
    ModalScript script;
    // Steps alternate: the page presses the keys in one list, then the dialog that must follow is
    // closed, which hands control back to the page for the next list.
    script.On(kFlowPageDialog, pressIn(kFlowCondListId)).On(kCondPaletteDialog, Close);
    script.On(kFlowPageDialog, pressIn(kKeyCondListId)).On(kKeyCondDialog, Close);
    script.On(kFlowPageDialog, pressIn(kCommandListId)).On(kCmdPaletteDialog, Close);
    script.On(kFlowPageDialog, [](DialogDriver& d) { d.Click(1001); });
    const int result = script.Run([&] { return page.DoModal(0); });
    CHECK(result == 0);
    // Three lists with two steps each and the final cancel make 7. A key that opened nothing, or
    // opened another list's dialog, would break the sequence.
    CHECK(script.m_nNext == 7);
    CHECK(script.m_nUnexpected == 0);
    CHECK(flows.size() == 1);
    CHECK(flows.At(0).m_vCommands.size() == 2);
    g_ItemFlowEdit = ItemFlowEditContext();
}

TEST_CASE("a behaviour page that is gone leaves no instance for the dialog procedure to reach")
{
    cWndManager manager;
    cCheckedVector<cEdFlow> flows(1);
    g_ItemFlowEdit.m_pFlows = &flows;
    {
        cFlowPage page(nullptr, 1, &manager, kFlowPageItem);
        // The constructor alone sets the instance, without the dialog being opened, so the
        // destructor has to clear it in that case too.
        CHECK(cFlowPage::s_lpInstance == &page);
    }
    CHECK(cFlowPage::s_lpInstance == nullptr);
    g_ItemFlowEdit = ItemFlowEditContext();
}

TEST_CASE("previous and next walk the palette round its ends; a placed character has no arrows")
{
    cCheckedVector<cEdChara> palette = Palette();
    {
        OpenPage p(palette, 2);
        DialogDriver& d = p.D();
        CHECK(d.Text(1023) == "No.2");
        d.Select(1096, 5);  // changed on entry 2 before leaving it
        // 1022 goes to the previous entry and 1021 to the next. The entry being left is written to
        // the palette first, so the ID E chosen above is there on the return.
        d.Click(1022);
        CHECK(p.m_nIndex == 1);
        // The global edit pointer has to move along with the index.
        CHECK(g_EditState.m_pEditChara == &palette[1]);
        CHECK(d.Text(1023) == "No.1");
        CHECK(p.Rows(kFlowListId) == std::vector<std::string>{"1 ×0 - -", kBlankRow});
        d.Click(1021);
        CHECK(p.m_nIndex == 2);
        CHECK(p.Rows(kFlowListId)[0] == "1 ×3 - E");
    }
    CHECK(palette[2].m_vFlows[0].m_cId == 5);
    // Entry 1 was stored as it was shown, with nothing of entry 2.
    REQUIRE(palette[1].m_vFlows.size() == 1);
    CHECK(palette[1].m_vFlows[0].m_cId == 0);
    // 3 is the key leniency of the flow the page makes for an entry without any.
    CHECK(palette[1].m_vFlows[0].m_cKeyLeniency == 3);
    // The first page is closed by now; the pages share the single s_lpInstance, so they are opened
    // one after the other. The source passed here is what hides the arrows, the entry number and
    // the OK and cancel buttons.
    OpenPage placed(palette, 2, kEditPlacedObject);
    for (WORD hidden : {1023, 1021, 1022, 1000, 1001})
        CHECK_FALSE(IsWindowVisible(placed.D().Item(hidden)));
}

TEST_CASE("after editing, pasting and deleting no list wrote an element error to the report log")
{
    TempDir dir;
    // The log has to be open before the page is built, so that errors from loading its lists are
    // caught too.
    ReportLogInit("report.txt");
    {
        cCheckedVector<cEdChara> palette = Palette();
        OpenPage p(palette, 2);
        SelectRow(p.D(), kFlowListId, 1);
        ListCommand(p.D(), kFlowListId, 40001);
        ListCommand(p.D(), kFlowListId, 40007);
        // Two flows and the pasted one fill rows 0 to 2, so row 3 is the blank row: 1067 is
        // clicked with no record under it, an edge case for the index.
        SelectRow(p.D(), kFlowListId, 3);
        p.D().Click(1067);
        SelectRow(p.D(), kCommandListId, 0);
        ListCommand(p.D(), kCommandListId, 40091);
        ListCommand(p.D(), kCommandListId, 40096);
        p.D().Click(1069);
        p.D().Select(1089, 19);
    }
    // Logging to the file ends only after the page has closed, so what closing reports is
    // included, and before the file is read.
    ReportLogInit(nullptr);
    std::ifstream file("report.txt");
    std::stringstream text;
    text << file.rdbuf();
    CHECK(text.str().find("err V[") == std::string::npos);
    g_FlowClipboard = FlowClipboard();
}

TEST_CASE("leaving the page in its sheet reads every control back; coming back shows the copy")
{
    cCheckedVector<cEdChara> palette = Palette();
    OpenPage p(palette, 2);
    DialogDriver& d = p.D();
    d.Select(1096, 7);
    // Losing activation alone must bring the ID into m_Entry; the test does not call StoreAll
    // before checking it.
    NMHDR header = {d.m_Dialog.m_hWnd, kFlowPageDialog, UINT(PSN_KILLACTIVE)};
    SendMessageA(d.m_Dialog.m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    CHECK(p.m_Page.m_Entry.m_vFlows[0].m_cId == 7);
    p.m_Page.m_Entry.m_vFlows[0].m_cGroup = 3;  // what another page of the sheet handed over
    header.code = UINT(PSN_SETACTIVE);
    SendMessageA(d.m_Dialog.m_hWnd, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&header));
    // Both changes are present: the G read from the control when the page was left, and the group
    // c set in m_Entry in between.
    CHECK(p.Rows(kFlowListId)[0] == "1 ×3 c G");
    CHECK(d.Text(1097) == "c");
}
