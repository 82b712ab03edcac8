// cStageEditWindow's mouse side of the stage view: the cursor cell, the five pen tools, the
// right-button selection with its keys, and the drag carried beyond the view's edge.
#include "editor/app/StageEditWindow.h"

#include "common/FileDialogs.h"
#include "common/MessageBoxes.h"
#include "editor/app/CursorState.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageToolGeometry.h"

#include <algorithm>

namespace {

// Turns mouse messages and selection keys in the stage view into edits of g_Stage's block,
// character and item layers. OnViewMouse updates the cursor cell first and then hands the message
// to the current pen tool and the selection tool, which work from that cell instead of the mouse
// position. A right-button drag copies stage cells into the pattern in g_EditState, and the
// painting tools lay that pattern out again, saving undo before the first cell changes. While
// m_bDragging is set, OnIdle carries a drag on outside the view by making up the messages itself.
constexpr int kCell = 32;
// The value of m_nCursorShape during a selection. OnViewMouse keeps the pen tools out while it is
// set, and copying, clearing and toggling do nothing without it.
constexpr int kSelectionShape = 5;
// Limits how deeply FloodFill calls itself, and so its use of the stack. It is not a limit on the
// number of cells filled, since the depth goes down again as each call returns.
constexpr int kFillDepthLimit = 5000;
constexpr int kFacingInheritGroup = 5;  // the "右向き" property of a character

// GetAsyncKeyState reports a key held down in the top bit, which makes the signed result negative.
bool ShiftHeld() { return GetAsyncKeyState(VK_SHIFT) < 0; }

AllLayerFn s_allLayerSource = ShiftHeld;

StateEntry& Cursor() { return *g_CursorState.Current(); }
StageCell CursorCell() { return {Cursor().m_nValue[0], Cursor().m_nValue[1]}; }

// An index past the end of the pattern leaves the cell as it is. This happens because the three
// patterns share one width and height but need not have the same length: CopySelection may refill
// just the current layer's.
template <typename T>
void PutRecord(cCheckedVector<T>& layer, const cCheckedVector<T>& pattern, int index, int k)
{
    if (k >= 0 && size_t(k) < pattern.size())
        layer.At(index) = pattern.At(k);
}

// Pattern record k of the current layer, or null when the pattern is shorter.
template <typename T>
const T* PatternRecord(const cCheckedVector<T>& pattern, int k)
{
    return k >= 0 && size_t(k) < pattern.size() ? &pattern.At(k) : nullptr;
}

// The pattern gets the full size of the span, stored row by row at the span's width, so cells cut
// off at the stage's edge still keep their places. In a span 3 wide, column 1 of row 2 goes to 1 +
// 2 * 3 = 7.
template <typename T>
void CopyCells(cCheckedVector<T>& pattern, const cCheckedVector<T>& layer, const CellSpan& span)
{
    ResizeLayer(pattern, size_t(span.m_nWidth) * size_t(span.m_nHeight));
    for (int i = 0; i < span.m_nHeight && span.m_nTop + i < g_Stage.m_nHeight; ++i)
        for (int j = 0; j < span.m_nWidth && span.m_nLeft + j < g_Stage.m_nWidth; ++j)
            pattern.At(j + i * span.m_nWidth) = layer.At(g_Stage.CellIndex(span.m_nLeft + j, span.m_nTop + i));
}

void EmptyCell(cEdBlock& block) { block = cEdBlock(); }
void EmptyCell(cEdChara& chara) { chara.ClearCell(); }
void EmptyCell(cEdItem& item) { item = cEdItem(); }

} // namespace

void cStageEditWindow::SetAllLayerSource(AllLayerFn source) { s_allLayerSource = source ? source : ShiftHeld; }

bool cStageEditWindow::AllLayers() { return s_allLayerSource(); }

// Converts the mouse position into a stage cell and the view pixel of that cell's corner. With
// m_nScrollX 10 and the mouse at x = 100, the cell is 10 + 100 / 32 = 13 and its corner lies at 32
// * 3 = 96. A position inside the view but off the stage leaves the cursor where it was; one
// outside the view is moved to the nearest edge, so that a drag can go on there.
void cStageEditWindow::UpdateCursorCell()
{
    const int width = m_View.width, height = m_View.height;
    int x = m_Mouse.m_nX, y = m_Mouse.m_nY;
    const bool inside = x >= 0 && x < width && y >= 0 && y < height;
    if (!inside) {
        // std::clamp needs an upper bound no lower than the lower one; for a view of width 0 the
        // bound would otherwise be -1.
        x = std::clamp(x, 0, std::max(0, width - 1));
        y = std::clamp(y, 0, std::max(0, height - 1));
    }
    int cellX = m_nScrollX + x / kCell, cellY = m_nScrollY + y / kCell;
    if (inside && !InStage(cellX, cellY))
        return;
    // Matters for a mouse outside a view that shows more than the stage: the view's edge then lies
    // past the last column or row.
    cellX = std::min(cellX, g_Stage.m_nWidth - 1);
    cellY = std::min(cellY, g_Stage.m_nHeight - 1);
    StateEntry& cursor = Cursor();
    cursor.m_nValue[0] = cellX;
    cursor.m_nValue[1] = cellY;
    cursor.m_nValue[2] = kCell * (x / kCell);
    cursor.m_nValue[3] = kCell * (y / kCell);
}

void cStageEditWindow::OnViewMouse(UINT msg)
{
    cStageEditState& state = g_EditState;
    if (!state.g_bStageOpen)
        return;
    // Comes before the tools, which take their position from the cursor cell and would otherwise
    // work on the previous one.
    UpdateCursorCell();
    if (msg == WM_LBUTTONDOWN)
        state.g_bStageModified = 1;
    // m_bDragging is shared by the selection and the line and rectangle tools. Without this test a
    // left release during a selection drag would make the line tool paint.
    if (state.m_nCursorShape != kSelectionShape) {
        switch (state.m_nPenTool) {
        case 0: OnPenTool(msg); break;
        case 1: OnLineTool(msg); break;
        case 2: OnRectTool(msg); break;
        case 3: OnFillTool(msg); break;
        case 4: OnParamEditTool(msg); break;
        default: break;
        }
    }
    if (msg == WM_RBUTTONDBLCLK)
        EditPlacedObject();
    else
        OnSelectTool(msg);
    if ((msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) && m_hWnd)
        SetFocus(m_hWnd);
}

// Saves undo for the layers a stroke is about to change, choosing them the same way as
// PutPatternCell and the selection operations. Call it once per stroke, before the first cell is
// written.
void cStageEditWindow::BeginStroke()
{
    if (AllLayers())
        SaveUndo(kUndoBlocks | kUndoCharas | kUndoItems);
    else
        SaveUndoLayer(g_EditState.m_nLayer);
}

// k counts the pattern's cells row by row and serves all three layers alike; PutRecord passes over
// a layer whose pattern ends before k.
void cStageEditWindow::PutPatternCell(int index, int k)
{
    cStageEditState& state = g_EditState;
    const bool all = AllLayers();
    if (all || state.m_nLayer == kLayerBlock)
        PutRecord(g_Stage.m_vBlockLayer, state.m_vBlockPattern, index, k);
    if (all || state.m_nLayer == kLayerChara)
        PutRecord(g_Stage.m_vCharaLayer, state.m_vCharaPattern, index, k);
    if (all || state.m_nLayer == kLayerItem)
        PutRecord(g_Stage.m_vItemLayer, state.m_vItemPattern, index, k);
}

void cStageEditWindow::OnPenTool(UINT msg)
{
    // All three layers are saved, whatever the current one, because the stroke goes on through
    // later moves and the all-layers key may be pressed midway. The moves save nothing, so one
    // undo takes back the whole stroke.
    if (msg == WM_LBUTTONDOWN)
        SaveUndo(kUndoBlocks | kUndoCharas | kUndoItems);
    else if (msg != WM_MOUSEMOVE)
        return;
    const cStageEditState& state = g_EditState;
    if (m_Mouse.m_bLeft) {
        const StageCell cursor = CursorCell();
        // The pattern's top left cell lands on the cursor and the rest is cut at the stage's right
        // and bottom edges. For a pattern 2 wide, column 1 of row 1 takes record 1 + 1 * 2 = 3.
        for (int i = 0; i < state.m_nPatternHeight && cursor.m_nY + i < g_Stage.m_nHeight; ++i)
            for (int j = 0; j < state.m_nPatternWidth && cursor.m_nX + j < g_Stage.m_nWidth; ++j)
                PutPatternCell(g_Stage.CellIndex(cursor.m_nX + j, cursor.m_nY + i), j + i * state.m_nPatternWidth);
    }
    RedrawLayerPalettes();
}

void cStageEditWindow::OnLineTool(UINT msg)
{
    cStageEditState& state = g_EditState;
    if (msg == WM_LBUTTONDOWN) {
        state.m_nLineStartX = Cursor().m_nValue[0];
        state.m_nLineStartY = Cursor().m_nValue[1];
        state.m_bDragging = 1;
        return;
    }
    // Nothing is painted until the release. A release without m_bDragging is ignored, for instance
    // after DragBeyondView has dropped the drag.
    if (msg != WM_LBUTTONUP || !state.m_bDragging)
        return;
    WaitCursor();
    BeginStroke();
    const int width = std::max(1, int(state.m_nPatternWidth));
    int p = 0;
    for (const StageCell& cell : LineWalk({state.m_nLineStartX, state.m_nLineStartY}, CursorCell())) {
        if (InStage(cell.m_nX, cell.m_nY))
            PutPatternCell(g_Stage.CellIndex(cell.m_nX, cell.m_nY), p);
        // The line repeats the first row of the pattern: with width 3, p runs 0, 1, 2, 0 and so
        // on. The width is raised to at least 1 above because a remainder by 0 is undefined.
        p = (p + 1) % width;
    }
    RedrawLayerPalettes();
    state.m_bDragging = 0;
    ArrowCursor();
}

void cStageEditWindow::OnRectTool(UINT msg)
{
    cStageEditState& state = g_EditState;
    if (msg == WM_LBUTTONDOWN) {
        state.m_nRectStartX = Cursor().m_nValue[0];
        state.m_nRectStartY = Cursor().m_nValue[1];
        state.m_bDragging = 1;
        // Handled further as a move, so that the size left by an earlier rectangle is replaced at
        // once: start and cursor are the same cell, and the span is 1 by 1.
        msg = WM_MOUSEMOVE;
    }
    const CellSpan span = SpanOf({state.m_nRectStartX, state.m_nRectStartY}, CursorCell());
    if (msg == WM_MOUSEMOVE) {
        if (m_Mouse.m_bLeft && state.m_bDragging) {
            state.m_nRectWidth = span.m_nWidth;
            state.m_nRectHeight = span.m_nHeight;
        }
        return;
    }
    if (msg != WM_LBUTTONUP || !state.m_bDragging)
        return;
    WaitCursor();
    BeginStroke();
    // The start becomes the top left corner only now that the drag is over. Done during the moves,
    // it would lose the pressed cell as soon as the mouse went left of or above it.
    state.m_nRectStartX = span.m_nLeft;
    state.m_nRectStartY = span.m_nTop;
    state.m_nRectWidth = span.m_nWidth;
    state.m_nRectHeight = span.m_nHeight;
    const int width = std::max(1, int(state.m_nPatternWidth)), height = std::max(1, int(state.m_nPatternHeight));
    // The pattern is tiled from the rectangle's top left. With a pattern 2 wide and 3 high, column
    // 3 of row 4 takes 3 % 2 + (4 % 3) * 2 = 3.
    for (int i = 0; i < span.m_nHeight && span.m_nTop + i < g_Stage.m_nHeight; ++i)
        for (int j = 0; j < span.m_nWidth && span.m_nLeft + j < g_Stage.m_nWidth; ++j)
            PutPatternCell(g_Stage.CellIndex(span.m_nLeft + j, span.m_nTop + i), j % width + (i % height) * width);
    RedrawLayerPalettes();
    state.m_bDragging = 0;
    ArrowCursor();
}

// The region shares the clicked cell's content; the pattern is laid out from the clicked cell.
// A pattern index beyond a short pattern leaves its cell as it is.
template <typename T>
void cStageEditWindow::FloodFill(cCheckedVector<T>& layer, const cCheckedVector<T>& pattern, T& clicked, int x, int y,
                                 int c, int r)
{
    const int index = g_Stage.CellIndex(x, y);
    // The visited mark is needed besides the comparison: a pattern record may equal the clicked
    // content, and such a cell would still match after being written, so neighbours would keep
    // calling each other.
    if (m_vFillVisited[size_t(index)] || m_nFillDepth >= kFillDepthLimit || !Equals(layer.At(index), clicked))
        return;
    const int width = std::max(1, int(g_EditState.m_nPatternWidth));
    const int height = std::max(1, int(g_EditState.m_nPatternHeight));
    if (const T* record = PatternRecord(pattern, c + r * width))
        layer.At(index) = *record;
    m_vFillVisited[size_t(index)] = 1;
    ++m_nFillDepth;
    // The pattern position moves along with the cell and wraps at the pattern's edges, which tiles
    // it in all four directions. Going left with width 3, the column runs 0, 2, 1, 0.
    if (x - 1 >= 0)
        FloodFill(layer, pattern, clicked, x - 1, y, c == 0 ? width - 1 : c - 1, r);
    if (x + 1 < g_Stage.m_nWidth)
        FloodFill(layer, pattern, clicked, x + 1, y, c + 1 >= width ? 0 : c + 1, r);
    if (y - 1 >= 0)
        FloodFill(layer, pattern, clicked, x, y - 1, c, r == 0 ? height - 1 : r - 1);
    if (y + 1 < g_Stage.m_nHeight)
        FloodFill(layer, pattern, clicked, x, y + 1, c, r + 1 >= height ? 0 : r + 1);
    --m_nFillDepth;
}

void cStageEditWindow::OnFillTool(UINT msg)
{
    if (msg != WM_LBUTTONDOWN)
        return;
    cStageEditState& state = g_EditState;
    WaitCursor();
    // A fill changes the current layer alone, whatever AllLayers says, so only that layer is saved
    // instead of calling BeginStroke.
    SaveUndoLayer(state.m_nLayer);
    const StageCell cursor = CursorCell();
    const int index = g_Stage.CellIndex(cursor.m_nX, cursor.m_nY);
    try {
        // One mark per cell, sized by the pitch because FloodFill looks it up by CellIndex. If the
        // allocation fails, the fill ends before any cell has changed.
        m_vFillVisited.assign(size_t(g_Stage.m_nPitch) * size_t(g_Stage.m_nHeight), 0);
    } catch (const std::bad_alloc&) {
        OutOfMemory();
        ArrowCursor();
        return;
    }
    m_nFillDepth = 0;
    switch (state.m_nLayer) {
    case kLayerBlock:
        // The clicked content is copied out because FloodFill takes it by reference and overwrites
        // the clicked cell first; a reference into the layer would change what the neighbours are
        // compared with.
        m_FillBlock = g_Stage.m_vBlockLayer.At(index);
        FloodFill(g_Stage.m_vBlockLayer, state.m_vBlockPattern, m_FillBlock, cursor.m_nX, cursor.m_nY, 0, 0);
        break;
    case kLayerChara:
        m_FillChara = g_Stage.m_vCharaLayer.At(index);
        FloodFill(g_Stage.m_vCharaLayer, state.m_vCharaPattern, m_FillChara, cursor.m_nX, cursor.m_nY, 0, 0);
        // A fill can repeat one character record over many cells, so this runs after the whole
        // region is written.
        g_Stage.RemoveExtraPlayers();
        break;
    default:
        m_FillItem = g_Stage.m_vItemLayer.At(index);
        FloodFill(g_Stage.m_vItemLayer, state.m_vItemPattern, m_FillItem, cursor.m_nX, cursor.m_nY, 0, 0);
        break;
    }
    // Swapping with an empty vector gives the memory back, whereas clear would keep the capacity.
    std::vector<int>().swap(m_vFillVisited);
    RedrawLayerPalettes();
    ArrowCursor();
}

void cStageEditWindow::OnParamEditTool(UINT msg)
{
    if (msg == WM_LBUTTONDOWN)
        EditPlacedObject();
}

void cStageEditWindow::OnSelectTool(UINT msg)
{
    cStageEditState& state = g_EditState;
    // The press fixes the anchor cell and then runs on as a move, which gives the pattern a size
    // of 1 by 1. Later moves change just the size; the cells are copied once, on release.
    if (msg == WM_RBUTTONDOWN) {
        state.m_nSelectX = Cursor().m_nValue[0];
        state.m_nSelectY = Cursor().m_nValue[1];
        state.m_nCursorShape = kSelectionShape;
        state.m_nPatternFirst = -1;
        state.m_bDragging = 1;
        msg = WM_MOUSEMOVE;
    }
    const bool selecting = state.m_nCursorShape == kSelectionShape && state.m_bDragging;
    if (msg == WM_MOUSEMOVE && selecting) {
        const CellSpan span = SpanOf({state.m_nSelectX, state.m_nSelectY}, CursorCell());
        state.m_nPatternWidth = span.m_nWidth;
        state.m_nPatternHeight = span.m_nHeight;
    } else if (msg == WM_RBUTTONUP && selecting) {
        CopySelection();
        // Follows CopySelection, which returns without copying unless the selection shape is still
        // set.
        state.SetPenTool(state.m_nPenTool);
        RedrawLayerPalettes();
        state.m_bDragging = 0;
    }
}

void cStageEditWindow::CopySelection()
{
    cStageEditState& state = g_EditState;
    if (state.m_nCursorShape != kSelectionShape)
        return;
    WaitCursor();
    const CellSpan span = SpanOf({state.m_nSelectX, state.m_nSelectY}, CursorCell());
    state.m_nPatternWidth = span.m_nWidth;
    state.m_nPatternHeight = span.m_nHeight;
    // A layer not chosen here keeps its old pattern records although the shared width and height
    // have changed, so code laying out a pattern must check the index against its length.
    const bool all = AllLayers();
    if (all || state.m_nLayer == kLayerBlock)
        CopyCells(state.m_vBlockPattern, g_Stage.m_vBlockLayer, span);
    if (all || state.m_nLayer == kLayerChara)
        CopyCells(state.m_vCharaPattern, g_Stage.m_vCharaLayer, span);
    if (all || state.m_nLayer == kLayerItem)
        CopyCells(state.m_vItemPattern, g_Stage.m_vItemLayer, span);
    ArrowCursor();
}

// The rectangle from the selection's top left with the pattern's size, cut at the stage's edges.
template <typename T>
void cStageEditWindow::ForSelectedCells(T action)
{
    const cStageEditState& state = g_EditState;
    // The span supplies the top left corner, which is the cursor's side when the drag went left or
    // up. The size comes from the pattern, as last set by OnSelectTool or CopySelection.
    const CellSpan span = SpanOf({state.m_nSelectX, state.m_nSelectY}, CursorCell());
    for (int i = 0; i < state.m_nPatternHeight && span.m_nTop + i < g_Stage.m_nHeight; ++i)
        for (int j = 0; j < state.m_nPatternWidth && span.m_nLeft + j < g_Stage.m_nWidth; ++j)
            action(g_Stage.CellIndex(span.m_nLeft + j, span.m_nTop + i));
}

// Saves no undo itself; OnSelectionKey has called BeginStroke before it gets here.
void cStageEditWindow::ClearSelection()
{
    const cStageEditState& state = g_EditState;
    if (state.m_nCursorShape != kSelectionShape)
        return;
    WaitCursor();
    const bool all = AllLayers();
    ForSelectedCells([&](int index) {
        if (all || state.m_nLayer == kLayerBlock)
            EmptyCell(g_Stage.m_vBlockLayer.At(index));
        if (all || state.m_nLayer == kLayerChara)
            EmptyCell(g_Stage.m_vCharaLayer.At(index));
        if (all || state.m_nLayer == kLayerItem)
            EmptyCell(g_Stage.m_vItemLayer.At(index));
    });
    ArrowCursor();
}

void cStageEditWindow::ToggleSelectedCharaFlag()
{
    const cStageEditState& state = g_EditState;
    if (state.m_nCursorShape != kSelectionShape)
        return;
    WaitCursor();
    if (AllLayers() || state.m_nLayer == kLayerChara)
        ForSelectedCells([](int index) {
            cEdChara& chara = g_Stage.m_vCharaLayer.At(index);
            // A character whose facing is inherited is left unchanged. The size is tested first
            // because the flag list may be too short to hold this group.
            const bool inherited = size_t(kFacingInheritGroup) < chara.m_bbInherit.size() &&
                                   chara.m_bbInherit.At(kFacingInheritGroup);
            if (!inherited)
                chara.m_bFacingRight = chara.m_bFacingRight ? 0 : 1;
        });
    ArrowCursor();
}

// The layers' kinds are the editors' kinds (kLayerBlock is KIND_BLOCK …).
void cStageEditWindow::EditPlacedObject()
{
    const StageCell cursor = CursorCell();
    if (!InStage(cursor.m_nX, cursor.m_nY))
        return;
    const int index = g_Stage.CellIndex(cursor.m_nX, cursor.m_nY);
    // Indexed by layer number, so the order of the entries has to match kLayerBlock, kLayerChara
    // and kLayerItem. A graphic number of 0 means the cell is empty.
    const bool placed[3] = {g_Stage.m_vBlockLayer.At(index).m_sGraphic != 0,
                            g_Stage.m_vCharaLayer.At(index).m_sGraphic != 0,
                            g_Stage.m_vItemLayer.At(index).m_sGraphic != 0};
    // The row is the current layer and its entries are the other layers in the order they are
    // tried. On the item layer, a cell with no item but both a character and a block opens the
    // character.
    static const int kSearch[3][2] = {{kLayerChara, kLayerItem}, {kLayerItem, kLayerBlock}, {kLayerChara, kLayerBlock}};
    cStageEditState& state = g_EditState;
    int layer = state.m_nLayer;
    if (!placed[layer]) {
        const int* order = kSearch[layer];
        if (placed[order[0]])
            layer = order[0];
        else if (placed[order[1]])
            layer = order[1];
        else
            return;
        state.SetLayerKeepReturn(layer);
        // Showing the layer's palettes made one of them active, but the entry editor is opened
        // from this window and gives the activation back to it as it closes or fails to open.
        SetActiveWindow(m_hWnd);
    }
    state.m_nEntryEditSource = kEditPlacedObject;
    // The pointer leads into the layer itself, so the entry editor works on the placed object and
    // not on a copy. The layer must not be resized while the pointer is in use.
    if (layer == kLayerBlock)
        state.m_pEditBlock = &g_Stage.m_vBlockLayer.At(index);
    else if (layer == kLayerChara)
        state.m_pEditChara = &g_Stage.m_vCharaLayer.At(index);
    else
        state.m_pEditItem = &g_Stage.m_vItemLayer.At(index);
    OpenEntryEditor(layer);
}

void cStageEditWindow::OnIdle()
{
    UpdateMouse(1, kMouseAll);
    DragBeyondView();
}

// Called on idle after UpdateMouse, this stands in for mouse messages while a drag is outside the
// view, deriving them from the button states. It does nothing when no drag is running or the mouse
// is inside, where OnViewMouse does the work.
void cStageEditWindow::DragBeyondView()
{
    cStageEditState& state = g_EditState;
    const bool outside = m_Mouse.m_nX < 0 || m_Mouse.m_nY < 0 || m_Mouse.m_nX >= m_View.width ||
                         m_Mouse.m_nY >= m_View.height;
    if (!state.m_bDragging || !outside)
        return;
    UpdateCursorCell();
    if (state.m_nCursorShape == kSelectionShape) {
        // A new press while m_bDragging is still set means the end of the old drag was not
        // handled, so that drag is dropped without copying anything.
        if (m_Mouse.m_bRightPressed) {
            state.m_bDragging = 0;
            return;
        }
        if (m_Mouse.m_bRight)
            OnSelectTool(WM_MOUSEMOVE);
        else if (m_Mouse.m_bRightReleased)
            OnSelectTool(WM_RBUTTONUP);
    } else if (state.m_nPenTool == 1 || state.m_nPenTool == 2) {
        if (m_Mouse.m_bLeftPressed) {
            state.m_bDragging = 0;
            return;
        }
        // A held button stands for a move and one just released for a button-up; with neither, msg
        // is 0 and no tool is called.
        UINT msg = m_Mouse.m_bLeft ? WM_MOUSEMOVE : m_Mouse.m_bLeftReleased ? WM_LBUTTONUP : 0;
        if (msg && state.m_nPenTool == 1)
            OnLineTool(msg);
        else if (msg)
            OnRectTool(msg);
    }
    // Scrolls only while a button is held, so the view stops once the drag has ended. The tools
    // have already run in this pass; the new offset reaches the cursor cell at the next
    // UpdateCursorCell.
    if (m_Mouse.m_bLeft || m_Mouse.m_bRight)
        AutoScroll(&m_nScrollX, &m_nScrollY);
    Draw();
}

void cStageEditWindow::OnSelectionKey(WPARAM key)
{
    cStageEditState& state = g_EditState;
    if (state.m_nCursorShape != kSelectionShape)
        return;
    // The operations below save no undo of their own, so it is saved once here and a cut with 'D'
    // is undone in one step. Keys other than 'D' and 'Q' toggle the characters' facing.
    BeginStroke();
    if (key == 'D') {
        // Copying comes first, since clearing empties the same cells. It also sets the pattern
        // size that ClearSelection uses to find them, and SetPenTool waits until both have passed
        // their test of the cursor shape.
        CopySelection();
        ClearSelection();
        state.SetPenTool(state.m_nPenTool);
    } else if (key == 'Q') {
        ClearSelection();
    } else {
        ToggleSelectedCharaFlag();
    }
    state.g_bStageModified = 1;
}
