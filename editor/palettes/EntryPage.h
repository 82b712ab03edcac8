// cEntryPage: what the pages of the character and item sheets share: the working copy, the
// bindings by control class, the inherit groups of the page, the computer-only controls, the
// "←"/"→" walk over the basic page's working list, handing the copy to the other pages when the
// page is left, and the previews.
#pragma once

#include "common/CheckCtrl.h"
#include "common/CtrlBinding.h"
#include "common/Dlg.h"
#include "common/ValueEdit.h"
#include "editor/app/EntryEditState.h"
#include "editor/controls/ComboCtrl.h"
#include "editor/controls/ControlHandler.h"
#include "editor/flow/ConditionList.h"
#include "records/EdChara.h"
#include "records/EdItem.h"

#include <initializer_list>

// One inherit group of a page: its check and up to seven controls it locks (ended by 0).
struct EntryInheritRow {
    WORD check;
    WORD controls[7];
};

// A set of controls that exist for computer characters only (ended by 0).
struct EntryComputerSet {
    WORD controls[7];
};

// Where the inherit flags of a page start and how its groups and computer-only sets lie.
struct EntryPageLayout {
    int firstFlag;
    const EntryInheritRow* rows;
    int rowCount;
    const EntryComputerSet* sets;
    int setCount;
};

// The graphic controls of a block or item page follow the sheet (GraphicKind) chosen: a character
// sheet has frames 0..39, an own bitmap frames 0..239 and the numbers of the Bmp_CharaExc
// database (with one entry or none nothing to choose: the number is disabled) and no "一覧"; the
// other sheets have numbers 1..119 and no frames. The shown values are clamped at once.
void FitGraphicControls(int sheet, CTRL_EDITVAL_CLASS<short>& graphic, CTRL_EDITVAL_CLASS<short>& frame,
                        CTRL_CLASS& pick);
// An item loaded into a page: all its inherit flags (kItemInheritGroups) at least.
void PrepareItemCopy(cEdItem& item);
// Paste (40007, 40040) into an appearance-condition list whose copy buffer holds a distance
// condition: "「距離条件」の貼り付けはできません！" and true, so that nothing is pasted.
bool RefusesDistancePaste(WORD id, const cCheckedVector<cEdCond>& clipboard);

// The appearance-condition commands of a block, character or item page (wParam of WM_COMMAND):
// the list (1044) selected or double-clicked, "挿入" (1041, or the insert items of the list's
// menu), "編集" (1042), "削除" (1043); a distance condition's paste refused where distance is not
// allowed (the user told, nothing pasted). The palette lives in `editor` while it runs.
enum class CondCommand { kNone, kDone, kRefused };
CondCommand RunCondCommand(ConditionList& list, DLG_CLASS*& editor, int distanceAllowed, cWndManager* manager,
                           WPARAM wParam);
// The list's own commands (its accelerators and popup menu), the rows refilled after them; false
// when the command is none of them.
bool RunCondListMenu(ConditionList& list, WPARAM wParam);

// The page keeps its own copy of the whole record; every control is bound to the copy. The pages
// of one sheet share the palette list of the basic page (sources 1 and 2), which "←" and "→"
// walk. T is cEdChara or cEdItem (instantiated in EntryPage.cpp). UI thread only.
template <class T>
class cEntryPage : public DLG_CLASS {
public:
    cEntryPage(WORD dialog, WND_CLASS* owner, cWndManager* manager, int pageIndex, const EntryPageLayout& layout,
               cCheckedVector<T>* entries);

    // Copies the record into the working copy and binds every control to it; attaches them
    // again once the window exists. Null changes nothing.
    virtual void DataToControls(const T* record) = 0;
    // The entry editors' name for the same, used by StepEntry.
    void LoadEntry(T& record) { DataToControls(&record); }

    int m_nSource;                            // EntryEditSource when the page was made
    int m_nPageIndex;                         // the page's place in its sheet (0 the first)
    const EntryPageLayout& m_Layout;
    T m_Entry;                                // the working copy
    cCheckedVector<T>* m_pEntries;            // the basic page's working list; null for sources 0 and 3
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>> m_vInheritChecks;
    // The page's own bindings, by control class; a page leaves the classes it has none of empty.
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>> m_vChecks;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<char>>> m_vCombos;
    cCheckedVector<CtrlBinding<CTRL_COMBO_CLASS<short>>> m_vEntryCombos;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<unsigned char>>> m_vByteValues;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<short>>> m_vValues;
    cCheckedVector<CtrlBinding<CTRL_PICTURE_CLASS>> m_vPictures;
    cCheckedVector<CtrlBinding<CTRL_BUTTON_CLASS>> m_vButtons;
    cCheckedVector<CtrlBinding<CTRL_PLAIN_CLASS>> m_vPlains;
    int m_nFilling = 0;                       // notifications while filling are not edits

protected:
    // Adds every binding to the dialog (again 0, in OnCreate) or attaches the bound ones to the
    // working copy once more (again 1): the inherit checks, the page's other bindings
    // (AttachOwn), then the common classes; pictures, buttons and the number only the first time.
    void Attach(int again);
    // The bindings the common classes do not hold, attached or reattached like them.
    virtual void AttachOwn(int /*again*/) {}
    // After the copy was bound anew: the controls attached to it again, once the window exists.
    void Reattach();
    // The choice shown in char combo `id` (its data, read unsigned); 0 when the page has none.
    int ComboValue(WORD id);
    // Every data handler of the page's table (all but buttons), as notifications that are not edits.
    template <class Page>
    void RunHandlersOf(Page& page)
    {
        ++m_nFilling;
        RunDataHandlers(page, page.m_vHandlers);
        --m_nFilling;
    }

    // The inherit checks bound to the page's flags of the working copy.
    void BindInheritChecks();
    // Buttons "←" "→", the number label and the previews (ids in the order given).
    void BindFrame(std::initializer_list<WORD> buttons, std::initializer_list<WORD> previews);
    // Hides picture 1006, shows "No.%d" for palette entries, else hides the number and arrows.
    void SetUpFrame();
    void ShowEntryNumber();
    bool IsPaletteSource() const;

    void FillAll();
    int Checked(WORD id);
    void EnableId(WORD id, int enable);
    bool IsEnabledId(WORD id);
    // Row of the inherit check `id`, -1 when it is none of the page's.
    int InheritRowOf(WORD id) const;
    // Group `row`'s controls enabled while its check is clear.
    void UpdateInheritGroup(int row);
    void UpdateInheritGroups();
    // Each computer-only set, unless the group of its first control is inherited: enabled for a
    // computer character (operation 1), disabled for a player. Items have none.
    void UpdateComputerOnly(int operation);
    // The page's checks enabled while the copy inherits from a palette.
    void EnableInheritChecks();
    // Controls into the copy, the inherited groups copied from the source entry, controls again.
    void SyncInherit();
    // The previous or next entry of the working list into this page.
    void StepEntry(int step);
    // PSN_KILLACTIVE: controls into the copy, which the sheet hands to the other pages.
    void LeavePage();
    // Draws the record into every preview.
    void DrawPreviews(const T& shown);
};

extern template class cEntryPage<cEdChara>;
extern template class cEntryPage<cEdItem>;
