// The cell picker.
#include "editor/palettes/GraphicPicker.h"

#include "common/MessageBoxes.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/EditorPictures.h"

#include <windowsx.h>

#include <new>

namespace {
// Runs a modal picture sheet on which one 32-pixel cell is chosen with a click. PickGraphic makes
// the dialog and waits in DoModal, while StaticDlgProc finds the dialog through s_lpInstance and
// passes its messages to DlgProc. DlgProc redraws the sheet with a frame at the mouse and turns a
// click into a number stored through the caller's pointer. Framing and clicking both use
// PickerCellAt, so the cell framed and the cell returned are numbered alike.
constexpr int kCell = 32;
constexpr int kCellsPerColumn = 15;
constexpr int kObjectKindOwnBitmap = 4;
}

int PickerCellAt(int x, int y)
{
    // A click beside the sheet would name a cell that does not exist.
    if (x < 0 || y < 0 || x >= kPickerWidth || y >= kPickerHeight)
        return -1;
    // The division by kCell must come before the multiplication, to drop the offset inside the
    // cell: (70, 40) gives 70 / 32 = 2, 2 * 15 = 30, plus 40 / 32 = 1, cell 31. The last cell is 7
    // * 15 + 14 = 119.
    return x / kCell * kCellsPerColumn + y / kCell;
}

int PickGraphic(int16_t* result, int sheet, WND_CLASS* owner, CTRL_CLASS* anchor)
{
    cGraphicPickerDlg* picker =
        new (std::nothrow) cGraphicPickerDlg(anchor, 1, kGraphicPickerId, owner, 1, &g_WndManager, result, sheet);
    if (!picker) {
        OutOfMemory();
        return 0;
    }
    int picked = picker->DoModal(0);
    delete picker;
    return picked == 1;
}

int PickGraphicByKind(int16_t* result, int kind, WND_CLASS* owner, CTRL_CLASS* anchor)
{
    // Tested before the kind is used as a sheet number, because sheet 4 is the marks and would be
    // shown for a bitmap of the character's own.
    if (kind == kObjectKindOwnBitmap)
        return 0;
    return PickGraphic(result, kind, owner, anchor);
}

cGraphicPickerDlg* cGraphicPickerDlg::s_lpInstance = nullptr;

cGraphicPickerDlg::cGraphicPickerDlg(CTRL_CLASS* anchor, int center, WORD resourceId, WND_CLASS* owner, int kind,
                                     cWndManager* manager, int16_t* result, int sheet)
    : DLG_CLASS(anchor, center, resourceId, owner, kind, manager), m_lpResult(result), m_nSheet(sheet)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_View.m_Param.Set(kGraphicPickerView, kPickerWidth, kPickerHeight);
}

cGraphicPickerDlg::~cGraphicPickerDlg()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cGraphicPickerDlg::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cGraphicPickerDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    AddCtrl(m_View);
    // The view sits at the client origin, so client coordinates of the dialog, used for clicks and
    // for the frame, are also those of the sheet.
    SetWindowPos(m_View.m_Ctrl.m_hWnd, nullptr, 0, 0, kPickerWidth, kPickerHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    // The view is exactly the sheet.
    RECT frame = {0, 0, kPickerWidth, kPickerHeight};
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrA(m_hWnd, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrA(m_hWnd, GWL_EXSTYLE)));
    SetWindowPos(m_hWnd, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    DataToCtrlAll();
    m_bInitialized = 1;
}

int cGraphicPickerDlg::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    int result = WndProc(hwnd, msg, wParam, lParam);
    if (msg == WM_DESTROY)
        return result;
    // Drawn after nearly every message, which is what makes the frame follow the mouse without a
    // handler for its moves.
    Draw();
    if (msg == WM_LBUTTONDOWN) {
        int cell = PickerCellAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // A click outside the cells is swallowed and the picker stays open.
        if (cell < 0)
            return 1;
        *m_lpResult = int16_t(cell);
        End(1);
        return 1;
    }
    if (msg == WM_CLOSE) {
        End(0);
        return 1;
    }
    return result;
}

void cGraphicPickerDlg::Draw()
{
    CTRL_PICTURE_CLASS& view = m_View.m_Ctrl;
    cDib& surface = view.m_Dib;
    if (!m_bInitialized || !view.m_hCtrlDC || !surface.GetDC())
        return;
    // Black remains where no sheet is drawn, and the previous frame is wiped.
    surface.Clear(RGB(0, 0, 0));
    if (m_nSheet >= 0 && m_nSheet < kPickerSheets) {
        const cDib& sheet = g_EditorPictures[kComposedBlocks + m_nSheet];
        if (sheet.GetDC())
            surface.Blt(0, 0, sheet.GetWidth(), sheet.GetHeight(), sheet, 0, 0, 1);
    }
    POINT mouse;
    GetCursorPos(&mouse);
    ScreenToClient(m_hWnd, &mouse);
    m_nCell = PickerCellAt(mouse.x, mouse.y);
    if (m_nCell >= 0) {
        // PickerCellAt in reverse: cell 31 is column 2, row 1, so its corner is (64, 32).
        const int x = kCell * (m_nCell / kCellsPerColumn), y = kCell * (m_nCell % kCellsPerColumn);
        surface.FillRect(x, y, kCell, 2, RGB(255, 255, 255));
        surface.FillRect(x, y + kCell - 2, kCell, 2, RGB(255, 255, 255));
        surface.FillRect(x, y, 2, kCell, RGB(255, 255, 255));
        surface.FillRect(x + kCell - 2, y, 2, kCell, RGB(255, 255, 255));
    }
    BitBlt(view.m_hCtrlDC, 0, 0, kPickerWidth, kPickerHeight, surface.GetDC(), 0, 0, SRCCOPY);
}
