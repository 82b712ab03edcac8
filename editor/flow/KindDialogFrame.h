// The frame that the condition and command palettes and their kind dialogs share: one live
// instance per dialog class reached through the class's static dialog procedure, the kind
// dialog's copy of the block its palette edits, and the launcher that runs one kind dialog from
// a palette's slot.
#pragma once

#include "common/Dlg.h"
#include "common/MessageBoxes.h"

// A modal dialog class of which at most one instance lives at a time: the constructor makes it
// the one the static dialog procedure routes to, the destructor forgets it. Closing ends the run
// with 0. `Self` only tells the classes apart. Main thread only.
template <typename Self>
class cSingletonDlg : public DLG_CLASS {
public:
    cSingletonDlg(CTRL_CLASS* anchor, int center, WORD dialogId, WND_CLASS* owner, cWndManager* manager)
        : DLG_CLASS(anchor, center, dialogId, owner, 1, manager)
    {
        s_lpInstance = this;
        m_lpDlgProc = StaticDlgProc;
    }
    ~cSingletonDlg() override
    {
        if (s_lpInstance == this)
            s_lpInstance = nullptr;
    }
    cSingletonDlg(const cSingletonDlg&) = delete;
    cSingletonDlg& operator=(const cSingletonDlg&) = delete;

    static INT_PTR CALLBACK StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
    }
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
    }

    static inline DLG_CLASS* s_lpInstance = nullptr;
};

// Base of the kind dialogs of one palette: centred on the list that opened them, editing the
// record of `Block` in place (the block is the palette's, copied).
template <typename Self, typename Block>
class cKindDlgFrame : public cSingletonDlg<Self> {
public:
    cKindDlgFrame(WORD dialogId, CTRL_CLASS* anchor, WND_CLASS* owner, const Block& block, cWndManager* manager)
        : cSingletonDlg<Self>(anchor, 1, dialogId, owner, manager), m_Block(block)
    {
    }

    Block m_Block;
};

// Builds a kind dialog with `make` into the palette's slot, runs it modally, deletes it and
// clears the slot; gives its result (1 OK, 0 cancel). A dialog that cannot be built: the
// out-of-memory report and 0.
template <typename Make>
int LaunchKindDialog(DLG_CLASS*& slot, Make make)
{
    slot = make();
    if (!slot) {
        OutOfMemory();
        return 0;
    }
    int result = slot->DoModal(0);
    DeleteDialog(slot);
    return result;
}
