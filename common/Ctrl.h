// CTRL_CLASS: the base of every object that stands for one control of a dialog.
#pragma once

#include <windows.h>

class DLG_CLASS;

// Type codes by which a dialog routes notifications to its controls.
enum CtrlType {
    kCtrlPlain = 0,
    kCtrlButton = 1,
    kCtrlValueEdit = 2,
    kCtrlEditBox = 3,
    kCtrlPicture = 4,
    kCtrlCheck = 5,
    kCtrlCombo = 7,
    kCtrlList = 8,
    kCtrlSpin = 9,
    kCtrlScroll = 11,
};

// Owned by its dialog object (a member); the control window belongs to the dialog window.
class CTRL_CLASS {
public:
    CTRL_CLASS() = default;
    virtual ~CTRL_CLASS() = default;
    CTRL_CLASS(const CTRL_CLASS&) = delete;
    CTRL_CLASS& operator=(const CTRL_CLASS&) = delete;

    HWND m_hWnd = nullptr;
    WNDPROC m_lpOldProc = nullptr;
    DLG_CLASS* m_lpDlg = nullptr;
    HWND m_hDlg = nullptr;
    int m_nType = kCtrlPlain;
    WORD m_wId = 0;
    POINT m_ptOrigin = {0, 0};
    int m_nX = 0, m_nY = 0;
};
