// cCharaPage: what the basic, display and ability pages of the character sheet share: the working
// copy, the inherit groups of the page, the computer-only controls, the "←"/"→" walk over the
// basic page's working list, handing the copy to the other pages when the page is left, and the
// preview.
#pragma once

#include "common/CheckCtrl.h"
#include "common/CtrlBinding.h"
#include "common/Dlg.h"
#include "editor/app/EntryEditState.h"
#include "editor/controls/ControlHandler.h"
#include "records/EdChara.h"

#include <commctrl.h>
#include <initializer_list>

// One inherit group of a page: its check and up to seven controls it locks (ended by 0).
struct CharaInheritRow {
    WORD check;
    WORD controls[7];
};

// A set of controls that exist for computer characters only (ended by 0).
struct CharaComputerSet {
    WORD controls[7];
};

// Where the inherit flags of a page start and how its groups and computer-only sets lie.
struct CharaPageLayout {
    int firstFlag;
    const CharaInheritRow* rows;
    int rowCount;
    const CharaComputerSet* sets;
    int setCount;
};

// Per page: the flags 0-8, 9-22 and 23-35 with their checks and locked controls.
extern const CharaPageLayout kCharaBasicLayout;
extern const CharaPageLayout kCharaDisplayLayout;
extern const CharaPageLayout kCharaAbilityLayout;

// A character loaded into a page: 37 inherit flags at least, and one flow at least, so that every
// character the sheet writes back has a flow (the record itself gains it only with OK or Apply).
void PrepareCharaCopy(cEdChara& chara);

// The page keeps its own copy of the whole character; every control is bound to the copy. The
// pages of one sheet share the palette list of the basic page (sources 1 and 2), which "←" and
// "→" walk. UI thread only.
class cCharaPage : public DLG_CLASS {
public:
    static constexpr UINT kPageChanged = WM_USER + 104;

    cCharaPage(WORD dialog, WND_CLASS* owner, cWndManager* manager, int pageIndex, const CharaPageLayout& layout,
               cCheckedVector<cEdChara>* entries);

    // Copies the character into the working copy and binds every control to it; attaches them
    // again once the window exists. Null changes nothing.
    virtual void DataToControls(const cEdChara* chara) = 0;
    // The entry editors' name for the same, used by StepEntry.
    void LoadEntry(cEdChara& chara) { DataToControls(&chara); }

    int m_nSource;                            // EntryEditSource when the page was made
    int m_nPageIndex;                         // CharaPageIndex
    const CharaPageLayout& m_Layout;
    cEdChara m_Entry;                         // the working copy
    cCheckedVector<cEdChara>* m_pEntries;     // the basic page's working list; null for sources 0 and 3
    cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<unsigned char>>> m_vInheritChecks;
    cCheckedVector<CtrlBinding<CTRL_PICTURE_CLASS>> m_vPictures;
    cCheckedVector<CtrlBinding<CTRL_BUTTON_CLASS>> m_vButtons;
    cCheckedVector<CtrlBinding<CTRL_PLAIN_CLASS>> m_vPlains;
    int m_nFilling = 0;                       // notifications while filling are not edits

protected:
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
    // computer character (operation 1), disabled for a player.
    void UpdateComputerOnly(int operation);
    // The page's checks enabled while the copy inherits from a palette.
    void EnableInheritChecks();
    // Controls into the copy, the inherited groups copied from the source entry, controls again.
    void SyncInherit();
    // The previous or next entry of the working list into this page.
    void StepEntry(int step);
    // PSN_KILLACTIVE: controls into the copy, which the sheet hands to the other pages.
    void LeavePage();
    // PSM_CHANGED to the sheet.
    void NotifyChanged();
    // Draws the character into every preview.
    void DrawPreviews(const cEdChara& shown);
};

// The display and ability pages alike: a click on an inherit check takes the group from the source
// entry when set and the page follows its copy again; showing the page refills it; leaving it hands
// the copy on; every edit tells the sheet. Page names its own handler table m_vHandlers and its
// Refresh (groups, computer-only set, inherit checks, handlers).
template <class Page>
class cCharaSidePage : public cCharaPage {
public:
    using cCharaPage::cCharaPage;

    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnCommand(wParam, lParam);
        const WORD id = LOWORD(wParam);
        if (!m_bInitialized || m_nFilling)
            return;
        Page& page = static_cast<Page&>(*this);
        const int row = HIWORD(wParam) == BN_CLICKED ? InheritRowOf(id) : -1;
        if (row >= 0) {
            if (Checked(id))
                SyncInherit();
            UpdateInheritGroup(row);
            UpdateComputerOnly(m_Entry.m_cOperation);
            EnableInheritChecks();
            ++m_nFilling;
            RunDataHandlers(page, page.m_vHandlers);
            --m_nFilling;
        }
        RunControlHandler(page, page.m_vHandlers, wParam);
        NotifyChanged();
    }

    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_NOTIFY) {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            const UINT code = header ? header->code : 0;
            if (code == UINT(PSN_SETACTIVE)) {
                FillAll();
                static_cast<Page&>(*this).Refresh();
                ShowEntryNumber();
            } else if (code == UINT(PSN_KILLACTIVE)) {
                LeavePage();
            }
        }
        return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
    }
};
