// The number and text input dialogs and the busy popup.
#include "common/InputDialogs.h"

#include "common/MessageBoxes.h"

#include <commctrl.h>

#include <cstdlib>
#include <new>

namespace {
enum : WORD { kIdOk = 1000, kIdCancel = 1001, kIdEdit = 1003, kIdSpin = 1011, kIdBusyText = 1017 };
enum : WORD { kValueDialog = 101, kStringDialog = 102, kBusyDialog = 132 };
constexpr int kInputKind = 1;

ValueInputDialog* g_pValueDialog = nullptr;
StringInputDialog* g_pStringDialog = nullptr;
BusyPopup* g_pBusyPopup = nullptr;

void EnsureCommonControls()
{
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&init);
}

// Common end of the two input dialogs' handlers.
int InputDlgProc(DLG_CLASS* dialog, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    int handled = dialog->WndProc(hwnd, msg, wParam, lParam);
    if (msg == WM_CLOSE) {
        dialog->End(0);
        return 1;
    }
    return handled;
}

void InputCommand(DLG_CLASS* dialog, WPARAM wParam)
{
    if (LOWORD(wParam) == kIdOk) {
        dialog->CtrlToDataAll();
        dialog->End(IDOK);
    } else if (LOWORD(wParam) == kIdCancel) {
        dialog->End(0);
    }
}

// Focus in the text, all of it selected, so that typing replaces it.
void SelectWholeText(DLG_CLASS* dialog)
{
    HWND edit = GetDlgItem(dialog->m_hWnd, kIdEdit);
    SetFocus(edit);
    SendMessageA(edit, EM_SETSEL, 0, 99);
}

template <typename Dialog>
int RunInput(Dialog*& holder, Dialog* made)
{
    delete holder;
    holder = made;
    if (!holder) {
        OutOfMemory();
        return 0;
    }
    EnsureCommonControls();
    int result = holder->DoModal(0);
    delete holder;
    holder = nullptr;
    return result == IDOK ? 1 : 0;
}

void ShowPopup(BusyPopup* made, int waitCursor)
{
    delete g_pBusyPopup;
    g_pBusyPopup = made;
    if (!made) {
        OutOfMemory();
        return;
    }
    made->Create(kRunDisableOthers, 1);
    SetDlgItemTextA(made->m_hWnd, kIdBusyText, made->m_strMessage.c_str());
    if (waitCursor)
        SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32514)));  // IDC_WAIT
}
}

void CTRL_INTEDIT_CLASS::Attach(DLG_CLASS* dialog, WORD id, WORD spinId, int* value, int minimum, int maximum)
{
    m_nEditKind = kEditKindValue;
    CTRL_CLASS::Attach(dialog, id);
    m_pValue = value;
    m_nMin = minimum;
    m_nMax = maximum;
    HWND spin = GetDlgItem(dialog->m_hWnd, spinId);
    if (spin)
        SendMessageA(spin, UDM_SETRANGE32, WPARAM(minimum), LPARAM(maximum));
}

void CTRL_INTEDIT_CLASS::DataToCtrl()
{
    if (m_pValue)
        SetDlgItemInt(m_hDlg, m_wId, UINT(*m_pValue), TRUE);
}

void CTRL_INTEDIT_CLASS::CtrlToData()
{
    if (!m_pValue)
        return;
    char text[32] = "";
    GetDlgItemTextA(m_hDlg, m_wId, text, sizeof text);
    long value = std::strtol(text, nullptr, 10);
    if (value < m_nMin)
        value = m_nMin;
    if (value > m_nMax)
        value = m_nMax;
    *m_pValue = int(value);
}

ValueInputDialog* ValueInputDialog::s_lpInstance = nullptr;

ValueInputDialog::ValueInputDialog(int x, int y, WND_CLASS* owner, cWndManager* manager, int* value, int minimum,
                                   int maximum, const char* title)
    : DLG_CLASS(x, y, kValueDialog, owner, kInputKind, manager), m_pValue(value), m_strTitle(title ? title : ""),
      m_nMin(minimum), m_nMax(maximum)
{
    Bind();
}

ValueInputDialog::ValueInputDialog(CTRL_CLASS* anchor, int center, WND_CLASS* owner, cWndManager* manager,
                                   int* value, int minimum, int maximum, const char* title)
    : DLG_CLASS(anchor, center, kValueDialog, owner, kInputKind, manager), m_pValue(value),
      m_strTitle(title ? title : ""), m_nMin(minimum), m_nMax(maximum)
{
    Bind();
}

void ValueInputDialog::Bind()
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
}

INT_PTR CALLBACK ValueInputDialog::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

int ValueInputDialog::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return InputDlgProc(this, hwnd, msg, wParam, lParam);
}

void ValueInputDialog::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    SetWindowTextA(m_hWnd, m_strTitle.c_str());
    m_Value.Attach(this, kIdEdit, kIdSpin, m_pValue, m_nMin, m_nMax);
    AddCtrl(&m_Value);
    DataToCtrlAll();
    SelectWholeText(this);
    m_bInitialized = 1;
}

void ValueInputDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CanCommand())
        return;
    DLG_CLASS::OnCommand(wParam, lParam);
    InputCommand(this, wParam);
}

StringInputDialog* StringInputDialog::s_lpInstance = nullptr;

StringInputDialog::StringInputDialog(int x, int y, WND_CLASS* owner, cWndManager* manager, std::string* text, int n,
                                     int countFlag, const char* title)
    : DLG_CLASS(x, y, kStringDialog, owner, kInputKind, manager), m_pText(text), m_strTitle(title ? title : ""),
      m_EditParam(CTRL_EDIT_CLASS::Param::Set(kIdEdit, text, n, countFlag))
{
    Bind();
}

StringInputDialog::StringInputDialog(CTRL_CLASS* anchor, int center, WND_CLASS* owner, cWndManager* manager,
                                     std::string* text, int n, int countFlag, const char* title)
    : DLG_CLASS(anchor, center, kStringDialog, owner, kInputKind, manager), m_pText(text),
      m_strTitle(title ? title : ""), m_EditParam(CTRL_EDIT_CLASS::Param::Set(kIdEdit, text, n, countFlag))
{
    Bind();
}

void StringInputDialog::Bind()
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
}

INT_PTR CALLBACK StringInputDialog::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

int StringInputDialog::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return InputDlgProc(this, hwnd, msg, wParam, lParam);
}

void StringInputDialog::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    SetWindowTextA(m_hWnd, m_strTitle.c_str());
    m_Edit.Create(this, m_EditParam);
    AddCtrl(&m_Edit);
    DataToCtrlAll();
    SelectWholeText(this);
    m_bInitialized = 1;
}

void StringInputDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CanCommand())
        return;
    DLG_CLASS::OnCommand(wParam, lParam);
    InputCommand(this, wParam);
}

BusyPopup* BusyPopup::s_lpInstance = nullptr;

BusyPopup::BusyPopup(int x, int y, WND_CLASS* owner, cWndManager* manager, const char* message, const char* title)
    : DLG_CLASS(x, y, kBusyDialog, owner, kInputKind, manager), m_strMessage(message ? message : ""),
      m_strTitle(title ? title : "")
{
    Bind();
}

BusyPopup::BusyPopup(WND_CLASS* placeWindow, int center, WND_CLASS* owner, cWndManager* manager,
                     const char* message, const char* title)
    : DLG_CLASS(placeWindow, center, kBusyDialog, owner, kInputKind, manager), m_strMessage(message ? message : ""),
      m_strTitle(title ? title : "")
{
    Bind();
}

BusyPopup::BusyPopup(CTRL_CLASS* anchor, int center, WND_CLASS* owner, cWndManager* manager, const char* message,
                     const char* title)
    : DLG_CLASS(anchor, center, kBusyDialog, owner, kInputKind, manager), m_strMessage(message ? message : ""),
      m_strTitle(title ? title : "")
{
    Bind();
}

BusyPopup::~BusyPopup()
{
    Destroy();
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

void BusyPopup::Bind()
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
}

INT_PTR CALLBACK BusyPopup::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

int BusyPopup::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    int handled = WndProc(hwnd, msg, wParam, lParam);
    if (msg == WM_CLOSE) {
        End(0);
        return 1;
    }
    return handled;
}

void BusyPopup::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    SetWindowTextA(m_hWnd, m_strTitle.c_str());
    m_Text.Attach(this, kIdBusyText);
    AddCtrl(&m_Text);
    DataToCtrlAll();
    SetDlgItemTextA(m_hWnd, kIdBusyText, m_strMessage.c_str());
    m_bInitialized = 1;
}

int InputValue(WND_CLASS* owner, cWndManager* manager, int* value, int minimum, int maximum, const char* title,
               int x, int y)
{
    return RunInput(g_pValueDialog,
                    new (std::nothrow) ValueInputDialog(x, y, owner, manager, value, minimum, maximum, title));
}

int InputValue(WND_CLASS* owner, cWndManager* manager, int* value, int minimum, int maximum, const char* title,
               CTRL_CLASS* anchor, int center)
{
    return RunInput(g_pValueDialog, new (std::nothrow)
                                        ValueInputDialog(anchor, center, owner, manager, value, minimum, maximum, title));
}

int InputString(WND_CLASS* owner, cWndManager* manager, std::string* text, int n, int countFlag, const char* title,
                int x, int y)
{
    return RunInput(g_pStringDialog,
                    new (std::nothrow) StringInputDialog(x, y, owner, manager, text, n, countFlag, title));
}

int InputString(WND_CLASS* owner, cWndManager* manager, std::string* text, int n, int countFlag, const char* title,
                CTRL_CLASS* anchor, int center)
{
    return RunInput(g_pStringDialog, new (std::nothrow)
                                         StringInputDialog(anchor, center, owner, manager, text, n, countFlag, title));
}

void ShowBusyPopup(WND_CLASS* owner, cWndManager* manager, const char* message, const char* title, int x, int y,
                   int waitCursor)
{
    ShowPopup(new (std::nothrow) BusyPopup(x, y, owner, manager, message, title), waitCursor);
}

void ShowBusyPopup(WND_CLASS* owner, cWndManager* manager, const char* message, const char* title,
                   WND_CLASS* placeWindow, int center, int waitCursor)
{
    ShowPopup(new (std::nothrow) BusyPopup(placeWindow, center, owner, manager, message, title), waitCursor);
}

void ShowBusyPopup(WND_CLASS* owner, cWndManager* manager, const char* message, const char* title,
                   CTRL_CLASS* anchor, int center, int waitCursor)
{
    ShowPopup(new (std::nothrow) BusyPopup(anchor, center, owner, manager, message, title), waitCursor);
}

void CloseBusyPopup()
{
    delete g_pBusyPopup;
    g_pBusyPopup = nullptr;
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));  // IDC_ARROW
}

BusyPopup* CurrentBusyPopup() { return g_pBusyPopup; }
