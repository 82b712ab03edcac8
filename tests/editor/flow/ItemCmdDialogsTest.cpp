// The item command palette and the flow-change dialog under Wine: the palette's 21 labelled
// buttons, an existing command going straight to its kind's dialog, the palette's result for a
// new command (and none while no item sheet is open), the flow-change enables, its caption, and
// "フローの設定" running the behaviour page over a copy of the command's flows.
#include "common/WndManager.h"
#include "editor/app/EntryEditState.h"
#include "editor/flow/FlowLists.h"
#include "editor/flow/ItemCmdDialogs.h"
#include "records/CommandNames.h"
#include "records/EdFlow.h"
#include "tests/editor/flow/CmdFixture.h"
#include "tests/support/DialogHarness.h"
#include "tests/support/MessageBoxHook.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {
// An item sheet as the launchers see it; SetCurSheet names it for the lifetime of the object.
class FakeItemSheet : public cEntrySheet {
public:
    // The object registers its own address, which is why copying is ruled out. The destructor has
    // to take it back, since a later test requires that no item sheet is current.
    FakeItemSheet() { SetCurSheet(kSheetItem, this); }
    ~FakeItemSheet() override { ClearCurSheet(this); }
    FakeItemSheet(const FakeItemSheet&) = delete;
    FakeItemSheet& operator=(const FakeItemSheet&) = delete;
    // The page number and the null condition list are fixed answers, enough for the launchers to
    // run without real pages.
    int GetCurPage() override { return 1; }
    CTRL_CLASS* GetCondList() override { return nullptr; }
};

// Family 1 marks an item command. The kind alone is ambiguous, since the same number means another
// command in the character family.
cEdCommand ItemCommand(int kind, std::vector<int32_t> params = {})
{
    cEdCommand c = Command(kind, std::move(params));
    c.m_cFamily = 1;
    return c;
}

} // namespace

TEST_CASE("the item palette shows exactly the 21 item command names; its template and the flow change's hold "
          "every bound id")
{
    FakeItemSheet sheet;
    cWndManager manager;
    // Kind 0 is a command not yet chosen. Block's second argument is 1 for a new command and 0 for
    // an existing one.
    cEdCommand command = ItemCommand(0);
    cItemCmdPaletteDlg palette(nullptr, 0, nullptr, Block(command, 1), &manager);
    CHECK(CheckBoundIds(kItemCmdPaletteDialog, BoundIds().Add(palette.m_vButtons, "button")) == 0);
    std::vector<std::string> shown;
    RunModal(palette, [&](DialogDriver& d) {
        CHECK(WindowText(d.m_Dialog.m_hWnd) == "コマンド");
        // Labels are gathered in id order and only from visible buttons, so the comparison below
        // checks the order as well as the names: shown[0] must be kind 1 and shown[20] kind 21.
        for (unsigned id = 1267; id <= 1312; ++id)
            if (id != 1299 && IsWindowVisible(d.Item(id)))
                shown.push_back(d.Text(id));
        d.Screenshot("item_cmd_palette");
    });
    REQUIRE(shown.size() == 21u);
    for (int kind = 1; kind <= 21; ++kind)
        CHECK(shown[std::size_t(kind - 1)] == ItemCommandKindNames[kind].name);

    cEdCommand flow = ItemCommand(ITEMCMD_FLOW_CHANGE);
    cItemFlowChangeDlg change(nullptr, nullptr, Block(flow, 1), &manager);
    CHECK(CheckBoundIds(kItemFlowChangeDialog, CmdBoundIds(change)) == 0);
    RunModal(change, [](DialogDriver& d) {
        CHECK(WindowText(d.m_Dialog.m_hWnd) == "フローの変更");
        d.Screenshot("item_flow_change");
        d.Click(1001);
    });
}

TEST_CASE("an existing ワープ item command opens dialog 264 without the palette showing; a kind button makes a new "
          "command an item command of that kind")
{
    FakeItemSheet sheet;
    cWndManager manager;
    std::vector<std::string> captions;
    MessageBoxAnswerer answerer;
    // The handler sees each dialog that comes up, notes its caption and cancels it with 1001.
    // Invisible ones get a suffix, so a palette that exists without showing is not mistaken for
    // one on screen.
    answerer.SetDialogHandler([&](HWND dialog) {
        captions.push_back(WindowText(dialog) + (IsWindowVisible(dialog) ? "" : " (hidden)"));
        return 1001;
    });
    cEdCommand warp = ItemCommand(5);
    cItemCmdPaletteDlg palette(nullptr, 1, nullptr, Block(warp, 0), &manager);
    // The cancelled kind dialog makes the palette return 0 as well.
    CHECK(palette.DoModal(0) == 0);
    REQUIRE_FALSE(captions.empty());
    CHECK(captions.front() == "ワープ");
    for (const std::string& caption : captions)
        CHECK(caption != "コマンド");

    cEdCommand fresh = ItemCommand(0);
    cItemCmdPaletteDlg chooser(nullptr, 0, nullptr, Block(fresh, 1), &manager);
    // Only the kind's dialog is confirmed. For other captions 0 leaves the dialog alone, so the
    // palette stays up for RunModal to click in.
    answerer.SetDialogHandler([&](HWND dialog) { return WindowText(dialog) == "背景の変更" ? 1000 : 0; });
    // Button 1284 stands for kind 18. After the click the command must also have its family and
    // the 2 parameters of that kind.
    int result = RunModal(chooser, [](DialogDriver& d) { d.Click(1284); });
    CHECK(result == 1);
    CHECK(fresh.m_cFamily == 1);
    CHECK(fresh.m_cKind == 18);
    CHECK(fresh.m_vParams.size() == 2u);
}

TEST_CASE("with no item sheet open a kind button confirms nothing, so the list drops the new command")
{
    cWndManager manager;
    // Makes sure that no sheet of an earlier test is still registered; with one, the button would
    // take the normal path and the test would prove nothing.
    REQUIRE(g_lpCurItemSheet == nullptr);
    cEdCommand fresh = ItemCommand(0);
    cItemCmdPaletteDlg palette(nullptr, 0, nullptr, Block(fresh, 1), &manager);
    // The result 0 equals a cancel, and a list that inserted the command beforehand takes it out
    // again.
    CHECK(RunModal(palette, [](DialogDriver& d) { d.Click(1269); }) == 0);
}

TEST_CASE("the flow change's operation sets what is usable: 追加 no ID, 削除 no flows, 変更 both")
{
    struct Case {
        int row;
        bool idEnabled;
        bool flowsEnabled;
    };
    // Rows are the operations in combo order. Adding (0) needs flows but no ID, changing (1) needs
    // both, and deleting (2) needs only the ID of what goes.
    const Case cases[] = {{0, false, true}, {1, true, true}, {2, true, false}};
    cWndManager manager;
    for (const Case& c : cases) {
        CAPTURE(c.row);
        cEdCommand command = ItemCommand(ITEMCMD_FLOW_CHANGE);
        cItemFlowChangeDlg dialog(nullptr, nullptr, Block(command, 1), &manager);
        RunModal(dialog, [&](DialogDriver& d) {
            d.Select(1178, c.row);
            CHECK(d.Enabled(1096) == c.idEnabled);
            CHECK(d.Enabled(1179) == c.flowsEnabled);
            d.Click(1000);
        });
        // The first parameter is the row index itself, stored by OK.
        CHECK(command.m_vParams[0] == c.row);
    }
}

TEST_CASE("フローの設定 runs the behaviour page in item mode over one default flow, with the ID of 変更 locked; "
          "the flows reach the command only with the dialog's OK")
{
    cWndManager manager;
    struct Seen {
        std::string caption;
        std::string id;
        // Starts as true, the opposite of what is expected, so the check fails if the page never
        // opened.
        bool idEnabled = true;
        std::size_t flows = 0;
    };
    for (int end : {1001, 1000}) {
        CAPTURE(end);
        cEdCommand command = ItemCommand(ITEMCMD_FLOW_CHANGE);
        cItemFlowChangeDlg dialog(nullptr, nullptr, Block(command, 1), &manager);
        Seen seen;
        MessageBoxAnswerer answerer;
        // The handler is offered the flow-change dialog too and returns 0 for it, as RunModal
        // drives that one; it answers only the behaviour page, with OK.
        answerer.SetDialogHandler([&](HWND page) {
            if (WindowText(page) != "フローデータ")
                return 0;
            seen.caption = WindowText(page);
            char id[8] = {};
            GetWindowTextA(GetDlgItem(page, 1096), id, sizeof id);
            seen.id = id;
            seen.idEnabled = IsWindowEnabled(GetDlgItem(page, 1096)) != 0;
            // Read while the page is up, because the context is emptied once the page has ended.
            seen.flows = g_ItemFlowEdit.m_pFlows ? g_ItemFlowEdit.m_pFlows->size() : 0;
            return 1000;
        });
        RunModal(dialog, [&](DialogDriver& d) {
            // Operation 1 is 変更, and ID index 3 is the C that the page must show locked.
            d.Select(1178, 1);
            d.Select(1096, 3);
            d.Click(1179);
            // The page was confirmed, but its flow is held by the flow-change dialog so far. Only
            // that dialog's OK moves it into the command, which gives 1 flow after 1000 and 0
            // after 1001.
            CHECK(command.m_vFlows.empty());
            d.Click(WORD(end));
        });
        CHECK(seen.caption == "フローデータ");
        CHECK(seen.id == "C");
        CHECK_FALSE(seen.idEnabled);
        CHECK(seen.flows == 1u);
        CHECK(g_ItemFlowEdit.m_pFlows == nullptr);
        CHECK(command.m_vFlows.size() == (end == 1000 ? 1u : 0u));
    }
}

TEST_CASE("cancel on the behaviour page keeps the command's flows as they were")
{
    cWndManager manager;
    cEdCommand command = ItemCommand(ITEMCMD_FLOW_CHANGE, {0, 0});
    command.m_vFlows.push_back(cEdFlow());
    command.m_vFlows.push_back(cEdFlow());
    cItemFlowChangeDlg dialog(nullptr, nullptr, Block(command, 0), &manager);
    MessageBoxAnswerer answerer;
    answerer.SetDialogHandler([&](HWND page) {
        if (WindowText(page) != "フローデータ")
            return 0;
        // The added flow makes the page's list differ from the command's, so a cancel that still
        // handed it over would show as 3 flows.
        SendMessageA(page, WM_COMMAND, MAKEWPARAM(1066, BN_CLICKED), 0);  // one flow more, then cancel
        return 1001;
    });
    RunModal(dialog, [](DialogDriver& d) {
        d.Click(1179);
        // The outer dialog is confirmed, so the unchanged count comes from the page's cancel and
        // not from discarding the whole command.
        d.Click(1000);
    });
    CHECK(command.m_vFlows.size() == 2u);
}

TEST_CASE("an item command of kind k reads as the character command of kind k + 15")
{
    // Item kind 3 pairs with character kind 3 + 15 = 18. With equal parameters both must give the
    // same row text and open the same dialog.
    cEdCommand item = ItemCommand(3, {20});
    cEdCommand chara = Command(CMD_GAME_WAIT, {20});
    std::string itemText;
    std::string charaText;
    RenderCommandRow(itemText, 0, &item);
    RenderCommandRow(charaText, 0, &chara);
    CHECK(itemText == charaText);
    CHECK(ItemCmdKindDialogId(3) == CmdKindDialogId(CMD_GAME_WAIT));
    // The flow change has a dialog of its own. Kind 22, below, lies past the last kind, 21, and
    // yields 0 for no dialog.
    CHECK(ItemCmdKindDialogId(ITEMCMD_FLOW_CHANGE) == kItemFlowChangeDialog);
    CHECK(ItemCmdKindDialogId(22) == 0);
}
