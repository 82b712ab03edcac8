// The world map editor's palettes and dialogs under Wine: the chip palette's rows and scroll
// bar, the event palette's count, insert and delete, and the event dialog's enable rules, page
// rows, variable rename and its one undo step.
#include "editor/palettes/WorldEventDlg.h"
#include "editor/palettes/WorldMapPalettes.h"

#include "editor/app/FileAsk.h"
#include "records/GValInfo.h"
#include "records/PlayState.h"
#include "tests/editor/controls/ListPages.h"
#include "tests/editor/palettes/WorldMapFixture.h"
#include "tests/support/DialogHarness.h"
#include "tests/support/MessageBoxHook.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace worldmap;

namespace {

// Chip kinds 0 .. count - 1, named by their numbers.
void SetChipKinds(int count)
{
    // The grid is left as it is. The fixture map uses kinds 0 to 9 (see ChipOf), so a count below
    // 10 would leave cells that name a kind which is gone.
    g_WorldMap.m_vChips.resize(size_t(count));
    for (int k = 0; k < count; ++k)
        g_WorldMap.m_vChips[size_t(k)].m_strName = "chip" + std::to_string(k);
}

// What the string input dialog is answered with while an event dialog runs.
std::string g_typedName;

// Runs the event dialog of the palette's or the view's command; `drive` acts on it and ends it
// (its answer is the button it presses). The dialog activated again after an inner one is left
// alone.
void OnEventDialog(MessageBoxAnswerer& boxes, std::function<int(DialogDriver&)> drive)
{
    // The handler outlives this function and may be copied, so the flag sits on the heap where all
    // copies share it. The pointer also lets the lambda, whose captures are const, change it.
    auto driven = std::make_shared<bool>(false);
    boxes.SetDialogHandler([drive, driven](HWND dialog) {
        // The string input dialog is told by its edit field 1003. This test has to come first: the
        // input dialog opens while the event dialog is being driven, and the caption test below
        // would turn it away.
        if (GetDlgItem(dialog, 1003) && !g_typedName.empty()) {
            SetDlgItemTextA(dialog, 1003, g_typedName.c_str());
            return 1000;
        }
        // The flag is set before `drive` runs, because `drive` can open inner dialogs. When one
        // closes, the event dialog is activated again and this handler is entered a second time,
        // which must not start the drive over.
        if (WindowText(dialog) != "イベント" || !cWorldEventDlg::s_lpInstance || *driven)
            return 0;
        *driven = true;
        DialogDriver driver(*cWorldEventDlg::s_lpInstance);
        return drive(driver);
    });
}

} // namespace

TEST_CASE("the chip palette shows two rows and its scroll bar reaches every chip kind")
{
    MapEditor editor;
    SetChipKinds(12);
    cMapChipPaletteWindow* palette = editor.map->m_lpChipPalette;
    REQUIRE(palette);
    // The palette was made with the window, before the 12 kinds existed, so its scroll range has
    // to be worked out again.
    palette->SetScrollRange();

    // Cells are 32 pixels wide and five to a row: x = 131 is column 4, y = 35 is row 1, and 1 * 5
    // + 4 gives kind 9.
    palette->ChooseAt(4 * 32 + 3, 32 + 3);  // the fifth cell of the second row
    CHECK(g_WorldMapEditState.m_nSelect == 9);
    CHECK(g_WorldMapEditState.m_nBrush[0][0] == 9);
    CHECK(g_WorldMapEditState.m_nBrushWidth == 1);

    // 12 kinds fill three rows (0-4, 5-9, 10-11) and two are shown, so the bottom position has row
    // 1 on top.
    SendMessageA(palette->m_hWnd, WM_VSCROLL, SB_BOTTOM, reinterpret_cast<LPARAM>(palette->m_VScroll.m_hWnd));
    CHECK(palette->m_nFirstRow == 1);
    // The same click height now means row 1 + 1 = 2, and column 1 of it is 2 * 5 + 1 = 11, the
    // last kind.
    palette->ChooseAt(32 + 3, 32 + 3);
    CHECK(g_WorldMapEditState.m_nSelect == 11);
    char status[64] = "";
    palette->Draw();
    SendMessageA(palette->m_hStatus, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(status));
    CHECK(std::string(status) == "11 : chip11");

    // An empty cell chooses a kind that does not exist: the pen leaves the map alone.
    palette->ChooseAt(2 * 32 + 3, 32 + 3);
    // 2 * 5 + 2 = 12 is one past the last kind. The choice is stored all the same, so the pen has
    // to refuse it when it paints.
    CHECK(g_WorldMapEditState.m_nSelect == 12);
    editor.Click(1, 1);
    CHECK(Cell(1, 1) == ChipOf(1, 1));
}

TEST_CASE("the chip palette reopens at the height it was left with")
{
    MapEditor editor;
    cMapChipPaletteWindow* palette = editor.map->m_lpChipPalette;
    REQUIRE(palette);
    // Both rectangles are needed: SetWindowPos takes the outer size, frame included, while the
    // checks after reopening compare client sizes.
    RECT client, window;
    GetClientRect(palette->m_hWnd, &client);
    GetWindowRect(palette->m_hWnd, &window);
    REQUIRE(palette->m_View.height == 64);
    // The user drags the bottom edge up by one row of chips.
    SetWindowPos(palette->m_hWnd, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - 32,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    REQUIRE(palette->m_View.height == 32);

    // Event mode and back: the palette is made anew from the stored placement.
    editor.MapCommand(40072);
    editor.MapCommand(40071);
    // The old pointer belongs to the palette from before the mode switch, so it is fetched again
    // from the map window.
    palette = editor.map->m_lpChipPalette;
    REQUIRE(palette);
    RECT reopened;
    GetClientRect(palette->m_hWnd, &reopened);
    CHECK(reopened.bottom == client.bottom - 32);
    CHECK(reopened.right == client.right);
    CHECK(palette->m_View.height == 32);
}

TEST_CASE("the event palette keeps at least one template and edits the count, insert and delete")
{
    MapEditor editor;
    // Resized before the switch to event mode, so that the palette opens with two templates: the
    // fixture's 城 at index 0 and a default one at index 1.
    g_WorldMap.m_vEventPalette.resize(2);
    editor.MapCommand(40072);
    cEventPaletteWindow* palette = editor.map->m_lpEventPalette;
    REQUIRE(palette);
    DialogDriver d(*palette);
    MessageBoxAnswerer boxes;

    SUBCASE("データ数 from 2 to 5 appends 3 default events")
    {
        // Starts at 0, so the check for 2 also proves that the count dialog came up and offered
        // the present number of templates.
        int offered = 0;
        boxes.SetDialogHandler([&offered](HWND dialog) {
            if (WindowText(dialog) != "データ数")
                return 0;
            char text[16] = "";
            GetDlgItemTextA(dialog, 1003, text, sizeof text);
            offered = std::atoi(text);
            SetDlgItemTextA(dialog, 1003, "5");
            return 1000;
        });
        d.Click(kEventCountButton);
        CHECK(offered == 2);
        REQUIRE(g_WorldMap.m_vEventPalette.size() == 5);
        CHECK(g_WorldMap.m_vEventPalette[4].m_strName.empty());
        CHECK(g_WorldMap.m_vEventPalette[4].m_vPages.size() == 1);
    }
    SUBCASE("挿入 then Cancel leaves the palette as it was")
    {
        // The name marks the old second template. If the cancelled one stayed in the vector, 二
        // would no longer be at index 1.
        g_WorldMap.m_vEventPalette[1].m_strName = "二";
        OnEventDialog(boxes, [](DialogDriver& dialog) {
            dialog.SetText(kEventNameEdit, "新しい");
            return 1001;
        });
        d.Click(kEventInsertButton);
        REQUIRE(g_WorldMap.m_vEventPalette.size() == 2);
        CHECK(g_WorldMap.m_vEventPalette[1].m_strName == "二");
        // The list has one row more than there are templates, so two templates give three rows.
        CHECK(d.Items(kEventTemplateListId).size() == 3);
    }
    SUBCASE("挿入 then OK keeps the edited template")
    {
        OnEventDialog(boxes, [](DialogDriver& dialog) {
            dialog.SetText(kEventNameEdit, "新しい");
            return 1000;
        });
        d.Click(kEventInsertButton);
        REQUIRE(g_WorldMap.m_vEventPalette.size() == 3);
        // The new template goes in ahead of the two that were there, so it is found at index 0.
        CHECK(g_WorldMap.m_vEventPalette[0].m_strName == "新しい");
    }
    SUBCASE("編集 and 挿入 open the event dialog at the template list, inside the work area")
    {
        const WORD buttons[] = {kEventEditButton, kEventInsertButton};
        // Both rounds end with Cancel, so the second button meets the same two templates as the
        // first.
        for (WORD button : buttons) {
            CAPTURE(button);
            RECT dialogRect = {};
            // The rectangle is taken while the dialog is still up; after the click its window is
            // gone.
            OnEventDialog(boxes, [&dialogRect](DialogDriver& dialog) {
                GetWindowRect(dialog.m_Dialog.m_hWnd, &dialogRect);
                return 1001;
            });
            d.Click(button);
            RECT list, work;
            GetWindowRect(GetDlgItem(palette->m_hWnd, kEventTemplateListId), &list);
            SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
            const int width = dialogRect.right - dialogRect.left, height = dialogRect.bottom - dialogRect.top;
            REQUIRE(width > 0);
            // The dialog's corner lies on the list's corner unless it would then pass the edge of
            // the work area. With a list at x = 700, a work area ending at 1024 and a dialog 400
            // wide, the left edge is min(700, 624) = 624.
            CHECK(dialogRect.left == std::min<int>(list.left, work.right - width));
            CHECK(dialogRect.top == std::min<int>(list.top, work.bottom - height));
        }
    }
    SUBCASE("deleting the last template beeps and keeps it")
    {
        // Two templates are there: the first click takes the count to 1, and the second must be
        // refused.
        d.Click(kEventDeleteButton);
        REQUIRE(g_WorldMap.m_vEventPalette.size() == 1);
        d.Click(kEventDeleteButton);
        CHECK(g_WorldMap.m_vEventPalette.size() == 1);
    }
    SUBCASE("a chosen row stays the template across a switch to map-chip mode and back")
    {
        g_WorldMap.m_vEventPalette[1].m_strName = "二";
        SelectRows(d, kEventTemplateListId, {1}, 1);
        CHECK(g_WorldMapEditState.m_nSelect == 1);
        // `d` was made for the palette from before this switch, so the checks that follow read the
        // edit state instead of going through it.
        editor.MapCommand(40071);
        editor.MapCommand(40072);
        REQUIRE(editor.map->m_lpEventPalette);
        CHECK(g_WorldMapEditState.m_nSelect == 1);
        CHECK(g_WorldMapEditState.m_TemplateEvent.m_strName == "二");
    }
    SUBCASE("the option boxes write their flags at once")
    {
        // MapEditor clears this flag when it starts, so a single click must turn it to 1, with no
        // OK needed.
        d.Click(kEventAutoNumberCheck);
        CHECK(g_EditConfig.m_bEventAutoWorldNo == 1);
    }
}

TEST_CASE("the event dialog: type rules, page rows, one undo step on OK, nothing on Cancel")
{
    MapEditor editor;
    cEdWorldEvent event = WorldEvent("町", 3);
    // Page 1 gets a number while pages 0 and 2 keep 0, which shows whether the dialog's fields
    // follow the chosen page.
    event.m_vPages[1].m_nWorldNumber = 4;
    g_WorldMap.PlaceEvent(event, 2, 2);
    cEdWorldEvent& placed = *g_WorldMap.FindEventAt(2, 2);
    MessageBoxAnswerer boxes;

    SUBCASE("道 and 壁 disable and zero the world number; ワールド enables them again")
    {
        OnEventDialog(boxes, [](DialogDriver& d) {
            SelectRows(d, kEventPageList, {1}, 1);
            CHECK(d.Text(kEventWorldNumberEdit) == "4");
            for (int type : {1, 2}) {
                d.Select(kEventTypeCombo, type);
                CHECK_FALSE(d.Enabled(kEventWorldNumberEdit));
                // Choosing 道 already zeroes the 4. Going back to ワールド enables the field but does
                // not bring the old number back, hence the 0 expected further down.
                CHECK(d.Text(kEventWorldNumberEdit) == "0");
                CHECK_FALSE(d.Enabled(kEventStageEdit));
                CHECK_FALSE(d.Enabled(kEventClearActionCombo));
            }
            d.Select(kEventTypeCombo, 0);
            CHECK(d.Enabled(kEventWorldNumberEdit));
            CHECK(d.Enabled(kEventStageEdit));
            CHECK(d.Text(kEventWorldNumberEdit) == "0");
            // No variable: no comparison.
            CHECK_FALSE(d.Enabled(kEventVarValueEdit));
            CHECK_FALSE(d.Enabled(kEventVarOpCombo));
            return 1000;
        });
        // EditEvent answers 1 for OK and 0 for Cancel. The event is then looked up again by its
        // cell, so the checks do not depend on `placed` still being the stored event.
        REQUIRE(editor.map->EditEvent(placed) == 1);
        CHECK(g_WorldMap.FindEventAt(2, 2)->m_vPages[1].m_nType == kWorldEventWorld);
        CHECK(g_WorldMap.FindEventAt(2, 2)->m_vPages[1].m_nWorldNumber == 0);
    }
    SUBCASE("a page row follows the typed number; Cancel keeps the old pages")
    {
        OnEventDialog(boxes, [](DialogDriver& d) {
            SelectRows(d, kEventPageList, {1}, 1);
            d.SetText(kEventWorldNumberEdit, "12");
            // The row is read straight after typing, with no change of page or focus in between.
            CHECK(d.Items(kEventPageList)[1].find("ワールド番号 12") != std::string::npos);
            SelectRows(d, kEventPageList, {0}, 0);
            CHECK(d.Text(kEventWorldNumberEdit) == "0");
            return 1001;
        });
        CHECK(editor.map->EditEvent(placed) == 0);
        // The 12 typed in the dialog never reached the map's event: page 1 still has its 4, and no
        // undo step was recorded.
        CHECK(g_WorldMap.FindEventAt(2, 2)->m_vPages[1].m_nWorldNumber == 4);
        CHECK(g_WorldMapEditState.m_lUndoGrids.empty());
    }
    SUBCASE("OK on an unchanged event records one undo step and marks the map")
    {
        // Cleared by hand, so that the 1 found afterwards comes from EditEvent and not from the
        // setup.
        g_EditState.g_bWorldMapModified = 0;
        OnEventDialog(boxes, [](DialogDriver&) { return 1000; });
        CHECK(editor.map->EditEvent(placed) == 1);
        CHECK(g_WorldMapEditState.m_lUndoGrids.size() == 1);
        CHECK(g_EditState.g_bWorldMapModified == 1);
    }
    SUBCASE("参照 offers the stage files by the pattern the new-stage dialog uses")
    {
        // The asker has no captures, so it hands its result out through a static.
        static std::string s_pattern;
        SetFileAsker([](HWND, const FileRequest& request, std::string&) {
            const std::string& filter = request.m_strFilter;
            // A file filter is a row of label and pattern, each ended by a NUL. The first cut
            // drops the label and the second ends the text at the pattern's own NUL.
            s_pattern = filter.substr(filter.find('\0') + 1);
            s_pattern = s_pattern.substr(0, s_pattern.find('\0'));
            return false;
        });
        OnEventDialog(boxes, [](DialogDriver& d) {
            SelectRows(d, kEventPageList, {1}, 1);
            d.Click(kEventStageBrowse);
            return 1001;
        });
        editor.map->EditEvent(placed);
        // The asker is shared by the whole process and would otherwise answer later tests too.
        SetFileAsker(nullptr);
        CHECK(s_pattern == "*.stg4_*");
    }
    SUBCASE("a new name of a common variable is written at once, also when cancelled")
    {
        g_GValInfo.resize(5);
        g_GValInfo[3].m_strName = "old";
        OnEventDialog(boxes, [](DialogDriver& d) {
            d.Select(kEventVarCombo, 3);
            CHECK(d.Enabled(kEventVarValueEdit));
            // Set just around the click, because the handler fills in an input dialog whenever
            // this name is not empty. The click returns after the inner dialog has closed.
            g_typedName = "鍵";
            d.Click(kEventVarRename);
            g_typedName.clear();
            CHECK(d.Items(kEventVarCombo)[3] == "003 鍵");
            CHECK(d.Items(kEventVarCombo)[0] == "変数条件なし");
            return 1001;
        });
        editor.map->EditEvent(placed);
        cCheckedVector<cEdValInfo> saved;
        REQUIRE(LoadGValInfo(saved, ProjectPaths[kPathGValInfo]));
        // The table held 5 entries here, yet the file has one for each common variable. It is read
        // back from disk because Cancel drops the page edits but not the rename.
        REQUIRE(saved.size() == cPlayState::kCommonVarCount);
        CHECK(saved[3].m_strName == "鍵");
    }
}
