// cEntryBasicPage: what the first pages of the character and item sheets share: the inherit
// palette and entry, the name and the appearance conditions. It owns the working list of the
// palette's entries, writes the edited entry back on OK or Apply and keeps the condition clipboard.
#pragma once

#include "common/CtrlBinding.h"
#include "editor/flow/ConditionList.h"
#include "editor/palettes/EntryPage.h"

#include <string>

// T is cEdChara or cEdItem; Page is the page made from it, whose handler table m_vHandlers names
// the shared handlers below with its own (instantiated in EntryBasicPage.cpp for cCharaBasicPage
// and cItemBasicPage). One instance at a time. UI thread only.
template <class T, class Page>
class cEntryBasicPage : public cEntryPage<T> {
public:
    enum : WORD { kInheritPalette = 1268, kInheritEntry = 1269 };

    // The inherit palettes the source offers and, for a palette entry, the working list; the
    // record the page is opened on. Page binds the record when its table and frame are made.
    cEntryBasicPage(WORD dialog, WND_CLASS* owner, cWndManager* manager, int pageIndex,
                    const EntryPageLayout& layout);
    // Forgets the edited record where it pointed to the page's record or into the working list.
    ~cEntryBasicPage() override;
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override;
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCreate(WPARAM wParam, LPARAM lParam) override;

    void DataToControls(const T* record) override;
    // The working copy written back as EntryEditSource asks (the other pages' controls were
    // handed over when those pages were left).
    void Apply();

    // Handlers of the pages' tables.
    void OnPrev() { StepEntry(-1); }
    void OnNext() { StepEntry(1); }
    void OnInheritPaletteChanged();
    void OnInheritEntryChanged();

    ConditionList& Conds() { return m_cgCondList.m_Ctrl; }

    T* m_lpRecord = nullptr;                   // the record the page was opened on
    cCheckedVector<T> m_vWork;                 // the palette list's copy (sources 1 and 2)
    cCheckedVector<std::string> m_vInheritNames;
    cCheckedVector<std::string> m_vInheritPaletteItems;
    CtrlBinding<ConditionList> m_cgCondList;
    CtrlBinding<CTRL_EDIT_CLASS> m_cgName;
    DLG_CLASS* m_lpEditor = nullptr;           // the condition palette, while it runs

protected:
    // The page's bindings beyond the inherit checks, conditions and name, to the working copy.
    virtual void BindOwn() = 0;
    // Controls the source never lets the page edit, disabled again after the groups were updated.
    virtual void LockFixedControls() {}
    // The same for the inherit checks, after the inherit palette changed.
    virtual void LockFixedInherit() {}
    // The enables that follow the copy's operation (a character's computer-only controls).
    virtual void FollowOperation() {}

    void RunHandlers();
    void UpdateGroups();

private:
    // Picks the overloads of the record kind.
    static constexpr const T* kKind = nullptr;

    void AttachOwn(int again) override;
    void FillInheritNames(int palette);
    void StepEntry(int step);
    // A command that is no condition command: an inherit check clicked, a handler of the table or
    // the condition list's own commands.
    void RunPageCommand(WPARAM wParam);
};

class cCharaBasicPage;
class cItemBasicPage;
extern template class cEntryBasicPage<cEdChara, cCharaBasicPage>;
extern template class cEntryBasicPage<cEdItem, cItemBasicPage>;
