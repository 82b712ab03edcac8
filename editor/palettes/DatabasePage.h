// cDatabasePage: what every page of the database window shares: a working copy of its database
// behind the main record list, an edit buffer, the common buttons, the file choice, the name
// taken from a file name, and the command order that ends each command with PSM_CHANGED.
#pragma once

#include "common/CheckCtrl.h"
#include "common/Dlg.h"
#include "common/EditBox.h"
#include "common/ValueEdit.h"
#include "editor/app/FileAsk.h"
#include "editor/controls/ComboCtrl.h"
#include "editor/controls/ListCtrl.h"
#include "editor/palettes/NameFromPath.h"

#include <initializer_list>
#include <string>

// Control ids every page shares.
enum : WORD {
    kPageNewButton = 1066,
    kPageClearButton = 1056,
    kPageCountButton = 11071,
    kPageNameEdit = 1002,
    kPagePathEdit = 1003,
    kPageBrowseButton = 1055,
    kPageNameFromFileCheck = 14390,
};

// Asks before a cut that renumbers later records; the program's asks the user (Yes goes on).
using ConfirmCutFn = bool (*)(HWND owner);
void SetConfirmCut(ConfirmCutFn confirm);

// The page side that does not depend on the record type. The derived template owns the main
// list; the concrete page class owns its static dialog procedure and its bindings. One instance
// of each page class at a time; UI thread only.
class cDatabasePage : public DLG_CLASS {
public:
    cDatabasePage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);

    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    // Writes the working copy back into the project's database when the page's window exists.
    virtual void Apply() = 0;
    // The current working record (or the first shown one) into the edit buffer.
    virtual void LoadEditBuffer() = 0;
    // The preview of pages that have one; advance steps its animation once.
    virtual void DrawPreview(int advance) { (void)advance; }

    int IsCreated() const { return m_bCreated; }

protected:
    // Attaches the page's bindings, the main list first.
    virtual void AttachControls() = 0;
    // The main list's part of the command (selection, "新規", "クリア", "データ数", keys and
    // popup); 1 when a list operation changed something.
    virtual int MainListCommand(WORD id, WORD code) = 0;
    // The main list's cut command that the list would run for this id; 0 for any other id.
    virtual int IsCutCommand(WORD id) = 0;
    virtual int ListKeyCommand(WPARAM wParam) = 0;
    virtual CTRL_CLASS* MainListCtrl() = 0;
    virtual void StoreEditBuffer() = 0;
    virtual void PopupAt(POINT screenPoint) = 0;
    // Buttons and lists of the page itself, run after the main list's part; false ends the
    // command at once (no store, no PSM_CHANGED).
    virtual bool PageCommand(WORD id, WORD code)
    {
        (void)id;
        (void)code;
        return true;
    }
    virtual void UpdateEnables() {}
    // After a main list operation and the refresh of the other controls that follows it.
    virtual void AfterListChange(WORD id, WORD code)
    {
        (void)id;
        (void)code;
    }
    // After the common steps, once created.
    virtual void AfterCommand() {}
    // Messages a page adds to the common ones; non-zero when handled.
    virtual int PageMessage(UINT msg, WPARAM wParam, LPARAM lParam)
    {
        (void)msg;
        (void)wParam;
        (void)lParam;
        return 0;
    }

    // The "参照" button's dialog; null on pages without a file.
    virtual const FileRequest* PageFileRequest() const { return nullptr; }
    // "参照": the chosen file's path relative to the project folder into the path edit. False
    // when no relative path exists (another drive): nothing changes. True when nothing was chosen
    // or the file is the one shown, and the command is then no edit.
    bool ChooseFile(const FileRequest& choice, WORD pathEdit = kPagePathEdit);
    // With "ファイル名と同じ" on, the name edit is locked and follows the path edit.
    void SyncNameWithFile(WORD pathEdit = kPagePathEdit);
    // The control of a binding whose id this page binds; used for the shared edits and checks.
    CTRL_EDIT_CLASS* FindEdit(WORD id) { return FindCtrl(m_vEdits, id); }
    void CopyControlsToBuffer();
    // A handler's outcome: 0 (a full list refused, a dialog cancelled) makes the command no edit.
    int ChangedIf(int changed)
    {
        if (!changed)
            ChangedNothing();
        return changed;
    }
    // The constructor's bindings of the buttons a page has.
    void BindButtons(std::initializer_list<WORD> ids);
    // The name (1002) and path (1003) edits and the "ファイル名と同じ" check as the first check.
    void BindNameAndPath(std::string* name, std::string* path, int32_t* nameFromFile, int checks);

    cCheckedVector<CtrlBinding<CTRL_EDIT_CLASS>> m_vEdits;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<int32_t>>> m_vChecks;
    cCheckedVector<CtrlBinding<CTRL_BUTTON_CLASS>> m_vButtons;
    int m_bCreated = 0;
};

// The typed half: the main list over a working copy of one database and its edit buffer.
template <typename T>
class cDatabasePageOf : public cDatabasePage {
public:
    struct Shape {
        WORD m_wListId;
        int m_nMinimum;    // entries the database is given when it has fewer
        int m_nFirstShown; // record of row 0
        int m_nMaxCount;   // shown entries at most
        RowTextFn<T> m_fnRowText;
    };

    cDatabasePageOf(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager, cCheckedVector<T>& database,
                    const Shape& shape)
        : cDatabasePage(resourceId, owner, kind, manager), m_rDatabase(database), m_Shape(shape)
    {
        while (int(database.size()) < shape.m_nMinimum)
            database.push_back(T());
        m_vWork.Assign(database);
        m_List.m_Param.Set(shape.m_wListId, &database, &m_vWork, &m_Edit, 1, shape.m_fnRowText, 1, 1,
                           shape.m_nMaxCount, shape.m_nFirstShown, 1, 0);
    }

    CTRL_LIST_CLASS<T>& List() { return m_List.m_Ctrl; }
    cCheckedVector<T>& Working() { return m_vWork; }
    T& EditBuffer() { return m_Edit; }

    void Apply() override
    {
        if (m_hWnd)
            List().CtrlToData();
    }
    void LoadEditBuffer() override
    {
        int index = List().GetCurIndex();
        m_Edit = m_vWork.At(index < 0 ? m_Shape.m_nFirstShown : index);
    }
    // The value the "データ数" dialog shows first.
    int ShownCount() const { return int(m_vWork.size()) - m_Shape.m_nFirstShown; }
    // "データ数": the count the user entered; 1 when it was taken and differs from the count shown.
    int SetShownCount(int count) { return count != ShownCount() && List().SetCount(count); }

protected:
    void AttachMainList()
    {
        AddCtrl(m_List);
        List().SetMenus(kEntryListMenus);
    }
    int MainListCommand(WORD id, WORD code) override
    {
        if (id == m_Shape.m_wListId && code == LBN_SELCHANGE) {
            List().OnSelChange();
            return 1;
        }
        if (code != BN_CLICKED)
            return 0;
        if (id == kPageNewButton)
            return ChangedIf(List().AddNew());
        if (id == kPageClearButton)
            return List().ClearData();
        if (id == kPageCountButton)
            return ChangedIf(AskCount());
        return 0;
    }
    int IsCutCommand(WORD id) override
    {
        if (!List().HasFocus() || id == 0)
            return 0;
        return id == List().m_CmdIds.m_wIds[kListCut] || id == List().m_PopupIds.m_wIds[kListCut];
    }
    int ListKeyCommand(WPARAM wParam) override { return List().OnCommand(wParam) || List().OnPopupCommand(wParam); }
    void StoreEditBuffer() override { List().StoreEdit(); }
    CTRL_CLASS* MainListCtrl() override { return &List(); }
    void PopupAt(POINT screenPoint) override { List().PopupAt(screenPoint); }
    // Selects the first shown row and loads it, then the list shows its rows.
    void StartMainList()
    {
        LoadEditBuffer();
        List().SetCurSel(0, 1);
        List().Refill();
        List().RestoreSel();
    }

    CtrlBinding<CTRL_LIST_CLASS<T>> m_List;
    cCheckedVector<T> m_vWork;
    T m_Edit;
    cCheckedVector<T>& m_rDatabase;
    Shape m_Shape;

private:
    int AskCount();
};

// The value-input dialog anchored on the count button.
int AskDataCount(cDatabasePage& page, int* value, int maximum);

template <typename T>
int cDatabasePageOf<T>::AskCount()
{
    int value = ShownCount();
    if (!AskDataCount(*this, &value, m_Shape.m_nMaxCount))
        return 0;
    return SetShownCount(value);
}

// A list of a page whose records are edited one at a time in an item editor (the sword
// positions, the effect frames): the list, the editor's dialog and the three buttons.
struct ItemListIds {
    WORD m_wList;
    WORD m_wDialog;
    WORD m_wInsert;
    WORD m_wEdit;
    WORD m_wDelete;
};

// A page whose records each hold a list of items (I) edited one at a time in an item editor.
// The item list works on the edit buffer's own vector, so its changes travel with the edit
// buffer into the main list; every change of it stores the edit buffer at once.
template <typename T, typename I>
class cItemListPageOf : public cDatabasePageOf<T> {
public:
    cItemListPageOf(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager, cCheckedVector<T>& database,
                    const typename cDatabasePageOf<T>::Shape& shape, const ItemListIds& ids)
        : cDatabasePageOf<T>(resourceId, owner, kind, manager, database, shape), m_Ids(ids)
    {
    }

    CTRL_LIST_CLASS<I>& Items() { return m_ItemList.m_Ctrl; }
    // The item the item list shows as current, in the edit buffer; null for none.
    I* CurrentItem()
    {
        int index = Items().m_hWnd ? Items().GetCurIndex() : -1;
        return index < 0 ? nullptr : &ItemsOf(this->m_Edit).At(index);
    }

protected:
    // The edit buffer's item vector.
    virtual cCheckedVector<I>& ItemsOf(T& record) = 0;

    // Attaches the item list with its insert-and-delete menus and its item editor.
    void AttachItemList(ItemEditorFactory make)
    {
        this->AddCtrl(m_ItemList);
        Items().SetMenus(kItemListMenus);
        Items().SetItemEditor(make);
    }
    void StartItemList()
    {
        Items().SetCurSel(0, 0);
        Items().RestoreSel();
    }
    // A selection change is taken; a double click or "編集" edits the current item, "挿入"
    // inserts one and edits it (Cancel removes it again), "削除" deletes the selected items.
    bool PageCommand(WORD id, WORD code) override
    {
        if (ItemCommand(id, code))
            this->StoreEditBuffer();
        return true;
    }
    // The item list's keys and popup commands when the main list did nothing.
    int ListKeyCommand(WPARAM wParam) override
    {
        if (cDatabasePageOf<T>::ListKeyCommand(wParam))
            return 1;
        if (!Items().OnCommand(wParam) && !Items().OnPopupCommand(wParam))
            return 0;
        this->StoreEditBuffer();
        return 1;
    }
    void PopupAt(POINT screenPoint) override
    {
        if (!this->List().PopupAt(screenPoint))
            Items().PopupAt(screenPoint);
    }

    CtrlBinding<CTRL_LIST_CLASS<I>> m_ItemList;
    DLG_CLASS* m_lpItemDlg = nullptr;  // the item editor while it runs
    ItemListIds m_Ids;

private:
    int ItemCommand(WORD id, WORD code)
    {
        CTRL_LIST_CLASS<I>& items = Items();
        if (id == m_Ids.m_wList && code == LBN_SELCHANGE) {
            items.OnSelChange();
            return 0;
        }
        const bool edit = (id == m_Ids.m_wList && code == LBN_DBLCLK) || (id == m_Ids.m_wEdit && code == BN_CLICKED);
        if (edit)
            return items.EditItem(m_lpItemDlg, m_Ids.m_wDialog, this->m_lpWndManager, 0, 1);
        if (code != BN_CLICKED)
            return 0;
        if (id == m_Ids.m_wInsert)
            return items.InsertAndEdit(m_lpItemDlg, m_Ids.m_wDialog, this->m_lpWndManager, 0, 1);
        if (id == m_Ids.m_wDelete)
            return items.DeleteChosen();
        return 0;
    }
};
