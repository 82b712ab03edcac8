// The six palette windows in the running editor: rows and scroll range, the pick that becomes the
// pen pattern with the placement defaults, and the status text.
#include "tests/editor/palettes/PaletteWindowFixture.h"

#include <doctest/doctest.h>

#include <string>

namespace {

using namespace palette_window;

// Drives the palette windows by placing the mouse in m_Mouse and calling their handlers, then
// reads back scroll ranges, pixels, status text and the pen pattern. The cases that look at rows
// or picks fill the global palette lists and run Rebuild before touching a window. A pick is kept
// in g_EditState, which the stage and common palettes share, so picking in one must also empty the
// other's status text. Click draws only the window it was given, so a case that reads the other
// window's status draws that one itself.
void Click(cPaletteWindow& window, int x, int y)
{
    window.m_Mouse.m_nX = x;
    window.m_Mouse.m_nY = y;
    window.OnLButtonDown(0, 0);
    window.Draw();
}

std::string StatusText(cPaletteWindow& window)
{
    char text[300] = "";
    SendMessageA(window.m_hStatus, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    return text;
}

} // namespace

TEST_CASE("the six palettes have their titles and the current layer's two are shown")
{
    PaletteWindowPaletteEditor editor;
    const char* const titles[2][3] = {
        {"[コモン]ブロックパレット", "[コモン]キャラパレット", "[コモン]アイテムパレット"},
        {"[ステージ]ブロックパレット", "[ステージ]キャラパレット", "[ステージ]アイテムパレット"},
    };
    for (int scope = 0; scope < 2; ++scope)
        for (int kind = 0; kind < 3; ++kind) {
            CAPTURE(scope);
            CAPTURE(kind);
            char text[64] = "";
            GetWindowTextA(Palette(scope, kind).m_hWnd, text, sizeof text);
            CHECK(std::string(text) == titles[scope][kind]);
            // Without any layer change after the start, only the two block palettes may be
            // visible.
            CHECK(bool(IsWindowVisible(Palette(scope, kind).m_hWnd)) == (kind == kPaletteBlock));
        }
    CHECK(GetMenu(Palette(0, 0).m_hWnd) != nullptr);
    CHECK(SendMessageA(Palette(0, 0).m_hToolbar, TB_BUTTONCOUNT, 0, 0) == 8);
}

TEST_CASE("after the stage settings close, each palette window scrolls over its list as it is now")
{
    PaletteWindowPaletteEditor editor;
    FillBlocks(g_CommonPalette.m_vBlockPalette, 10);
    FillBlocks(g_Stage.m_vBlockPalette, 10);
    Rebuild();
    // The lists change after Rebuild, so the ranges below can only come from the refresh. At eight
    // entries a row, 30 entries make 4 rows and a last position of 3, while 3 entries make one row
    // and a last position of 0.
    FillBlocks(g_CommonPalette.m_vBlockPalette, 30);
    FillBlocks(g_Stage.m_vBlockPalette, 3);
    g_pStageEditWindow->RefreshAfterStageSettings();
    for (const auto& [scope, last] : {std::pair<int, int>{kPaletteCommon, 3}, {kPaletteStage, 0}}) {
        CAPTURE(scope);
        int low = -1, high = -1;
        GetScrollRange(Palette(scope, kPaletteBlock).m_VScroll.m_hWnd, SB_CTL, &low, &high);
        CHECK(high == last);
    }
}

TEST_CASE("ten entries show two rows, scroll over rows 0 .. 1 and let the view grow to 64 dots only")
{
    PaletteWindowPaletteEditor editor;
    FillBlocks(g_CommonPalette.m_vBlockPalette, 10);
    Rebuild();
    cPaletteWindow& window = Palette(kPaletteCommon, kPaletteBlock);
    int low = -1, high = -1;
    GetScrollRange(window.m_VScroll.m_hWnd, SB_CTL, &low, &high);
    CHECK(low == 0);
    CHECK(high == 1);
    MINMAXINFO info = {};
    SendMessageA(window.m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    RECT outer;
    GetWindowRect(window.m_hWnd, &outer);
    // The limit applies to the outer window, so the frame is cancelled out by comparing
    // differences: the height still to gain must equal two 32-dot rows less the present view
    // height.
    CHECK(info.ptMaxTrackSize.y - (outer.bottom - outer.top) == 64 - window.m_View.height);
    SetWindowPos(window.m_hWnd, nullptr, 0, 0, outer.right - outer.left, 2000, SWP_NOMOVE | SWP_NOZORDER);
    CHECK(window.m_View.height == 64);

    const COLORREF block = Pixel(window, 16, 16);
    CHECK(block != 0);
    // Entry 9 is 8 + 1, so it sits in column 1 of row 1 and its centre is at dot 48, 48.
    CHECK(Pixel(window, 32 + 16, 32 + 16) == block);   // entry 9
    CHECK(Pixel(window, 64 + 16, 32 + 16) == 0);       // no entry 10
}

TEST_CASE("a picked stage entry becomes the pen pattern inheriting from it; the status names it")
{
    PaletteWindowPaletteEditor editor;
    FillBlocks(g_Stage.m_vBlockPalette, 20);
    FillBlocks(g_CommonPalette.m_vBlockPalette, 10);
    // The two scopes get different defaults, so the source stored in the pen tells which palette
    // it was picked from.
    g_PrjOption.m_nDefInheritSource[SCOPE_PLACED_STAGE][KIND_BLOCK] = 2;
    g_PrjOption.m_nDefInheritSource[SCOPE_PLACED_COMMON][KIND_BLOCK] = 1;
    Rebuild();
    cPaletteWindow& stage = Palette(kPaletteStage, kPaletteBlock);
    cPaletteWindow& common = Palette(kPaletteCommon, kPaletteBlock);
    // A 3 by 2 pattern is set up first, so that the checks show the pick replacing all of it with
    // a single entry.
    g_EditState.m_vBlockPattern.assign(6, cEdBlock());
    g_EditState.m_nPatternWidth = 3;
    g_EditState.m_nPatternHeight = 2;

    // Dot 133, 37 is column 4 of row 1, which is entry 1 * 8 + 4 = 12.
    Click(stage, 4 * 32 + 5, 32 + 5);
    common.Draw();
    REQUIRE(g_EditState.m_vBlockPattern.size() == 1);
    const cEdBlock& pen = g_EditState.m_vBlockPattern.At(0);
    CHECK(pen.m_strName == "entry 12");
    CHECK(pen.m_cInheritSource == 2);
    CHECK(pen.m_sInheritIndex == 12);
    CHECK(g_EditState.m_nPatternWidth == 1);
    CHECK(g_EditState.m_nPatternHeight == 1);
    CHECK(StatusText(stage) == "12 : entry 12");
    CHECK(StatusText(common) == "");

    SUBCASE("a click below the last entry changes nothing")
    {
        // Column 5 of row 2 would be entry 21, but the list of 20 ends at entry 19.
        Click(stage, 5 * 32 + 5, 2 * 32 + 5);
        CHECK(g_EditState.m_nPatternFirst == 12);
        CHECK(g_EditState.m_vBlockPattern.At(0).m_strName == "entry 12");
    }
    SUBCASE("common entry 0 points the pattern at entry 0 of the common palette")
    {
        Click(common, 5, 5);
        stage.Draw();
        CHECK(g_EditState.m_vBlockPattern.At(0).m_cInheritSource == 1);
        CHECK(g_EditState.m_vBlockPattern.At(0).m_sInheritIndex == 0);
        CHECK(StatusText(common) == "0 : entry 0");
        CHECK(StatusText(stage) == "");
    }
    SUBCASE("a selection beyond a shortened list falls back to a plain entry 0")
    {
        // The index is set directly, past the 20 entries. The fallback must give source 0,
        // although the default for stage picks is 2 here.
        g_EditState.m_nPatternFirst = 30;
        stage.ApplySelection();
        CHECK(g_EditState.m_nPatternFirst == 0);
        CHECK(g_EditState.m_vBlockPattern.At(0).m_strName == "entry 0");
        CHECK(g_EditState.m_vBlockPattern.At(0).m_cInheritSource == 0);
    }
}
