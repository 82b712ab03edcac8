// Dialogs: creation from resources, modal and modeless runs, routing to controls, scrolling.
#include "common/Dlg.h"

#include <algorithm>
#include <vector>

#include <prsht.h>

#include "common/ControlNotices.h"
#include "common/MessageBoxes.h"
#include "common/WndManager.h"
#include "common/WndSubclass.h"

namespace {
const char kDlgProperty[] = "DLG_CLASS";
constexpr WORD kCancelButton = 1001;
WORD g_wHScrollId = 0;
WORD g_wVScrollId = 0;
AutoScrollCounters g_AutoScroll;
// A command of a dialog being handled, with what its control or its handlers said of it: open (the
// notice decides), an edit or none. The commands being handled on the thread, innermost last; a
// command sent while another is handled has a frame of its own, so that no verdict passes from one
// command to another. A dialog deleted by its own command leaves its frames without a dialog.
enum { kVerdictOpen, kVerdictEdit, kVerdictNoEdit };
struct CommandFrame {
    const DLG_CLASS* m_lpDialog;
    int m_nVerdict;
};
std::vector<CommandFrame> g_vCommands;

// The innermost command of the dialog being handled; null outside its commands.
CommandFrame* CommandOf(const DLG_CLASS* dialog)
{
    for (auto frame = g_vCommands.rbegin(); frame != g_vCommands.rend(); ++frame)
        if (frame->m_lpDialog == dialog)
            return &*frame;
    return nullptr;
}

void SetVerdict(const DLG_CLASS* dialog, int verdict)
{
    if (CommandFrame* frame = CommandOf(dialog))
        frame->m_nVerdict = verdict;
}

// The keyboard hook posts a copy of every key typed into a control to the dialog window itself,
// after the key went to the control. IsDialogMessage decides on Enter and Escape with the key the
// control received, asking that control whether it wants them (a text box that keeps returns, a
// list that is dropped down); taken as the dialog's own key, the copy would press OK or cancel
// whatever the control said. So the dialog wants a key-down addressed to itself while one of its
// controls has the focus: it reaches the dialog's key handlers and nothing more.
bool WantsHookedKey(HWND hwnd, LPARAM lParam)
{
    const MSG* message = reinterpret_cast<const MSG*>(lParam);
    if (!message || message->hwnd != hwnd || message->message != WM_KEYDOWN)
        return false;
    HWND focus = GetFocus();
    return focus && IsChild(hwnd, focus);
}

// When the dialog window itself takes the focus (at its first activation, or after the control
// that held it went), Windows hands the focus on to the first control with a plain SetFocus and
// leaves the default button as it was: a push button given the focus that way is not the default,
// so Enter on it goes to the dialog's default id (IDOK, which none of our dialogs handles) while
// Space presses it. Handed on as Tab hands it (WM_NEXTDLGCTL), the focused push button is the
// default one. A page's focus and default button are its sheet's.
void MakeFocusedButtonDefault(HWND hwnd)
{
    if (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD)
        return;
    HWND focus = GetFocus();
    if (!focus || GetParent(focus) != hwnd)
        return;
    if (SendMessageA(focus, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON)
        SendMessageA(hwnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(focus), TRUE);
}
}

DLG_CLASS::DLG_CLASS(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
{
    Setup(resourceId, owner, kind, manager);
}

DLG_CLASS::DLG_CLASS(int x, int y, WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : WND_CLASS(x, y)
{
    Setup(resourceId, owner, kind, manager);
}

DLG_CLASS::DLG_CLASS(CTRL_CLASS* anchor, int center, WORD resourceId, WND_CLASS* owner, int kind,
                     cWndManager* manager)
    : WND_CLASS(anchor, center)
{
    Setup(resourceId, owner, kind, manager);
}

DLG_CLASS::DLG_CLASS(WND_CLASS* placeWindow, int center, WORD resourceId, WND_CLASS* owner, int kind,
                     cWndManager* manager)
    : WND_CLASS(placeWindow, center)
{
    Setup(resourceId, owner, kind, manager);
}

DLG_CLASS::~DLG_CLASS()
{
    // A dialog object never outlives its registration (pages of a closed sheet are deleted with it).
    if (m_lpRegistered && m_lpWndManager)
        m_lpWndManager->RemoveWindow(m_lpRegistered);
    if (m_hWnd && FromWindow(m_hWnd) == this)
        RemovePropA(m_hWnd, kDlgProperty);
    for (CommandFrame& frame : g_vCommands)
        if (frame.m_lpDialog == this)
            frame.m_lpDialog = nullptr;
}

void DLG_CLASS::Setup(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
{
    m_nWndKind = kind;
    m_bInitialized = 0;
    m_bModeless = 0;
    m_nRunFlags = 0;
    m_bRefreshPending = 0;
    SetOwner(resourceId, owner, manager);
}

void DLG_CLASS::SetOwner(WORD resourceId, WND_CLASS* owner, cWndManager* manager)
{
    m_lpParentClass = owner;
    m_lpOldProc = nullptr;
    Init(resourceId, owner ? owner->m_hWnd : nullptr, manager);
}

void DLG_CLASS::SetBuiltInScrollIds(WORD horizontalId, WORD verticalId)
{
    g_wHScrollId = horizontalId;
    g_wVScrollId = verticalId;
}

AutoScrollCounters& DLG_CLASS::Counters() { return g_AutoScroll; }

DLG_CLASS* DLG_CLASS::FromWindow(HWND hwnd) { return static_cast<DLG_CLASS*>(GetPropA(hwnd, kDlgProperty)); }

INT_PTR DLG_CLASS::RouteDlgProc(DLG_CLASS* current, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS* self = FromWindow(hwnd);
    if (!self)
        self = current;
    if (!self)
        return FALSE;
    if (msg == WM_NCDESTROY) {
        // The window is gone; the object must not take its handle again.
        if (self->m_hWnd == hwnd)
            self->m_hWnd = nullptr;
        return FALSE;
    }
    if (msg != WM_COMMAND)
        return self->DlgProc(hwnd, msg, wParam, lParam);
    // The dialog may be gone when its command returns: nothing of it is touched afterwards.
    g_vCommands.push_back({self, self->VerdictOfControl(wParam, lParam)});
    const INT_PTR result =
        LOWORD(wParam) == IDCANCEL ? self->RouteCancel(hwnd, wParam, lParam) : self->DlgProc(hwnd, msg, wParam, lParam);
    g_vCommands.pop_back();
    return result;
}

// Our dialogs' cancel button is 1001, not the IDCANCEL that Windows sends for Escape (and for
// the close box of a dialog that leaves WM_CLOSE to it). A hidden or disabled cancel button is no
// cancel, and a modeless window without one is a tool window that Escape must not close.
int DLG_CLASS::RouteCancel(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    HWND button = GetDlgItem(hwnd, kCancelButton);
    if (button) {
        if (!IsWindowEnabled(button) || !(GetWindowLongPtrA(button, GWL_STYLE) & WS_VISIBLE))
            return DlgProc(hwnd, WM_COMMAND, wParam, lParam);
        return DlgProc(hwnd, WM_COMMAND, MAKEWPARAM(kCancelButton, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    }
    // Called directly, not sent: a dialog that leaves WM_CLOSE to Windows would get IDCANCEL again.
    if (!m_bModeless && (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_SYSMENU))
        return DlgProc(hwnd, WM_CLOSE, 0, 0);
    return DlgProc(hwnd, WM_COMMAND, wParam, lParam);
}

LRESULT CALLBACK DLG_CLASS::DlgSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_GETDLGCODE && WantsHookedKey(hwnd, lParam))
        return DLGC_WANTMESSAGE;
    DLG_CLASS* self = FromWindow(hwnd);
    WNDPROC old = self ? self->m_lpOldProc : reinterpret_cast<WNDPROC>(DefDlgProcA);
    if (msg == WM_NCDESTROY && self) {
        EndSubclass(hwnd, old, {kDlgProperty});
        self->m_lpOldProc = nullptr;
    }
    LRESULT result = CallWindowProcA(old, hwnd, msg, wParam, lParam);
    if (msg == WM_SETFOCUS)
        MakeFocusedButtonDefault(hwnd);
    return result;
}

int DLG_CLASS::DoModal(int flags)
{
    if (m_hWnd)
        return 0;
    End(0);
    m_bModeless = 0;
    m_nRunFlags = flags;
    if (m_lpWndManager && (flags & kRunHideOthers))
        m_lpWndManager->ShowAll(0);
    if (m_lpWndManager && (flags & kRunDisableOthers))
        m_lpWndManager->EnableAll(0);
    INT_PTR result = DialogBoxParamA(m_hInst, MAKEINTRESOURCEA(m_wResId), m_hParent, m_lpDlgProc, 0);
    m_hWnd = nullptr;
    RestoreOthers();
    if (result == -1)
        ReturnActivation(m_hParent);
    return int(result);
}

void DLG_CLASS::Create(int flags, int show)
{
    End(0);
    if (m_hWnd)
        return;
    m_bModeless = 1;
    m_nRunFlags = flags;
    if (m_lpWndManager && (flags & kRunHideOthers))
        m_lpWndManager->ShowAll(0);
    if (m_lpWndManager && (flags & kRunDisableOthers))
        m_lpWndManager->EnableAll(0);
    if (!CreateDialogParamA(m_hInst, MAKEINTRESOURCEA(m_wResId), m_hParent, m_lpDlgProc, 0)) {
        if (m_lpWndManager)
            m_lpWndManager->EnableAll(1);
        RestoreOthers();
        ReturnActivation(m_hParent);
        ReportNoResources();
        return;
    }
    Show(show);
}

int DLG_CLASS::DlgProcEndOnClose(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    int handled = WndProc(hwnd, msg, wParam, lParam);
    if (msg != WM_CLOSE)
        return handled;
    End(0);
    return 1;
}

int DLG_CLASS::EndOnOkCancel(WPARAM wParam, int okResult)
{
    switch (LOWORD(wParam)) {
    case 1000:
        CtrlToDataAll();
        End(okResult);
        return 1;
    case kCancelButton:
        End(0);
        return 1;
    default:
        return 0;
    }
}

void DLG_CLASS::End(int result)
{
    m_nResult = result;
    m_vCtrls.clear();
    if (!m_hWnd)
        return;
    // Windows hands the activation on while the dialog goes: the windows it disabled must be
    // enabled by then, or the owner is passed over and keeps no keyboard focus.
    RestoreOthers();
    if (!m_bModeless) {
        EndDialog(m_hWnd, result);
        return;
    }
    DestroyReturningActivation(m_hWnd, m_hParent);
}

void DLG_CLASS::Destroy()
{
    if (!m_bModeless || !m_hWnd)
        return;
    End(0);
    bool removed = m_lpWndManager && m_lpWndManager->RemoveWindow(m_lpRegistered ? m_lpRegistered : this);
    m_lpRegistered = nullptr;
    if (!removed)
        ErrorBox("ウインドウの破棄に失敗！");
}

void DLG_CLASS::RestoreOthers()
{
    const int flags = m_nRunFlags;
    m_nRunFlags = 0;
    if (!m_lpWndManager)
        return;
    if (flags & kRunHideOthers)
        m_lpWndManager->ShowAll(1);
    if (flags & kRunDisableOthers)
        m_lpWndManager->EnableAll(1);
}

void DLG_CLASS::DataToCtrlAll()
{
    ShowValues([this] {
        for (std::size_t i = 0; i < m_vCtrls.size(); ++i)
            m_vCtrls.At(int(i))->DataToCtrl();
    });
}

void DLG_CLASS::DataToCtrlAllBut(CTRL_CLASS* control)
{
    ShowValues([this, control] {
        for (std::size_t i = 0; i < m_vCtrls.size(); ++i)
            if (m_vCtrls.At(int(i))->m_wId != control->m_wId)
                m_vCtrls.At(int(i))->DataToCtrl();
    });
}

void DLG_CLASS::CtrlToDataAll()
{
    for (std::size_t i = 0; i < m_vCtrls.size(); ++i)
        m_vCtrls.At(int(i))->CtrlToData();
}

void DLG_CLASS::RedrawList()
{
    for (CTRL_CLASS* control : m_vCtrls)
        if (control->m_nType == kCtrlList)
            control->RestoreSel();
}

WORD DLG_CLASS::GetCtrlIdOfCommand(WPARAM wParam)
{
    WORD id = LOWORD(wParam);
    WORD code = HIWORD(wParam);
    for (CTRL_CLASS* control : m_vCtrls) {
        if (control->m_wId != id)
            continue;
        bool accepts = (control->m_nType == kCtrlButton && code == BN_CLICKED) ||
                       ((control->m_nType == kCtrlValueEdit || control->m_nType == kCtrlEditBox) && code == EN_UPDATE) ||
                       control->m_nType == kCtrlCheck ||
                       (control->m_nType == kCtrlCombo && code == CBN_SELCHANGE);
        if (accepts)
            return id;
    }
    return 0;
}

int DLG_CLASS::VerdictOfControl(WPARAM wParam, LPARAM lParam)
{
    HWND window = reinterpret_cast<HWND>(lParam);
    if (!window && HIWORD(wParam) == 1)
        window = cWndManager::AcceleratorControl();
    if (!window)
        return kVerdictOpen;
    for (CTRL_CLASS* control : m_vCtrls) {
        if (control->m_hWnd != window)
            continue;
        if (!control->m_bHoldsValues || control->ShowsBoundValue())
            return kVerdictNoEdit;
        break;
    }
    return kVerdictOpen;
}

bool DLG_CLASS::IsEditCommand(WPARAM wParam, LPARAM lParam) const
{
    if (!m_bInitialized || m_nShowingValues)
        return false;
    if (const CommandFrame* command = CommandOf(this); command && command->m_nVerdict != kVerdictOpen)
        return command->m_nVerdict == kVerdictEdit;
    char controlClass[32] = "";
    if (HWND control = reinterpret_cast<HWND>(lParam))
        GetClassNameA(control, controlClass, sizeof controlClass);
    return IsEditNotice(controlClass, HIWORD(wParam));
}

void DLG_CLASS::ChangedNothing() { SetVerdict(this, kVerdictNoEdit); }

void DLG_CLASS::ChangedData() { SetVerdict(this, kVerdictEdit); }

void DLG_CLASS::NoteCommand(WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd || !m_hPropSheet || !IsEditCommand(wParam, lParam))
        return;
    SendMessageA(m_hPropSheet, PSM_CHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void DLG_CLASS::OnCommand(WPARAM wParam, LPARAM)
{
    WORD id = LOWORD(wParam);
    WORD code = HIWORD(wParam);
    for (std::size_t i = 0; i < m_vCtrls.size(); ++i) {
        CTRL_CLASS* control = m_vCtrls.At(int(i));
        if (control->m_wId != id)
            continue;
        int type = control->m_nType;
        if ((type == kCtrlValueEdit || type == kCtrlEditBox) && code == EN_UPDATE) {
            control->OnChange();
        } else if ((type == kCtrlValueEdit || type == kCtrlEditBox) && code == EN_KILLFOCUS) {
            control->OnKillFocus();
        } else if (type == kCtrlCombo && code == CBN_SELCHANGE) {
            control->OnChange();
        } else if (type == kCtrlList && code == LBN_SELCHANGE) {
            control->OnChange();
        } else if (type == kCtrlList && code == LBN_KILLFOCUS) {
            control->OnKillFocus();
        } else {
            continue;
        }
        break;
    }
    // Lists stop drawing until their RestoreSel after the refill.
    for (std::size_t i = 0; i < m_vCtrls.size(); ++i) {
        CTRL_CLASS* control = m_vCtrls.At(int(i));
        if (control->m_nType != kCtrlList)
            continue;
        SendMessageA(control->m_hWnd, WM_SETREDRAW, FALSE, 0);
        control->Refresh();
    }
}

void DLG_CLASS::PlaceBuiltInBars()
{
    if (m_HScroll.m_hWnd) {
        SetWindowPos(m_HScroll.m_hWnd, nullptr, m_View.left, m_View.top + m_View.height, m_View.width,
                     GetSystemMetrics(SM_CYHSCROLL), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (m_VScroll.m_hWnd) {
        SetWindowPos(m_VScroll.m_hWnd, nullptr, m_View.left + m_View.width, m_View.top,
                     GetSystemMetrics(SM_CXVSCROLL), m_View.height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void DLG_CLASS::OnCreate(WPARAM, LPARAM)
{
    m_vCtrls.clear();
    if (m_bModeless && m_lpWndManager) {
        m_lpWndManager->AddWindow(this);
        m_lpRegistered = this;
    }
    if (!m_lpOldProc) {
        SetPropA(m_hWnd, kDlgProperty, this);
        m_lpOldProc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DlgSubclassProc)));
    }
    UpdateMetrics();
    if (m_rcInitClient.right > 0)
        SetClientSize(m_rcInitClient.right, m_rcInitClient.bottom);
    if (m_nBuiltInBars & kBuiltInHBar) {
        m_HScroll.Attach(this, {g_wHScrollId, nullptr, SB_HORZ, 0, 0, 0, 0, 0});
        AddCtrl(&m_HScroll);
        m_HScroll.SetPos(0);
    }
    if (m_nBuiltInBars & kBuiltInVBar) {
        m_VScroll.Attach(this, {g_wVScrollId, nullptr, SB_VERT, 0, 0, 0, 0, 0});
        AddCtrl(&m_VScroll);
        m_VScroll.SetPos(0);
    }
    PlaceBuiltInBars();
    Place();
    if (!m_Hook.Attach(m_hWnd, m_bModeless))
        ErrorBox("KeyboardHookに失敗!");
    UpdateMouse(0, kMouseAll);
    m_PrevMouse = m_Mouse;
    m_bMouseArmed = !(GetAsyncKeyState(VK_RBUTTON) & 0x8000);
}

void DLG_CLASS::PostScrollKey(WPARAM key)
{
    struct ScrollKey {
        WPARAM key;
        UINT message;
        int code;
    };
    static const ScrollKey kKeys[] = {
        {VK_PRIOR, WM_VSCROLL, SB_PAGEUP}, {VK_NEXT, WM_VSCROLL, SB_PAGEDOWN}, {VK_END, WM_HSCROLL, SB_PAGEDOWN},
        {VK_HOME, WM_HSCROLL, SB_PAGEUP},  {VK_LEFT, WM_HSCROLL, SB_LINEUP},  {VK_UP, WM_VSCROLL, SB_LINEUP},
        {VK_RIGHT, WM_HSCROLL, SB_LINEDOWN}, {VK_DOWN, WM_VSCROLL, SB_LINEDOWN},
    };
    for (const ScrollKey& k : kKeys) {
        if (k.key != key)
            continue;
        HWND bar = k.message == WM_VSCROLL ? m_VScroll.m_hWnd : m_HScroll.m_hWnd;
        PostMessageA(m_hWnd, k.message, WPARAM(k.code), reinterpret_cast<LPARAM>(bar));
        return;
    }
}

void DLG_CLASS::ScrollBuiltIn(CTRL_SCROLL_CLASS& bar, WPARAM wParam)
{
    SCROLLINFO info = {sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(bar.m_hWnd, SB_CTL, &info);
    int old = info.nPos;
    int target = ScrollTarget(LOWORD(wParam), info.nPos, int(info.nPage), info.nMin, info.nMax, info.nTrackPos);
    bar.SetPos(target);
    if (bar.GetPos() != old)
        Draw();
}

int DLG_CLASS::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    int result = WND_CLASS::WndProc(hwnd, msg, wParam, lParam);
    if (m_bInitialized && m_Picture.m_hWnd) {
        HWND focus = GetFocus();
        if (focus && (focus == m_VScroll.m_hWnd || focus == m_HScroll.m_hWnd))
            SetFocus(m_Picture.m_hWnd);
    }
    switch (msg) {
    case WM_DESTROY:
        RestoreOthers();
        break;
    case WM_SIZE:
        PlaceBuiltInBars();
        break;
    case WM_NOTIFY:
        for (std::size_t i = 0; i < m_vCtrls.size(); ++i)
            if (m_vCtrls.At(int(i))->OnNotify(wParam, lParam))
                break;
        break;
    case WM_KEYDOWN:
        PostScrollKey(wParam);
        if (!m_bModeless)
            for (std::size_t i = 0; i < m_vCtrls.size(); ++i)
                m_vCtrls.At(int(i))->OnKey(wParam, lParam, cHook::IsCtrlHeld());
        break;
    case WM_INITDIALOG:
        OnCreate(wParam, lParam);
        break;
    case WM_HSCROLL:
    case WM_VSCROLL: {
        CTRL_SCROLL_CLASS& bar = msg == WM_HSCROLL ? m_HScroll : m_VScroll;
        if (bar.m_hWnd && reinterpret_cast<HWND>(lParam) == bar.m_hWnd)
            ScrollBuiltIn(bar, wParam);
        for (std::size_t i = 0; i < m_vCtrls.size(); ++i)
            if (m_vCtrls.At(int(i))->OnScroll(wParam, lParam))
                break;
        break;
    }
    case WM_HOOK_KEYDOWN:
        SendMessageA(hwnd, WM_KEYDOWN, wParam, lParam);
        break;
    default:
        break;
    }
    return result;
}

void DLG_CLASS::AutoScroll(int* x, int* y)
{
    AutoScrollSteps steps = AutoScrollStep(m_Mouse.m_nX, m_Mouse.m_nY, m_View.width, m_View.height, g_AutoScroll);
    if (steps.dx && m_HScroll.m_hWnd)
        *x = m_HScroll.Step(steps.dx);
    if (steps.dy && m_VScroll.m_hWnd)
        *y = m_VScroll.Step(steps.dy);
}

void DLG_CLASS::PlaceView()
{
    if (m_Picture.m_hWnd)
        SetWindowPos(m_Picture.m_hWnd, nullptr, m_View.left, m_View.top, m_View.width, m_View.height,
                     SWP_NOZORDER | SWP_NOACTIVATE);
}

void DLG_CLASS::SetCellScrollRanges(int columns, int rows, int cellDots, int& x, int& y)
{
    m_HScroll.SetRange(0, std::max(0, columns - 1));
    m_HScroll.SetPage(m_View.width / cellDots);
    m_VScroll.SetRange(0, std::max(0, rows - 1));
    m_VScroll.SetPage(m_View.height / cellDots);
    x = m_HScroll.GetPos();
    y = m_VScroll.GetPos();
}
