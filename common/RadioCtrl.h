// CTRL_RADIO_CLASS: one radio button bound to an int field with the value that it stands for.
#pragma once

#include "common/Ctrl.h"

#include <windows.h>

// Several buttons bound to one field make a group: showing checks exactly the button whose value
// the field holds (none when it holds another value); reading leaves the checked button's value
// in the field. Dialog thread only.
template <typename T>
class CTRL_RADIO_CLASS : public CTRL_CLASS {
public:
    struct Param {
        WORD m_wId;
        T* m_pValue;
        T m_Value;
        Param& Set(WORD id, T* value, T buttonValue)
        {
            m_wId = id;
            m_pValue = value;
            m_Value = buttonValue;
            return *this;
        }
    };

    CTRL_RADIO_CLASS() { m_nType = kCtrlRadio; }

    void Attach(DLG_CLASS* dialog, const Param& param)
    {
        CTRL_CLASS::Attach(dialog, param.m_wId);
        m_pValue = param.m_pValue;
        m_Value = param.m_Value;
    }
    void DataToCtrl() override
    {
        if (m_pValue && m_hWnd)
            SendMessageA(m_hWnd, BM_SETCHECK, *m_pValue == m_Value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    void CtrlToData() override { Read(); }
    // The button's check state; a checked button also stores its value in the field.
    int Read()
    {
        const int checked = m_hWnd ? int(SendMessageA(m_hWnd, BM_GETCHECK, 0, 0)) : 0;
        if (checked == BST_CHECKED && m_pValue)
            *m_pValue = m_Value;
        return checked;
    }

    T* m_pValue = nullptr;
    T m_Value{};
};
