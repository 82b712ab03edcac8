// cStageBasicPage (dialog 144 "基本設定"): the first page of the stage settings sheet: the
// stage's name and size with the resize direction, scroll limits and kinds, time limit, gravity,
// invulnerability times, music, backgrounds, captions and ranking columns; the size change with
// its memory check, and the estimate of the undo history a typed size leaves room for.
#pragma once

#include "common/CheckCtrl.h"
#include "common/Dlg.h"
#include "common/EditBox.h"
#include "common/ValueEdit.h"
#include "editor/controls/BackgroundList.h"
#include "editor/controls/ComboCtrl.h"

#include <cstdint>
#include <string>

enum : WORD {
    kStageBasicDialogId = 144,
    kStageWidthEdit = 11210,
    kStageWidthSpin = 11212,
    kStageHeightEdit = 11211,
    kStageHeightSpin = 11166,
    kStageMinXCheck = 1265,   // to 1268: the four scroll limits in force
    kStageMinXEdit = 11214,   // 11214, 11216, 11218, 11220: the four scroll limits
    kStageTimeCheck = 1269,
    kStageTimeEdit = 1258,
    kStageWarnEdit = 1262,
    kStageSkipWaitCheck = 1285,
    kStageRankingCheck = 1316,  // to 1320
    kStageBgmCombo = 11222,
    kStageBgmPlay = 1217,
    kStageGrowXCombo = 1286,
    kStageGrowYCombo = 1287,
    kStageBackInsert = 1219,
    kStageBackEdit = 1220,
    kStageBackDelete = 1221,
    kStageMemoryText = 1427,
    kStageUndoWarning = 1428,
    kStageHiddenText = 1429,  // to 1432: left, right, top, bottom
};

// The smallest stage: one screen of 20 × 15 cells.
constexpr int kMinStageWidth = 20;
constexpr int kMinStageHeight = 15;

// The resize directions (GrowDirectionXNames, GrowDirectionYNames): 0 right or down, 1 left or
// up. They keep the last choice until the editor ends and are stored in no file.
extern int g_ExpandDirH;
extern int g_ExpandDirV;

// The undo history a stage size leaves room for, in 64 bits: two snapshots of the typed size
// (the undo and redo rings) against the memory the editor may use beside the stage's own
// snapshot; the steps are what is left over, one snapshot each (0 when nothing is).
struct UndoEstimate {
    uint64_t m_nConsumption;
    uint64_t m_nLimit;
    int m_nSteps;
};
UndoEstimate EstimateUndoMemory(uint64_t snapshot, uint64_t currentSnapshot, uint64_t available);

// The cells each scroll limit hides at the stage's edges (left, right, top, bottom) for the
// typed size, a limit beyond the size counting as the size's last screen.
struct HiddenWidths {
    int m_nLeft, m_nRight, m_nTop, m_nBottom;
};
HiddenWidths ComputeHiddenWidths(int width, int height, int minX, int maxX, int minY, int maxY);

// The resize itself (cEdStage::SetSize of g_Stage); tests put a failing one in its place.
using StageResizeFn = int (*)(int width, int height, int growLeft, int growUp);

// One instance at a time, a page of cStageSettingsSheet. Its controls are bound to g_Stage (the
// size edits to the page's own width and height, the directions to the globals above); nothing
// reaches the stage before the sheet applies. Its destruction ends the sheet's session: the music
// stops and the stage edit window refreshes. UI thread only.
class cStageBasicPage : public DLG_CLASS {
public:
    // Null restores the stage's SetSize.
    static void SetResizer(StageResizeFn resize);

    cStageBasicPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cStageBasicPage() override;

    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    void OnSetActive();
    void UpdateEnables();
    void ShowMemoryEstimate();
    void ShowHiddenWidths();
    void StoreControls() { CtrlToDataAll(); }
    // Stores the controls (saving the editor configuration first), then resizes the stage when
    // the size (at least 20 × 15) differs: growing is refused with its box when memory cannot
    // hold the history of the new size; a resize that fails is reported and leaves the stage as
    // it was. After a resize the controls show the stage again (limits clamped to the new size).
    void ApplySize();
    // The background at the list's current row (what the background dialog edits); null when
    // no background row is current.
    cEdStageBack* CurrentBack();

    static cStageBasicPage* s_lpInstance;

    CtrlBinding<CTRL_LIST_CLASS<cEdStageBack>> m_List;
    cCheckedVector<cEdStageBack> m_vBacks;   // the list's working copy
    DLG_CLASS* m_lpBackDlg = nullptr;        // the background dialog while it runs
    int32_t m_nWidth;                        // the size as typed, in cells
    int32_t m_nHeight;
    cCheckedVector<std::string> m_vBgmNames;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vValues;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<double>>> m_vDoubles;
    cCheckedVector<CtrlBinding<CTRL_EDIT_CLASS>> m_vEdits;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<int>>> m_vCombos;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<int>>> m_vChecks;
    cCheckedVector<CtrlBinding<CTRL_PLAIN_CLASS>> m_vPlains;

private:
    void Bind();
    void PlayMusic();
    void OnListCommand(WORD id, WORD code);
    int TypedValue(WORD id, int minimum, int maximum);
    int Checked(WORD id);
    void EnableId(WORD id, int enable);
    void ShowId(WORD id, int show);
};
