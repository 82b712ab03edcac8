// The character basic page.
#include "editor/palettes/CharaBasicPage.h"

#include "common/PropSheet.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"
#include "editor/controls/NumberedNames.h"
#include "editor/palettes/EntryWriteBack.h"
#include "records/CondNames.h"
#include "records/EdPalette.h"
#include "records/EdStage.h"
#include "records/EditConfig.h"
#include "records/PaletteNames.h"

#include <commctrl.h>
#include <windowsx.h>

namespace {
enum : WORD {
    kPrevButton = 1021,
    kNextButton = 1022,
    kFirstInheritCheck = 1024,
    kControlInheritCheck = 1025,
    kInheritPalette = 1268,
    kInheritEntry = 1269,
    kCondList = 1044,
    kInsertCond = 1041,
    kEditCond = 1042,
    kDeleteCond = 1043,
    kControlCombo = 1256,
    kPlayerNoCombo = 1257,
    kFacingCheck = 1052,
    kCopiesEdit = 1259,
    kPreview = 1060,
};
constexpr int kControlGroup = 1;

const cEntryPlaces<cEdChara> kCharaPlaces = {kUndoCharas, &cStageEditState::m_pEditChara, &cEdStage::m_vCharaPalette,
                                             &cEdPalette::m_vCharaPalette, &cEdStage::ApplyStageInheritCharas,
                                             &cEdStage::ApplyInheritCharas};

bool LocksControl(int source) { return source == kEditPlacedObject || source == kEditProjectDefault; }

cCheckedVector<cEdChara>& CharasOf(int palette)
{
    return palette == INHERIT_STAGE ? g_Stage.m_vCharaPalette : g_CommonPalette.m_vCharaPalette;
}
} // namespace

cCharaBasicPage* cCharaBasicPage::s_lpInstance = nullptr;

cCharaBasicPage::cCharaBasicPage(WND_CLASS* owner, cWndManager* manager)
    : cCharaPage(kCharaBasicDialog, owner, manager, kCharaPageBasic, kCharaBasicLayout, nullptr)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    using H = ControlHandler<cCharaBasicPage>;
    const H table[] = {
        H().Init(kCtrlButton, kPrevButton, &cCharaBasicPage::OnPrev),
        H().Init(kCtrlButton, kNextButton, &cCharaBasicPage::OnNext),
        H().Init(kCtrlCombo, kInheritPalette, &cCharaBasicPage::OnInheritPaletteChanged),
        H().Init(kCtrlCombo, kInheritEntry, &cCharaBasicPage::OnInheritEntryChanged),
        H().Init(kCtrlCombo, kControlCombo, &cCharaBasicPage::OnControlChanged),
        H().Init(kCtrlCheck, kFacingCheck, &cCharaBasicPage::OnFacingChanged),
        H().Init(kCtrlValueEdit, kCopiesEdit, &cCharaBasicPage::OnNothing),
    };
    for (const H& entry : table)
        m_vHandlers.push_back(entry);
    const int source = m_nSource;
    const int offered = source == kEditPlacedObject ? 3 : source == kEditStagePaletteEntry ? 2 : 1;
    for (int i = 0; i < offered; ++i)
        m_vInheritPaletteItems.push_back(InheritSourceNames[i]);
    BindFrame({kPrevButton, kNextButton, kInsertCond, kEditCond, kDeleteCond}, {kPreview});
    CopyPaletteList(kCharaPlaces, source, m_vWork);
    if (source == kEditStagePaletteEntry || source == kEditCommonPaletteEntry)
        m_pEntries = &m_vWork;
    m_lpRecord = g_EditState.m_pEditChara;
    DataToControls(m_lpRecord);
}

cCharaBasicPage::~cCharaBasicPage()
{
    Destroy();
    ReleaseEditedRecord(kCharaPlaces, m_lpRecord, m_vWork);
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cCharaBasicPage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cCharaBasicPage::DataToControls(const cEdChara* chara)
{
    if (!chara)
        return;
    m_Entry = *chara;
    PrepareCharaCopy(m_Entry);
    Bind();
    if (m_Entry.m_cInheritSource == INHERIT_COMMON || m_Entry.m_cInheritSource == INHERIT_STAGE)
        BuildNumberedNames(m_vInheritNames, CharasOf(m_Entry.m_cInheritSource));
    else
        m_vInheritNames.clear();
    if (!m_hWnd)
        return;
    ++m_nFilling;
    Attach(1);
    --m_nFilling;
}

void cCharaBasicPage::Bind()
{
    cEdChara& c = m_Entry;
    auto byte = [](uint8_t& field) { return reinterpret_cast<char*>(&field); };
    BindInheritChecks();
    BindCondList(m_cgCondList, kCondListChara, c.m_vConds);
    m_cgName.m_Param.Set(1002, &c.m_strName, 20, 1);
    m_vChecks.Resize(4, CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>());
    m_vChecks.At(0).m_Param.Set(1051, &c.m_bCondLatch);
    m_vChecks.At(1).m_Param.Set(kFacingCheck, &c.m_bFacingRight);
    m_vChecks.At(2).m_Param.Set(1053, &c.m_bFlipX);
    m_vChecks.At(3).m_Param.Set(1055, &c.m_bFlipY);
    m_vCombos.Resize(4, CtrlBinding<CTRL_COMBO_CLASS<char>>());
    m_vCombos.At(0).m_Param.SetList(kInheritPalette, byte(c.m_cInheritSource), &m_vInheritPaletteItems, 0);
    m_vCombos.At(1).m_Param.Set(kControlCombo, byte(c.m_cOperation), CharaOperationNames, 0);
    m_vCombos.At(2).m_Param.Set(kPlayerNoCombo, byte(c.m_cPlayerNo), PlayerNumberNames, 0);
    m_vCombos.At(3).m_Param.Set(1255, byte(c.m_cCondCombine), CondCombineNames, 0);
    m_vEntryCombos.Resize(1, CtrlBinding<CTRL_COMBO_CLASS<short>>());
    m_vEntryCombos.At(0).m_Param.SetList(kInheritEntry, &c.m_sInheritIndex, &m_vInheritNames, 1);
    m_vByteValues.Resize(3, CtrlBinding<CTRL_EDITVAL_CLASS<unsigned char>>());
    m_vByteValues.At(0).m_Param.Set(1261, &c.m_cForce, 0, 7, 1262, 1);
    m_vByteValues.At(1).m_Param.Set(1263, &c.m_cCharaId, 0, 99, 1264, 1);
    m_vByteValues.At(2).m_Param.Set(kCopiesEdit, &c.m_cCopies, 0, 32, 1260, 1);
    m_vValues.Resize(4, CtrlBinding<CTRL_EDITVAL_CLASS<short>>());
    m_vValues.At(0).m_Param.Set(1040, &c.m_sOffsetX, -640, 640, 1045, 1);
    m_vValues.At(1).m_Param.Set(1046, &c.m_sCopyStepX, -640, 640, 1047, 1);
    m_vValues.At(2).m_Param.Set(1048, &c.m_sOffsetY, -640, 640, 1049, 1);
    m_vValues.At(3).m_Param.Set(1050, &c.m_sCopyStepY, -640, 640, 1054, 1);
}

void cCharaBasicPage::Attach(int again)
{
    if (again) {
        ReattachCtrls(m_vInheritChecks);
        ReattachCtrl(m_cgCondList);
        ReattachCtrl(m_cgName);
        ReattachCtrls(m_vChecks);
        ReattachCtrls(m_vCombos);
        ReattachCtrls(m_vEntryCombos);
        ReattachCtrls(m_vByteValues);
        ReattachCtrls(m_vValues);
        return;
    }
    AddCtrls(m_vInheritChecks);
    AddCtrl(m_cgCondList);
    AddCtrl(m_cgName);
    AddCtrls(m_vChecks);
    AddCtrls(m_vCombos);
    AddCtrls(m_vEntryCombos);
    AddCtrls(m_vByteValues);
    AddCtrls(m_vValues);
    AddCtrls(m_vPictures);
    AddCtrls(m_vButtons);
    AddCtrls(m_vPlains);
}

void cCharaBasicPage::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    Attach(0);
    SetCondListMenus(Conds(), kCondListChara);
    Conds().m_vClipboard = g_CondClipboard;
    Conds().SetCurSel(0, 1);
    if (m_nSource == kEditCommonPaletteEntry || m_nSource == kEditProjectDefault) {
        EnableCtrl(m_vCombos, kInheritPalette, 0);
        EnableCtrl(m_vEntryCombos, kInheritEntry, 0);
    }
    SetUpFrame();
    FillAll();
    UpdateGroups();
    RunHandlers();
    m_bInitialized = 1;
}

void cCharaBasicPage::RunHandlers()
{
    ++m_nFilling;
    RunDataHandlers(*this, m_vHandlers);
    --m_nFilling;
}

int cCharaBasicPage::ComboValue(WORD id)
{
    CTRL_COMBO_CLASS<char>* combo = FindCtrl(m_vCombos, id);
    return combo ? int(static_cast<unsigned char>(combo->GetCurData())) : 0;
}

void cCharaBasicPage::LockControl()
{
    if (!LocksControl(m_nSource))
        return;
    EnableCtrl(m_vCombos, kControlCombo, 0);
    EnableCtrl(m_vCombos, kPlayerNoCombo, 0);
}

void cCharaBasicPage::UpdateGroups()
{
    UpdateInheritGroups();
    LockControl();
}

void cCharaBasicPage::UpdateComputerOnly() { cCharaPage::UpdateComputerOnly(ComboValue(kControlCombo)); }

void cCharaBasicPage::FillInheritNames(int palette)
{
    BuildNumberedNames(m_vInheritNames, CharasOf(palette));
    ++m_nFilling;
    ReattachCtrl(m_vEntryCombos.At(0));
    FindCtrl(m_vEntryCombos, kInheritEntry)->DataToCtrl();
    --m_nFilling;
}

void cCharaBasicPage::OnPrev() { StepEntry(-1); }
void cCharaBasicPage::OnNext() { StepEntry(1); }

void cCharaBasicPage::StepEntry(int step)
{
    if (!IsPaletteSource())
        return;
    cCharaPage::StepEntry(step);
    Conds().ResetSelection(0, 1);
    UpdateGroups();
    RunHandlers();
    UpdateComputerOnly();
}

void cCharaBasicPage::OnInheritPaletteChanged()
{
    int palette = ComboValue(kInheritPalette);
    if (palette != INHERIT_COMMON && palette != INHERIT_STAGE)
        palette = INHERIT_NONE;
    if (palette == INHERIT_NONE) {
        EnableCtrl(m_vEntryCombos, kInheritEntry, 0);
        for (CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>& binding : m_vInheritChecks) {
            binding.m_Ctrl.SetCheck(0);
            binding.m_Ctrl.Enable(0);
        }
        UpdateGroups();
        // The flags of the display, ability and behaviour pages go too.
        for (std::size_t i = 0; i < m_Entry.m_bbInherit.size(); ++i)
            m_Entry.m_bbInherit.At(int(i)) = 0;
        for (const ControlHandler<cCharaBasicPage>& entry : m_vHandlers)
            if (entry.m_nType != kCtrlButton && entry.m_wId != kInheritPalette)
                (this->*entry.m_fnHandler)();
    } else {
        const bool locked = !FindCtrl(m_vCombos, kInheritPalette)->IsEnabled();
        EnableCtrl(m_vEntryCombos, kInheritEntry, !locked);
        for (CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>& binding : m_vInheritChecks)
            binding.m_Ctrl.Enable(1);
        FillInheritNames(palette);
    }
    if (LocksControl(m_nSource))
        EnableCtrl(m_vInheritChecks, kControlInheritCheck, 0);
    SyncInherit();
    UpdateComputerOnly();
}

void cCharaBasicPage::OnInheritEntryChanged()
{
    SyncInherit();
    UpdateComputerOnly();
}

void cCharaBasicPage::OnControlChanged()
{
    if (FindCtrl(m_vCombos, kControlCombo)->IsEnabled())
        UpdateComputerOnly();
}

void cCharaBasicPage::OnFacingChanged() { Draw(); }

void cCharaBasicPage::Draw()
{
    if (!m_hWnd)
        return;
    cEdChara shown = m_Entry;
    if (m_bInitialized)
        shown.m_bFacingRight = uint8_t(FindCtrl(m_vChecks, kFacingCheck)->GetCheck());
    DrawPreviews(shown);
}

void cCharaBasicPage::InsertCond() { InsertCondition(Conds(), m_lpEditor, 1, m_lpWndManager, 0, 1); }

void cCharaBasicPage::EditCond()
{
    CondEditBlock block;
    block.m_bDistanceAllowed = 1;
    EditCondition(Conds(), m_lpEditor, block, m_lpWndManager, 0, 1);
}

bool cCharaBasicPage::OnListCommand(WPARAM wParam)
{
    if (!Conds().OnCommand(wParam) && !Conds().OnPopupCommand(wParam))
        return false;
    Conds().Refill();
    return true;
}

void cCharaBasicPage::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCommand(wParam, lParam);
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    if (!m_bInitialized || m_nFilling)
        return;
    const bool clicked = code == BN_CLICKED;
    const int row = clicked ? InheritRowOf(id) : -1;
    if (id == kCondList && code == LBN_SELCHANGE) {
        Conds().OnSelChange();
    } else if ((id == kCondList && code == LBN_DBLCLK) || (clicked && id == kEditCond)) {
        EditCond();
    } else if ((clicked && id == kInsertCond) || id == 40033 || id == 40042) {
        InsertCond();
    } else if (clicked && id == kDeleteCond) {
        Conds().Delete(-1, 0);
    } else if (row >= 0) {
        if (Checked(id))
            SyncInherit();
        UpdateInheritGroup(row);
        LockControl();
        RunHandlers();
    } else if (!RunControlHandler(*this, m_vHandlers, wParam)) {
        OnListCommand(wParam);
    }
    Conds().RestoreSel();
    NotifyChanged();
}

void cCharaBasicPage::Apply()
{
    if (m_hWnd && m_lpPropSheet && m_lpPropSheet->GetCurPage() == kCharaPageBasic)
        CtrlToDataAll();
    WriteBackEntry(kCharaPlaces, m_nSource, m_Entry, m_vWork);
}

int cCharaBasicPage::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CONTEXTMENU:
        Conds().PopupAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 1;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        const UINT code = header ? header->code : 0;
        if (code == UINT(PSN_SETACTIVE)) {
            FillAll();
            Conds().Refill();
            UpdateGroups();
            UpdateComputerOnly();
            RunHandlers();
            ShowEntryNumber();
        } else if (code == UINT(PSN_KILLACTIVE)) {
            LeavePage();
        } else if (code == UINT(PSN_APPLY) || code == UINT(PSN_RESET)) {
            if (m_lpPropSheet)
                g_EditConfig.m_nCharaSheetPage = m_lpPropSheet->GetCurPage();
            if (code == UINT(PSN_APPLY))
                Apply();
        }
        break;
    }
    case WM_DESTROY:
        g_CondClipboard = Conds().m_vClipboard;
        if (g_pStageEditWindow)
            g_pStageEditWindow->OnCharaEdited();
        break;
    default:
        break;
    }
    return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
}
