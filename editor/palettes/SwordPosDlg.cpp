// The sword position dialog.
#include "editor/palettes/SwordPosDlg.h"

#include "editor/palettes/SwordTypePage.h"

cSwordPosDlg* cSwordPosDlg::s_lpInstance = nullptr;

cSwordPosDlg::cSwordPosDlg(CTRL_CLASS* anchor, int center, WORD resourceId, WND_CLASS* owner, int kind,
                           cWndManager* manager)
    : DLG_CLASS(anchor, center, resourceId, owner, kind, manager),
      m_lpTarget(cSwordTypePage::s_lpInstance ? cSwordTypePage::s_lpInstance->CurrentPosition() : nullptr)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    if (m_lpTarget)
        m_Pos = *m_lpTarget;
    m_vCombos.Resize(1, CtrlBinding<CTRL_COMBO_CLASS<int32_t>>());
    m_vCombos.At(0).m_Param.Set(kSwordDirectionCombo, &m_Pos.m_nDirection, SwordDirectionNames, 0);
    m_vChecks.Resize(2, CtrlBinding<CTRL_CHECK_CLASS<int32_t>>());
    m_vChecks.At(0).m_Param.Set(kSwordMirrorXCheck, &m_Pos.m_bFlipX);
    m_vChecks.At(1).m_Param.Set(kSwordMirrorYCheck, &m_Pos.m_bFlipY);
    struct Value {
        WORD id;
        int32_t* value;
        int minimum, maximum;
        WORD spin;
    } values[] = {
        {kSwordShiftXEdit, &m_Pos.m_nOffsetX, -320, 320, kSwordShiftXSpin},
        {kSwordShiftYEdit, &m_Pos.m_nOffsetY, -240, 240, kSwordShiftYSpin},
        {kSwordWidthEdit, &m_Pos.m_nWidth, 0, 640, kSwordWidthSpin},
        {kSwordHeightEdit, &m_Pos.m_nHeight, 0, 480, kSwordHeightSpin},
        {kSwordSrcXEdit, &m_Pos.m_nSrcX, 0, 639, kSwordSrcXSpin},
        {kSwordSrcYEdit, &m_Pos.m_nSrcY, 0, 479, kSwordSrcYSpin},
        {kSwordTimeEdit, &m_Pos.m_nTime, 0, 999, kSwordTimeSpin},
    };
    m_vValues.Resize(unsigned(std::size(values)), CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    int i = 0;
    for (const Value& v : values)
        m_vValues.At(i++).m_Param.Set(v.id, v.value, v.minimum, v.maximum, v.spin, 1);
}

cSwordPosDlg::~cSwordPosDlg()
{
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cSwordPosDlg::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

int cSwordPosDlg::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
}

void cSwordPosDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    AddCtrls(m_vCombos);
    AddCtrls(m_vChecks);
    AddCtrls(m_vValues);
    DataToCtrlAll();
    m_bInitialized = 1;
}

void cSwordPosDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCommand(wParam, lParam);
    if (LOWORD(wParam) == IDCANCEL) {
        End(0);
        return;
    }
    if (!EndOnOkCancel(wParam, 1) || LOWORD(wParam) != 1000 || !m_lpTarget)
        return;
    *m_lpTarget = m_Pos;
}
