// CTRL_EDITVAL_CLASS: an EDIT control bound to one number field of type T (char, unsigned char,
// short, int or double) with a range, a step and an optional up-down control as its spin.
#pragma once

#include "common/Ctrl.h"
#include "common/ValueEditText.h"

#include <windows.h>

// The up-down control of a value edit (type 9). Reached only through its value edit, never in
// the dialog's control list; the up-down never writes into the EDIT itself.
template <typename T>
class CTRL_SPIN_CLASS : public CTRL_CLASS {
public:
    struct Param {
        WORD m_wId;
        HWND m_hBuddy;
        T* m_pValue;
        T m_Step;
        T m_Min;
        T m_Max;
        int m_bMinNegative;
    };
    CTRL_SPIN_CLASS() { m_nType = kCtrlSpin; }

    void Attach(DLG_CLASS* dialog, const Param& param);
    // The up-down takes whole numbers: decimal limits are cut toward zero.
    void SetRange(T minimum, T maximum);

    HWND m_hBuddy = nullptr;
    T* m_pValue = nullptr;
    T m_Step = T(0);
    T m_Min = T(0);
    T m_Max = T(0);
    int m_bMinNegative = 0;
};

// The bound field is written only by CtrlToData, with the number the text shows, clamped to the
// range; the text keeps what the user types (only number characters get in; numbers are kept
// within the type's limits and shown within the range at once). Leaving the control reformats
// it; an emptied edit stands for the minimum when that is above 0, else 0. A spin click adds
// step × delta. The EDIT is subclassed under the window property "CTRL_EDITVAL_CLASS" until it
// is destroyed. Dialog thread only.
template <typename T>
class CTRL_EDITVAL_CLASS : public CTRL_EDITBASE_CLASS {
public:
    struct Param {
        WORD m_wId;
        T* m_pValue;
        T m_Min;
        T m_Max;
        WORD m_wSpinId;  // 0: no spin
        T m_Step;
        Param& Set(WORD id, T* value, T minimum, T maximum, WORD spinId, T step)
        {
            m_wId = id;
            m_pValue = value;
            m_Min = minimum;
            m_Max = maximum;
            m_wSpinId = spinId;
            m_Step = step;
            return *this;
        }
    };

    CTRL_EDITVAL_CLASS() { m_nType = kCtrlValueEdit; }
    ~CTRL_EDITVAL_CLASS() override;

    // The EDIT and its spin together.
    void Enable(int flag) override;
    // SetValue with the bound value.
    void DataToCtrl() override;
    // The bound value becomes the parsed text, clamped to the range.
    void CtrlToData() override;
    // EN_UPDATE while the user types: the parsed number is shown again, the caret kept.
    void OnChange() override;
    // UDN_DELTAPOS of its own spin.
    int OnNotify(WPARAM wParam, LPARAM lParam) override;
    // EN_KILLFOCUS: the text is reformatted.
    void OnKillFocus() override;

    void Attach(DLG_CLASS* dialog, const Param& param);
    // Shows v clamped to the range (formatted in full), leaving the bound field alone.
    void SetValue(T value);
    void Show(T value, int force);
    // The number the text stands for (within the type's limits), without storing it.
    T ParseText();
    // New limits for the edit and its spin.
    void SetRange(T minimum, T maximum);

    T* m_pValue = nullptr;
    CTRL_SPIN_CLASS<T> m_Spin;
    cValueEditText<T> m_Text;  // range, step, decimals, empty flag and pending text

private:
    static LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void Subclass();
    void Unsubclass();
    void TakeImeResult();
};

extern template class CTRL_SPIN_CLASS<char>;
extern template class CTRL_SPIN_CLASS<unsigned char>;
extern template class CTRL_SPIN_CLASS<short>;
extern template class CTRL_SPIN_CLASS<int>;
extern template class CTRL_SPIN_CLASS<double>;
extern template class CTRL_EDITVAL_CLASS<char>;
extern template class CTRL_EDITVAL_CLASS<unsigned char>;
extern template class CTRL_EDITVAL_CLASS<short>;
extern template class CTRL_EDITVAL_CLASS<int>;
extern template class CTRL_EDITVAL_CLASS<double>;
