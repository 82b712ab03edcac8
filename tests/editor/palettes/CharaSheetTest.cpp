// The character sheet under Wine on the fixture stage: its four pages kept equal across page
// changes and OK, the walk over the palette, the remembered page (also across a restart), the
// enables of the basic, display and ability pages, the write-back and undo of a placed
// character, the default flow that only OK keeps, 適用 after a condition's dialog, and, on the
// shipped project, a wait command added to a palette character's flow and saved with the stage.
#include "editor/palettes/CharaSheet.h"

#include "editor/flow/CmdDialogs.h"
#include "editor/flow/CondDialogs.h"
#include "editor/flow/FlowPage.h"
#include "editor/flow/MoveCmdDialogs.h"
#include "editor/palettes/CharaAbilityPage.h"
#include "editor/palettes/CharaBasicPage.h"
#include "editor/palettes/CharaDisplayPage.h"
#include "editor/palettes/EntryEditors.h"
#include "editor/palettes/PaletteWindow.h"

#include "records/CommandNames.h"
#include "records/CondNames.h"
#include "records/EdPalette.h"
#include "records/EdStage.h"
#include "records/PaletteNames.h"
#include "tests/editor/flow/FlowFixture.h"
#include "tests/editor/palettes/EntryPageIds.h"
#include "tests/editor/palettes/EntrySheetFixture.h"
#include "tests/editor/palettes/ShippedEditor.h"
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

#include <prsht.h>

#include <string>
#include <vector>

namespace {

// The cell of the fixture's placed character.
constexpr int kPlacedX = 4;
constexpr int kPlacedY = 5;

// Sets just the kind; the other fields keep the defaults of cEdCond, as the tests look at a
// condition's kind and at the number of rows.
cEdCond Cond(int kind)
{
    cEdCond cond;
    cond.m_cKind = uint8_t(kind);
    return cond;
}

// The count includes entry 0, which stays a default record: Charas("s", 4) gives entries 0..3 with
// s1, s2 and s3 named. A named entry's graphic number equals its index, and it gets one empty
// flow, unlike the placed character, which has none.
cCheckedVector<cEdChara> Charas(const char* prefix, int count)
{
    cCheckedVector<cEdChara> charas(static_cast<std::size_t>(count));
    for (int i = 1; i < count; ++i) {
        charas[i].m_strName = prefix + std::to_string(i);
        charas[i].m_sGraphic = int16_t(i);
        charas[i].m_vFlows.push_back(cEdFlow());
    }
    return charas;
}

// Looks the cell up again on each call, so a check after OK or Cancel reads the layer as it is at
// that moment.
cEdChara& Placed() { return g_Stage.m_vCharaLayer.At(g_Stage.CellIndex(kPlacedX, kPlacedY)); }

// The editor on the fixture stage with a stage palette s1..s3 (s2 with two conditions), a common
// palette c1, c2 and a computer character without flows placed at (4, 5).
struct CharaSheetFixture : EntrySheetFixture {
    CharaSheetFixture() { Reset(); }
    // Puts back the records, the remembered page and the modified flags, since the blocks of the
    // long test share one editor. The undo count and the condition clipboard are not touched: a
    // test compares the count with one taken earlier and clears the clipboard itself.
    void Reset()
    {
        g_Stage.m_vCharaPalette = Charas("s", 4);
        g_Stage.m_vCharaPalette[2].m_vConds.push_back(Cond(COND_COMMON_VAR));
        g_Stage.m_vCharaPalette[2].m_vConds.push_back(Cond(COND_STAGE_VAR));
        g_CommonPalette.m_vCharaPalette = Charas("c", 3);
        cEdChara placed;
        placed.m_strName = "placed";
        placed.m_sGraphic = 3;
        g_Stage.PlaceCharaAt(g_Stage.CellIndex(kPlacedX, kPlacedY), placed);
        // Three own bitmaps are numbers 0..2, so the display page cuts a typed 7 down to 2.
        g_Database.m_vBmpCharaExcs.resize(3);
        g_EditConfig.m_nCharaSheetPage = 0;
        // The flags are cleared after the records are filled, so a flag found set later comes from
        // what the test did with the sheet.
        g_EditState.g_bStageModified = 0;
        g_EditState.g_bCommonPaletteModified = 0;
    }

    // Opens the sheet as its opener would: the placed character by a right double click on its
    // cell, a palette entry as the palette window does.
    void Open(int source, int index = 0)
    {
        if (source == kEditPlacedObject)
            OpenPlaced(kLayerChara, kPlacedX, kPlacedY);
        else
            OpenPaletteEntry(KIND_CHARA, source, index, g_EditState.m_pEditChara, g_Stage.m_vCharaPalette,
                             g_CommonPalette.m_vCharaPalette);
        REQUIRE(Slot());
        // The basic page must exist whichever page the sheet opens on, because Basic()
        // dereferences it without bringing it to the front.
        REQUIRE(cCharaBasicPage::s_lpInstance);
    }
    cPropSheet*& Slot() override { return editor.window->m_lpEntrySheets[KIND_CHARA]; }
    // Unlike Display() and Ability(), this doesn't switch pages. A test can type into the basic
    // page while another is in front, and must call Show() itself when the page change matters.
    DialogDriver Basic() { return DialogDriver(*cCharaBasicPage::s_lpInstance); }
    DialogDriver Display()
    {
        Show(kCharaPageDisplay);
        return DialogDriver(*cCharaDisplayPage::s_lpInstance);
    }
    DialogDriver Ability()
    {
        Show(kCharaPageAbility);
        return DialogDriver(*cCharaAbilityPage::s_lpInstance);
    }
};

} // namespace

// One editor for all the cases, as a user opens the sheet again and again: each case opens and
// closes it once.
TEST_CASE("the character sheet on the fixture stage")
{
    CharaSheetFixture f;
    {
        INFO("every bound id of the three pages is in its dialog template");
        f.Reset();
        f.Open(kEditStagePaletteEntry, 1);
        cCharaBasicPage& basic = *cCharaBasicPage::s_lpInstance;
        BoundIds b = EntryPageIds(basic);
        b.Add(basic.m_cgCondList, "conditions").Add(basic.m_cgName, "name");
        CHECK(CheckBoundIds(kCharaBasicDialog, b) == 0);
        // The display and ability pages are read here without having been shown, so their objects
        // and bound ids must exist as soon as the sheet is open.
        cCharaDisplayPage& display = *cCharaDisplayPage::s_lpInstance;
        CHECK(CheckBoundIds(kCharaDisplayDialog, EntryPageIds(display)) == 0);
        cCharaAbilityPage& ability = *cCharaAbilityPage::s_lpInstance;
        BoundIds a = EntryPageIds(ability);
        a.Add(ability.m_vIntValues, "int value").Add(ability.m_vSignedByteValues, "signed value");
        CHECK(CheckBoundIds(kCharaAbilityDialog, a) == 0);
        CHECK(WindowText(f.Sheet()) == "キャラデータ");
        f.Press(PSBTN_CANCEL);
    }
    {
        INFO("a value changed on the display page and OK without visiting another page is written back");
        f.Reset();
        f.Open(kEditStagePaletteEntry, 1);
        DialogDriver d = f.Display();
        // Control ids belong to one dialog template: 1256 is the z edit on this page, but on the
        // basic page it is the list that chooses between player and computer.
        d.SetText(1256, "6");
        d.Select(1266, 2);
        f.Press(PSBTN_OK);
        CHECK(g_Stage.m_vCharaPalette[1].m_cZ == 6);
        // The size list starts at 1, so the stored value is the row plus one: row 2 is stored as
        // 3, and row 0, しない, stands for 1.
        CHECK(g_Stage.m_vCharaPalette[1].m_cGiant == 3);
        CHECK(g_EditState.g_bStageModified == 1);
        // The slot must be null once the sheet has ended, or the next block would find the old
        // sheet in it.
        CHECK(f.Slot() == nullptr);
    }
    {
        INFO("next on the ability page, then the basic page shows the new entry's name and conditions; "
             "previous on entry 1 shows the last entry");
        f.Reset();
        f.Open(kEditStagePaletteEntry, 1);
        DialogDriver a = f.Ability();
        CHECK(a.Text(1023) == "No.1");
        a.Click(1022);
        CHECK(a.Text(1023) == "No.2");
        f.Show(kCharaPageBasic);
        DialogDriver b = f.Basic();
        CHECK(b.Text(1002) == "s2");
        // s2 has two conditions, and the list shows one row more than that.
        CHECK(b.Items(1044).size() == 3);
        CHECK(b.Text(1023) == "No.2");
        // Previous goes from 2 to 1, then wraps to 3, the last entry; entry 0 is skipped.
        b.Click(1021);
        b.Click(1021);
        CHECK(b.Text(1023) == "No.3");
        CHECK(b.Text(1002) == "s3");
        f.Press(PSBTN_CANCEL);
    }
    {
        INFO("a sheet closed on page 3 opens on page 3 next time");
        f.Reset();
        f.Open(kEditCommonPaletteEntry, 1);
        f.Show(kCharaPageAbility);
        f.Press(PSBTN_CANCEL);
        // Cancel drops the edits but still stores the page.
        CHECK(g_EditConfig.m_nCharaSheetPage == kCharaPageAbility);
        // There is no Reset() before this second Open, as it would set the remembered page back to
        // 0 and the check would fail.
        f.Open(kEditCommonPaletteEntry, 2);
        CHECK(f.Slot()->GetCurPage() == kCharaPageAbility);
        f.Press(PSBTN_CANCEL);
    }
    {
        INFO("OK on a placed character takes one undo snapshot of the character layer and keeps its new flow");
        f.Reset();
        f.Open(kEditPlacedObject);
        DialogDriver b = f.Basic();
        CHECK_FALSE(b.Enabled(1256));
        CHECK_FALSE(b.Enabled(1025));
        // A placed character can inherit from either palette. A stage palette entry is offered the
        // common palette as its only source, as a later block checks.
        CHECK(b.Items(1268) == std::vector<std::string>{"継承しない", "コモンパレット", "ステージパレット"});
        CHECK_FALSE(IsWindowVisible(b.Item(1023)));
        CHECK_FALSE(IsWindowVisible(b.Item(1021)));
        // Choosing a source enables check 1024, but 1025 and the list 1256 stay disabled for a
        // placed character even then.
        b.Select(1268, INHERIT_STAGE);
        CHECK(b.Enabled(1024));
        CHECK_FALSE(b.Enabled(1025));
        CHECK_FALSE(b.Enabled(1256));
        b.Select(1268, INHERIT_NONE);
        // Taken just before the edit, because Reset() doesn't clear the history; what counts is
        // that OK adds exactly one step.
        const int steps = g_EditState.m_nUndoCount;
        b.SetText(1002, "renamed");
        f.Press(PSBTN_OK);
        CHECK(g_EditState.m_nUndoCount == steps + 1);
        // Index 0 is where the flags of the newest snapshot are expected.
        CHECK(g_EditState.m_vUndoFlags.At(0) == kUndoCharas);
        CHECK(Placed().m_strName == "renamed");
        // The record was placed without flows. The sheet supplies a default one, and OK is what
        // carries it into the record.
        CHECK(Placed().m_vFlows.size() == 1);
        CHECK(g_EditState.g_bStageModified == 1);
        CHECK(g_EditState.m_pEditChara == nullptr);
    }
    {
        INFO("Cancel on a placed character without flows leaves the record, the history and the flag alone");
        f.Reset();
        const int steps = g_EditState.m_nUndoCount;
        f.Open(kEditPlacedObject);
        f.Show(kCharaPageBehaviour);
        // The flow page works on its own copy of the entry, m_Entry. The default flow exists there
        // while the placed record has none, and Cancel must not let it through.
        CHECK(cFlowPage::s_lpInstance->m_Entry.m_vFlows.size() == 1);
        f.Basic().SetText(1002, "changed");
        f.Press(PSBTN_CANCEL);
        CHECK(Placed().m_strName == "placed");
        CHECK(Placed().m_vFlows.empty());
        CHECK(g_EditState.m_nUndoCount == steps);
        CHECK(g_EditState.g_bStageModified == 0);
    }
    {
        INFO("プレイヤー disables the appearance conditions, their buttons and the copies; "
             "コンピューター enables them unless inherited");
        f.Reset();
        // A source alone inherits nothing: with no flag set, the entry still uses its own
        // conditions, so they start out enabled for a computer character.
        g_Stage.m_vCharaPalette[1].m_cInheritSource = INHERIT_COMMON;
        g_Stage.m_vCharaPalette[1].m_sInheritIndex = 1;
        f.Open(kEditStagePaletteEntry, 1);
        DialogDriver b = f.Basic();
        CHECK(b.Items(1268) == std::vector<std::string>{"継承しない", "コモンパレット"});
        CHECK(b.Enabled(1256));
        const std::initializer_list<unsigned> conditions = {1044, 1041, 1042, 1043, 1255, 1051};
        // Row 0 is the player and row 1 the computer, the same numbers that m_cOperation stores.
        b.Select(1256, 0);
        CheckEnabled(b, conditions, false);
        CHECK_FALSE(b.Enabled(1259));
        b.Select(1256, 1);
        CheckEnabled(b, conditions, true);
        CHECK(b.Enabled(1259));
        b.Select(1256, 0);
        // Check 1028 makes the conditions inherited. It is clicked while the player is chosen, so
        // going back to the computer must take it into account: the conditions stay disabled,
        // while 1259 depends on the control alone and is enabled again.
        b.Click(1028);
        b.Select(1256, 1);
        CheckEnabled(b, conditions, false);
        CHECK(b.Enabled(1259));
        f.Press(PSBTN_CANCEL);
    }
    {
        INFO("継承しない clears all 37 flags, including those of the display and ability pages");
        f.Reset();
        cEdChara& entry = g_Stage.m_vCharaPalette[1];
        entry.m_cInheritSource = INHERIT_COMMON;
        entry.m_sInheritIndex = 2;
        // Flags 0 and 36 are the two ends of the 37, and 10 and 30 lie between, so a clearing that
        // stops at the basic page's own checks would leave some of them set.
        for (int flag : {0, 10, 30, 36})
            entry.m_bbInherit.At(flag) = 1;
        f.Open(kEditStagePaletteEntry, 1);
        DialogDriver b = f.Basic();
        // Flag 0 is set and the source is common entry 2, so the name shown is c2 and not the
        // entry's own s1.
        CHECK(b.Text(1002) == "c2");
        CHECK(b.CheckState(1024) == 1);
        b.Select(1268, 0);
        for (unsigned id = 1024; id <= 1032; ++id) {
            CAPTURE(id);
            CHECK(b.CheckState(id) == 0);
            CHECK_FALSE(b.Enabled(id));
        }
        DialogDriver d = f.Display();
        CHECK(d.CheckState(1025) == 0);
        for (unsigned id : {1024u, 1025u, 1030u, 1035u, 11036u, 1041u}) {
            CAPTURE(id);
            CHECK_FALSE(d.Enabled(id));
        }
        f.Press(PSBTN_OK);
        // Goes through all the flags in the record, since the loops above look at the check boxes
        // of two pages only.
        for (int flag = 0; flag < kCharaInheritGroups; ++flag) {
            CAPTURE(flag);
            CHECK(g_Stage.m_vCharaPalette[1].m_bbInherit.At(flag) == 0);
        }
    }
    {
        INFO("conditions copied in the block editor paste here, distance conditions too");
        f.Reset();
        // The clipboard is global and outlives a block, so it is emptied before use and again at
        // the end.
        g_CondClipboard.clear();
        g_CondClipboard.push_back(Cond(COND_DISTANCE));
        f.Open(kEditStagePaletteEntry, 1);
        DialogDriver b = f.Basic();
        const std::size_t rows = b.Items(1044).size();
        // The list gets the focus before the paste command is sent, as it would have it when a
        // user pastes with the key or the popup.
        SetFocus(b.Item(1044));
        Command(b, 40007);
        CHECK(b.Items(1044).size() == rows + 1);
        f.Press(PSBTN_OK);
        // Stops the test if the count is wrong, as the next line reads element 0.
        REQUIRE(g_Stage.m_vCharaPalette[1].m_vConds.size() == 1);
        CHECK(g_Stage.m_vCharaPalette[1].m_vConds[0].m_cKind == COND_DISTANCE);
        g_CondClipboard.clear();
    }
    {
        INFO("display page: the graphic sheet's shift and number ranges, giant sizes, block and sight by control");
        f.Reset();
        g_Stage.m_vCharaPalette[1].m_cGraphicKind = GRAPHIC_CHARA;
        g_Stage.m_vCharaPalette[1].m_cGiant = 1;
        f.Open(kEditStagePaletteEntry, 1);
        DialogDriver d = f.Display();
        CHECK(d.Text(1266) == "しない");
        CHECK(d.Text(1254) == "キャラ");
        // Typing alone doesn't correct the value; leaving the edit does. For the character graphic
        // -30 becomes -19, while the own bitmap chosen below accepts -200 unchanged.
        d.SetText(1038, "-30");
        d.LeaveEdit(1038);
        CHECK(d.Text(1038) == "-19");
        d.Select(1254, GRAPHIC_CHARAEXC);
        d.SetText(1038, "-200");
        d.LeaveEdit(1038);
        CHECK(d.Text(1038) == "-200");
        d.SetText(1036, "7");
        d.LeaveEdit(1036);
        CHECK(d.Text(1036) == "2");
        CHECK_FALSE(d.Enabled(1446));
        // The block graphic swaps the two controls: the shift 1038 is disabled and 1446 enabled,
        // the reverse of the own bitmap.
        d.Select(1254, GRAPHIC_BLOCK);
        CHECK_FALSE(d.Enabled(1038));
        CHECK(d.Enabled(1446));
        // A computer character: ブロック on, 視界 off.
        CHECK(d.Enabled(1262));
        CHECK_FALSE(d.Enabled(1267));
        CHECK_FALSE(d.Enabled(1268));
        f.Show(kCharaPageBasic);
        // The control is changed on the basic page and must show its effect on the display page
        // after the page change. The driver d from before still serves, as the page's dialog is
        // kept while another page is in front.
        f.Basic().Select(1256, 0);
        f.Show(kCharaPageDisplay);
        CHECK_FALSE(d.Enabled(1262));
        CHECK(d.Enabled(1267));
        CHECK(d.Text(1267) == "画面内全て");
        CHECK_FALSE(d.Enabled(1268));
        // Row 0 of the sight list covers the whole screen and needs no further value, so 1268 is
        // disabled until another shape is chosen. The row itself is stored: 1 ends up in
        // m_cViewShape.
        d.Select(1267, 1);
        CHECK(d.Enabled(1268));
        d.Select(1266, 2);
        f.Press(PSBTN_OK);
        CHECK(g_Stage.m_vCharaPalette[1].m_cGiant == 3);
        CHECK(g_Stage.m_vCharaPalette[1].m_cOperation == 0);
        CHECK(g_Stage.m_vCharaPalette[1].m_cViewShape == 1);
    }
    {
        INFO("display page: one own bitmap or none leaves no number to choose");
        f.Reset();
        // Overrides the three bitmaps that Reset() sets up; it comes before Open so that the sheet
        // sees the smaller table, and the next Reset() restores it.
        g_Database.m_vBmpCharaExcs.resize(1);
        f.Open(kEditStagePaletteEntry, 1);
        DialogDriver d = f.Display();
        d.Select(1254, GRAPHIC_CHARAEXC);
        CHECK_FALSE(d.Enabled(1036));
        d.Select(1254, GRAPHIC_CHARA);
        CHECK(d.Enabled(1036));
        f.Press(PSBTN_CANCEL);
    }
    {
        INFO("ability page: lower bounds, the range and group rules, player enables and the effect rows");
        f.Reset();
        // Six effects are numbers 0..5. The list has one row for each, with なし in row 0 and then
        // the number in two digits before the name, hence "05 burst" in row 5.
        g_Database.m_vEffects.resize(6);
        g_Database.m_vEffects[5].m_strName = "burst";
        f.Open(kEditStagePaletteEntry, 1);
        DialogDriver a = f.Ability();
        // Edit 1061 stops at 1 and the other three at 0. The first is given 0 and not a negative
        // number, to catch a bound that is one too low.
        const struct {
            unsigned id;
            const char* typed;
            const char* shown;
        } bounds[] = {{1061, "0", "1"}, {1063, "-4", "0"}, {1081, "-4", "0"}, {1069, "-4", "0"}};
        for (const auto& bound : bounds) {
            CAPTURE(bound.id);
            a.SetText(bound.id, bound.typed);
            a.LeaveEdit(bound.id);
            CHECK(a.Text(bound.id) == bound.shown);
        }
        const std::vector<std::string> effects = a.Items(1230);
        REQUIRE(effects.size() == 6);
        CHECK(effects[0] == "なし");
        CHECK(effects[5] == "05 burst");

        a.Click(1180);
        CHECK(a.Enabled(1079));
        // Row 3 of this list rules a group out: it clears the check 1180 and disables it together
        // with the group number 1079.
        a.Select(1257, 3);
        CHECK(a.CheckState(1180) == 0);
        CHECK_FALSE(a.Enabled(1180));
        CHECK_FALSE(a.Enabled(1079));
        // Going back to row 0 enables the check but doesn't tick it again, so the number stays
        // disabled until the next click.
        a.Select(1257, 0);
        CHECK(a.Enabled(1180));
        CHECK_FALSE(a.Enabled(1079));
        a.Click(1180);
        CHECK(a.Enabled(1079));

        f.Show(kCharaPageBasic);
        f.Basic().Select(1256, 0);
        f.Show(kCharaPageAbility);
        CheckEnabled(a, {1257, 1078, 1180, 1079, 1071, 1077}, false);
        CheckEnabled(a, {1061, 1063, 1065, 1081}, true);
        f.Press(PSBTN_OK);
        // The corrected values are what OK stores, not the typed 0 and -4.
        CHECK(g_Stage.m_vCharaPalette[1].m_nHP == 1);
        CHECK(g_Stage.m_vCharaPalette[1].m_nSP == 0);
    }
    {
        INFO("ability page: a stored group number outside 0..59 is shown and stored within it");
        f.Reset();
        g_Stage.m_vCharaPalette[1].m_bHasGroup = 1;
        // One number on each side of the range: 75 is cut to 59 and -3 is raised to 0, with
        // nothing typed by the user.
        g_Stage.m_vCharaPalette[1].m_sGroup = 75;
        g_Stage.m_vCharaPalette[2].m_bHasGroup = 1;
        g_Stage.m_vCharaPalette[2].m_sGroup = -3;
        f.Open(kEditStagePaletteEntry, 1);
        DialogDriver a = f.Ability();
        CHECK(a.Text(1079) == "59");
        a.Click(1022);
        CHECK(a.Text(1079) == "0");
        f.Press(PSBTN_OK);
        // Entry 2 is in front when OK is pressed, yet entry 1 must be stored as well: moving to
        // the next entry keeps the values of the one being left.
        CHECK(g_Stage.m_vCharaPalette[1].m_sGroup == 59);
        CHECK(g_Stage.m_vCharaPalette[2].m_sGroup == 0);
    }
    {
        INFO("a display page with 継承しない disables all fourteen checks; an inheriting entry enables them");
        f.Reset();
        g_Stage.m_vCharaPalette[2].m_cInheritSource = INHERIT_COMMON;
        g_Stage.m_vCharaPalette[2].m_sInheritIndex = 1;
        f.Open(kEditStagePaletteEntry, 1);
        DialogDriver d = f.Display();
        // The run 1024..1035 is twelve checks; 11036 and 1041 make fourteen. The number 1036 is
        // missing from the run because on this page it is the edit of the graphic number.
        const unsigned checks[] = {1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 11036, 1041};
        for (unsigned id : checks) {
            CAPTURE(id);
            CHECK_FALSE(d.Enabled(id));
        }
        d.Click(1022);
        for (unsigned id : checks) {
            CAPTURE(id);
            CHECK(d.Enabled(id));
        }
        f.Press(PSBTN_CANCEL);
    }
}

TEST_CASE("an appearance condition's dialog: OK turns 適用 on only when it changed the condition; Cancel never does")
{
    const struct {
        const char* name;
        const char* value;  // typed into the value edit, null for none
        WORD button;
        bool applyAfter;
    } cases[] = {
        {"OK without a change", nullptr, 1000, false},
        {"Cancel after a change", "25", 1001, false},
        {"OK after a change", "25", 1000, true},
    };
    CharaSheetFixture f;
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        f.Reset();
        f.Open(kEditStagePaletteEntry, 2);
        DialogDriver b = f.Basic();
        HWND list = b.Item(1044);
        // These list box messages send no notification to the parent, so the WM_COMMAND below
        // tells the page about the selection. Row 0 is the COND_COMMON_VAR condition, whose dialog
        // the script answers.
        SendMessageA(list, LB_SETSEL, TRUE, 0);
        SendMessageA(list, LB_SETCARETINDEX, 0, FALSE);
        SendMessageA(b.m_Dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(1044, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        HWND apply = GetDlgItem(f.Sheet(), 0x3021);
        // The button must be off beforehand, or finding it on later would prove nothing.
        REQUIRE_FALSE(IsWindowEnabled(apply));
        ModalScript script;
        script.On(kCondCommonVarDialog, [&c](DialogDriver& d) {
            if (c.value)
                d.SetText(1046, c.value);
            d.Click(c.button);
        });
        // The answers are registered first because the click on 1042 returns only after the modal
        // dialog has closed.
        script.Run([&] {
            b.Click(1042);
            return 0;
        });
        CHECK(script.m_nNext == 1);  // the condition's own dialog ran
        CHECK(script.m_nUnexpected == 0);
        CHECK(IsWindowEnabled(apply) == c.applyAfter);
        f.Press(PSBTN_CANCEL);
    }
}

TEST_CASE("the page a character sheet was closed on is the page it opens on after a restart")
{
    CharaSheetFixture f;
    f.Open(kEditStagePaletteEntry, 1);
    f.Show(kCharaPageAbility);
    f.Press(PSBTN_OK);
    EditorShutdown();
    TearDownEditor();
    // Wipes the value in memory, so the page checked below can only come from what the shutdown
    // saved and the startup read.
    g_EditConfig.m_nCharaSheetPage = 0;
    REQUIRE(EditorStartup());
    REQUIRE(g_pStageEditWindow);
    // The restart made a new window. Slot() goes through this pointer, which would otherwise still
    // lead to the old one.
    f.editor.window = g_pStageEditWindow;
    fixture::Pump();
    CHECK(g_EditConfig.m_nCharaSheetPage == kCharaPageAbility);
    // The palettes again (the reopened stage file has none); the page stays.
    f.Reset();
    g_EditConfig.m_nCharaSheetPage = kCharaPageAbility;
    f.Open(kEditStagePaletteEntry, 1);
    CHECK(f.Slot()->GetCurPage() == kCharaPageAbility);
    f.Press(PSBTN_CANCEL);
}

namespace {
// Adds up over all flows of the character. The test compares a count from before with one from
// after, so waits already in the project don't matter.
std::size_t WaitCommands(const cEdChara& chara)
{
    std::size_t count = 0;
    for (const cEdFlow& flow : chara.m_vFlows)
        for (const cEdCommand& command : flow.m_vCommands)
            count += command.m_cKind == CMD_WAIT;
    return count;
}
} // namespace

// The road of one edit: a right click on a stage palette character opens the sheet, page 4
// inserts a wait command through the command palette, OK writes the palette and the stage saves
// it; a screenshot of each page for review.
TEST_CASE("the shipped project: a wait command added through palette, sheet and page 4 is saved with the stage")
{
    ShippedEditor editor;
    cStageEditWindow& window = *g_pStageEditWindow;
    REQUIRE(g_Stage.m_vCharaPalette.size() >= 2);
    const std::size_t waits = WaitCommands(g_Stage.m_vCharaPalette[1]);
    g_EditState.SetLayer(kLayerChara);
    g_EditState.SetRightClickMode(0);
    InstallEntryEditors();
    window.CreateToolWindows();
    fixture::Pump();
    // The tool windows are numbered in pairs, two for each palette kind, with the scope as the
    // offset within the pair.
    auto* palette = static_cast<cPaletteWindow*>(window.ToolWindowAt(2 * kPaletteChara + kPaletteStage));
    REQUIRE(palette);
    // The palette takes the position from m_Mouse, not from the arguments of OnRButtonDown. With
    // 32-pixel cells, x = 37 is column 1 and y = 5 is row 0, which is entry 1.
    palette->m_Mouse.m_nX = 1 * 32 + 5;
    palette->m_Mouse.m_nY = 5;
    palette->OnRButtonDown(0, 0);
    fixture::Pump();
    // A reference to the window's slot, not a copy of the pointer, so the check after OK sees it
    // become null.
    cPropSheet*& slot = window.m_lpEntrySheets[KIND_CHARA];
    REQUIRE(slot);
    REQUIRE(cCharaBasicPage::s_lpInstance);
    DialogDriver(*cCharaBasicPage::s_lpInstance).Screenshot("chara_sheet_1_basic");
    SendMessageA(slot->m_hWnd, PSM_SETCURSEL, kCharaPageDisplay, 0);
    fixture::Pump();
    DialogDriver(*cCharaDisplayPage::s_lpInstance).Screenshot("chara_sheet_2_display");
    SendMessageA(slot->m_hWnd, PSM_SETCURSEL, kCharaPageAbility, 0);
    fixture::Pump();
    DialogDriver(*cCharaAbilityPage::s_lpInstance).Screenshot("chara_sheet_3_ability");
    SendMessageA(slot->m_hWnd, PSM_SETCURSEL, kCharaPageBehaviour, 0);
    fixture::Pump();
    DialogDriver flow(*cFlowPage::s_lpInstance);
    ModalScript script;
    // Two dialogs follow one click on 1068: the command palette, then the wait command's own
    // dialog, which is accepted with its initial values.
    script.On(kCmdPaletteDialog, [](DialogDriver& d) { d.Click(CmdPaletteButtonId(CMD_WAIT)); });
    script.On(kCmdWaitDialog, [](DialogDriver& d) { d.Click(1000); });
    script.Run([&] {
        flow.Click(1068);
        return 0;
    });
    CHECK(script.m_nUnexpected == 0);
    flow.Screenshot("chara_sheet_4_behaviour");
    SendMessageA(slot->m_hWnd, PSM_PRESSBUTTON, PSBTN_OK, 0);
    // The empty message gives the loop something to fetch, so the window manager gets a turn to
    // notice the ended sheet and delete it.
    PostMessageA(slot->m_hWnd, WM_NULL, 0, 0);
    fixture::Pump();
    CHECK(slot == nullptr);
    CHECK(WaitCommands(g_Stage.m_vCharaPalette[1]) == waits + 1);

    // Created before the save command so that a message box raised by it is answered and can't
    // block the test.
    MessageBoxAnswerer answerer(IDOK);
    SendMessageA(window.m_hWnd, WM_COMMAND, MAKEWPARAM(40005, 0), 0);
    fixture::Pump();
    // Reads the stage file into a separate object, so the count proves what is on disk and not
    // what g_Stage holds in memory.
    cEdStage saved;
    REQUIRE(saved.Load(g_EditState.m_strStagePath.c_str()));
    REQUIRE(saved.m_vCharaPalette.size() >= 2);
    CHECK(WaitCommands(saved.m_vCharaPalette[1]) == waits + 1);
}
