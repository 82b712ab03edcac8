// NameEntryDialog: the ranking name of at most three characters (dialog 102), typed for the
// options' default name or for the ranking entry of a finished stage.
#pragma once

#include "base/CheckedVector.h"
#include "common/CtrlBinding.h"
#include "common/Dlg.h"

#include <string>

constexpr WORD kNameEntryDialog = 102;

// Modal. "OK" (or Enter) stores the typed text into the bound name and ends with IDOK; closing
// ends with 0 and leaves the name as it was. Without a bound name the dialog only shows.
class NameEntryDialog : public DLG_CLASS {
public:
    // name: the name to edit, or null. In window mode the dialog sits 240, 220 dots right of
    // and below the parent window's corner, in full screen at (240, 220); the cursor goes over
    // "OK".
    NameEntryDialog(WORD resourceId, WND_CLASS* parent, int kind, cWndManager* manager, std::string* name,
                    bool windowed);

    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    cCheckedVector<CtrlBinding<CTRL_EDIT_CLASS>> m_vEdits;

private:
    static NameEntryDialog* s_lpInstance;
};
