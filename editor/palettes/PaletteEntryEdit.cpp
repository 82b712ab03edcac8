// The palette window's entry editing: popup menu 179 (cut, copy, paste, insert, delete, append)
// and menu 168 (number of entries, data move), with the follow-up that keeps the stage's
// inheritance, the clipboard and the selection consistent.
#include "editor/palettes/PaletteEntryEdit.h"

#include "common/InputDialogs.h"
#include "common/MessageBoxes.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"
#include "editor/app/StageEditWindow.h"
#include "editor/palettes/DataMove.h"
#include "editor/palettes/DataMoveDlg.h"
#include "editor/palettes/PaletteRefs.h"
#include "editor/palettes/PaletteWindow.h"
#include "records/EdPalette.h"
#include "records/EdPrjOption.h"
#include "records/EdStage.h"

#include <algorithm>
#include <new>

namespace {

// Carries out the popup and menu commands on the window's list. PreparePopup greys the items by
// PalettePopupOffers, and OnEntryCommand applies the same rule again before it acts. Operations
// that can shift entries first ask through ConfirmShift; then the list is changed, and
// AfterEntryChange renews inheritance, validation and the view. The clipboard and the selection
// live in g_EditState and are shared with the other palette windows, so InsertNew and DeleteEntry
// correct the clipboard index, and DeleteEntry the selection too, whenever entries move.
constexpr int kPopupCommands[] = {kPaletteEditEntry, kPaletteCut,          kPaletteCopy,
                                  kPalettePaste,     kPaletteInsertCopied, kPaletteInsertNew,
                                  kPaletteDelete,    kPaletteAppendCopied, kPaletteAppendNew};
// Counts the entries without entry 0, so a list set through the input box has at most 1000
// entries.
constexpr int kMaxCountInput = 999;

// The pointer only selects the overload and is not read, so the data() of an empty list will do.
// The slot comes back by reference because CopyToClipboard replaces its content.
boost::shared_ptr<cEdBlock>& ClipSlot(const cEdBlock*) { return g_EditState.m_spCopyBlock; }
boost::shared_ptr<cEdChara>& ClipSlot(const cEdChara*) { return g_EditState.m_spCopyChara; }
boost::shared_ptr<cEdItem>& ClipSlot(const cEdItem*) { return g_EditState.m_spCopyItem; }

const cEdBlock& DefaultEntry(const cEdBlock*) { return g_PrjOption.m_DefBlock; }
const cEdChara& DefaultEntry(const cEdChara*) { return g_PrjOption.m_DefChara; }
const cEdItem& DefaultEntry(const cEdItem*) { return g_PrjOption.m_DefItem; }

// Calls fn with the window's list, whichever kind it holds.
template <typename Fn>
void WithList(cPaletteWindow& window, Fn fn)
{
    // The constructor keeps only the pointer of the window's own kind. A generic fn is compiled
    // for all three list types, so its body must suit each of them.
    if (window.m_lpBlocks)
        fn(*window.m_lpBlocks);
    else if (window.m_lpCharas)
        fn(*window.m_lpCharas);
    else if (window.m_lpItems)
        fn(*window.m_lpItems);
}

// The stage's inheritance of a kind: with full, stage-palette entries and placed objects from
// the common palette and placed objects from the stage palette; else only the latter.
void ApplyStageInherit(int kind, bool full)
{
    switch (kind) {
    case kPaletteBlock: full ? g_Stage.ApplyInheritBlocks() : g_Stage.ApplyStageInheritBlocks(); break;
    case kPaletteChara: full ? g_Stage.ApplyInheritCharas() : g_Stage.ApplyStageInheritCharas(); break;
    case kPaletteItem: full ? g_Stage.ApplyInheritItems() : g_Stage.ApplyStageInheritItems(); break;
    default: break;
    }
}

void ValidateBothEntrySets()
{
    g_Stage.ValidateEntries(1);
    g_CommonPalette.ValidateEntries(1);
}

void MarkModified(int scope)
{
    if (scope == kPaletteCommon)
        g_EditState.g_bCommonPaletteModified = 1;
    else
        g_EditState.g_bStageModified = 1;
}

// m_nPickState[0] tells that an entry is in the clipboard, m_nPickState[1] that it was cut rather
// than copied.
bool ClipValid() { return g_EditState.m_nPickState[0] != 0; }
bool ClipCut() { return g_EditState.m_nPickState[1] != 0; }

} // namespace

void cPaletteWindow::PreparePopup(HMENU popup, int n)
{
    for (int command : kPopupCommands)
        EnableMenuItem(popup, UINT(command),
                       MF_BYCOMMAND | (PalettePopupOffers(command, n, ClipValid(), ClipCut()) ? MF_ENABLED : MF_GRAYED));
}

bool cPaletteWindow::OnEntryCommand(WORD id)
{
    const int count = GetEntryCount();
    // The selection is shared by both scopes, so it counts here only when it was made in this
    // window's scope. An index beyond the end becomes -1 too, and -1 is never offered.
    const int index = g_EditState.m_nPatternOrigin == m_bStage ? g_EditState.m_nPatternFirst : -1;
    const int n = index >= 0 && index < count ? index : -1;
    const bool offered = n >= 0 && PalettePopupOffers(id, n, ClipValid(), ClipCut());
    switch (id) {
    case kPaletteChangeCount: ChangeEntryCount(); return true;
    case kPaletteDataMove: RunDataMove(); return true;
    case kPaletteEditEntry:
        if (!offered)
            return true;
        OpenEntryEditor(n);
        ValidateBothEntrySets();
        g_EditState.ResetPattern();
        if (m_lpStageWindow)
            m_lpStageWindow->Draw();
        return true;
    case kPaletteCut:
    case kPaletteCopy:
        if (offered)
            CopyToClipboard(n, id == kPaletteCut);
        return true;
    case kPalettePaste:
        if (!offered)
            return true;
        // PasteOver does not mark the palette as modified, unlike InsertNew and DeleteEntry, so it
        // is done here.
        PasteOver(n);
        MarkModified(m_bStage);
        AfterEntryChange(true);
        return true;
    case kPaletteInsertNew:
        // The order matters: room is checked before the question, and the question comes before
        // the change, so a refusal at either step leaves the list as it was.
        if (offered && HasRoom() && ConfirmShift(n, -1, -1) && InsertNew(n) >= 0)
            AfterEntryChange(true);
        return true;
    case kPaletteDelete:
        if (!offered || !ConfirmShift(-1, m_bStage, n))
            return true;
        DeleteEntry(n);
        AfterEntryChange(true);
        return true;
    case kPaletteInsertCopied:
    case kPaletteAppendCopied: {
        // Appending needs no selected entry, only inserting does.
        if (!ClipValid() || (id == kPaletteInsertCopied && !offered) || !HasRoom())
            return true;
        const int at = id == kPaletteInsertCopied ? n : count;
        // The cut entry's place once the copy is in: behind the copy when it was at or after it.
        const int scope = g_EditState.m_nClipScope;
        // With entry 5 cut from this list, inserting at 3 gives 6 and inserting at 7 gives 5. A
        // cut from the partner's list keeps its index, since that list receives nothing.
        const int cutAt = g_EditState.m_nClipIndex + (scope == m_bStage && g_EditState.m_nClipIndex >= at ? 1 : 0);
        if (!ConfirmShift(at, ClipCut() ? scope : -1, ClipCut() ? cutAt : -1))
            return true;
        InsertCopied(at);
        AfterEntryChange(id == kPaletteInsertCopied);
        return true;
    }
    case kPaletteAppendNew:
        // An entry added at the end moves no other, so there is no question, and the selection
        // need not be picked again. InsertNew checks the room itself.
        if (InsertNew(count) >= 0)
            AfterEntryChange(false);
        return true;
    default: return false;
    }
}

int cPaletteWindow::CountOf(int scope) const
{
    // A missing partner window counts as an empty list, into which no reference can be counted.
    if (scope == m_bStage)
        return GetEntryCount();
    const cPaletteWindow* partner = Partner();
    return partner ? partner->GetEntryCount() : 0;
}

// Rehearses the operation on lists of indices and asks only if some reference would name another
// entry. The steps run as insert, delete, cut to length, so deleteAt is a position after the
// insertion. Inserting at 2 into four entries gives {0, 1, -1, 2, 3}: references to 2 and 3 are
// then counted, those to 0 and 1 are not.
bool cPaletteWindow::ConfirmShift(int insertAt, int deleteScope, int deleteAt, int keepCount)
{
    ListChange lists[2] = {UnchangedList(CountOf(kPaletteCommon)), UnchangedList(CountOf(kPaletteStage))};
    bool changed[2] = {false, false};
    std::vector<int>& own = lists[m_bStage].after;
    if (insertAt >= 0) {
        own.insert(own.begin() + std::min<size_t>(size_t(insertAt), own.size()), -1);
        changed[m_bStage] = true;
    }
    // A deleteScope of -1 stands for no deletion; the scope may also be the partner's, when a cut
    // entry moves between palettes.
    if ((deleteScope == 0 || deleteScope == 1) && deleteAt >= 0 && size_t(deleteAt) < lists[deleteScope].after.size()) {
        lists[deleteScope].after.erase(lists[deleteScope].after.begin() + deleteAt);
        changed[deleteScope] = true;
    }
    // A larger count only adds entries at the end, which shifts nothing.
    if (keepCount >= 0 && size_t(keepCount) < own.size()) {
        own.resize(size_t(keepCount));
        changed[m_bStage] = true;
    }
    // Null makes CountShiftedRefs pass over the references into that list.
    const ListChange* changes[2] = {changed[0] ? &lists[0] : nullptr, changed[1] ? &lists[1] : nullptr};
    const ShiftedRefs refs = CountShiftedRefs(g_CommonPalette, g_Stage, m_nKind, changes);
    if (refs.Total() == 0)
        return true;
    return MesBox(m_hWnd, ShiftedRefsQuestion(refs).c_str(), "確認", MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void cPaletteWindow::CopyToClipboard(int index, int cut)
{
    // Entry 0 never enters the clipboard.
    if (index < 1 || index >= GetEntryCount())
        return;
    WithList(*this, [&](auto& list) {
        auto& slot = ClipSlot(list.data());
        // The clipboard owns a copy, so deleting the original later does not touch it.
        slot.reset(new typename std::decay_t<decltype(list)>::value_type(list.At(index)));
    });
    g_EditState.m_nPickState[0] = 1;
    g_EditState.m_nPickState[1] = cut ? 1 : 0;
    // The place of origin is kept for the dotted frame and, after a cut, for deleting the
    // original.
    g_EditState.m_nClipScope = m_bStage;
    g_EditState.m_nClipIndex = index;
}

// Overwrites an entry with the clipboard's copy. Entry 0 is left alone, and nothing happens when
// the slot of this window's kind is empty. In the common palette the pasted entry loses its
// inheritance source whatever it was; in the stage palette it loses only INHERIT_STAGE.
void cPaletteWindow::PasteOver(int index)
{
    if (!ClipValid())
        return;
    WithList(*this, [&](auto& list) {
        const auto& slot = ClipSlot(list.data());
        const int at = std::min(index, int(list.size()) - 1);
        if (!slot || at < 1)
            return;
        auto& entry = list.At(at);
        entry = *slot;
        // An entry may not inherit from its own palette's entries by a number that meant
        // another palette where it came from.
        if (m_bStage == kPaletteCommon || entry.m_cInheritSource == INHERIT_STAGE)
            entry.m_cInheritSource = INHERIT_NONE;
    });
}

bool cPaletteWindow::HasRoom()
{
    // Moving a cut entry within one list needs the spare place as well, because the copy goes in
    // before the original is deleted: at 32767 entries it is refused.
    if (PaletteCanGrow(GetEntryCount(), 1))
        return true;
    ErrorBoxOnF(m_hWnd, "%s", kPaletteFullMessage);
    return false;
}

// Inserts the project's default entry and returns the place it took, or -1 when the list is full.
int cPaletteWindow::InsertNew(int index)
{
    if (!HasRoom())
        return -1;
    const int count = GetEntryCount();
    // The place is at least 1, so entry 0 stays first; an index equal to count appends.
    const int at = std::clamp(index, 1, count);
    WithList(*this, [&](auto& list) {
        InsertRecordAt(list, at, DefaultEntry(list.data()));
        // A new stage entry gets the default source with its own number as the index, so entry 7
        // refers to number 7. The size limit keeps that number within 16 bits.
        if (m_bStage == kPaletteStage)
            list.At(at).SetInheritSource(g_PrjOption.m_nDefInheritSource[SCOPE_STAGE_PALETTE][m_nKind], int16_t(at),
                                         g_PrjOption.DefInheritCheck(SCOPE_STAGE_PALETTE, m_nKind));
    });
    // The clipboard's original moved up with the rest: index 5 becomes 6 after an insertion at 3.
    // InsertCopied relies on this when it deletes the original.
    if (ClipValid() && g_EditState.m_nClipScope == m_bStage && g_EditState.m_nClipIndex >= at)
        ++g_EditState.m_nClipIndex;
    MarkModified(m_bStage);
    return at;
}

void cPaletteWindow::InsertCopied(int index)
{
    if (!ClipValid())
        return;
    // The copy goes in first and the original is deleted last. Within one list, InsertNew has by
    // then corrected m_nClipIndex, so the deletion below hits the original and not the copy.
    const int at = InsertNew(index);
    if (at < 0)
        return;
    PasteOver(at);
    if (!ClipCut())
        return;
    const int scope = g_EditState.m_nClipScope;
    cPaletteWindow* source = scope == m_bStage ? this : Partner();
    if (source) {
        source->DeleteEntry(g_EditState.m_nClipIndex);
        MarkModified(scope);
        // The caller refreshes only its own window through AfterEntryChange, so the partner is
        // brought up to date here.
        if (source != this) {
            source->UpdateScroll();
            source->Draw();
        }
    }
    g_EditState.ResetPattern();
}

void cPaletteWindow::DeleteEntry(int index)
{
    if (index < 1)
        return;
    bool erased = false;
    WithList(*this, [&](auto& list) { erased = list.Erase(unsigned(index)) != 0; });
    // Nothing was removed, so neither the modified flag nor the indices may change.
    if (!erased)
        return;
    MarkModified(m_bStage);
    // If the clipboard's original itself goes, its index names nothing any more and the state is
    // reset; an original behind it moves down by one.
    if (ClipValid() && g_EditState.m_nClipScope == m_bStage) {
        if (g_EditState.m_nClipIndex == index)
            g_EditState.ResetPattern();
        else if (g_EditState.m_nClipIndex > index)
            --g_EditState.m_nClipIndex;
    }
    int& selected = g_EditState.m_nPatternFirst;
    if (selected < 1 || g_EditState.m_nPatternOrigin != m_bStage || selected < index)
        return;
    // With entry 5 selected, deleting 3 selects 4, deleting 5 falls back to entry 0, and deleting
    // 7 never gets here.
    selected = selected == index ? 0 : selected - 1;
    ApplySelection();
}

void cPaletteWindow::AfterEntryChange(bool reselect)
{
    // Inheritance is renewed first, so that validation and drawing see the final entries.
    ApplyStageInherit(m_nKind, true);
    ValidateBothEntrySets();
    UpdateScroll();
    if (m_lpStageWindow)
        m_lpStageWindow->Draw();
    if (reselect)
        ApplySelection();
}

void cPaletteWindow::ChangeEntryCount()
{
    const int count = GetEntryCount();
    // The user sees the number without entry 0: 20 entries show as 19. The clamp keeps the start
    // value within what the box accepts, so a list of one entry shows 1.
    int value = std::clamp(count - 1, 1, kMaxCountInput);
    RECT window = {0, 0, 0, 0};
    if (m_hWnd)
        GetWindowRect(m_hWnd, &window);
    if (m_lpWndManager)
        m_lpWndManager->EnableAll(0);
    const int accepted = InputValue(this, m_lpWndManager, &value, 1, kMaxCountInput, "データ数", window.left, window.top);
    // The windows are enabled again before any return, cancelled input included.
    if (m_lpWndManager)
        m_lpWndManager->EnableAll(1);
    if (!accepted || !ConfirmShift(-1, -1, -1, value + 1))
        return;
    const int newCount = value + 1;
    WithList(*this, [&](auto& list) {
        // Shrinking drops entries from the end; growing fills up with copies of the default entry.
        list.resize(size_t(newCount), DefaultEntry(list.data()));
        if (m_bStage == kPaletteStage)
            for (int i = count; i < newCount; ++i)
                list.At(i).SetInheritSource(g_PrjOption.m_nDefInheritSource[SCOPE_STAGE_PALETTE][m_nKind], int16_t(i),
                                            g_PrjOption.DefInheritCheck(SCOPE_STAGE_PALETTE, m_nKind));
    });
    // A change in the common palette reaches stage entries and placed objects alike; one in the
    // stage palette reaches only the placed objects.
    ApplyStageInherit(m_nKind, m_bStage == kPaletteCommon);
    MarkModified(m_bStage);
    g_EditState.ResetPattern();
    ValidateBothEntrySets();
    UpdateScroll();
    if (m_lpStageWindow)
        m_lpStageWindow->Draw();
    ApplySelection();
}

void cPaletteWindow::RunDataMove()
{
    RECT window = {0, 0, 0, 0};
    if (m_hWnd)
        GetWindowRect(m_hWnd, &window);
    // The dialog gets the window's own list pointers, of which only the one of its kind is set.
    cDataMoveDlg* dialog = new (std::nothrow)
        cDataMoveDlg(this, m_lpWndManager, m_lpBlocks, m_lpCharas, m_lpItems, m_bStage, m_nKind, window.left, window.top);
    if (!dialog) {
        OutOfMemory();
        return;
    }
    ApplyStageInherit(m_nKind, true);
    // The pointer is set only while the dialog runs, and is cleared before the dialog is deleted.
    m_lpDataMoveDlg = dialog;
    dialog->DoModal(kRunDisableOthers);
    m_lpDataMoveDlg = nullptr;
    delete dialog;
    // The lists may have changed under the dialog, so the checks, the scroll range and the picked
    // pattern are renewed.
    ValidateBothEntrySets();
    UpdateScroll();
    if (m_lpStageWindow)
        m_lpStageWindow->Draw();
    ApplySelection();
}
