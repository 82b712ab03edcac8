// The character editor's sheet.
#include "editor/palettes/CharaSheet.h"

#include "common/MessageBoxes.h"
#include "common/WndManager.h"
#include "editor/app/EditorGlobals.h"
#include "editor/app/StageEditState.h"
#include "editor/flow/FlowPage.h"
#include "editor/palettes/CharaAbilityPage.h"
#include "editor/palettes/CharaBasicPage.h"
#include "editor/palettes/CharaDisplayPage.h"
#include "editor/palettes/EntrySheetOpen.h"
#include "records/EditConfig.h"

#include <new>

// Builds the sheet's four pages around one entry list and keeps their separate copies of the
// character in step. The constructor registers the sheet and makes it current, so Open has to
// follow before there are pages or a window. SyncPages then carries an edit from one page to the
// others, and the getters give callers the lists of whichever page applies, or null while the
// pages are not there.
cCharaDataSheet::cCharaDataSheet(int modeless, WND_CLASS* owner, cWndManager* manager, cPropSheet** slot)
    : cPropSheet(modeless, owner, manager)
{
    m_lpRegistered = this;
    manager->AddSheet(this, slot);
    SetCurSheet(kSheetChara, this);
}

cCharaDataSheet::~cCharaDataSheet()
{
    // The window goes before the pages it shows. The basic page goes last because the other three
    // were given the entry list pointer read from it.
    Destroy();
    DeleteDialog(m_lpFlow);
    DeleteDialog(m_lpAbility);
    DeleteDialog(m_lpDisplay);
    DeleteDialog(m_lpBasic);
    ClearCurSheet(this);
}

bool cCharaDataSheet::Open()
{
    m_lpBasic = new (std::nothrow) cCharaBasicPage(m_lpOwner, m_lpWndManager);
    // Each page is made only if the one before it was, so the basic page must come first to supply
    // the list, and testing m_lpFlow alone later tells whether all four exist.
    cCheckedVector<cEdChara>* entries = m_lpBasic ? m_lpBasic->m_pEntries : nullptr;
    if (m_lpBasic)
        m_lpDisplay = new (std::nothrow) cCharaDisplayPage(m_lpOwner, m_lpWndManager, entries);
    if (m_lpDisplay)
        m_lpAbility = new (std::nothrow) cCharaAbilityPage(m_lpOwner, m_lpWndManager, entries);
    if (m_lpAbility)
        m_lpFlow = new (std::nothrow)
            cFlowPage(m_lpOwner, 0, m_lpWndManager, kFlowPageChara, entries, entries ? &g_EditState.m_nPatternFirst : nullptr);
    if (!m_lpFlow) {
        OutOfMemory();
        return false;
    }
    // Page 4 of a sheet: its keys and popup menus act while the sheet shows it.
    m_lpFlow->m_nWndKind = kWndKindSheetPage;
    for (DLG_CLASS* page : {static_cast<DLG_CLASS*>(m_lpBasic), static_cast<DLG_CLASS*>(m_lpDisplay),
                            static_cast<DLG_CLASS*>(m_lpAbility), static_cast<DLG_CLASS*>(m_lpFlow)}) {
        page->m_lpPropSheet = this;
        m_vPages.push_back(page);
    }
    if (!Create())
        return false;
    SetWindowTextA(m_hWnd, "キャラデータ");
    SetCurPage(g_EditConfig.m_nCharaSheetPage);
    return true;
}

void cCharaDataSheet::SyncPages(const cEdChara& chara, int page)
{
    // m_lpFlow is the last page made, so its presence vouches for the other three used below.
    if (page < kCharaPageBasic || page > kCharaPageBehaviour || !m_lpFlow)
        return;
    // A copy first: the character may be one of the pages' own.
    cEdChara copy = chara;
    if (page != kCharaPageBasic)
        m_lpBasic->DataToControls(&copy);
    if (page != kCharaPageDisplay)
        m_lpDisplay->DataToControls(&copy);
    if (page != kCharaPageAbility)
        m_lpAbility->DataToControls(&copy);
    if (page != kCharaPageBehaviour)
        m_lpFlow->DataToControls(&copy);
}

CTRL_CLASS* cCharaDataSheet::GetCondList()
{
    // The display and ability pages have no branch here and get the basic page's conditions.
    if (GetCurPage() == kCharaPageBehaviour && m_lpFlow)
        return &m_lpFlow->Conds();
    return m_lpBasic ? &m_lpBasic->Conds() : nullptr;
}

CTRL_CLASS* cCharaDataSheet::GetCommandList() { return m_lpFlow ? &m_lpFlow->Commands() : nullptr; }

WND_CLASS* cCharaDataSheet::GetCommandPage() { return m_lpFlow; }

void OpenCharaEditor(WND_CLASS* owner, cPropSheet** slot) { OpenEntrySheet<cCharaDataSheet>(KIND_CHARA, owner, slot); }
