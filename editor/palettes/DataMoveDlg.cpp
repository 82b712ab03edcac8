// cDataMoveDlg: the data-move dialog of a palette window.
#include "editor/palettes/DataMoveDlg.h"

#include "common/MessageBoxes.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"
#include "editor/palettes/PaletteRefs.h"

// Lets the user rearrange one palette list and carries the change through to the editor's state.
// The constructor keeps only the list of the given kind, so later steps pick their branch by which
// list pointer is set. OK leads to Accept, which reads the controls, checks the request, has
// Confirmed rehearse it on entry numbers, and only then lets Execute touch the real list. Messages
// reach the dialog through the single s_lpInstance, so one dialog can run at a time.
cDataMoveDlg* cDataMoveDlg::s_lpInstance = nullptr;

namespace {

constexpr WORD kOkButton = 1000;
constexpr WORD kCancelButton = 1001;
constexpr WORD kHiddenPicture = 1006;
// What a list without a range to move disables.
constexpr WORD kRangeControls[] = {kDataMoveFromEdit, kDataMoveToEdit, kDataMoveDestEdit, kDataMoveOpCombo, kOkButton};

} // namespace

cDataMoveDlg::cDataMoveDlg(WND_CLASS* owner, cWndManager* manager, cCheckedVector<cEdBlock>* blocks,
                           cCheckedVector<cEdChara>* charas, cCheckedVector<cEdItem>* items, int scope, int kind,
                           int x, int y)
    : DLG_CLASS(x, y, kDataMoveDialogId, owner, 1, manager),
      m_lpBlocks(kind == 0 ? blocks : nullptr),
      m_lpCharas(kind == 1 ? charas : nullptr),
      m_lpItems(kind == 2 ? items : nullptr),
      m_nScope(scope),
      m_nKind(kind),
      m_nCount(m_lpBlocks   ? int(m_lpBlocks->size())
               : m_lpCharas ? int(m_lpCharas->size())
               : m_lpItems  ? int(m_lpItems->size())
                            : 0)
{
    // Set here so that StaticDlgProc has an object to route to once the window starts sending
    // messages.
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    // The order must match DataMoveOp, since the combo's position is used directly as the
    // operation.
    m_vOpNames.assign({"移動", "コピー＆挿入", "削除"});
    // A single entry leaves no range: the limits stay at 1 and OK is disabled.
    const int last = m_nCount > 1 ? m_nCount - 1 : 1;
    m_vValues.Resize(3, CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    m_vValues.At(0).m_Param.Set(kDataMoveFromEdit, &m_nFrom, 1, last, kDataMoveFromSpin, 1);
    m_vValues.At(1).m_Param.Set(kDataMoveToEdit, &m_nTo, 1, last, kDataMoveToSpin, 1);
    // The destination reaches one further than the range, because the list's size means append:
    // with 6 entries, from and to run 1..5 and the destination 1..6.
    m_vValues.At(2).m_Param.Set(kDataMoveDestEdit, &m_nDest, 1, last + 1, kDataMoveDestSpin, 1);
    m_vCombos.Resize(1, CtrlBinding<CTRL_COMBO_CLASS<int>>());
    m_vCombos.At(0).m_Param.SetList(kDataMoveOpCombo, &m_nOp, &m_vOpNames, 0);
}

cDataMoveDlg::~cDataMoveDlg()
{
    // Another instance may have taken the pointer over since; it is then left alone.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cDataMoveDlg::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

int cDataMoveDlg::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
}

void cDataMoveDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    if (HWND picture = GetDlgItem(m_hWnd, kHiddenPicture))
        ShowWindow(picture, SW_HIDE);
    AddCtrls(m_vValues);
    AddCtrls(m_vCombos);
    DataToCtrlAll();
    if (m_nCount < 2)
        for (WORD id : kRangeControls)
            EnableWindow(GetDlgItem(m_hWnd, id), FALSE);
    // With fewer than two entries this returns at once, so the destination edit disabled above is
    // not enabled again.
    UpdateControls();
    m_bInitialized = 1;
}

void cDataMoveDlg::UpdateControls()
{
    if (m_nCount < 2)
        return;
    // Asks the combo itself, as m_nOp is brought up to date by CtrlToDataAll in Accept. Without a
    // selection the result is CB_ERR, which matches no operation and leaves the edit as it is.
    const int op = int(SendDlgItemMessageA(m_hWnd, kDataMoveOpCombo, CB_GETCURSEL, 0, 0));
    if (op == DATAMOVE_MOVE || op == DATAMOVE_COPY_INSERT)
        EnableCtrl(m_vValues, kDataMoveDestEdit, 1);
    else if (op == DATAMOVE_DELETE)
        EnableCtrl(m_vValues, kDataMoveDestEdit, 0);
}

void cDataMoveDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (id == kOkButton && code == BN_CLICKED) {
        Accept();
        return;
    }
    if (id == kCancelButton && code == BN_CLICKED) {
        End(0);
        return;
    }
    if (id == kDataMoveOpCombo || id == kDataMoveFromEdit || id == kDataMoveToEdit || id == kDataMoveDestEdit)
        UpdateControls();
}

void cDataMoveDlg::Accept()
{
    if (m_nCount < 2)
        return;
    // Must come before the request is built, which copies the bound members.
    CtrlToDataAll();
    const DataMoveRequest request{m_nFrom, m_nTo, m_nDest, m_nOp};
    if (const char* refusal = DataMoveRefusal(request, m_nCount)) {
        // The dialog stays open after a refusal, as it does when the user answers No below, so the
        // numbers can be corrected.
        ErrorBoxOnF(m_hWnd, "%s", refusal);
        return;
    }
    if (!Confirmed(request))
        return;
    Execute(request);
    int& selected = g_EditState.m_nPatternFirst;
    // The selection is an index into the palette named by m_nPatternOrigin, so a change to the
    // other palette leaves it alone. The size is read after Execute: with entry 9 of 10 selected,
    // deleting 3..5 leaves 7 entries and selects 6.
    if (g_EditState.m_nPatternOrigin == m_nScope)
        selected = SelectionAfterDataMove(selected, m_lpBlocks   ? int(m_lpBlocks->size())
                                                    : m_lpCharas ? int(m_lpCharas->size())
                                                                 : int(m_lpItems->size()));
    g_EditState.ResetPattern();
    if (m_nScope == 0)
        g_EditState.g_bCommonPaletteModified = 1;
    else
        g_EditState.g_bStageModified = 1;
    End(1);
}

// Entries and placed objects keep the indices they name; the user decides whether the shift is
// what he wants.
bool cDataMoveDlg::Confirmed(const DataMoveRequest& request)
{
    // Runs the same template on a list of entry numbers, so the rehearsal cannot differ from the
    // real change. Moving 1..2 before 5 in a list of 6 gives 0, 3, 4, 1, 2, 5.
    ListChange change = UnchangedList(m_nCount);
    ApplyDataMove(change.after, request);
    // Slot 0 stands for the common palette and slot 1 for the stage's; null marks the one that is
    // not changed.
    const ListChange* changes[2] = {m_nScope == 0 ? &change : nullptr, m_nScope == 0 ? nullptr : &change};
    const ShiftedRefs refs = CountShiftedRefs(g_CommonPalette, g_Stage, m_nKind, changes);
    if (refs.Total() == 0)
        return true;
    return MesBox(m_hWnd, ShiftedRefsQuestion(refs).c_str(), "確認", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void cDataMoveDlg::Execute(const DataMoveRequest& request)
{
    const bool common = m_nScope == 0;
    if (m_lpBlocks) {
        ApplyDataMove(*m_lpBlocks, request);
        // Inheritance is applied after the list has its new order, here and for the other kinds.
        common ? g_Stage.ApplyInheritBlocks() : g_Stage.ApplyStageInheritBlocks();
    } else if (m_lpCharas) {
        ApplyDataMove(*m_lpCharas, request);
        common ? g_Stage.ApplyInheritCharas() : g_Stage.ApplyStageInheritCharas();
    } else if (m_lpItems) {
        ApplyDataMove(*m_lpItems, request);
        common ? g_Stage.ApplyInheritItems() : g_Stage.ApplyStageInheritItems();
    }
}
