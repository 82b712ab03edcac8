// Test-only pages that host the record lists with the control ids of their pages (ListsTest.rc)
// and drive them in the order those pages do, and an item editor that answers by itself.
#pragma once

#include "common/Dlg.h"
#include "common/WndManager.h"
#include "editor/controls/ListInstances.h"
#include "records/BitmapRecords.h"
#include "records/EffectRecords.h"
#include "records/SoundRecords.h"
#include "tests/support/DialogHarness.h"

#include <windowsx.h>

#include <functional>
#include <vector>

enum : WORD {
    kCharaEffectPage = 331,
    kScrEffectPage = 332,
    kPicturePage = 333,
    kSoundPage = 334,
    kSwordTypePage = 335,
    kFilePage = 336,
    kItemEditorDialog = 337,
    kNewButton = 1066,
    kClearButton = 1056,
    kCountButton = 11071,
    kInsertButton = 1214,
    kEditButton = 1212,
    kDeleteButton = 1213,
};

// The refusals of the lists whose beep goes here.
inline int g_nBeeps = 0;
inline void CountBeep() { ++g_nBeeps; }

// Makes the rows the only selection, the caret on `caret`, as a user's clicks do, and tells the
// page (LBN_SELCHANGE).
inline void SelectRows(DialogDriver& d, WORD listId, const std::vector<int>& rows, int caret)
{
    HWND list = d.Item(listId);
    SendMessageA(list, LB_SETSEL, FALSE, -1);
    for (int row : rows)
        SendMessageA(list, LB_SETSEL, TRUE, row);
    SendMessageA(list, LB_SETCARETINDEX, WPARAM(caret), FALSE);
    SendMessageA(d.m_Dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(listId, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

// The rows the list box shows selected.
inline std::vector<int> SelectedRows(DialogDriver& d, WORD listId)
{
    HWND list = d.Item(listId);
    std::vector<int> rows;
    int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        if (SendMessageA(list, LB_GETSEL, WPARAM(i), 0) > 0)
            rows.push_back(i);
    return rows;
}

// A modeless test page: it logs every command, opens the popup menu of a right click
// (WM_CONTEXTMENU) through OnContextMenu, and records and closes each popup menu that opens.
class ListTestDialog : public DLG_CLASS {
public:
    ListTestDialog(WORD dialogId, cWndManager* manager) : DLG_CLASS(20, 20, dialogId, nullptr, 0, manager)
    {
        s_lpInstance = this;
        m_lpDlgProc = StaticDlgProc;
    }
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
    }
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_CONTEXTMENU) {
            OnContextMenu({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            return 1;
        }
        if (msg == WM_INITMENUPOPUP) {
            m_vMenus.push_back(reinterpret_cast<HMENU>(wParam));
            EndMenu();
            return 1;
        }
        return WndProc(hwnd, msg, wParam, lParam);
    }
    virtual void OnContextMenu(POINT screenPoint) = 0;
    // The page's part of OnCreate, after the base's; then every control shows its data.
    virtual void AttachControls() = 0;
    void OnCreate(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnCreate(wParam, lParam);
        AttachControls();
        DataToCtrlAll();
        m_bInitialized = 1;
    }

    std::vector<WPARAM> m_vCommands;
    std::vector<HMENU> m_vMenus;
    static inline ListTestDialog* s_lpInstance = nullptr;
};

// An item editor (dialog 337) that, once up, tells the test what it sees (s_Observe) and ends
// itself: with IDOK after s_Edit wrote into the record, or with 0 (Cancel).
class FakeItemEditor : public DLG_CLASS {
public:
    FakeItemEditor(CTRL_CLASS* anchor, int center, WORD dialogId, WND_CLASS* parent, int kind, cWndManager* manager)
        : DLG_CLASS(anchor, center, dialogId, parent, kind, manager)
    {
        s_lpInstance = this;
        m_lpDlgProc = StaticDlgProc;
    }
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
    }
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_INITDIALOG)
            PostMessageA(hwnd, WM_APP, 0, 0);
        if (msg != WM_APP)
            return WndProc(hwnd, msg, wParam, lParam);
        ++s_nOpened;
        if (s_Observe)
            s_Observe(*this);
        if (s_nAnswer == IDOK && s_Edit)
            s_Edit();
        End(s_nAnswer);
        return 1;
    }

    static inline FakeItemEditor* s_lpInstance = nullptr;
    static inline int s_nAnswer = 0;  // IDOK or 0
    static inline int s_nOpened = 0;
    static inline std::function<void(FakeItemEditor&)> s_Observe;
    static inline std::function<void()> s_Edit;
    // Forgets what the last test set.
    static void Reset(int answer)
    {
        s_nAnswer = answer;
        s_nOpened = 0;
        s_Observe = nullptr;
        s_Edit = nullptr;
    }
};

// A database page's entry list (Parts' order): attach, menus 105/112, row 0 loaded; "新規",
// "クリア" and "データ数" (the count the test put in m_nCountAnswer); every command offered to
// the list; RestoreSel at the end.
template <typename T>
class EntryPage : public ListTestDialog {
public:
    EntryPage(WORD dialogId, WORD listId, cCheckedVector<T>& database, cWndManager* manager)
        : ListTestDialog(dialogId, manager)
    {
        BindDatabaseList(m_List, listId, database, m_vWork, m_Buffer);
    }
    CTRL_LIST_CLASS<T>& List() { return m_List.m_Ctrl; }

    void AttachControls() override
    {
        AddCtrl(m_List);
        List().m_ListBox.m_fnBeep = CountBeep;
        List().SetMenus(kEntryListMenus);
        List().SetCurSel(0, 1);
    }
    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_vCommands.push_back(wParam);
        DLG_CLASS::OnCommand(wParam, lParam);
        WORD id = LOWORD(wParam), code = HIWORD(wParam);
        if (!List().OnCommand(wParam))
            List().OnPopupCommand(wParam);
        if (code == BN_CLICKED && id == kNewButton)
            List().AddNew();
        else if (code == BN_CLICKED && id == kClearButton)
            List().ClearData();
        else if (code == BN_CLICKED && id == kCountButton)
            List().SetCount(m_nCountAnswer);
        else if (id == List().m_wId && code == LBN_SELCHANGE)
            List().OnSelChange();
        List().RestoreSel();
    }
    void OnContextMenu(POINT screenPoint) override { List().PopupAt(screenPoint); }

    CtrlBinding<CTRL_LIST_CLASS<T>> m_List;
    cCheckedVector<T> m_vWork;
    T m_Buffer;
    int m_nCountAnswer = 0;
};

// The sword-type page (its Part's order): the sword types and the positions of the one in the
// edit buffer, the positions edited in the item editor (dialog 337).
class SwordTypePage : public ListTestDialog {
public:
    SwordTypePage(cCheckedVector<cEdSwordType>& database, cWndManager* manager)
        : ListTestDialog(kSwordTypePage, manager)
    {
        BindSwordTypeList(m_TypeList, database, m_vWork, m_Buffer);
        BindSwordPosList(m_PosList, m_Buffer);
    }
    CTRL_LIST_CLASS<cEdSwordType>& Types() { return m_TypeList.m_Ctrl; }
    CTRL_LIST_CLASS<cEdSwordPos>& Positions() { return m_PosList.m_Ctrl; }

    void AttachControls() override
    {
        AddCtrl(m_TypeList);
        AddCtrl(m_PosList);
        Types().m_ListBox.m_fnBeep = CountBeep;
        Positions().m_ListBox.m_fnBeep = CountBeep;
        Types().SetMenus(kEntryListMenus);
        Positions().SetMenus(kItemListMenus);
        Positions().SetItemEditor(MakeItemEditor<FakeItemEditor>);
        Types().SetCurSel(0, 1);
        Positions().SetCurSel(0, 1);
    }
    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_vCommands.push_back(wParam);
        DLG_CLASS::OnCommand(wParam, lParam);
        WORD id = LOWORD(wParam), code = HIWORD(wParam);
        bool button = code == BN_CLICKED;
        if (id == kSwordTypeListId && code == LBN_SELCHANGE) {
            Types().OnSelChange();
            OnCtrlChanged(0, &Types());
        } else if (button && (id == kNewButton || id == kClearButton || id == kCountButton)) {
            int done = id == kNewButton ? Types().AddNew() : id == kClearButton ? Types().ClearData() : Types().SetCount(m_nCountAnswer);
            if (done)
                OnCtrlChanged(0, &Types());
        } else if (id == kSwordPosListId && code == LBN_SELCHANGE) {
            Positions().OnSelChange();
        } else if ((button && id == kEditButton) || (id == kSwordPosListId && code == LBN_DBLCLK)) {
            if (Positions().OnEdit(m_lpEditor, kItemEditorDialog, m_lpWndManager, m_nHideMode, 1))
                Types().StoreEdit();
        } else if (button && id == kInsertButton) {
            if (Positions().InsertAndEdit(m_lpEditor, kItemEditorDialog, m_lpWndManager, m_nHideMode, 1))
                Types().StoreEdit();
        } else if (button && id == kDeleteButton) {
            if (Positions().Delete(-1, 0))
                Types().StoreEdit();
        } else if (Types().OnCommand(wParam) || Types().OnPopupCommand(wParam)) {
            OnCtrlChanged(0, &Types());
        } else if (Positions().OnCommand(wParam) || Positions().OnPopupCommand(wParam)) {
            Types().StoreEdit();
        }
        Types().RestoreSel();
        Positions().RestoreSel();
    }
    void OnContextMenu(POINT screenPoint) override
    {
        if (!Types().PopupAt(screenPoint))
            Positions().PopupAt(screenPoint);
    }

    CtrlBinding<CTRL_LIST_CLASS<cEdSwordType>> m_TypeList;
    CtrlBinding<CTRL_LIST_CLASS<cEdSwordPos>> m_PosList;
    cCheckedVector<cEdSwordType> m_vWork;
    cEdSwordType m_Buffer;
    int m_nCountAnswer = 0;
    int m_nHideMode = 0;
    DLG_CLASS* m_lpEditor = nullptr;  // the editor slot
};

// The converter's file list, kept with its default ids.
class FilePage : public ListTestDialog {
public:
    FilePage(cCheckedVector<std::string>& files, cWndManager* manager) : ListTestDialog(kFilePage, manager)
    {
        BindFileList(m_List, files);
    }
    void AttachControls() override
    {
        AddCtrl(m_List);
        m_List.m_Ctrl.m_ListBox.m_fnBeep = CountBeep;
    }
    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        m_vCommands.push_back(wParam);
        DLG_CLASS::OnCommand(wParam, lParam);
        if (LOWORD(wParam) == kConverterFileListId && HIWORD(wParam) == LBN_SELCHANGE)
            m_List.m_Ctrl.OnSelChange();
        m_List.m_Ctrl.RestoreSel();
    }
    void OnContextMenu(POINT screenPoint) override { m_List.m_Ctrl.PopupAt(screenPoint); }

    CtrlBinding<CTRL_LIST_CLASS<std::string>> m_List;
};

