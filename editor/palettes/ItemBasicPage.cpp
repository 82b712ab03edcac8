// The item basic page.
#include "editor/palettes/ItemBasicPage.h"

#include "common/PropSheet.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"
#include "editor/controls/NumberedNames.h"
#include "editor/palettes/EntryWriteBack.h"
#include "editor/palettes/GraphicPicker.h"
#include "editor/palettes/ItemSheet.h"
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
    kInheritPalette = 1268,
    kInheritEntry = 1269,
    kCondList = 1044,
    kInsertCond = 1041,
    kEditCond = 1042,
    kDeleteCond = 1043,
    kSheetCombo = 1254,
    kGraphicEdit = 1036,
    kPickGraphicButton = 1446,
    kFrameEdit = 1038,
    kMarkMode = 1260,
    kMarkEdit = 11040,
    kPickMarkButton = 1445,
    kPreviewA = 1070,
    kPreviewB = 1060,
};
constexpr int kMarkSheet = 4;
constexpr int kMarkHidden = 0;

const EntryInheritRow kBasicRows[] = {
    {1024, {1002}}, {1025, {1044, 1041, 1042, 1043, 1255, 1051}}, {1026, {1040}}, {1027, {1048}},
    {1028, {1254, 1036, 1446, 1038}}, {1029, {1256}}, {1030, {1258}}, {1031, {1260, 11040, 1445}},
};

const cEntryPlaces<cEdItem> kItemPlaces = {kUndoItems, &cStageEditState::m_pEditItem, &cEdStage::m_vItemPalette,
                                           &cEdPalette::m_vItemPalette, &cEdStage::ApplyStageInheritItems,
                                           &cEdStage::ApplyInheritItems};

cCheckedVector<cEdItem>& ItemsOf(int palette)
{
    return palette == INHERIT_STAGE ? g_Stage.m_vItemPalette : g_CommonPalette.m_vItemPalette;
}
} // namespace

const EntryPageLayout kItemBasicLayout = {0, kBasicRows, 8, nullptr, 0};

cItemBasicPage* cItemBasicPage::s_lpInstance = nullptr;

cItemBasicPage::cItemBasicPage(WND_CLASS* owner, cWndManager* manager)
    : cEntryPage(kItemBasicDialog, owner, manager, kItemPageBasic, kItemBasicLayout, nullptr)
{
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    using H = ControlHandler<cItemBasicPage>;
    const H table[] = {
        H().Init(kCtrlButton, kPrevButton, &cItemBasicPage::OnPrev),
        H().Init(kCtrlButton, kNextButton, &cItemBasicPage::OnNext),
        H().Init(kCtrlCombo, kInheritPalette, &cItemBasicPage::OnInheritPaletteChanged),
        H().Init(kCtrlCombo, kInheritEntry, &cItemBasicPage::OnInheritEntryChanged),
        H().Init(kCtrlCombo, kSheetCombo, &cItemBasicPage::OnSheetChanged),
        H().Init(kCtrlValueEdit, kGraphicEdit, &cItemBasicPage::OnRedrawPreviews),
        H().Init(kCtrlButton, kPickGraphicButton, &cItemBasicPage::OnPickGraphic),
        H().Init(kCtrlValueEdit, kFrameEdit, &cItemBasicPage::OnRedrawPreviews),
        H().Init(kCtrlCombo, kMarkMode, &cItemBasicPage::OnMarkModeChanged),
        H().Init(kCtrlValueEdit, kMarkEdit, &cItemBasicPage::OnRedrawPreviews),
        H().Init(kCtrlButton, kPickMarkButton, &cItemBasicPage::OnPickMark),
    };
    for (const H& entry : table)
        m_vHandlers.push_back(entry);
    const int source = m_nSource;
    const int offered = source == kEditPlacedObject ? 3 : source == kEditStagePaletteEntry ? 2 : 1;
    for (int i = 0; i < offered; ++i)
        m_vInheritPaletteItems.push_back(InheritSourceNames[i]);
    BindFrame({kPrevButton, kNextButton, kInsertCond, kEditCond, kDeleteCond, kPickGraphicButton, kPickMarkButton},
              {kPreviewA, kPreviewB});
    CopyPaletteList(kItemPlaces, source, m_vWork);
    if (source == kEditStagePaletteEntry || source == kEditCommonPaletteEntry)
        m_pEntries = &m_vWork;
    m_lpRecord = g_EditState.m_pEditItem;
    DataToControls(m_lpRecord);
}

cItemBasicPage::~cItemBasicPage()
{
    Destroy();
    ReleaseEditedRecord(kItemPlaces, m_lpRecord, m_vWork);
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cItemBasicPage::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cItemBasicPage::DataToControls(const cEdItem* item)
{
    if (!item)
        return;
    m_Entry = *item;
    if (m_Entry.m_bbInherit.size() < std::size_t(kItemInheritGroups))
        m_Entry.m_bbInherit.resize(kItemInheritGroups, 0);
    Bind();
    if (m_Entry.m_cInheritSource == INHERIT_COMMON || m_Entry.m_cInheritSource == INHERIT_STAGE)
        BuildNumberedNames(m_vInheritNames, ItemsOf(m_Entry.m_cInheritSource));
    else
        m_vInheritNames.clear();
    if (!m_hWnd)
        return;
    ++m_nFilling;
    Attach(1);
    --m_nFilling;
}

void cItemBasicPage::Bind()
{
    cEdItem& c = m_Entry;
    auto byte = [](uint8_t& field) { return reinterpret_cast<char*>(&field); };
    BindInheritChecks();
    BindCondList(m_cgCondList, kCondListItem, c.m_vConds);
    m_cgName.m_Param.Set(1002, &c.m_strName, 20, 1);
    m_vChecks.Resize(1, CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>());
    m_vChecks.At(0).m_Param.Set(1051, &c.m_bCondLatch);
    m_vCombos.Resize(5, CtrlBinding<CTRL_COMBO_CLASS<char>>());
    m_vCombos.At(0).m_Param.SetList(kInheritPalette, byte(c.m_cInheritSource), &m_vInheritPaletteItems, 0);
    m_vCombos.At(1).m_Param.Set(1255, byte(c.m_cCondCombine), CondCombineNames, 0);
    m_vCombos.At(2).m_Param.Set(kSheetCombo, byte(c.m_cGraphicKind), GraphicKindNames, 0);
    m_vCombos.At(3).m_Param.Set(1258, byte(c.m_bTransparent), OnOffNames, 0);
    m_vCombos.At(4).m_Param.Set(kMarkMode, byte(c.m_cMarkDisplay), MarkDisplayNames, 0);
    m_vEntryCombos.Resize(1, CtrlBinding<CTRL_COMBO_CLASS<short>>());
    m_vEntryCombos.At(0).m_Param.SetList(kInheritEntry, &c.m_sInheritIndex, &m_vInheritNames, 1);
    m_vByteValues.Resize(1, CtrlBinding<CTRL_EDITVAL_CLASS<unsigned char>>());
    m_vByteValues.At(0).m_Param.Set(1256, &c.m_cZ, 0, 7, 1257, 1);
    m_vValues.Resize(5, CtrlBinding<CTRL_EDITVAL_CLASS<short>>());
    m_vValues.At(0).m_Param.Set(1040, &c.m_sOffsetX, -640, 640, 1045, 1);
    m_vValues.At(1).m_Param.Set(1048, &c.m_sOffsetY, -640, 640, 1049, 1);
    m_vValues.At(2).m_Param.Set(kGraphicEdit, &c.m_sGraphic, 1, 999, 1037, 1);
    m_vValues.At(3).m_Param.Set(kFrameEdit, &c.m_sFrame, 0, 999, 1039, 1);
    m_vValues.At(4).m_Param.Set(kMarkEdit, &c.m_sMark, 0, 119, 1047, 1);
}

void cItemBasicPage::Attach(int again)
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

void cItemBasicPage::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    Attach(0);
    SetCondListMenus(Conds(), kCondListItem);
    Conds().m_vClipboard = g_CondClipboard;
    Conds().SetCurSel(0, 1);
    if (m_nSource == kEditCommonPaletteEntry || m_nSource == kEditProjectDefault) {
        EnableCtrl(m_vCombos, kInheritPalette, 0);
        EnableCtrl(m_vEntryCombos, kInheritEntry, 0);
    }
    SetUpFrame();
    FillAll();
    UpdateInheritGroups();
    RunHandlers();
    m_bInitialized = 1;
}

void cItemBasicPage::RunHandlers()
{
    ++m_nFilling;
    RunDataHandlers(*this, m_vHandlers);
    --m_nFilling;
}

int cItemBasicPage::ComboValue(WORD id)
{
    CTRL_COMBO_CLASS<char>* combo = FindCtrl(m_vCombos, id);
    return combo ? int(static_cast<unsigned char>(combo->GetCurData())) : 0;
}

void cItemBasicPage::FillInheritNames(int palette)
{
    BuildNumberedNames(m_vInheritNames, ItemsOf(palette));
    ++m_nFilling;
    ReattachCtrl(m_vEntryCombos.At(0));
    FindCtrl(m_vEntryCombos, kInheritEntry)->DataToCtrl();
    --m_nFilling;
}

void cItemBasicPage::OnPrev() { StepEntry(-1); }
void cItemBasicPage::OnNext() { StepEntry(1); }

void cItemBasicPage::StepEntry(int step)
{
    if (!IsPaletteSource())
        return;
    cEntryPage::StepEntry(step);
    Conds().ResetSelection(0, 1);
    UpdateInheritGroups();
    RunHandlers();
}

void cItemBasicPage::OnInheritPaletteChanged()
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
        UpdateInheritGroups();
        // The effect page's flags go too.
        for (std::size_t i = 0; i < m_Entry.m_bbInherit.size(); ++i)
            m_Entry.m_bbInherit.At(int(i)) = 0;
        for (const ControlHandler<cItemBasicPage>& entry : m_vHandlers)
            if (entry.m_nType != kCtrlButton && entry.m_wId != kInheritPalette)
                (this->*entry.m_fnHandler)();
    } else {
        const bool locked = !FindCtrl(m_vCombos, kInheritPalette)->IsEnabled();
        EnableCtrl(m_vEntryCombos, kInheritEntry, !locked);
        for (CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>& binding : m_vInheritChecks)
            binding.m_Ctrl.Enable(1);
        FillInheritNames(palette);
    }
    SyncInherit();
}

void cItemBasicPage::OnInheritEntryChanged() { SyncInherit(); }

void cItemBasicPage::OnSheetChanged()
{
    if (!FindCtrl(m_vCombos, kSheetCombo)->IsEnabled())
        return;
    if (!Checked(1028))
        FitGraphicControls(ComboValue(kSheetCombo), *FindCtrl(m_vValues, kGraphicEdit),
                           *FindCtrl(m_vValues, kFrameEdit), *FindCtrl(m_vButtons, kPickGraphicButton));
    Draw();
}

void cItemBasicPage::OnRedrawPreviews() { Draw(); }

void cItemBasicPage::OnPickGraphic()
{
    int16_t number = 0;
    if (!PickGraphicByKind(&number, ComboValue(kSheetCombo), this, FindCtrl(m_vButtons, kPickGraphicButton)))
        return;
    FindCtrl(m_vValues, kGraphicEdit)->SetValue(number);
    Draw();
}

void cItemBasicPage::OnMarkModeChanged()
{
    if (!FindCtrl(m_vCombos, kMarkMode)->IsEnabled())
        return;
    const int shown = ComboValue(kMarkMode) != kMarkHidden;
    EnableCtrl(m_vValues, kMarkEdit, shown);
    EnableCtrl(m_vButtons, kPickMarkButton, shown);
    Draw();
}

void cItemBasicPage::OnPickMark()
{
    int16_t number = 0;
    if (!PickGraphic(&number, kMarkSheet, this, FindCtrl(m_vButtons, kPickMarkButton)))
        return;
    FindCtrl(m_vValues, kMarkEdit)->SetValue(number);
    Draw();
}

void cItemBasicPage::Draw()
{
    if (!m_hWnd)
        return;
    cEdItem shown;
    if (m_bInitialized) {
        shown.m_cGraphicKind = uint8_t(ComboValue(kSheetCombo));
        shown.m_sGraphic = FindCtrl(m_vValues, kGraphicEdit)->ParseText();
        shown.m_sFrame = FindCtrl(m_vValues, kFrameEdit)->ParseText();
        shown.m_cMarkDisplay = uint8_t(ComboValue(kMarkMode));
        shown.m_sMark = FindCtrl(m_vValues, kMarkEdit)->ParseText();
    } else {
        shown = m_Entry;
    }
    DrawPreviews(shown);
}

bool cItemBasicPage::OnListCommand(WPARAM wParam)
{
    if (!Conds().OnCommand(wParam) && !Conds().OnPopupCommand(wParam))
        return false;
    Conds().Refill();
    return true;
}

void cItemBasicPage::OnCommand(WPARAM wParam, LPARAM lParam)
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
        CondEditBlock block;
        EditCondition(Conds(), m_lpEditor, block, m_lpWndManager, 0, 1);
    } else if ((clicked && id == kInsertCond) || id == 40033 || id == 40042) {
        InsertCondition(Conds(), m_lpEditor, 0, m_lpWndManager, 0, 1);
    } else if (clicked && id == kDeleteCond) {
        Conds().Delete(-1, 0);
    } else if (RefusesDistancePaste(id, Conds().m_vClipboard)) {
        Conds().RestoreSel();
        return;
    } else if (row >= 0) {
        if (Checked(id))
            SyncInherit();
        UpdateInheritGroup(row);
        RunHandlers();
    } else if (!RunControlHandler(*this, m_vHandlers, wParam)) {
        OnListCommand(wParam);
    }
    Conds().RestoreSel();
    NotifyChanged();
}

void cItemBasicPage::Apply()
{
    if (m_hWnd && m_lpPropSheet && m_lpPropSheet->GetCurPage() == kItemPageBasic)
        CtrlToDataAll();
    WriteBackEntry(kItemPlaces, m_nSource, m_Entry, m_vWork);
}

int cItemBasicPage::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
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
            UpdateInheritGroups();
            RunHandlers();
            ShowEntryNumber();
        } else if (code == UINT(PSN_KILLACTIVE)) {
            LeavePage();
        } else if (code == UINT(PSN_APPLY) || code == UINT(PSN_RESET)) {
            if (m_lpPropSheet)
                g_EditConfig.m_nItemSheetPage = m_lpPropSheet->GetCurPage();
            if (code == UINT(PSN_APPLY))
                Apply();
        }
        break;
    }
    case WM_DESTROY:
        g_CondClipboard = Conds().m_vClipboard;
        if (g_pStageEditWindow)
            g_pStageEditWindow->OnItemEdited();
        break;
    default:
        break;
    }
    return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
}
