// The window base class: binding, geometry, placement, common messages, mouse, toolbars.
#include "common/WndClass.h"

#include "base/CheckedAccess.h"
#include "base/ReportLog.h"
#include "common/Ctrl.h"
#include "common/MessageBoxes.h"

// Ties a window to its WND_CLASS object and gives it shared message handling, geometry, placement,
// mouse state and toolbars. CommonWndProc stores the object as a window property at WM_NCCREATE
// and from then on offers messages to its DlgProc; WndProc holds the common reactions. Geometry
// starts from the client size and the style: CalcFrame derives the frame, the outer size and the
// view left between the bars, and sizing, placing and mouse tracking read those results. After a
// change of style, menu or size UpdateMetrics must therefore run before they are used. Toolbar
// buttons can be added once CreateMenuAndBars has made the toolbar.
HWND g_hMainWnd = nullptr;
int g_nToolbarRowHeight = 28;
int g_nStatusBarHeight = 20;

namespace {
// The property is set at WM_NCCREATE and removed at WM_NCDESTROY, or earlier by the object's
// destructor.
const char kWndProperty[] = "WND_CLASS";

SystemFrameMetrics SystemMetrics()
{
    SystemFrameMetrics m;
    m.captionHeight = GetSystemMetrics(SM_CYCAPTION);
    m.frameWidth = GetSystemMetrics(SM_CXFRAME);
    m.frameHeight = GetSystemMetrics(SM_CYFRAME);
    m.dlgFrameWidth = GetSystemMetrics(SM_CXDLGFRAME);
    m.dlgFrameHeight = GetSystemMetrics(SM_CYDLGFRAME);
    m.hScrollHeight = GetSystemMetrics(SM_CYHSCROLL);
    m.vScrollWidth = GetSystemMetrics(SM_CXVSCROLL);
    m.menuHeight = GetSystemMetrics(SM_CYMENU);
    return m;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The frame a window has on the screen around its client area, where that can be told (not while
// it is minimised or too small for any client area). The system metrics miss a tool window's small
// caption and a menu bar drawn in a font of another height.
bool MeasureWindowFrame(HWND window, FrameSize& frame)
{
    RECT outer, client;
    if (IsIconic(window) || !GetWindowRect(window, &outer) || !::GetClientRect(window, &client))
        return false;
    if (client.right <= 0 || client.bottom <= 0)
        return false;
    // The client origin in screen coordinates splits the frame into its sides. An outer rectangle
    // from (100,100) to (500,400) with a 384 by 261 client area at (108,131) gives left 8, top 31,
    // right 500 - 108 - 384 = 8 and bottom 400 - 131 - 261 = 8. A menu bar counts into the top.
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    frame.left = origin.x - outer.left;
    frame.top = origin.y - outer.top;
    frame.right = outer.right - origin.x - client.right;
    frame.bottom = outer.bottom - origin.y - client.bottom;
    return true;
}
}

// The handler reads g_hMainWnd when a close is requested, so a later call with another window
// redirects the requests too.
void SetMainWindow(HWND window)
{
    g_hMainWnd = window;
    SetCloseRequestHandler(RequestMainWindowClose);
}

void RequestMainWindowClose()
{
    // Posted, not sent: the caller goes on before the main window sees the message. kForcedClose
    // in wParam tells this close from an ordinary one, and without a main window nothing happens.
    if (g_hMainWnd)
        PostMessageA(g_hMainWnd, WM_CLOSE, kForcedClose, 0);
}

void DestroyReturningActivation(HWND window, HWND opener)
{
    // Must be asked before DestroyWindow, since the destroyed window is no longer the active one
    // afterwards. A window that was not active leaves the activation where it is.
    const bool active = GetActiveWindow() == window;
    DestroyWindow(window);
    if (active)
        ReturnActivation(opener);
}

void ReturnActivation(HWND opener)
{
    // The opener may be a child window, while only a top-level window can be activated, so its
    // root is taken. A disabled or hidden root is passed over.
    HWND top = opener ? GetAncestor(opener, GA_ROOT) : nullptr;
    if (top && IsWindowEnabled(top) && IsWindowVisible(top))
        SetActiveWindow(top);
}

// Only the pointer to the tooltip text is kept, so the text must live at least until AddToolTip
// has read it.
void ToolbarButton::Init(int bitmap, int command, BYTE state, BYTE style, const char* tooltip)
{
    *this = ToolbarButton();
    m_Button.iBitmap = bitmap;
    m_Button.idCommand = command;
    m_Button.fsState = state;
    m_Button.fsStyle = style;
    m_lpszToolTip = tooltip;
}

WND_CLASS::WND_CLASS() { Clear(); }

WND_CLASS::WND_CLASS(int x, int y)
{
    Clear();
    m_nPosX = x;
    m_nPosY = y;
}

WND_CLASS::WND_CLASS(WND_CLASS* placeWindow, int center)
{
    // Clear comes first in each constructor, because it resets the placement fields that are set
    // after it.
    Clear();
    m_lpPlaceWnd = placeWindow;
    m_bCenter = center;
}

WND_CLASS::WND_CLASS(CTRL_CLASS* anchor, int center)
{
    Clear();
    m_lpAnchorCtrl = anchor;
    m_bCenter = center;
}

WND_CLASS::~WND_CLASS()
{
    // The property goes only if it still names this object. Messages that reach the window later
    // find no object and get the default handling; the window itself is not destroyed here.
    if (m_hWnd && FromWindow(m_hWnd) == this)
        RemovePropA(m_hWnd, kWndProperty);
}

// Resets the binding, the command and mouse flags and the placement. The creation sizes, bar
// settings, frame and menu handle are not touched.
void WND_CLASS::Clear()
{
    m_nWndKind = kWndKindNormal;
    m_hWnd = m_hParent = m_hPropSheet = m_hToolbar = m_hStatus = nullptr;
    m_hInst = nullptr;
    m_wResId = 0;
    m_lpDlgProc = nullptr;
    m_lpRegistered = nullptr;
    m_lpWndManager = nullptr;
    m_bInitialized = m_bInCommand = m_bTrace = m_bMouseArmed = 0;
    // One coordinate left at kUnsetPos is enough for Place to leave the window where it is, unless
    // a place window or an anchor control is set.
    m_nPosX = m_nPosY = kUnsetPos;
    m_lpAnchorCtrl = nullptr;
    m_lpPlaceWnd = nullptr;
    m_bCenter = 0;
}

// The bar heights are read from the globals at each call, so a changed height counts from the next
// calculation on.
BarLayout WND_CLASS::Bars() const
{
    BarLayout bars;
    bars.toolbarRows = m_nToolbarRows;
    bars.toolbarRowHeight = g_nToolbarRowHeight;
    bars.statusKind = m_nStatusKind;
    bars.statusHeight = g_nStatusBarHeight;
    bars.builtInBars = m_nBuiltInBars;
    return bars;
}

void WND_CLASS::Init(WORD resourceId, HWND parent, cWndManager* manager)
{
    m_wResId = resourceId;
    m_hParent = parent;
    m_lpWndManager = manager;
    // The instance comes from the main window once SetMainWindow has named one; before that the
    // module of the running program is used.
    m_hInst = g_hMainWnd ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(g_hMainWnd, GWLP_HINSTANCE))
                         : GetModuleHandleA(nullptr);
}

// The sizes given are those of the view, the area left for content; ClientForView turns them into
// client sizes for the given bars. The track limits are kept as client sizes as well, and
// GetMinMaxInfo adds the frame.
void WND_CLASS::SetCreateParams(int viewWidth, int viewHeight, int minWidth, int minHeight, int maxWidth,
                                int maxHeight, DWORD style, int menuFlag, int toolbarRows, int statusKind,
                                int reserved, int builtInBars)
{
    m_nViewWidth = viewWidth;
    m_nViewHeight = viewHeight;
    m_nMinViewWidth = minWidth;
    m_nMinViewHeight = minHeight;
    m_nMaxViewWidth = maxWidth;
    m_nMaxViewHeight = maxHeight;
    m_dwStyle = style;
    m_bMenu = menuFlag;
    m_nToolbarRows = toolbarRows;
    m_nStatusKind = statusKind;
    m_nReserved = reserved;
    m_nBuiltInBars = builtInBars;
    // From here on the fields above are read back: Bars() needs the toolbar rows, status kind and
    // built-in bars, and CalcFrame needs the style and menu flag. They must all be stored by now.
    SystemFrameMetrics metrics = SystemMetrics();
    SizeWH client = ClientForView(viewWidth, viewHeight, Bars(), metrics);
    SizeWH minimum = ClientForView(minWidth, minHeight, Bars(), metrics);
    SizeWH maximum = ClientForView(maxWidth, maxHeight, Bars(), metrics);
    m_rcClient = m_rcInitClient = {0, 0, client.cx, client.cy};
    m_rcMinTrack = {0, 0, minimum.cx, minimum.cy};
    m_rcMaxTrack = {0, 0, maximum.cx, maximum.cy};
    CalcFrame();
}

void WND_CLASS::UpdateMetrics()
{
    // Before the window exists, the style and client size from SetCreateParams or SetClientSize
    // stay in force.
    if (m_hWnd) {
        m_dwStyle = DWORD(GetWindowLongA(m_hWnd, GWL_STYLE));
        ::GetClientRect(m_hWnd, &m_rcClient);
    }
    CalcFrame();
}

void WND_CLASS::CalcFrame()
{
    SystemFrameMetrics metrics = SystemMetrics();
    // The measured frame wins. MeasureWindowFrame writes m_Frame only when it succeeds; without a
    // window, or with a minimised one, the frame is worked out from the style, the menu flag and
    // the system metrics.
    if (!m_hWnd || !MeasureWindowFrame(m_hWnd, m_Frame))
        m_Frame = CalcFrameSize(m_dwStyle, m_bMenu != 0, metrics);
    m_WndSize.cx = Width(m_rcClient) + m_Frame.left + m_Frame.right;
    m_WndSize.cy = Height(m_rcClient) + m_Frame.top + m_Frame.bottom;
    m_View = CalcView({Width(m_rcClient), Height(m_rcClient)}, Bars(), metrics);
}

RECT* WND_CLASS::GetClientRect(RECT* out)
{
    // Without a window the result is null and *out is left unwritten.
    if (!m_hWnd)
        return nullptr;
    ::GetClientRect(m_hWnd, out);
    return out;
}

void WND_CLASS::SetClientSize(int cx, int cy)
{
    // SetWindowPos wants the outer size, so the frame is added. m_Frame must be current here:
    // after a change of menu or style, call UpdateMetrics first.
    if (m_hWnd) {
        RECT window;
        GetWindowRect(m_hWnd, &window);
        SetWindowPos(m_hWnd, nullptr, window.left, window.top, cx + m_Frame.left + m_Frame.right,
                     cy + m_Frame.top + m_Frame.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    m_rcClient = {0, 0, cx, cy};
    CalcFrame();
}

void WND_CLASS::GetWindowPos(POINT* out)
{
    RECT window = {0, 0, 0, 0};
    if (m_hWnd)
        GetWindowRect(m_hWnd, &window);
    out->x = window.left;
    out->y = window.top;
}

void WND_CLASS::Move(int x, int y)
{
    // The position is recorded below even without a window.
    if (m_hWnd)
        SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    m_nWndX = x;
    m_nWndY = y;
    CalcFrame();
}

// Takes the position from the place window, else from the anchor control, else from m_nPosX and
// m_nPosY, then clamps it to the work area. The first two are read again at each call, so the
// window follows them.
void WND_CLASS::Place()
{
    int x = 0, y = 0;
    RECT client = m_rcClient;
    if (m_hWnd)
        ::GetClientRect(m_hWnd, &client);
    if (m_lpPlaceWnd) {
        POINT origin;
        m_lpPlaceWnd->GetWindowPos(&origin);
        x = origin.x;
        y = origin.y;
        if (m_bCenter) {
            RECT other = {0, 0, 0, 0};
            if (m_lpPlaceWnd->m_hWnd)
                ::GetClientRect(m_lpPlaceWnd->m_hWnd, &other);
            // The offset comes from the two client areas and is added to the other window's outer
            // corner; two windows with equal frames thus share one centre.
            x += HalfOf(Width(other)) - HalfOf(Width(client));
            y += HalfOf(Height(other)) - HalfOf(Height(client));
        }
    } else if (m_lpAnchorCtrl) {
        RECT rect = {0, 0, 0, 0}, other = {0, 0, 0, 0};
        if (m_lpAnchorCtrl->m_hWnd) {
            GetWindowRect(m_lpAnchorCtrl->m_hWnd, &rect);
            ::GetClientRect(m_lpAnchorCtrl->m_hWnd, &other);
        }
        x = rect.left;
        y = rect.top;
        if (m_bCenter) {
            x += HalfOf(Width(other)) - HalfOf(Width(client));
            y += HalfOf(Height(other)) - HalfOf(Height(client));
        }
    } else {
        if (m_nPosX == kUnsetPos || m_nPosY == kUnsetPos)
            return;
        x = m_nPosX;
        y = m_nPosY;
    }
    // The whole screen is the fallback, should the query for the work area fail.
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    SIZE size = m_WndSize;
    // An existing window is clamped by its real size; m_WndSize serves only before creation.
    if (m_hWnd) {
        RECT window;
        GetWindowRect(m_hWnd, &window);
        size = {Width(window), Height(window)};
    }
    x = ClampIntoArea(x, size.cx, work.right);
    y = ClampIntoArea(y, size.cy, work.bottom);
    // The clamped position is written back only where it came from these fields. For a place
    // window or an anchor the fields stay as they were.
    if (!m_lpPlaceWnd && !m_lpAnchorCtrl) {
        m_nPosX = x;
        m_nPosY = y;
    }
    Move(x, y);
}

void WND_CLASS::CenterOnDesktop()
{
    RECT desktop;
    GetWindowRect(GetDesktopWindow(), &desktop);
    RECT window = {0, 0, m_WndSize.cx, m_WndSize.cy};
    if (m_hWnd)
        GetWindowRect(m_hWnd, &window);
    // On a desktop 1920 wide, a window of 800 goes to x = (1920 - 800) / 2 = 560.
    Move((desktop.right - Width(window)) / 2, (desktop.bottom - Height(window)) / 2);
}

void WND_CLASS::AddStyle(DWORD bits)
{
    // Only an existing window takes the bits. UpdateMetrics then reads the style back into
    // m_dwStyle and measures the frame anew, as a style bit can change it.
    if (m_hWnd)
        SetWindowLongA(m_hWnd, GWL_STYLE, LONG(DWORD(GetWindowLongA(m_hWnd, GWL_STYLE)) | bits));
    UpdateMetrics();
}

void WND_CLASS::RemoveStyle(DWORD bits)
{
    if (m_hWnd)
        SetWindowLongA(m_hWnd, GWL_STYLE, LONG(DWORD(GetWindowLongA(m_hWnd, GWL_STYLE)) & ~bits));
    UpdateMetrics();
}

// Works through the WS_DISABLED style bit, so it has no effect before the window exists.
void WND_CLASS::Enable(int flag)
{
    if (flag)
        RemoveStyle(WS_DISABLED);
    else
        AddStyle(WS_DISABLED);
}

void WND_CLASS::Show(int flag)
{
    if (m_hWnd)
        ShowWindow(m_hWnd, flag ? SW_SHOW : SW_HIDE);
}

void WND_CLASS::GetMinMaxInfo(MINMAXINFO* info)
{
    // A window without creation sizes keeps the system's track sizes.
    if (m_rcMaxTrack.right <= 0 && m_rcMaxTrack.bottom <= 0)
        return;
    // Windows wants outer sizes here, while the limits are kept as client sizes. Adding the frame
    // at each query lets a frame measured since creation count.
    info->ptMinTrackSize.x = Width(m_rcMinTrack) + m_Frame.left + m_Frame.right;
    info->ptMinTrackSize.y = Height(m_rcMinTrack) + m_Frame.top + m_Frame.bottom;
    info->ptMaxTrackSize.x = Width(m_rcMaxTrack) + m_Frame.left + m_Frame.right;
    info->ptMaxTrackSize.y = Height(m_rcMaxTrack) + m_Frame.top + m_Frame.bottom;
}

// Returns 1 for a message it has dealt with and 0 for one left to others. The handle is stored
// again on each call, so the handlers below can rely on m_hWnd.
int WND_CLASS::WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    m_hWnd = hwnd;
    if (msg == WM_COMMAND) {
        // A command sent from inside a command handler is dropped.
        if (m_bInCommand)
            return 0;
        // The flag stays set while OnCommand runs, so a command arriving through a message loop
        // inside the handler, such as that of a modal box, is caught by the test above.
        m_bInCommand = 1;
    }
    if (m_bTrace && msg != WM_GETTEXT)
        ECLogPrintf("%s | msg:%s | wp:%u(%u,%u) | lp:%d(%d,%d)", m_strName.c_str(), GetMessageName(msg),
                    unsigned(wParam), unsigned(HIWORD(wParam)), unsigned(LOWORD(wParam)), int(lParam),
                    int(short(HIWORD(lParam))), int(short(LOWORD(lParam))));
    // Runs before the switch, so that the mouse handlers find m_Mouse already brought up to date
    // for their message.
    TrackMouse(msg, wParam);
    switch (msg) {
    case WM_DESTROY:
        m_hWnd = nullptr;
        return 1;
    case WM_MOVE: {
        // The outer corner is asked for, because lParam of WM_MOVE holds the corner of the client
        // area.
        POINT origin;
        GetWindowPos(&origin);
        m_nWndX = origin.x;
        m_nWndY = origin.y;
        return 1;
    }
    case WM_SIZE:
        // Must come first: the status bar below is placed by the new client height and view width.
        UpdateMetrics();
        if (m_hToolbar)
            SendMessageA(m_hToolbar, WM_SIZE, wParam, lParam);
        if (m_hStatus) {
            MoveWindow(m_hStatus, 0, Height(m_rcClient) - g_nStatusBarHeight, m_View.width, g_nStatusBarHeight, TRUE);
            SendMessageA(m_hStatus, WM_SIZE, wParam, lParam);
        }
        return 1;
    case WM_ACTIVATEAPP:
        return 1;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // BeginPaint marks the area as painted; without it Windows would send WM_PAINT over and
        // over.
        BeginPaint(hwnd, &paint);
        Draw();
        EndPaint(hwnd, &paint);
        return 1;
    }
    case WM_GETMINMAXINFO:
        GetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
        return 1;
    case WM_COMMAND:
        OnCommand(wParam, lParam);
        EndCommand();
        return 1;
    case WM_MOUSEMOVE: OnMouseMove(wParam, lParam); return 1;
    case WM_LBUTTONDOWN: OnLButtonDown(wParam, lParam); return 1;
    case WM_RBUTTONDOWN: OnRButtonDown(wParam, lParam); return 1;
    case WM_LBUTTONDBLCLK: OnLButtonDblClk(wParam, lParam); return 1;
    case WM_RBUTTONDBLCLK: OnRButtonDblClk(wParam, lParam); return 1;
    case WM_LBUTTONUP: OnLButtonUp(wParam, lParam); return 1;
    case WM_RBUTTONUP: OnRButtonUp(wParam, lParam); return 1;
    default:
        return 0;
    }
}

int WND_CLASS::ProcStep(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    int result = WndProc(hwnd, msg, wParam, lParam);
    // OnCreate comes after WndProc, so it already finds m_hWnd set and can make child windows.
    if (msg == WM_CREATE)
        OnCreate(wParam, lParam);
    return result;
}

WND_CLASS* WND_CLASS::FromWindow(HWND hwnd) { return static_cast<WND_CLASS*>(GetPropA(hwnd, kWndProperty)); }

LRESULT CALLBACK WND_CLASS::CommonWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Messages sent before WM_NCCREATE, such as the first WM_GETMINMAXINFO, find no object and get
    // the default handling. The creation parameter is read as a WND_CLASS pointer, so a caller
    // must pass exactly that type, not a pointer to another base of its class.
    if (msg == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        auto* object = static_cast<WND_CLASS*>(create->lpCreateParams);
        if (object) {
            SetPropA(hwnd, kWndProperty, object);
            object->m_hWnd = hwnd;
        }
    }
    if (msg == WM_NCDESTROY) {
        // The object keeps no handle of a window that is gone.
        RemovePropA(hwnd, kWndProperty);
        // The object does not get this message: a call of WndProc would put the handle back into
        // m_hWnd after WM_DESTROY cleared it.
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    WND_CLASS* object = FromWindow(hwnd);
    // A nonzero answer from DlgProc means handled, and Windows gets 0. WM_NCCREATE goes on to
    // DefWindowProcA regardless, because 0 as its result would cancel the creation.
    if (object && object->DlgProc(hwnd, msg, wParam, lParam) && msg != WM_NCCREATE)
        return 0;
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

int WND_CLASS::UpdateMouse(int force, int flags)
{
    POINT point = {0, 0};
    if (!GetCursorPos(&point))
        ECLogWrite("GetCursorPos失敗！");
    if (m_hWnd)
        ScreenToClient(m_hWnd, &point);
    // Positions count from the view's corner: with a view top of 28, a client y of 40 becomes 12.
    point.x -= m_View.left;
    point.y -= m_View.top;
    // Outside the view nothing is changed, neither the current nor the previous position, unless
    // the caller forces it.
    if (!force && (point.x < 0 || point.x >= m_View.width || point.y < 0 || point.y >= m_View.height))
        return 0;
    m_PrevMouse = m_Mouse;
    m_Mouse.m_nX = point.x;
    m_Mouse.m_nY = point.y;
    m_ptPopup.x = m_nWndX + point.x;
    m_ptPopup.y = m_nWndY + point.y + m_Frame.top + m_View.top;
    m_Mouse.Update(flags);
    return 1;
}

void WND_CLASS::TrackMouse(UINT msg, WPARAM wParam)
{
    UpdateMouse(0, 0);
    // Only in mouse messages does wParam carry the MK_ button flags. The buttons are updated even
    // where the call above left the position alone.
    if (msg >= WM_MOUSEFIRST && msg <= WM_MOUSELAST)
        m_Mouse.UpdateButtons(kMouseAll, (wParam & MK_LBUTTON) != 0, (wParam & MK_RBUTTON) != 0);
}

int WND_CLASS::IsMouseReady()
{
    // Called ahead of the early returns, so that it runs on each call, even while the window is
    // not ready yet.
    const bool released = m_Mouse.TakeRightRelease();
    if (!m_bInitialized)
        return 0;
    // The first call that sees the right button up only arms the window. A button still held from
    // before, such as the click that opened the window, therefore does not count.
    if (!m_bMouseArmed) {
        if (!m_Mouse.m_bRight)
            m_bMouseArmed = 1;
        return 0;
    }
    if (m_Mouse.m_bLeft || !released)
        return 0;
    HWND active = GetActiveWindow();
    // For a sheet page the active window is the property sheet, not the page, so the sheet must be
    // active and this page must be its current one.
    if (m_nWndKind == kWndKindSheetPage && m_hPropSheet)
        return active == m_hPropSheet &&
               reinterpret_cast<HWND>(SendMessageA(m_hPropSheet, PSM_GETCURRENTPAGEHWND, 0, 0)) == m_hWnd;
    return active == m_hWnd;
}

// The menu opens at the point UpdateMouse last stored, which may differ from the cursor's present
// position.
void WND_CLASS::TrackPopupMenu(HMENU menu)
{
    ::TrackPopupMenu(menu, TPM_RIGHTBUTTON, m_ptPopup.x, m_ptPopup.y, 0, m_hWnd, nullptr);
}

bool WND_CLASS::CreateMenuAndBars(WORD menuId, WORD toolbarId, const char* statusText)
{
    // Made with no size; the WM_SIZE case in WndProc gives the bar its place and width.
    m_hStatus = CreateWindowExA(0, STATUSCLASSNAMEA, statusText, WS_CHILD | WS_VISIBLE | CCS_BOTTOM | SBARS_SIZEGRIP,
                                0, 0, 0, 0, m_hWnd, reinterpret_cast<HMENU>(1), m_hInst, nullptr);
    if (m_hStatus)
        SendMessageA(m_hStatus, SB_SIMPLE, TRUE, 0);
    m_hMenu = LoadMenuA(m_hInst, MAKEINTRESOURCEA(menuId));
    // The menu bar's row would come out of the client area, so that a window sized before it (a
    // stored size, restored) lost that row at every creation: the window grows by it instead.
    RECT client = {0, 0, 0, 0};
    ::GetClientRect(m_hWnd, &client);
    SetMenu(m_hWnd, m_hMenu);
    // A minimised window has no client area to keep, so it is left alone.
    if (client.right > 0 && client.bottom > 0) {
        // The frame must be measured with the menu in place before it is used. With a 400 high
        // client area and a 20 high menu bar, the area shrinks to 380 and the frame's top grows by
        // 20; asking for 400 again makes the window 20 taller.
        UpdateMetrics();
        SetClientSize(client.right, client.bottom);
    }
    m_hToolbar = CreateToolbarEx(m_hWnd, WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS, toolbarId, 0, nullptr, 0, nullptr, 0,
                                 16, 15, 16, 15, sizeof(TBBUTTON));
    // The result tells of the toolbar alone; a missing menu or status bar does not make it false.
    return m_hToolbar != nullptr;
}

void WND_CLASS::AddToolButtons(ToolbarButton* buttons, int count)
{
    TBADDBITMAP bitmap = {HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
    // The toolbar answers with the index of the first image added. With 15 as that index, a
    // button's image 2 becomes 17. The sum is stored in the caller's array, so the same array must
    // not be added twice without a new Init.
    int first = int(SendMessageA(m_hToolbar, TB_ADDBITMAP, 0, reinterpret_cast<LPARAM>(&bitmap)));
    for (int i = 0; i < count; ++i) {
        // For a separator iBitmap is its width, not an image, so it must not be shifted.
        if (buttons[i].m_Button.fsStyle != TBSTYLE_SEP)
            buttons[i].m_Button.iBitmap += first;
        SendMessageA(m_hToolbar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&buttons[i].m_Button));
        // The button has to be added first, since -1 stands for the last button on the toolbar.
        AddToolTip(&buttons[i], -1);
    }
}

void WND_CLASS::AddToolButtonsFromFile(ToolbarButton* buttons, int count, const char* bitmapFile)
{
    // The file holds one strip of images 16 wide and 15 high, one for each array entry. If it
    // cannot be loaded, no button is added. A shared image belongs to the system and must not be
    // deleted here.
    HBITMAP image = static_cast<HBITMAP>(
        LoadImageA(nullptr, bitmapFile, IMAGE_BITMAP, count * 16, 15, LR_LOADFROMFILE | LR_SHARED));
    if (!image)
        return;
    TBADDBITMAP bitmap = {nullptr, reinterpret_cast<UINT_PTR>(image)};
    int first = int(SendMessageA(m_hToolbar, TB_ADDBITMAP, WPARAM(count), reinterpret_cast<LPARAM>(&bitmap)));
    for (int i = 0; i < count; ++i) {
        buttons[i].m_Button.iBitmap += first;
        SendMessageA(m_hToolbar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&buttons[i].m_Button));
        AddToolTip(&buttons[i], -1);
    }
}

void WND_CLASS::AddToolTip(ToolbarButton* button, int index)
{
    // Each call makes a tooltip window of its own; m_hWnd owns it, so it goes when that window is
    // destroyed.
    HWND tip = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, m_hWnd, nullptr, m_hInst, nullptr);
    if (!tip)
        return;
    if (index == -1)
        index = int(SendMessageA(m_hToolbar, TB_BUTTONCOUNT, 0, 0)) - 1;
    TOOLINFOA tool = {};
    // The size of the structure's first version, which older versions of the common controls
    // accept too.
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    // The tooltip watches the toolbar's mouse messages itself, so nothing has to be relayed to it.
    tool.uFlags = TTF_SUBCLASS;
    tool.hwnd = m_hToolbar;
    tool.uId = reinterpret_cast<UINT_PTR>(button->m_lpszToolTip);
    tool.lpszText = const_cast<char*>(button->m_lpszToolTip);
    // The rectangle is read once, so the button must already be in its place.
    SendMessageA(m_hToolbar, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&tool.rect));
    SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

// Returns the number of tables after the addition: 1 for the first one, so its index is the result
// less 1.
int WND_CLASS::AddAccelerator(HWND target, int acceleratorId)
{
    HACCEL table = LoadAcceleratorsA(m_hInst, MAKEINTRESOURCEA(acceleratorId));
    m_vAccel.push_back({table, target});
    return int(m_vAccel.size());
}

void WND_CLASS::ReportNoResources()
{
    DebugErrorBoxF("システムリソース不足です！");
    MessageBeep(0);
    // The close is only posted, so the caller runs on after this and must cope with the resource
    // it did not get.
    RequestMainWindowClose();
}

void WND_CLASS::EnableMenuCommand(WORD id, bool enable)
{
    if (m_hMenu)
        ::EnableMenuItem(m_hMenu, id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void WND_CLASS::EnableToolButton(WORD id, bool enable)
{
    if (m_hToolbar)
        SendMessageA(m_hToolbar, TB_ENABLEBUTTON, id, MAKELPARAM(enable ? TRUE : FALSE, 0));
}
