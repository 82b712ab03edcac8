// The project options sheet under Wine on the fixture project: the controls of its two dialogs
// against the pages' tables, the inheritance checks in table order, the converted combo, the
// automatic switch, the default-entry editors, Apply, Cancel and a save that fails.
#include "editor/palettes/PrjOptionSheet.h"

#include "editor/app/StageEditState.h"
#include "records/ProjectPaths.h"
#include "tests/editor/app/SheetFixture.h"
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

#include <prsht.h>

#include <string>
#include <vector>

namespace {

// Opens the project options sheet by menu command 40062, works its two pages through dialog
// drivers and compares the outcome with g_PrjOption and with the file at kPathPrjOption. The
// fixture installs the options before it sends the command, and each case starts with the sheet
// already open. Slot returns the stage edit window's own pointer by reference, so a case sees it
// turn null once the sheet has closed. A case that reopens the sheet must fetch a new driver,
// because the old one refers to a dialog that is gone.
struct SheetFixture : SettingsSheetFixture {
    SheetFixture()
    {
        InstallProjectOptions();
        OpenBy(40062);
    }
    cPropSheet*& Slot() override { return editor.window->m_lpPrjSheet; }
    cPrjOptionSheet& Options() { return *static_cast<cPrjOptionSheet*>(Slot()); }
    // A property sheet creates a page's dialog when the page is first shown, so Show has to come
    // before the driver is made.
    DialogDriver General()
    {
        Show(0);
        return DialogDriver(*Options().m_lpGeneral);
    }
    DialogDriver Inherit()
    {
        Show(1);
        return DialogDriver(*Options().m_lpInherit);
    }
};

} // namespace

TEST_CASE("both dialogs hold the bound controls; check j of each column binds flag j in table order")
{
    SheetFixture f;
    DialogDriver g = f.General();
    cPrjGeneralPage& general = *f.Options().m_lpGeneral;
    BoundIds generalIds;
    // The browse button is added by its own id, as the page's lists of bound controls do not
    // supply it here.
    generalIds.Add(general.m_vEdits, "edit").Add(general.m_vChecks, "check").Add(general.m_vCombos, "combo")
        .Add(general.m_vButtons, "button").Add(kPrjBrowseButton, "browse");
    CheckBoundIds(kPrjGeneralDialogId, generalIds);
    const struct {
        unsigned id;
        const char* kind;
    } rows[] = {{1430, "Button"}, {1431, "Button"}, {1432, "Button"}, {1436, "ComboBox"},
                {1373, "Button"}, {1372, "Edit"},   {1371, "Button"}};
    for (const auto& row : rows) {
        CAPTURE(row.id);
        CHECK(ClassOf(g.Item(row.id)) == row.kind);
    }
    CHECK(g.Items(kPrjOldStageCombo).size() == 3);
    g.Screenshot("project_options_general");

    DialogDriver i = f.Inherit();
    cPrjInheritPage& inherit = *f.Options().m_lpInherit;
    BoundIds inheritIds;
    inheritIds.Add(inherit.m_vByteChecks, "check").Add(inherit.m_vCombos, "combo");
    CheckBoundIds(kPrjInheritDialogId, inheritIds);
    // 183 is three scopes of 11 block, 37 character and 13 item checks: 33 + 111 + 39.
    REQUIRE(inherit.m_vByteChecks.size() == 183);
    CHECK(inherit.m_vCombos.size() == 9);
    int next = 0;
    // The checks run by kind, then scope, then row, while the option array is indexed by scope
    // first. Swapping the two loops would pair the ids with the wrong flags.
    for (int kind = 0; kind < 3; ++kind)
        for (int scope = 0; scope < 3; ++scope)
            for (int j = 0; j < kPrjInheritRows[kind]; ++j, ++next) {
                CAPTURE(next);
                const auto& param = inherit.m_vByteChecks.At(next).m_Param;
                CHECK(param.m_wId == kPrjInheritCheckIds[next]);
                // Addresses are compared rather than values, since many flags hold equal values
                // and a wrong binding would otherwise pass.
                CHECK(param.m_pValue == &g_PrjOption.m_DefInheritCheck[scope][kind].At(j));
                CHECK(ClassOf(i.Item(param.m_wId)) == "Button");
            }
    // The Part's first and last ids of each kind's columns.
    CHECK(kPrjInheritCheckIds[9] == 11301);
    CHECK(kPrjInheritCheckIds[33 + 36] == 1375);
    CHECK(kPrjInheritCheckIds[182] == 1362);
    // Index 33 + 2 * 37 + 36 skips the block checks and two character columns, and lands on the
    // last row of the third.
    CHECK(i.Text(kPrjInheritCheckIds[33 + 2 * 37 + 36]) == "行動");
    i.Screenshot("project_options_inherit");
}

TEST_CASE("the stage-to-placed combo stores 2 for the stage palette and shows it again")
{
    SheetFixture f;
    DialogDriver i = f.Inherit();
    CHECK(i.Items(1256) == std::vector<std::string>{"継承しない", "ステージパレット"});
    CHECK(i.Items(1255) == std::vector<std::string>{"継承しない", "コモンパレット"});
    // The selected row is not always the stored value: row 1 is stored as 2 in the stage-to-placed
    // combo 1256, but as 1 in the common one 1304.
    i.Select(1256, 1);
    i.Select(1304, 1);
    i.Select(1254, 0);
    f.Press(PSBTN_OK);
    CHECK(g_PrjOption.m_nDefInheritSource[SCOPE_PLACED_STAGE][KIND_BLOCK] == 2);
    CHECK(g_PrjOption.m_nDefInheritSource[SCOPE_PLACED_COMMON][KIND_BLOCK] == 1);
    CHECK(g_PrjOption.m_nDefInheritSource[SCOPE_PLACED_STAGE][KIND_ITEM] == 0);
    // Loading into a separate object shows that OK wrote the file and did not only change the
    // options in memory.
    cEdPrjOption saved;
    REQUIRE(saved.Load(ProjectPaths[kPathPrjOption]));
    CHECK(Equals(saved, g_PrjOption));
    // Only memory is changed here, so the reopened sheet must turn the stored 2 back into row 1 by
    // itself.
    g_PrjOption.m_nDefInheritSource[SCOPE_PLACED_STAGE][KIND_ITEM] = 2;
    f.editor.Command(40062);
    fixture::Pump();
    REQUIRE(f.Sheet());
    DialogDriver again = f.Inherit();
    CHECK(again.Selection(1256) == 1);
    CHECK(again.Selection(1254) == 1);
}

TEST_CASE("the automatic switch disables the path, which stays stored; Cancel writes nothing")
{
    const char* path = ProjectPaths[kPathPrjOption];
    SheetFixture f;
    DialogDriver g = f.General();
    // The click toggles, so it is made only when the switch is on; the case then starts from off
    // whatever the project holds.
    if (g.CheckState(kPrjAutoGameCheck) == BST_CHECKED)
        g.Click(kPrjAutoGameCheck);
    CHECK(g.Enabled(kPrjGamePathEdit));
    g.SetText(kPrjGamePathEdit, "game.exe");
    g.Click(kPrjAutoGameCheck);
    CHECK_FALSE(g.Enabled(kPrjGamePathEdit));
    f.Press(PSBTN_OK);
    CHECK(g_PrjOption.m_bAutoGameProgram == 1);
    CHECK(g_PrjOption.m_strGameProgram == "game.exe");
    // Taken after OK has saved, as the state that the later Cancel must leave byte for byte.
    const std::vector<uint8_t> file = ReadFileBytes(path);
    f.editor.Command(40062);
    fixture::Pump();
    DialogDriver again = f.General();
    CHECK_FALSE(again.Enabled(kPrjGamePathEdit));
    // Both a check and a combo are changed before Cancel, so that there is something to discard on
    // the page.
    again.Click(kPrjAutoGameCheck);
    again.Select(kPrjOldStageCombo, 2);
    f.Press(PSBTN_CANCEL);
    CHECK_FALSE(f.Slot());
    CHECK(g_PrjOption.m_bAutoGameProgram == 1);
    CHECK(ReadFileBytes(path) == file);
    CHECK(IsWindowEnabled(f.editor.window->m_hWnd));
}

TEST_CASE("the default-entry buttons open the editors on the project's default entries, with the others disabled")
{
    SheetFixture f;
    DialogDriver g = f.General();
    cPrjGeneralPage& general = *f.Options().m_lpGeneral;
    g.Click(kPrjBlockButton);
    CHECK(g_EditState.m_nEntryEditSource == kEditProjectDefault);
    CHECK(g_EditState.m_pEditBlock == &g_PrjOption.m_DefBlock);
    REQUIRE(general.m_lpEntrySheets[KIND_BLOCK]);
    // A reference to the page's slot, not a copy of the pointer, so that the later check sees the
    // slot emptied.
    cPropSheet*& block = general.m_lpEntrySheets[KIND_BLOCK];
    CHECK_FALSE(IsWindowEnabled(f.Sheet()));
    // Closed, the window manager collects it and empties the page's slot; a new press opens anew.
    SendMessageA(block->m_hWnd, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    // The message does nothing itself; it gives the loop a message to handle after the entry sheet
    // has closed.
    PostMessageA(f.Sheet(), WM_NULL, 0, 0);
    fixture::Pump();
    CHECK_FALSE(block);
    CHECK(IsWindowEnabled(f.Sheet()));
    g.Click(kPrjCharaButton);
    CHECK(g_EditState.m_nEntryEditSource == kEditProjectDefault);
    CHECK(g_EditState.m_pEditChara == &g_PrjOption.m_DefChara);
    CHECK(general.m_lpEntrySheets[KIND_CHARA]);
    // The page deletes an entry sheet still open when the project sheet goes.
    f.Press(PSBTN_CANCEL);
    CHECK_FALSE(f.Slot());
}

TEST_CASE("the item button opens the item sheet on the project's default item")
{
    SheetFixture f;
    DialogDriver g = f.General();
    cPrjGeneralPage& general = *f.Options().m_lpGeneral;
    g.Click(kPrjItemButton);
    CHECK(g_EditState.m_nEntryEditSource == kEditProjectDefault);
    CHECK(g_EditState.m_pEditItem == &g_PrjOption.m_DefItem);
    CHECK(general.m_lpEntrySheets[KIND_ITEM]);
    CHECK_FALSE(IsWindowEnabled(f.Sheet()));
    // The item sheet is still open at this point, so the project sheet has to close with a child
    // editor alive.
    f.Press(PSBTN_CANCEL);
    CHECK_FALSE(f.Slot());
}

TEST_CASE("a default-entry editor offers 適用 only once it writes its entry back, not when opened or cancelled")
{
    SheetFixture f;
    DialogDriver g = f.General();
    cPrjGeneralPage& general = *f.Options().m_lpGeneral;
    const WORD applyButton = 0x3021;  // the sheet's 適用
    // The button is looked up and its state read again at every call, so one lambda serves before
    // and after each editor closes.
    const auto applyOffered = [&] { return IsWindowEnabled(GetDlgItem(f.Sheet(), applyButton)) != 0; };
    REQUIRE_FALSE(applyOffered());
    cPropSheet*& block = general.m_lpEntrySheets[KIND_BLOCK];
    g.Click(kPrjBlockButton);
    REQUIRE(block);
    CHECK_FALSE(applyOffered());
    SendMessageA(block->m_hWnd, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    PostMessageA(f.Sheet(), WM_NULL, 0, 0);
    fixture::Pump();
    REQUIRE_FALSE(block);
    CHECK_FALSE(applyOffered());
    g.Click(kPrjBlockButton);
    REQUIRE(block);
    // OK is pressed without any edit: writing the entry back is enough to enable the button,
    // whether or not a value differs.
    SendMessageA(block->m_hWnd, PSM_PRESSBUTTON, PSBTN_OK, 0);
    PostMessageA(f.Sheet(), WM_NULL, 0, 0);
    fixture::Pump();
    CHECK_FALSE(block);
    CHECK(applyOffered());
    f.Press(PSBTN_CANCEL);
}

TEST_CASE("a PrjOption.dat that cannot be replaced is told, the sheet stays open and the old file stays")
{
    SheetFixture f;
    const char* path = ProjectPaths[kPathPrjOption];
    // Kept for comparison after the failed save; an empty file would make that comparison prove
    // little, hence the requirement.
    const std::vector<uint8_t> file = ReadFileBytes(path);
    REQUIRE_FALSE(file.empty());
    DialogDriver g = f.General();
    g.Select(kPrjOldStageCombo, 2);
    // A share mode of 0 makes every other open of the file fail while this handle lives, so the
    // save behind OK cannot replace it.
    HANDLE lock = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(lock != INVALID_HANDLE_VALUE);
    f.Press(PSBTN_OK);
    // The handle is released before the checks, because reading the file back and the second OK
    // both need to open it.
    CloseHandle(lock);
    CHECK(f.BoxTexts() == std::vector<std::string>{std::string(path) + " の保存に失敗しました！"});
    REQUIRE(f.Slot());
    CHECK(ReadFileBytes(path) == file);
    // Nothing is selected again, so the saved policy of 2 shows that the sheet kept the user's
    // choice through the failure.
    f.Press(PSBTN_OK);
    CHECK_FALSE(f.Slot());
    cEdPrjOption saved;
    REQUIRE(saved.Load(path));
    CHECK(saved.m_nOldStagePolicy == 2);
}
