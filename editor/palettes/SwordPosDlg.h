// cSwordPosDlg: the modal dialog 223 "ソードの位置" that edits one position of the sword type
// page's edited type: direction, offsets with their mirror switches, source rectangle and time.
#pragma once

#include "common/CheckCtrl.h"
#include "common/ValueEdit.h"
#include "editor/palettes/RecordCopyDlg.h"
#include "editor/controls/ComboCtrl.h"
#include "records/SwordRecords.h"

enum : WORD {
    kSwordPosDlgId = 223,
    kSwordDirectionCombo = 1128,
    kSwordShiftXEdit = 1040,
    kSwordShiftXSpin = 1045,
    kSwordShiftYEdit = 1048,
    kSwordShiftYSpin = 1049,
    kSwordMirrorXCheck = 1053,
    kSwordMirrorYCheck = 1055,
    kSwordWidthEdit = 11210,
    kSwordWidthSpin = 11212,
    kSwordHeightEdit = 11211,
    kSwordHeightSpin = 11166,
    kSwordSrcXEdit = 1216,
    kSwordSrcXSpin = 1217,
    kSwordSrcYEdit = 1218,
    kSwordSrcYSpin = 1219,
    kSwordTimeEdit = 1113,
    kSwordTimeSpin = 1114,
};

// The position list's item editor. It edits a copy of the position that the sword type page
// names as current and writes it back only on OK (ends with 1); Cancel and closing end with 0
// and change nothing, the mirror switches included.
class cSwordPosDlg : public cRecordCopyDlg<cEdSwordPos> {
public:
    cSwordPosDlg(CTRL_CLASS* anchor, int center, WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cSwordPosDlg() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnCreate(WPARAM wParam, LPARAM lParam) override;

    static cSwordPosDlg* s_lpInstance;

    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<int32_t>>> m_vCombos;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<int32_t>>> m_vChecks;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vValues;
};
