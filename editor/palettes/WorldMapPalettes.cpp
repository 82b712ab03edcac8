// The world map editor's map chip palette and event palette.
#include "editor/palettes/WorldMapPalettes.h"

#include "base/ReportLog.h"
#include "common/InputDialogs.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"
#include "editor/app/WorldMapEditState.h"
#include "editor/controls/ListRowTexts.h"
#include "editor/palettes/WorldMapWindow.h"
#include "records/ProjectPaths.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdio>

// Runs the two palettes from which the world map editor takes its brush. Both write their choice
// to g_WorldMapEditState: a click in the chip palette sets a single chip, and the event palette
// copies the event of its current row there. Both open at the place kept in g_EditConfig, or
// beside another window when none is stored, and store their place when destroyed. Events are
// edited through the map window, and the list is brought in line afterwards.
cMapChipPaletteWindow* cMapChipPaletteWindow::s_lpInstance = nullptr;
cEventPaletteWindow* cEventPaletteWindow::s_lpInstance = nullptr;

namespace {

constexpr int kWorldMapPalettesCell = 32;
constexpr int kChipsPerRow = 5;
constexpr int kChipRowsShown = 2;
// The full view is 5 * 32 = 160 pixels wide and 2 * 32 = 64 high.
constexpr int kChipViewWidth = kChipsPerRow * kWorldMapPalettesCell;
constexpr int kChipViewHeight = kChipRowsShown * kWorldMapPalettesCell;
constexpr int kChipBackColor = 53;
constexpr COLORREF kSelectionColor = RGB(127, 0, 255);
constexpr int kStatusBarId = 1;
constexpr int kWorldMapPalettesListAccelerators = 108;
constexpr int kWorldMapPalettesListPopupMenu = 115;
constexpr WORD kInsertPopupCommand = 40042;
const char* const kEditConfigPath = ProjectPaths[kPathEditConfig];

// Stores the window's place in its configuration entry and saves the configuration.
void StorePlacement(HWND hwnd, int slot)
{
    RECT window, client;
    // A minimised window does not report its normal place, so the entry stored earlier is kept.
    if (!::GetWindowRect(hwnd, &window) || !::GetClientRect(hwnd, &client) || IsIconic(hwnd))
        return;
    // The position is that of the whole window but the measure is that of the client area; the
    // chip palette's constructor reads them the same way.
    g_EditConfig.m_WindowPos[slot].Set(window.left, window.top, client.right - client.left,
                                       client.bottom - client.top);
    // A failed save is only logged, and the new place stays in g_EditConfig.
    if (!g_EditConfig.Save(kEditConfigPath))
        ReportLogPrintf("%s の保存に失敗", kEditConfigPath);
}

// The right edge of a window and its top, where a palette opens beside it.
POINT BesideWindow(HWND hwnd)
{
    // A window whose right edge is 500 and top 40 gives the point 500, 50. Without a window the
    // zeros give 0, 10.
    RECT placed = {0, 0, 0, 0};
    if (hwnd)
        ::GetWindowRect(hwnd, &placed);
    return {placed.right, placed.top + 10};
}

} // namespace

cMapChipPaletteWindow::cMapChipPaletteWindow(cWorldMapWindow& owner, cWndManager* manager)
    : DLG_CLASS(kChipPaletteDialogId, &owner, 1, manager)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    const cEdWindowPos& saved = g_EditConfig.m_WindowPos[WINDOW_MAP_CHIPS];
    // The full height is set first, so a window without a usable stored size opens with both rows.
    SetChipViewHeight(kChipViewHeight);
    if (saved.m_bStored && saved.m_nWidth > 0 && saved.m_nHeight > 0) {
        // The stored measure is the client size; the view it leaves is what creation takes.
        m_rcClient = {0, 0, saved.m_nWidth, saved.m_nHeight};
        CalcFrame();
        // The view is held between one row and two: a height of 10 becomes 32 and a height of 200
        // becomes 64.
        SetChipViewHeight(std::clamp(m_View.height, kWorldMapPalettesCell, kChipViewHeight));
    }
    const POINT beside = BesideWindow(owner.m_hWnd);
    // The place needs only the stored mark, while the size above must also be positive.
    m_nPosX = saved.m_bStored ? saved.m_nX : beside.x;
    m_nPosY = saved.m_bStored ? saved.m_nY : beside.y;
}

cMapChipPaletteWindow::~cMapChipPaletteWindow()
{
    // The window goes while s_lpInstance still names this object and its DlgProc can still run, so
    // that WM_DESTROY arrives there and the placement is stored. The pointer is therefore cleared
    // afterwards.
    if (m_hWnd)
        Destroy();
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

void cMapChipPaletteWindow::SetChipViewHeight(int viewHeight)
{
    // The width is the same for the opening, smallest and largest view, so only the height can be
    // changed by dragging.
    SetCreateParams(kChipViewWidth, viewHeight, kChipViewWidth, kWorldMapPalettesCell, kChipViewWidth, kChipViewHeight,
                    WS_POPUP | WS_CAPTION | WS_THICKFRAME, 0, 0, 1, 0, kBuiltInVBar);
}

INT_PTR CALLBACK cMapChipPaletteWindow::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cMapChipPaletteWindow::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    // The picture is made for the full 160 by 64 pixels and its control then fitted to the current
    // view; WM_SIZE only has to fit the control again.
    m_Picture.Attach(this, {kWorldMapViewId, kChipViewWidth, kChipViewHeight});
    if (m_Picture.m_hWnd)
        SetWindowPos(m_Picture.m_hWnd, nullptr, m_View.left, m_View.top, m_View.width, m_View.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    // The zero size is enough, since a status bar works out its own size and place at the bottom
    // of its parent.
    m_hStatus = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | CCS_BOTTOM, 0, 0, 0, 0, m_hWnd,
                                reinterpret_cast<HMENU>(kStatusBarId), m_hInst, nullptr);
    // In simple mode the bar shows one text without parts, the one Draw sets.
    if (m_hStatus)
        SendMessageA(m_hStatus, SB_SIMPLE, TRUE, 0);
    SetScrollRange();
    DataToCtrlAll();
    m_bInitialized = 1;
}

void cMapChipPaletteWindow::SetScrollRange()
{
    const int kinds = int(g_WorldMap.m_vChips.size());
    // Rounding up keeps a last row that is not full: 11 kinds give (11 + 4) / 5 = 3 rows, and the
    // range ends at row 2.
    const int rows = (kinds + kChipsPerRow - 1) / kChipsPerRow;
    m_VScroll.SetRange(0, std::max(0, rows - 1));
    // The page is the number of whole rows in view and at least 1, even when the view is lower
    // than a row.
    m_VScroll.SetPage(std::max(1, m_View.height / kWorldMapPalettesCell));
    // A new range or page can move the position, so it is read back.
    m_nFirstRow = m_VScroll.GetPos();
}

int cMapChipPaletteWindow::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The base class goes first, because the cases below use the view, scroll position and mouse
    // position it keeps.
    const int handled = WndProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        // The window still exists during WM_DESTROY, so its rectangles can still be read.
        StorePlacement(hwnd, WINDOW_MAP_CHIPS);
        return 1;
    case WM_SIZE:
        if (m_Picture.m_hWnd)
            SetWindowPos(m_Picture.m_hWnd, nullptr, m_View.left, m_View.top, m_View.width, m_View.height,
                         SWP_NOZORDER | SWP_NOACTIVATE);
        SetScrollRange();
        break;
    case WM_VSCROLL: m_nFirstRow = m_VScroll.GetPos(); break;
    case WM_CLOSE: return 1;
    case WM_MOUSEMOVE: break;
    case WM_LBUTTONDOWN: ChooseAt(m_Mouse.m_nX, m_Mouse.m_nY); break;
    default:
        // A message nobody handled returns 0 and causes no redraw.
        if (!handled)
            return 0;
        break;
    }
    if (m_hWnd)
        Draw();
    return 1;
}

// The row offset of the scroll position counts, so that every kind can be chosen.
void cMapChipPaletteWindow::ChooseAt(int x, int y)
{
    // Division rounds towards zero, so without this test a click at x -5 would count as column 0.
    if (x < 0 || y < 0)
        return;
    // With first row 3, a click at 70, 40 is column 2 of the second row shown: 2 + (1 + 3) * 5 =
    // 22.
    g_WorldMapEditState.SetSingleBrush(x / kWorldMapPalettesCell + (y / kWorldMapPalettesCell + m_nFirstRow) * kChipsPerRow);
    Draw();
}

void cMapChipPaletteWindow::Draw()
{
    if (!m_hWnd || !m_bInitialized)
        return;
    cDib& surface = m_Picture.m_Dib;
    const cDib& chips = g_EditorPictures[kWorldChipPicture];
    const int kinds = int(g_WorldMap.m_vChips.size());
    surface.Clear(ProjectColour(kChipBackColor));
    for (int row = 0; row < kChipRowsShown; ++row)
        for (int column = 0; column < kChipsPerRow; ++column) {
            const int k = (m_nFirstRow + row) * kChipsPerRow + column;
            // This leaves only the current row, but the rows after it start at higher numbers and
            // stop at their first cell.
            if (k >= kinds)
                break;
            const int g = g_WorldMap.m_vChips.At(k).m_nGraphic;
            // The picture also has five chips in a row: graphic 12 lies at column 2, row 2, which
            // is x 64, y 64.
            surface.Blt(column * kWorldMapPalettesCell, row * kWorldMapPalettesCell, kWorldMapPalettesCell, kWorldMapPalettesCell, chips, g % kChipsPerRow * kWorldMapPalettesCell,
                        g / kChipsPerRow * kWorldMapPalettesCell, 1);
        }
    const int selection = g_WorldMapEditState.m_nSelect;
    if (selection != -1) {
        surface.SetPen(PS_SOLID, 2, kSelectionColor);
        // The frame moves with the scrolling: chip 12 with first row 1 is framed at x 64, y 32. A
        // chip scrolled out of view gets a place outside the surface.
        surface.Rect(selection % kChipsPerRow * kWorldMapPalettesCell, (selection / kChipsPerRow - m_nFirstRow) * kWorldMapPalettesCell, kWorldMapPalettesCell, kWorldMapPalettesCell);
        surface.ResetPen();
    }
    if (m_Picture.m_hCtrlDC)
        BitBlt(m_Picture.m_hCtrlDC, 0, 0, surface.GetWidth(), surface.GetHeight(), surface.GetDC(), 0, 0, SRCCOPY);
    if (!m_hStatus)
        return;
    std::string text;
    // The event palette writes m_nSelect too, so it may be no valid chip number. The text then
    // stays empty and clears the one shown before.
    if (selection >= 0 && selection < kinds) {
        char line[128];
        // A long name is cut to fit the 128 bytes, terminating zero included.
        std::snprintf(line, sizeof line, "%d : %s", selection, g_WorldMap.m_vChips.At(selection).m_strName.c_str());
        text = line;
    }
    // Part 255 is the text of a status bar in simple mode.
    SendMessageA(m_hStatus, SB_SETTEXTA, 255, reinterpret_cast<LPARAM>(text.c_str()));
}

cEventPaletteWindow::cEventPaletteWindow(cWorldMapWindow& owner, cWndManager* manager)
    : DLG_CLASS(kEventPaletteDialogId, &owner, 1, manager), m_lpMapWindow(&owner)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    // The list works directly on the map's event palette and has no edit buffer; the event dialog
    // does the editing.
    m_List.m_Param.Set(kEventTemplateListId, nullptr, &g_WorldMap.m_vEventPalette, nullptr, 1,
                       &NameRowText<cEdWorldEvent>, 1, 1, 99, 0, 1, 0);
    m_vChecks.Resize(3, CtrlBinding<CTRL_CHECK_CLASS<int32_t>>());
    // The checks are bound to the configuration itself, so the next save takes them along.
    m_vChecks.At(0).m_Param.Set(kEventEditPlacedCheck, &g_EditConfig.m_bEventEditPlaced);
    m_vChecks.At(1).m_Param.Set(kEventEditBeforeCheck, &g_EditConfig.m_bEventEditBeforePlace);
    m_vChecks.At(2).m_Param.Set(kEventAutoNumberCheck, &g_EditConfig.m_bEventAutoWorldNo);
    m_vButtons.Resize(1, CtrlBinding<CTRL_BUTTON_CLASS>());
    m_vButtons.At(0).m_Param.Set(kEventCountButton);
    const cEdWindowPos& saved = g_EditConfig.m_WindowPos[WINDOW_EVENTS];
    // The stage edit window may be absent, which BesideWindow allows for.
    const POINT beside = BesideWindow(g_pStageEditWindow ? g_pStageEditWindow->m_hWnd : nullptr);
    m_nPosX = saved.m_bStored ? saved.m_nX : beside.x;
    m_nPosY = saved.m_bStored ? saved.m_nY : beside.y;
}

cEventPaletteWindow::~cEventPaletteWindow()
{
    // The window is destroyed before the pointer is cleared, for the same reason as in the chip
    // palette.
    if (m_hWnd)
        Destroy();
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cEventPaletteWindow::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cEventPaletteWindow::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    if (HWND picture = GetDlgItem(m_hWnd, kWorldMapViewId))
        ShowWindow(picture, SW_HIDE);
    AddCtrl(m_List);
    AddCtrls(m_vChecks);
    AddCtrls(m_vButtons);
    CTRL_LIST_CLASS<cEdWorldEvent>& list = m_List.m_Ctrl;
    list.SetAccelerators(kWorldMapPalettesListAccelerators, 40009, 40001, 40007, 0, 0, 0, 40032);
    list.SetPopupMenu(kWorldMapPalettesListPopupMenu, 40038, 40039, 40040, 0, 0, 0, 40043);
    // The row noted by SyncSelection is taken up again when the palette is reopened; a noted -1
    // becomes row 0.
    list.ResetSelection(std::max(0, int(g_WorldMapEditState.m_nListRow)), 1);
    list.Refill();
    DataToCtrlAll();
    // The list must be filled by now, since the brush is taken from its current row.
    SyncSelection();
    m_bInitialized = 1;
}

int cEventPaletteWindow::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    const int handled = WndProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_CONTEXTMENU:
        if (m_bInitialized)
            m_List.m_Ctrl.PopupAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 1;
    case WM_DESTROY:
        StorePlacement(hwnd, WINDOW_EVENTS);
        return 1;
    case WM_CLOSE: return 1;
    default: return handled;
    }
}

void cEventPaletteWindow::SyncSelection()
{
    cWorldMapEditState& state = g_WorldMapEditState;
    CTRL_LIST_CLASS<cEdWorldEvent>& list = m_List.m_Ctrl;
    state.m_nListRow = list.GetCurSel();
    const int index = list.GetCurIndex();
    // Without a current event the brush is emptied to 0 by 0, so that no earlier template stays
    // chosen.
    if (index < 0) {
        state.m_nSelect = -1;
        state.m_nBrushWidth = state.m_nBrushHeight = 0;
    } else {
        state.m_nSelect = index;
        // The state holds a copy, so a change to the palette's event reaches the brush only
        // through another call of this method.
        state.m_TemplateEvent = g_WorldMap.m_vEventPalette.At(index);
        state.m_nBrushWidth = state.m_nBrushHeight = 1;
    }
    g_EditState.g_bWorldMapModified = 1;
}

void cEventPaletteWindow::Refresh()
{
    // Filling the rows again is followed by putting the selection back.
    m_List.m_Ctrl.Refill();
    m_List.m_Ctrl.RestoreSel();
}

void cEventPaletteWindow::SetListClipboard(const cEdWorldEvent& event)
{
    // The clipboard then holds just this event; OnCommand passes events the other way, from the
    // list to the map editor.
    m_List.m_Ctrl.m_vClipboard.clear();
    m_List.m_Ctrl.m_vClipboard.push_back(event);
}

void cEventPaletteWindow::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CanCommand())
        return;
    DLG_CLASS::OnCommand(wParam, lParam);
    CTRL_LIST_CLASS<cEdWorldEvent>& list = m_List.m_Ctrl;
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (id == kEventTemplateListId && code == LBN_SELCHANGE) {
        list.OnSelChange();
        SyncSelection();
    } else if ((id == kEventTemplateListId && code == LBN_DBLCLK) || (id == kEventEditButton && code == BN_CLICKED)) {
        EditCurrent();
    } else if ((id == kEventInsertButton && code == BN_CLICKED) || id == kInsertPopupCommand) {
        // The popup's insert command is caught before the list can see it, so that the new event
        // opens in the dialog. OnCreate accordingly gives the list 0 where the world event
        // dialog's list has 40042.
        InsertAndEdit();
    } else if (id == kEventDeleteButton && code == BN_CLICKED) {
        list.Delete(-1, 0);
        SyncSelection();
    } else if (id == kEventCountButton && code == BN_CLICKED) {
        AskCount();
    } else if ((id == kEventEditPlacedCheck || id == kEventEditBeforeCheck || id == kEventAutoNumberCheck) &&
               code == BN_CLICKED) {
        // Only the check that was clicked is copied into the configuration.
        for (int i = 0; i < int(m_vChecks.size()); ++i)
            if (m_vChecks.At(i).m_Param.m_wId == id)
                m_vChecks.At(i).m_Ctrl.CtrlToData();
    } else if (list.OnCommand(wParam) || list.OnPopupCommand(wParam)) {
        SyncSelection();
        const bool copied = id == 40001 || id == 40039 || id == 40009 || id == 40038;
        // The first event of the list's clipboard becomes the map editor's clipboard event too.
        // With no current event or an empty clipboard the former one stays.
        if (copied && list.GetCurIndex() >= 0 && !list.m_vClipboard.empty()) {
            g_WorldMapEditState.m_bClipboardValid = 1;
            g_WorldMapEditState.m_ClipboardEvent = list.m_vClipboard.At(0);
        }
    }
    RedrawList();
}

// The event dialog on the template of the current row; OK shows the list again.
void cEventPaletteWindow::EditCurrent()
{
    CTRL_LIST_CLASS<cEdWorldEvent>& list = m_List.m_Ctrl;
    const int index = list.GetCurIndex();
    if (index < 0)
        return;
    list.m_nLastOp = kListEdit;
    // The dialog keeps a pointer to this element until it ends, so the palette's vector must not
    // grow or shrink meanwhile.
    if (m_lpMapWindow->EditEvent(g_WorldMap.m_vEventPalette.At(index), &list))
        Refresh();
    // Called after Cancel as well; after OK it brings the edited event into the brush.
    SyncSelection();
}

// A default template at the current row and the event dialog on it; Cancel takes it out again.
void cEventPaletteWindow::InsertAndEdit()
{
    CTRL_LIST_CLASS<cEdWorldEvent>& list = m_List.m_Ctrl;
    // When the list inserts nothing there is no event to edit or take out again.
    if (!list.InsertNew())
        return;
    const int index = list.GetCurIndex();
    if (index >= 0 && m_lpMapWindow->EditEvent(g_WorldMap.m_vEventPalette.At(index), &list)) {
        Refresh();
        SyncSelection();
        return;
    }
    list.Delete(list.m_nCurRow, 1);
    Refresh();
}

void cEventPaletteWindow::AskCount()
{
    int count = int(g_WorldMap.m_vEventPalette.size());
    CTRL_CLASS* anchor = FindCtrl(m_vButtons, kEventCountButton);
    // The box starts with the present count and accepts 1 to 99; cancelling changes nothing.
    if (!InputValue(this, m_lpWndManager, &count, 1, 99, "データ数", anchor, 0))
        return;
    m_List.m_Ctrl.SetCount(count);
    // Going from 10 events to 4 can remove the chosen row, so the brush is taken again from the
    // row now current.
    SyncSelection();
}
