// CTRL_SLIDER_CLASS: a trackbar bound to an int field, with an optional read-only value edit
// beside it that shows the position.
#pragma once

#include "common/Ctrl.h"
#include "common/ValueEdit.h"

#include <windows.h>

// The thumb and the buddy follow the field at DataToCtrl; the buddy follows the thumb at once
// (the dialog offers every WM_HSCROLL and WM_VSCROLL to its controls); the field takes the
// thumb's position only at CtrlToData. Only the trackbar is in the dialog's control list.
// Dialog thread only.
class CTRL_SLIDER_CLASS : public CTRL_CLASS {
public:
    struct Param {
        WORD m_wId;
        int* m_pValue;
        int m_nMin;
        int m_nMax;
        int m_nPage;
        int m_nLine;
        WORD m_wBuddyId;  // 0: no buddy
        Param& Set(WORD id, int* value, int minimum, int maximum, int page, int line, WORD buddyId)
        {
            *this = {id, value, minimum, maximum, page, line, buddyId};
            return *this;
        }
    };

    CTRL_SLIDER_CLASS() { m_nType = kCtrlSlider; }

    // The trackbar and its buddy together.
    void Enable(int flag) override;
    void DataToCtrl() override;
    void CtrlToData() override;
    // A scroll message of this trackbar shows the new position in the buddy; always 0, so that
    // the controls after it are offered the message too.
    int OnScroll(WPARAM wParam, LPARAM lParam) override;

    void Attach(DLG_CLASS* dialog, const Param& param);
    // Moves the thumb and shows v (clamped to the range) in the buddy.
    void SetPos(int value);
    int GetPos();

    int* m_pValue = nullptr;
    int m_nMin = 0;
    int m_nMax = 0;
    int m_nPage = 0;
    int m_nLine = 0;
    CTRL_EDITVAL_CLASS<int> m_Buddy;
};
