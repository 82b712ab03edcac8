// The display-mode question at start-up.
#include "game/app/DisplayModeDialog.h"

#include "game/records/BootData.h"

namespace {

// Settles whether the game draws with Direct3D or DirectDraw. ChooseDrawBackEnd takes a fixed
// setting directly, or else loads the boot record and, unless that hides the question, runs the
// dialog on it. The dialog's controls are bound to the record's fields, and starting writes them
// back and saves them.
enum : WORD { kStart = 1000, kStop = 1001, kDirect3D = 1002, kDirectDraw = 1003, kHide = 1004 };

// The dialog's top-left corner from the parent's: the dialog sits over the middle of the
// 640 × 480 window, and the cursor offset lands on the start button.
constexpr int kOffsetX = 320 - 187;
constexpr int kOffsetY = 240 - 136;
constexpr double kCursorX = 181.9;
constexpr double kCursorY = 198.9;

// Without a parent the origin is (0, 0), which puts the dialog at (133, 104).
POINT ParentOrigin(WND_CLASS* parent)
{
    POINT origin = {0, 0};
    if (parent)
        parent->GetWindowPos(&origin);
    return origin;
}

} // namespace

DisplayModeDialog* DisplayModeDialog::s_lpInstance = nullptr;

DisplayModeDialog::DisplayModeDialog(WND_CLASS* parent, cWndManager* manager, cBootData& boot, const char* title)
    : DLG_CLASS(kDisplayModeDialog, parent, 1, manager), m_Boot(boot), m_szTitle(title)
{
    // Set before the window exists, since StaticDlgProc routes creation messages through it.
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_vRadios.Resize(2, CtrlBinding<CTRL_RADIO_CLASS<int32_t>>());
    m_vRadios.At(0).m_Param.Set(kDirect3D, &m_Boot.m_nDrawMode, 1);
    m_vRadios.At(1).m_Param.Set(kDirectDraw, &m_Boot.m_nDrawMode, 0);
    m_vChecks.Resize(1, CtrlBinding<CTRL_CHECK_CLASS<int32_t>>());
    m_vChecks.At(0).m_Param.Set(kHide, &m_Boot.m_bHideDialog);

    const POINT origin = ParentOrigin(parent);
    m_nPosX = origin.x + kOffsetX;
    m_nPosY = origin.y + kOffsetY;
    // The cast drops the fraction: a parent at (100, 50) puts the dialog at (233, 154) and the
    // cursor at (414, 352).
    SetCursorPos(static_cast<int>(m_nPosX + kCursorX), static_cast<int>(m_nPosY + kCursorY));
}

INT_PTR CALLBACK DisplayModeDialog::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

int DisplayModeDialog::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
}

void DisplayModeDialog::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    SetWindowTextA(m_hWnd, m_szTitle ? m_szTitle : "");
    AddCtrls(m_vRadios);
    AddCtrls(m_vChecks);
    DataToCtrlAll();
    m_bInitialized = 1;
}

void DisplayModeDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    switch (LOWORD(wParam)) {
    case kStart:
        // The controls are read into the record before it is saved; otherwise the file would keep
        // the previous choice.
        CtrlToDataAll();
        SaveBootFile(m_Boot);
        End(IDOK);
        return;
    case kStop:
        End(0);
        return;
    default:
        DLG_CLASS::OnCommand(wParam, lParam);
    }
}

bool ChooseDrawBackEnd(int iniDirect3D, WND_CLASS* parent, cWndManager* manager, cBootData& boot,
                       const char* title, int& direct3D)
{
    // A setting of 0 or 1 decides without reading the boot file. Stopping the dialog returns false
    // and leaves direct3D unchanged.
    if (iniDirect3D < 2) {
        direct3D = iniDirect3D;
        return true;
    }
    LoadBootFile(boot);
    if (!boot.m_bHideDialog) {
        DisplayModeDialog dialog(parent, manager, boot, title);
        if (dialog.DoModal(0) != IDOK)
            return false;
    }
    // A stored mode other than 1 selects DirectDraw.
    direct3D = boot.m_nDrawMode == 1;
    return true;
}
