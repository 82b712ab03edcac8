// The world map window under Wine with a fixture map, opened by the stage edit window's command:
// pick and pen, event placement with automatic numbers, cut and paste through the popup, the
// clear commands, closing with the save question, the settings dialog and a failed save.
#include "editor/palettes/WorldMapWindow.h"

#include "editor/palettes/WorldMapPalettes.h"
#include "tests/editor/palettes/WorldMapFixture.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

using namespace worldmap;

TEST_CASE("the world map window opens in front of the hidden stage edit window and closes back to it")
{
    MapEditor editor;
    CHECK(g_nFrontWindow == kFrontWorldMap);
    CHECK(editor.map->m_lpChipPalette);
    CHECK_FALSE(editor.map->m_lpEventPalette);
    CHECK_FALSE(IsWindowVisible(editor.window->m_hWnd));
    CHECK(g_EditState.g_bWorldMapModified == 0);
    editor.MapCommand(40055);
    fixture::Pump();
    // Closing destroys the window but keeps the object, whose handle is now null. MapEditor's
    // destructor deletes the object later.
    CHECK_FALSE(editor.map->m_hWnd);
    CHECK(g_nFrontWindow == kFrontStageEdit);
    CHECK(IsWindowEnabled(editor.window->m_hWnd));
}

TEST_CASE("a right-drag picks a rectangle into the brush and the pen paints it inside the map only")
{
    MapEditor editor;
    cWorldMapEditState& state = g_WorldMapEditState;

    // The drag runs from (5, 3) to (2, 4), leftwards and down, so the corners have to be sorted:
    // columns 2 to 5 and rows 3 to 4 give a brush of 4 by 2.
    editor.Mouse(WM_RBUTTONDOWN, 5, 3, false, true);
    CHECK(state.m_nPickState == 1);
    CHECK(state.m_nSelect == -1);
    editor.Mouse(WM_RBUTTONUP, 2, 4, false);
    CHECK(state.m_nPickState == 0);
    CHECK(state.m_bDragging == 0);
    CHECK(state.m_nBrushWidth == 4);
    CHECK(state.m_nBrushHeight == 2);
    // The brush is indexed by row, then column, with the rectangle's upper left cell at [0][0]
    // whichever corner the drag began at. So [1][3] is the map cell (2 + 3, 3 + 1).
    CHECK(state.m_nBrush[0][0] == ChipOf(2, 3));
    CHECK(state.m_nBrush[1][3] == ChipOf(5, 4));

    SUBCASE("painting at the last column paints one column")
    {
        // The scroll position counts cells: view column 19 is map column 29, the last of 30. Three
        // of the brush's four columns fall outside and must be dropped.
        editor.map->m_nScrollX = 10;
        editor.Click(19, 0);  // map column 29
        for (int r = 0; r < 2; ++r) {
            CHECK(Cell(29, r) == state.m_nBrush[r][0]);
            CHECK(Cell(28, r) == ChipOf(28, r));
        }
        CHECK(state.m_lUndoGrids.size() == 1);
        CHECK(g_EditState.g_bWorldMapModified == 1);
    }
    SUBCASE("a drag paints along the path as one undo step, and undo takes it back")
    {
        // Press, move and release together make one undo step, however many cells the path covers.
        editor.Mouse(WM_LBUTTONDOWN, 0, 10, true);
        editor.Mouse(WM_MOUSEMOVE, 8, 10, true);
        editor.Mouse(WM_LBUTTONUP, 8, 10, false);
        CHECK(Cell(8, 10) == state.m_nBrush[0][0]);
        CHECK(state.m_lUndoGrids.size() == 1);
        editor.MapCommand(40011);
        // Undo restores the whole stroke, so its first and last cells are both checked, and the
        // grid it replaced goes to the redo list.
        CHECK(Cell(8, 10) == ChipOf(8, 10));
        CHECK(Cell(0, 10) == ChipOf(0, 10));
        CHECK(state.m_lRedoGrids.size() == 1);
    }
}

TEST_CASE("in event mode the pen places the template with consecutive automatic world numbers")
{
    MapEditor editor;
    editor.MapCommand(40072);
    REQUIRE(editor.map->m_lpEventPalette);
    CHECK_FALSE(editor.map->m_lpChipPalette);
    CHECK(g_WorldMapEditState.m_nMode == kWorldModeEvents);
    // Set after the window is open, because MapEditor turns the option off before it opens it.
    g_EditConfig.m_bEventAutoWorldNo = 1;
    editor.Click(1, 1);
    editor.Click(3, 1);
    REQUIRE(g_WorldMap.m_vEvents.size() == 2);
    // The template's own page has number 0; the numbers 1 and 2 are given as the events are
    // placed.
    CHECK(g_WorldMap.FindEventAt(1, 1)->m_vPages[0].m_nWorldNumber == 1);
    CHECK(g_WorldMap.FindEventAt(3, 1)->m_vPages[0].m_nWorldNumber == 2);
    CHECK(g_WorldMap.FindEventAt(1, 1)->m_strName == "城");
    // Placing over the event with number 1 may give it number 1 again.
    editor.Click(1, 1);
    // The event being replaced does not count as a user of its number, so 1 is free again. The
    // count of events stays at 2, but the replacement is an undo step of its own.
    CHECK(g_WorldMap.m_vEvents.size() == 2);
    CHECK(g_WorldMap.FindEventAt(1, 1)->m_vPages[0].m_nWorldNumber == 1);
    CHECK(g_WorldMapEditState.m_lUndoGrids.size() == 3);
}

TEST_CASE("an empty event palette leaves event mode without a template, and a click places nothing")
{
    MapEditor editor;
    // The window is closed first, so that it opens anew on a palette without templates.
    editor.MapCommand(40055);
    fixture::Pump();
    g_WorldMap.m_vEventPalette.clear();
    editor.Command(40064);
    fixture::Pump();
    // Click and MapCommand go through this pointer, so it is taken again after the window has been
    // reopened.
    editor.map = g_lpWorldMapWindow;
    REQUIRE(editor.map->m_hWnd);
    editor.MapCommand(40050);
    // A selection of -1 and a brush of 0 by 0 stand for having no template, so the click below has
    // nothing to place.
    CHECK(g_WorldMapEditState.m_nSelect == -1);
    CHECK(g_WorldMapEditState.m_nBrushWidth == 0);
    CHECK(g_WorldMapEditState.m_nBrushHeight == 0);
    editor.Click(2, 2);
    CHECK(g_WorldMap.m_vEvents.empty());
}

TEST_CASE("cut then paste through the event popup moves an event with its pages")
{
    MapEditor editor;
    editor.MapCommand(40072);
    cEdWorldEvent event = WorldEvent("塔", 3);
    // Placed directly in the map, which records no undo step. The count of 3 further down is
    // therefore the cut and the two pastes.
    g_WorldMap.PlaceEvent(event, 2, 2);

    editor.Popup(40038, 2, 2);
    CHECK(g_WorldMap.m_vEvents.empty());
    CHECK(g_WorldMapEditState.m_bClipboardValid == 1);
    // Preparing the popup puts a cursor state on the stack and the command takes it off again, so
    // the depth is back at 1.
    CHECK(g_CursorState.Depth() == 1);
    editor.Popup(40040, 5, 6);
    REQUIRE(g_WorldMap.m_vEvents.size() == 1);
    const cEdWorldEvent& moved = g_WorldMap.m_vEvents[0];
    CHECK(moved.m_nX == 5);
    CHECK(moved.m_nY == 6);
    REQUIRE(moved.m_vPages.size() == 3);
    CHECK(moved.m_vPages[2].m_strWorldName == "塔2");
    // The clipboard stays for further pastes.
    editor.Popup(40040, 7, 7);
    CHECK(g_WorldMap.m_vEvents.size() == 2);
    CHECK(g_WorldMapEditState.m_lUndoGrids.size() == 3);
    // Undo takes back the last paste, at (7, 7). The event at (5, 6) is left for the subcases.
    editor.MapCommand(40052);
    CHECK(g_WorldMap.m_vEvents.size() == 1);

    SUBCASE("delete removes the event under the click")
    {
        editor.Popup(40043, 5, 6);
        CHECK(g_WorldMap.m_vEvents.empty());
    }
    SUBCASE("on an empty cell only new and paste are offered")
    {
        editor.Mouse(WM_MOUSEMOVE, 9, 9, false);
        editor.map->PreparePopup();
        // A popup menu is loaded inside a menu bar, so the items are in its first submenu.
        HMENU popup = GetSubMenu(editor.map->m_hPopupMenu, 0);
        CHECK((GetMenuState(popup, 50059, MF_BYCOMMAND) & MF_GRAYED) != 0);
        CHECK((GetMenuState(popup, 40043, MF_BYCOMMAND) & MF_GRAYED) != 0);
        // Paste stays enabled because the cut above filled the clipboard. The greyed items need an
        // event under the mouse.
        CHECK((GetMenuState(popup, 40040, MF_BYCOMMAND) & MF_GRAYED) == 0);
        CHECK((GetMenuState(popup, 40028, MF_BYCOMMAND) & MF_GRAYED) == 0);
        // No command follows this PreparePopup, so the test itself takes off the cursor state that
        // was put on.
        g_CursorState.Pop(kPopCarry);
    }
}

TEST_CASE("the clear commands ask first and are one undo step")
{
    MapEditor editor;
    cEdWorldEvent event = WorldEvent("塔", 1);
    g_WorldMap.PlaceEvent(event, 2, 2);
    MessageBoxAnswerer boxes(IDNO);
    editor.MapCommand(40066);
    editor.MapCommand(40068);
    CHECK(Cell(1, 1) == ChipOf(1, 1));
    CHECK(g_WorldMap.m_vEvents.size() == 1);
    const std::vector<AnsweredBox> asked = Asked(boxes);
    // Other boxes may have been seen earlier, so the two questions are read from the end of the
    // list, and the size is checked before indexing back by 2.
    REQUIRE(asked.size() >= 2);
    CHECK(asked[asked.size() - 2].text == "全てのマップチップをクリアしますか？");
    CHECK(asked.back().text == "全てのイベントをクリアしますか？");
    CHECK(asked.back().caption == "データクリアの確認");

    boxes.SetAnswer(IDYES);
    editor.MapCommand(40066);
    CHECK(Cell(1, 1) == 0);
    CHECK(g_WorldMap.m_vEvents.size() == 1);
    editor.MapCommand(40068);
    CHECK(g_WorldMap.m_vEvents.empty());
    // Two steps for the two confirmed clears: the refused ones recorded nothing, and neither did
    // PlaceEvent.
    CHECK(g_WorldMapEditState.m_lUndoGrids.size() == 2);
    CHECK(g_EditState.g_bWorldMapModified == 1);
}

TEST_CASE("closing a modified map asks before anything is reloaded")
{
    MapEditor editor;
    editor.Click(0, 0);
    // Written past the pen, so this alone does not mark the map as modified; the click above does
    // that. The cell held (4 * 3 + 4) % 10 = 6, so 9 can be told from the file's value.
    Cell(4, 4) = 9;
    REQUIRE(g_EditState.g_bWorldMapModified == 1);

    SUBCASE("終了 and Yes: the edits are saved, then the window closes")
    {
        MessageBoxAnswerer boxes(IDYES);
        editor.MapCommand(40055);
        fixture::Pump();
        CHECK_FALSE(editor.map->m_hWnd);
        // A second map object is loaded from the file, which proves the save on disk apart from
        // what is in memory.
        cEdWorldMap saved;
        REQUIRE(saved.Load(kMapPath));
        CHECK(saved.m_vGrid.At((4 << saved.m_nShift) + 4) == 9);
        CHECK(Cell(4, 4) == 9);
    }
    SUBCASE("No: the window closes and the map equals its file again")
    {
        MessageBoxAnswerer boxes(IDNO);
        SendMessageA(editor.map->m_hWnd, WM_CLOSE, 0, 0);
        fixture::Pump();
        CHECK_FALSE(editor.map->m_hWnd);
        // After No the edits are dropped by taking the map from its file again, so the cell is
        // back at 6.
        CHECK(Cell(4, 4) == ChipOf(4, 4));
    }
    SUBCASE("Cancel: the window and the edit stay")
    {
        MessageBoxAnswerer boxes(IDCANCEL);
        editor.MapCommand(40055);
        fixture::Pump();
        CHECK(editor.map->m_hWnd);
        CHECK(Cell(4, 4) == 9);
        const std::vector<AnsweredBox> asked = Asked(boxes);
        REQUIRE_FALSE(asked.empty());
        CHECK(asked.back().caption == "保存確認");
    }
}

TEST_CASE("a save that fails is reported and the map stays modified")
{
    MapEditor editor;
    editor.Click(0, 0);
    REQUIRE(DeleteFileA(kMapPath));
    // A directory under the map's file name makes the save fail, since it cannot be opened as a
    // file for writing. The file has to be deleted first, because the two cannot share a name.
    REQUIRE(CreateDirectoryA(kMapPath, nullptr));
    MessageBoxAnswerer boxes(IDOK);
    editor.MapCommand(40015);
    CHECK(g_EditState.g_bWorldMapModified == 1);
    const std::vector<AnsweredBox> asked = Asked(boxes);
    REQUIRE_FALSE(asked.empty());
    CHECK(asked.back().text.find("の保存に失敗") != std::string::npos);
    // With the directory gone the same command succeeds, and this time it clears the flag.
    RemoveDirectoryA(kMapPath);
    editor.MapCommand(40015);
    CHECK(g_EditState.g_bWorldMapModified == 0);
}

TEST_CASE("the settings dialog shrinks the map, validates it and empties the history")
{
    MapEditor editor;
    // On the new 20 by 15 map the last cell is (19, 14), so 内 is just inside, while 外 at column 25
    // is cut off.
    cEdWorldEvent inside = WorldEvent("内", 1), outside = WorldEvent("外", 1);
    g_WorldMap.PlaceEvent(inside, 19, 14);
    g_WorldMap.PlaceEvent(outside, 25, 3);
    g_WorldMap.m_nStartX = 25;
    g_WorldMap.m_nStartY = 18;
    // Gives the history one step, so that finding it empty later means something.
    editor.Click(0, 0);
    REQUIRE_FALSE(g_WorldMapEditState.m_lUndoGrids.empty());

    MessageBoxAnswerer boxes;
    boxes.SetDialogHandler([](HWND dialog) {
        char caption[64] = "";
        GetWindowTextA(dialog, caption, sizeof caption);
        if (std::string(caption) != "ワールドマップの設定")
            return 0;
        SetDlgItemTextA(dialog, 11210, "20");
        SetDlgItemTextA(dialog, 11211, "15");
        return IDOK;
    });
    editor.MapCommand(40056);
    CHECK(g_WorldMap.m_nWidth == 20);
    CHECK(g_WorldMap.m_nHeight == 15);
    // Cell uses the map's current shift, so this also shows that the rows were carried over
    // correctly into the resized grid.
    CHECK(Cell(19, 14) == ChipOf(19, 14));
    // The start lay at (25, 18), outside in both directions, and is pulled back to the nearest
    // cell, (19, 14).
    CHECK(g_WorldMap.m_nStartX == 19);
    CHECK(g_WorldMap.m_nStartY == 14);
    REQUIRE(g_WorldMap.m_vEvents.size() == 1);
    CHECK(g_WorldMap.m_vEvents[0].m_strName == "内");
    CHECK(g_WorldMapEditState.m_lUndoGrids.empty());
    CHECK(g_WorldMapEditState.m_lRedoGrids.empty());
    CHECK((GetMenuState(editor.map->m_hMenu, 40052, MF_BYCOMMAND) & MF_GRAYED) != 0);
    CHECK(IsWindowVisible(editor.map->m_hWnd));
    CHECK(IsWindowEnabled(editor.map->m_hWnd));
}

TEST_CASE("Space switches the mode and each mode keeps its selection")
{
    MapEditor editor;
    // Kind 3 is the chip mode's selection. It must come back after the second Space, although
    // event mode uses the same field for its template.
    g_WorldMapEditState.SetSingleBrush(3);
    SendMessageA(editor.map->m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    CHECK(g_WorldMapEditState.m_nMode == kWorldModeEvents);
    CHECK((GetMenuState(editor.map->m_hMenu, 40050, MF_BYCOMMAND) & MF_CHECKED) != 0);
    CHECK((GetMenuState(editor.map->m_hMenu, 40073, MF_BYCOMMAND) & MF_CHECKED) == 0);
    CHECK(SendMessageA(editor.map->m_hToolbar, TB_ISBUTTONCHECKED, 40072, 0));
    SendMessageA(editor.map->m_hWnd, WM_KEYDOWN, VK_SPACE, 0);
    CHECK(g_WorldMapEditState.m_nMode == kWorldModeChips);
    CHECK(g_WorldMapEditState.m_nSelect == 3);
    CHECK(SendMessageA(editor.map->m_hToolbar, TB_ISBUTTONCHECKED, 40071, 0));
}

namespace {

// The colour a fixture palette index shows as, as GetPixel gives it.
COLORREF Shown(int index)
{
    // The fixture colour has red in its high byte, a COLORREF in its low one: 0x102030 becomes
    // 0x302010.
    const unsigned rgb = FixtureColor(index);
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

} // namespace

TEST_CASE("the view draws the background beyond the map, the chips' graphics and each event by its first page")
{
    MapEditor editor;
    // Chip graphic g is filled with index 60 + g; event graphic row r with 80 + r (numbered
    // column) and 90 + r (column of an event without number).
    const std::vector<uint32_t> table = fixture::Table(FixtureColor);
    // 160 by 64 pixels are five graphics across and two down, numbered row by row. The pictures
    // are written first and then loaded, to replace those read when the editor started.
    WriteBmp8("bmp\\WorldMapChip.bmp", 160, 64, table, [](int x, int y) { return uint8_t(60 + x / 32 + y / 32 * 5); });
    WriteBmp8("bmp\\WorldEvent.bmp", 64, 96, table,
              [](int x, int y) { return uint8_t((x < 32 ? 80 : 90) + y / 32); });
    REQUIRE(LoadEditorPicture(g_EditorPictures, kWorldChipPicture));
    REQUIRE(LoadEditorPicture(g_EditorPictures, kWorldEventPicture));
    // Cell (1, 1) holds chip kind 4. It is given graphic 7 so that the expected index 67 shows the
    // graphic being used and not the kind, which would give 64.
    g_WorldMap.m_vChips.At(ChipOf(1, 1)).m_nGraphic = 7;
    g_WorldMap.m_nBackColor = 33;
    cEdWorldEvent unnumbered = WorldEvent("道", 1), numbered = WorldEvent("町", 1);
    unnumbered.m_vPages[0].m_nGraphic = 1;
    numbered.m_vPages[0].m_nGraphic = 2;
    // A world number above 0 selects the left column of the event picture, so graphic row 2 gives
    // index 82. The event without a number takes the right column: row 1 gives 91.
    numbered.m_vPages[0].m_nWorldNumber = 3;
    g_WorldMap.PlaceEvent(unnumbered, 2, 1);
    g_WorldMap.PlaceEvent(numbered, 3, 1);
    // Draws before each reading, so a change such as the scroll position below is in the picture.
    auto pixel = [&editor](int x, int y) {
        editor.map->Draw();
        return GetPixel(editor.map->m_Picture.m_Dib.GetDC(), x, y);
    };

    CHECK(pixel(32 + 5, 32 + 20) == Shown(67));
    CHECK(pixel(2 * 32 + 15 + 12, 32 + 1 + 13) == Shown(91));
    CHECK(pixel(3 * 32 + 15 + 12, 32 + 1 + 13) == Shown(82));
    editor.map->m_nScrollX = 25;
    // View column 6 is map column 25 + 6 = 31, past the last column 29, so the background index 33
    // shows.
    CHECK(pixel(6 * 32 + 10, 10) == Shown(33));
}
