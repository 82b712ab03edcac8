// The trackbar binding.
#include "editor/controls/SliderCtrl.h"

#include <commctrl.h>

// Keeps a trackbar, an optional bound int and a buddy edit in step. Attach configures the trackbar
// and the buddy, then shows the starting value, which is the minimum when no field is bound.
// SetPos is the shared path for moving thumb and buddy; scrolling refreshes just the buddy.
void CTRL_SLIDER_CLASS::Attach(DLG_CLASS* dialog, const Param& param)
{
    CTRL_CLASS::Attach(dialog, param.m_wId);
    m_pValue = param.m_pValue;
    m_nMin = param.m_nMin;
    m_nMax = param.m_nMax;
    m_nPage = param.m_nPage;
    m_nLine = param.m_nLine;
    int value = m_pValue ? *m_pValue : m_nMin;
    if (m_hWnd) {
        // The range goes in before the position, because the trackbar clamps TBM_SETPOS to its
        // current range.
        SendMessageA(m_hWnd, TBM_SETRANGE, TRUE, MAKELPARAM(m_nMin, m_nMax));
        SendMessageA(m_hWnd, TBM_SETPAGESIZE, 0, m_nPage);
        SendMessageA(m_hWnd, TBM_SETLINESIZE, 0, m_nLine);
        SendMessageA(m_hWnd, TBM_SETPOS, TRUE, value);
    }
    if (param.m_wBuddyId) {
        CTRL_EDITVAL_CLASS<int>::Param buddy{};
        m_Buddy.Attach(dialog, buddy.Set(param.m_wBuddyId, m_pValue, m_nMin, m_nMax, 0, 1));
    }
    SetPos(value);
}

void CTRL_SLIDER_CLASS::SetPos(int value)
{
    if (m_hWnd)
        SendMessageA(m_hWnd, TBM_SETPOS, TRUE, value);
    m_Buddy.SetValue(value);
}

int CTRL_SLIDER_CLASS::GetPos() { return m_hWnd ? int(SendMessageA(m_hWnd, TBM_GETPOS, 0, 0)) : 0; }

void CTRL_SLIDER_CLASS::Enable(int flag)
{
    CTRL_CLASS::Enable(flag);
    m_Buddy.Enable(flag);
}

void CTRL_SLIDER_CLASS::DataToCtrl()
{
    if (m_pValue)
        SetPos(*m_pValue);
}

void CTRL_SLIDER_CLASS::CtrlToData()
{
    if (m_pValue && m_hWnd)
        *m_pValue = GetPos();
}

int CTRL_SLIDER_CLASS::OnScroll(WPARAM, LPARAM lParam)
{
    // A scroll message carries its trackbar's handle in lParam, which tells this one from its
    // neighbours.
    if (m_hWnd && reinterpret_cast<HWND>(lParam) == m_hWnd)
        m_Buddy.SetValue(GetPos());
    return 0;
}
