// CTRL_CLASS: the base of every object that stands for one control of a dialog, and the simple
// controls: push button, edit base, picture and scroll bar.
#pragma once

#include "common/Dib.h"

#include <windows.h>

#include <string>

class DLG_CLASS;

// Type codes by which a dialog routes notifications to its controls.
enum CtrlType {
    kCtrlPlain = 0,
    kCtrlButton = 1,
    kCtrlValueEdit = 2,
    kCtrlEditBox = 3,
    kCtrlPicture = 4,
    kCtrlCheck = 5,
    kCtrlRadio = 6,
    kCtrlCombo = 7,
    kCtrlList = 8,
    kCtrlSpin = 9,
    kCtrlSlider = 10,
    kCtrlScroll = 11,
};

// Owned by its dialog object (a member, directly or in a binding); the control window belongs to
// the dialog window. Used on the dialog's thread.
class CTRL_CLASS {
public:
    CTRL_CLASS() = default;
    virtual ~CTRL_CLASS() = default;
    CTRL_CLASS(const CTRL_CLASS&) = delete;
    CTRL_CLASS& operator=(const CTRL_CLASS&) = delete;

    virtual void Enable(int flag);
    virtual void DataToCtrl() {}
    virtual void CtrlToData() {}
    virtual void OnChange() {}
    virtual int OnNotify(WPARAM, LPARAM) { return 0; }
    virtual int OnScroll(WPARAM, LPARAM) { return 0; }
    virtual void Reserved() {}
    virtual void RestoreSel() {}
    virtual void OnKillFocus() {}
    virtual void Refresh() {}
    virtual void OnKey(WPARAM, LPARAM, int) {}
    // True when the control shows just the value of the field it is bound to, asked as one of its
    // commands begins: that command changed no value, whatever its notice says (a drop-down list
    // reports a change of choice for a Down on its last item).
    virtual bool ShowsBoundValue() { return false; }

    // Finds the control by id in the dialog and records where it lies.
    void Attach(DLG_CLASS* dialog, WORD id);
    void UpdateRect();
    void SetSize(int cx, int cy);
    // Moves the control to (x, y) of its dialog's client area, keeping its size.
    void MoveTo(int x, int y);
    // Edges included.
    bool HitTest(POINT screenPoint);
    void Show(int flag);
    void RemoveStyle(DWORD bits);
    bool HasStyle(DWORD bits);
    bool IsEnabled();

    // The control's window text.
    void SetText(const char* text);
    // Formats into a 1024-byte buffer (longer texts are cut), then sets the text.
    void SetTextF(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // Reads at most 1023 bytes of the window text.
    void GetText(std::string& text);
    // Sets the text through the dialog and the control id.
    void SetString(const std::string& text);

    HWND m_hWnd = nullptr;
    WNDPROC m_lpOldProc = nullptr;
    DLG_CLASS* m_lpDlg = nullptr;
    HWND m_hDlg = nullptr;
    int m_nType = kCtrlPlain;
    WORD m_wId = 0;
    POINT m_ptOrigin = {0, 0};  // window-rectangle origin, screen coordinates
    int m_nX = 0, m_nY = 0;     // position in the dialog's client area
    int m_bInChange = 0;        // set while OnChange runs (guards against its own notifications)
    // 0: the control holds no value that its dialog stores (a list whose selection picks the
    // record shown): no command of it is an edit unless its handler says so
    // (DLG_CLASS::ChangedData). Declared by the binding or the page before the control's first
    // command.
    int m_bHoldsValues = 1;
};

class CTRL_BUTTON_CLASS : public CTRL_CLASS {
public:
    struct Param {
        WORD m_wId;
        Param& Set(WORD id)
        {
            m_wId = id;
            return *this;
        }
    };
    CTRL_BUTTON_CLASS() { m_nType = kCtrlButton; }
    void Attach(DLG_CLASS* dialog, const Param& param) { CTRL_CLASS::Attach(dialog, param.m_wId); }
};

// A control without bound value (type 0), only found, shown, hidden and enabled; bound with the
// button's parameters.
class CTRL_PLAIN_CLASS : public CTRL_CLASS {
public:
    using Param = CTRL_BUTTON_CLASS::Param;
    CTRL_PLAIN_CLASS() { m_nType = kCtrlPlain; }
    using CTRL_CLASS::Attach;
    void Attach(DLG_CLASS* dialog, const Param& param) { CTRL_CLASS::Attach(dialog, param.m_wId); }
};

// Base of the value edit and the edit box.
class CTRL_EDITBASE_CLASS : public CTRL_CLASS {
public:
    enum { kEditKindValue = 1, kEditKindBox = 2 };
    int m_nEditKind = 0;
};

class CTRL_PICTURE_CLASS : public CTRL_CLASS {
public:
    struct Param {
        WORD m_wId;
        int m_nWidth;   // 0, 0: the control's client size
        int m_nHeight;
        Param& Set(WORD id, int width, int height)
        {
            m_wId = id;
            m_nWidth = width;
            m_nHeight = height;
            return *this;
        }
    };
    CTRL_PICTURE_CLASS() { m_nType = kCtrlPicture; }
    ~CTRL_PICTURE_CLASS() override;

    // Takes the control's device context, sizes the control when a size is given and creates
    // the 32-bit drawing surface of that size (else of the client size). Attached again, it
    // releases the surfaces of the first attach before making new ones.
    bool Attach(DLG_CLASS* dialog, const Param& param);

    HDC m_hCtrlDC = nullptr;  // the control window's device context (released at destruction)
    cDib m_Dib;               // 32-bit drawing surface of the picture's size
    Param m_Param = {0, 0, 0};

private:
    void ReleaseSurfaces();
};

class CTRL_SCROLL_CLASS : public CTRL_CLASS {
public:
    struct Param {
        WORD m_wId;
        HWND* m_phOwner;  // null: the control is itself a scroll bar; else that window's own bar
        int m_nBar;       // SB_HORZ or SB_VERT (with an owner)
        int m_nReserved;
        int m_nMin;
        int m_nMax;
        int m_nPage;
        int m_bRedraw;
    };
    CTRL_SCROLL_CLASS() { m_nType = kCtrlScroll; }

    void Attach(DLG_CLASS* dialog, const Param& param);
    int GetPos();
    void SetPos(int pos);
    void SetRange(int minimum, int maximum);
    void SetPage(int page);
    // Moves by delta (clamped by the system) and gives the new position.
    int Step(int delta);
    // The window and bar kind that the scroll calls address.
    HWND BarWindow() const;
    int BarKind() const;

    Param m_Param = {0, nullptr, 0, 0, 0, 0, 0, 0};

private:
    static LRESULT CALLBACK SubclassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
};
