// The character sheet's pages on the shared entry-page frame: the inherit layouts of the basic,
// display and ability pages, and the frame of the display and ability pages.
#pragma once

#include "editor/controls/ControlHandler.h"
#include "editor/palettes/EntryPage.h"

#include <commctrl.h>

using CharaInheritRow = EntryInheritRow;
using CharaComputerSet = EntryComputerSet;
using CharaPageLayout = EntryPageLayout;

// Per page: the flags 0-8, 9-22 and 23-35 with their checks and locked controls.
extern const CharaPageLayout kCharaBasicLayout;
extern const CharaPageLayout kCharaDisplayLayout;
extern const CharaPageLayout kCharaAbilityLayout;

// A character loaded into a page: 37 inherit flags at least, and one flow at least, so that every
// character the sheet writes back has a flow (the record itself gains it only with OK or Apply).
void PrepareCharaCopy(cEdChara& chara);

using cCharaPage = cEntryPage<cEdChara>;

// The display and ability pages alike: loading a character binds the page's controls (Page::Bind,
// with the lists they show) to its prepared copy; a click on an inherit check takes the group from
// the source entry when set and the page follows its copy again; "←" and "→" walk the basic page's
// list; showing the page refills it; leaving it hands the copy on; every command ends with
// NoteCommand, which tells the sheet of an edit. Page names its own handler table m_vHandlers.
template <class Page>
class cCharaSidePage : public cCharaPage {
public:
    using cCharaPage::cCharaPage;

    void DataToControls(const cEdChara* chara) override
    {
        if (!chara)
            return;
        m_Entry = *chara;
        PrepareCharaCopy(m_Entry);
        static_cast<Page&>(*this).Bind();
        Reattach();
    }

    void OnCreate(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnCreate(wParam, lParam);
        Attach(0);
        SetUpFrame();
        FillAll();
        Refresh();
        m_bInitialized = 1;
    }

    // Handlers of the pages' tables.
    void OnPrev() { StepEntry(-1); }
    void OnNext() { StepEntry(1); }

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
            RunHandlersOf(page);
        }
        RunControlHandler(page, page.m_vHandlers, wParam);
        NoteCommand(wParam, lParam);
    }

    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_NOTIFY) {
            const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
            const UINT code = header ? header->code : 0;
            if (code == UINT(PSN_SETACTIVE)) {
                FillAll();
                Refresh();
                ShowEntryNumber();
            } else if (code == UINT(PSN_KILLACTIVE)) {
                LeavePage();
            }
        }
        return DlgProcEndOnClose(hwnd, msg, wParam, lParam);
    }

private:
    // Groups, computer-only sets, inherit checks, then the handlers: the page follows its copy.
    // The computer-only update enables whole sets; the handlers that run after it restore their
    // own rules.
    void Refresh()
    {
        UpdateInheritGroups();
        UpdateComputerOnly(m_Entry.m_cOperation);
        EnableInheritChecks();
        RunHandlersOf(static_cast<Page&>(*this));
    }

    void StepEntry(int step)
    {
        if (!IsPaletteSource())
            return;
        cCharaPage::StepEntry(step);
        Refresh();
    }
};
