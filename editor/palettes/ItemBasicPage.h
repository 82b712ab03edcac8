// cItemBasicPage (dialog 202): page 1 of the item sheet: inheritance, name, appearance
// conditions, start offsets, graphic, Z, transparency and mark. It owns the working list of the
// palette's items, writes the edited item back on OK or Apply and keeps the condition clipboard.
#pragma once

#include "common/CtrlBinding.h"
#include "common/ValueEdit.h"
#include "editor/controls/ComboCtrl.h"
#include "editor/controls/ControlHandler.h"
#include "editor/flow/ConditionList.h"
#include "editor/palettes/EntryPage.h"

#include <string>

enum : WORD { kItemBasicDialog = 202 };

// Flags 0-7 of an item's 13 inherit flags, with their checks and locked controls.
extern const EntryPageLayout kItemBasicLayout;

// One instance at a time. UI thread only.
class cItemBasicPage : public cEntryPage<cEdItem> {
public:
    cItemBasicPage(WND_CLASS* owner, cWndManager* manager);
    ~cItemBasicPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    // The page and both previews, drawn from the values as typed.
    void Draw() override;

    void DataToControls(const cEdItem* item) override;
    // The working copy written back as EntryEditSource asks (the effect page's controls were
    // handed over when that page was left).
    void Apply();

    // Handlers of the ControlHandler table.
    void OnPrev();
    void OnNext();
    void OnInheritPaletteChanged();
    void OnInheritEntryChanged();
    void OnSheetChanged();
    void OnRedrawPreviews();
    void OnPickGraphic();
    void OnMarkModeChanged();
    void OnPickMark();

    ConditionList& Conds() { return m_cgCondList.m_Ctrl; }

    static cItemBasicPage* s_lpInstance;
    cEdItem* m_lpRecord = nullptr;             // the record the page was opened on
    cCheckedVector<cEdItem> m_vWork;           // the palette list's copy (sources 1 and 2)
    cCheckedVector<std::string> m_vInheritNames;
    cCheckedVector<std::string> m_vInheritPaletteItems;
    CtrlBinding<ConditionList> m_cgCondList;
    CtrlBinding<CTRL_EDIT_CLASS> m_cgName;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>> m_vChecks;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<char>>> m_vCombos;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<short>>> m_vEntryCombos;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<unsigned char>>> m_vByteValues;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<short>>> m_vValues;
    cCheckedVector<ControlHandler<cItemBasicPage>> m_vHandlers;
    DLG_CLASS* m_lpEditor = nullptr;           // the condition palette, while it runs

private:
    void Bind();
    void Attach(int again);
    void RunHandlers();
    int ComboValue(WORD id);
    void FillInheritNames(int palette);
    void StepEntry(int step);
    bool OnListCommand(WPARAM wParam);
};
