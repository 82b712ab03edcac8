// The block editor under Wine on the fixture project's stage: its inherit combos and arrows by
// where the block comes from, OK with one undo snapshot, walking the palette round its ends,
// the action's X range, "継承しない", the refused distance condition, the graphic clamp and
// Cancel after walking.
#include "editor/palettes/BlockEditor.h"

#include "editor/palettes/EntryEditors.h"
#include "editor/palettes/PaletteWindow.h"

#include "records/CondNames.h"
#include "records/EdPalette.h"
#include "records/EdStage.h"
#include "tests/editor/app/SheetFixture.h"
#include "tests/editor/palettes/ToolWindowsFixture.h"
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

#include <prsht.h>

#include <string>
#include <vector>

namespace {

// Entry 0 keeps its default values, because the palettes count from 1: Blocks("s", 4) gives s1 to
// s3 with graphics 1 to 3.
cCheckedVector<cEdBlock> Blocks(const char* prefix, int count)
{
    cCheckedVector<cEdBlock> blocks(static_cast<std::size_t>(count));
    for (int i = 1; i < count; ++i) {
        blocks[i].m_strName = prefix + std::to_string(i);
        blocks[i].m_sGraphic = int16_t(i);
    }
    return blocks;
}

// The editor running on the fixture stage with a stage palette s1..s3 and a common palette c1, c2.
struct BlockEditorFixture : EditorSheetFixture {
    BlockEditorFixture() { Reset(); }
    // Puts back the palettes and the modified flags only; the block layer, the undo steps and
    // g_Database keep what earlier cases did to them. Since it replaces the entries an open sheet
    // edits, it is called with no sheet open.
    void Reset()
    {
        g_Stage.m_vBlockPalette = Blocks("s", 4);
        g_CommonPalette.m_vBlockPalette = Blocks("c", 3);
        // Entries 2 and 3 carry different actions, each with its own X, for the case that walks
        // between them.
        g_Stage.m_vBlockPalette[2].m_cAction = 3;
        g_Stage.m_vBlockPalette[2].m_nActionX = 350;
        g_Stage.m_vBlockPalette[3].m_cAction = 4;
        g_Stage.m_vBlockPalette[3].m_nActionX = 50;
        g_EditState.g_bStageModified = 0;
        g_EditState.g_bCommonPaletteModified = 0;
    }
    // Takes out the opener that InstallEntryEditors put in, so it does not outlast this fixture.
    ~BlockEditorFixture() { cStageEditWindow::SetEntryEditorOpener(nullptr); }

    // Opens the editor as its opener would: a placed block by a right double click on its cell
    // (2, 3), a palette entry as the palette window does.
    DialogDriver Open(int source, int index = 0)
    {
        cStageEditWindow& window = *editor.window;
        // A placed block is opened through the window's own mouse handling, so the path from click
        // to sheet is tested as well.
        if (source == kEditPlacedObject) {
            InstallEntryEditors();
            // With no scrolling, and cells of 32 pixels, the point (69, 101) falls in column 2 and
            // row 3.
            window.m_nScrollX = window.m_nScrollY = 0;
            window.m_Mouse.m_nX = 2 * 32 + 5;
            window.m_Mouse.m_nY = 3 * 32 + 5;
            window.OnViewMouse(WM_RBUTTONDBLCLK);
        } else {
            // The source, the index and the entry pointer have to be set before OpenBlockEditor,
            // which is not given them as arguments.
            g_EditState.m_nEntryEditSource = source;
            g_EditState.m_nPatternFirst = index;
            g_EditState.m_pEditBlock =
                &(source == kEditCommonPaletteEntry ? g_CommonPalette.m_vBlockPalette : g_Stage.m_vBlockPalette).At(index);
        OpenBlockEditor(&window, &Slot());
        }
        // Lets waiting messages run before the sheet and its page are looked for.
        fixture::Pump();
        REQUIRE(Slot());
        REQUIRE(cBlockDataDlg::s_lpInstance);
        return DialogDriver(*cBlockDataDlg::s_lpInstance);
    }
    // Returns the slot by reference, as the opener takes its address to store the sheet there. The
    // base fixture reaches the sheet through this override.
    cPropSheet*& Slot() override { return editor.window->m_lpEntrySheets[KIND_BLOCK]; }
};

// IsWindowVisible also answers no when a parent window is hidden, so a yes means the page itself
// is showing.
bool Visible(DialogDriver& d, unsigned id) { return IsWindowVisible(d.Item(id)) != 0; }

} // namespace

// One editor for all the cases, as a user opens the editor again and again: each case opens
// and closes the block editor once.
TEST_CASE("the block editor on the fixture stage")
{
    BlockEditorFixture f;
    {
        INFO("every bound id of the block page is in the template of dialog 137");
        f.Reset();
        // The driver is not needed here, because the ids are read from the page object itself.
        f.Open(kEditStagePaletteEntry, 1);
        cBlockDataDlg& page = *cBlockDataDlg::s_lpInstance;
        BoundIds ids;
        ids.Add(page.m_cgCondList, "conditions").Add(page.m_cgName, "name").Add(page.m_vChecks, "check");
        ids.Add(page.m_vCombos, "combo").Add(page.m_vEntryCombos, "entry combo").Add(page.m_vValues, "value");
        ids.Add(page.m_vActionValue, "X").Add(page.m_vPictures, "preview").Add(page.m_vButtons, "button");
        ids.Add(page.m_vPlains, "number");
        CHECK(CheckBoundIds(kBlockDataDialog, ids) == 0);
        f.Press(PSBTN_CANCEL);
    }
    {
        INFO("a right double click on a placed block opens it with three inherit palettes and no arrows; OK takes one undo snapshot");
        f.Reset();
        DialogDriver d = f.Open(kEditPlacedObject);
        CHECK(d.Items(1268) == std::vector<std::string>{"継承しない", "コモンパレット", "ステージパレット"});
        CHECK(d.Items(1270) == std::vector<std::string>{"なし", "コモンパレット", "ステージパレット"});
        // A placed block belongs to no palette, so the number and both arrows have nothing to
        // show.
        CHECK_FALSE(Visible(d, 1023));
        CHECK_FALSE(Visible(d, 1021));
        CHECK_FALSE(Visible(d, 1022));
        CHECK_FALSE(g_WndManager.Windows().empty());
        // The stage window is locked while the sheet is open; without that the block could be
        // changed behind the editor.
        CHECK_FALSE(IsWindowEnabled(f.editor.window->m_hWnd));
        // Counted after opening, so the single step added below is due to OK and not to the double
        // click.
        const int steps = g_EditState.m_nUndoCount;
        d.SetText(1002, "placed");
        f.Press(PSBTN_OK);
        CHECK(g_EditState.m_nUndoCount == steps + 1);
        CHECK(g_EditState.m_vUndoFlags.At(0) == kUndoBlocks);
        // The same cell that Open clicked: the edit must land in the layer and not in a palette.
        const cEdBlock& placed = g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(2, 3));
        CHECK(placed.m_strName == "placed");
        CHECK(g_EditState.g_bStageModified == 1);
        // Closing has to undo all of the opening: the slot is free, no entry is being edited and
        // the stage window takes input again.
        CHECK(f.Slot() == nullptr);
        CHECK(g_EditState.m_pEditBlock == nullptr);
        CHECK(IsWindowEnabled(f.editor.window->m_hWnd));
    }
    {
        INFO("a common entry locks the inherit combos and offers two item palettes");
        f.Reset();
        DialogDriver d = f.Open(kEditCommonPaletteEntry, 2);
        CHECK(d.Items(1268) == std::vector<std::string>{"継承しない"});
        // With a single choice left there is nothing to select, so the source and the index combo
        // are both locked.
        CHECK_FALSE(d.Enabled(1268));
        CHECK_FALSE(d.Enabled(1269));
        CHECK(d.Items(1270) == std::vector<std::string>{"なし", "コモンパレット"});
        CHECK(d.Text(1023) == "No.2");
        d.SetText(1002, "common");
        f.Press(PSBTN_OK);
        CHECK(g_CommonPalette.m_vBlockPalette[2].m_strName == "common");
        CHECK(g_EditState.g_bCommonPaletteModified == 1);
    }
    {
        INFO("previous and next walk the palette round its ends; Cancel after walking changes no entry");
        f.Reset();
        // A copy and not a reference, so it still holds the old names after the walk has edited
        // the palette.
        const cCheckedVector<cEdBlock> before = g_Stage.m_vBlockPalette;
        DialogDriver d = f.Open(kEditStagePaletteEntry, 1);
        // A stage entry may inherit from the common palette but not from its own, unlike a placed
        // block, which is offered both.
        CHECK(d.Items(1268) == std::vector<std::string>{"継承しない", "コモンパレット"});
        CHECK(d.Text(1002) == "s1");
        d.SetText(1002, "changed");
        // Back from entry 1 goes to entry 3: the walk skips the unused entry 0. The step forward
        // from 3 likewise leads to 1.
        d.Click(1021);
        CHECK(d.Text(1023) == "No.3");
        CHECK(d.Text(1002) == "s3");
        d.Click(1022);
        CHECK(d.Text(1023) == "No.1");
        // The edited name is still there after leaving the entry and coming back, so walking keeps
        // changes while the sheet is open and only Cancel drops them.
        CHECK(d.Text(1002) == "changed");
        f.Press(PSBTN_CANCEL);
        cCheckedVector<cEdBlock> after = g_Stage.m_vBlockPalette;
        for (std::size_t i = 0; i < before.size(); ++i)
            CHECK(after[i].m_strName == before[i].m_strName);
        CHECK(g_EditState.g_bStageModified == 0);
    }
    {
        INFO("a changed action takes its default X within its range; an opened action keeps its X");
        f.Reset();
        DialogDriver d = f.Open(kEditStagePaletteEntry, 2);
        CHECK(d.Text(1263) == "移動速度変更 X=％");
        // 350 is shown as stored: opening or walking to an entry does not replace its X with a
        // default.
        CHECK(d.Text(1130) == "350");
        CHECK(d.Enabled(1130));
        d.Click(1022);
        CHECK(d.Text(1263) == "左移動 X=移動速度");
        CHECK(d.Text(1130) == "50");
        d.Select(1263, 1);
        // Choosing another action by hand replaces the 50 with that action's default.
        CHECK(d.Text(1130) == "7");
        d.SetText(1130, "25");
        // The limit takes effect when the focus leaves the edit: 25 becomes 20, the most this
        // action allows.
        d.LeaveEdit(1130);
        CHECK(d.Text(1130) == "20");
        d.Select(1263, 2);
        // This action uses no X, so its edit is locked.
        CHECK_FALSE(d.Enabled(1130));
        f.Press(PSBTN_CANCEL);
    }
    {
        INFO("継承しない clears and disables the eleven checks; a set check copies its group at once");
        f.Reset();
        // Entry 1 inherits from entry 2 of the common palette, with only the first of its inherit
        // flags set. Its name is set to c2 by hand because nothing has copied it yet.
        g_Stage.m_vBlockPalette[1].m_cInheritSource = 1;
        g_Stage.m_vBlockPalette[1].m_sInheritIndex = 2;
        g_Stage.m_vBlockPalette[1].m_bbInherit.At(0) = 1;
        g_Stage.m_vBlockPalette[1].m_strName = "c2";
        DialogDriver d = f.Open(kEditStagePaletteEntry, 1);
        // Entry 0 is left out, so the first row stands for entry 1.
        CHECK(d.Items(1269) == std::vector<std::string>{"001 c1", "002 c2"});
        CHECK(d.CheckState(1024) == 1);
        // The name is inherited, so it cannot be typed here until its check is cleared.
        CHECK_FALSE(d.Enabled(1002));
        d.Click(1030);
        CHECK_FALSE(d.Enabled(1259));
        // Changes the source entry while the sheet is open. The next two clicks clear the check
        // and set it again, and the new type shows at once, so each setting reads the palette
        // afresh.
        g_CommonPalette.m_vBlockPalette[2].m_cBlockType = 2;
        d.Click(1030);
        d.Click(1030);
        CHECK(d.Text(1259) == "主人公が当たると即死");

        d.Select(1268, 0);
        // The ids 1024 to 1034 are the eleven checks.
        for (unsigned id = 1024; id <= 1034; ++id) {
            CAPTURE(id);
            CHECK(d.CheckState(id) == 0);
            CHECK_FALSE(d.Enabled(id));
        }
        // Fields that a check had locked can be edited again, while the index combo is locked for
        // want of a palette to index.
        CHECK(d.Enabled(1002));
        CHECK(d.Enabled(1259));
        CHECK_FALSE(d.Enabled(1269));
        f.Press(PSBTN_CANCEL);
    }
    {
        INFO("a distance condition cannot be pasted into a block; other conditions can");
        f.Reset();
        // Only the error box is answered: the sheet is a dialog window too.
        MessageBoxAnswerer boxes;
        boxes.SetDialogHandler([](HWND dialog) {
            char caption[32] = "";
            GetWindowTextA(dialog, caption, sizeof caption);
            return std::string(caption) == "エラー" ? IDOK : 0;
        });
        // Filled before the sheet opens, because the page pastes from a clipboard of its own,
        // which is looked at further down.
        g_CondClipboard.clear();
        g_CondClipboard.push_back(cEdCond());
        g_CondClipboard.back().m_cKind = COND_DISTANCE;
        DialogDriver d = f.Open(kEditPlacedObject);
        const std::size_t rows = d.Items(1044).size();
        // The focus goes to the condition list first, so that the command is meant for it.
        SetFocus(d.Item(1044));
        Command(d, 40007);
        CHECK(d.Items(1044).size() == rows);
        std::vector<std::string> errors;
        for (const AnsweredBox& box : boxes.Boxes())
            if (box.caption == "エラー")
                errors.push_back(box.text);
        CHECK(errors == std::vector<std::string>{"「距離条件」の貼り付けはできません！"});

        // Changes the kind in the page's own clipboard, so the same command now adds a row where
        // it was refused before.
        cBlockDataDlg::s_lpInstance->Conds().m_vClipboard.At(0).m_cKind = 0;
        SetFocus(d.Item(1044));
        Command(d, 40007);
        CHECK(d.Items(1044).size() == rows + 1);
        f.Press(PSBTN_CANCEL);
        // Cancel leaves the shared clipboard with its one condition. It is then emptied, because
        // Reset does not do that.
        CHECK(g_CondClipboard.size() == 1);
        g_CondClipboard.clear();
    }
    {
        INFO("the graphic number follows its sheet's range when the focus leaves it");
        f.Reset();
        DialogDriver d = f.Open(kEditPlacedObject);
        CHECK(d.Text(1254) == "ブロック");
        // Which number edits are open depends on the sheet chosen: 1038 is locked for the first
        // and opens with the second.
        CHECK_FALSE(d.Enabled(1038));
        d.SetText(1036, "150");
        d.LeaveEdit(1036);
        // The text is corrected only on leaving the edit: 150 is cut to 119, the highest number of
        // this sheet.
        CHECK(d.Text(1036) == "119");
        d.Select(1254, 1);
        CHECK(d.Enabled(1038));
        d.SetText(1038, "45");
        d.LeaveEdit(1038);
        CHECK(d.Text(1038) == "39");
        // One own bitmap or none leaves no number to choose.
        g_Database.m_vBmpCharaExcs.resize(1);
        d.Select(1254, 4);
        CHECK_FALSE(d.Enabled(1036));
        CHECK_FALSE(d.Enabled(1446));
        f.Press(PSBTN_CANCEL);
    }
    {
        INFO("a sheet closed but not yet collected goes when the next block opens, which keeps its own record");
        f.Reset();
        g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(2, 3)).m_strName = "on the stage";
        // The driver is not kept, as this sheet is there only to be closed.
        f.Open(kEditStagePaletteEntry, 1);
        // Sent straight to the sheet with no message pump after it, so the closed sheet still
        // occupies the slot when the next Open begins.
        SendMessageA(f.Sheet(), PSM_PRESSBUTTON, WPARAM(PSBTN_CANCEL), 0);
        DialogDriver d = f.Open(kEditPlacedObject);
        CHECK(d.Text(1002) == "on the stage");
        // Collecting the old sheet clears what it was editing, which must not wipe the pointer
        // that the new sheet has just been given.
        CHECK(g_EditState.m_pEditBlock == &g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(2, 3)));
        f.Press(PSBTN_CANCEL);
        CHECK(g_EditState.m_pEditBlock == nullptr);
    }
}

// A palette's right click in mode 0 and a placed block's right double click open the same sheet
// in the same slot of the stage edit window.
TEST_CASE("a block palette's right click opens its entry in the stage edit window's block slot")
{
    ToolWindowsInstalled tools;
    BlockEditorFixture f;
    g_EditState.SetLayer(kLayerBlock);
    g_EditState.SetRightClickMode(0);
    // The opener has to be in place before the click, as the palette reaches the block editor
    // through it.
    InstallEntryEditors();
    f.editor.window->CreateToolWindows();
    fixture::Pump();
    // The tool windows of the palettes come in pairs, so the index is twice the palette kind plus
    // which of the two it is.
    auto* palette = static_cast<cPaletteWindow*>(f.editor.window->ToolWindowAt(2 * kPaletteBlock + kPaletteStage));
    REQUIRE(palette);
    // The point (69, 5) lies in column 2 of the first row, which is entry 2.
    palette->m_Mouse.m_nX = 2 * 32 + 5;
    palette->m_Mouse.m_nY = 5;
    // Both arguments are 0, so the entry hit comes from the position stored in m_Mouse.
    palette->OnRButtonDown(0, 0);
    fixture::Pump();
    REQUIRE(f.Slot());
    REQUIRE(cBlockDataDlg::s_lpInstance);
    DialogDriver d(*cBlockDataDlg::s_lpInstance);
    CHECK(d.Text(1002) == "s2");
    CHECK(d.Text(1023) == "No.2");
    d.SetText(1002, "renamed");
    f.Press(PSBTN_OK);
    CHECK(g_Stage.m_vBlockPalette[2].m_strName == "renamed");
    CHECK(f.Slot() == nullptr);
    // The palette window was locked along with the stage window and must take input again after
    // OK.
    CHECK(IsWindowEnabled(palette->m_hWnd));
}
