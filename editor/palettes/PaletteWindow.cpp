// cPaletteWindow: the tool window that shows one palette list as a grid of entry pictures, from
// which entries are picked as the pen pattern and opened for editing.
#include "editor/palettes/PaletteWindow.h"

#include "base/ReportLog.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/ObjectImage.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"
#include "editor/app/StageSettingsSheet.h"
#include "editor/palettes/PaletteGeometry.h"
#include "records/ProjectPaths.h"

#include <algorithm>
#include <cstdio>

namespace {

// Shows one palette list as a grid of pictures and turns clicks, keys and commands into selecting,
// editing or forwarding. There is one window per scope and kind, found through s_lpInstances by
// its own dialog procedure. Messages enter at DlgProc, which lets WndProc dispatch them first,
// then follows up sizes and scrolling and redraws. The selection, the clipboard marks and the tool
// modes are shared in g_EditState, so an index from there belongs to this window only when its
// scope equals m_bStage.
constexpr WORD kEntryViewId = 1006;
constexpr int kDefaultGap = 8;
constexpr COLORREF kFrameColor = 0xFFFFFF;
// These go unchanged to the stage edit window; OnCommand passes the array's length as a literal 7.
constexpr WORD kForwardedCommands[] = {40003, 40004, 40005, 40006, 40010, 40011, 40133};
// The position in the array is the tool number given to SetPenTool, and kPenTips follows the same
// order.
constexpr WORD kPenToolCommands[] = {40044, 40045, 40046, 40047, 40087};
// The position is the right-click mode: 0 opens the editor at once, 1 shows the popup menu.
constexpr WORD kRightClickCommands[] = {40139, 40140};
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

constexpr const char* kTitles[2][3] = {
    {"[コモン]ブロックパレット", "[コモン]キャラパレット", "[コモン]アイテムパレット"},
    {"[ステージ]ブロックパレット", "[ステージ]キャラパレット", "[ステージ]アイテムパレット"},
};

// Filled by the constructor and emptied by the destructor.
cPaletteWindow* s_lpInstances[2][3] = {};

// A dialog procedure receives no object, so each scope and kind has a function of its own that
// looks its window up in the table.
template <int Scope, int Kind>
INT_PTR CALLBACK PaletteDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DLG_CLASS::RouteDlgProc(s_lpInstances[Scope][Kind], hwnd, msg, wParam, lParam);
}

constexpr DLGPROC kDlgProcs[2][3] = {
    {PaletteDlgProc<0, 0>, PaletteDlgProc<0, 1>, PaletteDlgProc<0, 2>},
    {PaletteDlgProc<1, 0>, PaletteDlgProc<1, 1>, PaletteDlgProc<1, 2>},
};

int IndexOf(const WORD* ids, int count, WORD id)
{
    for (int i = 0; i < count; ++i)
        if (ids[i] == id)
            return i;
    return -1;
}

int Height(const RECT& r) { return r.bottom - r.top; }

} // namespace


// Any non-zero scope counts as stage and the kind is clamped, so the table is not read outside its
// bounds.
DLGPROC cPaletteWindow::StaticDlgProcOf(int scope, int kind) { return kDlgProcs[scope ? 1 : 0][std::clamp(kind, 0, 2)]; }

// Keeps only the list pointer that matches the kind; the other methods tell the kind by which
// pointer is set. The window gets its stored size and place, or else a default next to the stage
// edit window.
cPaletteWindow::cPaletteWindow(cStageEditWindow& owner, cWndManager* manager, cCheckedVector<cEdBlock>* blocks,
                               cCheckedVector<cEdChara>* charas, cCheckedVector<cEdItem>* items, int scope, int kind)
    : DLG_CLASS(kPaletteDialogId, &owner, 1, manager),
      m_bStage(scope ? 1 : 0),
      m_nKind(std::clamp(kind, 0, 2)),
      m_lpBlocks(m_nKind == kPaletteBlock ? blocks : nullptr),
      m_lpCharas(m_nKind == kPaletteChara ? charas : nullptr),
      m_lpItems(m_nKind == kPaletteItem ? items : nullptr),
      m_lpStageWindow(&owner)
{
    // Entered before the window is created, because its first messages already look here.
    s_lpInstances[m_bStage][m_nKind] = this;
    m_lpDlgProc = StaticDlgProcOf(m_bStage, m_nKind);
    // Common and stage windows alternate within each kind: the common items are at offset 4, the
    // stage items at 5. StorePlacement uses the same formula.
    const cEdWindowPos& saved = g_EditConfig.m_WindowPos[WINDOW_COMMON_BLOCKS + 2 * m_nKind + m_bStage];
    // Tall enough for all rows up to the limit of 30: 100 entries need 13 rows, or 416 dots.
    const int listHeight = std::min(PaletteRows(GetEntryCount()) * kPaletteCellDots, kPaletteMaxViewHeight);
    SetCreateParams(kPaletteViewWidth, listHeight, kPaletteViewWidth, kPaletteCellDots, kPaletteViewWidth,
                    kPaletteMaxViewHeight, kStyle, 1, 1, 1, 0, kBuiltInVBar);
    if (saved.m_bStored && saved.m_nWidth > 0 && saved.m_nHeight > 0) {
        // The stored measure is the client size; the view it leaves is what creation takes.
        m_rcClient = {0, 0, saved.m_nWidth, saved.m_nHeight};
        CalcFrame();
        // The list may have become shorter since the size was stored, so the view is no taller
        // than its rows. The lower bound fits too, since even an empty list counts one row.
        const int viewHeight = std::clamp(m_View.height, kPaletteCellDots, listHeight);
        SetCreateParams(kPaletteViewWidth, viewHeight, kPaletteViewWidth, kPaletteCellDots, kPaletteViewWidth,
                        kPaletteMaxViewHeight, kStyle, 1, 1, 1, 0, kBuiltInVBar);
        m_nPosX = saved.m_nX;
        m_nPosY = saved.m_nY;
        return;
    }
    RECT stage = {0, 0, 0, 0}, client = {0, 0, 0, 0};
    if (owner.m_hWnd) {
        GetWindowRect(owner.m_hWnd, &stage);
        ::GetClientRect(owner.m_hWnd, &client);
    }
    m_nPosX = stage.left + client.right + kDefaultGap;
    m_nPosY = stage.top + kDefaultGap;
    // The stage palette goes below the common one of its kind if that has a window. With the stage
    // window's top at 100 and a common window 300 high, it starts at 408, just where the common
    // one ends in its default place.
    const cPaletteWindow* common = m_bStage ? s_lpInstances[kPaletteCommon][m_nKind] : nullptr;
    RECT above;
    if (common && common->m_hWnd && GetWindowRect(common->m_hWnd, &above))
        m_nPosY = stage.top + Height(above) + kDefaultGap;
}

cPaletteWindow::~cPaletteWindow()
{
    if (m_hPopupMenu)
        DestroyMenu(m_hPopupMenu);
    // Another window may have taken the table entry meanwhile, and it must keep it.
    if (s_lpInstances[m_bStage][m_nKind] == this)
        s_lpInstances[m_bStage][m_nKind] = nullptr;
}

void cPaletteWindow::OnCreate(WPARAM wParam, LPARAM lParam)
{
    // The menu and the bars first, so that the client size set below is the one with them.
    SetWindowTextA(m_hWnd, kTitles[m_bStage][m_nKind]);
    CreateBars();
    DLG_CLASS::OnCreate(wParam, lParam);
    // The modes may have been chosen before this window existed, so the buttons take them from the
    // shared state.
    SetPenToolButtons(g_EditState.m_nPenTool);
    SetRightClickButtons(g_EditState.m_nRightClickMode);
    m_Picture.Attach(this, {kEntryViewId, kPaletteViewWidth, kPaletteMaxViewHeight});
    AddCtrl(&m_Picture);
    UpdateScroll();
    // After UpdateScroll, which can still change the height of the view.
    FitPicture();
    AddAccelerator(m_hWnd, kStageEditAcceleratorId);
    m_hPopupMenu = LoadMenuA(m_hInst, MAKEINTRESOURCEA(kPalettePopupId));
    // Set last: until then Draw does nothing and WM_SIZE is not followed up, so neither meets a
    // half-built window.
    m_bInitialized = 1;
}

void cPaletteWindow::CreateBars()
{
    // Without the bars there is no toolbar to fill, and SetButtons copes with a null one.
    if (!CreateMenuAndBars(kPaletteMenuId, kPaletteToolbarId, "DLG_PLT"))
        return;
    ToolbarButton pens[5], separator[1], modes[2];
    static const char* const kPenTips[] = {"普通", "直線", "矩形", "塗り潰し", "パラメーターの編集"};
    // Each button's command comes from the array by its position, and the check group keeps one
    // tool pressed at a time.
    for (int i = 0; i < 5; ++i)
        pens[i].Init(i, kPenToolCommands[i], TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, kPenTips[i]);
    separator[0].Init(0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, "");
    modes[0].Init(0, kRightClickCommands[0], TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, "右クリックでパレットデータの編集");
    modes[1].Init(1, kRightClickCommands[1], TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, "右クリックでメニュー");
    AddToolButtonsFromFile(pens, 5, "e_bmp\\ToolBar_Pen.bmp");
    AddToolButtons(separator, 1);
    AddToolButtonsFromFile(modes, 2, "e_bmp\\ToolBar_PltEdit.bmp");
}

// The picture control covers the view; its surface keeps the 256 × 960 dots of 30 rows.
void cPaletteWindow::FitPicture()
{
    if (!m_Picture.m_hWnd)
        return;
    m_Picture.MoveTo(m_View.left, m_View.top);
    m_Picture.SetSize(m_View.width, m_View.height);
}

int cPaletteWindow::GetEntryCount() const
{
    if (m_lpBlocks)
        return int(m_lpBlocks->size());
    if (m_lpCharas)
        return int(m_lpCharas->size());
    return m_lpItems ? int(m_lpItems->size()) : 0;
}

// The result may lie beyond the end of the list, so callers compare it with the count.
int cPaletteWindow::EntryIndexAtCursor() const { return PaletteEntryAt(m_Mouse.m_nX, m_Mouse.m_nY, m_nTopRow); }

void cPaletteWindow::SelectAtCursor()
{
    const int index = EntryIndexAtCursor();
    // A click on the empty part of the grid leaves the selection alone.
    if (index < 0 || index >= GetEntryCount())
        return;
    g_EditState.m_nPatternOrigin = m_bStage;
    g_EditState.m_nPatternFirst = index;
    ApplySelection();
}

void cPaletteWindow::ApplySelection()
{
    // A negative index means that nothing is selected.
    if (g_EditState.m_nPatternFirst < 0)
        return;
    g_EditState.PickPaletteEntry(m_nKind, m_bStage, g_EditState.m_nPatternFirst, true);
}

void cPaletteWindow::OpenEntryEditor(int n)
{
    if (n < 0 || n >= GetEntryCount())
        return;
    g_EditState.PickPaletteEntry(m_nKind, m_bStage, n, false);
    // The source and the entry's address must be in g_EditState before the stage window opens the
    // editor, which takes no entry as an argument.
    g_EditState.m_nEntryEditSource = m_bStage ? kEditStagePaletteEntry : kEditCommonPaletteEntry;
    if (m_lpBlocks)
        g_EditState.m_pEditBlock = &m_lpBlocks->At(n);
    if (m_lpCharas)
        g_EditState.m_pEditChara = &m_lpCharas->At(n);
    if (m_lpItems)
        g_EditState.m_pEditItem = &m_lpItems->At(n);
    if (m_lpStageWindow)
        m_lpStageWindow->OpenEntryEditor(m_nKind);
}

// Limits the height to the list's rows and to the room below the window's top edge, and shrinks a
// window that is now too tall. It runs again whenever the number of entries or the place may have
// changed.
void cPaletteWindow::UpdateMaxHeight()
{
    if (!m_hWnd)
        return;
    RECT window, work;
    GetWindowRect(m_hWnd, &window);
    // The whole screen stands in when the work area cannot be had.
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0))
        work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Everything in the window's height that is not view: caption, frame and bars.
    const int chrome = Height(window) - m_View.height;
    m_nMaxViewHeight = PaletteMaxViewHeight(GetEntryCount(), window.top, chrome, work.bottom);
    // The tracking limit is a client height, so the part of the client area outside the view is
    // added to the largest view.
    m_rcMaxTrack.bottom = Height(m_rcClient) - m_View.height + m_nMaxViewHeight;
    if (window.top < 0)
        Move(window.left, kDefaultGap);
    if (m_View.height > m_nMaxViewHeight) {
        SetClientSize(m_rcClient.right, m_rcMaxTrack.bottom);
        // Reads the measures again, so that m_View.height is right for the scroll page that
        // UpdateScroll sets next.
        UpdateMetrics();
    }
}

void cPaletteWindow::UpdateScroll()
{
    // First, since the height of the view decides the scroll page below.
    UpdateMaxHeight();
    if (m_hWnd) {
        // Kept where the user put it, only pulled back into the work area.
        RECT window;
        GetWindowRect(m_hWnd, &window);
        m_nPosX = window.left;
        m_nPosY = window.top;
        Place();
    }
    // The scroll position is a row number, so 100 entries in 13 rows give the range 0 to 12.
    m_VScroll.SetRange(0, PaletteRows(GetEntryCount()) - 1);
    m_VScroll.SetPage(m_View.height / kPaletteCellDots);
}

void cPaletteWindow::SetButtons(const WORD* ids, int count, int chosen)
{
    if (!m_hToolbar)
        return;
    // Every button is sent its state, so the one chosen before is released. A chosen number
    // outside the array releases them all.
    for (int i = 0; i < count; ++i)
        SendMessageA(m_hToolbar, TB_SETSTATE, ids[i],
                     MAKELPARAM(TBSTATE_ENABLED | (i == chosen ? TBSTATE_CHECKED : 0), 0));
}

void cPaletteWindow::SetPenToolButtons(int tool) { SetButtons(kPenToolCommands, 5, tool); }

void cPaletteWindow::SetRightClickButtons(int mode) { SetButtons(kRightClickCommands, 2, mode); }

cPaletteWindow* cPaletteWindow::Partner() const
{
    if (!m_lpStageWindow)
        return nullptr;
    // The stage edit window's slots of palette kinds hold only palette windows.
    return static_cast<cPaletteWindow*>(m_lpStageWindow->ToolWindowAt(2 * m_nKind + (1 - m_bStage)));
}

void cPaletteWindow::OnCommand(WPARAM wParam, LPARAM)
{
    const WORD id = LOWORD(wParam);
    if (IndexOf(kForwardedCommands, 7, id) >= 0) {
        if (m_lpStageWindow && m_lpStageWindow->m_hWnd)
            SendMessageA(m_lpStageWindow->m_hWnd, WM_COMMAND, MAKEWPARAM(id, 0), 0);
        return;
    }
    if (const int tool = IndexOf(kPenToolCommands, 5, id); tool >= 0) {
        g_EditState.SetPenTool(tool);
        // The clicked button is checked by its own toolbar as part of a check group; the partner's
        // toolbar has to be told.
        if (cPaletteWindow* partner = Partner())
            partner->SetPenToolButtons(tool);
        return;
    }
    if (const int mode = IndexOf(kRightClickCommands, 2, id); mode >= 0) {
        g_EditState.SetRightClickMode(mode);
        if (cPaletteWindow* partner = Partner())
            partner->SetRightClickButtons(mode);
        return;
    }
    // Whatever is left is an entry command or one that OnEntryCommand ignores.
    OnEntryCommand(id);
}

void cPaletteWindow::OnLButtonDown(WPARAM, LPARAM) { SelectAtCursor(); }

void cPaletteWindow::OnRButtonDown(WPARAM, LPARAM)
{
    if (g_EditState.m_nRightClickMode == 0) {
        const int n = EntryIndexAtCursor();
        // Entry 0 is not opened for editing; OpenEntryEditor itself refuses an index beyond the
        // end.
        if (n == 0)
            return;
        OpenEntryEditor(n);
        g_EditState.g_bStageModified = 1;
        return;
    }
    if (m_bStage)
        g_EditState.g_bStageModified = 1;
    else
        g_EditState.g_bCommonPaletteModified = 1;
}

void cPaletteWindow::OnRightClickDone()
{
    // The menu's commands act on the shared selection, so the clicked entry must be selected
    // before the menu opens; the redraw shows its frame behind the menu.
    SelectAtCursor();
    Draw();
    const int index = EntryIndexAtCursor();
    // Beyond the last entry there is nothing to act on, so no menu appears.
    if (index < 0 || index >= GetEntryCount() || !m_hPopupMenu)
        return;
    if (HMENU popup = GetSubMenu(m_hPopupMenu, 0)) {
        PreparePopup(popup, index);
        TrackPopupMenu(popup);
    }
}

void cPaletteWindow::OnKeyDown(WPARAM key)
{
    if (!m_lpStageWindow || !m_lpStageWindow->m_hWnd)
        return;
    // Lets these keys work on the stage while a palette has the focus; F5 and F7 send commands
    // that the palette's own menu forwards too.
    switch (key) {
    case VK_SPACE: SendMessageA(m_lpStageWindow->m_hWnd, WM_KEYDOWN, VK_SPACE, 0); break;
    case VK_F5: SendMessageA(m_lpStageWindow->m_hWnd, WM_COMMAND, 40006, 0); break;
    case VK_F7: SendMessageA(m_lpStageWindow->m_hWnd, WM_COMMAND, 40133, 0); break;
    default: break;
    }
}

void cPaletteWindow::Draw()
{
    if (!m_bInitialized || !m_hWnd)
        return;
    cDib& surface = m_Picture.m_Dib;
    surface.Clear(COLORREF(0));
    const int count = GetEntryCount();
    for (int i = 0; i < kPaletteViewRows; ++i)
        for (int j = 0; j < kPaletteColumns; ++j) {
            const int n = j + (m_nTopRow + i) * kPaletteColumns;
            // Leaves only the inner loop, but every later row then stops at its first cell, so no
            // entry beyond the end is read.
            if (n >= count)
                break;
            const int x = kPaletteCellDots * j, y = kPaletteCellDots * i;
            if (m_lpBlocks)
                DrawBlockImage(surface, x, y, m_lpBlocks->At(n), 0);
            else if (m_lpCharas)
                DrawCharaImage(surface, x, y, m_lpCharas->At(n), 0);
            else
                DrawItemImage(surface, x, y, m_lpItems->At(n), 0);
        }
    const cStageEditState& state = g_EditState;
    // The solid frame marks the selection and the dotted one further down the clipboard's
    // original. Each needs a matching scope and a row in view, and both can lie on the same cell.
    if (state.m_nPatternOrigin == m_bStage && PaletteCellInView(state.m_nPatternFirst, m_nTopRow)) {
        const PaletteCell cell = PaletteCellOf(state.m_nPatternFirst, m_nTopRow);
        surface.SetPen(PS_SOLID, 2, kFrameColor);
        surface.Rect(cell.x, cell.y, kPaletteCellDots, kPaletteCellDots);
    }
    if (state.m_nPickState[0] && state.m_nClipScope == m_bStage && PaletteCellInView(state.m_nClipIndex, m_nTopRow)) {
        const PaletteCell cell = PaletteCellOf(state.m_nClipIndex, m_nTopRow);
        surface.SetPen(PS_DOT, 1, kFrameColor);
        surface.Rect(cell.x, cell.y, kPaletteCellDots, kPaletteCellDots);
    }
    surface.ResetPen();
    // The finished picture is copied to the control in one go, so the steps of drawing it are not
    // seen.
    if (m_Picture.m_hCtrlDC)
        BitBlt(m_Picture.m_hCtrlDC, 0, 0, surface.GetWidth(), surface.GetHeight(), surface.GetDC(), 0, 0, SRCCOPY);
    if (!m_hStatus)
        return;
    // Stays empty when the selection is not in this window, which clears the former text from the
    // status bar.
    char text[300] = "";
    const int index = state.m_nPatternFirst;
    if (state.m_nPatternOrigin == m_bStage && index >= 0 && index < count) {
        const std::string& name = m_lpBlocks ? m_lpBlocks->At(index).m_strName
                                  : m_lpCharas ? m_lpCharas->At(index).m_strName
                                               : m_lpItems->At(index).m_strName;
        // snprintf cuts a long name to fit the buffer.
        std::snprintf(text, sizeof text, "%d : %s", index, name.c_str());
    }
    SendMessageA(m_hStatus, SB_SETTEXTA, 255, reinterpret_cast<LPARAM>(text));
}

// One measure, the client size, is stored and restored, so that the window keeps its size.
void cPaletteWindow::StorePlacement(HWND hwnd)
{
    RECT window, client;
    // A minimised window has no useful size, so the former placement is kept.
    if (!::GetWindowRect(hwnd, &window) || !::GetClientRect(hwnd, &client) || IsIconic(hwnd))
        return;
    g_EditConfig.m_WindowPos[WINDOW_COMMON_BLOCKS + 2 * m_nKind + m_bStage].Set(window.left, window.top, client.right,
                                                                                 client.bottom);
    if (!g_EditConfig.Save(ProjectPaths[kPathEditConfig]))
        ReportLogPrintf("%s の保存に失敗", ProjectPaths[kPathEditConfig]);
}

int cPaletteWindow::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The base class goes first, so the view's measures and the scroll position are current when
    // the cases below read them.
    const int handled = WndProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        // The handle is still valid during WM_DESTROY, so this is the last chance to measure the
        // window.
        StorePlacement(hwnd);
        return 1;
    case WM_CLOSE:
        // The View menu of the stage edit window shows and hides the palettes.
        return 1;
    case WM_SIZE:
        if (!m_bInitialized)
            return handled;
        FitPicture();
        // The row is corrected first, so that the scroll bar and the picture start from the same
        // one: a view that grew at the end of the list moves up.
        m_nTopRow = PaletteTopRowAfterSize(m_nTopRow, m_View.height, GetEntryCount());
        m_VScroll.SetPage(m_View.height / kPaletteCellDots);
        m_VScroll.SetPos(m_nTopRow);
        break;
    case WM_VSCROLL:
        m_nTopRow = m_VScroll.GetPos();
        break;
    case UM_TOOL_WINDOW_RESCROLL:
        UpdateScroll();
        return 1;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        break;
    case WM_RBUTTONUP:
        // Only in menu mode; in the other mode OnRButtonDown has already opened the editor.
        if (g_EditState.m_nRightClickMode == 1 && IsMouseReady())
            OnRightClickDone();
        break;
    default:
        if (!handled)
            return 0;
        break;
    }
    // Each handled message that gets here redraws the grid, so SelectAtCursor and OnKeyDown need
    // no Draw of their own. The window may have gone while the message was handled, hence the
    // test.
    if (hwnd == m_hWnd && m_hWnd)
        Draw();
    return 1;
}
