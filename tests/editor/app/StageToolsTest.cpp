// The stage view's tools through their mouse seam: cursor cells, pen, line, rectangle, fill,
// all-layer mode, the selection and its keys, the drag beyond the view, and one undo step each.
#include "editor/app/StageEditWindow.h"

#include "editor/app/CursorState.h"
#include "tests/editor/app/EditorFixture.h"
#include "tests/support/ProgramProcess.h"

#include <doctest/doctest.h>

#include <vector>

namespace {

// Plays mouse and key input against a running editor and reads the layers, the pen pattern, the
// cursor state and the undo count afterwards. Most tests fill in the window's mouse record and
// call its handler directly; one sends real input through the system queue and has to pump
// messages until the effect shows. The tools work on the global stage and edit state, so each
// ToolEditor blanks the layers and starts a new history first. A stroke, fill, cut or clear is
// expected to cost one undo step, and a plain selection none.
bool AllLayersOn() { return true; }

// The running editor with the stage cleared, the view at (0, 0), a fresh three-step history
// and the Shift key answered by the test.
struct ToolEditor : RunningEditor {
    // Giving a layer its own size again is used here to blank it. The source that answers for the
    // Shift key is static, so it is set for each editor and taken out by the destructor.
    explicit ToolEditor(bool allLayers = false)
    {
        cStageEditWindow::SetAllLayerSource(allLayers ? AllLayersOn : nullptr);
        ResizeLayer(g_Stage.m_vBlockLayer, g_Stage.m_vBlockLayer.size());
        ResizeLayer(g_Stage.m_vCharaLayer, g_Stage.m_vCharaLayer.size());
        ResizeLayer(g_Stage.m_vItemLayer, g_Stage.m_vItemLayer.size());
        window->m_nScrollX = window->m_nScrollY = 0;
        g_EditState.InitUndo(3, g_Stage.m_nPitch, g_Stage.m_nHeight);
        g_EditState.SetLayer(kLayerBlock);
    }
    ~ToolEditor() { cStageEditWindow::SetAllLayerSource(nullptr); }

    // A mouse message at the view dots of a cell (scrolled view), buttons as given.
    void Mouse(UINT msg, int cellX, int cellY, bool left, bool right = false)
    {
        // Cells are 32 dots wide and the 5 lands inside the cell. The scroll is taken off, so
        // callers name stage cells: cell 250 with the view at 240 becomes 10 * 32 + 5 = 325.
        window->m_Mouse.m_nX = (cellX - window->m_nScrollX) * 32 + 5;
        window->m_Mouse.m_nY = (cellY - window->m_nScrollY) * 32 + 5;
        window->m_Mouse.m_bLeft = left;
        window->m_Mouse.m_bRight = right;
        window->OnViewMouse(msg);
    }
    // A single move message lies between press and release, so a tool has to work out the cells
    // between the two ends itself.
    void LeftDrag(int x0, int y0, int x1, int y1)
    {
        Mouse(WM_LBUTTONDOWN, x0, y0, true);
        Mouse(WM_MOUSEMOVE, x1, y1, true);
        Mouse(WM_LBUTTONUP, x1, y1, false);
    }
};

// Lays the graphics out row by row. The width must not be 0 and should divide the number of
// graphics, as the height is a whole-number quotient: four graphics with width 2 give a 2 by 2
// pattern.
void BlockPattern(std::vector<int> graphics, int width)
{
    ResizeLayer(g_EditState.m_vBlockPattern, graphics.size());
    for (size_t k = 0; k < graphics.size(); ++k)
        g_EditState.m_vBlockPattern.At(int(k)).m_sGraphic = int16_t(graphics[k]);
    g_EditState.m_nPatternWidth = width;
    g_EditState.m_nPatternHeight = int(graphics.size()) / width;
}

int BlockAt(int x, int y) { return g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(x, y)).m_sGraphic; }

// Counts the records whose graphic is not 0, so a test can also notice cells written where none
// were expected.
template <typename T>
int Occupied(cCheckedVector<T>& layer)
{
    int count = 0;
    for (size_t i = 0; i < layer.size(); ++i)
        count += layer.At(int(i)).m_sGraphic != 0;
    return count;
}

// Input as the user gives it, through the system's input queue: the pointer over a cell of the
// view, a button or a key.
void PointAt(cStageEditWindow& window, int cellX, int cellY)
{
    MouseTo(GetDlgItem(window.m_hWnd, kStageViewId), (cellX - window.m_nScrollX) * 32 + 16,
            (cellY - window.m_nScrollY) * 32 + 16);
}
// The event carries no position and acts where the pointer is, so PointAt has to come first.
void SendButton(DWORD flags)
{
    INPUT button = {};
    button.type = INPUT_MOUSE;
    button.mi.dwFlags = flags;
    SendInput(1, &button, sizeof button);
}
// Press and release go in with one call, so no other input can come between them.
void TypeKey(WORD key)
{
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = key;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

} // namespace

TEST_CASE("D and Q typed while the right button holds a selection cut and clear it, one undo step each")
{
    for (WORD key : {WORD('D'), WORD('Q')}) {
        CAPTURE(char(key));
        ToolEditor editor;
        g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(1, 1)).m_sGraphic = 4;
        g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(2, 2)).m_sGraphic = 5;
        HWND window = editor.window->m_hWnd;
        SetForegroundWindow(window);
        // Typed keys go to the foreground window, so nothing is sent until the editor is in front.
        REQUIRE(PumpEditorUntil([&] { return GetForegroundWindow() == window; }));
        PointAt(*editor.window, 1, 1);
        SendButton(MOUSEEVENTF_RIGHTDOWN);
        // Shape 5 shows that the press has been handled; only then may the pointer move on to the
        // second corner.
        REQUIRE(PumpEditorUntil([] { return g_EditState.m_nCursorShape == 5; }));
        PointAt(*editor.window, 2, 2);
        REQUIRE(PumpEditorUntil([] { return g_EditState.m_nPatternWidth == 2 && g_EditState.m_nPatternHeight == 2; }));
        TypeKey(key);
        // The cells must be empty while the right button is still down, since its release is sent
        // only afterwards.
        CHECK(PumpEditorUntil([] { return BlockAt(1, 1) == 0 && BlockAt(2, 2) == 0; }));
        SendButton(MOUSEEVENTF_RIGHTUP);
        fixture::Pump();
        // Checked after the release, which must not add a second step.
        CHECK(g_EditState.m_nUndoCount == 1);
        if (key == 'D')
            CHECK(g_EditState.m_vBlockPattern.At(0).m_sGraphic == 4);
    }
}

TEST_CASE("the line tool walks one cell along the major axis and stops after 200 cells")
{
    ToolEditor editor;
    g_EditState.SetPenTool(1);
    BlockPattern({1, 2, 3, 4}, 4);
    // Three columns across and one row down: the row is 0 for the first two cells and 1 for the
    // last two, and each step takes the next graphic of the pattern.
    editor.LeftDrag(0, 0, 3, 1);
    CHECK(BlockAt(0, 0) == 1);
    CHECK(BlockAt(1, 0) == 2);
    CHECK(BlockAt(2, 1) == 3);
    CHECK(BlockAt(3, 1) == 4);
    CHECK(Occupied(g_Stage.m_vBlockLayer) == 4);
    CHECK(g_EditState.m_nUndoCount == 1);
    CHECK(g_EditState.m_bDragging == 0);

    g_Stage.SetSize(260, 20, 0, 0);
    // The new width changes the pitch, so the history is set up again for snapshots of the new
    // size.
    g_EditState.InitUndo(3, g_Stage.m_nPitch, g_Stage.m_nHeight);
    ResizeLayer(g_Stage.m_vBlockLayer, g_Stage.m_vBlockLayer.size());
    BlockPattern({9}, 1);
    editor.Mouse(WM_LBUTTONDOWN, 0, 0, true);
    // The view is moved in the middle of the drag, so that the release at cell 250 falls on dots
    // inside it.
    editor.window->m_nScrollX = 240;
    editor.Mouse(WM_LBUTTONUP, 250, 0, false);
    // Cells 0 to 250 would be 251; the line stops after 200, so 199 is the last one written.
    CHECK(Occupied(g_Stage.m_vBlockLayer) == 200);
    CHECK(BlockAt(199, 0) == 9);
    CHECK(BlockAt(200, 0) == 0);
    CHECK(g_EditState.m_nUndoCount == 1);
}

TEST_CASE("the rectangle tool tiles the same cells from either corner")
{
    std::vector<int> results[2];
    for (int reversed = 0; reversed < 2; ++reversed) {
        CAPTURE(reversed);
        ToolEditor editor;
        g_EditState.SetPenTool(2);
        BlockPattern({1, 2, 3, 4}, 2);
        if (reversed)
            editor.LeftDrag(4, 3, 1, 1);
        else
            editor.LeftDrag(1, 1, 4, 3);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 6; ++x)
                results[reversed].push_back(BlockAt(x, y));
        // Columns 1 to 4 and rows 1 to 3 make 4 * 3 = 12 cells.
        CHECK(Occupied(g_Stage.m_vBlockLayer) == 12);
        CHECK(BlockAt(1, 1) == 1);
        CHECK(BlockAt(2, 1) == 2);
        CHECK(BlockAt(3, 1) == 1);
        CHECK(BlockAt(1, 2) == 3);
        // Tiling counts from the upper left corner: (4, 3) is 3 across and 2 down, which in a 2 by
        // 2 pattern is column 1 of row 0, graphic 2.
        CHECK(BlockAt(4, 3) == 2);
        CHECK(g_EditState.m_nUndoCount == 1);
    }
    CHECK(results[0] == results[1]);
}

TEST_CASE("the fill covers only the connected cells equal to the clicked one")
{
    ToolEditor editor;
    // Draws a closed square ring. The corners are written twice, so it has 4 * 5 - 4 = 16 cells
    // around a 3 by 3 inside.
    for (int i = 5; i <= 9; ++i)
        for (int cell : {g_Stage.CellIndex(i, 5), g_Stage.CellIndex(i, 9), g_Stage.CellIndex(5, i), g_Stage.CellIndex(9, i)})
            g_Stage.m_vBlockLayer.At(cell).m_sGraphic = 7;
    g_EditState.SetPenTool(3);
    BlockPattern({2}, 1);
    editor.Mouse(WM_LBUTTONDOWN, 7, 7, true);
    // The 16 ring cells stay and the 9 inside are filled; the empty cells outside equal the
    // clicked one but are not connected to it.
    CHECK(Occupied(g_Stage.m_vBlockLayer) == 16 + 9);
    CHECK(BlockAt(6, 6) == 2);
    CHECK(BlockAt(8, 8) == 2);
    CHECK(BlockAt(5, 5) == 7);
    CHECK(BlockAt(0, 0) == 0);
    CHECK(g_EditState.m_nUndoCount == 1);

    SUBCASE("a pattern shorter than its size leaves the cells it has no record for")
    {
        ResizeLayer(g_Stage.m_vBlockLayer, g_Stage.m_vBlockLayer.size());
        BlockPattern({3}, 1);
        // The width now claims two columns while there is one record. Odd columns find no record
        // and stay empty, yet the fill passes over them and reaches column 2.
        g_EditState.m_nPatternWidth = 2;
        editor.Mouse(WM_LBUTTONDOWN, 0, 0, true);
        CHECK(BlockAt(0, 0) == 3);
        CHECK(BlockAt(1, 0) == 0);
        CHECK(BlockAt(2, 0) == 3);
    }
}

TEST_CASE("a character fill keeps one player")
{
    ToolEditor editor;
    g_EditState.SetLayer(kLayerChara);
    g_EditState.SetPenTool(3);
    ResizeLayer(g_EditState.m_vCharaPattern, 1);
    cEdChara& player = g_EditState.m_vCharaPattern.At(0);
    player.m_sGraphic = 1;
    player.m_cOperation = 0;
    g_EditState.m_nPatternWidth = g_EditState.m_nPatternHeight = 1;
    // The whole empty layer is connected to the clicked cell, but a pattern holding the player may
    // leave only one character behind.
    editor.Mouse(WM_LBUTTONDOWN, 3, 3, true);
    CHECK(Occupied(g_Stage.m_vCharaLayer) == 1);
    CHECK(g_EditState.m_nUndoCount == 1);
}

TEST_CASE("the pen writes the current layer, or with Shift each layer whose pattern has the record")
{
    for (bool all : {false, true}) {
        CAPTURE(all);
        ToolEditor editor(all);
        BlockPattern({1}, 1);
        ResizeLayer(g_EditState.m_vCharaPattern, 1);
        g_EditState.m_vCharaPattern.At(0).m_sGraphic = 2;
        g_EditState.m_vCharaPattern.At(0).m_cOperation = 1;
        // An empty item pattern has no record for the cell, so the item layer stays untouched even
        // in all-layer mode.
        ResizeLayer(g_EditState.m_vItemPattern, 0);
        editor.Mouse(WM_LBUTTONDOWN, 4, 4, true);
        const int index = g_Stage.CellIndex(4, 4);
        CHECK(g_Stage.m_vBlockLayer.At(index).m_sGraphic == 1);
        CHECK(g_Stage.m_vCharaLayer.At(index).m_sGraphic == (all ? 2 : 0));
        CHECK(Occupied(g_Stage.m_vItemLayer) == 0);
        CHECK(g_EditState.m_nUndoCount == 1);
        // The undo step covers the three layers in both passes, even when only the block layer was
        // written.
        CHECK(g_EditState.m_vUndoFlags.At(0) == (kUndoBlocks | kUndoCharas | kUndoItems));
        CHECK(g_EditState.g_bStageModified == 1);
    }
}

TEST_CASE("a right drag selects cells into the pen pattern; D, Q and R act on the selection")
{
    ToolEditor editor;
    g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(1, 1)).m_sGraphic = 4;
    g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(2, 2)).m_sGraphic = 5;
    editor.Mouse(WM_RBUTTONDOWN, 1, 1, false, true);
    CHECK(g_EditState.m_nCursorShape == 5);
    editor.Mouse(WM_MOUSEMOVE, 2, 2, false, true);
    editor.Mouse(WM_RBUTTONUP, 2, 2, false, false);
    CHECK(g_EditState.m_nCursorShape == 0);
    REQUIRE(g_EditState.m_vBlockPattern.size() == 4);
    CHECK(g_EditState.m_nPatternWidth == 2);
    CHECK(g_EditState.m_vBlockPattern.At(0).m_sGraphic == 4);
    // The pattern is stored row by row: (2, 2) is one down and one across from the first corner,
    // so its index is 1 * 2 + 1 = 3.
    CHECK(g_EditState.m_vBlockPattern.At(3).m_sGraphic == 5);
    CHECK(g_EditState.m_nPatternFirst == -1);
    CHECK(g_EditState.m_nUndoCount == 0);

    SUBCASE("D cuts, Q clears, each one undo step")
    {
        for (WPARAM key : {WPARAM('D'), WPARAM('Q')}) {
            CAPTURE(char(key));
            // The pass for D has emptied this cell, so it is filled again to give Q something to
            // clear.
            g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(1, 1)).m_sGraphic = 4;
            const int before = g_EditState.m_nUndoCount;
            editor.Mouse(WM_RBUTTONDOWN, 1, 1, false, true);
            editor.Mouse(WM_MOUSEMOVE, 2, 2, false, true);
            SendMessageA(editor.window->m_hWnd, WM_KEYDOWN, key, 0);
            CHECK(BlockAt(1, 1) == 0);
            CHECK(BlockAt(2, 2) == 0);
            CHECK(g_EditState.m_nUndoCount == before + 1);
            if (key == 'D') {
                // D ends the selection at once, with the button still down, and leaves the cut
                // cells in the pen pattern.
                CHECK(g_EditState.m_nCursorShape == 0);
                CHECK(g_EditState.m_vBlockPattern.At(0).m_sGraphic == 4);
            }
            // The button is let go so that the next pass begins a new selection.
            editor.Mouse(WM_RBUTTONUP, 2, 2, false, false);
        }
    }
    SUBCASE("R turns only the characters whose facing is not inherited")
    {
        g_EditState.SetLayer(kLayerChara);
        cEdChara& own = g_Stage.m_vCharaLayer.At(g_Stage.CellIndex(1, 1));
        cEdChara& inherited = g_Stage.m_vCharaLayer.At(g_Stage.CellIndex(2, 1));
        own.m_sGraphic = inherited.m_sGraphic = 1;
        // Entry 5 marks the facing as inherited, and R must then leave it as it is.
        inherited.m_bbInherit.At(5) = 1;
        editor.Mouse(WM_RBUTTONDOWN, 1, 1, false, true);
        editor.Mouse(WM_MOUSEMOVE, 2, 1, false, true);
        SendMessageA(editor.window->m_hWnd, WM_KEYDOWN, 'R', 0);
        CHECK(own.m_bFacingRight == 1);
        CHECK(inherited.m_bFacingRight == 0);
        CHECK(g_EditState.m_nUndoCount == 1);
    }
}

TEST_CASE("a right drag out of the view scrolls and clamps the selection corner to the view's edge")
{
    ToolEditor editor;
    editor.Mouse(WM_RBUTTONDOWN, 2, 2, false, true);
    cStageEditWindow& window = *editor.window;
    // Each idle call reads the mouse anew: 40 dots right of the view, the right button held.
    for (int i = 0; i < 3; ++i) {
        window.m_Mouse.m_nX = window.m_View.width + 40;
        window.m_Mouse.m_nY = 100;
        window.m_Mouse.m_bRight = 1;
        // Neither pressed nor released is set: the button is simply held, as it is between two
        // mouse messages.
        window.m_Mouse.m_bRightPressed = window.m_Mouse.m_bRightReleased = 0;
        window.DragBeyondView();
    }
    // Each call scrolls by one cell, so three calls end at 3.
    CHECK(window.m_nScrollX == 3);
    const int edgeCell = 3 + (window.m_View.width - 1) / 32 - 1;
    // The cursor follows the view's edge of the scroll position before the last step.
    CHECK(g_CursorState.Current()->m_nValue[0] == edgeCell);
    // The selection runs from column 2 to the edge cell with both ends counted, hence the + 1.
    CHECK(g_EditState.m_nPatternWidth == edgeCell - 2 + 1);
    CHECK(g_EditState.m_nCursorShape == 5);
}

TEST_CASE("the cursor cell: inside the stage it follows the mouse, beyond the stage it stays")
{
    ToolEditor editor;
    editor.Mouse(WM_MOUSEMOVE, 4, 6, false);
    CHECK(g_CursorState.Current()->m_nValue[0] == 4);
    CHECK(g_CursorState.Current()->m_nValue[1] == 6);
    // The third value is the left edge of the cell in dots: 4 * 32 = 128.
    CHECK(g_CursorState.Current()->m_nValue[2] == 128);
    // Scrolled this far, the row below the stage lies (3 * 32 + 5) = 101 dots down in the view.
    // The mouse is then inside the view but outside the stage, and the cursor keeps row 6.
    editor.window->m_nScrollY = kFixtureStageHeight - 2;
    editor.Mouse(WM_MOUSEMOVE, 4, kFixtureStageHeight + 1, false);
    CHECK(g_CursorState.Current()->m_nValue[1] == 6);
}
