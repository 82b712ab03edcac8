// The sword position dialog.
#include "editor/palettes/SwordPosDlg.h"

#include "editor/palettes/SwordTypePage.h"

// Edits one sword position through bound controls. The base class copies the sword type page's
// current item into m_Record, the constructor binds each control to a field of that copy, and
// OnCreate attaches the controls and fills them from it. OK writes through the pointer taken at
// construction, so the page's item must stay in place while the dialog is open.
cSwordPosDlg* cSwordPosDlg::s_lpInstance = nullptr;

cSwordPosDlg::cSwordPosDlg(CTRL_CLASS* anchor, int center, WORD resourceId, WND_CLASS* owner, int kind,
                           cWndManager* manager)
    : cRecordCopyDlg(anchor, center, resourceId, owner, kind, manager,
                     cSwordTypePage::s_lpInstance ? cSwordTypePage::s_lpInstance->CurrentItem() : nullptr)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_vCombos.Resize(1, CtrlBinding<CTRL_COMBO_CLASS<int32_t>>());
    m_vCombos.At(0).m_Param.Set(kSwordDirectionCombo, &m_Record.m_nDirection, SwordDirectionNames, 0);
    m_vChecks.Resize(2, CtrlBinding<CTRL_CHECK_CLASS<int32_t>>());
    m_vChecks.At(0).m_Param.Set(kSwordMirrorXCheck, &m_Record.m_bFlipX);
    m_vChecks.At(1).m_Param.Set(kSwordMirrorYCheck, &m_Record.m_bFlipY);
    // Offsets run both ways from zero. A source corner ends at 639 by 479, one short of the
    // largest size of 640 by 480.
    struct Value {
        WORD id;
        int32_t* value;
        int minimum, maximum;
        WORD spin;
    } values[] = {
        {kSwordShiftXEdit, &m_Record.m_nOffsetX, -320, 320, kSwordShiftXSpin},
        {kSwordShiftYEdit, &m_Record.m_nOffsetY, -240, 240, kSwordShiftYSpin},
        {kSwordWidthEdit, &m_Record.m_nWidth, 0, 640, kSwordWidthSpin},
        {kSwordHeightEdit, &m_Record.m_nHeight, 0, 480, kSwordHeightSpin},
        {kSwordSrcXEdit, &m_Record.m_nSrcX, 0, 639, kSwordSrcXSpin},
        {kSwordSrcYEdit, &m_Record.m_nSrcY, 0, 479, kSwordSrcYSpin},
        {kSwordTimeEdit, &m_Record.m_nTime, 0, 999, kSwordTimeSpin},
    };
    // The size comes from the table, so a row added there gets its control without another change.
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

void cSwordPosDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    AddCtrls(m_vCombos);
    AddCtrls(m_vChecks);
    AddCtrls(m_vValues);
    // The controls must be attached before they can be filled; the flag is set last.
    DataToCtrlAll();
    m_bInitialized = 1;
}
