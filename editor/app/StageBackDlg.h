// cStageBackDlg (dialog 136 "背景"): edits one background of the stage settings' background list:
// a picture from bmp\back\ or a colour of the project's palette, shown from the start or not,
// in front of the characters or not, and its scroll speeds.
#pragma once

#include "common/CheckCtrl.h"
#include "common/Dlg.h"
#include "common/EditBox.h"
#include "common/ValueEdit.h"
#include "records/StageRecords.h"

enum : WORD {
    kStageBackDialogId = 136,
    kBackColourEdit = 1251,
    kBackColourSpin = 1252,
    kBackSpeedXEdit = 1256,
    kBackSpeedYEdit = 1259,
    kBackPathEdit = 1253,
    kBackBrowse = 1254,
    kBackPreview = 1255,
    kBackShownCheck = 1182,
    kBackColourCheck = 1250,
    kBackFrontCheck = 1181,
    kBackAutoXCheck = 1258,
    kBackAutoYCheck = 1261,
};

// The colours a background may take: the project palette's entries that are not the system's.
constexpr int kBackFirstColour = 16;
constexpr int kBackLastColour = 207;

// The background list's item editor: it edits a copy of the background at the basic page's
// current row and writes it back only on OK (ends with 1); Cancel and closing end with 0 and
// change nothing, a chosen picture path included. Modal; UI thread only.
class cStageBackDlg : public DLG_CLASS {
public:
    cStageBackDlg(CTRL_CLASS* anchor, int center, WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager);
    ~cStageBackDlg() override;
    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    // The colour as typed (clamped to the background colours) fills the preview.
    void Draw() override;
    void UpdateEnables();

    static cStageBackDlg* s_lpInstance;

    cEdStageBack* m_lpTarget;   // null when no background was current: OK writes nothing
    cEdStageBack m_Record;      // what the controls edit

    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> m_vValues;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<double>>> m_vDoubles;
    cCheckedVector<CtrlBinding<CTRL_EDIT_CLASS>> m_vEdits;
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<int>>> m_vChecks;
    cCheckedVector<CtrlBinding<CTRL_PICTURE_CLASS>> m_vPictures;
    cCheckedVector<CtrlBinding<CTRL_BUTTON_CLASS>> m_vButtons;

private:
    void ChoosePicture();
};
