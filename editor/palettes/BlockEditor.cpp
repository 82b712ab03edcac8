// The block editor.
#include "editor/palettes/BlockEditor.h"

#include "common/MessageBoxes.h"
#include "common/WndManager.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/ObjectImage.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"
#include "editor/controls/NumberedNames.h"
#include "editor/controls/StepEntry.h"
#include "editor/palettes/EntryPage.h"
#include "editor/palettes/EntrySheetOpen.h"
#include "editor/palettes/EntryWriteBack.h"
#include "records/CondNames.h"
#include "records/EdPalette.h"
#include "records/EdStage.h"
#include "records/EditConfig.h"
#include "records/PaletteNames.h"

#include <commctrl.h>
#include <windowsx.h>

#include <new>

// Runs the block editor's sheet and its single page. The page copies a block into m_Entry, Bind
// points the controls at that copy, and Attach connects them once the window exists. Commands pass
// through OnCommand to the condition list, the inherit checks or the handler table, and Apply
// gathers the controls and hands the copy to WriteBackEntry. Handlers rely on two shared states:
// m_nFilling, which marks notifications the page caused itself, and m_bInitialized, which is set
// only at the end of OnCreate.
const WORD kBlockInheritControls[kBlockInheritRows][7] = {
    {1002}, {1044, 1041, 1042, 1043, 1255, 1051}, {1254, 1036, 1446, 1038}, {1181}, {1258}, {1260, 11040, 1445},
    {1259}, {1262}, {1263, 1130}, {1270, 12640}, {1182},
};

namespace {
using Ids = GraphicMarkIds;

enum : WORD {
    kPrevButton = 1021,
    kNextButton = 1022,
    kEntryNumber = 1023,
    kFirstInheritCheck = 1024,
    kInheritPalette = 1268,
    kInheritEntry = 1269,
    kInsertCond = 1041,
    kEditCond = 1042,
    kDeleteCond = 1043,
    kFrameEdit = 1038,
    kActionCombo = 1263,
    kActionEdit = 1130,
    kItemPalette = 1270,
    kItemEntry = 12640,
    kPreviewA = 1070,
    kPreviewB = 1060,
    kBuiltInPicture = 1006,
};

// The first `count` texts of a name table.
void FirstNames(cCheckedVector<std::string>& rows, const char* const* names, int count)
{
    rows.clear();
    for (int i = 0; i < count; ++i)
        rows.push_back(names[i]);
}

// The shared entry helpers reach the block lists and records through these members, so one set of
// copy, release and write-back functions can work on blocks. The order of the initialisers must
// match cEntryPlaces.
const cEntryPlaces<cEdBlock> kBlockPlaces = {kUndoBlocks, &cStageEditState::m_pEditBlock, &cEdStage::m_vBlockPalette,
                                             &cEdPalette::m_vBlockPalette, &cEdStage::ApplyStageInheritBlocks,
                                             &cEdStage::ApplyInheritBlocks};

bool IsPaletteSource(int source) { return source == kEditStagePaletteEntry || source == kEditCommonPaletteEntry; }

// Only 2 selects the stage list; every other number, 0 included, falls to the common palette.
cCheckedVector<cEdBlock>& BlocksOf(int palette)
{
    return palette == 2 ? g_Stage.m_vBlockPalette : g_CommonPalette.m_vBlockPalette;
}
} // namespace

cBlockDataDlg* cBlockDataDlg::s_lpInstance = nullptr;

cBlockDataDlg::cBlockDataDlg(WND_CLASS* owner, cWndManager* manager)
    : DLG_CLASS(kBlockDataDialog, owner, kWndKindSheetPage, manager), m_nSource(g_EditState.m_nEntryEditSource)
{
    // StaticDlgProc has no other way to find the page, so this must be set before the window is
    // created.
    s_lpInstance = this;
    m_lpDlgProc = StaticDlgProc;
    using H = ControlHandler<cBlockDataDlg>;
    const H table[] = {
        H().Init(kCtrlButton, kPrevButton, &cBlockDataDlg::OnPrev),
        H().Init(kCtrlButton, kNextButton, &cBlockDataDlg::OnNext),
        H().Init(kCtrlCombo, kInheritPalette, &cBlockDataDlg::OnInheritPaletteChanged),
        H().Init(kCtrlCombo, kInheritEntry, &cBlockDataDlg::OnInheritEntryChanged),
        H().Init(kCtrlCombo, Ids::kSheetCombo, &cBlockDataDlg::OnSheetChanged),
        H().Init(kCtrlValueEdit, Ids::kGraphicEdit, &cBlockDataDlg::OnRedrawPreviews),
        H().Init(kCtrlButton, Ids::kPickGraphicButton, &cBlockDataDlg::OnPickGraphic),
        H().Init(kCtrlValueEdit, kFrameEdit, &cBlockDataDlg::OnRedrawPreviews),
        H().Init(kCtrlCombo, Ids::kMarkMode, &cBlockDataDlg::OnMarkModeChanged),
        H().Init(kCtrlValueEdit, Ids::kMarkEdit, &cBlockDataDlg::OnRedrawPreviews),
        H().Init(kCtrlButton, Ids::kPickMarkButton, &cBlockDataDlg::OnPickMark),
        H().Init(kCtrlCombo, kActionCombo, &cBlockDataDlg::OnActionChanged),
        H().Init(kCtrlCombo, kItemPalette, &cBlockDataDlg::OnItemPaletteChanged),
        H().Init(kCtrlCombo, kItemEntry, &cBlockDataDlg::OnNothing),
    };
    for (const H& entry : table)
        m_vHandlers.push_back(entry);
    const int source = m_nSource;
    // The rows offered limit where a block may inherit from: a placed object gets three, source 1
    // gets two and so is not offered the third, and the remaining sources get the first row alone.
    FirstNames(m_vInheritPaletteItems, InheritSourceNames, source == kEditPlacedObject ? 3 : source == 1 ? 2 : 1);
    FirstNames(m_vItemPaletteItems, ItemSourceNames, source <= kEditStagePaletteEntry ? 3 : 2);
    const WORD buttons[] = {kPrevButton, kNextButton, kInsertCond, kEditCond,
                            kDeleteCond, Ids::kPickGraphicButton, Ids::kPickMarkButton};
    for (WORD id : buttons) {
        m_vButtons.push_back(CtrlBinding<CTRL_BUTTON_CLASS>());
        m_vButtons.back().m_Param.Set(id);
    }
    m_vPlains.push_back(CtrlBinding<CTRL_PLAIN_CLASS>());
    m_vPlains.back().m_Param.Set(kEntryNumber);
    for (WORD id : {kPreviewA, kPreviewB}) {
        m_vPictures.push_back(CtrlBinding<CTRL_PICTURE_CLASS>());
        m_vPictures.back().m_Param.Set(id, kObjectCellDots, kObjectCellDots);
    }
    CopyPaletteList(kBlockPlaces, source, m_vWork);
    m_lpRecord = g_EditState.m_pEditBlock;
    // No window exists yet, so this call only copies and binds; OnCreate does the first attaching.
    DataToControls(m_lpRecord);
}

cBlockDataDlg::~cBlockDataDlg()
{
    // The window goes first, while the bound fields, the condition list and s_lpInstance still
    // exist, because messages sent during destruction are routed through them.
    Destroy();
    ReleaseEditedRecord(kBlockPlaces, m_lpRecord, m_vWork);
    // The comparison keeps a page that has since taken over the pointer from being unset by the
    // older one.
    if (s_lpInstance == this)
        s_lpInstance = nullptr;
}

INT_PTR CALLBACK cBlockDataDlg::StaticDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RouteDlgProc(s_lpInstance, hwnd, msg, wParam, lParam);
}

void cBlockDataDlg::DataToControls(cEdBlock* block)
{
    if (!block)
        return;
    m_Entry = *block;
    // Bind takes the address of each of the 11 flags, so a shorter list is padded with 0 (not
    // inherited) first. Resizing after Bind could move the flags and leave the checks with
    // dangling pointers.
    if (m_Entry.m_bbInherit.size() < std::size_t(kBlockInheritRows))
        m_Entry.m_bbInherit.resize(kBlockInheritRows, 0);
    // Binding is repeated for every loaded block, since assigning m_Entry may move the storage of
    // its lists.
    Bind();
    if (!m_hWnd)
        return;
    ++m_nFilling;
    Attach(1);
    --m_nFilling;
}

void cBlockDataDlg::Bind()
{
    cEdBlock& b = m_Entry;
    BindCondList(m_cgCondList, kCondListBlock, b.m_vConds);
    m_cgName.m_Param.Set(1002, &b.m_strName, 20, 1);
    // Positions 0-10 hold the inherit checks 1024-1034 and positions 11-13 the three plain flags,
    // hence 11 + 3 bindings.
    m_vChecks.Resize(kBlockInheritRows + 3, CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>());
    for (int i = 0; i < kBlockInheritRows; ++i)
        m_vChecks.At(i).m_Param.Set(WORD(kFirstInheritCheck + i), &b.m_bbInherit.At(i));
    m_vChecks.At(kBlockInheritRows).m_Param.Set(1051, &b.m_bCondLatch);
    m_vChecks.At(kBlockInheritRows + 1).m_Param.Set(1181, &b.m_bFront);
    m_vChecks.At(kBlockInheritRows + 2).m_Param.Set(1182, &b.m_bNoBlockSummon);
    // The combo type works on char while these fields are uint8_t; both are one byte, so the combo
    // can edit the field in place.
    auto byte = [](uint8_t& field) { return reinterpret_cast<char*>(&field); };
    m_vCombos.Resize(9, CtrlBinding<CTRL_COMBO_CLASS<char>>());
    m_vCombos.At(0).m_Param.SetList(kInheritPalette, byte(b.m_cInheritSource), &m_vInheritPaletteItems, 0);
    m_vCombos.At(1).m_Param.Set(1255, byte(b.m_cCondCombine), CondCombineNames, 0);
    m_vCombos.At(2).m_Param.Set(Ids::kSheetCombo, byte(b.m_cGraphicKind), GraphicKindNames, 0);
    m_vCombos.At(3).m_Param.Set(1258, byte(b.m_bTransparent), OnOffNames, 0);
    m_vCombos.At(4).m_Param.Set(Ids::kMarkMode, byte(b.m_cMarkDisplay), MarkDisplayNames, 0);
    m_vCombos.At(5).m_Param.Set(1259, byte(b.m_cBlockType), BlockTypeNames, 0);
    m_vCombos.At(6).m_Param.Set(1262, byte(b.m_cInvalidForce), InvalidForceNames, -1);
    m_vCombos.At(7).m_Param.Set(kActionCombo, byte(b.m_cAction), BlockActionNames, 0);
    m_vCombos.At(8).m_Param.SetList(kItemPalette, byte(b.m_cItemSource), &m_vItemPaletteItems, 0);
    // FillEntryNames picks these two by position, 0 for the inherited entry and 1 for the item, so
    // their order must stay.
    m_vEntryCombos.Resize(2, CtrlBinding<CTRL_COMBO_CLASS<short>>());
    m_vEntryCombos.At(0).m_Param.SetList(kInheritEntry, &b.m_sInheritIndex, &m_vInheritNames, 1);
    m_vEntryCombos.At(1).m_Param.SetList(kItemEntry, &b.m_sItemIndex, &m_vItemNames, 1);
    m_vValues.Resize(3, CtrlBinding<CTRL_EDITVAL_CLASS<short>>());
    m_vValues.At(0).m_Param.Set(Ids::kGraphicEdit, &b.m_sGraphic, 1, 999, 1037, 1);
    m_vValues.At(1).m_Param.Set(kFrameEdit, &b.m_sFrame, 0, 999, 1039, 1);
    m_vValues.At(2).m_Param.Set(Ids::kMarkEdit, &b.m_sMark, 0, 119, 1047, 1);
    m_vActionValue.Resize(1, CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    // This is the widest range; OnActionChanged narrows it to that of the chosen action.
    m_vActionValue.At(0).m_Param.Set(kActionEdit, &b.m_nActionX, -999, 999, 1087, 1);
}

// The first call, with 0, adds every control to the page. Later calls only reattach those bound to
// m_Entry; pictures, buttons and the number text hold no block data and are left as they are.
void cBlockDataDlg::Attach(int again)
{
    if (again) {
        ReattachCtrl(m_cgCondList);
        ReattachCtrl(m_cgName);
        ReattachCtrls(m_vChecks);
        ReattachCtrls(m_vCombos);
        ReattachCtrls(m_vEntryCombos);
        ReattachCtrls(m_vValues);
        ReattachCtrls(m_vActionValue);
        return;
    }
    AddCtrl(m_cgCondList);
    AddCtrl(m_cgName);
    AddCtrls(m_vChecks);
    AddCtrls(m_vCombos);
    AddCtrls(m_vEntryCombos);
    AddCtrls(m_vValues);
    AddCtrls(m_vActionValue);
    AddCtrls(m_vPictures);
    AddCtrls(m_vButtons);
    AddCtrls(m_vPlains);
}

void cBlockDataDlg::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    ShowWindow(GetDlgItem(m_hWnd, kBuiltInPicture), SW_HIDE);
    Attach(0);
    SetCondListMenus(Conds(), kCondListBlock);
    // The page works on its own copy of the shared condition clipboard and hands it back on
    // WM_DESTROY, so copied conditions carry over to the next editor.
    Conds().m_vClipboard = g_CondClipboard;
    Conds().SetCurSel(0, 1);
    // These two sources cannot inherit. OnInheritPaletteChanged later reads the disabled palette
    // combo as a lock, so this has to come before RunHandlers.
    if (m_nSource == kEditCommonPaletteEntry || m_nSource == kEditProjectDefault) {
        EnableCtrl(m_vCombos, kInheritPalette, 0);
        EnableCtrl(m_vEntryCombos, kInheritEntry, 0);
    }
    if (IsPaletteSource(m_nSource)) {
        ShowEntryNumber();
    } else {
        ShowCtrl(m_vPlains, kEntryNumber, 0);
        ShowCtrl(m_vButtons, kPrevButton, 0);
        ShowCtrl(m_vButtons, kNextButton, 0);
    }
    // The checks must show the block's flags before UpdateInheritGroup reads them, and the
    // handlers run last because they refine what the groups enabled.
    FillAll();
    for (int i = 0; i < kBlockInheritRows; ++i)
        UpdateInheritGroup(i);
    RunHandlers();
    // Until here OnCommand drops every command and Draw uses m_Entry alone, so half-filled
    // controls are never read as input.
    m_bInitialized = 1;
}

void cBlockDataDlg::ShowEntryNumber()
{
    FindCtrl(m_vPlains, kEntryNumber)->SetTextF("No.%d", g_EditState.m_nPatternFirst);
}

void cBlockDataDlg::FillAll()
{
    // A counter is used rather than a flag because fills nest: RunHandlers can reach SyncInherit,
    // which calls FillAll. The inner call goes from 1 to 2 and back to 1, so the outer one is
    // still protected.
    ++m_nFilling;
    DataToCtrlAll();
    --m_nFilling;
}

void cBlockDataDlg::RunHandlers()
{
    ++m_nFilling;
    RunDataHandlers(*this, m_vHandlers);
    --m_nFilling;
}

// Reads the control on screen, not m_Entry, which may lag behind until the next CtrlToDataAll. A
// check that is not found counts as unchecked.
int cBlockDataDlg::Checked(WORD id)
{
    CTRL_CHECK_CLASS<unsigned char>* check = FindCtrl(m_vChecks, id);
    return check ? check->GetCheck() : 0;
}

int cBlockDataDlg::ComboValue(WORD id)
{
    CTRL_COMBO_CLASS<char>* combo = FindCtrl(m_vCombos, id);
    return combo ? int(combo->GetCurData()) : 0;
}

// Searches the page's common control list, so the caller need not know whether the id is a combo,
// edit, check or button.
void cBlockDataDlg::EnableId(WORD id, int enable)
{
    for (CTRL_CLASS* control : m_vCtrls)
        if (control->m_wId == id)
            control->Enable(enable);
}

void cBlockDataDlg::UpdateInheritGroup(int group)
{
    // Group and check differ by 1024: group 8 is read from check 1032 and locks the action combo
    // 1263 and its value 1130.
    const int locked = Checked(WORD(kFirstInheritCheck + group));
    for (WORD id : kBlockInheritControls[group]) {
        if (!id)
            break;
        EnableId(id, !locked);
    }
}

void cBlockDataDlg::SyncInherit()
{
    // The controls are gathered first so that ApplyInherit sees the current checks and entry, and
    // so that FillAll does not overwrite edits that exist only on screen.
    CtrlToDataAll();
    m_Entry.ApplyInherit();
    FillAll();
}

void cBlockDataDlg::FillEntryNames(WORD id, int palette, bool items)
{
    cCheckedVector<std::string>& rows = items ? m_vItemNames : m_vInheritNames;
    if (items)
        BuildNumberedNames(rows, palette == 2 ? g_Stage.m_vItemPalette : g_CommonPalette.m_vItemPalette);
    else
        BuildNumberedNames(rows, BlocksOf(palette));
    CTRL_COMBO_CLASS<short>* combo = FindCtrl(m_vEntryCombos, id);
    ++m_nFilling;
    // The row list has just been rebuilt, so the combo is attached again before its bound index is
    // shown; both happen under m_nFilling so that they do not count as a user's choice.
    ReattachCtrl(m_vEntryCombos.At(items ? 1 : 0));
    combo->DataToCtrl();
    --m_nFilling;
}

void cBlockDataDlg::OnPrev() { StepEntry(-1); }
void cBlockDataDlg::OnNext() { StepEntry(1); }

void cBlockDataDlg::StepEntry(int step)
{
    if (!IsPaletteSource(m_nSource))
        return;
    // The shared function changes the edited record and index in g_EditState and loads the new
    // entry through LoadEntry, which refills the controls.
    ++m_nFilling;
    ::StepEntry(g_EditState.m_pEditBlock, g_EditState.m_nPatternFirst, step, m_vWork, *this,
                FindCtrl(m_vPlains, kEntryNumber));
    --m_nFilling;
    // Without this reset, moving from an entry with action 1 to one with action 3 would look like
    // a change of action, and OnActionChanged would replace the new entry's stored value with the
    // default.
    m_nLastAction = -1;
    Conds().ResetSelection(0, 1);
    for (int i = 0; i < kBlockInheritRows; ++i)
        UpdateInheritGroup(i);
    RunHandlers();
}

// Palette 0 means no inheritance: the checks are cleared and disabled and their groups unlocked.
// Any other palette makes the checks available and lists its blocks. Both paths end in
// SyncInherit.
void cBlockDataDlg::OnInheritPaletteChanged()
{
    const int palette = ComboValue(kInheritPalette);
    if (palette == 0) {
        EnableCtrl(m_vEntryCombos, kInheritEntry, 0);
        for (int i = 0; i < kBlockInheritRows; ++i) {
            CTRL_CHECK_CLASS<unsigned char>* check = FindCtrl(m_vChecks, WORD(kFirstInheritCheck + i));
            check->SetCheck(0);
            check->Enable(0);
            UpdateInheritGroup(i);
        }
        CtrlToDataAll();
        // The groups were just unlocked, and handlers that skip a disabled combo may have been
        // skipped before, so they run now. Buttons are left out because they would step or open a
        // picker, and this handler's own combo because it would recurse without end.
        for (const ControlHandler<cBlockDataDlg>& entry : m_vHandlers)
            if (entry.m_nType != kCtrlButton && entry.m_wId != kInheritPalette)
                (this->*entry.m_fnHandler)();
    } else {
        // When OnCreate has disabled the palette combo, the entry combo must stay disabled too.
        const bool locked = !FindCtrl(m_vCombos, kInheritPalette)->IsEnabled();
        EnableCtrl(m_vEntryCombos, kInheritEntry, !locked);
        for (int i = 0; i < kBlockInheritRows; ++i)
            EnableCtrl(m_vChecks, WORD(kFirstInheritCheck + i), 1);
        FillEntryNames(kInheritEntry, palette, false);
    }
    SyncInherit();
}

void cBlockDataDlg::OnInheritEntryChanged() { SyncInherit(); }

void cBlockDataDlg::OnSheetChanged()
{
    // A disabled combo means its group is inherited; going on could enable graphic controls that
    // the group's check has locked.
    if (!FindCtrl(m_vCombos, Ids::kSheetCombo)->IsEnabled())
        return;
    FitGraphicControls(ComboValue(Ids::kSheetCombo), *FindCtrl(m_vValues, Ids::kGraphicEdit),
                       *FindCtrl(m_vValues, kFrameEdit), *FindCtrl(m_vButtons, Ids::kPickGraphicButton));
    Draw();
}

void cBlockDataDlg::OnRedrawPreviews() { Draw(); }

void cBlockDataDlg::OnActionChanged()
{
    if (!FindCtrl(m_vCombos, kActionCombo)->IsEnabled())
        return;
    int action = ComboValue(kActionCombo);
    // The action indexes BlockActionRanges, so a value outside 0-5 is treated as action 0.
    if (action < 0 || action > 5)
        action = 0;
    const BlockActionRange& range = BlockActionRanges[action];
    CTRL_EDITVAL_CLASS<int>* x = FindCtrl(m_vActionValue, kActionEdit);
    // A range of 0 to 0 marks an action without a value, so its edit is disabled.
    x->Enable(range.min != 0 || range.max != 0);
    x->SetRange(range.min, range.max);
    // The default is set only when the action differs from one already shown. On the first showing
    // the stored value is kept and merely set again under the new range.
    if (m_nLastAction != -1 && m_nLastAction != action)
        x->SetValue(range.def);
    else
        x->SetValue(x->ParseText());
    m_nLastAction = action;
}

void cBlockDataDlg::OnItemPaletteChanged()
{
    if (!FindCtrl(m_vCombos, kItemPalette)->IsEnabled())
        return;
    const int palette = ComboValue(kItemPalette);
    // Item palette 0 has no list to choose from, so the entry combo is disabled and its rows are
    // left alone.
    EnableCtrl(m_vEntryCombos, kItemEntry, palette != 0);
    if (palette != 0)
        FillEntryNames(kItemEntry, palette, true);
}

void cBlockDataDlg::Draw()
{
    if (!m_hWnd)
        return;
    // The preview uses a throwaway copy so that values still being typed can be shown without
    // being stored in m_Entry.
    cEdBlock shown = m_Entry;
    if (m_bInitialized) {
        shown.m_cGraphicKind = uint8_t(ComboValue(Ids::kSheetCombo));
        shown.m_sGraphic = FindCtrl(m_vValues, Ids::kGraphicEdit)->ParseText();
        shown.m_sFrame = FindCtrl(m_vValues, kFrameEdit)->ParseText();
        shown.m_cMarkDisplay = uint8_t(ComboValue(Ids::kMarkMode));
        shown.m_sMark = FindCtrl(m_vValues, Ids::kMarkEdit)->ParseText();
    }
    for (CtrlBinding<CTRL_PICTURE_CLASS>& binding : m_vPictures) {
        CTRL_PICTURE_CLASS& picture = binding.m_Ctrl;
        if (!picture.m_hCtrlDC || !picture.m_Dib.GetDC())
            continue;
        // Clearing first removes the previous picture wherever the new one leaves pixels
        // unpainted; the finished image is then copied to the screen in one step.
        picture.m_Dib.FillRect(0, 0, kObjectCellDots, kObjectCellDots, RGB(0, 0, 0));
        DrawBlockImage(picture.m_Dib, 0, 0, shown, 0);
        BitBlt(picture.m_hCtrlDC, 0, 0, kObjectCellDots, kObjectCellDots, picture.m_Dib.GetDC(), 0, 0, SRCCOPY);
    }
}

void cBlockDataDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCommand(wParam, lParam);
    // The shared step stops the list's drawing until its RestoreSel, which every command ends
    // with: one that comes while the dialog fills itself too, or the list shows no rows.
    if (!m_bInitialized || m_nFilling) {
        Conds().RestoreSel();
        return;
    }
    // The condition list gets the command first, and only one it does not know (kNone) reaches the
    // page. A refused command ends here without NoteCommand.
    const CondCommand done = RunCondCommand(Conds(), m_lpEditor, 0, m_lpWndManager, wParam);
    if (done == CondCommand::kRefused) {
        Conds().RestoreSel();
        return;
    }
    if (done == CondCommand::kNone)
        RunPageCommand(wParam);
    Conds().RestoreSel();
    NoteCommand(wParam, lParam);
}

void cBlockDataDlg::RunPageCommand(WPARAM wParam)
{
    const WORD id = LOWORD(wParam);
    if (HIWORD(wParam) == BN_CLICKED && id >= kFirstInheritCheck && id < kFirstInheritCheck + kBlockInheritRows) {
        // Setting a check pulls in the inherited values at once; clearing it leaves the present
        // values as the block's own starting point.
        if (Checked(id))
            SyncInherit();
        UpdateInheritGroup(id - kFirstInheritCheck);
        // UpdateInheritGroup enables a whole group at once, so the handlers follow to disable what
        // does not apply, such as value 1130 for an action with no range.
        RunHandlers();
    } else if (!RunControlHandler(*this, m_vHandlers, wParam)) {
        RunCondListMenu(Conds(), wParam);
    }
}

void cBlockDataDlg::Apply()
{
    CtrlToDataAll();
    WriteBackEntry(kBlockPlaces, m_nSource, m_Entry, m_vWork);
}

int cBlockDataDlg::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CONTEXTMENU:
        // The signed macros matter because screen coordinates are negative on a monitor left of or
        // above the primary one.
        Conds().PopupAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 1;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        const UINT code = header ? header->code : 0;
        if (code == UINT(PSN_SETACTIVE)) {
            FillAll();
            Conds().Refill();
            RunHandlers();
            if (IsPaletteSource(m_nSource))
                ShowEntryNumber();
        } else if (code == UINT(PSN_KILLACTIVE)) {
            CtrlToDataAll();
        } else if (code == UINT(PSN_APPLY) || code == UINT(PSN_RESET)) {
            // The page number is remembered on cancel as well as on apply, and Open returns to it;
            // only apply writes the block.
            if (m_lpPropSheet)
                g_EditConfig.m_nBlockSheetPage = m_lpPropSheet->GetCurPage();
            if (code == UINT(PSN_APPLY))
                Apply();
        }
        break;
    }
    case WM_DESTROY:
        // The last chance to save the clipboard, as the condition list goes with the page.
        g_CondClipboard = Conds().m_vClipboard;
        if (g_pStageEditWindow)
            g_pStageEditWindow->OnBlockEdited();
        break;
    default:
        break;
    }
    return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
}

cBlockDataSheet::cBlockDataSheet(int modeless, WND_CLASS* owner, cWndManager* manager, cPropSheet** slot)
    : cPropSheet(modeless, owner, manager)
{
    m_lpRegistered = this;
    manager->AddSheet(this, slot);
    SetCurSheet(kSheetBlock, this);
}

cBlockDataSheet::~cBlockDataSheet()
{
    // The sheet window is destroyed before the page object it shows is deleted.
    Destroy();
    DeleteDialog(m_lpPage);
    ClearCurSheet(this);
}

bool cBlockDataSheet::Open()
{
    m_lpPage = new (std::nothrow) cBlockDataDlg(m_lpOwner, m_lpWndManager);
    if (!m_lpPage) {
        OutOfMemory();
        return false;
    }
    // The page needs this link to report the current page number when the sheet is applied or
    // cancelled.
    m_lpPage->m_lpPropSheet = this;
    m_vPages.push_back(m_lpPage);
    // On failure the page stays in m_lpPage, and the sheet's destructor deletes it.
    if (!Create())
        return false;
    SetWindowTextA(m_hWnd, "ブロックデータ");
    SetCurPage(g_EditConfig.m_nBlockSheetPage);
    return true;
}

// Gives null as long as Open has not made the page, so callers must check the result.
CTRL_CLASS* cBlockDataSheet::GetCondList() { return m_lpPage ? &m_lpPage->Conds() : nullptr; }

void OpenBlockEditor(WND_CLASS* owner, cPropSheet** slot) { OpenEntrySheet<cBlockDataSheet>(KIND_BLOCK, owner, slot); }
