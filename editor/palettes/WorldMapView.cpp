// cWorldMapWindow's view: the pen and the pick of the mouse, the drag beyond the view, the event
// popup with its commands, and the drawing of background, chips, events, grid and cursor.
#include "editor/palettes/WorldMapWindow.h"

#include "common/MessageBoxes.h"
#include "editor/app/CursorState.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/ObjectImage.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"
#include "editor/palettes/WorldEventDlg.h"
#include "editor/palettes/WorldMapPalettes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Turns mouse input into edits of g_WorldMap and draws the result. OnMouse stores the cell under
// the pointer in the current entry of g_CursorState, then PenTool and PickTool work from that
// cell; OnIdle carries on a drag outside the view and opens the popup in event mode. PreparePopup
// pushes a cursor entry, so that the clicked cell stays below it until OnPopupCommand has used it
// and pops. Mode, brush, template and clipboard are shared through g_WorldMapEditState. Draw
// paints the layers from back to front.
constexpr int kWorldMapViewCell = 32;
constexpr int kWorldMapViewChipsPerRow = 5;
constexpr COLORREF kEventFrameColor = RGB(255, 255, 0);
constexpr COLORREF kPickColor = RGB(255, 0, 128);
constexpr COLORREF kCursorColor = RGB(128, 0, 255);
constexpr COLORREF kNumberColor = RGB(255, 255, 255);
constexpr int kEventMark = 16;  // dots of the shrunk event graphic

// Dereferenced untested, so the stack needs a current entry before any mouse or draw call.
StateEntry& Cursor() { return *g_CursorState.Current(); }
// The cell of the right click while the popup and its dialogs run.
StateEntry& ClickCell() { return g_CursorState.Below() ? *g_CursorState.Below() : Cursor(); }
int32_t& Modified() { return g_EditState.g_bWorldMapModified; }

bool InMap(int x, int y) { return x >= 0 && y >= 0 && x < g_WorldMap.m_nWidth && y < g_WorldMap.m_nHeight; }

} // namespace

// A pointer outside the view counts as being on the nearest edge cell, which lets a drag go on
// there. Values 0 and 1 receive the map cell, 2 and 3 its top left corner in view dots. With
// m_nScrollX 10 and the pointer at x = 100, the cell is 10 + 3 = 13 and the corner 96.
void cWorldMapWindow::UpdateCursorCell()
{
    const int width = m_View.width, height = m_View.height;
    int x = m_Mouse.m_nX, y = m_Mouse.m_nY;
    if (x < 0 || x >= width || y < 0 || y >= height) {
        // The inner max keeps the upper bound from falling below 0 in an empty view, as std::clamp
        // needs ordered bounds.
        x = std::clamp(x, 0, std::max(0, width - 1));
        y = std::clamp(y, 0, std::max(0, height - 1));
    }
    StateEntry& cursor = Cursor();
    cursor.m_nValue[0] = m_nScrollX + x / kWorldMapViewCell;
    cursor.m_nValue[1] = m_nScrollY + y / kWorldMapViewCell;
    cursor.m_nValue[2] = x / kWorldMapViewCell * kWorldMapViewCell;
    cursor.m_nValue[3] = y / kWorldMapViewCell * kWorldMapViewCell;
}

void cWorldMapWindow::OnMouse(UINT msg)
{
    UpdateCursorCell();
    if (msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN)
        Modified() = 1;
    PenTool(msg);
    // Picking belongs to the chip mode; in event mode OnIdle opens the popup instead.
    if (g_WorldMapEditState.m_nMode == kWorldModeChips)
        PickTool(msg);
    if ((msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN) && m_hWnd)
        SetFocus(m_hWnd);
}

void cWorldMapWindow::PenTool(UINT msg)
{
    cWorldMapEditState& state = g_WorldMapEditState;
    if (msg != WM_LBUTTONDOWN && msg != WM_MOUSEMOVE)
        return;
    const int x = Cursor().m_nValue[0], y = Cursor().m_nValue[1];
    if (msg == WM_LBUTTONDOWN) {
        // An event dialog records its own step when it is accepted.
        const bool editsPlaced = g_EditConfig.m_bEventEditPlaced && g_WorldMap.HasEventAt(x, y);
        // Undo is recorded on the press only, so a whole stroke of mouse moves is taken back in
        // one step. Event presses that will open a dialog are left out.
        if (state.m_nMode == kWorldModeChips || (!editsPlaced && !g_EditConfig.m_bEventEditBeforePlace))
            PushUndo();
    }
    // Moves arrive without a button too; only a held left button paints.
    if (!m_Mouse.m_bLeft)
        return;
    if (state.m_nMode == kWorldModeChips) {
        state.PaintBrush(g_WorldMap, x, y);
    } else if (state.m_nSelect != -1) {
        // The template goes into every cell of the brush that lies on the map, at most kBrushRows
        // by kBrushColumns. A brush 3 wide and 2 high on the map's last column places two events,
        // one below the other.
        const int rows = std::min(state.m_nBrushHeight, int(cWorldMapEditState::kBrushRows));
        const int columns = std::min(state.m_nBrushWidth, int(cWorldMapEditState::kBrushColumns));
        for (int r = 0; r < rows && y + r < g_WorldMap.m_nHeight; ++r)
            for (int c = 0; c < columns && x + c < g_WorldMap.m_nWidth; ++c)
                if (InMap(x + c, y + r))
                    PlaceEventAt(x + c, y + r);
    }
    RefreshPalette();
}

// The template (or, by the options, the event dialog) at one cell of the map.
void cWorldMapWindow::PlaceEventAt(int x, int y)
{
    // With this option an occupied cell is not overwritten: its event is edited in place.
    if (g_EditConfig.m_bEventEditPlaced && g_WorldMap.HasEventAt(x, y)) {
        EditEvent(*g_WorldMap.FindEventAt(x, y));
        return;
    }
    // Numbering and dialog change this copy, so the template stays as it is for the next cell.
    // Numbers are assigned before the dialog opens, so that it already shows them.
    m_WorkEvent = g_WorldMapEditState.m_TemplateEvent;
    if (g_EditConfig.m_bEventAutoWorldNo)
        g_WorldMap.AssignWorldNumbers(m_WorkEvent, g_WorldMap.FindEventAt(x, y));
    // A result of 0 from the dialog places nothing.
    if (g_EditConfig.m_bEventEditBeforePlace && !EditEvent(m_WorkEvent))
        return;
    g_WorldMap.PlaceEvent(m_WorkEvent, x, y);
}

// The press stores one corner of the rectangle, and the release makes the brush from there to the
// cursor cell. In between, m_nPickState is 1 and the palette has no selection.
void cWorldMapWindow::PickTool(UINT msg)
{
    cWorldMapEditState& state = g_WorldMapEditState;
    if (msg == WM_RBUTTONDOWN) {
        state.m_nPickStartX = Cursor().m_nValue[0];
        state.m_nPickStartY = Cursor().m_nValue[1];
        state.m_nPickState = 1;
        state.m_nSelect = -1;
        state.m_bDragging = 1;
        // A release without a running drag is ignored, for instance after OnIdle has dropped it.
        RefreshPalette();
    } else if (msg == WM_RBUTTONUP && state.m_bDragging) {
        // Only the end corner is passed; the start corner lies in the state, so EndPick has to
        // wait until the brush is made.
        state.PickBrush(g_WorldMap, Cursor().m_nValue[0], Cursor().m_nValue[1]);
        state.EndPick();
        state.m_bDragging = 0;
    }
}

// The dialog works on the caller's event through its address, so the event must stay in place
// until DoModal returns. Failed allocation gives 0, which callers treat like a cancelled dialog.
int cWorldMapWindow::EditEvent(cEdWorldEvent& event, CTRL_CLASS* anchor)
{
    cWorldEventDlg* dialog =
        new (std::nothrow) cWorldEventDlg(kWorldEventDialogId, this, &event, m_lpWndManager, anchor);
    if (!dialog) {
        OutOfMemory();
        return 0;
    }
    m_lpEventDlg = dialog;
    const int result = dialog->DoModal(kRunDisableOthers);
    DeleteDialog(m_lpEventDlg);
    return result;
}

void cWorldMapWindow::OnIdle()
{
    if (!m_hWnd || !m_bInitialized)
        return;
    UpdateMouse(1, kMouseAll);
    cWorldMapEditState& state = g_WorldMapEditState;
    if (IsMouseReady() && state.m_nMode == kWorldModeEvents)
        OpenPopup();
    const bool outside = m_Mouse.m_nX < 0 || m_Mouse.m_nY < 0 || m_Mouse.m_nX >= m_View.width ||
                         m_Mouse.m_nY >= m_View.height;
    // Inside the view OnMouse does the work; the rest is for a drag that has left it.
    if (!outside || !state.m_bDragging)
        return;
    UpdateCursorCell();
    if (state.m_nPickState == 1) {
        // A new right press out here drops the drag without making a brush.
        if (m_Mouse.m_bRightPressed) {
            state.m_bDragging = 0;
            return;
        }
        if (m_Mouse.m_bRightReleased)
            PickTool(WM_RBUTTONUP);
    }
    if (m_Mouse.m_bRight)
        AutoScroll(&m_nScrollX, &m_nScrollY);
    Draw();
}

void cWorldMapWindow::EnablePopupItem(WORD id, bool enable)
{
    ::EnableMenuItem(m_hPopupMenu, id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void cWorldMapWindow::PreparePopup()
{
    cWorldMapEditState& state = g_WorldMapEditState;
    // Kept for OnPopupCommand. It points at an event of the map, so commands that remove or place
    // events clear it afterwards.
    state.m_pClickedEvent = g_WorldMap.FindEventAt(Cursor().m_nValue[0], Cursor().m_nValue[1]);
    const bool onEvent = state.m_pClickedEvent != nullptr;
    if (m_hPopupMenu) {
        // These four commands act on an existing event and are greyed on an empty cell; 40040
        // needs a filled clipboard, and 40028 is always offered.
        for (WORD id : {WORD(50059), WORD(40038), WORD(40039), WORD(40043)})
            EnablePopupItem(id, onEvent);
        EnablePopupItem(40040, state.m_bClipboardValid != 0);
        EnablePopupItem(40028, true);
    }
    // Mouse moves write to the new top entry from now on, so the clicked cell below it keeps its
    // values.
    g_CursorState.Push(kPushCopy);
}

void cWorldMapWindow::OpenPopup()
{
    PreparePopup();
    if (m_hPopupMenu)
        TrackPopupMenu(GetSubMenu(m_hPopupMenu, 0));
}

// A copy of the event into the event palette list's clipboard, so that it can be pasted there.
void cWorldMapWindow::OnPopupCommand(WORD id)
{
    cWorldMapEditState& state = g_WorldMapEditState;
    cEdWorldEvent* clicked = state.m_pClickedEvent;
    // The pointer has moved over the menu since the click, so the cell comes from the entry below
    // the current one.
    const int x = ClickCell().m_nValue[0], y = ClickCell().m_nValue[1];
    switch (id) {
    case 50059:
        if (clicked)
            EditEvent(*clicked);
        break;
    case 40038:
    case 40039:
        state.m_bClipboardValid = 1;
        if (!clicked)
            break;
        // Taken by value, before the removal below can destroy the event.
        state.m_ClipboardEvent = *clicked;
        if (m_lpEventPalette)
            m_lpEventPalette->SetListClipboard(*clicked);
        if (id == 40038) {
            PushUndo();
            // The copy above outlives the event removed here.
            g_WorldMap.RemoveEvent(clicked);
            state.m_pClickedEvent = nullptr;
            Modified() = 1;
        }
        break;
    case 40040:
        if (!state.m_bClipboardValid)
            break;
        PushUndo();
        // Numbering changes the working copy only, so the same clipboard event can be pasted
        // again.
        m_WorkEvent = state.m_ClipboardEvent;
        if (g_EditConfig.m_bEventAutoWorldNo)
            g_WorldMap.AssignWorldNumbers(m_WorkEvent, g_WorldMap.FindEventAt(x, y));
        g_WorldMap.PlaceEvent(m_WorkEvent, x, y);
        state.m_pClickedEvent = nullptr;
        Modified() = 1;
        break;
    case 40028:
        m_WorkEvent.SetDefaults();
        // The cell is filled in before the dialog opens on the event; the map receives it only if
        // the dialog is accepted.
        m_WorkEvent.m_nX = x;
        m_WorkEvent.m_nY = y;
        if (g_EditConfig.m_bEventAutoWorldNo)
            g_WorldMap.AssignWorldNumbers(m_WorkEvent, g_WorldMap.FindEventAt(x, y));
        if (EditEvent(m_WorkEvent))
            g_WorldMap.PlaceEvent(m_WorkEvent, x, y);
        state.m_pClickedEvent = nullptr;
        Modified() = 1;
        break;
    case 40043:
        if (clicked) {
            PushUndo();
            // Goes by the cell, where the cut above removes just the clicked event.
            g_WorldMap.RemoveEventsAt(x, y);
            state.m_pClickedEvent = nullptr;
            Modified() = 1;
        }
        break;
    // Ids not handled here leave before the pop, so they do not consume the entry pushed for the
    // popup.
    default: return;
    }
    g_CursorState.Pop(kPopCarry);
}

void cWorldMapWindow::Draw()
{
    if (!m_hWnd || !m_bInitialized)
        return;
    cDib& surface = m_Picture.m_Dib;
    DrawBackground(surface);
    DrawChips(surface);
    DrawEvents(surface);
    DrawGrid(surface, m_View.width, m_View.height);
    DrawCursor(surface);
    PresentView(m_Picture, m_hStatus);
}

void cWorldMapWindow::DrawBackground(cDib& surface)
{
    surface.Clear(ProjectColour(g_WorldMap.m_nBackColor));
    // The source offset follows the scroll position, so the picture moves with the chips: 3 cells
    // scrolled start it 96 dots in.
    if (g_WorldMap.m_bUseBackImage)
        surface.Blt(0, 0, m_View.width, m_View.height, g_EditorPictures[kWorldBackPicture], m_nScrollX * kWorldMapViewCell,
                    m_nScrollY * kWorldMapViewCell, 1);
}

// Only the cells in view are visited, one more row and column than fit.
void cWorldMapWindow::DrawChips(cDib& surface)
{
    const cDib& chips = g_EditorPictures[kWorldChipPicture];
    // Whole cells that fit. The loops run up to and including these counts to cover a cut-off cell
    // at the edge: a height of 100 gives 3, so rows 0 to 3 are drawn.
    const int rows = m_View.height / kWorldMapViewCell, columns = m_View.width / kWorldMapViewCell;
    for (int i = 0; i <= rows; ++i)
        for (int j = 0; j <= columns; ++j) {
            const int x = m_nScrollX + j, y = m_nScrollY + i;
            if (!InMap(x, y))
                continue;
            // A grid row takes 1 << m_nShift entries, which can be more than the map's width. With
            // a shift of 8, cell (5, 2) is entry 2 * 256 + 5 = 517.
            const int kind = g_WorldMap.m_vGrid.At((y << g_WorldMap.m_nShift) + x);
            // Cells without a valid chip kind show the background.
            if (kind < 0 || size_t(kind) >= g_WorldMap.m_vChips.size())
                continue;
            // The chip picture holds five graphics a row: graphic 7 is column 2, row 1, so it is
            // copied from (64, 32).
            const int g = g_WorldMap.m_vChips.At(kind).m_nGraphic;
            surface.Blt(j * kWorldMapViewCell, i * kWorldMapViewCell, kWorldMapViewCell, kWorldMapViewCell, chips, g % kWorldMapViewChipsPerRow * kWorldMapViewCell, g / kWorldMapViewChipsPerRow * kWorldMapViewCell, 1);
        }
}

// Marks each event that has pages by its first page. Events outside the view are visited as well.
void cWorldMapWindow::DrawEvents(cDib& surface)
{
    const cDib& pictures = g_EditorPictures[kWorldEventPicture];
    surface.SetPen(PS_SOLID, 1, kEventFrameColor);
    for (const cEdWorldEvent& event : g_WorldMap.m_vEvents) {
        if (event.m_vPages.empty())
            continue;
        const cEdWorldEventPage& page = event.m_vPages[0];
        // Puts the mark near the cell's top right corner: it covers dots 15 to 30 across and 1 to
        // 16 down.
        const int px = (event.m_nX - m_nScrollX) * kWorldMapViewCell + 15, py = (event.m_nY - m_nScrollY) * kWorldMapViewCell + 1;
        // The graphic chooses the row of the picture; events with a world number use the left
        // column, the others the second.
        surface.StretchBlt(px, py, kEventMark, kEventMark, pictures, page.m_nWorldNumber ? 0 : kWorldMapViewCell,
                           page.m_nGraphic * kWorldMapViewCell, kWorldMapViewCell, kWorldMapViewCell, 0);
        surface.Rect(px, py, kEventMark, kEventMark);
        if (page.m_nType != kWorldEventWorld || page.m_nWorldNumber == 0)
            continue;
        char number[16];
        std::snprintf(number, sizeof number, "%d", page.m_nWorldNumber);
        const int digits = int(std::strlen(number));
        // Longer numbers start further left, so that they stay near the mark: 7 starts at px + 4,
        // 12 at px and 123 at px - 8.
        const int tx = digits == 1 ? px + 4 : digits == 2 ? px : px - 8;
        surface.TextOut(tx, py, number, kNumberColor, TRANSPARENT);
    }
    surface.ResetPen();
}

void cWorldMapWindow::DrawCursor(cDib& surface)
{
    const cWorldMapEditState& state = g_WorldMapEditState;
    const int x = Cursor().m_nValue[0], y = Cursor().m_nValue[1];
    surface.SetPen(PS_SOLID, 2, state.m_nPickState == 1 ? kPickColor : kCursorColor);
    // Outside a pick the frame shows the brush, with its top left cell at the cursor.
    if (state.m_nPickState == 0) {
        surface.Rect((x - m_nScrollX) * kWorldMapViewCell, (y - m_nScrollY) * kWorldMapViewCell, state.m_nBrushWidth * kWorldMapViewCell,
                     state.m_nBrushHeight * kWorldMapViewCell);
    } else if (state.m_bDragging) {
        // The drag can run in any direction, so the smaller coordinate gives the corner, and both
        // end cells count. From column 5 back to column 3 the frame starts at 3 and is 3 cells
        // wide.
        const int left = std::min(x, state.m_nPickStartX), top = std::min(y, state.m_nPickStartY);
        surface.Rect((left - m_nScrollX) * kWorldMapViewCell, (top - m_nScrollY) * kWorldMapViewCell,
                     (std::abs(x - state.m_nPickStartX) + 1) * kWorldMapViewCell, (std::abs(y - state.m_nPickStartY) + 1) * kWorldMapViewCell);
    }
    surface.ResetPen();
}
