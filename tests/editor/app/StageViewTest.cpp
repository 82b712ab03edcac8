// The stage view's back buffer probed pixel by pixel: empty cells, grid, screen-centre and
// scroll-limit lines, a character's facing, a giant picture in one cell, the status text.
#include "editor/app/StageEditWindow.h"

#include "editor/app/CursorState.h"
#include "editor/app/EditorPictures.h"
#include "editor/app/ObjectImage.h"
#include "tests/editor/app/EditorFixture.h"

#include <doctest/doctest.h>

namespace {

// The running editor with the stage cleared and the view at (0, 0).
struct ViewEditor : RunningEditor {
    ViewEditor()
    {
        ResizeLayer(g_Stage.m_vBlockLayer, g_Stage.m_vBlockLayer.size());
        ResizeLayer(g_Stage.m_vCharaLayer, g_Stage.m_vCharaLayer.size());
        ResizeLayer(g_Stage.m_vItemLayer, g_Stage.m_vItemLayer.size());
        window->m_nScrollX = window->m_nScrollY = 0;
        // The pointer may rest over the view, which puts the cursor frame where it is (or leaves
        // it on cell 0, 0): it goes to a cell that no probe below looks at.
        g_CursorState.Current()->m_nValue[0] = 15;
        g_CursorState.Current()->m_nValue[1] = 12;
    }
    // A character of the graphic kind and number, without special states that shift its frame.
    static cEdChara& PlaceChara(int x, int y, int kind, int graphic)
    {
        cEdChara& chara = g_Stage.m_vCharaLayer.At(g_Stage.CellIndex(x, y));
        chara.m_sGraphic = int16_t(graphic);
        chara.m_cGraphicKind = uint8_t(kind);
        chara.m_sFrameShift = 0;
        chara.m_cInvincible = chara.m_bBlock = chara.m_cFly = 0;
        return chara;
    }
    COLORREF Pixel(int x, int y)
    {
        window->Draw();
        return GetPixel(window->m_Picture.m_Dib.GetDC(), x, y);
    }
};

// The colour a fixture palette index shows as, as GetPixel gives it.
COLORREF Shown(int index)
{
    const unsigned rgb = FixtureColor(index);
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

std::string StatusText()
{
    char text[64] = "";
    SendMessageA(g_pStageEditWindow->m_hStatus, SB_GETTEXTA, 0, reinterpret_cast<LPARAM>(text));
    return text;
}

} // namespace

TEST_CASE("empty cells draw nothing; the grid and the screen-centre lines are drawn over the layers")
{
    ViewEditor editor;
    CHECK(editor.Pixel(16, 16) == 0);
    CHECK(editor.Pixel(32, 10) == kGridColor);
    CHECK(editor.Pixel(10, 32) == kGridColor);
    CHECK(editor.Pixel(304, 100) == 0x2040FF);
    CHECK(editor.Pixel(336, 100) == 0x2040FF);
    CHECK(editor.Pixel(100, 224) == 0x2040FF);
    CHECK(editor.Pixel(100, 256) == 0x2040FF);

    g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(1, 1)).m_sGraphic = 1;
    CHECK(editor.Pixel(48, 48) == Shown(kBlockIndex));
}

TEST_CASE("the centre lines stay put when the view scrolls; the scroll-limit lines move with the stage")
{
    ViewEditor editor;
    g_Stage.m_bScrollMinX = 1;
    g_Stage.m_nScrollMinX = 10;
    g_Stage.m_bScrollMaxY = 1;
    g_Stage.m_nScrollMaxY = 8;
    CHECK(editor.Pixel(319, 100) == 0x40FF20);
    CHECK(editor.Pixel(100, 289) == 0x40FF20);
    editor.window->m_nScrollX = 5;
    editor.window->m_nScrollY = 2;
    CHECK(editor.Pixel(159, 100) == 0x40FF20);
    CHECK(editor.Pixel(319, 100) == 0);
    CHECK(editor.Pixel(100, 225) == 0x40FF20);
    CHECK(editor.Pixel(304, 100) == 0x2040FF);
    CHECK(editor.Pixel(100, 256) == 0x2040FF);
}

TEST_CASE("a character facing right comes from the mirrored sheet")
{
    ViewEditor editor;
    // Sheet 1: every cell's left half index 3, right half index 4.
    WriteBmp8("bmp\\Character1.bmp", 64, 64, fixture::Table(FixtureColor),
              [](int x, int) { return uint8_t(x % 32 < 16 ? 3 : 4); });
    REQUIRE(LoadEditorPicture(g_EditorPictures, 2));
    REQUIRE(LoadEditorPicture(g_EditorPictures, 3));
    cEdChara& chara = ViewEditor::PlaceChara(2, 1, 1, 1);
    CHECK(editor.Pixel(64 + 4, 40) == Shown(3));
    CHECK(editor.Pixel(64 + 28, 40) == Shown(4));
    chara.m_bFacingRight = 1;
    CHECK(editor.Pixel(64 + 4, 40) == Shown(4));
    CHECK(editor.Pixel(64 + 28, 40) == Shown(3));
}

TEST_CASE("a giant character-exclusive picture shrinks into one cell")
{
    ViewEditor editor;
    REQUIRE(g_CharaExcPictures.size() >= 3);
    ViewEditor::PlaceChara(1, 1, 4, 1);
    CHECK(editor.Pixel(48, 48) == Shown(7));
    CHECK(editor.Pixel(62, 62) == Shown(7));
    CHECK(editor.Pixel(80, 48) == 0);
    CHECK(editor.Pixel(48, 80) == 0);
}

TEST_CASE("the status bar shows the cursor cell")
{
    ViewEditor editor;
    g_CursorState.Current()->m_nValue[0] = 7;
    g_CursorState.Current()->m_nValue[1] = 3;
    editor.window->Draw();
    CHECK(StatusText() == "座標 (7,3)");
}

TEST_CASE("graphic numbers and giant sizes beyond the loaded pictures stay inside them")
{
    ViewEditor editor;
    // Sheet pair 196 ÷ 15 = 13 does not exist: the last loaded pair (Character8, index 8) draws.
    ViewEditor::PlaceChara(1, 1, 1, 196);
    CHECK(editor.Pixel(48, 48) == Shown(8));

    // A stored giant size of 0 or 40 would divide by zero or leave no cell per row.
    for (int scale : {0, 40}) {
        CAPTURE(scale);
        g_Database.m_vBmpCharaExcs.At(1).m_nGiantScale = scale;
        ViewEditor::PlaceChara(2, 1, 4, 1);
        CHECK(editor.Pixel(66, 34) == Shown(7));
    }
}
