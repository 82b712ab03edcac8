// WND_CLASS: the base of every window object of both programs, bound to one window handle;
// geometry, placement, the common message handling, mouse state, toolbars and accelerators.
#pragma once

#include "common/Dib.h"
#include "common/MouseState.h"
#include "common/WndGeometry.h"

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

class CTRL_CLASS;
class cWndManager;

// Each program's main window: source of the instance handle and target of WM_CLOSE on fatal errors.
extern HWND g_hMainWnd;
// Height of one toolbar row and of the status bar in dots; the editor replaces them at start-up.
extern int g_nToolbarRowHeight;
extern int g_nStatusBarHeight;

// Sets g_hMainWnd and makes the checked containers close the program through it, so that a bad
// index or a fatal report ends through the main window's normal close path.
void SetMainWindow(HWND window);
// wParam of the WM_CLOSE that RequestMainWindowClose posts: a close the program asks for after
// a fault (a bad index, a missing control, no memory). The main window may offer to save first,
// but must not let the user go on.
constexpr WPARAM kForcedClose = 0x46435253;
// Posts WM_CLOSE with kForcedClose to the main window (nothing while there is none).
void RequestMainWindowClose();

// Destroys a window of this thread and, when it was the active window, makes the window that
// opened it (its top-level window) active again once that one can take it, shown and enabled.
// Windows alone hands the activation to whichever window it finds first while the going window
// is hidden, and passes over an opener that was hidden or disabled while the window was up and
// is shown again only as the window goes.
void DestroyReturningActivation(HWND window, HWND opener);
// Makes the opener's top-level window active when it can take the activation, shown and
// enabled: after a window or sheet that failed to open, once the windows hidden or disabled for
// it are shown and enabled again.
void ReturnActivation(HWND opener);

// Window kinds.
enum { kWndKindNormal = 0, kWndKindSheetPage = 2 };

// A toolbar button: the Win32 record followed by its tooltip text (static storage).
struct ToolbarButton {
    TBBUTTON m_Button;
    const char* m_lpszToolTip;
    void Init(int bitmap, int command, BYTE state, BYTE style, const char* tooltip);
};

// Owns its drawing surfaces and accelerator list, not its window (the derived class creates
// the window; WM_DESTROY clears the handle). Used on the thread that owns the window.
class WND_CLASS {
public:
    WND_CLASS();
    WND_CLASS(int x, int y);
    WND_CLASS(WND_CLASS* placeWindow, int center);
    WND_CLASS(CTRL_CLASS* anchor, int center);
    virtual ~WND_CLASS();
    WND_CLASS(const WND_CLASS&) = delete;
    WND_CLASS& operator=(const WND_CLASS&) = delete;

    virtual void OnIdle() {}
    virtual void OnCommand(WPARAM, LPARAM) {}
    virtual void OnMouseMove(WPARAM, LPARAM) {}
    virtual void OnLButtonDown(WPARAM, LPARAM) {}
    virtual void OnRButtonDown(WPARAM, LPARAM) {}
    virtual void OnLButtonDblClk(WPARAM, LPARAM) {}
    virtual void OnRButtonDblClk(WPARAM, LPARAM) {}
    virtual void OnLButtonUp(WPARAM, LPARAM) {}
    virtual void OnRButtonUp(WPARAM, LPARAM) {}
    // The derived class's own handling; gives 1 when handled.
    virtual int DlgProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
    // The common handling; gives 1 when handled.
    virtual int WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    virtual void RedrawList() {}
    virtual void Draw() {}
    virtual void OnCreate(WPARAM, LPARAM) {}

    // For plain windows: WndProc, then OnCreate for WM_CREATE.
    int ProcStep(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // A window procedure for plain windows created with the object as creation parameter: binds
    // the object by the property "WND_CLASS" and hands every message to its DlgProc; unhandled
    // messages go to DefWindowProc.
    static LRESULT CALLBACK CommonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static WND_CLASS* FromWindow(HWND hwnd);

    void Clear();
    void Init(WORD resourceId, HWND parent, cWndManager* manager);
    void SetCreateParams(int viewWidth, int viewHeight, int minWidth, int minHeight, int maxWidth, int maxHeight,
                         DWORD style, int menuFlag, int toolbarRows, int statusKind, int reserved, int builtInBars);
    void UpdateMetrics();
    void CalcFrame();

    RECT* GetClientRect(RECT* out);
    void SetClientSize(int cx, int cy);
    void GetWindowPos(POINT* out);
    void Move(int x, int y);
    void Place();
    void CenterOnDesktop();
    void AddStyle(DWORD bits);
    void RemoveStyle(DWORD bits);
    void Enable(int flag);
    void Show(int flag);
    void GetMinMaxInfo(MINMAXINFO* info);

    // Reads the pointer (and the chosen parts of the buttons, from the system's state at this
    // moment) into m_Mouse; 0 and nothing read when it is outside the view, unless forced.
    int UpdateMouse(int force, int flags);
    // What every message tells m_Mouse: the pointer's position, and for a mouse message the
    // buttons as that message carries them. The system's state of the buttons runs ahead of the
    // messages still queued (a click is often down and up there before its press is handled),
    // so a handler of a mouse message sees the buttons of its own message, and other messages
    // (hit tests, cursor shape, paints) leave the buttons and their edges alone.
    void TrackMouse(UINT msg, WPARAM wParam);
    // A right click ended over this window and is to be acted on: the right button's release was
    // not yet taken (it is taken now), the left button is up and the window (or its sheet, for a
    // sheet page shown) is active. The first call only arms when the right button is up, so a
    // press made before the window existed is not its click.
    int IsMouseReady();
    void TrackPopupMenu(HMENU menu);

    // The status bar (id 1, simple mode, showing statusText), menu menuId of the program's
    // resources and an empty toolbar of 16 × 15 buttons with tooltips; false when the toolbar
    // cannot be made. The window grows by the menu bar: its client keeps its size. The buttons
    // are added afterwards.
    bool CreateMenuAndBars(WORD menuId, WORD toolbarId, const char* statusText);
    void AddToolButtons(ToolbarButton* buttons, int count);
    // Grey or enable one command of the window's menu bar, one button of its toolbar.
    void EnableMenuCommand(WORD id, bool enable);
    void EnableToolButton(WORD id, bool enable);
    void AddToolButtonsFromFile(ToolbarButton* buttons, int count, const char* bitmapFile);
    void AddToolTip(ToolbarButton* button, int index);
    int AddAccelerator(HWND target, int acceleratorId);

    void EndCommand() { m_bInCommand = 0; }
    int CanCommand() { return 1; }
    static void ReportNoResources();
    static const char* GetMessageName(UINT msg);

    // Placement of the window; -1000 leaves a coordinate to the system.
    static constexpr int kUnsetPos = -1000;

    struct AccelEntry {
        HACCEL m_hAccel;
        HWND m_hTarget;
    };

    int m_nWndKind = kWndKindNormal;
    HWND m_hWnd = nullptr;
    HINSTANCE m_hInst = nullptr;
    WORD m_wResId = 0;
    HWND m_hParent = nullptr;
    HWND m_hPropSheet = nullptr;
    DLGPROC m_lpDlgProc = nullptr;
    WND_CLASS* m_lpRegistered = nullptr;
    cWndManager* m_lpWndManager = nullptr;
    cDib m_Dib;
    cDib m_Dib2;
    int m_nWndX = 0, m_nWndY = 0;
    ViewRect m_View;
    cMouseState m_Mouse;
    cMouseState m_PrevMouse;
    POINT m_ptPopup = {0, 0};
    int m_bMouseArmed = 0;
    RECT m_rcInitClient = {0, 0, 0, 0};
    RECT m_rcClient = {0, 0, 0, 0};
    RECT m_rcMinTrack = {0, 0, 0, 0};
    RECT m_rcMaxTrack = {0, 0, 0, 0};
    int m_nViewWidth = 0, m_nViewHeight = 0;
    int m_nMinViewWidth = 0, m_nMinViewHeight = 0;
    int m_nMaxViewWidth = 0, m_nMaxViewHeight = 0;
    SIZE m_WndSize = {0, 0};
    DWORD m_dwStyle = 0;
    int m_bMenu = 0;
    int m_nToolbarRows = 0;
    int m_nStatusKind = 0;
    int m_nReserved = 0;
    int m_nBuiltInBars = 0;
    HWND m_hToolbar = nullptr;
    HWND m_hStatus = nullptr;
    FrameSize m_Frame;
    HMENU m_hMenu = nullptr;
    std::vector<AccelEntry> m_vAccel;
    int m_bInitialized = 0;
    int m_bInCommand = 0;
    std::string m_strName;
    int m_bTrace = 0;
    int m_nPosX = kUnsetPos, m_nPosY = kUnsetPos;
    CTRL_CLASS* m_lpAnchorCtrl = nullptr;
    WND_CLASS* m_lpPlaceWnd = nullptr;
    int m_bCenter = 0;

protected:
    BarLayout Bars() const;
};
