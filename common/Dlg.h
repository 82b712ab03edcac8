// DLG_CLASS: the base of every dialog of both programs, created from a numbered dialog resource,
// run modally or modelessly, routing commands, notifications, scrolling and keys to its controls.
#pragma once

#include "base/CheckedVector.h"
#include "common/Ctrl.h"
#include "common/CtrlBinding.h"
#include "common/DlgScroll.h"
#include "common/Hook.h"
#include "common/WndClass.h"

class cPropSheet;

// Run flags.
enum { kRunHideOthers = 2, kRunDisableOthers = 4 };

// The dialog does not own its controls (members of the derived dialog) nor its window after
// Destroy. A derived class keeps a class-wide pointer to its current instance and a static dialog
// procedure that calls RouteDlgProc with it. Main thread only.
class DLG_CLASS : public WND_CLASS {
public:
    DLG_CLASS(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    DLG_CLASS(int x, int y, WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    DLG_CLASS(CTRL_CLASS* anchor, int center, WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    DLG_CLASS(WND_CLASS* placeWindow, int center, WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~DLG_CLASS() override;

    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    int WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void RedrawList() override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;

    void Setup(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    void SetOwner(WORD resourceId, WND_CLASS* owner, cWndManager* manager);
    static void SetBuiltInScrollIds(WORD horizontalId, WORD verticalId);

    // The dialog procedure of a dialog that closing cancels: WndProc, and WM_CLOSE ends the
    // dialog with 0.
    int DlgProcEndOnClose(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The OK (1000) and cancel (1001) buttons: OK stores every control and ends with okResult,
    // cancel ends with 0; 1 when the command was one of them. Escape reaches it as cancel
    // (RouteDlgProc).
    int EndOnOkCancel(WPARAM wParam, int okResult);

    // Gives the dialog result, or 0 when the window already exists.
    int DoModal(int flags);
    void Create(int flags, int show);
    void End(int result);
    void Destroy();
    // Shows and enables again the windows the run hid or disabled; once per run.
    void RestoreOthers();

    void AddCtrl(CTRL_CLASS* control) { m_vCtrls.push_back(control); }
    // Attaches the bound control with its parameters and appends it to the control list.
    template <typename C>
    void AddCtrl(CtrlBinding<C>& binding)
    {
        AttachCtrl(binding.m_Ctrl, this, binding.m_Param);
        AddCtrl(&binding.m_Ctrl);
    }
    // The same for every binding of the vector, in index order.
    template <typename C>
    void AddCtrls(cCheckedVector<CtrlBinding<C>>& bindings)
    {
        for (std::size_t i = 0; i < bindings.size(); ++i)
            AddCtrl(bindings.At(int(i)));
    }
    // Attaches a bound control again after its record was reloaded (its Param points into the
    // new record), without adding it to the control list a second time.
    template <typename C>
    void ReattachCtrl(CtrlBinding<C>& binding)
    {
        AttachCtrl(binding.m_Ctrl, this, binding.m_Param);
    }
    template <typename C>
    void ReattachCtrls(cCheckedVector<CtrlBinding<C>>& bindings)
    {
        for (std::size_t i = 0; i < bindings.size(); ++i)
            ReattachCtrl(bindings.At(int(i)));
    }
    // Show the bound values in the controls, all of them or all but one.
    void DataToCtrlAll();
    void DataToCtrlAllBut(CTRL_CLASS* control);
    // Runs `show`, which puts values the dialog already holds into its controls: the commands the
    // controls send meanwhile are not edits (IsEditCommand).
    template <typename Show>
    void ShowValues(Show show)
    {
        ++m_nShowingValues;
        show();
        --m_nShowingValues;
    }
    void CtrlToDataAll();
    void OnDataChanged(int code) { (void)code; DataToCtrlAll(); }
    void OnCtrlChanged(int code, CTRL_CLASS* control) { (void)code; DataToCtrlAllBut(control); }
    // The id of the first bound control that this command notifies of a change, else 0.
    WORD GetCtrlIdOfCommand(WPARAM wParam);
    // False for a command that changes no value, which must not mark a sheet changed: one that
    // comes while the dialog sets itself up or shows values it holds (its controls being filled,
    // ShowValues); one whose handler said what it did (ChangedNothing, ChangedData); one of a
    // control that holds no value (CTRL_CLASS::m_bHoldsValues 0: a command of an accelerator
    // table it registered counts as its own) or that shows just its bound value
    // (CTRL_CLASS::ShowsBoundValue); else a control's notice that tells of no value
    // (IsEditNotice: the focus moving, a list dropped down, closed or left without a choice).
    bool IsEditCommand(WPARAM wParam, LPARAM lParam) const;
    // Called by a handler of the command being handled that changed no value although its notice
    // may (a button that shows another entry, an item editor cancelled): the command is no edit.
    // The verdict belongs to that command of this dialog alone: a command that its handlers send
    // meanwhile has its own, and it is gone once the command returns. Nothing outside a command.
    void ChangedNothing();
    // The other way round: the handler changed data although the command's control holds no
    // value or its notice tells of none (an item editor confirmed over a list, a record pasted).
    void ChangedData();
    // The step that ends every command of a sheet's page: an edit (IsEditCommand) tells the sheet
    // with PSM_CHANGED, which offers 適用. Nothing for a dialog that is no sheet's page.
    void NoteCommand(WPARAM wParam, LPARAM lParam);
    // Scrolls the built-in bars while the last mouse point lies beyond the view; writes the new
    // position of a bar that moved.
    void AutoScroll(int* x, int* y);
    // The picture control over the view rectangle m_View.
    void PlaceView();
    // The built-in scroll bars over a grid of columns x rows of cellDots-dot cells, a page being the
    // cells the view shows; the positions kept are returned in x and y.
    void SetCellScrollRanges(int columns, int rows, int cellDots, int& x, int& y);

    // The common static dialog procedure body: finds the object by the property "DLG_CLASS" (or,
    // before it is set, the class's current instance) and calls its DlgProc. The IDCANCEL that
    // Escape sends arrives as a click of the dialog's cancel button (1001) while it shows an
    // enabled one; a modal dialog without one takes it as its close box (WM_CLOSE). Each command
    // starts with the verdict its control gives (IsEditCommand) and ends with the one of the
    // command it interrupted.
    static INT_PTR RouteDlgProc(DLG_CLASS* current, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The dialog window's procedure over the class's own. Windows never takes a key-down that the
    // keyboard hook copied to the dialog window as the dialog's Enter or Escape: those go by the
    // key the focused control received, which keeps them when it wants them. A push button that
    // the dialog hands its own focus to becomes the default button, so Enter presses it.
    static LRESULT CALLBACK DlgSubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static DLG_CLASS* FromWindow(HWND hwnd);
    static AutoScrollCounters& Counters();

    int m_bModeless = 0;
    int m_nRunFlags = 0;
    WNDPROC m_lpOldProc = nullptr;
    int m_nResult = 0;
    cHook m_Hook;
    WND_CLASS* m_lpParentClass = nullptr;
    cPropSheet* m_lpPropSheet = nullptr;
    CTRL_PICTURE_CLASS m_Picture;
    CTRL_SCROLL_CLASS m_HScroll;
    CTRL_SCROLL_CLASS m_VScroll;
    int m_bRefreshPending = 0;
    cCheckedVector<CTRL_CLASS*> m_vCtrls;

private:
    int m_nShowingValues = 0;
    // The verdict that the control of a command gives as the command begins (IsEditCommand).
    int VerdictOfControl(WPARAM wParam, LPARAM lParam);
    int RouteCancel(HWND hwnd, WPARAM wParam, LPARAM lParam);
    void PlaceBuiltInBars();
    void ScrollBuiltIn(CTRL_SCROLL_CLASS& bar, WPARAM wParam);
    void PostScrollKey(WPARAM key);
};

// Deletes the dialog held in the slot through its virtual destructor and empties the slot;
// nothing when the slot is empty.
template <typename D>
void DeleteDialog(D*& slot)
{
    delete slot;
    slot = nullptr;
}
