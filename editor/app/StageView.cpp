// cStageEditWindow's drawing of the stage view: the three layers, grid, screen-centre and
// scroll-limit lines, the cursor and the tools' previews, and the status text.
#include "editor/app/StageEditWindow.h"

#include "editor/app/CursorState.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/ObjectImage.h"
#include "editor/app/StageToolGeometry.h"

#include <algorithm>
#include <cstdio>

namespace {

// Dots along one side of a stage cell. Drawing code multiplies cell offsets by it, and DrawLayers
// divides the view size by it.
constexpr int kStageViewCell = kObjectCellDots;
// The guide lines run to 639 and 479 whatever the size of m_View, while the layers and the grid
// take their extent from m_View.
constexpr int kBufferWidth = 640;
constexpr int kBufferHeight = 480;
// COLORREF keeps red in the low byte, so 0x2040FF is red 255, green 64, blue 32. The other three
// colours read the same way.
constexpr COLORREF kCentreColor = 0x2040FF;
constexpr COLORREF kLimitColor = 0x40FF20;
constexpr COLORREF kCursorColor = 0xFF0080;
constexpr COLORREF kSelectionColor = 0x8000FF;
constexpr int kStageViewSelectionShape = 5;

// The pointer from Current() is dereferenced unchecked, so a current entry must exist before
// drawing. Values 0 and 1 are the cursor's cell x and y in the stage, not dots in the view.
StateEntry& StageViewCursor() { return *g_CursorState.Current(); }

} // namespace

// Both upper bounds are exclusive: a stage 20 cells wide accepts x from 0 to 19. DrawLayers relies
// on this test before it asks for a cell index.
bool cStageEditWindow::InStage(int x, int y) const
{
    return x >= 0 && y >= 0 && x < g_Stage.m_nWidth && y < g_Stage.m_nHeight;
}

// Later steps paint over earlier ones, so the cursor ends up above the limits, the centre lines,
// the grid and the layers. With no stage open the cleared black surface is still presented, which
// removes the last stage from the screen.
void cStageEditWindow::Draw()
{
    if (!m_hWnd || !m_bInitialized)
        return;
    cDib& surface = m_Picture.m_Dib;
    surface.Clear(COLORREF(0));
    if (g_EditState.g_bStageOpen) {
        DrawLayers(surface);
        DrawGrid(surface, m_View.width, m_View.height);
        // The pairs lie 16 dots either side of the middle of a 640 by 480 screen: 320 - 16 = 304,
        // 320 + 16 = 336, 240 - 16 = 224 and 240 + 16 = 256.
        surface.SetPen(PS_SOLID, 1, kCentreColor);
        surface.Line(304, 0, 304, kBufferHeight - 1);
        surface.Line(336, 0, 336, kBufferHeight - 1);
        surface.Line(0, 224, kBufferWidth - 1, 224);
        surface.Line(0, 256, kBufferWidth - 1, 256);
        surface.ResetPen();
        DrawLimits(surface);
        DrawCursor(surface);
    }
    PresentView(m_Picture, m_hStatus);
}

// Copies the finished surface to the control, then writes the cursor position. The two halves are
// independent: without a control DC the text is still updated, and without a status window the
// picture is still copied.
void PresentView(CTRL_PICTURE_CLASS& picture, HWND status)
{
    cDib& surface = picture.m_Dib;
    if (picture.m_hCtrlDC)
        BitBlt(picture.m_hCtrlDC, 0, 0, surface.GetWidth(), surface.GetHeight(), surface.GetDC(), 0, 0, SRCCOPY);
    if (!status)
        return;
    char text[64];
    std::snprintf(text, sizeof text, "座標 (%d,%d)", StageViewCursor().m_nValue[0], StageViewCursor().m_nValue[1]);
    // Part 255 is SB_SIMPLEID, the text a status bar shows in simple mode.
    SendMessageA(status, SB_SETTEXTA, 255, reinterpret_cast<LPARAM>(text));
}

// An index outside the palette takes the nearest end: -1 gives entry 0 and 300 gives entry 255.
// RGBQUAD stores blue first, so the colour is rebuilt with RGB and not cast.
COLORREF ProjectColour(int index)
{
    const RGBQUAD& entry = g_Palette[std::clamp(index, 0, 255)];
    return RGB(entry.rgbRed, entry.rgbGreen, entry.rgbBlue);
}

// Only the cells in view are visited, one more row and column than fit.
void cStageEditWindow::DrawLayers(cDib& surface)
{
    // The division drops any partial cell, which the inclusive loops make up for. With 32-dot
    // cells a view 500 dots high gives 15 rows, and the sixteenth pass fills the last 20 dots.
    const int rows = m_View.height / kStageViewCell, columns = m_View.width / kStageViewCell;
    // The layer is the outer loop so that a whole layer is finished before the next begins; an
    // image larger than its cell is then not cut by a neighbour of a lower layer.
    for (int layer = kLayerBlock; layer <= kLayerItem; ++layer)
        for (int i = 0; i <= rows; ++i)
            for (int j = 0; j <= columns; ++j) {
                const int x = m_nScrollX + j, y = m_nScrollY + i;
                // The view may reach past the stage, and such cells stay black. The test has to
                // come before CellIndex, whose result is used directly as a list index.
                if (!InStage(x, y))
                    continue;
                const int index = g_Stage.CellIndex(x, y);
                if (layer == kLayerBlock)
                    DrawBlockImage(surface, kStageViewCell * j, kStageViewCell * i, g_Stage.m_vBlockLayer.At(index), 0);
                else if (layer == kLayerChara)
                    DrawCharaImage(surface, kStageViewCell * j, kStageViewCell * i, g_Stage.m_vCharaLayer.At(index), 0);
                else
                    DrawItemImage(surface, kStageViewCell * j, kStageViewCell * i, g_Stage.m_vItemLayer.At(index), 1);
            }
}

void cStageEditWindow::DrawLimits(cDib& surface)
{
    surface.SetPen(PS_SOLID, 1, kLimitColor);
    if (g_Stage.m_bScrollMinX) {
        // One dot before the limit cell: limit 5 with scroll 2 and 32-dot cells gives 3 * 32 - 1 =
        // 95, while the cell starts at 96.
        const int x = (g_Stage.m_nScrollMinX - m_nScrollX) * kStageViewCell - 1;
        surface.Line(x, 0, x, kBufferHeight - 1);
    }
    if (g_Stage.m_bScrollMaxX) {
        // The limit cell itself is inside the range, hence the extra 1 in the brackets. Limit 10
        // with scroll 2 and 32-dot cells gives 9 * 32 + 1 = 289, just past the cell's last dot,
        // 287.
        const int x = (g_Stage.m_nScrollMaxX - m_nScrollX + 1) * kStageViewCell + 1;
        surface.Line(x, 0, x, kBufferHeight - 1);
    }
    if (g_Stage.m_bScrollMinY) {
        const int y = (g_Stage.m_nScrollMinY - m_nScrollY) * kStageViewCell - 1;
        surface.Line(0, y, kBufferWidth - 1, y);
    }
    if (g_Stage.m_bScrollMaxY) {
        const int y = (g_Stage.m_nScrollMaxY - m_nScrollY + 1) * kStageViewCell + 1;
        surface.Line(0, y, kBufferWidth - 1, y);
    }
    surface.ResetPen();
}

// Takes stage cells and a size in cells, and removes the scroll itself, so callers must not
// subtract it first. It draws with whatever pen is set.
void cStageEditWindow::FrameCell(cDib& surface, int cellX, int cellY, int width, int height)
{
    surface.Rect((cellX - m_nScrollX) * kStageViewCell, (cellY - m_nScrollY) * kStageViewCell, width * kStageViewCell, height * kStageViewCell);
}

void cStageEditWindow::DrawCursor(cDib& surface)
{
    const cStageEditState& state = g_EditState;
    const int x = StageViewCursor().m_nValue[0], y = StageViewCursor().m_nValue[1];
    const bool selecting = state.m_nCursorShape == kStageViewSelectionShape;
    // This pen also serves FrameCell and both previews, which set none themselves. It must stay
    // set until the switch is done.
    surface.SetPen(PS_SOLID, 2, selecting ? kSelectionColor : kCursorColor);
    // A drag made without the left button shows the plain one-cell frame and not the line or
    // rectangle preview.
    const bool leftDrag = state.m_bDragging && m_Mouse.m_bLeft;
    switch (state.m_nCursorShape) {
    case 0: FrameCell(surface, x, y, state.m_nPatternWidth, state.m_nPatternHeight); break;
    case 1:
        if (leftDrag)
            DrawLinePreview(surface);
        else
            FrameCell(surface, x, y, 1, 1);
        break;
    case 2:
        if (leftDrag)
            DrawRectPreview(surface);
        else
            FrameCell(surface, x, y, 1, 1);
        break;
    case 3: FrameCell(surface, x, y, 1, 1); break;
    case kStageViewSelectionShape:
        // The selection has no frame until a drag starts. SpanOf turns the anchor and the cursor
        // into a left, top and size, so the drag may go in any direction.
        if (state.m_bDragging) {
            const CellSpan span = SpanOf({state.m_nSelectX, state.m_nSelectY}, {x, y});
            FrameCell(surface, span.m_nLeft, span.m_nTop, span.m_nWidth, span.m_nHeight);
        }
        break;
    default: break;
    }
    surface.ResetPen();
}

// Here x and y are view dots and k is a cell number in the pattern. The three pattern lists may
// differ in length or be empty, so each is checked by itself; the cast to size_t makes a negative
// k fail the same check.
void cStageEditWindow::DrawPatternCell(cDib& surface, int x, int y, int k)
{
    const cStageEditState& state = g_EditState;
    const bool all = AllLayers();
    if ((all || state.m_nLayer == kLayerBlock) && size_t(k) < state.m_vBlockPattern.size())
        DrawBlockImage(surface, x, y, state.m_vBlockPattern.At(k), 0);
    if ((all || state.m_nLayer == kLayerChara) && size_t(k) < state.m_vCharaPattern.size())
        DrawCharaImage(surface, x, y, state.m_vCharaPattern.At(k), 0);
    if ((all || state.m_nLayer == kLayerItem) && size_t(k) < state.m_vItemPattern.size())
        DrawItemImage(surface, x, y, state.m_vItemPattern.At(k), 1);
}

void cStageEditWindow::DrawLinePreview(cDib& surface)
{
    const cStageEditState& state = g_EditState;
    // A pattern width of 0 would make the modulo below divide by zero.
    const int width = std::max(1, int(state.m_nPatternWidth));
    int p = 0;
    for (const StageCell& cell : LineWalk({state.m_nLineStartX, state.m_nLineStartY},
                                          {StageViewCursor().m_nValue[0], StageViewCursor().m_nValue[1]})) {
        if (InStage(cell.m_nX, cell.m_nY)) {
            DrawPatternCell(surface, (cell.m_nX - m_nScrollX) * kStageViewCell, (cell.m_nY - m_nScrollY) * kStageViewCell, p);
            FrameCell(surface, cell.m_nX, cell.m_nY, 1, 1);
        }
        // The step is counted for cells outside the stage too, so the pattern keeps its phase when
        // the line crosses an edge. With width 3 the cells take 0, 1, 2, 0, so just the first
        // pattern row is used.
        p = (p + 1) % width;
    }
}

// The pattern is tiled from the top left of the span, not from where the drag began. With a 3 by 2
// pattern, the cell at j = 4, i = 3 takes 4 % 3 + (3 % 2) * 3 = 4.
void cStageEditWindow::DrawRectPreview(cDib& surface)
{
    const cStageEditState& state = g_EditState;
    const CellSpan span = SpanOf({state.m_nRectStartX, state.m_nRectStartY}, {StageViewCursor().m_nValue[0], StageViewCursor().m_nValue[1]});
    const int width = std::max(1, int(state.m_nPatternWidth)), height = std::max(1, int(state.m_nPatternHeight));
    for (int i = 0; i < span.m_nHeight; ++i)
        for (int j = 0; j < span.m_nWidth; ++j)
            if (InStage(span.m_nLeft + j, span.m_nTop + i))
                DrawPatternCell(surface, (span.m_nLeft + j - m_nScrollX) * kStageViewCell, (span.m_nTop + i - m_nScrollY) * kStageViewCell,
                                j % width + (i % height) * width);
    // Drawn last so that the tiles don't cover it. It outlines the whole span, including any part
    // outside the stage.
    FrameCell(surface, span.m_nLeft, span.m_nTop, span.m_nWidth, span.m_nHeight);
}
