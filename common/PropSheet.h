// cPropSheet: a set of dialogs shown as the pages of one modeless property sheet.
#pragma once

#include "base/CheckedVector.h"

#include <windows.h>
#include <prsht.h>

class DLG_CLASS;
class WND_CLASS;
class cWndManager;

// The derived sheet owns the page objects and registers itself with the window manager in its
// constructor (AddSheet(this, &holder)); the manager deletes it through the holder once the user
// has closed the sheet. Main thread only.
class cPropSheet {
public:
    cPropSheet(int modeless, WND_CLASS* owner, cWndManager* manager);
    virtual ~cPropSheet();
    cPropSheet(const cPropSheet&) = delete;
    cPropSheet& operator=(const cPropSheet&) = delete;

    // Creates the sheet window with every page; on failure reports it and returns false
    // (the program goes on). The sheet holds its largest page as that page lays out in its own
    // font, with the sheet's buttons below it, whatever font the sheet itself was made in. The
    // sheet disables its button 適用 once it has applied, and a disabled button loses the keyboard
    // focus: the focus then goes back to the control that had it before the button took it (a
    // click or the button's Alt key), or, when that one can take it no more, to the first tab stop
    // of the current page, so that the keys work on at once.
    bool Create();
    static int CALLBACK PropSheetCallback(HWND window, UINT message, LPARAM lParam);
    // Destroys the sheet window; when the sheet was the active window, its opener is made active
    // again (after the pages' ends have shown and enabled the windows the sheet hid or disabled).
    void Destroy();
    void SetCurPage(int index);
    int GetCurPage();
    // Keeps the keyboard focus on what the sheet shows: a focus that the last page change left on
    // a control of a page now hidden (or on the sheet itself) moves to the current page's first
    // tab stop, or to the tab strip when the page has none. A focus on a shown control, or outside
    // the sheet, stays. The sheet's window procedure calls it after every change of page (keys,
    // tab strip, PSM_SETCURSEL).
    void KeepFocusShown();
    // A key message for a control of this sheet that is not shown (the dialog-message check would
    // walk the shown controls for it and never end, and the key would edit what the user does not
    // see): the focus is repaired first. A key that only moves the focus or the page (Tab, the
    // sheet's page keys with Ctrl, Shift, Ctrl and Alt themselves, and the Alt keys, whose
    // mnemonics choose their own control) then goes to the shown control that has the focus; any
    // other was aimed at a control the user no longer sees and must be dropped (false), as must
    // every key when no shown control has the focus. True otherwise (the message untouched when
    // its target is shown or not the sheet's).
    bool KeepKeyShown(MSG* message);
    void DrawCurPage();
    void AddStyle(DWORD bits);
    void RemoveStyle(DWORD bits);

    int m_bModeless;
    HWND m_hOwner = nullptr;
    WND_CLASS* m_lpOwner = nullptr;
    cPropSheet* m_lpRegistered = nullptr;
    cWndManager* m_lpWndManager = nullptr;
    cCheckedVector<DLG_CLASS*> m_vPages;
    HPROPSHEETPAGE* m_phPages = nullptr;
    HWND m_hWnd = nullptr;
    int m_nReserved = 0;
    // The window the user opened the sheet from: the owner's, unless the opener names another
    // (an entry sheet that a palette opens for the stage edit window goes back to that palette).
    HWND m_hOpener = nullptr;

private:
    // Grows the sheet, its tab strip and the pages made so far to hold the largest page (made or
    // not) as it lays out, the sheet's buttons moved along, the sheet kept on its work area.
    void FitLargestPage(HINSTANCE instance);
    bool IsPage(HWND window);
    // Lays a made page over the tab strip's whole display area (null: nothing).
    void FitPage(HWND page);
    static LRESULT CALLBACK SheetSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static bool ChangesPage(UINT msg, LPARAM lParam);

    WNDPROC m_lpOldProc = nullptr;
};
