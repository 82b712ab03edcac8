// cWorldMapWindow: creation, layout, menu and toolbar state, the palettes, commands, undo and
// redo, saving, the clear and settings commands and closing.
#include "editor/palettes/WorldMapWindow.h"

#include "base/ReportLog.h"
#include "common/MessageBoxes.h"
#include "common/WndManager.h"
#include "editor/app/EditorFlags.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/EditorMain.h"
#include "editor/app/StageCommands.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"
#include "editor/palettes/WorldMapPalettes.h"
#include "editor/palettes/WorldMapSettingsDlg.h"
#include "records/ProjectPaths.h"

#include <algorithm>
#include <new>

// Runs the world map editor's window from opening to closing. OpenWorldMapWindow clears the edit
// state, replaces the previous window object and creates the new one; OnCreate then builds the
// bars, the view and the first palette. Messages come through StaticDlgProc to DlgProc, which lets
// the base class work first, then handles the message and redraws. Commands change g_WorldMap in
// place, so an undoable edit has to record its step before it touches the map, and the modified
// flag then makes closing ask about saving. Closing reads the map file again, and WM_DESTROY
// stores the placement and tells the stage window.
cWorldMapWindow* g_lpWorldMapWindow = nullptr;
// The object StaticDlgProc routes to. It has to be set before the window is created and stay set
// until the window is destroyed, as messages arrive during both.
cWorldMapWindow* cWorldMapWindow::s_lpInstance = nullptr;

namespace {

constexpr int kViewWidth = 640;  // dots: 20 × 15 cells
constexpr int kViewHeight = 480;
constexpr int kMinViewWidth = 192;
constexpr int kMinViewHeight = 160;
constexpr int kCellDots = 32;
constexpr const char* kClearCaption = "データクリアの確認";

const char* const kWorldMapPath = ProjectPaths[kPathWorldMap];
const char* const kWorldMapWindowEditConfigPath = ProjectPaths[kPathEditConfig];

// The placement record lives in the shared edit configuration, so changing it here takes effect on
// disk when g_EditConfig is next saved.
cEdWindowPos& Placement() { return g_EditConfig.m_WindowPos[WINDOW_WORLD_MAP]; }
int32_t& WorldMapWindowModified() { return g_EditState.g_bWorldMapModified; }

} // namespace

cWorldMapWindow::cWorldMapWindow(cStageEditWindow& owner, cWndManager* manager)
    : DLG_CLASS(kWorldMapDialogId, &owner, 1, manager), m_lpStageWindow(&owner)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    m_WorkEvent.SetDefaults();
    WorldMapWindowModified() = 0;
    const cEdWindowPos& saved = Placement();
    // A stored record without a positive size still gives the position but falls back to the full
    // view. Otherwise the size is held to the limits: a stored width of 100 becomes 192, and 900
    // becomes 640.
    const bool restore = saved.m_bStored && saved.m_nWidth > 0 && saved.m_nHeight > 0;
    const int viewWidth = restore ? std::clamp(saved.m_nWidth, kMinViewWidth, kViewWidth) : kViewWidth;
    const int viewHeight = restore ? std::clamp(saved.m_nHeight, kMinViewHeight, kViewHeight) : kViewHeight;
    SetCreateParams(viewWidth, viewHeight, kMinViewWidth, kMinViewHeight, kViewWidth, kViewHeight,
                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 1, 1, 1, 0, kBuiltInHBar | kBuiltInVBar);
    if (saved.m_bStored) {
        m_nPosX = saved.m_nX;
        m_nPosY = saved.m_nY;
    } else if (owner.m_hWnd) {
        // Without a stored placement the window opens on the top left corner of the stage window.
        RECT placed;
        ::GetWindowRect(owner.m_hWnd, &placed);
        m_nPosX = placed.left;
        m_nPosY = placed.top;
    }
}

cWorldMapWindow::~cWorldMapWindow()
{
    // The shared edit state outlives this object and must not keep a pointer to it. The comparison
    // leaves another view's registration alone.
    if (g_WorldMapEditState.m_lpModeView == this)
        g_WorldMapEditState.m_lpModeView = nullptr;
    DeleteDialog(m_lpChipPalette);
    DeleteDialog(m_lpEventPalette);
    DeleteDialog(m_lpSettingsDlg);
    DeleteDialog(m_lpEventDlg);
    if (m_hPopupMenu)
        DestroyMenu(m_hPopupMenu);
    // Destroyed while s_lpInstance still names this object, so that WM_DESTROY reaches DlgProc and
    // the placement is stored. That path also calls the stage window, which therefore has to
    // outlive this object.
    if (m_hWnd)
        DestroyWindow(m_hWnd);
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cWorldMapWindow::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cWorldMapWindow::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    // Registers this object as the view whose OnModeChanged follows the edit state's mode.
    g_WorldMapEditState.m_lpModeView = this;
    // The bars come first: the palette updates below return without effect while there is no menu
    // or toolbar.
    CreateBars();
    UpdatePaletteMenu();
    UpdatePaletteButtons();
    UpdateUndoMenu();
    UpdateUndoButtons();
    m_Picture.Attach(this, {kWorldMapViewId, kViewWidth, kViewHeight});
    PlaceView();
    SetScrollRanges();
    OpenChipPalette();
    AddAccelerator(m_hWnd, kStageEditAcceleratorId);
    m_hPopupMenu = LoadMenuA(m_hInst, MAKEINTRESOURCEA(kWorldMapPopupId));
    DataToCtrlAll();
    m_bInitialized = 1;
}

void cWorldMapWindow::CreateBars()
{
    if (!CreateMenuAndBars(kWorldMapMenuId, kWorldMapToolbarId, ""))
        return;
    // Tooltip texts live as long as the buttons: static storage.
    static ToolbarButton standard[5], palettes[2];
    standard[0].Init(STD_FILESAVE, 40015, TBSTATE_ENABLED, TBSTYLE_BUTTON, "上書き保存");
    standard[1].Init(0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, "");
    standard[2].Init(STD_UNDO, 40052, TBSTATE_ENABLED, TBSTYLE_BUTTON, "元に戻す");
    standard[3].Init(STD_REDOW, 40053, TBSTATE_ENABLED, TBSTYLE_BUTTON, "やり直し");
    standard[4].Init(0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, "");
    // The palette buttons have ids of their own, 40071 and 40072, beside the menu items 40073 and
    // 40050. OnCommand accepts either id of a pair, and the check marks and pressed states are
    // updated separately.
    palettes[0].Init(0, 40071, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, "マップチップパレット");
    palettes[1].Init(1, 40072, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, "イベントパレット");
    AddToolButtons(standard, 5);
    AddToolButtonsFromFile(palettes, 2, "e_bmp\\ToolBar_WorldPalette.bmp");
}

// Depends on the map's size in cells as well as on the view, so it has to run again after either
// changes. Scroll positions count cells of 32 dots, not dots.
void cWorldMapWindow::SetScrollRanges()
{
    SetCellScrollRanges(g_WorldMap.m_nWidth, g_WorldMap.m_nHeight, kCellDots, m_nScrollX, m_nScrollY);
}

void cWorldMapWindow::StorePlacement(HWND hwnd)
{
    RECT window;
    // A minimised window reports a position off the screen, so the placement stored earlier is
    // kept instead.
    if (!::GetWindowRect(hwnd, &window) || IsIconic(hwnd))
        return;
    // The view's size: the measure the window is created from.
    Placement().Set(window.left, window.top, m_View.width, m_View.height);
}

int cWorldMapWindow::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // The base class gets the message before the switch, so the scroll cases below read the bars'
    // positions after its handling.
    const int handled = WndProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        // The window still has its rectangle during WM_DESTROY, so this is the moment to read it.
        // The case returns at once, because a window being destroyed must not be drawn again.
        StorePlacement(hwnd);
        if (!g_EditConfig.Save(kWorldMapWindowEditConfigPath))
            ReportLogPrintf("%s の保存に失敗", kWorldMapWindowEditConfigPath);
        g_WorldMapEditState.ClearHistory();
        if (g_WorldMapEditState.m_lpModeView == this)
            g_WorldMapEditState.m_lpModeView = nullptr;
        if (m_lpStageWindow)
            m_lpStageWindow->OnWorldMapClosed();
        return 1;
    case WM_SIZE:
        // The view is placed before the ranges are set, as they depend on how many cells it shows.
        PlaceView();
        SetScrollRanges();
        break;
    case WM_HSCROLL:
        m_nScrollX = m_HScroll.GetPos();
        break;
    case WM_VSCROLL:
        m_nScrollY = m_VScroll.GetPos();
        break;
    case WM_CLOSE:
        CloseWindow();
        return 1;
    case WM_KEYDOWN:
        if (wParam != VK_SPACE)
            return handled;
        g_WorldMapEditState.ToggleMode();
        // Changing the mode opens the other palette, so the focus is taken back for the next key
        // press to arrive here.
        SetFocus(m_hWnd);
        break;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of a system command itself, so they are masked off:
        // 0xF022 counts as SC_MINIMIZE, 0xF020. Returning 1 swallows minimising; 0 leaves the
        // other system commands to the default handling.
        return (wParam & 0xFFF0) == SC_MINIMIZE ? 1 : 0;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
        OnMouse(msg);
        break;
    default:
        // Messages that neither the base class nor this switch handled return 0 without the cost
        // of a redraw.
        if (!handled)
            return 0;
        break;
    }
    // The handling above may have ended the window, so the handle is tested again before drawing.
    if (m_hWnd)
        Draw();
    return 1;
}

// Asks first, so that the edits can still be saved; what was not saved is then dropped by
// reading the file again.
void cWorldMapWindow::CloseWindow()
{
    if (!ConfirmSave())
        return;
    g_WorldMap.Load(kWorldMapPath);
    End(0);
}

void cWorldMapWindow::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CanCommand())
        return;
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD id = LOWORD(wParam);
    switch (id) {
    case 40015:
    case 40005:
        // The flag is cleared after a successful write alone; after a failed one the map still
        // counts as modified and closing asks again.
        if (Save())
            WorldMapWindowModified() = 0;
        break;
    // Goes through WM_CLOSE so that the menu item and the title bar's button share the same
    // question and reload.
    case 40055: SendMessageA(m_hWnd, WM_CLOSE, 0, 0); break;
    case 40052:
    case 40011: StepHistory(false); break;
    case 40053:
    case 40010: StepHistory(true); break;
    case 40073:
    case 40071:
        g_WorldMapEditState.SetMode(kWorldModeChips);
        SetFocus(m_hWnd);
        break;
    case 40050:
    case 40072:
        g_WorldMapEditState.SetMode(kWorldModeEvents);
        SetFocus(m_hWnd);
        break;
    case 40066: ClearChips(); break;
    case 40068: ClearEvents(); break;
    case 40056: RunSettings(); break;
    default: OnPopupCommand(id); break;
    }
}

// A mode other than kWorldModeChips is treated as event mode. Opening one palette deletes the
// other, so the two do not stand side by side.
void cWorldMapWindow::OnModeChanged(int mode)
{
    UpdatePaletteMenu();
    UpdatePaletteButtons();
    if (mode == kWorldModeChips)
        OpenChipPalette();
    else
        OpenEventPalette();
}

void cWorldMapWindow::StepHistory(bool redo)
{
    if (redo)
        g_WorldMapEditState.Redo(g_WorldMap.m_vGrid, g_WorldMap.m_vEvents);
    else
        g_WorldMapEditState.Undo(g_WorldMap.m_vGrid, g_WorldMap.m_vEvents);
    UpdateUndoButtons();
    UpdateUndoMenu();
    // Set even when undoing leads back to the saved state, since nothing compares the map with its
    // file.
    WorldMapWindowModified() = 1;
}

void cWorldMapWindow::ShowAll()
{
    Show(1);
    if (m_lpChipPalette)
        m_lpChipPalette->Show(1);
    if (m_lpEventPalette)
        m_lpEventPalette->Show(1);
}

void cWorldMapWindow::HideAll()
{
    Show(0);
    if (m_lpChipPalette)
        m_lpChipPalette->Show(0);
    if (m_lpEventPalette)
        m_lpEventPalette->Show(0);
}

void cWorldMapWindow::EnableAll(int enable)
{
    Enable(enable);
    if (m_lpChipPalette)
        m_lpChipPalette->Enable(enable);
    if (m_lpEventPalette)
        m_lpEventPalette->Enable(enable);
}

void cWorldMapWindow::OpenChipPalette()
{
    // Choosing the current mode again keeps the open palette as it is.
    if (m_lpChipPalette)
        return;
    DeleteDialog(m_lpEventPalette);
    m_lpChipPalette = new (std::nothrow) cMapChipPaletteWindow(*this, m_lpWndManager);
    // The other palette is already gone here, so a failed allocation leaves the window without
    // one. The null pointer lets a later mode choice try again.
    if (!m_lpChipPalette) {
        OutOfMemory();
        return;
    }
    m_lpChipPalette->Create(0, 1);
}

void cWorldMapWindow::OpenEventPalette()
{
    if (m_lpEventPalette)
        return;
    DeleteDialog(m_lpChipPalette);
    m_lpEventPalette = new (std::nothrow) cEventPaletteWindow(*this, m_lpWndManager);
    if (!m_lpEventPalette) {
        OutOfMemory();
        return;
    }
    m_lpEventPalette->Create(0, 1);
}

void cWorldMapWindow::UpdatePaletteMenu()
{
    if (!m_hMenu)
        return;
    const bool chips = g_WorldMapEditState.m_nMode == kWorldModeChips;
    CheckMenuItem(m_hMenu, 40073, MF_BYCOMMAND | (chips ? MF_CHECKED : MF_UNCHECKED));
    CheckMenuItem(m_hMenu, 40050, MF_BYCOMMAND | (chips ? MF_UNCHECKED : MF_CHECKED));
}

void cWorldMapWindow::UpdatePaletteButtons()
{
    if (!m_hToolbar)
        return;
    const bool chips = g_WorldMapEditState.m_nMode == kWorldModeChips;
    // TB_SETSTATE replaces the button's whole state, so TBSTATE_ENABLED has to be repeated or the
    // button would turn grey.
    const LPARAM pressed = MAKELPARAM(TBSTATE_CHECKED | TBSTATE_ENABLED, 0);
    const LPARAM released = MAKELPARAM(TBSTATE_ENABLED, 0);
    SendMessageA(m_hToolbar, TB_SETSTATE, 40071, chips ? pressed : released);
    SendMessageA(m_hToolbar, TB_SETSTATE, 40072, chips ? released : pressed);
}

void cWorldMapWindow::UpdateUndoButtons()
{
    EnableToolButton(40052, !g_WorldMapEditState.m_lUndoGrids.empty());
    EnableToolButton(40053, !g_WorldMapEditState.m_lRedoGrids.empty());
}

void cWorldMapWindow::UpdateUndoMenu()
{
    EnableMenuCommand(40052, !g_WorldMapEditState.m_lUndoGrids.empty());
    EnableMenuCommand(40053, !g_WorldMapEditState.m_lRedoGrids.empty());
}

void cWorldMapWindow::PushUndo()
{
    g_WorldMapEditState.RecordUndo(g_WorldMap);
    UpdateUndoButtons();
    UpdateUndoMenu();
}

// Does nothing when the mode's palette is not open, for instance after a failed allocation.
void cWorldMapWindow::RefreshPalette()
{
    if (g_WorldMapEditState.m_nMode == kWorldModeChips) {
        if (m_lpChipPalette)
            m_lpChipPalette->Draw();
    } else if (m_lpEventPalette) {
        m_lpEventPalette->Refresh();
    }
}

// Leaves the modified flag to the callers, which clear it when the result is 1.
int cWorldMapWindow::Save()
{
    if (g_WorldMap.Save(kWorldMapPath))
        return 1;
    ErrorBoxOnF(m_hWnd, "%s の保存に失敗しました！", kWorldMapPath);
    return 0;
}

// An unmodified map passes without a question. Answering No also gives 1 but leaves the flag set;
// CloseWindow then discards the edits by reading the file again.
int cWorldMapWindow::ConfirmSave()
{
    if (!WorldMapWindowModified())
        return 1;
    const int answer =
        MesBox(m_hWnd, "ワールドマップが変更された可能性があります。\n保存しますか？", "保存確認", MB_YESNOCANCEL);
    if (answer == IDCANCEL)
        return 0;
    if (answer == IDYES) {
        // A save that did not happen must not let the changes go.
        if (!Save())
            return 0;
        WorldMapWindowModified() = 0;
    }
    return 1;
}

void cWorldMapWindow::ClearChips()
{
    if (MesBox(m_hWnd, "全てのマップチップをクリアしますか？", kClearCaption, MB_YESNO) != IDYES)
        return;
    // Recorded after the question and before the clearing: a refusal leaves no empty step, and the
    // step holds the map as it was.
    PushUndo();
    g_WorldMap.ClearGrid();
    WorldMapWindowModified() = 1;
}

void cWorldMapWindow::ClearEvents()
{
    if (MesBox(m_hWnd, "全てのイベントをクリアしますか？", kClearCaption, MB_YESNO) != IDYES)
        return;
    PushUndo();
    g_WorldMap.m_vEvents.clear();
    WorldMapWindowModified() = 1;
}

void cWorldMapWindow::RunSettings()
{
    // The window and its palette are hidden and disabled while the dialog runs, so the map cannot
    // be edited underneath it.
    HideAll();
    EnableAll(0);
    m_lpSettingsDlg = new (std::nothrow) cWorldMapSettingsDlg(*this, m_lpWndManager);
    if (!m_lpSettingsDlg) {
        OutOfMemory();
    } else if (m_lpSettingsDlg->DoModal(0)) {
        g_WorldMap.Validate();
        // A hand-made WM_SIZE makes DlgProc place the view and set the scroll ranges again, as the
        // map's dimensions may have changed.
        SendMessageA(m_hWnd, WM_SIZE, SIZE_RESTORED, 0);
        RefreshPalette();
        // The recorded steps belong to the map before the new settings, so they are dropped. The
        // settings change itself therefore cannot be undone.
        g_WorldMapEditState.ClearHistory();
        UpdateUndoButtons();
        UpdateUndoMenu();
        WorldMapWindowModified() = 1;
    }
    // Reached after OK, cancel and a failed allocation alike; returning earlier would leave the
    // window hidden and disabled.
    DeleteDialog(m_lpSettingsDlg);
    ShowAll();
    EnableAll(1);
}

namespace {

void OpenWorldMapWindow(cStageEditWindow& window, int)
{
    g_WorldMapEditState.Reset();
    delete g_lpWorldMapWindow;
    // Nulled before the allocation, so that running out of memory does not leave the global
    // pointing at the deleted window.
    g_lpWorldMapWindow = nullptr;
    cWorldMapWindow* opened = new (std::nothrow) cWorldMapWindow(window, &g_WndManager);
    if (!opened) {
        OutOfMemory();
        return;
    }
    // Set before Create, so that code asking for the world map window during its creation already
    // finds the new object.
    g_lpWorldMapWindow = opened;
    opened->Create(kRunHideOthers | kRunDisableOthers, 1);
    if (opened->m_hWnd)
        SetFocus(opened->m_hWnd);
    g_nFrontWindow = kFrontWorldMap;
}

} // namespace

void InstallWorldMapWindow()
{
    ConnectStageCommand(40064, OpenWorldMapWindow);
    // The lambda reads the global at each call, so one installation serves later reopenings too.
    SetWorldMapWindowSource([]() -> WND_CLASS* { return g_lpWorldMapWindow; });
}
