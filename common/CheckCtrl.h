// CTRL_CHECK_CLASS: a check box bound to a flag field of type T (char, unsigned char or int).
#pragma once

#include "common/Ctrl.h"

#include <windows.h>

// The box shows the field as it is (0 clear, 1 checked, 2 indeterminate in a three-state box);
// the field takes the box's state only at CtrlToData. Dialog thread only.
template <typename T>
class CTRL_CHECK_CLASS : public CTRL_CLASS {
public:
    struct Param {
        WORD m_wId;
        T* m_pValue;
        Param& Set(WORD id, T* value)
        {
            m_wId = id;
            m_pValue = value;
            return *this;
        }
    };

    CTRL_CHECK_CLASS() { m_nType = kCtrlCheck; }

    void Attach(DLG_CLASS* dialog, const Param& param)
    {
        CTRL_CLASS::Attach(dialog, param.m_wId);
        m_pValue = param.m_pValue;
    }
    void DataToCtrl() override
    {
        if (m_pValue)
            SetCheck(int(*m_pValue));
    }
    void CtrlToData() override
    {
        if (m_pValue)
            *m_pValue = static_cast<T>(GetCheck());
    }
    int GetCheck() { return m_hWnd ? int(SendMessageA(m_hWnd, BM_GETCHECK, 0, 0)) : 0; }
    // Sets the box only; the field keeps its value until CtrlToData.
    void SetCheck(int state)
    {
        if (m_hWnd)
            SendMessageA(m_hWnd, BM_SETCHECK, WPARAM(state), 0);
    }

    T* m_pValue = nullptr;
};
