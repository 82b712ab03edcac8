// cListBoxView: what a record list asks of the list box that shows it, so that the list's logic
// runs against a real LISTBOX in the editor and against a stand-in in tests without a window.
#pragma once

#include <string>

// Rows are numbered from 0. Each operation is one list box message (named beside it); a row
// outside the box is refused as the LISTBOX refuses it, without harm. Single-selection boxes
// ignore the multiple-selection operations and the other way round, as a LISTBOX does.
class cListBoxView {
public:
    virtual ~cListBoxView() = default;

    virtual int GetCount() = 0;                          // LB_GETCOUNT
    virtual void ResetContent() = 0;                     // LB_RESETCONTENT
    virtual void AddString(const std::string& text) = 0; // LB_ADDSTRING (no sorting)
    virtual int GetTopIndex() = 0;                       // LB_GETTOPINDEX
    virtual void SetTopIndex(int row) = 0;               // LB_SETTOPINDEX
    virtual int GetCurSel() = 0;                         // LB_GETCURSEL; -1 for none
    virtual void SetCurSel(int row) = 0;                 // LB_SETCURSEL; -1 clears
    virtual int GetSel(int row) = 0;                     // LB_GETSEL; non-zero when selected
    virtual void SetSel(int row, int select) = 0;        // LB_SETSEL
    virtual int GetCaretIndex() = 0;                     // LB_GETCARETINDEX
    virtual void SetCaretIndex(int row) = 0;             // LB_SETCARETINDEX
    virtual int GetAnchorIndex() = 0;                    // LB_GETANCHORINDEX
    virtual void SetAnchorIndex(int row) = 0;            // LB_SETANCHORINDEX
    virtual void SetRedraw(int on) = 0;                  // WM_SETREDRAW (on: also repaints)
    // How a list refuses an operation: MessageBeep(MB_OK), nothing shown.
    virtual void Beep() = 0;
};
