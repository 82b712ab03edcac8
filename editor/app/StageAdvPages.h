// The advanced pages of the stage settings sheet: cStageAdvPage (dialog 241 "高度な設定": frame
// rate, hit-check level and accuracy, two speed switches, the five auto-vanish rules) and
// cStageAdv2Page (dialog 242 "高度な設定2": the hit ranges and how the hero's are shown).
#pragma once

#include "common/CheckCtrl.h"
#include "common/Dlg.h"
#include "common/ValueEdit.h"
#include "editor/controls/ComboCtrl.h"
#include "records/EdStage.h"

#include <string>

enum : WORD {
    kStageAdvDialogId = 241,
    kStageAdv2DialogId = 242,
    kVanishCheck = 1434,       // 1434 + 4 × rule + edge: the edge's rule in force
    kVanishEdit = 11223,       // 11223 + 4 × rule + edge: its margin in cells
    kVanishSpin = 11168,
    kHitLevelCombo = 1271,
    kShotAccuracyCombo = 1279,
};

// The margins' rules: five groups (enemies that are not blocks, enemies that are blocks, items,
// the hero's shots, the enemies' shots) with four edges each (left, right, top, bottom).
constexpr int kVanishEdges = 4;

// One row of the hit ranges: its caption, its width and height edits with their spins, its
// position combo (0: none; such a range is centred), the stage's members and the defaults the
// caption names.
struct HitRangeRow {
    WORD m_wCaption;
    WORD m_wWidth, m_wWidthSpin, m_wHeight, m_wHeightSpin;
    WORD m_wPosition;
    int32_t cEdStage::*m_pWidth;
    int32_t cEdStage::*m_pHeight;
    int32_t cEdStage::*m_pPosition;
    int m_nDefWidth, m_nDefHeight, m_nDefPosition;
    int m_nMax;   // 32 dots, 16 for the shots
};
constexpr int kHitRangeRows = 16;
extern const HitRangeRow kHitRanges[kHitRangeRows];

// The caption of a row with its defaults appended: " (%d,%d,%s)" with the short position name
// ("中", "下"), or " (%d,%d)" for a row without a position.
std::string HitRangeCaption(const std::string& caption, const HitRangeRow& row);

// Both pages: bound to g_Stage, storing only when the sheet applies; a page the sheet never
// showed has no controls and stores nothing. Every command marks the sheet changed; the enable
// rules run after a control's command and when the page is shown. UI thread only.
class cStageAdvPageBase : public DLG_CLASS {
public:
    cStageAdvPageBase(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    virtual void UpdateEnables() = 0;
    void StoreControls() { CtrlToDataAll(); }
};

class cStageAdvPage : public cStageAdvPageBase {
public:
    cStageAdvPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cStageAdvPage() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    // A margin is edited while its edge's rule is in force.
    void UpdateEnables() override;

    static cStageAdvPage* s_lpInstance;

    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vValues;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<int>>> m_vChecks;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<int>>> m_vCombos;
};

class cStageAdv2Page : public cStageAdvPageBase {
public:
    cStageAdv2Page(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cStageAdv2Page() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // Also appends the defaults to the sixteen captions (a page is made anew for every opening,
    // so each caption carries them once).
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    // A colour is chosen while its range is shown.
    void UpdateEnables() override;

    static cStageAdv2Page* s_lpInstance;

    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vValues;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<int>>> m_vCombos;
    cCheckedVector<CtrlBinding<CTRL_PLAIN_CLASS>> m_vPlains;
};
