// cEffectFrameDlg: the modal dialog 236 "アニメ" that edits one frame of the effect page's
// edited effect: its cell and display time.
#pragma once

#include "common/ValueEdit.h"
#include "editor/palettes/RecordCopyDlg.h"
#include "records/EffectRecords.h"

enum : WORD {
    kEffectFrameDlgId = 236,
    kEffectFrameCellEdit = 1202,
    kEffectFrameCellSpin = 1203,
    kEffectFrameTimeEdit = 1204,
    kEffectFrameTimeSpin = 1205,
};

// The frame list's item editor: edits a copy of the frame that the effect page names as current
// and writes it back only on OK (ends with 1); Cancel and closing end with 0.
class cEffectFrameDlg : public cRecordCopyDlg<cEdEffectFrame> {
public:
    cEffectFrameDlg(CTRL_CLASS* anchor, int center, WORD resourceId, WND_CLASS* owner, int kind,
                    cWndManager* manager);
    ~cEffectFrameDlg() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void OnCreate(WPARAM wParam, LPARAM lParam) override;

    static cEffectFrameDlg* s_lpInstance;

    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vValues;
};
