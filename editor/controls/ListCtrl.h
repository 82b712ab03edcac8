// CTRL_LIST_CLASS: a LISTBOX bound to a vector of records (cRecordList) in a dialog: its keys,
// accelerator table and right-click popup menu, and the item editor that some lists open for
// the record of their current row.
#pragma once

#include "common/Ctrl.h"
#include "editor/controls/RecordList.h"

#include <windows.h>

#include <new>

class cWndManager;

// The list box window as the record list's view.
class cListBoxWindow : public cListBoxView {
public:
    int GetCount() override;
    void ResetContent() override;
    void AddString(const std::string& text) override;
    int GetTopIndex() override;
    void SetTopIndex(int row) override;
    int GetCurSel() override;
    void SetCurSel(int row) override;
    int GetSel(int row) override;
    void SetSel(int row, int select) override;
    int GetCaretIndex() override;
    void SetCaretIndex(int row) override;
    int GetAnchorIndex() override;
    void SetAnchorIndex(int row) override;
    void SetRedraw(int on) override;
    void Beep() override;

    HWND m_hWnd = nullptr;
    // The refusal's sound: MessageBeep(MB_OK); a test counts the refusals instead.
    void (*m_fnBeep)() = &SystemBeep;

    static void SystemBeep();

private:
    LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam);
};

// What an item editor is built with: the anchored DLG_CLASS constructor's arguments.
struct ItemEditorArgs {
    WORD m_wDialogId;
    DLG_CLASS* m_lpParent;     // the dialog that owns the list
    cWndManager* m_lpManager;
    CTRL_CLASS* m_lpAnchor;    // the list, to open centred over it; null: the editor's own place
    int m_bCenter;
};

// Makes the item editor of a list's records; null when it cannot be made.
using ItemEditorFactory = DLG_CLASS* (*)(const ItemEditorArgs& args);

// The factory of the item editor D, a dialog whose constructor takes the anchored DLG_CLASS
// arguments (anchor, centre flag, dialog id, parent, kind 1, window manager), runs modally with
// IDOK when confirmed (after writing its controls into the record) and 0 when cancelled, and is
// deleted through its virtual destructor.
template <typename D>
DLG_CLASS* MakeItemEditor(const ItemEditorArgs& args)
{
    try {
        return new D(args.m_lpAnchor, args.m_bCenter, args.m_wDialogId, args.m_lpParent, 1, args.m_lpManager);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

// The window side that every record list shares, whatever its record type: the LISTBOX is
// subclassed under the window property "CTRL_LIST_CLASS" from the first attach until it is
// destroyed (the subclass keeps the top row while the user scrolls); the popup menu loaded from
// the dialog's resources is destroyed with the control. Dialog thread only.
class CTRL_LISTBASE_CLASS : public CTRL_CLASS {
public:
    CTRL_LISTBASE_CLASS();
    ~CTRL_LISTBASE_CLASS() override;

    // Hide mode of an item editor's run: the other windows registered with the window manager
    // stay (0, and any other value), are hidden (1) or disabled (2) while it is open.
    enum { kHideNone = 0, kHideWindows = 1, kDisableWindows = 2 };
    static void HideOthers(cWndManager* manager, int hideMode, int restore);
    // Makes the editor (the slot holds it while it runs), runs it modally, deletes it and empties
    // the slot; gives its result. An editor that cannot be made is reported as out of memory and
    // gives 0.
    static int RunItemEditor(DLG_CLASS*& slot, ItemEditorFactory make, const ItemEditorArgs& args);

    // The command being handled changed none of the list's records (its editor cancelled, a full
    // list): the owning dialog takes it for no edit (DLG_CLASS::ChangedNothing).
    void ChangedNothing();
    // The command being handled changed the list's records (an editor confirmed, a paste): the
    // owning dialog takes it for an edit although the list holds no value of its own
    // (DLG_CLASS::ChangedData).
    void ChangedData();
    // Sets the item editor that EditItem opens for this list's records.
    void SetItemEditor(ItemEditorFactory make) { m_fnItemEditor = make; }
    int HasFocus() const { return m_hWnd && GetFocus() == m_hWnd; }

    cListBoxWindow m_ListBox;
    HMENU m_hMenu = nullptr;   // the loaded popup menu resource
    HMENU m_hPopup = nullptr;  // its first submenu: what a right click shows
    ItemEditorFactory m_fnItemEditor = nullptr;

protected:
    void AttachWindow(DLG_CLASS* dialog, WORD id);
    void RegisterAccelerators(int table);
    // Loads the menu resource from the dialog's module; false when there is none.
    bool LoadPopup(int menu);
    // The row under a screen point, -1 for none. Rows are found by the list box itself, so that
    // they follow the row height of any font; the frame above the first row counts to it.
    int RowAtPoint(POINT screenPoint);
    // Sends WM_COMMAND with each id whose key this is to the owning dialog.
    void SendKeyCommands(const ListIds& ids, WPARAM key, int ctrlHeld);
    void ShowPopup(POINT screenPoint);
    virtual void OnScrolled(int topIndex) = 0;

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Subclass();
    void Unsubclass();
};

// The debug error box of a list kind or mode without ids; gives 0.
int ReportListIdsMissing(const char* text);

// A record list in a dialog (type 8). The page binds it with Param::Set in its constructor,
// attaches it with DLG_CLASS::AddCtrl, then calls SetMenus; it routes every WM_COMMAND to
// OnCommand and OnPopupCommand (which act only while the list box has the focus), calls
// OnSelChange on LBN_SELCHANGE, StoreEdit after the other controls stored the edit buffer, and
// RestoreSel at the end of every command; a right click goes to PopupAt.
template <typename T>
class CTRL_LIST_CLASS : public CTRL_LISTBASE_CLASS, public cRecordList<T> {
public:
    using Param = typename cRecordList<T>::Param;

    void Attach(DLG_CLASS* dialog, const Param& param)
    {
        AttachWindow(dialog, param.m_wId);
        this->Bind(param, &m_ListBox);
    }
    void DataToCtrl() override { cRecordList<T>::DataToCtrl(); }
    void CtrlToData() override { cRecordList<T>::CtrlToData(); }
    void RestoreSel() override { cRecordList<T>::RestoreSel(); }
    // A single selection shows its row again when the list loses the focus.
    void OnKillFocus() override { this->SetCurSelMsg(); }
    // Modal dialogs hand every key down to their controls.
    void OnKey(WPARAM key, LPARAM, int ctrlHeld) override { SendKeyCommands(this->m_CmdIds, key, ctrlHeld); }

    // Selects the row under a screen point as cRecordList::SelectRow and gives the list box the
    // focus; 0 (nothing changed) when no row lies there.
    int SelectAtPoint(POINT screenPoint)
    {
        int row = RowAtPoint(screenPoint);
        if (row < 0 || !this->SelectRow(row))
            return 0;
        SetFocus(m_hWnd);
        return 1;
    }
    // A right click: selects the row under the point and opens the popup menu there; 0 and no
    // menu when no row lies there.
    int PopupAt(POINT screenPoint)
    {
        if (!SelectAtPoint(screenPoint))
            return 0;
        ShowPopup(screenPoint);
        return 1;
    }

    // The accelerator table and popup menu with the ids of a list kind (1 to 4) and editing
    // mode (0 add and clear, 1 insert and delete). A kind or mode outside the table is reported
    // through the debug error box and leaves the ids as they were.
    int SetMenus(int table, int menu, int mode, int kind)
    {
        int accelerators = SetAccelerators(table, mode, kind);
        int popup = SetPopupMenu(menu, mode, kind);
        return accelerators && popup;
    }
    int SetMenus(const ListMenuSet& set) { return SetMenus(set.m_nAccelTable, set.m_nPopupMenu, set.m_nMode, set.m_nKind); }
    int SetAccelerators(int table, int mode, int kind)
    {
        const ListIds* ids = ListCommandIdsOf(mode, kind);
        if (!ids)
            return ReportListIdsMissing("アクセラレータのIDが用意されていません！");
        RegisterAccelerators(table);
        this->m_CmdIds = *ids;
        return 1;
    }
    int SetPopupMenu(int menu, int mode, int kind)
    {
        const ListIds* ids = ListPopupIdsOf(mode, kind);
        if (!ids)
            return ReportListIdsMissing("ポップアップメニューのIDが用意されていません！");
        this->m_PopupIds = *ids;
        return LoadPopup(menu) ? 1 : 0;
    }
    // The forms with the seven ids given (cut, copy, paste, add, insert, clear, delete).
    void SetAccelerators(int table, WORD cut, WORD copy, WORD paste, WORD add, WORD insert, WORD clear, WORD del)
    {
        RegisterAccelerators(table);
        this->SetCommandIds(cut, copy, paste, add, insert, clear, del);
    }
    void SetPopupMenu(int menu, WORD cut, WORD copy, WORD paste, WORD add, WORD insert, WORD clear, WORD del)
    {
        LoadPopup(menu);
        this->SetPopupIds(cut, copy, paste, add, insert, clear, del);
    }

    // The operation of a command (or popup) id, only while the list box has the focus; gives
    // what it gave, 0 for no match. The owning dialog is told whether it changed records: a copy,
    // or an operation the list refused, changed none.
    int OnCommand(WPARAM wParam) { return RunOfFocus(LOWORD(wParam), 0); }
    int OnPopupCommand(WPARAM wParam) { return RunOfFocus(LOWORD(wParam), 1); }

    // Edits the current record in the item editor: nothing (0) for no record row; the editor
    // lives in the slot while it runs, the slot is null again on return. Gives the editor's
    // result: non-zero for OK. OK refills the rows with the selection and top row kept (a row may
    // show more than the record, a variable's name say); only an OK that changed the record is an
    // edit (ChangedData). Cancel, or an OK that left the record equal to what it was (Equals of
    // the record type), changed nothing (ChangedNothing).
    // anchored: the editor opens centred over the list.
    int EditItem(DLG_CLASS*& slot, WORD dialogId, cWndManager* manager, int hideMode, int anchored)
    {
        const int index = this->GetCurIndex();
        if (index == -1) {
            this->ChangedNothing();
            return 0;
        }
        HideOthers(manager, hideMode, 0);
        ItemEditorArgs args = {dialogId, m_lpDlg, manager, anchored ? this : nullptr, anchored ? 1 : 0};
        T before = this->m_pWork->At(index);
        int result = RunItemEditor(slot, m_fnItemEditor, args);
        if (result) {
            this->Refill();
            this->RestoreSel();
        }
        if (result && !Equals(before, this->m_pWork->At(index)))
            this->ChangedData();
        else
            this->ChangedNothing();
        HideOthers(manager, hideMode, 1);
        return result;
    }
    int OnEdit(DLG_CLASS*& slot, WORD dialogId, cWndManager* manager, int hideMode, int anchored)
    {
        this->m_nLastOp = kListEdit;
        return EditItem(slot, dialogId, manager, hideMode, anchored);
    }
    // A page's "削除" button: Delete of the current row (the selected rows of a multiple
    // selection). Nothing erased (no record row chosen, the list at its minimum) changed nothing
    // (ChangedNothing) and gives 0.
    int DeleteChosen()
    {
        const bool noRecord = !this->m_bMulti && this->GetCurIndex() == -1;
        if (noRecord || !this->Delete(-1, 0)) {
            this->ChangedNothing();
            return 0;
        }
        return 1;
    }
    // Inserts a default record at the current row and edits it: Cancel removes it again (0);
    // OK makes the row after it current again (1), so that repeated use inserts one record after
    // another in front of the same record. A full list beeps, opens nothing and reports no
    // change (0), so that no caller takes an unconfirmed record for an edited one.
    int InsertAndEdit(DLG_CLASS*& slot, WORD dialogId, cWndManager* manager, int hideMode, int anchored)
    {
        if (!this->InsertNew()) {
            this->ChangedNothing();
            return 0;
        }
        this->m_nLastOp = kListInsert;
        if (!EditItem(slot, dialogId, manager, hideMode, anchored)) {
            this->Delete(this->m_nCurRow, 1);
            this->ChangedNothing();
            this->m_nLastOp = kListInsert;
            return 0;
        }
        this->SelectNext(1);
        this->ChangedData();
        return 1;
    }

protected:
    void OnScrolled(int topIndex) override { this->m_nTopIndex = topIndex; }

private:
    int RunOfFocus(WORD id, int popup)
    {
        const int op = HasFocus() ? this->OpOfCommand(id, popup) : -1;
        if (op < 0)
            return 0;
        const int result = this->RunOp(op);
        if (result && op != kListCopy)
            this->ChangedData();
        else
            this->ChangedNothing();
        return result;
    }
};
