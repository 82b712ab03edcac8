// cStageEditWindow: the stage edit window: creation, layout, menu and toolbar state, tool
// windows, keys and wheel, the commands it carries out itself and the change callbacks.
#include "editor/app/StageEditWindow.h"

#include "base/ReportLog.h"
#include "common/FileDialogs.h"
#include "common/MessageBoxes.h"
#include "common/PropSheet.h"
#include "common/WndManager.h"
#include "editor/app/EditorFlags.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageCommands.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageFileSave.h"
#include "editor/app/StageSettingsSheet.h"
#include "records/ProjectPaths.h"

#include <algorithm>
#include <cstdio>

// Runs the stage edit window around two shared objects: g_Stage, which holds the grids, and
// g_EditState, which holds layer, tool and undo state. Messages enter through StaticDlgProc and
// DlgProc; commands go on to RunStageCommand, and handled input ends in a redraw of the view. An
// edit is recorded with SaveUndo before the grids change, and after every change of the history
// the undo menu items and buttons are refreshed. Tool windows are made and drawn through functions
// set from outside, and are shown by three conditions: an open stage, the current layer and the
// stored shown flag.
cStageEditWindow* g_pStageEditWindow = nullptr;
// The object the static dialog procedure routes messages to. The constructor sets it, whereas
// g_pStageEditWindow is only cleared here, when WM_DESTROY arrives.
cStageEditWindow* cStageEditWindow::s_lpInstance = nullptr;

namespace {

// These three hooks may stay null: then no tool windows are made, the tool buttons are left as
// they are and OpenEntryEditor does nothing.
ToolWindowMaker s_toolWindowMaker = nullptr;
ToolButtonsFn s_toolButtonsSetter = nullptr;
EntryEditorOpener s_entryEditorOpener = nullptr;

constexpr int kViewWidth = 640;   // dots: 20 × 15 cells
constexpr int kViewHeight = 480;
// The smallest view is 12 × 5 cells of 32 dots.
constexpr int kMinViewWidth = 384;
constexpr int kMinViewHeight = 160;
constexpr int kCellDots = 32;
constexpr int kDefaultX = 50;
constexpr int kDefaultY = 50;
constexpr const char* kTitle = "Tarvell4";
constexpr const char* kSaveQuestionCaption = "保存確認";
constexpr const char* kClearCaption = "データクリアの確認";

const char* const kEditConfigPath = ProjectPaths[kPathEditConfig];
const char* const kPrjOptionPath = ProjectPaths[kPathPrjOption];
const char* const kCommonPalettePath = ProjectPaths[kPathCommonPalette];

// Menu items and buttons whose state follows the command table.
constexpr WORD kStateMenuItems[] = {40079, 40074, 40129, 40063, 40064, 40122, 40062, 40131, 40061, 40130, 40076,
                                    40077, 40052, 40053, 40054, 40055, 40056, 40057, 40058, 40059, 40161, 40013,
                                    40083, 40084, 40085, 40060, 40148, 40149, 40150};
// Some ids here also belong to UpdateUndoButtons and UpdateLayerButtons (40052, 40053 and the
// three layer buttons). Whichever update runs last decides their state, so the specific ones are
// called after the general one.
constexpr WORD kStateButtons[] = {40079, 40074, 40134, 40077, 40052, 40053, 40048, 40049, 40050, 40081};
constexpr WORD kLayerButtons[] = {40048, 40049, 40050};
constexpr WORD kLayerMenuItems[] = {40054, 40055, 40056};

// The layer whose palettes a tool window belongs to.
int LayerOfTool(int tool)
{
    // The character tools, including the group window, have no case of their own; they and any
    // number not listed fall to the character layer.
    switch (tool) {
    case kToolCommonBlocks:
    case kToolStageBlocks: return kLayerBlock;
    case kToolCommonItems:
    case kToolStageItems: return kLayerItem;
    default: return kLayerChara;
    }
}

// Tool t is stored in slot t + 1, so slot 0 is never a tool's. The reference points into the
// configuration, so writing through it changes what the next save stores.
cEdWindowPos& PlacementOfTool(int tool) { return g_EditConfig.m_WindowPos[tool + 1]; }

bool StageOpen() { return g_EditState.g_bStageOpen != 0; }

// The size is pitch × height rather than width × height, because rows are stored at the pitch.
// Negative dimensions are raised to 0 before the cast, where they would otherwise become huge
// unsigned sizes.
template <typename T>
void EmptyGrid(cCheckedVector<T>& grid)
{
    ResizeLayer(grid, size_t(std::max(0, g_Stage.m_nPitch)) * size_t(std::max(0, g_Stage.m_nHeight)));
}

} // namespace

// Turns a wheel movement into scroll steps with the sign reversed, so that rolling away from the
// user scrolls back: 120 gives -1, -240 gives 2. The division drops partial notches, so 60 gives
// 0.
int WheelSteps(int delta) { return -(delta / WHEEL_DELTA); }

void cStageEditWindow::SetToolWindowMaker(ToolWindowMaker maker) { s_toolWindowMaker = maker; }
void cStageEditWindow::SetEntryEditorOpener(EntryEditorOpener opener) { s_entryEditorOpener = opener; }

void cStageEditWindow::OpenEntryEditor(int kind)
{
    if (s_entryEditorOpener)
        s_entryEditorOpener(kind, *this);
}

void cStageEditWindow::SetToolButtonsSetter(ToolButtonsFn setter) { s_toolButtonsSetter = setter; }

// Only prepares the window: the position and the size of the view come from the stored placement
// or the defaults, and the bars and the picture follow in OnCreate.
cStageEditWindow::cStageEditWindow(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : DLG_CLASS(resourceId, owner, kind, manager)
{
    // Must be set before the window is created, since messages already reach the static procedure
    // during creation.
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    g_nFrontWindow = kFrontStageEdit;
    const cEdWindowPos& saved = g_EditConfig.m_WindowPos[WINDOW_STAGE_EDIT];
    // A stored placement without a usable size still gives its position; only the size then falls
    // back to the default.
    const bool restore = saved.m_bStored && saved.m_nWidth > 0 && saved.m_nHeight > 0;
    // Stored sizes are forced into the allowed range: a width of 1000 becomes 640, and one of 200
    // becomes 384.
    const int viewWidth = restore ? std::clamp(saved.m_nWidth, kMinViewWidth, kViewWidth) : kViewWidth;
    const int viewHeight = restore ? std::clamp(saved.m_nHeight, kMinViewHeight, kViewHeight) : kViewHeight;
    SetCreateParams(viewWidth, viewHeight, kMinViewWidth, kMinViewHeight, kViewWidth, kViewHeight,
                    WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_THICKFRAME, 1, 1, 1, 0,
                    kBuiltInHBar | kBuiltInVBar);
    m_nPosX = saved.m_bStored ? saved.m_nX : kDefaultX;
    m_nPosY = saved.m_bStored ? saved.m_nY : kDefaultY;
}

cStageEditWindow::~cStageEditWindow()
{
    // An open editor or sheet goes first: its page tells this window when it closes.
    DeleteDialog(m_lpStageSettingsSheet);
    DeleteDialog(m_lpSystemSheet);
    DeleteDialog(m_lpPrjSheet);
    for (cPropSheet*& sheet : m_lpEntrySheets) {
        delete sheet;
        sheet = nullptr;
    }
    for (DLG_CLASS*& tool : m_lpToolWindows) {
        if (tool)
            tool->Destroy();
        DeleteDialog(tool);
    }
    // WM_DESTROY is sent during this call and stores the placement, so s_lpInstance has to stay
    // valid until it returns.
    if (m_hWnd)
        DestroyWindow(m_hWnd);
    // Another window may have registered itself since; its pointer must not be cleared.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cStageEditWindow::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

// The order counts: the bars must exist before they are measured or have their states set, and the
// scroll ranges are set before the player's position is scrolled to. The initialized flag comes
// last.
void cStageEditWindow::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    HICON icon = static_cast<HICON>(LoadImageA(m_hInst, MAKEINTRESOURCEA(kEditorIconId), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    if (icon)
        SendMessageA(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    UpdateTitle();
    CreateBars();
    MeasureBars();
    UpdateMenuState();
    UpdateToolbarState();
    UpdateViewChecks();
    UpdateLayerChecks();
    UpdateLayerButtons();
    // Runs after UpdateMenuState, which also sets 40052 and 40053, so that the step counts have
    // the last word on undo and redo.
    UpdateUndoMenu();
    UpdateUndoButtons();
    m_Picture.Attach(this, {kStageViewId, kViewWidth, kViewHeight});
    PlaceView();
    SetScrollRanges();
    ScrollToPlayer();
    AddAccelerator(m_hWnd, kStageEditAcceleratorId);
    m_bInitialized = 1;
}

void cStageEditWindow::CreateBars()
{
    // The status bar's one text is the view's coordinates.
    if (!CreateMenuAndBars(kStageEditMenuId, kStageToolbarId, ""))
        return;
    // Tooltip texts live as long as the buttons: static storage.
    static ToolbarButton standard[7], palettes[3], separator[1], testPlay[2];
    standard[0].Init(STD_FILENEW, 40079, TBSTATE_ENABLED, TBSTYLE_BUTTON, "新規作成");
    standard[1].Init(STD_FILEOPEN, 40074, TBSTATE_ENABLED, TBSTYLE_BUTTON, "開く");
    standard[2].Init(STD_FILESAVE, 40077, TBSTATE_ENABLED, TBSTYLE_BUTTON, "上書き保存");
    standard[3].Init(0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, "");
    standard[4].Init(STD_UNDO, 40052, TBSTATE_ENABLED, TBSTYLE_BUTTON, "元に戻す");
    standard[5].Init(STD_REDOW, 40053, TBSTATE_ENABLED, TBSTYLE_BUTTON, "やり直し");
    standard[6].Init(0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, "");
    // Image indexes start again at 0 because this group brings its own bitmap. The check group
    // style keeps one of the three pressed at a time, and the separators on both sides bound the
    // group.
    palettes[0].Init(0, 40048, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, "ブロックパレット");
    palettes[1].Init(1, 40049, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, "キャラパレット");
    palettes[2].Init(2, 40050, TBSTATE_ENABLED, TBSTYLE_CHECKGROUP, "アイテムパレット");
    separator[0].Init(0, 0, TBSTATE_ENABLED, TBSTYLE_SEP, "");
    testPlay[0].Init(0, 40081, TBSTATE_ENABLED, TBSTYLE_BUTTON, "テストプレイ");
    testPlay[1].Init(1, 40134, TBSTATE_ENABLED, TBSTYLE_BUTTON, "ゲーム全体のテストプレイ");
    // The order of these calls is the order of the buttons on the bar. Each count must match its
    // array's size.
    AddToolButtons(standard, 7);
    AddToolButtonsFromFile(palettes, 3, "e_bmp\\ToolBar_Palette.bmp");
    AddToolButtons(separator, 1);
    AddToolButtonsFromFile(testPlay, 2, "e_bmp\\ToolBar_TestPlay.bmp");
}

// The bars' real heights replace the layout values the sizes were computed with (and are kept
// for the next start); the client is sized again when they differ.
void cStageEditWindow::MeasureBars()
{
    RECT rect;
    int toolbar = g_nToolbarRowHeight, status = g_nStatusBarHeight;
    // A bar that does not exist or cannot be measured keeps its layout value.
    if (m_hToolbar && ::GetWindowRect(m_hToolbar, &rect))
        toolbar = rect.bottom - rect.top;
    if (m_hStatus && ::GetWindowRect(m_hStatus, &rect))
        status = rect.bottom - rect.top;
    g_EditConfig.m_nToolBarHeight = toolbar;
    g_EditConfig.m_nStatusBarHeight = status;
    if (toolbar == g_nToolbarRowHeight && status == g_nStatusBarHeight)
        return;
    g_nToolbarRowHeight = toolbar;
    g_nStatusBarHeight = status;
    const int viewWidth = m_View.width, viewHeight = m_View.height;
    // The layout is computed again with the same view size and limits, so the bars' difference
    // goes into the client area and the view keeps its dots.
    SetCreateParams(viewWidth, viewHeight, m_nMinViewWidth, m_nMinViewHeight, m_nMaxViewWidth, m_nMaxViewHeight,
                    m_dwStyle, m_bMenu, m_nToolbarRows, m_nStatusKind, m_nReserved, m_nBuiltInBars);
    SetClientSize(m_rcInitClient.right, m_rcInitClient.bottom);
}

void cStageEditWindow::SetScrollRanges()
{
    SetCellScrollRanges(g_Stage.m_nWidth, g_Stage.m_nHeight, kCellDots, m_nScrollX, m_nScrollY);
}

// Puts the player near the middle of a full 20 × 15 view. On a stage 100 cells wide, x = 50
// scrolls to 40, x = 98 is held at 80 so that the view ends at the edge, and x = 3 gives 0. A
// stage smaller than the view also gives 0. Without a player the position stays.
void cStageEditWindow::ScrollToPlayer()
{
    int x = 0, y = 0;
    if (!g_Stage.FindPlayer(x, y))
        return;
    m_nScrollX = std::max(0, std::min(x - 10, g_Stage.m_nWidth - 20));
    m_nScrollY = std::max(0, std::min(y - 7, g_Stage.m_nHeight - 15));
    m_HScroll.SetPos(m_nScrollX);
    m_VScroll.SetPos(m_nScrollY);
}

void cStageEditWindow::StorePlacement(HWND hwnd)
{
    RECT window;
    // A minimized window reports a placeholder position off the screen, which must not replace the
    // stored one.
    if (!::GetWindowRect(hwnd, &window) || IsIconic(hwnd))
        return;
    cEdWindowPos& placement = g_EditConfig.m_WindowPos[WINDOW_STAGE_EDIT];
    placement.m_bStored = 1;
    placement.m_nX = window.left;
    placement.m_nY = window.top;
    // The view's size: the measure the window is created from, so that it never grows.
    placement.m_nWidth = m_View.width;
    placement.m_nHeight = m_View.height;
}

// The base class sees each message first, but its result is returned only for messages not handled
// here. Cases that break redraw the view and return 1; cases that return skip the redraw, which
// matters once the window is going away.
int cStageEditWindow::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    int handled = WndProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_DESTROY:
        StorePlacement(hwnd);
        // A failed save is only logged, as the window is already being destroyed and cannot be
        // kept open for it.
        if (!g_PrjOption.Save(kPrjOptionPath))
            ReportLogPrintf("%s の保存に失敗", kPrjOptionPath);
        if (g_pStageEditWindow == this)
            g_pStageEditWindow = nullptr;
        return 1;
    case WM_SIZE:
        PlaceView();
        SetScrollRanges();
        break;
    case WM_CLOSE:
        // Declining or failing to save keeps the window open. Otherwise this window goes first and
        // the main window after it.
        if (ConfirmSave()) {
            Destroy();
            if (g_hMainWnd)
                DestroyWindow(g_hMainWnd);
        }
        return 1;
    case WM_KEYDOWN:
        OnKeyDown(wParam);
        break;
    case WM_COMMAND:
        // A command from the menu, the toolbar or a key may have changed the stage (an undo, a
        // redo, a clear): the view shows it at once, not at the mouse's next move.
        break;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of the command internally, so they are masked off before
        // comparing. Returning 0 leaves the other system commands, such as moving and closing, to
        // the default handling.
        if ((wParam & 0xFFF0) != SC_MINIMIZE)
            return 0;
        MinimizeAll();
        return 1;
    case WM_MOUSEWHEEL:
        OnWheel(GET_WHEEL_DELTA_WPARAM(wParam));
        break;
    case WM_HSCROLL:
        m_nScrollX = m_HScroll.GetPos();
        break;
    case WM_VSCROLL:
        m_nScrollY = m_VScroll.GetPos();
        break;
    default:
        // This range covers mouse movement and the left and right buttons with their double
        // clicks; the middle button lies beyond it and the wheel has its own case.
        if (msg >= WM_MOUSEFIRST && msg <= WM_RBUTTONDBLCLK) {
            OnViewMouse(msg);
            break;
        }
        return handled;
    }
    // The handle can be gone or differ by now, because the handlers above may run whole commands.
    if (hwnd == m_hWnd && m_hWnd)
        Draw();
    return 1;
}

void cStageEditWindow::OnKeyDown(WPARAM key)
{
    switch (key) {
    case VK_SPACE:
        g_EditState.NextLayer();
        SetFocus(m_hWnd);
        break;
    case 'D':
    case 'Q':
    case 'R':
        OnSelectionKey(key);
        break;
    case VK_F5:
        // Function keys are sent as commands, so they take the same path through OnCommand as a
        // menu choice and have finished when the call returns.
        SendMessageA(m_hWnd, WM_COMMAND, 40006, 0);
        break;
    case VK_F7:
        SendMessageA(m_hWnd, WM_COMMAND, 40133, 0);
        break;
    default:
        break;
    }
}

void cStageEditWindow::OnWheel(int delta)
{
    const int steps = WheelSteps(delta);
    // Direction 0 scrolls sideways and 1 up and down; with another value the wheel does nothing.
    // Step returns the resulting position, which is kept for drawing.
    if (g_Stage.m_nWheelDirection == 0)
        m_nScrollX = m_HScroll.Step(steps);
    else if (g_Stage.m_nWheelDirection == 1)
        m_nScrollY = m_VScroll.Step(steps);
}

void cStageEditWindow::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCommand(wParam, lParam);
    RunStageCommand(*this, LOWORD(wParam), StageOpen());
}

// Call it before changing the grids, since it copies them as they are now. It also drops the redo
// steps, which is why both undo and redo controls are refreshed.
void cStageEditWindow::SaveUndo(int layerFlags)
{
    g_EditState.SaveUndo(layerFlags);
    UpdateUndoButtons();
    UpdateUndoMenu();
}

void cStageEditWindow::SaveUndoLayer(int layer)
{
    // Indexed by layer: 0, 1 and 2 become the bits 1, 2 and 4. A layer outside that range records
    // nothing.
    static const int kFlags[] = {kUndoBlocks, kUndoCharas, kUndoItems};
    if (layer >= kLayerBlock && layer <= kLayerItem)
        SaveUndo(kFlags[layer]);
}

void cStageEditWindow::ClearUndoHistory()
{
    g_EditState.ClearHistory();
    UpdateUndoButtons();
    UpdateUndoMenu();
}

// Returns true when the caller may go on and drop the stage. Answering No also returns true but
// leaves the modified flag set, so a caller that keeps running must clear it itself, as CloseStage
// does.
bool cStageEditWindow::ConfirmStageSave()
{
    if (!StageOpen() || !g_EditState.g_bStageModified)
        return true;
    const int answer = MesBox(m_hWnd, "ステージが変更された可能性があります。\n保存しますか？", kSaveQuestionCaption,
                              MB_YESNOCANCEL);
    if (answer == IDCANCEL)
        return false;
    if (answer == IDYES) {
        // A save that did not happen must not let the changes go.
        if (!SaveStage(1))
            return false;
        g_EditState.g_bStageModified = 0;
        UpdateTitle();
    }
    return true;
}

bool cStageEditWindow::ConfirmSave()
{
    if (!ConfirmStageSave())
        return false;
    // Asked even when no stage is open, since the common palette does not belong to the stage.
    // Cancelling here stops the close, but a stage saved by the first question stays saved.
    if (!g_EditState.g_bCommonPaletteModified)
        return true;
    const int answer = MesBox(m_hWnd, "コモンパレットが変更された可能性があります。\n保存しますか？",
                              kSaveQuestionCaption, MB_YESNOCANCEL);
    if (answer == IDCANCEL)
        return false;
    return answer != IDYES || SaveCommonPalette();
}

int cStageEditWindow::SaveCommonPalette()
{
    if (!g_CommonPalette.Save(kCommonPalettePath)) {
        ErrorBoxF("%s の保存に失敗しました！", kCommonPalettePath);
        return 0;
    }
    // Reached only after a successful save; after a failure the flag stays set and the question
    // comes again.
    g_EditState.g_bCommonPaletteModified = 0;
    return 1;
}

void cStageEditWindow::CloseStage()
{
    if (!ConfirmStageSave())
        return;
    WaitCursor();
    // Cleared before the undo controls are updated below, because they read it to decide whether
    // they are enabled.
    g_EditState.g_bStageOpen = 0;
    g_EditState.m_strStagePath.clear();
    g_Stage.SetDefaults();
    // Must follow SetDefaults: the rings are sized from the default stage's pitch and height, and
    // steps of the closed stage would not fit them.
    g_EditState.InitUndo(g_Stage.m_nUndoCount, g_Stage.m_nPitch, g_Stage.m_nHeight);
    UpdateUndoButtons();
    UpdateUndoMenu();
    // Posted rather than sent, so it is handled only after this function has finished resetting
    // the state.
    PostMessageA(g_hMainWnd, WM_USER, 1, 0);
    g_EditState.g_bStageModified = 0;
    ArrowCursor();
}

// The common palette is saved along with the stage, and its failure does not stop the stage save.
// A failed stage save keeps the modified flag.
void cStageEditWindow::SaveAndTitle(int mode)
{
    SaveCommonPalette();
    if (SaveStage(mode))
        g_EditState.g_bStageModified = 0;
    UpdateTitle();
}

void cStageEditWindow::UndoStep(int commandId)
{
    ECLogPrintf("Undo !!! LOWORD(wParam) = %d", commandId);
    StepHistory(&cStageEditState::Undo, g_EditState.m_nUndoCount);
}

void cStageEditWindow::RedoStep() { StepHistory(&cStageEditState::Redo, g_EditState.m_nRedoCount); }

// The stage counts as changed only when a step was taken.
void cStageEditWindow::StepHistory(HistoryStep step, const int32_t& count)
{
    const int32_t before = count;
    (g_EditState.*step)(g_Stage.m_vBlockLayer, g_Stage.m_vCharaLayer, g_Stage.m_vItemLayer);
    UpdateUndoButtons();
    UpdateUndoMenu();
    RedrawLayerPalettes();
    if (count != before)
        g_EditState.g_bStageModified = 1;
}

void cStageEditWindow::ChooseLayer(int layer)
{
    g_EditState.SetLayer(layer);
    SetFocus(m_hWnd);
}

void cStageEditWindow::ClearLayers(int layerFlags, const char* question)
{
    if (MesBox(m_hWnd, question, kClearCaption, MB_YESNO) != IDYES)
        return;
    // Recorded after the user agrees and before anything is emptied, so the clear can be undone
    // and a refusal leaves no step. The flags are bits: 5 clears blocks and items in one step and
    // leaves the characters.
    SaveUndo(layerFlags);
    if (layerFlags & kUndoBlocks)
        EmptyGrid(g_Stage.m_vBlockLayer);
    if (layerFlags & kUndoCharas)
        EmptyGrid(g_Stage.m_vCharaLayer);
    if (layerFlags & kUndoItems)
        EmptyGrid(g_Stage.m_vItemLayer);
    g_EditState.g_bStageModified = 1;
}

// Here scope is a tool number that stands for its group: the character group window alone, or the
// other tools of the same parity. New tool numbers must keep that parity rule.
void cStageEditWindow::ToggleView(int scope, WORD commandId)
{
    const bool group = scope == kToolCharaGroup;
    // The new value is the opposite of the scope tool's own flag and is copied to the whole group,
    // so windows that differed before agree afterwards.
    const int32_t shown = !PlacementOfTool(scope).m_bShown;
    for (int tool = 0; tool < kToolWindowCount; ++tool)
        if (tool == scope || (!group && tool != kToolCharaGroup && tool % 2 == scope % 2))
            PlacementOfTool(tool).m_bShown = shown;
    g_EditConfig.Save(kEditConfigPath);
    CheckMenuItem(m_hMenu, commandId, MF_BYCOMMAND | (shown ? MF_CHECKED : MF_UNCHECKED));
    for (int tool = 0; tool < kToolWindowCount; ++tool) {
        const bool ofScope = group ? tool == kToolCharaGroup : (tool != kToolCharaGroup && tool % 2 == scope % 2);
        // The flags change for every layer of the group, but only windows of the current layer
        // react now; the others follow their flag when their layer is shown.
        if (ofScope && LayerOfTool(tool) == g_EditState.m_nLayer && m_lpToolWindows[tool])
            m_lpToolWindows[tool]->Show(shown);
    }
}

// Can be called again: each existing window is destroyed before its replacement is made. Without a
// maker the old windows still go and none replace them.
void cStageEditWindow::CreateToolWindows()
{
    // The order the windows are made in, as the user sees them stacked.
    static const int kOrder[] = {kToolCommonBlocks, kToolStageBlocks, kToolCommonCharas, kToolStageCharas,
                                 kToolCharaGroup,   kToolCommonItems, kToolStageItems};
    for (int tool : kOrder) {
        const int visible = StageOpen() && LayerOfTool(tool) == g_EditState.m_nLayer && PlacementOfTool(tool).m_bShown;
        if (m_lpToolWindows[tool])
            m_lpToolWindows[tool]->Destroy();
        DeleteDialog(m_lpToolWindows[tool]);
        if (!s_toolWindowMaker)
            continue;
        m_lpToolWindows[tool] = s_toolWindowMaker(tool, *this);
        if (m_lpToolWindows[tool])
            m_lpToolWindows[tool]->Create(0, visible);
    }
}

// Each window gets a Show call with either value, so one pass brings up the wanted layer and hides
// the others. Without an open stage it changes nothing; hiding them then is left to
// ShowLayerPalettes.
void cStageEditWindow::ShowPalettesOf(int layer)
{
    if (!StageOpen())
        return;
    for (int tool = 0; tool < kToolWindowCount; ++tool)
        if (m_lpToolWindows[tool])
            m_lpToolWindows[tool]->Show(LayerOfTool(tool) == layer && PlacementOfTool(tool).m_bShown);
}

void cStageEditWindow::ShowBlockPalettes() { ShowPalettesOf(kLayerBlock); }
void cStageEditWindow::ShowCharaPalettes() { ShowPalettesOf(kLayerChara); }
void cStageEditWindow::ShowItemPalettes() { ShowPalettesOf(kLayerItem); }

void cStageEditWindow::ShowLayerPalettes()
{
    Show(1);
    if (StageOpen()) {
        ShowPalettesOf(g_EditState.m_nLayer);
        return;
    }
    for (DLG_CLASS* tool : m_lpToolWindows)
        if (tool)
            tool->Show(0);
}

void cStageEditWindow::HideAll()
{
    Show(0);
    for (DLG_CLASS* tool : m_lpToolWindows)
        if (tool)
            tool->Show(0);
}

void cStageEditWindow::RedrawLayerPalettes()
{
    for (int tool = 0; tool < kToolWindowCount; ++tool)
        if (m_lpToolWindows[tool] && LayerOfTool(tool) == g_EditState.m_nLayer)
            m_lpToolWindows[tool]->Draw();
}

// The character group window is passed over; the other windows of the current layer have their
// buttons set.
void cStageEditWindow::ShowToolButtons()
{
    if (!s_toolButtonsSetter)
        return;
    for (int tool = 0; tool < kToolWindowCount; ++tool)
        if (tool != kToolCharaGroup && m_lpToolWindows[tool] && LayerOfTool(tool) == g_EditState.m_nLayer)
            s_toolButtonsSetter(*m_lpToolWindows[tool]);
}

void cStageEditWindow::ShowLayer()
{
    UpdateLayerChecks();
    UpdateLayerButtons();
    ShowPalettesOf(g_EditState.m_nLayer);
}

// This window and its tools are hidden and the main window is minimized in their place. The flag
// records that the hiding came from here.
void cStageEditWindow::MinimizeAll()
{
    m_bHiddenByMinimize = 1;
    HideAll();
    if (g_hMainWnd)
        ShowWindow(g_hMainWnd, SW_MINIMIZE);
}

void cStageEditWindow::UpdateMenuState()
{
    for (WORD id : kStateMenuItems)
        EnableMenuCommand(id, IsStageCommandAvailable(id, StageOpen()));
    // A changed menu bar is not repainted by itself.
    if (m_hWnd)
        DrawMenuBar(m_hWnd);
}

void cStageEditWindow::UpdateToolbarState()
{
    for (WORD id : kStateButtons)
        EnableToolButton(id, IsStageCommandAvailable(id, StageOpen()));
}

void cStageEditWindow::UpdateLayerButtons()
{
    for (int layer = 0; layer < 3; ++layer) {
        EnableToolButton(kLayerButtons[layer], StageOpen());
        // Without an open stage no layer button is pressed, even though the state still has a
        // current layer.
        if (m_hToolbar)
            SendMessageA(m_hToolbar, TB_CHECKBUTTON, kLayerButtons[layer],
                         MAKELPARAM(StageOpen() && layer == g_EditState.m_nLayer, 0));
    }
}

void cStageEditWindow::UpdateLayerChecks()
{
    for (int layer = 0; layer < 3; ++layer)
        if (m_hMenu)
            CheckMenuItem(m_hMenu, kLayerMenuItems[layer],
                          MF_BYCOMMAND | (layer == g_EditState.m_nLayer ? MF_CHECKED : MF_UNCHECKED));
}

void cStageEditWindow::UpdateViewChecks()
{
    // One tool stands for each group, the same flag ToggleView gives to the whole group.
    const struct {
        WORD id;
        int tool;
    } kChecks[] = {{40148, kToolCommonBlocks}, {40149, kToolStageBlocks}, {40150, kToolCharaGroup}};
    for (const auto& check : kChecks)
        if (m_hMenu)
            CheckMenuItem(m_hMenu, check.id,
                          MF_BYCOMMAND | (PlacementOfTool(check.tool).m_bShown ? MF_CHECKED : MF_UNCHECKED));
}

void cStageEditWindow::UpdateUndoButtons()
{
    EnableToolButton(40052, StageOpen() && g_EditState.m_nUndoCount > 0);
    EnableToolButton(40053, StageOpen() && g_EditState.m_nRedoCount > 0);
}

void cStageEditWindow::UpdateUndoMenu()
{
    EnableMenuCommand(40052, StageOpen() && g_EditState.m_nUndoCount > 0);
    EnableMenuCommand(40053, StageOpen() && g_EditState.m_nRedoCount > 0);
}

void cStageEditWindow::UpdateTitle()
{
    if (!m_hWnd)
        return;
    if (g_EditState.m_strStagePath.empty()) {
        SetWindowTextA(m_hWnd, kTitle);
        return;
    }
    const std::string title = std::string(kTitle) + "  " + g_EditState.m_strStagePath;
    SetWindowTextA(m_hWnd, title.c_str());
}

// Runs when an entry editor closes. Windows are enabled again first, whatever was edited; a
// project default then needs nothing more, as it is neither on the stage nor in a palette.
void cStageEditWindow::OnEntryEdited(int kind)
{
    g_WndManager.EnableAll(1);
    const int source = g_EditState.m_nEntryEditSource;
    if (source == kEditProjectDefault)
        return;
    ShowLayerPalettes();
    RedrawLayerPalettes();
    // The pen pattern holds a copy of the palette entry, so the entry is picked again to carry the
    // edit into it. Placed objects are not palette entries and leave the pattern alone.
    if (source != kEditPlacedObject)
        g_EditState.PickPaletteEntry(kind, source == kEditStagePaletteEntry ? 1 : 0, g_EditState.m_nPatternFirst, true);
    // An editor may have switched the layer; the one the user had comes back last.
    if (g_EditState.m_nReturnLayer != g_EditState.m_nLayer)
        g_EditState.SetLayer(g_EditState.m_nReturnLayer);
}

void cStageEditWindow::OnBlockEdited()
{
    if (g_EditState.m_nEntryEditSource != kEditProjectDefault && g_EditState.m_nReturnLayer != g_EditState.m_nLayer)
        g_EditState.SetLayer(g_EditState.m_nReturnLayer);
    OnEntryEdited(KIND_BLOCK);
}

void cStageEditWindow::OnCharaEdited() { OnEntryEdited(KIND_CHARA); }
void cStageEditWindow::OnItemEdited() { OnEntryEdited(KIND_ITEM); }

void cStageEditWindow::RefreshAfterStageSettings()
{
    // Comes first, so that the scroll ranges, the palettes and the history below work on checked
    // settings.
    g_Stage.Validate();
    // Sent for the handler's sake: it places the view, sets the scroll ranges for the stage's new
    // dimensions and redraws.
    SendMessageA(m_hWnd, WM_SIZE, SIZE_RESTORED, 0);
    for (DLG_CLASS* tool : m_lpToolWindows)
        if (tool && tool->m_hWnd)
            SendMessageA(tool->m_hWnd, UM_TOOL_WINDOW_RESCROLL, 0, 0);
    RedrawLayerPalettes();
    // Old snapshots have the old grid size, so the history is rebuilt and earlier steps are lost.
    // The count may come back lower when memory is short.
    g_EditState.InitUndo(g_Stage.m_nUndoCount, g_Stage.m_nPitch, g_Stage.m_nHeight);
    UpdateUndoButtons();
    UpdateUndoMenu();
    g_nFrontWindow = kFrontStageEdit;
    ShowLayerPalettes();
    g_WndManager.EnableAll(1);
}

void cStageEditWindow::OnWorldMapClosed()
{
    g_nFrontWindow = kFrontStageEdit;
    ShowLayerPalettes();
    g_WndManager.EnableAll(1);
}

// Both the common palette and the stage go through Validate before their windows are drawn,
// whereas a change of options checks the stage only.
void cStageEditWindow::AfterAnimeSetChange()
{
    g_CommonPalette.Validate();
    g_Stage.Validate();
    ShowLayerPalettes();
    g_WndManager.EnableAll(1);
    RedrawLayerPalettes();
}

void cStageEditWindow::RefreshAfterSettings() { AfterAnimeSetChange(); }

void cStageEditWindow::RefreshAfterOptions()
{
    g_Stage.Validate();
    ShowLayerPalettes();
    g_WndManager.EnableAll(1);
    RedrawLayerPalettes();
}
