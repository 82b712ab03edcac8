// The stage settings' basic page.
#include "editor/app/StageBasicPage.h"

#include "common/Bgm.h"
#include "common/InputDialogs.h"
#include "common/MessageBoxes.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageBackDlg.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"
#include "editor/app/StageOptionDlg.h"
#include "editor/app/StageSettingsSheet.h"
#include "editor/controls/NumberedNames.h"
#include "records/ProjectPaths.h"
#include "records/StageNames.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <prsht.h>
#include <windowsx.h>

// Runs one page of the stage settings, from the first fill of its controls to the resize of the
// stage. Bind ties the controls to their variables, OnCreate fills them, and OnCommand then
// refreshes texts and enabled states from what is typed, without storing it. Values reach their
// variables through StoreControls. ApplySize calls that first, then compares the page's own width
// and height with the stage's and resizes only on a difference. Showing the memory estimate also
// empties the undo history, so opening the page already does so.
int g_ExpandDirH = 0;
int g_ExpandDirV = 0;

// StaticDlgProc receives no object from Windows and finds the page here, so a second page would
// take over the messages of the first.
cStageBasicPage* cStageBasicPage::s_lpInstance = nullptr;

namespace {

// Upper bound of a typed width or height. Scroll limits are cell indexes counted from 0, so theirs
// ends at 511.
constexpr int kMaxCells = 512;
constexpr WORD kPictureId = 1006;
constexpr WORD kBgmSlot = 0;

// SetSize is a member function and does not fit the plain pointer type StageResizeFn, hence this
// wrapper.
int ResizeStage(int width, int height, int growLeft, int growUp)
{
    return g_Stage.SetSize(width, height, growLeft, growUp);
}

// Shared by the whole program, not kept per page: a function set through SetResizer stays until
// the next call.
StageResizeFn s_fnResize = ResizeStage;

} // namespace

// With a snapshot of 100 bytes, a current one of 50 and 1000 available, the consumption is 200 and
// the limit 1050; the 850 left over give 8 steps.
UndoEstimate EstimateUndoMemory(uint64_t snapshot, uint64_t currentSnapshot, uint64_t available)
{
    UndoEstimate estimate = {2 * snapshot, available + currentSnapshot, 0};
    // An unsigned sum that overflows wraps round and ends up below its terms; the limit is then
    // set to the largest value.
    if (estimate.m_nLimit < available)
        estimate.m_nLimit = UINT64_MAX;
    // Must come before the subtraction, which would wrap to a huge number of steps. The steps stay
    // 0 here.
    if (estimate.m_nLimit < estimate.m_nConsumption)
        return estimate;
    // An empty snapshot would divide by zero, so it counts as INT_MAX steps; the cap on the next
    // line keeps the cast to int in range.
    const uint64_t steps = snapshot ? (estimate.m_nLimit - estimate.m_nConsumption) / snapshot : uint64_t(INT_MAX);
    estimate.m_nSteps = int(std::min<uint64_t>(steps, INT_MAX));
    return estimate;
}

// For a width of 100, a left limit of 90 is pulled back to 80, where the last full screen starts,
// and hides 80 cells. A right limit of 59 is the last visible column and hides 100 - 59 - 1 = 40.
// The vertical pair works alike with 15 rows.
HiddenWidths ComputeHiddenWidths(int width, int height, int minX, int maxX, int minY, int maxY)
{
    minX = std::min(minX, width - kMinStageWidth);
    maxX = std::min(maxX, width - 1);
    minY = std::min(minY, height - kMinStageHeight);
    maxY = std::min(maxY, height - 1);
    return {minX, width - maxX - 1, minY, height - maxY - 1};
}

void cStageBasicPage::SetResizer(StageResizeFn resize) { s_fnResize = resize ? resize : ResizeStage; }

// The size is copied from the stage because the edits write to the copy; bound to g_Stage
// directly, ApplySize would find no difference and skip the resize.
cStageBasicPage::cStageBasicPage(WORD resourceId, WND_CLASS* owner, int kind, cWndManager* manager)
    : DLG_CLASS(resourceId, owner, kind, manager), m_nWidth(g_Stage.m_nWidth), m_nHeight(g_Stage.m_nHeight)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    FillDatabaseNames(m_vBgmNames, g_Database.m_vBgms, "なし", 0, 3, 0);
    Bind();
}

// The instance pointer is kept until Destroy returns, so that messages arriving meanwhile still
// find the page. It is cleared only if it still points here, as a newer page may have replaced it.
cStageBasicPage::~cStageBasicPage()
{
    DeleteDialog(m_lpBackDlg);
    Destroy();
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cStageBasicPage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

// The bindings hold raw addresses, so the variables must stay where they are while the page
// exists. A new control needs an entry in the matching table here, since FindCtrl looks ids up in
// these vectors.
void cStageBasicPage::Bind()
{
    cEdStage& s = g_Stage;
    BindBackgroundList(m_List, s.m_vBacks, m_vBacks);
    // The size edits accept values from 1, which lets a number be typed digit by digit; ApplySize
    // raises the result to 20 × 15. The limit ranges leave room for one screen: the left one runs
    // from 0 to 492, the right one from 19 to 511.
    struct Value {
        WORD id;
        int32_t* value;
        int minimum, maximum;
        WORD spin;
    } values[] = {
        {kStageWidthEdit, &m_nWidth, 1, kMaxCells, kStageWidthSpin},
        {kStageHeightEdit, &m_nHeight, 1, kMaxCells, kStageHeightSpin},
        {11214, &s.m_nScrollMinX, 0, kMaxCells - kMinStageWidth, 11215},
        {11216, &s.m_nScrollMaxX, kMinStageWidth - 1, kMaxCells - 1, 11217},
        {11218, &s.m_nScrollMinY, 0, kMaxCells - kMinStageHeight, 11219},
        {11220, &s.m_nScrollMaxY, kMinStageHeight - 1, kMaxCells - 1, 11221},
        {1256, &s.m_nAutoScrollX, -480, 480, 1257},
        {1259, &s.m_nAutoScrollY, -480, 480, 1260},
        {kStageTimeEdit, &s.m_nTimeLimit, 1, 999, 1261},
        {kStageWarnEdit, &s.m_nWarnTime, 0, 999, 1270},
        {1273, &s.m_nHeroDamageGuard, 0, 9999, 1274},
        {1275, &s.m_nHeroSameCharaGuard, 1, 9999, 1276},
        {1277, &s.m_nEnemyDamageGuard, 0, 9999, 1278},
        {1279, &s.m_nEnemySameCharaGuard, 1, 9999, 1280},
    };
    m_vValues.Resize(unsigned(std::size(values)), CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    int i = 0;
    for (const Value& v : values)
        m_vValues.At(i++).m_Param.Set(v.id, v.value, v.minimum, v.maximum, v.spin, 1);
    m_vDoubles.Resize(1, CtrlBinding<CTRL_EDITVAL_CLASS<double>>());
    m_vDoubles.At(0).m_Param.Set(11223, &s.m_dGravity, 0.1, 1.0, 11168, 0.1);
    m_vEdits.Resize(1, CtrlBinding<CTRL_EDIT_CLASS>());
    m_vEdits.At(0).m_Param.Set(1002, &s.m_strName, 30, 1);
    m_vCombos.Resize(5, CtrlBinding<CTRL_COMBO_CLASS<int>>());
    m_vCombos.At(0).m_Param.Set(kStageGrowXCombo, &g_ExpandDirH, GrowDirectionXNames, 0);
    m_vCombos.At(1).m_Param.Set(kStageGrowYCombo, &g_ExpandDirV, GrowDirectionYNames, 0);
    m_vCombos.At(2).m_Param.Set(1263, &s.m_nScrollTypeX, ScrollTypeNames, 0);
    m_vCombos.At(3).m_Param.Set(1264, &s.m_nScrollTypeY, ScrollTypeNames, 0);
    m_vCombos.At(4).m_Param.SetList(kStageBgmCombo, &s.m_nBgm, &m_vBgmNames, 0);
    // A stage file without its five ranking columns shows them off.
    if (s.m_vRankingColumns.size() < std::size_t(kRankingColumnCount))
        s.m_vRankingColumns.resize(kRankingColumnCount, 0);
    struct Check {
        WORD id;
        int32_t* value;
    } checks[] = {
        {1265, &s.m_bScrollMinX}, {1266, &s.m_bScrollMaxX},   {1267, &s.m_bScrollMinY},
        {1268, &s.m_bScrollMaxY}, {kStageTimeCheck, &s.m_bTimeLimit}, {1448, &s.m_bBgmLoop},
        {1449, &s.m_bBgmKeep},    {1284, &s.m_bStatusWindow}, {kStageSkipWaitCheck, &s.m_bSkipClearWait},
        {1271, &s.m_bStockLoad},  {1272, &s.m_bStockStore},   {1281, &s.m_bShowStageX},
        {1288, &s.m_bShowReady},  {1282, &s.m_bShowClear},    {1283, &s.m_bShowGameOver},
    };
    // One vector holds both groups: the 15 boxes of the table come first, and i runs on into the
    // ranking columns.
    m_vChecks.Resize(unsigned(std::size(checks) + kRankingColumnCount), CtrlBinding<CTRL_CHECK_CLASS<int>>());
    i = 0;
    for (const Check& c : checks)
        m_vChecks.At(i++).m_Param.Set(c.id, c.value);
    // The addresses of the vector's elements are taken here, so it must have its full size before
    // this loop and keep it afterwards.
    for (int column = 0; column < kRankingColumnCount; ++column)
        m_vChecks.At(i++).m_Param.Set(WORD(kStageRankingCheck + column), &s.m_vRankingColumns.At(column));
    const WORD plains[] = {kStageMemoryText, kStageUndoWarning, 1429, 1430, 1431, 1432};
    m_vPlains.Resize(unsigned(std::size(plains)), CtrlBinding<CTRL_PLAIN_CLASS>());
    i = 0;
    for (WORD id : plains)
        m_vPlains.At(i++).m_Param.Set(id);
}

// The base class runs first, since the child controls are looked up in its window. m_bInitialized
// is set last: until then OnCommand skips the estimates and enabling for notifications raised
// while the controls are filled.
void cStageBasicPage::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    if (HWND picture = GetDlgItem(m_hWnd, kPictureId))
        ShowWindow(picture, SW_HIDE);
    AddCtrl(m_List);
    AddCtrls(m_vValues);
    AddCtrls(m_vDoubles);
    AddCtrls(m_vEdits);
    AddCtrls(m_vCombos);
    AddCtrls(m_vChecks);
    AddCtrls(m_vPlains);
    m_List.m_Ctrl.SetMenus(kItemListMenus);
    m_List.m_Ctrl.SetItemEditor(MakeItemEditor<cStageBackDlg>);
    OnSetActive();
    m_List.m_Ctrl.SetCurSel(0, 1);
    DataToCtrlAll();
    ShowMemoryEstimate();
    ShowHiddenWidths();
    // Repeated after OnSetActive because the check boxes have received their data only now.
    UpdateEnables();
    m_bInitialized = 1;
}

void cStageBasicPage::OnSetActive() { UpdateEnables(); }

// A box that is missing or has no window counts as unchecked.
int cStageBasicPage::Checked(WORD id)
{
    CTRL_CHECK_CLASS<int>* check = FindCtrl(m_vChecks, id);
    return check && check->m_hWnd ? check->GetCheck() : 0;
}

void cStageBasicPage::EnableId(WORD id, int enable) { EnableCtrl(m_vValues, id, enable); }

void cStageBasicPage::ShowId(WORD id, int show) { ShowCtrl(m_vPlains, id, show); }

void cStageBasicPage::UpdateEnables()
{
    if (!m_hWnd)
        return;
    // The ids run in parallel, the edits in steps of two. For i = 2 the box 1267 governs the edit
    // 11218 and the text 1431.
    for (int i = 0; i < 4; ++i) {
        const int on = Checked(WORD(kStageMinXCheck + i));
        EnableId(WORD(kStageMinXEdit + 2 * i), on);
        ShowId(WORD(kStageHiddenText + i), on);
    }
    const int timed = Checked(kStageTimeCheck);
    EnableId(kStageTimeEdit, timed);
    EnableId(kStageWarnEdit, timed);
    // The ranking columns can be chosen only while the wait is not skipped, so this box works the
    // opposite way to the others.
    const int waits = !Checked(kStageSkipWaitCheck);
    for (int column = 0; column < kRankingColumnCount; ++column)
        EnableCtrl(m_vChecks, WORD(kStageRankingCheck + column), waits);
}

// Reads the text in the control and leaves the bound variable alone, so an estimate can follow
// typing before anything is stored. A width typed as 600 is read as 512; a missing control yields
// the minimum.
int cStageBasicPage::TypedValue(WORD id, int minimum, int maximum)
{
    CTRL_EDITVAL_CLASS<int>* edit = FindCtrl(m_vValues, id);
    if (!edit || !edit->m_hWnd)
        return minimum;
    return std::clamp(edit->ParseText(), minimum, maximum);
}

// Typing a size empties the history: the estimate counts the memory it held as free.
void cStageBasicPage::ShowMemoryEstimate()
{
    const int width = TypedValue(kStageWidthEdit, 1, kMaxCells);
    const int height = TypedValue(kStageHeightEdit, 1, kMaxCells);
    // Must precede AddressableMemory, so that the freed rings are part of what it measures. The
    // undo and redo steps are lost even if the size is never applied.
    g_EditState.ClearHistory();
    const UndoEstimate estimate =
        EstimateUndoMemory(cStageEditState::SnapshotSize(width, height),
                           cStageEditState::SnapshotSize(g_Stage.m_nWidth, g_Stage.m_nHeight), AddressableMemory());
    if (CTRL_PLAIN_CLASS* memory = FindCtrl(m_vPlains, kStageMemoryText))
        memory->SetTextF("%9llu KB\r\n%9llu KB\r\n", (unsigned long long)(estimate.m_nConsumption >> 10),
                         (unsigned long long)(estimate.m_nLimit >> 10));
    CTRL_PLAIN_CLASS* warning = FindCtrl(m_vPlains, kStageUndoWarning);
    if (!warning)
        return;
    // The warning compares with the stage's configured number of steps, not with the steps
    // recorded so far, and is blanked again once the size fits.
    if (estimate.m_nSteps < g_Stage.m_nUndoCount)
        warning->SetTextF("※元に戻せる回数 %d → %d", int(g_Stage.m_nUndoCount), estimate.m_nSteps);
    else
        warning->SetText("");
}

void cStageBasicPage::ShowHiddenWidths()
{
    const int width = TypedValue(kStageWidthEdit, 1, kMaxCells);
    const int height = TypedValue(kStageHeightEdit, 1, kMaxCells);
    const HiddenWidths hidden =
        ComputeHiddenWidths(width, height, TypedValue(11214, 0, kMaxCells - kMinStageWidth),
                            TypedValue(11216, kMinStageWidth - 1, kMaxCells - 1),
                            TypedValue(11218, 0, kMaxCells - kMinStageHeight),
                            TypedValue(11220, kMinStageHeight - 1, kMaxCells - 1));
    // Same order as the text ids from kStageHiddenText on: left, right, top, bottom.
    const int cells[] = {hidden.m_nLeft, hidden.m_nRight, hidden.m_nTop, hidden.m_nBottom};
    for (int i = 0; i < 4; ++i)
        if (CTRL_PLAIN_CLASS* text = FindCtrl(m_vPlains, WORD(kStageHiddenText + i)))
            text->SetTextF("隠れる幅 %d(bl)", cells[i]);
}

// Plays the entry selected in the combo, stored or not. Entry 0 and indexes outside the database
// play nothing; a file that fails to load is not played and raises the same box as a failed start.
void cStageBasicPage::PlayMusic()
{
    CTRL_COMBO_CLASS<int>* combo = FindCtrl(m_vCombos, kStageBgmCombo);
    const int entry = combo ? combo->GetCurData() : 0;
    if (entry <= 0 || entry >= int(g_Database.m_vBgms.size()))
        return;
    const char* path = g_Database.m_vBgms.At(entry).m_strPath.c_str();
    if (!g_Bgm.SetFile(kBgmSlot, path) || !g_Bgm.Play(0, kBgmSlot, 1, 0, 1))
        ErrorBoxF("読み込み失敗！");
}

// A double click in the list does the same as the edit button.
void cStageBasicPage::OnListCommand(WORD id, WORD code)
{
    CTRL_LIST_CLASS<cEdStageBack>& list = m_List.m_Ctrl;
    if (id == kStageBackInsert)
        list.InsertAndEdit(m_lpBackDlg, kStageBackDialogId, m_lpWndManager, CTRL_LISTBASE_CLASS::kHideNone, 1);
    else if (id == kStageBackEdit || (id == kBackgroundListId && code == LBN_DBLCLK))
        list.OnEdit(m_lpBackDlg, kStageBackDialogId, m_lpWndManager, CTRL_LISTBASE_CLASS::kHideNone, 1);
    else if (id == kStageBackDelete)
        list.DeleteChosen();
    else if (id == kBackgroundListId && code == LBN_SELCHANGE)
        list.OnSelChange();
}

void cStageBasicPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (!CanCommand())
        return;
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (id == kStageBgmPlay && code == BN_CLICKED) {
        PlayMusic();
        ChangedNothing();
    }
    OnListCommand(id, code);
    // The four check boxes have consecutive ids, but the edits are listed singly because the
    // spins' ids lie between them.
    const bool limit = (id >= kStageMinXCheck && id < kStageMinXCheck + 4) || id == 11214 || id == 11216 ||
                       id == 11218 || id == 11220;
    if (m_bInitialized && limit)
        ShowHiddenWidths();
    if (m_bInitialized && (id == kStageWidthEdit || id == kStageHeightEdit))
        ShowMemoryEstimate();
    if (m_bInitialized && GetCtrlIdOfCommand(wParam))
        UpdateEnables();
    // The popup commands get their turn only when the list has not taken the command itself.
    if (!m_List.m_Ctrl.OnCommand(wParam))
        m_List.m_Ctrl.OnPopupCommand(wParam);
    m_List.m_Ctrl.RestoreSel();
    NoteCommand(wParam, lParam);
}

int cStageBasicPage::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CONTEXTMENU:
        // The signed macros matter: screen coordinates are negative on a monitor left of or above
        // the primary one.
        m_List.m_Ctrl.PopupAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 1;
    case WM_DESTROY:
        // Music started by PlayMusic would otherwise go on after the page is gone.
        g_Bgm.Stop();
        if (g_pStageEditWindow)
            g_pStageEditWindow->RefreshAfterStageSettings();
        break;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        const UINT code = header ? header->code : 0;
        // The stage is marked as modified on every apply, without checking whether a value
        // differs.
        if (code == UINT(PSN_APPLY)) {
            if (m_lpPropSheet)
                static_cast<cStageSettingsSheet*>(m_lpPropSheet)->Apply();
            g_EditState.g_bStageModified = 1;
        } else if (code == UINT(PSN_SETACTIVE)) {
            OnSetActive();
        }
        break;
    }
    default:
        break;
    }
    return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
}

// Points into the working copy, so it must not be kept across an insertion or deletion in the
// list.
cEdStageBack* cStageBasicPage::CurrentBack()
{
    const int index = m_List.m_Ctrl.GetCurIndex();
    return index < 0 || index >= int(m_vBacks.size()) ? nullptr : &m_vBacks.At(index);
}

// Storing comes first, so the other settings are kept even when the resize is refused or fails.
void cStageBasicPage::ApplySize()
{
    g_EditConfig.Save(ProjectPaths[kPathEditConfig]);
    StoreControls();
    m_nWidth = std::max(m_nWidth, kMinStageWidth);
    m_nHeight = std::max(m_nHeight, kMinStageHeight);
    if (m_nWidth == g_Stage.m_nWidth && m_nHeight == g_Stage.m_nHeight)
        return;
    // The recorded grids have the old size. Dropping them also frees their memory before the check
    // below, and they do not come back if the resize fails.
    g_EditState.ClearHistory();
    // Growth in one direction is enough: 100 × 50 to 80 × 60 is checked although it has fewer
    // cells. A pure reduction skips the check.
    const bool grows = m_nWidth > g_Stage.m_nWidth || m_nHeight > g_Stage.m_nHeight;
    // The history of the new size, one step in each ring, must fit.
    if (grows && !UndoCountFits(cStageEditState::SnapshotSize(m_nWidth, m_nHeight), 0, 1, AddressableMemory())) {
        ErrorBoxF("メモリ不足により、サイズの変更に失敗しました！");
        return;
    }
    ShowBusyPopup(this, m_lpWndManager, "サイズを変更しています...", "ステージサイズの変更", this, 1, 1);
    const int resized = s_fnResize(m_nWidth, m_nHeight, g_ExpandDirH, g_ExpandDirV);
    // Closed before the result is examined, so the error box does not appear together with the
    // busy popup.
    CloseBusyPopup();
    if (!resized) {
        ErrorBoxF("サイズの変更に失敗しました！");
        return;
    }
    // Must come before the three calls below, which read the controls and not the stage.
    DataToCtrlAll();
    ShowMemoryEstimate();
    ShowHiddenWidths();
    UpdateEnables();
}
