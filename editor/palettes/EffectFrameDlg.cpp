// The effect frame dialog.
#include "editor/palettes/EffectFrameDlg.h"

#include "editor/palettes/EffectPage.h"

// Edits one effect frame in a modal dialog: the constructor hands the effect page's current frame,
// or null without a page, to the base and binds two number edits to the base's copy, and the
// static dialog procedure finds the object through s_lpInstance.
cEffectFrameDlg* cEffectFrameDlg::s_lpInstance = nullptr;

cEffectFrameDlg::cEffectFrameDlg(CTRL_CLASS* anchor, int center, WORD resourceId, WND_CLASS* owner, int kind,
                                 cWndManager* manager)
    : cRecordCopyDlg(anchor, center, resourceId, owner, kind, manager,
                     cEffectPage::s_lpInstance ? cEffectPage::s_lpInstance->CurrentItem() : nullptr)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_vValues.Resize(2, CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    m_vValues.At(0).m_Param.Set(kEffectFrameCellEdit, &m_Record.m_nFrame, 0, 640, kEffectFrameCellSpin, 1);
    m_vValues.At(1).m_Param.Set(kEffectFrameTimeEdit, &m_Record.m_nTime, 0, 999, kEffectFrameTimeSpin, 1);
}

cEffectFrameDlg::~cEffectFrameDlg()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cEffectFrameDlg::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cEffectFrameDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    // The edits are attached before DataToCtrlAll fills them, and m_bInitialized is set once both
    // are done.
    AddCtrls(m_vValues);
    DataToCtrlAll();
    m_bInitialized = 1;
}
