// The entry pages' shared frame, for characters and items.
#include "editor/palettes/EntryPage.h"

#include "editor/app/EditorGlobals.h"
#include "editor/app/ObjectImage.h"
#include "editor/app/StageEditState.h"
#include "editor/controls/StepEntry.h"
#include "editor/palettes/ItemSheet.h"
#include "common/MessageBoxes.h"
#include "records/CondNames.h"
#include "records/PaletteEntry.h"
#include "records/PaletteNames.h"

namespace {
// Carries a character or item record between a sheet page's working copy and its controls.
// Controls are bound to fields of the copy, attached once when the window is created and
// reattached whenever the copy is bound anew. CtrlToDataAll brings edits into the copy before
// inheritance is applied or the copy goes to the sheet's other pages. Programmatic filling raises
// m_nFilling so that its notifications do not count as edits. Free functions here serve the
// graphic number fields and the appearance-condition commands.
enum : WORD {
    kPrevButton = 1021,
    kNextButton = 1022,
    kEntryNumber = 1023,
    kBuiltInPicture = 1006,
    kCondList = 1044,
    kInsertCond = 1041,
    kEditCond = 1042,
    kDeleteCond = 1043,
    kInsertMenu = 40033,
    kInsertAfterMenu = 40042,
};

// What differs by record kind: the edited-record pointer, the sheet the pages hand their copy to,
// and the drawing of the previews.
cEdChara*& EditedRecord(cEdChara*) { return g_EditState.m_pEditChara; }
// The argument is only a tag: a null T* picks the overload at compile time. The reference returned
// lets the caller replace the global pointer itself.
cEdItem*& EditedRecord(cEdItem*) { return g_EditState.m_pEditItem; }

void HandToOtherPages(const cEdChara& chara, int page)
{
    if (g_lpCurCharaSheet)
        g_lpCurCharaSheet->SyncPages(chara, page);
}

void HandToOtherPages(const cEdItem& item, int page)
{
    // The cast is unchecked, so the current item sheet must be a cItemDataSheet whenever a page is
    // left.
    if (g_lpCurItemSheet)
        static_cast<cItemDataSheet*>(g_lpCurItemSheet)->SyncPages(item, page);
}

void DrawRecordImage(cDib& surface, const cEdChara& chara) { DrawCharaImage(surface, 0, 0, chara, 0); }
void DrawRecordImage(cDib& surface, const cEdItem& item) { DrawItemImage(surface, 0, 0, item, 0); }
} // namespace

void FitGraphicControls(int sheet, CTRL_EDITVAL_CLASS<short>& graphic, CTRL_EDITVAL_CLASS<short>& frame,
                        CTRL_CLASS& pick)
{
    if (sheet == GRAPHIC_CHARA) {
        frame.Enable(1);
        frame.SetRange(0, 39);
        graphic.SetRange(1, 119);
        pick.Enable(1);
    } else if (sheet == GRAPHIC_CHARAEXC) {
        // One own bitmap or none leaves no number to choose.
        const int last = int(g_Database.m_vBmpCharaExcs.size()) - 1;
        // Number 0 is never offered: five entries give last = 4 and the range 1..4, two give 1..1.
        // With one entry or none the old range stays, but the field is disabled.
        frame.Enable(1);
        frame.SetRange(0, 239);
        if (last >= 1)
            graphic.SetRange(1, short(last));
        graphic.Enable(last >= 1);
        pick.Enable(0);
    } else {
        frame.Enable(0);
        graphic.SetRange(1, 119);
        pick.Enable(1);
    }
    // Undoes the disabling left by an own-bitmap sheet with too few entries; that branch has
    // already set its own state.
    if (sheet != GRAPHIC_CHARAEXC)
        graphic.Enable(1);
    // Setting the shown number again puts it under the new range: frame 150 of an own bitmap
    // becomes 39 once a character sheet is chosen. This has to follow the SetRange calls.
    graphic.SetValue(graphic.ParseText());
    frame.SetValue(frame.ParseText());
}

void PrepareItemCopy(cEdItem& item)
{
    // Only grows the list, so flags already stored keep their values and added ones start clear.
    // Run it before BindInheritChecks, which takes the addresses of the elements.
    if (item.m_bbInherit.size() < std::size_t(kItemInheritGroups))
        item.m_bbInherit.resize(kItemInheritGroups, 0);
}

bool RefusesDistancePaste(WORD id, const cCheckedVector<cEdCond>& clipboard)
{
    if (id != 40007 && id != 40040)
        return false;
    // A single distance condition anywhere in the buffer refuses the whole paste, not just that
    // condition.
    for (const cEdCond& cond : clipboard)
        if (cond.m_cKind == COND_DISTANCE) {
            ErrorBox("「距離条件」の貼り付けはできません！");
            return true;
        }
    return false;
}

// Tells the caller how far to go on: kNone leaves the command to its other handlers, while kDone
// and kRefused both mean it is dealt with. The paste test comes last and is skipped where distance
// is allowed, so an acceptable paste also ends as kNone and is still to be carried out by the
// list.
CondCommand RunCondCommand(ConditionList& list, DLG_CLASS*& editor, int distanceAllowed, cWndManager* manager,
                           WPARAM wParam)
{
    const WORD id = LOWORD(wParam);
    const WORD code = HIWORD(wParam);
    const bool clicked = code == BN_CLICKED;
    if (id == kCondList && code == LBN_SELCHANGE) {
        list.OnSelChange();
    } else if ((id == kCondList && code == LBN_DBLCLK) || (clicked && id == kEditCond)) {
        CondEditBlock block;
        block.m_bDistanceAllowed = distanceAllowed;
        EditCondition(list, editor, block, manager, 0, 1);
    } else if ((clicked && id == kInsertCond) || id == kInsertMenu || id == kInsertAfterMenu) {
        InsertCondition(list, editor, distanceAllowed, manager, 0, 1);
    } else if (clicked && id == kDeleteCond) {
        list.DeleteChosen();
    } else if (!distanceAllowed && RefusesDistancePaste(id, list.m_vClipboard)) {
        return CondCommand::kRefused;
    } else {
        return CondCommand::kNone;
    }
    return CondCommand::kDone;
}

bool RunCondListMenu(ConditionList& list, WPARAM wParam)
{
    // The popup handler is tried only when the first one declines, so one command is not run
    // twice.
    if (!list.OnCommand(wParam) && !list.OnPopupCommand(wParam))
        return false;
    list.Refill();
    return true;
}

template <class T>
cEntryPage<T>::cEntryPage(WORD dialog, WND_CLASS* owner, cWndManager* manager, int pageIndex,
                          const EntryPageLayout& layout, cCheckedVector<T>* entries)
    : DLG_CLASS(dialog, owner, kWndKindSheetPage, manager), m_nSource(g_EditState.m_nEntryEditSource),
      m_nPageIndex(pageIndex), m_Layout(layout), m_pEntries(entries)
{
}

template <class T>
bool cEntryPage<T>::IsPaletteSource() const
{
    // The list pointer is tested as well as the source because StepEntry dereferences it on the
    // strength of this answer.
    return (m_nSource == kEditStagePaletteEntry || m_nSource == kEditCommonPaletteEntry) && m_pEntries;
}

template <class T>
void cEntryPage<T>::Attach(int again)
{
    // Only controls that hold record data are attached again; pictures, buttons and labels do not
    // depend on the copy. The inherit checks go first and AttachOwn second on both paths.
    if (again) {
        ReattachCtrls(m_vInheritChecks);
        AttachOwn(1);
        ReattachCtrls(m_vChecks);
        ReattachCtrls(m_vCombos);
        ReattachCtrls(m_vEntryCombos);
        ReattachCtrls(m_vByteValues);
        ReattachCtrls(m_vValues);
        return;
    }
    AddCtrls(m_vInheritChecks);
    AttachOwn(0);
    AddCtrls(m_vChecks);
    AddCtrls(m_vCombos);
    AddCtrls(m_vEntryCombos);
    AddCtrls(m_vByteValues);
    AddCtrls(m_vValues);
    AddCtrls(m_vPictures);
    AddCtrls(m_vButtons);
    AddCtrls(m_vPlains);
}

template <class T>
void cEntryPage<T>::Reattach()
{
    // Before the window exists there is nothing to reattach; the bindings just made are picked up
    // by the first Attach(0).
    if (!m_hWnd)
        return;
    ++m_nFilling;
    Attach(1);
    --m_nFilling;
}

template <class T>
int cEntryPage<T>::ComboValue(WORD id)
{
    CTRL_COMBO_CLASS<char>* combo = FindCtrl(m_vCombos, id);
    // Without the cast a stored 200 would come back as -56 where char is signed.
    return combo ? int(static_cast<unsigned char>(combo->GetCurData())) : 0;
}

template <class T>
void cEntryPage<T>::BindInheritChecks()
{
    m_vInheritChecks.Resize(m_Layout.rowCount, CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>());
    // Row i uses flag firstFlag + i: with firstFlag 3, row 2 is bound to flag 5. The check keeps a
    // pointer into the copy, so the flag list must be long enough now and must not be resized
    // while bound.
    for (int i = 0; i < m_Layout.rowCount; ++i)
        m_vInheritChecks.At(i).m_Param.Set(m_Layout.rows[i].check, &m_Entry.m_bbInherit.At(m_Layout.firstFlag + i));
}

// Appends to the lists, so call it once, and before Attach(0), the only place where these three
// classes are added to the dialog.
template <class T>
void cEntryPage<T>::BindFrame(std::initializer_list<WORD> buttons, std::initializer_list<WORD> previews)
{
    for (WORD id : buttons) {
        m_vButtons.push_back(CtrlBinding<CTRL_BUTTON_CLASS>());
        m_vButtons.back().m_Param.Set(id);
    }
    m_vPlains.push_back(CtrlBinding<CTRL_PLAIN_CLASS>());
    m_vPlains.back().m_Param.Set(kEntryNumber);
    for (WORD id : previews) {
        m_vPictures.push_back(CtrlBinding<CTRL_PICTURE_CLASS>());
        m_vPictures.back().m_Param.Set(id, kObjectCellDots, kObjectCellDots);
    }
}

template <class T>
void cEntryPage<T>::SetUpFrame()
{
    ShowWindow(GetDlgItem(m_hWnd, kBuiltInPicture), SW_HIDE);
    if (IsPaletteSource()) {
        ShowEntryNumber();
        return;
    }
    ShowCtrl(m_vPlains, kEntryNumber, 0);
    ShowCtrl(m_vButtons, kPrevButton, 0);
    ShowCtrl(m_vButtons, kNextButton, 0);
}

template <class T>
void cEntryPage<T>::ShowEntryNumber()
{
    // The lookup result is used without a test, so BindFrame must have bound the number label
    // first.
    if (IsPaletteSource())
        FindCtrl(m_vPlains, kEntryNumber)->SetTextF("No.%d", g_EditState.m_nPatternFirst);
}

template <class T>
void cEntryPage<T>::FillAll()
{
    // A counter rather than a flag, so a fill inside another fill does not end the outer one
    // early.
    ++m_nFilling;
    DataToCtrlAll();
    --m_nFilling;
}

template <class T>
int cEntryPage<T>::Checked(WORD id)
{
    // Searches the inherit checks alone; an id that is not among them reads as unchecked.
    for (CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>& binding : m_vInheritChecks)
        if (binding.m_Param.m_wId == id)
            return binding.m_Ctrl.GetCheck();
    return 0;
}

template <class T>
void cEntryPage<T>::EnableId(WORD id, int enable)
{
    // Does not stop at the first match, so controls sharing an id are switched together.
    for (CTRL_CLASS* control : m_vCtrls)
        if (control->m_wId == id)
            control->Enable(enable);
}

template <class T>
bool cEntryPage<T>::IsEnabledId(WORD id)
{
    for (CTRL_CLASS* control : m_vCtrls)
        if (control->m_wId == id)
            return control->IsEnabled();
    return false;
}

template <class T>
int cEntryPage<T>::InheritRowOf(WORD id) const
{
    for (int i = 0; i < m_Layout.rowCount; ++i)
        if (m_Layout.rows[i].check == id)
            return i;
    return -1;
}

template <class T>
void cEntryPage<T>::UpdateInheritGroup(int row)
{
    const int locked = Checked(m_Layout.rows[row].check);
    for (WORD id : m_Layout.rows[row].controls) {
        if (!id)
            break;
        EnableId(id, !locked);
    }
}

template <class T>
void cEntryPage<T>::UpdateInheritGroups()
{
    for (int i = 0; i < m_Layout.rowCount; ++i)
        UpdateInheritGroup(i);
}

template <class T>
void cEntryPage<T>::UpdateComputerOnly(int operation)
{
    for (int s = 0; s < m_Layout.setCount; ++s) {
        const WORD* set = m_Layout.sets[s].controls;
        bool inherited = false;
        // A set belongs to the inherit group that starts with the same control. If that group's
        // check is set, the set is skipped, since enabling it for a computer character would
        // unlock controls the group has locked.
        for (int i = 0; i < m_Layout.rowCount; ++i)
            if (m_Layout.rows[i].controls[0] == set[0] && Checked(m_Layout.rows[i].check))
                inherited = true;
        if (inherited)
            continue;
        // The bound of 7 matters for a full set, which has no closing 0.
        for (int i = 0; i < 7 && set[i]; ++i)
            EnableId(set[i], operation != 0);
    }
}

template <class T>
void cEntryPage<T>::EnableInheritChecks()
{
    for (CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>& binding : m_vInheritChecks)
        binding.m_Ctrl.Enable(m_Entry.m_cInheritSource != INHERIT_NONE);
}

template <class T>
void cEntryPage<T>::SyncInherit()
{
    // The order matters: reading the controls first saves the user's edits and the check states
    // that ApplyInherit works from, and filling afterwards shows the values it copied.
    CtrlToDataAll();
    m_Entry.ApplyInherit();
    FillAll();
}

template <class T>
void cEntryPage<T>::StepEntry(int step)
{
    if (!IsPaletteSource())
        return;
    // The global StepEntry loads the new entry through this page, which refills the controls, so
    // the whole step counts as filling. The leading :: is needed because the member of the same
    // name hides it.
    ++m_nFilling;
    ::StepEntry(EditedRecord(static_cast<T*>(nullptr)), g_EditState.m_nPatternFirst, step, *m_pEntries, *this,
                FindCtrl(m_vPlains, kEntryNumber));
    --m_nFilling;
}

template <class T>
void cEntryPage<T>::LeavePage()
{
    // Has to come before the hand-over, or the other pages would receive the copy without this
    // page's latest edits.
    CtrlToDataAll();
    HandToOtherPages(m_Entry, m_nPageIndex);
}

template <class T>
void cEntryPage<T>::DrawPreviews(const T& shown)
{
    for (CtrlBinding<CTRL_PICTURE_CLASS>& binding : m_vPictures) {
        CTRL_PICTURE_CLASS& picture = binding.m_Ctrl;
        // A preview whose control or bitmap has no device context yet is passed over; the others
        // are still drawn.
        if (!picture.m_hCtrlDC || !picture.m_Dib.GetDC())
            continue;
        // Clears what the previous record left where the new image does not cover it. Drawing goes
        // to the bitmap first and reaches the screen in one copy, which avoids flicker.
        picture.m_Dib.FillRect(0, 0, kObjectCellDots, kObjectCellDots, RGB(0, 0, 0));
        DrawRecordImage(picture.m_Dib, shown);
        BitBlt(picture.m_hCtrlDC, 0, 0, kObjectCellDots, kObjectCellDots, picture.m_Dib.GetDC(), 0, 0, SRCCOPY);
    }
}

// The member templates are defined only in this source and the header declares these
// instantiations extern, so a further record type needs its own line here to link.
template class cEntryPage<cEdChara>;
template class cEntryPage<cEdItem>;
