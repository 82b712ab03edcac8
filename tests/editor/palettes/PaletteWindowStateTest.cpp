// The palette windows' buttons, frames and places in the running editor: a right click in mode 0,
// the pen and right-click buttons mirrored in the paired window and after a layer switch, the
// clipboard frame, the close box, and the placement kept across a restart without growing.
#include "tests/editor/palettes/PaletteWindowFixture.h"

#include <doctest/doctest.h>

#include <string>

namespace {

using namespace palette_window;

// The button is looked up by its command id, not by its position in the toolbar.
bool ButtonChecked(cPaletteWindow& window, WORD id)
{
    return SendMessageA(window.m_hToolbar, TB_ISBUTTONCHECKED, id, 0) != 0;
}

} // namespace

TEST_CASE("a right click in mode 0 opens the entry for editing, never entry 0")
{
    PaletteWindowPaletteEditor editor;
    // The list is filled before the rebuild because the windows are made over the lists as they
    // are at that moment.
    FillBlocks(g_Stage.m_vBlockPalette, 20);
    Rebuild();
    cPaletteWindow& stage = Palette(kPaletteStage, kPaletteBlock);
    // The handler takes the point from m_Mouse, not from its arguments, which are 0 here.
    stage.m_Mouse.m_nX = 5;
    stage.m_Mouse.m_nY = 5;
    stage.OnRButtonDown(0, 0);
    CHECK(g_EditState.m_pEditBlock == nullptr);

    // x is 101 and y is still 5: column 101 / 32 = 3 of the first row, so entry 3.
    stage.m_Mouse.m_nX = 3 * 32 + 5;
    stage.OnRButtonDown(0, 0);
    // The edit pointer refers to the palette's own entry, not to a copy, so it holds only while
    // the list keeps its storage.
    CHECK(g_EditState.m_pEditBlock == &g_Stage.m_vBlockPalette.At(3));
    CHECK(g_EditState.m_nEntryEditSource == kEditStagePaletteEntry);
    CHECK(g_EditState.m_nPatternOrigin == kPaletteStage);
    CHECK(g_EditState.m_nPatternFirst == 3);
    CHECK(g_EditState.m_vBlockPattern.At(0).m_cInheritSource == 0);
    CHECK(g_EditState.g_bStageModified == 1);
    // No editor is installed yet: every window stays enabled.
    CHECK(IsWindowEnabled(g_pStageEditWindow->m_hWnd));
}

TEST_CASE("a pen or right-click button pressed in one palette is checked in its pair and after a layer switch")
{
    PaletteWindowPaletteEditor editor;
    cPaletteWindow& common = Palette(kPaletteCommon, kPaletteBlock);
    cPaletteWindow& stage = Palette(kPaletteStage, kPaletteBlock);
    // The starting state: without these two checks, the later ones that find 40044 and 40139
    // released would prove little.
    CHECK(ButtonChecked(stage, 40044));
    CHECK(ButtonChecked(stage, 40139));

    // The command goes to the common palette and is read from the stage one; the right-click
    // button below is tried the other way round.
    SendMessageA(common.m_hWnd, WM_COMMAND, MAKEWPARAM(40045, 0), 0);
    CHECK(g_EditState.m_nPenTool == 1);
    CHECK(g_EditState.m_nCursorShape == 1);
    CHECK(ButtonChecked(stage, 40045));
    CHECK_FALSE(ButtonChecked(stage, 40044));

    SendMessageA(stage.m_hWnd, WM_COMMAND, MAKEWPARAM(40140, 0), 0);
    CHECK(g_EditState.m_nRightClickMode == 1);
    CHECK(ButtonChecked(common, 40140));
    CHECK_FALSE(ButtonChecked(common, 40139));

    // The chara palettes received neither command, so their buttons can only show what the shared
    // edit state holds.
    g_EditState.SetLayer(kLayerChara);
    for (int scope = 0; scope < 2; ++scope) {
        CHECK(ButtonChecked(Palette(scope, kPaletteChara), 40045));
        CHECK(ButtonChecked(Palette(scope, kPaletteChara), 40140));
    }
}

TEST_CASE("the clipboard's dotted frame goes when the right-click mode changes; the close box does nothing")
{
    PaletteWindowPaletteEditor editor;
    // Graphic 0 leaves the cells without a picture, which could add white dots of its own to the
    // count.
    FillBlocks(g_CommonPalette.m_vBlockPalette, 10, 0);
    Rebuild();
    cPaletteWindow& common = Palette(kPaletteCommon, kPaletteBlock);
    // With no entry selected, a selection frame cannot be mistaken for the clipboard's.
    g_EditState.m_nPatternFirst = -1;
    g_EditState.m_nPickState[0] = 1;
    g_EditState.m_nClipScope = kPaletteCommon;
    g_EditState.m_nClipIndex = 3;
    // Cell 3 of the first row covers x from 3 * 32 = 96 to 127, and y = 0 is its top edge. Pixel
    // draws the picture again for each dot, so the count shows the present state.
    auto whiteOnTopEdge = [&] {
        int white = 0;
        for (int x = 96; x < 128; ++x)
            white += Pixel(common, x, 0) == RGB(255, 255, 255);
        return white;
    };
    // The frame is dotted, so some white dots are enough; their number is not fixed.
    CHECK(whiteOnTopEdge() > 0);
    SendMessageA(common.m_hWnd, WM_COMMAND, MAKEWPARAM(40140, 0), 0);
    CHECK(whiteOnTopEdge() == 0);

    // The default handling of WM_CLOSE would destroy the window, so the palette has to handle the
    // message itself.
    SendMessageA(common.m_hWnd, WM_CLOSE, 0, 0);
    CHECK(IsWindow(common.m_hWnd));
    CHECK(IsWindowVisible(common.m_hWnd));
}

TEST_CASE("a palette reopens after a restart where it was, with the same size, every time")
{
    PaletteWindowPaletteEditor editor;
    // 200 entries make 25 rows, 800 dots high, so the list's own height does not limit the 300-dot
    // window set below.
    FillBlocks(g_Stage.m_vBlockPalette, 200);
    Rebuild();
    RECT owner, placed;
    GetWindowRect(g_pStageEditWindow->m_hWnd, &owner);
    GetWindowRect(Palette(kPaletteCommon, kPaletteBlock).m_hWnd, &placed);
    CHECK(placed.top == owner.top + 8);

    SetWindowPos(Palette(kPaletteStage, kPaletteBlock).m_hWnd, nullptr, 40, 30, 200, 300, SWP_NOZORDER);
    RECT before;
    // The rectangle is read back because the window may adjust the size it was given; the restarts
    // are compared with what it really got.
    GetWindowRect(Palette(kPaletteStage, kPaletteBlock).m_hWnd, &before);
    // The second round starts from the placement the first one left, so a few dots added at each
    // restart would add up and show.
    for (int restart = 0; restart < 2; ++restart) {
        CAPTURE(restart);
        Rebuild();
        GetWindowRect(Palette(kPaletteStage, kPaletteBlock).m_hWnd, &placed);
        CHECK(placed.left == before.left);
        CHECK(placed.top == before.top);
        CHECK(placed.right - placed.left == before.right - before.left);
        CHECK(placed.bottom - placed.top == before.bottom - before.top);
    }
}
