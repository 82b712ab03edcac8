// The item sheet under Wine on the fixture stage: its templates, the inherit combos by where the
// item comes from, "継承しない" clearing all 13 flags, an inherit check taking its group at once,
// the graphic ranges by sheet, a distance condition refused on paste, the mark controls by mark
// mode, the walk over the palette and Cancel after it, OK on a placed item with one undo snapshot,
// the effect page's checks and size, its list opening the item command palette (a cancelled new
// command removed again), and pasted effect commands kept inside the project.
#include "editor/palettes/ItemSheet.h"

#include "editor/flow/ItemCmdDialogs.h"
#include "editor/palettes/EntryEditors.h"
#include "editor/palettes/ItemBasicPage.h"
#include "editor/palettes/ItemEffectPage.h"
#include "records/CommandNames.h"
#include "records/EdPalette.h"
#include "records/EdStage.h"
#include "records/PaletteNames.h"
#include "tests/editor/palettes/EntryPageIds.h"
#include "tests/editor/palettes/EntrySheetFixture.h"
#include "tests/support/DialogHarness.h"
#include "tests/support/MessageBoxHook.h"

#include <doctest/doctest.h>

#include <prsht.h>

#include <string>
#include <vector>

namespace {

// OpenPlaced turns this cell into a mouse position of 6 * 32 + 5 = 197 and 5 * 32 + 5 = 165.
// PlacedItem() reads the same two constants, so the double click and the checks stay on one item.
constexpr int kItemSheetPlacedX = 6;
constexpr int kItemSheetPlacedY = 5;

// Index 0 keeps its default values and naming starts at 1, so a count of 4 gives three named
// entries. Number, graphic and offset all follow the index: entry 2 of prefix c is c2 with graphic
// 2 and x offset 20, which lets a test tell from a value which entry it came from.
cCheckedVector<cEdItem> Items(const char* prefix, int count)
{
    cCheckedVector<cEdItem> items(static_cast<std::size_t>(count));
    for (int i = 1; i < count; ++i) {
        items[i].m_strName = prefix + std::to_string(i);
        items[i].m_sGraphic = int16_t(i);
        items[i].m_sOffsetX = int16_t(10 * i);
    }
    return items;
}

// Returns a reference into the stage's item layer, so it serves both to place the item and to read
// back what OK stored. It looks the cell up again on every call.
cEdItem& PlacedItem() { return g_Stage.m_vItemLayer.At(g_Stage.CellIndex(kItemSheetPlacedX, kItemSheetPlacedY)); }

cEdCommand ItemCommand(int kind, std::vector<int32_t> params)
{
    cEdCommand c;
    c.m_cFamily = 1;
    c.m_cKind = uint8_t(kind);
    for (int32_t p : params)
        c.m_vParams.push_back(p);
    return c;
}

// The editor on the fixture stage with a stage item palette s1..s3, a common one c1, c2 and an
// item placed at (6, 5).
struct ItemSheetFixture : EntrySheetFixture {
    ItemSheetFixture() { Reset(); }
    // Run at the start of each block, because the blocks share one fixture and its global data.
    // Close the sheet first: this replaces the palettes that m_pEditItem may point into. The undo
    // count and the clipboards are not reset, so blocks using them compare with an earlier count
    // or clear them themselves.
    void Reset()
    {
        g_Stage.m_vItemPalette = Items("s", 4);
        g_CommonPalette.m_vItemPalette = Items("c", 3);
        cEdItem placed;
        placed.m_strName = "placed";
        placed.m_sGraphic = 3;
        PlacedItem() = placed;
        // Five entries are indices 0 to 4, which is where the upper limit of 4 in the own bitmap
        // test comes from.
        g_Database.m_vBmpCharaExcs.resize(5);
        // The sheet has to start on the basic page, since Open requires that page's instance
        // before any test has switched pages.
        g_EditConfig.m_nItemSheetPage = 0;
        g_EditState.g_bStageModified = 0;
        g_EditState.g_bCommonPaletteModified = 0;
    }

    // The index matters for the two palette sources; a placed object is found by its cell and
    // ignores it.
    void Open(int source, int index = 0)
    {
        if (source == kEditPlacedObject)
            OpenPlaced(kLayerItem, kItemSheetPlacedX, kItemSheetPlacedY);
        else
            OpenPaletteEntry(KIND_ITEM, source, index, g_EditState.m_pEditItem, g_Stage.m_vItemPalette,
                             g_CommonPalette.m_vItemPalette);
        // These stop the test case instead of just recording a failure, because the code that
        // follows dereferences both pointers.
        REQUIRE(Slot());
        REQUIRE(cItemBasicPage::s_lpInstance);
    }
    cPropSheet*& Slot() override { return editor.window->m_lpEntrySheets[KIND_ITEM]; }
    // The page is shown before its instance is dereferenced: a property sheet creates a page's
    // window when the page is first selected. Calling this or Effect() therefore also switches the
    // visible page, which several tests rely on.
    DialogDriver Basic()
    {
        Show(kItemPageBasic);
        return DialogDriver(*cItemBasicPage::s_lpInstance);
    }
    DialogDriver Effect()
    {
        Show(kItemPageEffect);
        return DialogDriver(*cItemEffectPage::s_lpInstance);
    }
};

} // namespace

TEST_CASE("the item sheet on the fixture stage")
{
    ItemSheetFixture f;
    {
        INFO("every bound id of both pages is in its template; the caption; screenshots");
        f.Reset();
        f.Open(kEditStagePaletteEntry, 1);
        cItemBasicPage& basic = *cItemBasicPage::s_lpInstance;
        BoundIds b = EntryPageIds(basic);
        b.Add(basic.m_cgCondList, "conditions").Add(basic.m_cgName, "name");
        CHECK(CheckBoundIds(kItemBasicDialog, b) == 0);
        cItemEffectPage& effect = *cItemEffectPage::s_lpInstance;
        BoundIds e = EntryPageIds(effect);
        e.Add(effect.m_cgEffectList, "effects").Add(effect.m_vShortCombos, "sound");
        CHECK(CheckBoundIds(kItemEffectDialog, e) == 0);
        CHECK(WindowText(f.Sheet()) == "アイテムデータ");
        f.Basic().Screenshot("item_sheet_basic");
        f.Effect().Screenshot("item_sheet_effect");
        f.Press(PSBTN_CANCEL);
    }
    {
        INFO("the inherit combos follow the source: a placed item may take either palette, a stage entry only "
             "the common one, a common entry none");
        struct Case {
            int source;
            std::vector<std::string> rows;
            bool enabled;
        };
        const Case cases[] = {
            {kEditPlacedObject, {"継承しない", "コモンパレット", "ステージパレット"}, true},
            {kEditStagePaletteEntry, {"継承しない", "コモンパレット"}, true},
            {kEditCommonPaletteEntry, {"継承しない"}, false},
        };
        for (const Case& c : cases) {
            CAPTURE(c.source);
            f.Reset();
            f.Open(c.source, 1);
            DialogDriver b = f.Basic();
            CHECK(b.Items(1268) == c.rows);
            CHECK(b.Enabled(1268) == c.enabled);
            // The second combo is disabled for all three sources, since Items() and Reset() set no
            // inherit source and there is no palette to pick an entry from yet.
            CHECK_FALSE(b.Enabled(1269));
            // 1021 is the button that walks to the previous palette entry, so it is hidden for a
            // placed item.
            CHECK(IsWindowVisible(b.Item(1021)) == (c.source != kEditPlacedObject));
            f.Press(PSBTN_CANCEL);
        }
    }
    {
        INFO("継承しない clears all 13 flags, the effect page's too, and unchecks and disables the eight checks");
        f.Reset();
        cEdItem& entry = g_Stage.m_vItemPalette[1];
        entry.m_cInheritSource = INHERIT_COMMON;
        entry.m_sInheritIndex = 2;
        // Eight checks on the basic page and five on the effect page make up the 13 flags. Setting
        // 0, 4, 8 and 12 spreads them over the whole range, both ends included.
        for (int flag : {0, 4, 8, 12})
            entry.m_bbInherit.At(flag) = 1;
        f.Open(kEditStagePaletteEntry, 1);
        DialogDriver b = f.Basic();
        CHECK(b.CheckState(1024) == 1);
        CHECK_FALSE(b.Enabled(1002));
        b.Select(1268, 0);
        for (unsigned id = 1024; id <= 1031; ++id) {
            CAPTURE(id);
            CHECK(b.CheckState(id) == 0);
            CHECK_FALSE(b.Enabled(id));
        }
        CheckEnabled(b, {1002, 1254, 1036}, true);
        DialogDriver e = f.Effect();
        // These ids repeat those of the basic page, but the driver is bound to the effect page, so
        // they are different controls.
        CheckEnabled(e, {1024, 1025, 1026, 1027, 1028}, false);
        CheckEnabled(e, {1266, 1095, 1068}, true);
        // OK and not Cancel, because the loop below reads the flags from the palette entry and not
        // from the sheet.
        f.Press(PSBTN_OK);
        for (int flag = 0; flag < kItemInheritGroups; ++flag) {
            CAPTURE(flag);
            CHECK(g_Stage.m_vItemPalette[1].m_bbInherit.At(flag) == 0);
        }
    }
    {
        INFO("setting an inherit check copies its group from the source at once and locks it; clearing keeps "
             "the values; the effect page's checks follow the source chosen on page 1");
        f.Reset();
        f.Open(kEditPlacedObject);
        DialogDriver e = f.Effect();
        // No source has been chosen yet, so the effect page's checks start disabled. They are read
        // again after the choice on page 1.
        CheckEnabled(e, {1024, 1028}, false);
        DialogDriver b = f.Basic();
        b.Select(1268, INHERIT_COMMON);
        b.Select(1269, 1);
        b.Click(1026);
        // Row 1 of the source combo is c2, because the list starts at entry 1. Its x offset is 10
        // * 2 = 20, so this value shows both that the copy happened and that the right entry was
        // used.
        CHECK(b.Text(1040) == "20");
        CHECK_FALSE(b.Enabled(1040));
        // A second click clears the check: the field can be edited again but keeps the 20 it was
        // given.
        b.Click(1026);
        CHECK(b.Enabled(1040));
        CHECK(b.Text(1040) == "20");
        DialogDriver again = f.Effect();
        CheckEnabled(again, {1024, 1028}, true);
        f.Press(PSBTN_CANCEL);
    }
    {
        INFO("専用bmp with five own bitmaps takes numbers 1 to 4 and greys 一覧; キャラ has frames 0 to 39");
        f.Reset();
        f.Open(kEditCommonPaletteEntry, 1);
        DialogDriver b = f.Basic();
        b.Select(1254, GRAPHIC_CHARA);
        b.SetText(1038, "50");
        // The frame number is limited when the edit loses the focus: 50 becomes 39.
        b.LeaveEdit(1038);
        CHECK(b.Text(1038) == "39");
        // This edit is not left by hand. Changing the sheet type must itself bring 9 down to 4,
        // the last of the five own bitmaps.
        b.SetText(1036, "9");
        b.Select(1254, GRAPHIC_CHARAEXC);
        CHECK(b.Text(1036) == "4");
        CHECK_FALSE(b.Enabled(1446));
        b.Select(1254, GRAPHIC_BLOCK);
        CHECK_FALSE(b.Enabled(1038));
        CHECK(b.Enabled(1446));
        f.Press(PSBTN_CANCEL);
    }
    {
        INFO("previous on entry 1 shows the last entry, next on the effect page reaches page 1; Cancel after "
             "walking and editing changes no palette entry");
        f.Reset();
        // A copy, not a reference; otherwise the final loop would compare the palette with itself.
        const cCheckedVector<cEdItem> before = g_Stage.m_vItemPalette;
        f.Open(kEditStagePaletteEntry, 1);
        DialogDriver b = f.Basic();
        b.SetText(1002, "edited");
        // Walking back from entry 1 wraps to entry 3 and passes over index 0, which is not a named
        // entry.
        b.Click(1021);
        CHECK(b.Text(1023) == "No.3");
        CHECK(b.Text(1002) == "s3");
        DialogDriver e = f.Effect();
        // This edit falls on entry 3, while the name was changed on entry 1. Next then wraps from
        // 3 to 1, where the edited name must still be shown although nothing has been confirmed.
        e.Select(1266, 9);
        e.Click(1022);
        CHECK(e.Text(1023) == "No.1");
        DialogDriver back = f.Basic();
        CHECK(back.Text(1002) == "edited");
        f.Press(PSBTN_CANCEL);
        for (int i = 1; i < 4; ++i) {
            CAPTURE(i);
            // Name and m_cGiant are the two fields edited during the walk, on entries 1 and 3, so
            // a Cancel that restored just the entry on show would fail here.
            CHECK(g_Stage.m_vItemPalette[i].m_strName == before[i].m_strName);
            CHECK(g_Stage.m_vItemPalette[i].m_cGiant == before[i].m_cGiant);
        }
        CHECK(g_EditState.g_bStageModified == 0);
    }
    {
        INFO("OK on a placed item takes one undo snapshot of the item layer; 巨大化 stores 1 for しない and 10 "
             "for ×100");
        f.Reset();
        f.Open(kEditPlacedObject);
        // Reset() leaves the undo count alone, so the test looks for an increase of one and not
        // for a fixed number.
        const int steps = g_EditState.m_nUndoCount;
        f.Basic().SetText(1002, "renamed");
        DialogDriver e = f.Effect();
        // The stored value is the row plus one: row 9 gives 10 here, and row 0 gives 1 in the
        // second pass below.
        e.Select(1266, 9);
        f.Press(PSBTN_OK);
        CHECK(g_EditState.m_nUndoCount == steps + 1);
        CHECK(g_EditState.m_vUndoFlags.At(0) == kUndoItems);
        CHECK(PlacedItem().m_strName == "renamed");
        CHECK(PlacedItem().m_cGiant == 10);
        CHECK(g_EditState.g_bStageModified == 1);
        f.Reset();
        f.Open(kEditPlacedObject);
        f.Effect().Select(1266, 0);
        f.Press(PSBTN_OK);
        CHECK(PlacedItem().m_cGiant == 1);
    }
    {
        INFO("a distance condition does not paste into an item's conditions (told), another does; 表示しない "
             "disables the mark number and its button, 表示する enables them");
        f.Reset();
        MessageBoxAnswerer boxes;
        // Returning IDOK answers the error box; 0 leaves any other window, such as the sheet
        // itself, alone.
        boxes.SetDialogHandler([](HWND dialog) { return WindowText(dialog) == "エラー" ? IDOK : 0; });
        g_CondClipboard.clear();
        g_CondClipboard.push_back(cEdCond());
        g_CondClipboard.back().m_cKind = COND_DISTANCE;
        f.Open(kEditPlacedObject);
        DialogDriver b = f.Basic();
        // The starting row count is measured, not assumed, so the checks depend on the difference
        // a paste makes.
        const std::size_t rows = b.Items(1044).size();
        // The focus is set on the list before every paste, since the error box of the first one
        // may have taken it away.
        const auto paste = [&] {
            SetFocus(b.Item(1044));
            Command(b, 40007);
        };
        paste();
        CHECK(b.Items(1044).size() == rows);
        std::vector<std::string> errors;
        for (const AnsweredBox& box : boxes.Boxes())
            if (box.caption == "エラー")
                errors.push_back(box.text);
        // Comparing the whole list checks the text and also that exactly one error box appeared.
        CHECK(errors == std::vector<std::string>{"「距離条件」の貼り付けはできません！"});
        // Just the kind changes, so the paste that succeeds differs from the refused one in
        // nothing else.
        cItemBasicPage::s_lpInstance->Conds().m_vClipboard.At(0).m_cKind = 0;
        paste();
        CHECK(b.Items(1044).size() == rows + 1);
        b.Select(1260, 0);
        CheckEnabled(b, {11040, 1445}, false);
        b.Select(1260, 1);
        CheckEnabled(b, {11040, 1445}, true);
        f.Press(PSBTN_CANCEL);
        g_CondClipboard.clear();
    }
    {
        INFO("挿入 opens the item command palette over an empty row; closing it removes the row; 編集 of an "
             "existing ワープ opens its dialog straight away");
        f.Reset();
        // Added after Reset(), which replaces the placed item, and before Open(), so that the
        // sheet loads it.
        PlacedItem().m_vCommands.push_back(ItemCommand(5, {}));
        f.Open(kEditPlacedObject);
        DialogDriver e = f.Effect();
        std::vector<std::string> captions;
        std::vector<std::string> rowsWhileOpen;
        MessageBoxAnswerer answerer;
        // Runs for dialogs that appear while a click is being handled. It records their captions,
        // closes the command palette by message and answers a command's own dialog with button
        // 1001.
        answerer.SetDialogHandler([&](HWND dialog) {
            const std::string caption = WindowText(dialog);
            if (caption == "アイテムデータ")
                return 0;  // the sheet, active again
            captions.push_back(caption + (IsWindowVisible(dialog) ? "" : " (hidden)"));
            if (caption != "コマンド")
                return 1001;
            // Read at this point because the empty row exists only while the palette is open.
            rowsWhileOpen = e.Items(1095);
            PostMessageA(dialog, WM_CLOSE, 0, 0);  // the close box: the palette has no cancel button
            return 0;
        });
        e.Click(1068);
        // Without this, the loop below would pass on an empty list even if no dialog had opened.
        REQUIRE_FALSE(captions.empty());
        for (const std::string& caption : captions)
            CHECK(caption == "コマンド");
        // Three rows are the new empty one, the existing command and the extra row at the end of
        // the list. With the new row gone, two remain, and the old command is back at row 0.
        REQUIRE(rowsWhileOpen.size() == 3u);
        CHECK(rowsWhileOpen[0].empty());
        CHECK_FALSE(rowsWhileOpen[1].empty());
        REQUIRE(e.Items(1095).size() == 2u);
        CHECK(e.Items(1095)[0] == rowsWhileOpen[1]);
        // Cleared so that the captions checked next come from the edit button alone.
        captions.clear();
        e.Click(1070);
        REQUIRE_FALSE(captions.empty());
        CHECK(captions.front() == "ワープ");
        for (const std::string& caption : captions)
            CHECK(caption != "コマンド");
        f.Press(PSBTN_CANCEL);
    }
    {
        INFO("effect commands copied in one item paste into another with every palette reference kept inside "
             "the project, not only the current row's");
        f.Reset();
        g_ItemEffectClipboard.clear();
        g_ItemEffectClipboard.push_back(ItemCommand(3, {20}));
        // The out of range 50 sits in the second command, so that correcting just the row selected
        // after the paste would not be enough.
        g_ItemEffectClipboard.push_back(ItemCommand(9, {0, 50, 0}));
        f.Open(kEditPlacedObject);
        DialogDriver e = f.Effect();
        e.Select(1095, 0);
        SetFocus(e.Item(1095));
        // Sent straight to the page with notification code 1, the one an accelerator key gives.
        // SendMessage returns after the paste has been handled, so the result can be checked at
        // once.
        SendMessageA(e.m_Dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(40007, 1), 0);
        // The page edits its own entry, and this refers to it, so use it before the sheet is
        // closed. The placed item itself is not what is checked here.
        cEdItem& shown = cItemEffectPage::s_lpInstance->m_Entry;
        REQUIRE(shown.m_vCommands.size() == 2u);
        // Parameter 1 was 50 and has been replaced by 1, while the command stayed in second place
        // as it was in the clipboard.
        CHECK(shown.m_vCommands[1].m_vParams[1] == 1);
        f.Press(PSBTN_CANCEL);
        // The clipboard is global and Reset() does not touch it, so it is emptied here to keep
        // these commands out of later tests.
        g_ItemEffectClipboard.clear();
    }
}
