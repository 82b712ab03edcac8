// The block editor: the modeless sheet "ブロックデータ" with its one page (dialog 137), which edits
// a placed block, a stage or common palette entry or the project's default block.
#pragma once

#include "common/CheckCtrl.h"
#include "common/CtrlBinding.h"
#include "common/Dlg.h"
#include "common/PropSheet.h"
#include "common/ValueEdit.h"
#include "editor/app/EntryEditState.h"
#include "editor/controls/ComboCtrl.h"
#include "editor/controls/ControlHandler.h"
#include "editor/flow/ConditionList.h"
#include "editor/palettes/GraphicMarkHandlers.h"
#include "records/EdBlock.h"

#include <string>

enum : WORD { kBlockDataDialog = 137 };

// Inherit groups of a block: check 1024 + i locks row i's controls (ids end at the first 0).
constexpr int kBlockInheritRows = 11;
extern const WORD kBlockInheritControls[kBlockInheritRows][7];

// The page (dialog 137). It edits its own copy of the block (every control is bound to the copy,
// never to the record); a palette entry is edited within a copy of the whole palette list, which
// "←" and "→" walk and which OK or Apply writes back as a whole (by EntryEditSource, from
// g_EditState). One instance at a time. UI thread only.
class cBlockDataDlg : public DLG_CLASS {
public:
    cBlockDataDlg(WND_CLASS* owner, cWndManager* manager);
    ~cBlockDataDlg() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    // The page and both previews.
    void Draw() override;

    // Copies the block into the working copy and binds every control to it; attaches them again
    // once the window exists. Null changes nothing.
    void DataToControls(cEdBlock* block);
    // The entry editors' name for the same, used by StepEntry.
    void LoadEntry(cEdBlock& block) { DataToControls(&block); }
    // The page's controls into the working copy, then the write-back its EntryEditSource asks for.
    void Apply();

    // Handlers of the ControlHandler table.
    void OnPrev();
    void OnNext();
    void OnInheritPaletteChanged();
    void OnInheritEntryChanged();
    void OnSheetChanged();
    void OnRedrawPreviews();
    void OnPickGraphic() { PickPageGraphic(*this); }
    void OnMarkModeChanged() { FollowMarkMode(*this); }
    void OnPickMark() { PickPageMark(*this); }
    void OnActionChanged();
    void OnItemPaletteChanged();
    void OnNothing() {}

    ConditionList& Conds() { return m_cgCondList.m_Ctrl; }

    static cBlockDataDlg* s_lpInstance;
    int m_nSource;                             // EntryEditSource when the page was made
    cEdBlock* m_lpRecord = nullptr;            // the record the page was opened on
    cEdBlock m_Entry;                          // the working copy
    cCheckedVector<cEdBlock> m_vWork;          // the palette list's copy (sources 1 and 2)
    int m_nLastAction = -1;                    // -1 until an action was shown
    cCheckedVector<std::string> m_vInheritNames;
    cCheckedVector<std::string> m_vItemNames;
    cCheckedVector<std::string> m_vInheritPaletteItems;
    cCheckedVector<std::string> m_vItemPaletteItems;
    CtrlBinding<ConditionList> m_cgCondList;
    CtrlBinding<CTRL_EDIT_CLASS> m_cgName;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>> m_vChecks;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<char>>> m_vCombos;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<short>>> m_vEntryCombos;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<short>>> m_vValues;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vActionValue;
    cCheckedVector<CtrlBinding<CTRL_PICTURE_CLASS>> m_vPictures;
    cCheckedVector<CtrlBinding<CTRL_BUTTON_CLASS>> m_vButtons;
    cCheckedVector<CtrlBinding<CTRL_PLAIN_CLASS>> m_vPlains;
    cCheckedVector<ControlHandler<cBlockDataDlg>> m_vHandlers;
    DLG_CLASS* m_lpEditor = nullptr;           // the condition palette, while it runs
    int m_nFilling = 0;                        // notifications while filling are not edits

private:
    void Bind();
    void Attach(int again);
    void FillAll();
    void RunHandlers();
    int Checked(WORD id);
    int ComboValue(WORD id);
    void UpdateInheritGroup(int group);
    void SyncInherit();
    void StepEntry(int step);
    // A command that is no condition command: an inherit check clicked, a handler of the table or
    // the condition list's own commands.
    void RunPageCommand(WPARAM wParam);
    void ShowEntryNumber();
    void EnableId(WORD id, int enable);
    // The entry names of a palette's block or item list (1 common, 2 stage) for combo `id`.
    void FillEntryNames(WORD id, int palette, bool items);
};

// The sheet. Construction registers it with the window manager in the owner's slot, which the
// manager clears when it deletes the sheet after the user closed it; it becomes the current
// block sheet. UI thread only.
class cBlockDataSheet : public cPropSheet, public cEntrySheet {
public:
    cBlockDataSheet(int modeless, WND_CLASS* owner, cWndManager* manager, cPropSheet** slot);
    ~cBlockDataSheet() override;
    // Makes the page and the sheet window on the remembered page; false when it failed (told).
    bool Open();
    int GetCurPage() override { return cPropSheet::GetCurPage(); }
    CTRL_CLASS* GetCondList() override;

    cBlockDataDlg* m_lpPage = nullptr;
};

// What every opener does for a block: EntryEditSource, the record (and for palettes the index,
// the selection of g_EditState) are set already; disables the registered windows, deletes the
// sheet in the slot and opens a new one there (OpenEntrySheet: one that does not open leaves
// nothing).
void OpenBlockEditor(WND_CLASS* owner, cPropSheet** slot);
