// The first page of the character and item sheets.
#include "editor/palettes/EntryBasicPage.h"

#include "common/PropSheet.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"
#include "editor/controls/NumberedNames.h"
#include "editor/palettes/CharaBasicPage.h"
#include "editor/palettes/EntryWriteBack.h"
#include "editor/palettes/ItemBasicPage.h"
#include "records/EdPalette.h"
#include "records/EdStage.h"
#include "records/EditConfig.h"
#include "records/PaletteNames.h"

#include <commctrl.h>
#include <windowsx.h>

namespace {
// What differs by record kind: where the entry comes from and goes back to, its palette lists,
// its condition list, whether its conditions may measure distance, the remembered sheet page and
// whom the closed sheet tells.
const cEntryPlaces<cEdChara> kCharaPlaces = {kUndoCharas, &cStageEditState::m_pEditChara, &cEdStage::m_vCharaPalette,
                                             &cEdPalette::m_vCharaPalette, &cEdStage::ApplyStageInheritCharas,
                                             &cEdStage::ApplyInheritCharas};
// The entries are mostly pointers to members, applied to an object only where they are used, as in
// g_EditState.*PlacesOf(kKind).edited; this lets one template body serve both record kinds.
const cEntryPlaces<cEdItem> kItemPlaces = {kUndoItems, &cStageEditState::m_pEditItem, &cEdStage::m_vItemPalette,
                                           &cEdPalette::m_vItemPalette, &cEdStage::ApplyStageInheritItems,
                                           &cEdStage::ApplyInheritItems};
// The pointer argument here and in the helpers below only selects the overload by its type; it is
// never read.
const cEntryPlaces<cEdChara>& PlacesOf(const cEdChara*) { return kCharaPlaces; }
const cEntryPlaces<cEdItem>& PlacesOf(const cEdItem*) { return kItemPlaces; }

// Every value but INHERIT_STAGE gives the common palette, so callers must rule out "no source"
// first, as DataToControls and OnInheritPaletteChanged do.
cCheckedVector<cEdChara>& PaletteEntries(const cEdChara*, int palette)
{
    return palette == INHERIT_STAGE ? g_Stage.m_vCharaPalette : g_CommonPalette.m_vCharaPalette;
}
cCheckedVector<cEdItem>& PaletteEntries(const cEdItem*, int palette)
{
    return palette == INHERIT_STAGE ? g_Stage.m_vItemPalette : g_CommonPalette.m_vItemPalette;
}

void PrepareCopy(cEdChara& chara) { PrepareCharaCopy(chara); }
void PrepareCopy(cEdItem& item) { PrepareItemCopy(item); }

int CondListOf(const cEdChara*) { return kCondListChara; }
int CondListOf(const cEdItem*) { return kCondListItem; }

int DistanceAllowed(const cEdChara*) { return 1; }
int DistanceAllowed(const cEdItem*) { return 0; }

// Returned by reference because the page writes the setting through it when the sheet is applied
// or cancelled.
int32_t& SheetPageSetting(const cEdChara*) { return g_EditConfig.m_nCharaSheetPage; }
int32_t& SheetPageSetting(const cEdItem*) { return g_EditConfig.m_nItemSheetPage; }

void TellEdited(const cEdChara*) { g_pStageEditWindow->OnCharaEdited(); }
void TellEdited(const cEdItem*) { g_pStageEditWindow->OnItemEdited(); }

} // namespace

template <class T, class Page>
cEntryBasicPage<T, Page>::cEntryBasicPage(WORD dialog, WND_CLASS* owner, cWndManager* manager, int pageIndex,
                                          const EntryPageLayout& layout)
    : cEntryPage<T>(dialog, owner, manager, pageIndex, layout, nullptr)
{
    const int source = this->m_nSource;
    // The choices are the first entries of InheritSourceNames: three for a placed object, two for
    // a stage palette entry and one for anything else.
    const int offered = source == kEditPlacedObject ? 3 : source == kEditStagePaletteEntry ? 2 : 1;
    for (int i = 0; i < offered; ++i)
        m_vInheritPaletteItems.push_back(InheritSourceNames[i]);
    // Palette entries are edited within m_vWork, a working list owned by this page. m_pEntries
    // points into it, so it is valid only as long as the page.
    CopyPaletteList(PlacesOf(kKind), source, m_vWork);
    if (source == kEditStagePaletteEntry || source == kEditCommonPaletteEntry)
        this->m_pEntries = &m_vWork;
    // Kept so that the destructor releases the record this page was opened on, whatever
    // g_EditState names by then.
    m_lpRecord = g_EditState.*PlacesOf(kKind).edited;
}

template <class T, class Page>
cEntryBasicPage<T, Page>::~cEntryBasicPage()
{
    ReleaseEditedRecord(PlacesOf(kKind), m_lpRecord, m_vWork);
}

template <class T, class Page>
void cEntryBasicPage<T, Page>::DataToControls(const T* record)
{
    if (!record)
        return;
    T& copy = this->m_Entry;
    // The controls are bound to fields of this copy, so it is assigned and prepared first, then
    // bound; Reattach comes last and hands the new bindings to the controls. A null record leaves
    // all of it as it was.
    copy = *record;
    PrepareCopy(copy);
    this->BindInheritChecks();
    BindCondList(m_cgCondList, CondListOf(kKind), copy.m_vConds);
    m_cgName.m_Param.Set(1002, &copy.m_strName, 20, 1);
    BindOwn();
    if (copy.m_cInheritSource == INHERIT_COMMON || copy.m_cInheritSource == INHERIT_STAGE)
        BuildNumberedNames(m_vInheritNames, PaletteEntries(kKind, copy.m_cInheritSource));
    else
        m_vInheritNames.clear();
    this->Reattach();
}

template <class T, class Page>
void cEntryBasicPage<T, Page>::AttachOwn(int again)
{
    if (again) {
        this->ReattachCtrl(m_cgCondList);
        this->ReattachCtrl(m_cgName);
        return;
    }
    this->AddCtrl(m_cgCondList);
    this->AddCtrl(m_cgName);
}

template <class T, class Page>
void cEntryBasicPage<T, Page>::OnCreate(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCreate(wParam, lParam);
    this->Attach(0);
    SetCondListMenus(Conds(), CondListOf(kKind));
    // The copied conditions outlive the sheet: they are taken from g_CondClipboard here and put
    // back on WM_DESTROY, so a later sheet can paste them.
    Conds().m_vClipboard = g_CondClipboard;
    Conds().SetCurSel(0, 1);
    // These two sources have only the first inheritance choice, so both combos are locked.
    // OnInheritPaletteChanged later reads the palette combo's disabled state as that lock.
    if (this->m_nSource == kEditCommonPaletteEntry || this->m_nSource == kEditProjectDefault) {
        EnableCtrl(this->m_vCombos, kInheritPalette, 0);
        EnableCtrl(this->m_vEntryCombos, kInheritEntry, 0);
    }
    this->SetUpFrame();
    this->FillAll();
    UpdateGroups();
    RunHandlers();
    // Set last: until then OnCommand ignores the notifications that filling the controls raises.
    this->m_bInitialized = 1;
}

template <class T, class Page>
void cEntryBasicPage<T, Page>::RunHandlers()
{
    // The cast holds because Page is the class derived from this template; its handler table names
    // Page's own methods.
    this->RunHandlersOf(static_cast<Page&>(*this));
}

template <class T, class Page>
void cEntryBasicPage<T, Page>::UpdateGroups()
{
    this->UpdateInheritGroups();
    LockFixedControls();
}

template <class T, class Page>
void cEntryBasicPage<T, Page>::FillInheritNames(int palette)
{
    BuildNumberedNames(m_vInheritNames, PaletteEntries(kKind, palette));
    // A counter rather than a flag, so fills can nest. While it is above 0, OnCommand does not
    // treat the combo's notifications as the user's edits.
    ++this->m_nFilling;
    this->ReattachCtrl(this->m_vEntryCombos.At(0));
    // Rebuilding the names loses the combo's selection, so the stored entry is shown again from
    // the record.
    FindCtrl(this->m_vEntryCombos, kInheritEntry)->DataToCtrl();
    --this->m_nFilling;
}

template <class T, class Page>
void cEntryBasicPage<T, Page>::StepEntry(int step)
{
    if (!this->IsPaletteSource())
        return;
    cEntryPage<T>::StepEntry(step);
    // The condition list now belongs to another entry, so the old selection is dropped before the
    // groups and handlers are brought up to date.
    Conds().ResetSelection(0, 1);
    UpdateGroups();
    RunHandlers();
    FollowOperation();
}

template <class T, class Page>
void cEntryBasicPage<T, Page>::OnInheritPaletteChanged()
{
    // A value that is neither the common nor the stage palette counts as no inheritance.
    int palette = this->ComboValue(kInheritPalette);
    if (palette != INHERIT_COMMON && palette != INHERIT_STAGE)
        palette = INHERIT_NONE;
    if (palette == INHERIT_NONE) {
        EnableCtrl(this->m_vEntryCombos, kInheritEntry, 0);
        for (CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>& binding : this->m_vInheritChecks) {
            binding.m_Ctrl.SetCheck(0);
            binding.m_Ctrl.Enable(0);
        }
        UpdateGroups();
        // The other pages' flags go too.
        for (std::size_t i = 0; i < this->m_Entry.m_bbInherit.size(); ++i)
            this->m_Entry.m_bbInherit.At(int(i)) = 0;
        Page& page = static_cast<Page&>(*this);
        // The remaining handlers run so that dependent controls follow the cleared flags. Buttons
        // are left out because their handlers would carry out an action, and the palette combo
        // because its change is the one being handled.
        for (const ControlHandler<Page>& entry : page.m_vHandlers)
            if (entry.m_nType != kCtrlButton && entry.m_wId != kInheritPalette)
                (page.*entry.m_fnHandler)();
    } else {
        // A palette combo that OnCreate disabled keeps the entry combo disabled too, even though a
        // palette is set.
        const bool locked = !FindCtrl(this->m_vCombos, kInheritPalette)->IsEnabled();
        EnableCtrl(this->m_vEntryCombos, kInheritEntry, !locked);
        for (CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>& binding : this->m_vInheritChecks)
            binding.m_Ctrl.Enable(1);
        FillInheritNames(palette);
    }
    LockFixedInherit();
    this->SyncInherit();
    FollowOperation();
}

template <class T, class Page>
void cEntryBasicPage<T, Page>::OnInheritEntryChanged()
{
    this->SyncInherit();
    FollowOperation();
}

template <class T, class Page>
void cEntryBasicPage<T, Page>::OnCommand(WPARAM wParam, LPARAM lParam)
{
    DLG_CLASS::OnCommand(wParam, lParam);
    // The shared step stops the list's drawing until its RestoreSel, which every command ends
    // with: one that comes while the page fills itself too, or the list shows no rows.
    if (!this->m_bInitialized || this->m_nFilling) {
        Conds().RestoreSel();
        return;
    }
    // There are three outcomes: a refused command ends without being noted, kNone passes the
    // command on to the page, and any other result means the condition list has handled it, so it
    // is only noted.
    const CondCommand done = RunCondCommand(Conds(), m_lpEditor, DistanceAllowed(kKind), this->m_lpWndManager, wParam);
    if (done == CondCommand::kRefused) {
        Conds().RestoreSel();
        return;
    }
    if (done == CondCommand::kNone)
        RunPageCommand(wParam);
    Conds().RestoreSel();
    this->NoteCommand(wParam, lParam);
}

template <class T, class Page>
void cEntryBasicPage<T, Page>::RunPageCommand(WPARAM wParam)
{
    const WORD id = LOWORD(wParam);
    // Only a click can belong to an inheritance check; any other notification gives -1 and goes to
    // the handler table.
    const int row = HIWORD(wParam) == BN_CLICKED ? this->InheritRowOf(id) : -1;
    Page& page = static_cast<Page&>(*this);
    if (row >= 0) {
        // Values are synchronised only when the check is ticked. Unticking leaves the present
        // values in place as the entry's own starting point.
        if (this->Checked(id))
            this->SyncInherit();
        this->UpdateInheritGroup(row);
        LockFixedControls();
        RunHandlers();
    } else if (!RunControlHandler(page, page.m_vHandlers, wParam)) {
        // The condition list's menu is tried last, for commands that no control handler took.
        RunCondListMenu(Conds(), wParam);
    }
}

template <class T, class Page>
void cEntryBasicPage<T, Page>::Apply()
{
    // The controls are read only while this page is in front. A page left earlier has already gone
    // through LeavePage at PSN_KILLACTIVE, and m_hWnd is null for a page whose window was never
    // made.
    if (this->m_hWnd && this->m_lpPropSheet && this->m_lpPropSheet->GetCurPage() == this->m_nPageIndex)
        this->CtrlToDataAll();
    WriteBackEntry(PlacesOf(kKind), this->m_nSource, this->m_Entry, m_vWork);
}

template <class T, class Page>
int cEntryBasicPage<T, Page>::DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CONTEXTMENU:
        // These macros keep the sign of the screen coordinates, which are negative on a monitor
        // left of or above the primary one: 0xFFF6 is -10, not 65526.
        Conds().PopupAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 1;
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        const UINT code = header ? header->code : 0;
        if (code == UINT(PSN_SETACTIVE)) {
            // Refilled at every activation, since the entry may have changed while another page
            // was in front.
            this->FillAll();
            Conds().Refill();
            UpdateGroups();
            FollowOperation();
            RunHandlers();
            this->ShowEntryNumber();
        } else if (code == UINT(PSN_KILLACTIVE)) {
            this->LeavePage();
        } else if (code == UINT(PSN_APPLY) || code == UINT(PSN_RESET)) {
            // The page in front is remembered on Cancel as well as on OK and Apply, but only
            // PSN_APPLY writes the entry back.
            if (this->m_lpPropSheet)
                SheetPageSetting(kKind) = this->m_lpPropSheet->GetCurPage();
            if (code == UINT(PSN_APPLY))
                Apply();
        }
        break;
    }
    case WM_DESTROY:
        // Saved while the list still exists. The stage edit window is told only if it is still
        // there, as the sheet can be destroyed after it.
        g_CondClipboard = Conds().m_vClipboard;
        if (g_pStageEditWindow)
            TellEdited(kKind);
        break;
    default:
        break;
    }
    // All messages but WM_CONTEXTMENU go on to the base, including the notifications and
    // WM_DESTROY handled above.
    return this->DlgProcEndOnClose(hwnd, msg, wParam, lParam);
}

// The member bodies live in this source file, so the two pairings used by the program are
// instantiated here; a third record kind would need its own line and its own overloads of the
// helpers above.
template class cEntryBasicPage<cEdChara, cCharaBasicPage>;
template class cEntryBasicPage<cEdItem, cItemBasicPage>;
