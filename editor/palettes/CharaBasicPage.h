// cCharaBasicPage (dialog 140): page 1 of the character sheet: inheritance, name, control, force,
// id, appearance conditions, facing, copies and start offsets. It owns the working list of the
// palette's characters, writes the edited character back on OK or Apply and keeps the condition
// clipboard.
#pragma once

#include "common/CtrlBinding.h"
#include "common/ValueEdit.h"
#include "editor/controls/ComboCtrl.h"
#include "editor/controls/ControlHandler.h"
#include "editor/flow/ConditionList.h"
#include "editor/palettes/CharaPage.h"

#include <string>

enum : WORD { kCharaBasicDialog = 140 };

// One instance at a time. UI thread only.
class cCharaBasicPage : public cCharaPage {
public:
    cCharaBasicPage(WND_CLASS* owner, cWndManager* manager);
    ~cCharaBasicPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    // The page and its preview.
    void Draw() override;

    void DataToControls(const cEdChara* chara) override;
    // The working copy written back as EntryEditSource asks (the current page's controls were
    // handed over when that page was left).
    void Apply();

    // Handlers of the ControlHandler table.
    void OnPrev();
    void OnNext();
    void OnInheritPaletteChanged();
    void OnInheritEntryChanged();
    void OnControlChanged();
    void OnFacingChanged();
    void OnNothing() {}

    ConditionList& Conds() { return m_cgCondList.m_Ctrl; }

    static cCharaBasicPage* s_lpInstance;
    cEdChara* m_lpRecord = nullptr;            // the record the page was opened on
    cCheckedVector<cEdChara> m_vWork;          // the palette list's copy (sources 1 and 2)
    cCheckedVector<std::string> m_vInheritNames;
    cCheckedVector<std::string> m_vInheritPaletteItems;
    CtrlBinding<ConditionList> m_cgCondList;
    CtrlBinding<CTRL_EDIT_CLASS> m_cgName;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>> m_vChecks;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<char>>> m_vCombos;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<short>>> m_vEntryCombos;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<unsigned char>>> m_vByteValues;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<short>>> m_vValues;
    cCheckedVector<ControlHandler<cCharaBasicPage>> m_vHandlers;
    DLG_CLASS* m_lpEditor = nullptr;           // the condition palette, while it runs

private:
    void Bind();
    void Attach(int again);
    void RunHandlers();
    int ComboValue(WORD id);
    // Group 1 ("操作") of a placed or default character is never edited here.
    void LockControl();
    void UpdateGroups();
    void UpdateComputerOnly();
    void FillInheritNames(int palette);
    void StepEntry(int step);
    bool OnListCommand(WPARAM wParam);
    void InsertCond();
    void EditCond();
};
