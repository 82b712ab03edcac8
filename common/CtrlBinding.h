// CtrlBinding: one dialog control bound to a record field, the control object together with its
// binding parameters; and finding and enabling a bound control by its id.
#pragma once

#include "base/CheckedVector.h"
#include "common/EditBox.h"

#include <windows.h>

class DLG_CLASS;

// A page lays its bindings out before its window exists: it sizes one cCheckedVector of
// bindings per control class with Resize (copies of a default binding), fills each element's
// m_Param with Param::Set, and attaches the whole vector in OnCreate with DLG_CLASS::AddCtrls.
// The dialog's control list then points into the vector, and the control windows into the
// control objects (window properties): a vector of attached bindings is never resized again.
//
// Copying a binding copies its parameters and gives a control that is not attached: a copy
// never shares a control window with its original.
template <typename C>
struct CtrlBinding {
    CtrlBinding() = default;
    CtrlBinding(const CtrlBinding& other) : m_Param(other.m_Param) {}
    CtrlBinding& operator=(const CtrlBinding& other)
    {
        m_Param = other.m_Param;
        return *this;
    }

    C m_Ctrl;
    typename C::Param m_Param{};
};

// Attaches a control with its parameters; the edit box is made by its Create.
template <typename C>
void AttachCtrl(C& control, DLG_CLASS* dialog, const typename C::Param& param)
{
    control.Attach(dialog, param);
}
inline void AttachCtrl(CTRL_EDIT_CLASS& control, DLG_CLASS* dialog, const CTRL_EDIT_CLASS::Param& param)
{
    control.Create(dialog, param);
}

// A control id that no binding of a page holds is a fault of the program: the report log gets
// "コントロールID 【%u】 が見つかりません！" (the debug error box shows it while the error-capture
// log is on) and the program closes through its main window's normal close, which offers to save
// first.
void ReportMissingCtrl(unsigned id);

// The control of the first binding whose id is `id`; null (reported) when there is none.
template <typename C>
C* FindCtrl(cCheckedVector<CtrlBinding<C>>& bindings, WORD id)
{
    for (CtrlBinding<C>& binding : bindings)
        if (binding.m_Param.m_wId == id)
            return &binding.m_Ctrl;
    ReportMissingCtrl(id);
    return nullptr;
}

// FindCtrl, then the control's Enable (a value edit also enables its spin); nothing when the id
// is not found.
template <typename C>
void EnableCtrl(cCheckedVector<CtrlBinding<C>>& bindings, WORD id, int enable)
{
    if (C* control = FindCtrl(bindings, id))
        control->Enable(enable);
}

// FindCtrl, then shows (show non-zero) or hides the control's window; gives ShowWindow's result,
// 0 when the id is not found.
template <typename C>
int ShowCtrl(cCheckedVector<CtrlBinding<C>>& bindings, WORD id, int show)
{
    C* control = FindCtrl(bindings, id);
    return control ? ShowWindow(control->m_hWnd, show ? SW_SHOW : SW_HIDE) : 0;
}
