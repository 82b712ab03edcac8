// ControlHandler: one entry of an entry editor's change table, the control whose notification
// runs one of the editor's operations. No window calls.
#pragma once

#include "base/CheckedVector.h"

#include <cstdint>

// True when the command's control id (low word of wParam) is `id` and its notification code (high
// word) is the change of a control of that type (CtrlType): a click for a button (1) or check box
// (5), EN_CHANGE for a value edit (2) or edit box (3), the selection change for a combo box (7) or
// list (8); never for another type.
bool ControlCommandMatches(int type, uint16_t id, uintptr_t wParam);

// D is the editor page that owns the table; its handlers take no arguments.
template <typename D>
struct ControlHandler {
    using Handler = void (D::*)();

    ControlHandler& Init(int type, uint16_t id, Handler handler)
    {
        m_nType = type;
        m_wId = id;
        m_fnHandler = handler;
        return *this;
    }
    bool Matches(uintptr_t wParam) const { return ControlCommandMatches(m_nType, m_wId, wParam); }

    int m_nType = 0;
    uint16_t m_wId = 0;
    Handler m_fnHandler = nullptr;
};

// Runs the handler of the first entry that matches the command; false when none does.
template <typename D>
bool RunControlHandler(D& owner, const cCheckedVector<ControlHandler<D>>& table, uintptr_t wParam)
{
    for (const ControlHandler<D>& entry : table) {
        if (!entry.Matches(wParam))
            continue;
        (owner.*entry.m_fnHandler)();
        return true;
    }
    return false;
}

// After the data changed as a whole (another entry shown): every handler but the buttons', in
// table order, so that enables and lists follow the new data.
template <typename D>
void RunDataHandlers(D& owner, const cCheckedVector<ControlHandler<D>>& table)
{
    for (const ControlHandler<D>& entry : table)
        if (entry.m_nType != 1)
            (owner.*entry.m_fnHandler)();
}
