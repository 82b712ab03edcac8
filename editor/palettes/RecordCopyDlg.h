// cRecordCopyDlg: the shape of an item editor that edits a copy of one record (a sword position,
// an effect frame) and writes it back only on OK.
#pragma once

#include "common/Dlg.h"

// Ends with 1 after OK (1000), the controls stored into the copy and the copy into the record;
// Cancel (1001, Escape) and closing end with 0 and change nothing. Without a record (none was
// current) OK writes nothing. The derived dialog binds its controls to m_Record.
template <typename T>
class cRecordCopyDlg : public DLG_CLASS {
public:
    cRecordCopyDlg(CTRL_CLASS* anchor, int center, WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager,
                   T* target)
        : DLG_CLASS(anchor, center, resourceId, owner, kind, manager), m_lpTarget(target)
    {
        if (target)
            m_Record = *target;
    }

    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
    }
    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnCommand(wParam, lParam);
        if (EndOnOkCancel(wParam, 1) && LOWORD(wParam) == 1000 && m_lpTarget)
            *m_lpTarget = m_Record;
    }

    T* m_lpTarget;
    T m_Record;
};
