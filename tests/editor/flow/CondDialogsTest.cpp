// The condition palette and kind dialogs under Wine: how a condition list opens them, what a new
// condition and a cancelled insert leave, the enables and lists of the status dialogs, and the
// renaming of variables.
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"
#include "editor/flow/CondEditorNames.h"
#include "records/GValInfo.h"
#include "records/ProjectPaths.h"
#include "tests/editor/flow/FlowFixture.h"
#include "tests/editor/flow/ValInfoFixture.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {
// Compares a common variable with a constant. Of the operators used here, 0 reads as である (equal)
// and 2 as 以上 (at least). Tests for stage variables reuse it and change only the kind, since both
// kinds keep the index in m_sVarIndex.
cEdCond CommonVarCond(int var, int value, int op)
{
    cEdCond c;
    c.m_cKind = COND_COMMON_VAR;
    c.m_sVarIndex = int16_t(var);
    c.m_nValue = value;
    c.m_cOp = uint8_t(op);
    return c;
}

// Lets a test write its conditions as a braced list and get the container type that the block
// palette takes.
cCheckedVector<cEdCond> Conds(std::vector<cEdCond> list)
{
    cCheckedVector<cEdCond> out;
    for (const cEdCond& c : list)
        out.push_back(c);
    return out;
}

// SendMessage returns only after the dialog has handled the close. Closing the palette this way
// counts as a cancel, so the insert around it gives 0.
void Close(DialogDriver& d) { SendMessageA(d.m_Dialog.m_hWnd, WM_CLOSE, 0, 0); }

// A block editor with its palette, open, and the common variables abc, def, ghi.
struct OpenHost {
    // The sheet is given the manager and the palette, and m_Open is given the sheet, so the
    // members must stay declared in that order. They are destroyed in reverse, the open dialog
    // first. The globals are set in the body, after the sheet has opened, so a test that needs
    // another variable list or layer must assign it after building the host.
    explicit OpenHost(cCheckedVector<cEdCond> conds) : m_vPalette(BlockPalette(conds)), m_Sheet(&m_Manager, m_vPalette), m_Open(m_Sheet)
    {
        g_GValInfo = Names({"", "abc", "def", "ghi"});
        g_EditState.m_nLayer = kLayerBlock;
    }
    // Passes the sheet's own palette pointer, so a test can look at m_lpPalette afterwards to see
    // whether one was left behind. The result is 1 when the kind dialog was confirmed and 0 when
    // it was cancelled.
    int Edit() { return EditCondition(m_Sheet.List(), m_Sheet.m_lpPalette, CondEditBlock(), &m_Manager, 0, 1); }
    // distanceAllowed is 0 unless a test says otherwise, which is the setting where the layer
    // decides whether 距離条件 can be chosen. The result is 1 only if a condition was added.
    int Insert(int distanceAllowed = 0)
    {
        return InsertCondition(m_Sheet.List(), m_Sheet.m_lpPalette, distanceAllowed, &m_Manager, 0, 1);
    }
    // Reads the rows out of the list box itself, so the tests see what is displayed and not only
    // what is stored.
    std::vector<std::string> Rows() { return m_Open.Driver().Items(kHostCondList); }

    cWndManager m_Manager;
    cCheckedVector<cEdBlock> m_vPalette;
    HostSheet m_Sheet;
    OpenDialog m_Open;
};

// A braced list cannot stand on the right of ==, so this gives the expected dialog ids a vector to
// be compared as.
std::vector<WORD> Ids(std::initializer_list<WORD> ids) { return ids; }
}

TEST_CASE("the bound ids of the palette and of every kind dialog are in their templates")
{
    cWndManager manager;
    cEdCond cond;
    CondEditBlock block;
    // The condition must be attached before the dialogs are built: a constructor may already write
    // to it, as the ステータス条件2 dialog does for a new condition.
    block.m_pCond = &cond;
    cCondPaletteDlg palette(nullptr, 0, nullptr, block, &manager);
    CHECK(CheckBoundIds(kCondPaletteDialog, BoundIds().Add(palette.m_vButtons, "kind button")) == 0);
    cCondVarDlg common(0, nullptr, nullptr, block, &manager);
    cCondVarDlg stage(1, nullptr, nullptr, block, &manager);
    cCondCharaVarDlg chara(nullptr, nullptr, block, &manager);
    cCondStatusDlg status(nullptr, nullptr, block, &manager);
    cCondStatus2Dlg status2(nullptr, nullptr, block, &manager);
    cCondStatus3Dlg status3(nullptr, nullptr, block, &manager);
    cCondDistanceDlg distance(nullptr, nullptr, block, &manager);
    // The dialogs are only constructed, not shown. Their control lists can therefore be held
    // against the template of each one's own resource id, and an id missing from a template turns
    // up here without opening a window.
    for (cCondKindDlg* dialog : std::vector<cCondKindDlg*>{&common, &stage, &chara, &status, &status2, &status3, &distance}) {
        CAPTURE(dialog->m_wResId);
        BoundIds ids;
        ids.Add(dialog->m_vCombos, "combo").Add(dialog->m_vShortCombos, "short combo").Add(dialog->m_vValues, "value");
        // OK and cancel are added by hand as 1000 and 1001, the two ids that the scripts below
        // click to end a kind dialog.
        ids.Add(dialog->m_vChecks, "check").Add(dialog->m_vButtons, "button").Add(1000, "OK").Add(1001, "cancel");
        CHECK(CheckBoundIds(dialog->m_wResId, ids) == 0);
    }
}

TEST_CASE("an existing condition opens its kind dialog without the palette; OK stores, cancel keeps it")
{
    OpenHost host(Conds({CommonVarCond(1, 10, 2)}));
    ModalScript ok;
    ok.On(kCondCommonVarDialog, [](DialogDriver& d) {
        // Variable 0 has no row, so a row is the variable's number minus 1: variable 1 is selected
        // as row 0, and picking row 1 stores variable 2, "def".
        CHECK(d.Items(1045) == std::vector<std::string>{"001 abc", "002 def", "003 ghi"});
        CHECK(d.Selection(1045) == 0);
        d.Select(1045, 1);
        d.SetText(1046, "25");
        d.Click(1000);
    });
    CHECK(ok.Run([&] { return host.Edit(); }) == 1);
    // Only the kind dialog may have appeared. A palette opened on the way would be listed here
    // too.
    CHECK(ok.m_vVisible == Ids({kCondCommonVarDialog}));
    CHECK(host.m_Sheet.m_Entry.m_vConds[0].m_nValue == 25);
    CHECK(host.Rows()[0] == "コモン変数条件 ： 「002 def」 が 25 以上");
    CHECK(host.m_Sheet.m_lpPalette == nullptr);
    CHECK(host.m_Sheet.List().m_nLastOp == kListEdit);

    ModalScript cancel;
    // 99 is typed before the cancel, so the value still being 25 afterwards shows that the
    // dialog's edits reach the condition only through OK.
    cancel.On(kCondCommonVarDialog, [](DialogDriver& d) {
        d.SetText(1046, "99");
        d.Click(1001);
    });
    CHECK(cancel.Run([&] { return host.Edit(); }) == 0);
    CHECK(host.m_Sheet.m_Entry.m_vConds[0].m_nValue == 25);
    CHECK(host.m_Sheet.m_Entry.m_vConds[0].m_cKind == COND_COMMON_VAR);
}

TEST_CASE("variable 255 is the last row of the variable condition dialogs, stored and shown as 255")
{
    // Each row pairs a function that makes the names with a reference to the global list that its
    // dialog reads, so one loop body can fill and clear either list.
    const struct {
        const char* name;
        uint8_t kind;
        WORD dialog, combo;
        cCheckedVector<cEdValInfo> (*names)();
        cCheckedVector<cEdValInfo>& list;
    } cases[] = {
        {"common variables of an older project", COND_COMMON_VAR, kCondCommonVarDialog, 1045, OlderProjectCommonNames,
         g_GValInfo},
        {"stage variables of a new stage", COND_STAGE_VAR, kCondStageVarDialog, 1049, NewStageNames, g_Stage.m_vValInfos},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        cEdCond cond = CommonVarCond(1, 7, 0);
        cond.m_cKind = c.kind;
        OpenHost host(Conds({cond}));
        // This has to follow the host's construction, which puts its own three names into
        // g_GValInfo.
        c.list = c.names();
        std::string last;
        ModalScript script;
        script.On(c.dialog, [&](DialogDriver& d) {
            const std::vector<std::string> rows = d.Items(c.combo);
            // 255 rows stand for variables 1 to 255. The last is row 254, and selecting it must
            // store 255, which an 8-bit signed index could not hold.
            CHECK(rows.size() == 255);
            last = rows.back();
            d.Select(c.combo, 254);
            d.Click(1000);
        });
        CHECK(script.Run([&] { return host.Edit(); }) == 1);
        CHECK(last == "255 ");
        CHECK(host.m_Sheet.m_Entry.m_vConds[0].m_sVarIndex == 255);
        // Searches for a part of the row because its opening words differ between the two kinds.
        // The variable has no name, so only the number and a space stand in the brackets.
        CHECK(host.Rows()[0].find("「255 」 が 7") != std::string::npos);
        // The lists are globals and would otherwise carry their names over into later tests.
        c.list.clear();
    }
}

TEST_CASE("insert: the palette sets the kind and its defaults; cancel leaves no condition")
{
    OpenHost host(Conds({}));
    ModalScript cancel;
    cancel.On(kCondPaletteDialog, [](DialogDriver& d) {
        CHECK(d.Text(1267) == "コモン変数条件");
        CHECK(d.Text(1273) == "距離条件");
        d.Click(1267);
    });
    // The cancel is given in the kind dialog, after the palette has already chosen a kind. It must
    // end the whole insert and take back the condition that was being set up.
    cancel.On(kCondCommonVarDialog, [](DialogDriver& d) { d.Click(1001); });
    CHECK(cancel.Run([&] { return host.Insert(); }) == 0);
    CHECK(cancel.m_vVisible == Ids({kCondPaletteDialog, kCondCommonVarDialog}));
    CHECK(host.m_Sheet.m_Entry.m_vConds.empty());
    // An empty condition list still shows one row, a line of 64 dashes.
    CHECK(host.Rows() == std::vector<std::string>{std::string(64, '-')});

    ModalScript ok;
    ok.On(kCondPaletteDialog, [](DialogDriver& d) { d.Click(1269); });
    ok.On(kCondCharaVarDialog, [](DialogDriver& d) {
        CHECK(d.Selection(1429) == 0);  // variable 1, the new condition's default
        d.Click(1000);
    });
    CHECK(ok.Run([&] { return host.Insert(); }) == 1);
    REQUIRE(host.m_Sheet.m_Entry.m_vConds.size() == 1);
    CHECK(host.m_Sheet.m_Entry.m_vConds[0].m_cKind == COND_CHARA_VAR);
    CHECK(host.m_Sheet.m_Entry.m_vConds[0].m_sVarIndex == 1);
    CHECK(host.Rows()[0] == "キャラ変数条件 ： キャラ変数 「1 キャラ変数-1」が 0 である");
    CHECK(host.m_Sheet.List().m_nLastOp == kListInsert);
}

TEST_CASE("the palette has the list it opened over show its selection again after each message it handles")
{
    OpenHost host(Conds({CommonVarCond(1, 5, 0), CommonVarCond(2, 6, 0)}));
    HWND list = host.m_Open.Driver().Item(kHostCondList);
    // Starts at -1, a count the list box does not give in this test, so a script that was never
    // run cannot pass for a good result.
    int shownAgain = -1;
    ModalScript script;
    script.On(kCondPaletteDialog, [&](DialogDriver& d) {
        // Index -1 with FALSE clears the selection of the whole list box, so a count of 1
        // afterwards can come only from the palette restoring it.
        SendMessageA(list, LB_SETSEL, FALSE, -1);
        // Just some message for the palette to handle. As it is sent and not posted, the palette
        // is done with it before the count is read.
        SendMessageA(d.m_Dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(0, 0), 0);
        shownAgain = int(SendMessageA(list, LB_GETSELCOUNT, 0, 0));
        Close(d);
    });
    CHECK(script.Run([&] { return host.Insert(); }) == 0);
    CHECK(shownAgain == 1);
}

TEST_CASE("with no entry editor current a kind button opens nothing and leaves no condition")
{
    OpenHost host(Conds({}));
    // Cleared after the host is built and put back at the end of the test, so the sheet is current
    // again when the host is torn down.
    g_lpCurBlockSheet = nullptr;
    ModalScript script;
    script.On(kCondPaletteDialog, [](DialogDriver& d) { d.Click(1270); });
    CHECK(script.Run([&] { return host.Insert(); }) == 0);
    CHECK(script.m_vVisible == Ids({kCondPaletteDialog}));
    CHECK(host.m_Sheet.m_Entry.m_vConds.empty());
    g_lpCurBlockSheet = &host.m_Sheet;
}

TEST_CASE("距離条件 is greyed for appearance conditions outside the character layer")
{
    struct Case {
        // The button is enabled when distance conditions are allowed or when the layer is the
        // character layer. Only the two rows with neither expect it greyed.
        int allowed, layer;
        bool enabled;
    } cases[] = {
        {0, kLayerBlock, false}, {0, kLayerItem, false}, {0, kLayerChara, true}, {1, kLayerBlock, true},
    };
    OpenHost host(Conds({}));
    for (const Case& c : cases) {
        CAPTURE(c.allowed);
        CAPTURE(c.layer);
        g_EditState.m_nLayer = c.layer;
        // Starts as the opposite of what is expected, so the check fails if the palette never
        // opened.
        bool enabled = !c.enabled;
        ModalScript script;
        script.On(kCondPaletteDialog, [&](DialogDriver& d) {
            enabled = d.Enabled(1273);
            Close(d);
        });
        CHECK(script.Run([&] { return host.Insert(c.allowed); }) == 0);
        CHECK(enabled == c.enabled);
        CHECK(host.m_Sheet.m_Entry.m_vConds.empty());
    }
}

namespace {
// Runs a status dialog over the condition; the drive acts on it.
int RunStatus(cEdCond& cond, const std::function<void(DialogDriver&)>& drive)
{
    cWndManager manager;
    CondEditBlock block;
    // The dialog edits the caller's condition through this pointer, so what OK stores can be
    // checked after the run.
    block.m_pCond = &cond;
    cCondStatusDlg dialog(nullptr, nullptr, block, &manager);
    return RunModal(dialog, drive);
}

// EnabledOf reports ids in this order and vectors compare by position, so the expected lists below
// have to follow it as well.
const WORD kStatusIds[] = {1400, 1401, 11176, 1402, 1405, 1403, 1048, 1054, 11178, 1176, 11179, 1051, 1052, 1175};

std::vector<WORD> EnabledOf(DialogDriver& d)
{
    std::vector<WORD> enabled;
    for (WORD id : kStatusIds)
        if (d.Enabled(id))
            enabled.push_back(id);
    return enabled;
}
}

TEST_CASE("status condition: what each side enables")
{
    g_GValInfo = Names({"", "abc"});
    FakeSheet sheet(kSheetChara);
    struct Case {
        const char* name;
        int leftKind, subject, status, leftScope, rightKind, rightSubject, rightStatus;
        std::vector<WORD> enabled;
    } cases[] = {
        {"own HP against a constant", 0, 0, 1, 0, 0, 0, 0, {1400, 1401, 1403, 1175}},
        {"own character variable against a random range", 0, 0, 0, 0, 1, 0, 0, {1400, 1401, 1402, 1048, 1054}},
        {"a variable against the target's character variable", 1, 0, 0, 0, 2, 1, 0,
         {11176, 1402, 1405, 11178, 1176, 1051, 1175}},
        {"a system status against a stage variable", 0, 2, 0, 0, 3, 0, 0, {1400, 1401, 11179, 1051, 1052}},
        {"own SP against the system's score", 0, 0, 2, 0, 2, 2, 3, {1400, 1401, 11178, 1176, 1175}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cEdCond cond;
        cond.m_cKind = COND_STATUS;
        cond.m_cLeftKind = uint8_t(c.leftKind);
        cond.m_cSubject = uint8_t(c.subject);
        cond.m_cIndex = uint8_t(c.status);
        cond.m_cLeftScope = uint8_t(c.leftScope);
        cond.m_cRightKind = uint8_t(c.rightKind);
        cond.m_cRightSubject = uint8_t(c.rightSubject);
        cond.m_cRightIndex = uint8_t(c.rightStatus);
        std::vector<WORD> enabled;
        RunStatus(cond, [&](DialogDriver& d) {
            // Read before the cancel click, while the controls still exist, and checked after the
            // run.
            enabled = EnabledOf(d);
            d.Click(1001);
        });
        CHECK(enabled == c.enabled);
    }
}

TEST_CASE("status condition: the status list and the constant's range follow the subject and status")
{
    FakeSheet sheet(kSheetChara);
    cEdCond cond;
    cond.m_cKind = COND_STATUS;
    cond.m_cIndex = 1;  // HP
    cond.m_nValue = 50;
    cond.m_bPercent = 1;
    int result = RunStatus(cond, [](DialogDriver& d) {
        CHECK(d.Items(1400) == std::vector<std::string>{"自分", "ターゲット", "システム"});
        CHECK(d.Enabled(1175));
        // Z座標 goes no higher than 8, so the 50 is cut to 8. This status takes no percentage
        // either: the box is greyed and its tick is removed.
        d.Select(1401, 6);  // Z座標
        CHECK(d.Text(1403) == "8");
        CHECK_FALSE(d.Enabled(1175));
        CHECK(d.CheckState(1175) == 0);
        // Going back to a status that allows a percentage enables the box but restores neither the
        // tick nor the 50. The checks after OK find 8 and no percentage.
        d.Select(1401, 2);  // SP offers the percentage again
        CHECK(d.Enabled(1175));
        d.Click(1000);
    });
    CHECK(result == 1);
    CHECK(cond.m_nValue == 8);
    CHECK(cond.m_cIndex == 2);
    CHECK(cond.m_bPercent == 0);

    cEdCond system;
    system.m_cKind = COND_STATUS;
    system.m_cSubject = 2;
    RunStatus(system, [](DialogDriver& d) {
        CHECK(d.Items(1401) ==
              std::vector<std::string>{"時間", "横スクロール速度", "縦スクロール速度", "スコア", "残り人数"});
        // System statuses have a range of their own. On 時間, the first of them, 5000 is cut to 999
        // as soon as it is entered; the cancel then leaves the stored value at 0.
        d.SetText(1403, "5000");
        CHECK(d.Text(1403) == "999");
        d.Click(1001);
    });
    CHECK(system.m_nValue == 0);
}

TEST_CASE("ステータス条件2: the states and their values follow the subject")
{
    FakeSheet sheet(kSheetChara);
    cWndManager manager;
    cEdCond cond;
    cond.m_cKind = COND_STATE_FLAG;
    CondEditBlock block;
    block.m_pCond = &cond;
    // Marks the condition as new, which makes the dialog's constructor put in the starting state.
    // That is why the index can be checked before the dialog runs.
    block.m_bNew = 1;
    cCondStatus2Dlg dialog(nullptr, nullptr, block, &manager);
    CHECK(cond.m_cIndex == 1);  // a new condition starts on 透明
    int result = RunModal(dialog, [](DialogDriver& d) {
        // The steps build on each other in one open dialog. Changing the subject refills the state
        // list and returns it to its first state, so going back to a character shows the OFF and
        // ON of 透明 and not the sizes chosen before.
        struct Step {
            const char* name;
            WORD id;
            int row;
            const char* firstState;
            std::vector<std::string> values;
        } steps[] = {
            {"巨大化 lists しない as value 1", 1173, 4, "透明", {"しない", "×4", "×9", "×16", "×25", "×36", "×49", "×64", "×81", "×100"}},
            {"the system's states", 11174, 2, "横スクロール", {"主人公の位置に合わせてスクロール", "オートスクロール"}},
            {"back to a character", 11174, 0, "透明", {"OFF", "ON"}},
            {"飛行", 1173, 2, "透明", {"OFF", "ON (ブロックをすり抜ける)", "ON (ブロックに当たる)", "ON (ブロックに当たると即死)"}},
        };
        for (const Step& s : steps) {
            CAPTURE(s.name);
            d.Select(s.id, s.row);
            CHECK(d.Items(1173)[0] == s.firstState);
            CHECK(d.Items(1397) == s.values);
        }
        // Rows of the state list are the state number minus 1, so row 2 (飛行) is stored as 3. The
        // values of 飛行 count from 0, so row 1 is stored as 1, in m_sVarIndex, the field that
        // variable conditions use for their variable.
        d.Select(1397, 1);
        d.Click(1000);
    });
    CHECK(result == 1);
    CHECK(cond.m_cIndex == 3);
    CHECK(cond.m_sVarIndex == 1);
}

TEST_CASE("renaming a common variable rewrites data\\GValInfo.dat and every list shows the new name")
{
    TempDir dir;
    // The variable file is saved under this relative folder, so the folder has to exist before the
    // first rename.
    CreateDirectoryA("data", nullptr);
    OpenHost host(Conds({CommonVarCond(3, 0, 0)}));
    std::vector<AnsweredBox> boxes;
    // Types the name into the string input dialog; message boxes get OK.
    auto rename = [&boxes](const char* name) {
        // The name is captured by value because this handler runs after rename has returned. boxes
        // is captured by reference so that the test can read the answered boxes later.
        return [name, &boxes](DialogDriver& d) {
            MessageBoxAnswerer answerer;
            answerer.SetDialogHandler([name](HWND dialog) {
                // Control 1003 is the text field of the input dialog. A window without it is a
                // message box and gets OK; otherwise the name is typed in and 1000, the OK button,
                // is returned.
                if (!GetDlgItem(dialog, 1003))
                    return IDOK;
                SetDlgItemTextA(dialog, 1003, name);
                return 1000;
            });
            CHECK(d.Selection(1045) == 2);
            d.Click(1050);
            // The row has to change while the condition dialog is still open, before its own OK.
            CHECK(d.Items(1045)[2] == std::string("003 ") + name);
            boxes = answerer.Boxes();
            d.Click(1000);
        };
    };
    ModalScript script;
    script.On(kCondCommonVarDialog, rename("new"));
    CHECK(script.Run([&] { return host.Edit(); }) == 1);
    CHECK(g_GValInfo[3].m_strName == "new");
    CHECK(host.Rows()[0] == "コモン変数条件 ： 「003 new」 が 0 である");
    // The expected file is written by the same save function from the full list, so the comparison
    // covers the variables that were not renamed too.
    cCheckedVector<cEdValInfo> expected = Names({"", "abc", "def", "new"});
    REQUIRE(SaveGValInfo(expected, "expected.dat"));
    CHECK(ReadFileBytes(ProjectPaths[kPathGValInfo]) == ReadFileBytes("expected.dat"));

    // A file that cannot be written is reported; the name stays in memory.
    DeleteFileA(ProjectPaths[kPathGValInfo]);
    // A folder can be removed only when it is empty, so the file is deleted first. With the folder
    // gone, the next save has nowhere to write.
    RemoveDirectoryA("data");
    ModalScript failing;
    failing.On(kCondCommonVarDialog, rename("xyz"));
    failing.Run([&] { return host.Edit(); });
    CHECK(g_GValInfo[3].m_strName == "xyz");
    // Other boxes may have been answered on the way, so one box with the error caption and the
    // file's name in its text is enough.
    bool reported = false;
    for (const AnsweredBox& box : boxes)
        reported |= box.caption == "エラー" && box.text.find("GValInfo.dat") != std::string::npos;
    CHECK(reported);
}

TEST_CASE("variable 0 cannot be renamed, and an empty variable list gives no rows")
{
    // The stale rows show that the builder clears its output first, even when there is no variable
    // to list.
    cCheckedVector<std::string> rows(2, "stale");
    BuildVarNameRows(rows, cCheckedVector<cEdValInfo>());
    CHECK(rows.empty());
    BuildVarNameRows(rows, Names({""}));
    CHECK(rows.empty());

    g_GValInfo = Names({""});
    FakeSheet sheet(kSheetBlock);
    cWndManager manager;
    // Variable 0 is the none entry and has no row, so the combo box is left empty and a click on
    // rename has no variable to act on.
    cEdCond cond = CommonVarCond(0, 0, 0);
    CondEditBlock block;
    block.m_pCond = &cond;
    cCondVarDlg dialog(0, nullptr, nullptr, block, &manager);
    RunModal(dialog, [](DialogDriver& d) {
        CHECK(d.Items(1045).empty());
        MessageBoxAnswerer answerer;
        d.Click(1050);  // a beep, no input dialog
        CHECK(answerer.Boxes().empty());
        d.Click(1001);
    });
}

TEST_CASE("the subject names follow the entry editor created last")
{
    cEdCond cond;
    cond.m_cKind = COND_STATUS;
    cond.m_cIndex = 1;
    std::string text;
    struct Case {
        const char* name;
        int kind, page;
        bool paletteRunning;
        const char* subject;
    } cases[] = {
        {"block editor", kSheetBlock, 0, false, "主人公"},
        {"character sheet", kSheetChara, 3, false, "自分"},
        {"item sheet, basic page", kSheetItem, 0, false, "主人公"},
        {"item sheet, effect page", kSheetItem, 1, false, "主人公"},
        {"item sheet, effect page running its command palette", kSheetItem, 1, true, "自分"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // The sheet lives for one pass of the loop, so each case renders with its own editor as
        // the current one.
        FakeSheet sheet(c.kind, c.page);
        // On the item sheet's effect page this alone changes the subject, from 主人公 to 自分; page and
        // kind are the same in the last two cases.
        sheet.m_bPaletteRunning = c.paletteRunning;
        RenderCondRow(text, 0, &cond);
        CHECK(text == std::string("ステータス条件 ： ") + c.subject + " の HP が 0 である");
    }
    // The loop's last sheet is gone, so no editor is current. The subject becomes "？" and the rest
    // of the row still renders.
    RenderCondRow(text, 0, &cond);
    CHECK(text == "ステータス条件 ： ？ の HP が 0 である");
}
