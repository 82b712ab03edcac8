// The number and text input dialogs and the busy popup.
#include "common/InputDialogs.h"

#include "common/FileDialogs.h"
#include "common/MessageBoxes.h"

#include <commctrl.h>

#include <new>

namespace {
// Asks the user for a number or a text, and shows a message window while the caller works. An
// input function builds a dialog and hands it to RunInput, which runs it modally and deletes it,
// so the call returns only after the user has answered. The busy popup instead stays up after
// ShowBusyPopup returns, until CloseBusyPopup or a newer popup deletes it. Each constructor calls
// Bind, which records the object in s_lpInstance for the static dialog procedure and ties control
// ids to their data; OnCreate then adds those bindings and fills the controls.
enum : WORD { kIdEdit = 1003, kIdSpin = 1011, kIdBusyText = 1017 };
enum : WORD { kValueDialog = 101, kStringDialog = 102, kBusyDialog = 132 };
constexpr int kInputKind = 1;

// These three own their dialogs. They are null while no dialog of that kind exists, and only
// RunInput, ShowPopup and CloseBusyPopup change them.
ValueInputDialog* g_pValueDialog = nullptr;
StringInputDialog* g_pStringDialog = nullptr;
BusyPopup* g_pBusyPopup = nullptr;

void EnsureCommonControls()
{
    // The up-down class must be registered before a dialog with a spin control is created, or the
    // creation fails. Repeated calls do no harm.
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_UPDOWN_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&init);
}

// Focus in the text, all of it selected, so that typing replaces it.
void SelectWholeText(DLG_CLASS* dialog)
{
    HWND edit = GetDlgItem(dialog->m_hWnd, kIdEdit);
    SetFocus(edit);
    // An end position past the text stops at its last character, so a text shorter than 99
    // characters is selected whole.
    SendMessageA(edit, EM_SETSEL, 0, 99);
}

// Takes ownership of `made` and keeps it in `holder`, a reference to the global of that dialog
// kind, for as long as the dialog runs. The return value tells only whether OK ended it; the
// answer itself goes through the pointer the caller gave the constructor.
template <typename Dialog>
int RunInput(Dialog*& holder, Dialog* made)
{
    delete holder;
    holder = made;
    // The callers use the nothrow form of new, so a failed allocation arrives here as null. The
    // caller then gets 0, the same as after Cancel.
    if (!holder) {
        OutOfMemory();
        return 0;
    }
    EnsureCommonControls();
    int result = holder->DoModal(0);
    delete holder;
    // Cleared so that the next call's delete does not free the same dialog again.
    holder = nullptr;
    return result == IDOK ? 1 : 0;
}

void ShowPopup(BusyPopup* made, int waitCursor)
{
    // The old popup goes even when the new one could not be allocated; the global is then null and
    // no popup is shown.
    delete g_pBusyPopup;
    g_pBusyPopup = made;
    if (!made) {
        OutOfMemory();
        return;
    }
    made->Create(kRunDisableOthers, 1);
    // Must follow Create, because the text goes to a control of the window made there.
    SetDlgItemTextA(made->m_hWnd, kIdBusyText, made->m_strMessage.c_str());
    if (waitCursor)
        WaitCursor();
}
}

ValueInputDialog* ValueInputDialog::s_lpInstance = nullptr;

// Keeps the caller's pointer, not a copy of the number, so the int must stay valid as long as the
// dialog. A null title becomes an empty one, since a std::string cannot be built from null.
ValueInputDialog::ValueInputDialog(int x, int y, WND_CLASS* owner, cWndManager* manager, int* value, int minimum,
                                   int maximum, const char* title)
    : DLG_CLASS(x, y, kValueDialog, owner, kInputKind, manager), m_pValue(value), m_strTitle(title ? title : "")
{
    Bind(minimum, maximum);
}

ValueInputDialog::ValueInputDialog(CTRL_CLASS* anchor, int center, WND_CLASS* owner, cWndManager* manager,
                                   int* value, int minimum, int maximum, const char* title)
    : DLG_CLASS(anchor, center, kValueDialog, owner, kInputKind, manager), m_pValue(value),
      m_strTitle(title ? title : "")
{
    Bind(minimum, maximum);
}

void ValueInputDialog::Bind(int minimum, int maximum)
{
    // Set in the constructor, before any window exists, so that StaticDlgProc has an object from
    // the first message on. A dialog of the same class built later takes this place over.
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_vValue.Resize(1, CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    m_vValue.At(0).m_Param.Set(kIdEdit, m_pValue, minimum, maximum, kIdSpin, 1);
}

INT_PTR CALLBACK ValueInputDialog::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

int ValueInputDialog::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
}

void ValueInputDialog::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    SetWindowTextA(m_hWnd, m_strTitle.c_str());
    // The order counts: the bindings are added before DataToCtrlAll fills the controls, and the
    // selection comes after the filling, because setting an edit box's text drops its selection.
    AddCtrls(m_vValue);
    DataToCtrlAll();
    SelectWholeText(this);
    // Set last, when the controls are filled. Filling an edit box itself sends WM_COMMAND
    // notifications to the dialog.
    m_bInitialized = 1;
}

void ValueInputDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CanCommand())
        return;
    DLG_CLASS::OnCommand(wParam, lParam);
    // Runs after the base class has handled the command. IDOK is the result RunInput turns into 1;
    // any other result becomes 0.
    EndOnOkCancel(wParam, IDOK);
}

StringInputDialog* StringInputDialog::s_lpInstance = nullptr;

// The string is the caller's and must outlive the dialog, as only its address is kept.
StringInputDialog::StringInputDialog(int x, int y, WND_CLASS* owner, cWndManager* manager, std::string* text, int n,
                                     int countFlag, const char* title)
    : DLG_CLASS(x, y, kStringDialog, owner, kInputKind, manager), m_pText(text), m_strTitle(title ? title : "")
{
    Bind(n, countFlag);
}

StringInputDialog::StringInputDialog(CTRL_CLASS* anchor, int center, WND_CLASS* owner, cWndManager* manager,
                                     std::string* text, int n, int countFlag, const char* title)
    : DLG_CLASS(anchor, center, kStringDialog, owner, kInputKind, manager), m_pText(text),
      m_strTitle(title ? title : "")
{
    Bind(n, countFlag);
}

void StringInputDialog::Bind(int n, int countFlag)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_vEdit.Resize(1, CtrlBinding<CTRL_EDIT_CLASS>());
    // The limit n and the flag that says how it is counted go to the binding unchanged; nothing
    // here checks the length.
    m_vEdit.At(0).m_Param.Set(kIdEdit, m_pText, n, countFlag);
}

INT_PTR CALLBACK StringInputDialog::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

int StringInputDialog::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
}

void StringInputDialog::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    SetWindowTextA(m_hWnd, m_strTitle.c_str());
    AddCtrls(m_vEdit);
    DataToCtrlAll();
    SelectWholeText(this);
    m_bInitialized = 1;
}

void StringInputDialog::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CanCommand())
        return;
    DLG_CLASS::OnCommand(wParam, lParam);
    EndOnOkCancel(wParam, IDOK);
}

BusyPopup* BusyPopup::s_lpInstance = nullptr;

BusyPopup::BusyPopup(int x, int y, WND_CLASS* owner, cWndManager* manager, const char* message, const char* title)
    : DLG_CLASS(x, y, kBusyDialog, owner, kInputKind, manager), m_strMessage(message ? message : ""),
      m_strTitle(title ? title : "")
{
    Bind();
}

// The popup is placed by placeWindow, which may be another window than its owner.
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
    // The window goes first, while this class's members and overrides still exist for the messages
    // that destroying it sends.
    Destroy();
    // When one popup replaces another, the new one is built before ShowPopup deletes the old, so
    // s_lpInstance already names the new one and must not be cleared.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

void BusyPopup::Bind()
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_vText.Resize(1, CtrlBinding<CTRL_PLAIN_CLASS>());
    m_vText.At(0).m_Param.Set(kIdBusyText);
}

INT_PTR CALLBACK BusyPopup::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

int BusyPopup::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
}

void BusyPopup::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    SetWindowTextA(m_hWnd, m_strTitle.c_str());
    AddCtrls(m_vText);
    DataToCtrlAll();
    // The binding was given an id but no text, so the message is written to the control directly.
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
    // The destructor takes the window down. Without a popup the delete does nothing, so an extra
    // call is harmless, but the arrow cursor is set in either case, even if the popup was shown
    // without the hourglass.
    delete g_pBusyPopup;
    g_pBusyPopup = nullptr;
    ArrowCursor();
}

// The caller only borrows the pointer: the next ShowBusyPopup or CloseBusyPopup deletes the
// object.
BusyPopup* CurrentBusyPopup() { return g_pBusyPopup; }
