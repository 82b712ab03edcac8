// The status-operation, state-switch and item-gift dialogs under Wine: a new operation's
// defaults, the operand ranges by the left status, the percent, mode and bar enables, the
// variable lists, renaming without writing, the state values with their first value, and the
// item rows by palette with the note for flows.
#include "editor/app/EditorGlobals.h"
#include "editor/app/EntryEditState.h"
#include "editor/app/StageEditState.h"
#include "editor/flow/StatusCmdDialogs.h"
#include "records/CommandNames.h"
#include "records/ProjectPaths.h"
#include "tests/editor/flow/CmdFixture.h"
#include "tests/editor/flow/ValInfoFixture.h"
#include "tests/support/DialogHarness.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
// Runs a dialog of type D on the command and returns the command afterwards, so a test that passes
// 1000 as `closing` sees what the dialog stored. Without it the dialog is closed with 1001,
// Cancel, which suits tests that only read controls.
template <typename D>
cEdCommand Drive(cEdCommand command, int isNew, const std::function<void(DialogDriver&)>& drive, WORD closing = 1001)
{
    // Declared before the dialog, which is given its address, so that it is destroyed after the
    // dialog.
    cWndManager manager;
    D dialog(nullptr, nullptr, Block(command, isNew), &manager);
    RunModal(dialog, [&](DialogDriver& d) {
        drive(d);
        d.Click(closing);
    });
    return command;
}

// Parameters go by position. The tests below rely on 0 for the kind of the left side (1 is a
// variable), 2 for the variable, 3 for the subject, 4 for the status and 7 for the constant.
cEdCommand StatusCmdDialogsStatusOp(std::vector<int32_t> params) { return Command(CMD_STATUS, std::move(params)); }

// A character sheet that is current while a test runs.
struct CurrentCharaSheet : cEntrySheet {
    // The sheet is current exactly as long as the object lives, so the place where a test declares
    // it decides which dialogs open with a current sheet, and no pointer to it stays registered
    // afterwards.
    CurrentCharaSheet() { SetCurSheet(kSheetChara, this); }
    ~CurrentCharaSheet() override { ClearCurSheet(this); }
    int GetCurPage() override { return 0; }
    CTRL_CLASS* GetCondList() override { return nullptr; }
};
} // namespace

TEST_CASE("a new status operation: a character variable of the user set to 0, with the bar")
{
    // The drive changes nothing and the dialog is closed with 1000, so the parameters checked at
    // the end are the defaults as the dialog itself stores them.
    cEdCommand command = Drive<cCmdStatusOpDlg>(Command(CMD_STATUS), 1, [](DialogDriver& d) {
        CHECK(d.Text(11175) == "ステータス");
        CHECK(d.Text(1400) == "自分");
        CHECK(d.Text(1401) == "キャラ変数");
        CHECK(d.Enabled(1402));
        CHECK(d.Text(1402) == "1 キャラ変数-1");
        CHECK(d.Items(1402).size() == 8);
        CHECK_FALSE(d.Enabled(1405));
        CHECK_FALSE(d.Enabled(11176));
        CHECK(d.Text(1174) == "＝");
        CHECK(d.Text(1403) == "0");
        CHECK(d.CheckState(1398) == BST_CHECKED);
    }, 1000);
    CHECK(command.m_bParallel == 1);
    CHECK(command.m_sTime == 0);
    CHECK(command.m_vParams.At(STATUSOP_LEFT_VAR) == 1);
    CHECK(command.m_vParams.At(STATUSOP_SHOW_BAR) == 1);
}

// Each case types a value beyond one end of the range and expects the edit to show that end, as HP
// turns 2000000 into 999999.
TEST_CASE("the operand edits take the operand range of the left status")
{
    struct Case {
        const char* name;
        int subject;
        int status;
        // Also picks the edit that is typed into: 1403 for a constant, 1054 for a random operand.
        int operand;        // 0 constant, 1 random
        const char* typed;
        const char* shown;
    };
    const Case cases[] = {
        {"キャラID", 0, 5, 0, "500", "99"},
        {"キャラID below", 1, 5, 0, "-500", "-99"},
        {"マーク番号 down to -119", 0, 7, 0, "-200", "-119"},
        {"マーク番号 up to 119", 0, 7, 0, "200", "119"},
        {"Z座標 as random", 0, 6, 1, "20", "8"},
        {"時間", 2, 0, 0, "5000", "999"},
        {"横スクロール速度", 2, 1, 0, "-5000", "-480"},
        {"残り人数 as random", 2, 4, 1, "-500", "-99"},
        {"HP", 0, 1, 0, "2000000", "999999"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        std::string shown;
        WORD edit = c.operand == 0 ? 1403 : 1054;
        Drive<cCmdStatusOpDlg>(StatusCmdDialogsStatusOp({}), 1, [&](DialogDriver& d) {
            d.Select(11177, c.operand);
            // The subject comes before the status because it decides which statuses are listed:
            // row 1 is HP for subject 0 but 横スクロール速度 for subject 2. The text is typed last, when
            // the range of the chosen status applies.
            d.Select(1400, c.subject);
            d.Select(1401, c.status);
            d.SetText(edit, c.typed);
            shown = d.Text(edit);
        });
        CHECK(shown == c.shown);
    }
}

TEST_CASE("a constant refitted when the left status changes: キャラID narrows it, キャラ変数 widens it again")
{
    std::vector<std::string> shown;
    // Opens as an existing command on キャラ変数 with the constant 500. Choosing キャラID, row 5, cuts it
    // to 99 without any typing.
    cEdCommand command = Drive<cCmdStatusOpDlg>(StatusCmdDialogsStatusOp({0, 0, 1, 0, 0, 0, 0, 500}), 0, [&](DialogDriver& d) {
        shown.push_back(d.Text(1403));
        d.Select(1401, 5);
        shown.push_back(d.Text(1403));
        d.Select(1401, 0);
        // The 99 left in the edit would fit either range, so a number far above 99 is typed to
        // show that the wider range is back.
        d.SetText(1403, "123456");
        shown.push_back(d.Text(1403));
    }, 1000);
    CHECK(shown == std::vector<std::string>{"500", "99", "123456"});
    CHECK(command.m_vParams.At(STATUSOP_CONSTANT) == 123456);
}

TEST_CASE("percent, calculation mode and bar follow the left status, not the subject alone")
{
    struct Case {
        const char* name;
        std::function<void(DialogDriver&)> act;
        bool percent, mode, bar;
    };
    // The fifth case changes only the subject after choosing HP and still expects the enables of
    // HP. The last one also picks a status of システム, and only then do they change: percent on, mode
    // and bar off.
    const Case cases[] = {
        {"HP", [](DialogDriver& d) { d.Select(1401, 1); }, false, true, true},
        {"SP of the target", [](DialogDriver& d) { d.Select(1400, 1); d.Select(1401, 2); }, false, true, true},
        {"防御力", [](DialogDriver& d) { d.Select(1401, 11); }, true, false, false},
        {"キャラID", [](DialogDriver& d) { d.Select(1401, 5); }, false, false, false},
        {"HP, then the subject システム alone", [](DialogDriver& d) { d.Select(1401, 1); d.Select(1400, 2); },
         false, true, true},
        {"システム then スコア", [](DialogDriver& d) { d.Select(1400, 2); d.Select(1401, 3); }, true, false, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        bool percent = false, mode = false, bar = false;
        Drive<cCmdStatusOpDlg>(Command(CMD_STATUS), 1, [&](DialogDriver& d) {
            c.act(d);
            percent = d.Enabled(1175);
            mode = d.Enabled(11180);
            bar = d.Enabled(1398);
        });
        CHECK(percent == c.percent);
        CHECK(mode == c.mode);
        CHECK(bar == c.bar);
    }
    std::vector<std::string> systemRows;
    // Both start as true so that the checks for false fail if the drive never reads the controls.
    bool modeEnabled = true, barEnabled = true;
    // The stored status is 1, HP, which enables mode and bar when the left side is a status. Here
    // the first parameter makes the left side a variable, and both are expected to be greyed.
    Drive<cCmdStatusOpDlg>(StatusCmdDialogsStatusOp({1, 0, 1, 0, 1}), 0, [&](DialogDriver& d) {
        modeEnabled = d.Enabled(11180);
        barEnabled = d.Enabled(1398);
        // Back to a status as the left side, so that the list for subject 2 can be read.
        d.Select(11175, 0);
        d.Select(1400, 2);
        systemRows = d.Items(1401);
    });
    CHECK_FALSE(modeEnabled);
    CHECK_FALSE(barEnabled);
    CHECK(systemRows == std::vector<std::string>{"時間", "横スクロール速度", "縦スクロール速度", "スコア", "残り人数"});
}

TEST_CASE("the variable lists: character variables for キャラ変数, named variables for a variable side")
{
    // Entry 0 is blank and is not listed, so rows start at 001. The two lists have different names
    // and lengths, which shows which one the dialog used.
    g_GValInfo = Names({"", "所持金", "鍵"});
    g_Stage.m_vValInfos = Names({"", "スイッチ"});
    std::vector<std::string> left, operand;
    bool leftButton = false, operandButton = true;
    Drive<cCmdStatusOpDlg>(Command(CMD_STATUS), 1, [&](DialogDriver& d) {
        d.Select(11175, 1);
        d.Select(11176, 1);
        left = d.Items(1402);
        leftButton = d.Enabled(1405);
        // Operand row 2 is expected to list the eight character variables, and its button is
        // greyed. The named stage variable on the left has its button enabled.
        d.Select(11177, 2);
        operand = d.Items(1051);
        operandButton = d.Enabled(1052);
    });
    CHECK(left == std::vector<std::string>{"001 スイッチ"});
    CHECK(leftButton);
    CHECK(operand.size() == 8);
    CHECK_FALSE(operandButton);
    // Both lists are globals, so they are emptied to keep these names out of other tests.
    g_GValInfo.clear();
    g_Stage.m_vValInfos.clear();
}

// Variables are numbered from 1, so 255 rows cover 1 to 255 and the last row, index 254, stands
// for variable 255. Storing the row index instead of the number would give 254.
TEST_CASE("variable 255 is the last row of a variable side and is stored as 255")
{
    const struct {
        const char* name;
        int scope;
        cCheckedVector<cEdValInfo> (*names)();
        // A reference to the global list that the dialog reads, so filling it through the case
        // sets up the matching scope.
        cCheckedVector<cEdValInfo>& list;
    } cases[] = {
        {"common variables of an older project", 0, OlderProjectCommonNames, g_GValInfo},
        {"stage variables of a new stage", 1, NewStageNames, g_Stage.m_vValInfos},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        c.list = c.names();
        std::vector<std::string> rows;
        cEdCommand command = Drive<cCmdStatusOpDlg>(Command(CMD_STATUS), 1, [&](DialogDriver& d) {
            d.Select(11175, 1);
            d.Select(11176, c.scope);
            rows = d.Items(1402);
            d.Select(1402, int(rows.size()) - 1);
        }, 1000);
        // A requirement rather than a check, because back() on an empty list is undefined.
        REQUIRE(rows.size() == 255);
        // The row text is the number, a space and the name. This variable has no name, so the
        // space ends the text.
        CHECK(rows.back() == "255 ");
        CHECK(command.m_vParams.At(STATUSOP_LEFT_VAR_KIND) == c.scope);
        CHECK(command.m_vParams.At(STATUSOP_LEFT_VAR) == 255);
        c.list.clear();
    }
}

TEST_CASE("renaming a variable in the status operation writes no file")
{
    TempDir dir;
    // If the folder were missing, a write into it would fail anyway, and finding no file at the
    // end would say nothing about the dialog.
    CreateDirectoryA("data", nullptr);
    g_GValInfo = Names({"", "所持金"});
    std::vector<std::string> rows;
    Drive<cCmdStatusOpDlg>(StatusCmdDialogsStatusOp({1, 0, 1}), 0, [&](DialogDriver& d) {
        MessageBoxAnswerer answerer;
        // Set before the click on 1405, because the rename box opens inside that click and has to
        // be answered there. A box with an edit 1003 gets the new name and is closed with 1000;
        // any other box is answered with OK.
        answerer.SetDialogHandler([](HWND box) {
            if (!GetDlgItem(box, 1003))
                return IDOK;
            SetDlgItemTextA(box, 1003, "財布");
            return 1000;
        });
        d.Click(1405);
        rows = d.Items(1402);
    });
    // The new name has to reach both the open list and the global in memory, while the variable
    // file stays absent.
    CHECK(rows == std::vector<std::string>{"001 財布"});
    CHECK(g_GValInfo[1].m_strName == "財布");
    CHECK(GetFileAttributesA(ProjectPaths[kPathGValInfo]) == INVALID_FILE_ATTRIBUTES);
    g_GValInfo.clear();
}

// The giant rows are the squares of 1 to 10, with しない in the place of ×1. Row 0 is therefore
// stored as 1, not 0.
TEST_CASE("state values: 巨大化 lists しない … ×100 with しない stored as 1; the system offers the scrolling")
{
    std::vector<std::string> giant, states, scroll;
    cEdCommand command = Drive<cCmdStatusOp2Dlg>(Command(CMD_STATUS2), 1, [&](DialogDriver& d) {
        d.Select(1173, 5);
        giant = d.Items(1397);
        d.Select(1397, 0);
    }, 1000);
    CHECK(giant == std::vector<std::string>{"しない", "×4", "×9", "×16", "×25", "×36", "×49", "×64", "×81", "×100"});
    CHECK(command.m_vParams.At(STATUSOP2_FLAG) == 5);
    CHECK(command.m_vParams.At(STATUSOP2_VALUE) == 1);
    CHECK(command.m_bParallel == 1);

    cEdCommand system = Drive<cCmdStatusOp2Dlg>(Command(CMD_STATUS2), 1, [&](DialogDriver& d) {
        d.Select(11174, 2);
        states = d.Items(1173);
        d.Select(1173, 1);
        scroll = d.Items(1397);
        // The scrolling values are stored without such a shift: row 1, オートスクロール, gives 1.
        d.Select(1397, 1);
    }, 1000);
    CHECK(states == std::vector<std::string>{"横スクロール", "縦スクロール"});
    CHECK(scroll == std::vector<std::string>{"主人公の位置に合わせてスクロール", "オートスクロール"});
    CHECK(system.m_vParams.At(STATUSOP2_VALUE) == 1);
}

// Subject 2 has two states and five statuses, so the stored state 9 and status 12 both lie past
// the end. Each opens on the last row of its own list instead of on an empty selection.
TEST_CASE("a stored state or status beyond the subject's table opens as its last one")
{
    std::string state, status;
    Drive<cCmdStatusOp2Dlg>(Command(CMD_STATUS2, {2, 9, 0}), 0, [&](DialogDriver& d) { state = d.Text(1173); });
    CHECK(state == "縦スクロール");
    Drive<cCmdStatusOpDlg>(StatusCmdDialogsStatusOp({0, 0, 1, 2, 12}), 0, [&](DialogDriver& d) { status = d.Text(1401); });
    CHECK(status == "残り人数");
}

TEST_CASE("the item gift: rows by palette, the common palette only while a common entry is edited")
{
    SetRecordNames(g_CommonPalette.m_vItemPalette, {"", "鍵", "剣"});
    SetRecordNames(g_Stage.m_vItemPalette, {"", "星"});
    std::vector<std::string> palettes, items, stageItems;
    cEdCommand command = Drive<cCmdGetItemDlg>(Command(CMD_GET_ITEM), 1, [&](DialogDriver& d) {
        palettes = d.Items(1408);
        items = d.Items(1409);
        // Only the palette is changed. The stored item 1 is therefore what the dialog selects by
        // itself in the refilled list.
        d.Select(1408, 1);
        stageItems = d.Items(1409);
    }, 1000);
    CHECK(palettes == std::vector<std::string>{"コモンパレット", "ステージパレット"});
    CHECK(items == std::vector<std::string>{"001 鍵", "002 剣"});
    CHECK(stageItems == std::vector<std::string>{"001 星"});
    CHECK(command.m_vParams.At(GETITEM_PALETTE) == 1);
    CHECK(command.m_vParams.At(GETITEM_ITEM) == 1);

    // The palette list is read from a dialog opened after this change, so the source has to be set
    // before Drive runs.
    g_EditState.m_nEntryEditSource = kEditCommonPaletteEntry;
    Drive<cCmdGetItemDlg>(Command(CMD_GET_ITEM), 1, [&](DialogDriver& d) { palettes = d.Items(1408); });
    CHECK(palettes == std::vector<std::string>{"コモンパレット"});
    // Puts the global edit source back to 0, since later tests would otherwise be offered only the
    // common palette.
    g_EditState.m_nEntryEditSource = 0;
    g_CommonPalette.m_vItemPalette.clear();
    g_Stage.m_vItemPalette.clear();
}

TEST_CASE("the note on flow changes shows for a flow's command and not for an item's own effect")
{
    // Starts as true so that the first check fails if the drive does not run. The visibility is
    // read inside the drive because the window exists only while the dialog is open.
    bool shown = true;
    Drive<cCmdGetItemDlg>(Command(CMD_GET_ITEM), 1, [&](DialogDriver& d) { shown = IsWindowVisible(d.Item(1450)); });
    CHECK_FALSE(shown);
    // Declared only after the first run, so that run has no current sheet from this test and the
    // second one does. It stays current until the test ends.
    CurrentCharaSheet sheet;
    Drive<cCmdGetItemDlg>(Command(CMD_GET_ITEM), 1, [&](DialogDriver& d) { shown = IsWindowVisible(d.Item(1450)); });
    CHECK(shown);
}
