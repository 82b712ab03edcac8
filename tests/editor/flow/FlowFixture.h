// Test support of the flow editing tests: a test-only block editor that is the current entry
// editor and hosts a condition list, and a script that drives the modal dialogs a call opens.
#pragma once

#include "common/WndManager.h"
#include "editor/app/EntryEditState.h"
#include "editor/controls/ComboCtrl.h"
#include "editor/flow/ConditionList.h"
#include "records/EdBlock.h"
#include "tests/support/DialogHarness.h"

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

enum : WORD { kHostSheetDialog = 901, kHostCondList = 1044 };

// A block editor reduced to what the tests need: the condition list of its block copy, an
// inherit check box, a value edit, a block-name combo and the entry number. It makes itself the
// current block sheet for as long as it lives (or the sheet of the kind given).
class HostSheet : public DLG_CLASS, public cEntrySheet {
public:
    HostSheet(cWndManager* manager, cCheckedVector<cEdBlock>& palette, int kind = kSheetBlock)
        : DLG_CLASS(20, 20, kHostSheetDialog, nullptr, 0, manager), m_vPalette(palette)
    {
        s_lpInstance = this;
        m_lpDlgProc = StaticDlgProc;
        SetCurSheet(kind, this);
        LoadEntry(m_vPalette.At(1));
    }
    ~HostSheet() override
    {
        Destroy();
        ClearCurSheet(this);
    }
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
    }
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override { return WndProc(hwnd, msg, wParam, lParam); }
    void OnCreate(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnCreate(wParam, lParam);
        AddCtrl(m_List);
        AddCtrls(m_vChecks);
        AddCtrls(m_vValues);
        AddCtrls(m_vCombos);
        SetCondListMenus(m_List.m_Ctrl, kCondListBlock);
        SetComboItems(m_vCombos, 1269, m_vNames, m_vPalette);
        DataToCtrlAll();
        m_bInitialized = 1;
    }
    // Copies the entry and binds the controls to the copy; once the window exists the controls
    // are attached again instead of added.
    void LoadEntry(cEdBlock& entry)
    {
        m_Entry = entry;
        BindCondList(m_List, kCondListBlock, m_Entry.m_vConds);
        m_vChecks.Resize(1, CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>());
        m_vChecks.At(0).m_Param.Set(1024, &m_Entry.m_bFront);
        m_vValues.Resize(1, CtrlBinding<CTRL_EDITVAL_CLASS<short>>());
        m_vValues.At(0).m_Param.Set(1036, &m_Entry.m_sMark, 0, 119, 0, 1);
        m_vCombos.Resize(1, CtrlBinding<CTRL_COMBO_CLASS<short>>());
        m_vCombos.At(0).m_Param.SetList(1269, &m_Entry.m_sItemIndex, &m_vNames, 1);
        if (!m_hWnd)
            return;
        ReattachCtrl(m_List);
        ReattachCtrls(m_vChecks);
        ReattachCtrls(m_vValues);
        ReattachCtrls(m_vCombos);
    }
    int GetCurPage() override { return m_nPage; }
    CTRL_CLASS* GetCondList() override { return &m_List.m_Ctrl; }
    bool IsItemCommandPaletteRunning() override { return m_bPaletteRunning; }
    ConditionList& List() { return m_List.m_Ctrl; }

    static HostSheet* s_lpInstance;
    cCheckedVector<cEdBlock>& m_vPalette;
    cEdBlock m_Entry;
    int m_nPage = 0;
    bool m_bPaletteRunning = false;
    DLG_CLASS* m_lpPalette = nullptr;
    cCheckedVector<std::string> m_vNames;
    CtrlBinding<ConditionList> m_List;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>> m_vChecks;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<short>>> m_vValues;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<short>>> m_vCombos;
};
inline HostSheet* HostSheet::s_lpInstance = nullptr;

// A sheet that only stands as the current entry editor of a kind while it lives.
struct FakeSheet : cEntrySheet {
    explicit FakeSheet(int kind, int page = 0) : m_nPage(page) { SetCurSheet(kind, this); }
    ~FakeSheet() override { ClearCurSheet(this); }
    int GetCurPage() override { return m_nPage; }
    CTRL_CLASS* GetCondList() override { return nullptr; }
    bool IsItemCommandPaletteRunning() override { return m_bPaletteRunning; }
    int m_nPage;
    bool m_bPaletteRunning = false;
};

// Drives the modal dialogs that a call opens, innermost first: on each tick the dialog window
// that the next step names gets shown and that step runs once. Records the ids of the dialogs
// that were ever visible or driven (a modal dialog shows once its loop first idles); a dialog that no step names is closed with 0 after two seconds, and
// counts as unexpected.
class ModalScript {
public:
    using Step = std::function<void(DialogDriver&)>;
    ModalScript& On(WORD dialogId, Step step)
    {
        m_vSteps.push_back({dialogId, std::move(step)});
        return *this;
    }
    int Run(const std::function<int()>& body);

    std::vector<WORD> m_vVisible;
    int m_nUnexpected = 0;
    std::size_t m_nNext = 0;

private:
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
    void OnTick();
    void Saw(WORD id)
    {
        if (id != kHostSheetDialog && std::find(m_vVisible.begin(), m_vVisible.end(), id) == m_vVisible.end())
            m_vVisible.push_back(id);
    }
    struct Entry {
        WORD id;
        Step step;
    };
    std::vector<Entry> m_vSteps;
    int m_nIdle = 0;
    static inline ModalScript* s_lpCurrent = nullptr;
};


namespace flowtest {
inline BOOL CALLBACK CollectDialog(HWND hwnd, LPARAM lParam)
{
    if (DLG_CLASS::FromWindow(hwnd))
        reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
    return TRUE;
}
}

inline int ModalScript::Run(const std::function<int()>& body)
{
    s_lpCurrent = this;
    UINT_PTR timer = SetTimer(nullptr, 0, 20, Tick);
    int result = body();
    KillTimer(nullptr, timer);
    s_lpCurrent = nullptr;
    return result;
}

inline void CALLBACK ModalScript::Tick(HWND, UINT, UINT_PTR, DWORD)
{
    if (s_lpCurrent)
        s_lpCurrent->OnTick();
}

inline void ModalScript::OnTick()
{
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), flowtest::CollectDialog, reinterpret_cast<LPARAM>(&windows));
    for (HWND hwnd : windows)
        if (IsWindowVisible(hwnd))
            Saw(DLG_CLASS::FromWindow(hwnd)->m_wResId);
    for (HWND hwnd : windows) {
        DLG_CLASS* dialog = DLG_CLASS::FromWindow(hwnd);
        if (m_nNext >= m_vSteps.size() || dialog->m_wResId != m_vSteps[m_nNext].id)
            continue;
        m_nIdle = 0;
        Saw(dialog->m_wResId);
        Step step = m_vSteps[m_nNext++].step;
        ShowWindow(hwnd, SW_SHOW);
        DialogDriver driver(*dialog);
        step(driver);
        return;
    }
    // Nothing to do: a modal dialog that no step names is closed after two seconds.
    if (++m_nIdle < 100)
        return;
    m_nIdle = 0;
    for (HWND hwnd : windows) {
        DLG_CLASS* dialog = DLG_CLASS::FromWindow(hwnd);
        if (dialog->m_wResId == kHostSheetDialog)
            continue;
        ++m_nUnexpected;
        dialog->End(0);
        return;
    }
}

// A palette of three blocks named b1, b2 (entry 0 unnamed), block 1 holding the conditions.
inline cCheckedVector<cEdBlock> BlockPalette(const cCheckedVector<cEdCond>& conditions)
{
    cCheckedVector<cEdBlock> palette(3);
    palette[1].m_strName = "b1";
    palette[2].m_strName = "b2";
    palette[1].m_vConds = conditions;
    return palette;
}
