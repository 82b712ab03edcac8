// cFlowPage (dialog 201): the behaviour page, which edits the flows of one character (page 4 of
// the character sheet) or, run modally, the flows of an item's flow-change command.
#pragma once

#include "common/CheckCtrl.h"
#include "common/CtrlBinding.h"
#include "common/Dlg.h"
#include "common/ValueEdit.h"
#include "editor/controls/ComboCtrl.h"
#include "editor/controls/ControlHandler.h"
#include "editor/flow/FlowLists.h"
#include "records/EdChara.h"

// Character mode: the flows of the character being edited (g_EditState.m_pEditChara); item mode:
// the flows that g_ItemFlowEdit points to, written back only by OK.
enum FlowPageMode { kFlowPageChara = 0, kFlowPageItem = 1 };

// The inherit group of a character's flows.
constexpr int kFlowInheritGroup = 36;

// The page works on its own copy of the character: a character without flows gets one new flow
// in that copy (the record itself changes only when the sheet writes the copy back). Every
// change of a control or list is committed into the page's flows at once, and each command ends
// with NoteCommand, which offers the sheet's 適用 after an edit (nothing when the page runs
// modally). Main thread only.
class cFlowPage : public DLG_CLASS {
public:

    // entries and entryIndex: the palette list that "←" and "→" walk (entry 0 never shown) and
    // the edited entry's index in it; null when the character is not a palette entry.
    cFlowPage(WND_CLASS* owner, int modal, cWndManager* manager, int mode,
              cCheckedVector<cEdChara>* entries = nullptr, int* entryIndex = nullptr);
    ~cFlowPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void Draw() override;

    // Loads a character (or, with null, the item's flows) into the working copy and binds every
    // control to it; attaches them again once the window exists.
    void DataToControls(cEdChara* chara);
    // The entry editors' name for the same, used by the previous and next buttons.
    void LoadEntry(cEdChara& chara) { DataToControls(&chara); }
    // The property sheet's page changes: the page shows the working copy again, or reads every
    // control back into it, which the character sheet then hands to its other pages.
    void OnSetActive();
    void OnKillActive();
    // Every control into the working copy, the current flow committed first.
    void StoreAll();
    void ApplyInheritCheck();
    void UpdateEnables();
    void OnTriggerChanged();
    void OnPrevEntry() { StepEntry(-1); }
    void OnNextEntry() { StepEntry(1); }
    // A right click: the popup menu of the first list with a row under the point.
    void OnContextMenu(POINT screenPoint);

    FlowList& Flows() { return m_cgFlowList.m_Ctrl; }
    ConditionList& Conds() { return m_cgCondList.m_Ctrl; }
    KeyCondList& KeyConds() { return m_cgKeyCondList.m_Ctrl; }
    CommandList& Commands() { return m_cgCommandList.m_Ctrl; }

    static cFlowPage* s_lpInstance;
    int m_nMode;
    cEdChara m_Entry;                      // the working character; its flows are the bound list
    cCheckedVector<cEdFlow> m_vFlowWork;   // the flow list's working copy
    cEdFlow m_CurFlow;                     // the current flow, which the other controls edit
    // The current flow's conditions and key conditions as their lists edit them: taken from the
    // current flow whenever the flow list loads it, put back into it before it is stored.
    cCheckedVector<cEdCond> m_vCurConds;
    cCheckedVector<cEdKeyCond> m_vCurKeyConds;
    CtrlBinding<FlowList> m_cgFlowList;
    CtrlBinding<ConditionList> m_cgCondList;
    CtrlBinding<KeyCondList> m_cgKeyCondList;
    CtrlBinding<CommandList> m_cgCommandList;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<unsigned char>>> m_vByteValues;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>> m_vChecks;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<char>>> m_vCombos;
    cCheckedVector<CtrlBinding<CTRL_PICTURE_CLASS>> m_vPictures;
    cCheckedVector<CtrlBinding<CTRL_BUTTON_CLASS>> m_vButtons;
    cCheckedVector<CtrlBinding<CTRL_PLAIN_CLASS>> m_vPlains;
    cCheckedVector<ControlHandler<cFlowPage>> m_vHandlers;
    cCheckedVector<cEdChara>* m_pEntries;
    int* m_pEntryIndex;
    DLG_CLASS* m_lpEditor = nullptr;       // the dialog a list opens, while it runs
    // Set while the controls are being filled: the notifications they send then are not edits.
    int m_nFilling = 0;

private:
    void Bind();
    void Attach(int again);
    void StepEntry(int step);
    // After a change of a detail list: the current flow into the flow list, its row refreshed.
    void Commit();
    // The condition and key-condition lists take the current flow's (TakeFlowLists), or give
    // theirs back to it (PutFlowLists).
    void TakeFlowLists();
    void PutFlowLists();
    // The other controls show the current flow again.
    void ShowCurrentFlow();
    // Every control shows its data.
    void FillAll();
    // Item mode with the operation "変更": the ID combo shows the chosen ID and stays disabled.
    void LockItemFlowId();
    bool OnListCommand(WPARAM wParam);
    // A check, combo or value edit of the page notified a change.
    bool IsValueChange(WPARAM wParam);
    // Every control but the lists into the current flow, which is committed.
    void StoreValues();
    bool OnButton(WORD id);
    void OnOk();
    int Checked(WORD id);
};
