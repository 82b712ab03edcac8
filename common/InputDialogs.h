// The editor's ready-made dialogs: a number input, a text input and the busy popup.
#pragma once

#include "common/Dlg.h"
#include "common/EditBox.h"
#include "common/ValueEdit.h"

#include <string>

// Asks for one number (resource 101).
class ValueInputDialog : public DLG_CLASS {
public:
    ValueInputDialog(int x, int y, WND_CLASS* owner, cWndManager* manager, int* value, int minimum, int maximum,
                     const char* title);
    ValueInputDialog(CTRL_CLASS* anchor, int center, WND_CLASS* owner, cWndManager* manager, int* value,
                     int minimum, int maximum, const char* title);
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;

    static ValueInputDialog* s_lpInstance;
    int* m_pValue;
    std::string m_strTitle;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vValue;  // one binding: 1003 with spin 1011

private:
    void Bind(int minimum, int maximum);
};

// Asks for one text (resource 102).
class StringInputDialog : public DLG_CLASS {
public:
    StringInputDialog(int x, int y, WND_CLASS* owner, cWndManager* manager, std::string* text, int n, int countFlag,
                      const char* title);
    StringInputDialog(CTRL_CLASS* anchor, int center, WND_CLASS* owner, cWndManager* manager, std::string* text,
                      int n, int countFlag, const char* title);
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;

    static StringInputDialog* s_lpInstance;
    std::string* m_pText;
    std::string m_strTitle;
    cCheckedVector<CtrlBinding<CTRL_EDIT_CLASS>> m_vEdit;  // one binding: 1003

private:
    void Bind(int n, int countFlag);
};

// A caption and a message shown while a long operation runs (resource 132); every other
// registered window is disabled meanwhile. Its destruction destroys the window.
class BusyPopup : public DLG_CLASS {
public:
    BusyPopup(int x, int y, WND_CLASS* owner, cWndManager* manager, const char* message, const char* title);
    BusyPopup(WND_CLASS* placeWindow, int center, WND_CLASS* owner, cWndManager* manager, const char* message,
              const char* title);
    BusyPopup(CTRL_CLASS* anchor, int center, WND_CLASS* owner, cWndManager* manager, const char* message,
              const char* title);
    ~BusyPopup() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;

    static BusyPopup* s_lpInstance;
    std::string m_strMessage;
    std::string m_strTitle;
    cCheckedVector<CtrlBinding<CTRL_PLAIN_CLASS>> m_vText;  // one binding: 1017

private:
    void Bind();
};

// 1 after OK (the value stored, clamped to [minimum, maximum]); 0 after Cancel or closing.
int InputValue(WND_CLASS* owner, cWndManager* manager, int* value, int minimum, int maximum, const char* title,
               int x, int y);
int InputValue(WND_CLASS* owner, cWndManager* manager, int* value, int minimum, int maximum, const char* title,
               CTRL_CLASS* anchor, int center);
// 1 after OK (the text stored, at most n characters, or bytes without countFlag); 0 otherwise.
int InputString(WND_CLASS* owner, cWndManager* manager, std::string* text, int n, int countFlag, const char* title,
                int x, int y);
int InputString(WND_CLASS* owner, cWndManager* manager, std::string* text, int n, int countFlag, const char* title,
                CTRL_CLASS* anchor, int center);

// Shows the popup (replacing one already shown); waitCursor shows the hourglass.
void ShowBusyPopup(WND_CLASS* owner, cWndManager* manager, const char* message, const char* title, int x, int y,
                   int waitCursor);
void ShowBusyPopup(WND_CLASS* owner, cWndManager* manager, const char* message, const char* title,
                   WND_CLASS* placeWindow, int center, int waitCursor);
void ShowBusyPopup(WND_CLASS* owner, cWndManager* manager, const char* message, const char* title,
                   CTRL_CLASS* anchor, int center, int waitCursor);
void CloseBusyPopup();
// The popup currently shown, or null.
BusyPopup* CurrentBusyPopup();
