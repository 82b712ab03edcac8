// The item editor's sheet.
#include "editor/palettes/ItemSheet.h"

#include "common/MessageBoxes.h"
#include "common/WndManager.h"
#include "editor/app/EditorGlobals.h"
#include "editor/flow/FlowPage.h"
#include "editor/palettes/EntrySheetOpen.h"
#include "editor/palettes/ItemBasicPage.h"
#include "editor/palettes/ItemEffectPage.h"
#include "records/EditConfig.h"

#include <new>

// Builds the item sheet and keeps its two pages in step. The constructor only registers the sheet
// and makes it the current one; Open must follow, as it creates the pages, ties them to the sheet
// and makes the window. Until then both page pointers are null, which SyncPages and the list
// getters allow for. The getters choose between the sheet's own page and the flow page that runs
// on top of it.
cItemDataSheet::cItemDataSheet(int modeless, WND_CLASS* owner, cWndManager* manager, cPropSheet** slot)
    : cPropSheet(modeless, owner, manager)
{
    m_lpRegistered = this;
    manager->AddSheet(this, slot);
    SetCurSheet(kSheetItem, this);
}

cItemDataSheet::~cItemDataSheet()
{
    // The window goes before the page objects that serve it.
    Destroy();
    DeleteDialog(m_lpEffect);
    DeleteDialog(m_lpBasic);
    ClearCurSheet(this);
}

bool cItemDataSheet::Open()
{
    m_lpBasic = new (std::nothrow) cItemBasicPage(m_lpOwner, m_lpWndManager);
    // The effect page takes m_pEntries from the basic page, so the basic page comes first. If
    // either allocation fails, m_lpEffect stays null and the one test below covers both.
    if (m_lpBasic)
        m_lpEffect = new (std::nothrow) cItemEffectPage(m_lpOwner, m_lpWndManager, m_lpBasic->m_pEntries);
    if (!m_lpEffect) {
        OutOfMemory();
        return false;
    }
    // The order gives the page numbers: basic 0, effect 1, as in ItemPageIndex.
    for (DLG_CLASS* page : {static_cast<DLG_CLASS*>(m_lpBasic), static_cast<DLG_CLASS*>(m_lpEffect)}) {
        page->m_lpPropSheet = this;
        m_vPages.push_back(page);
    }
    if (!Create())
        return false;
    SetWindowTextA(m_hWnd, "アイテムデータ");
    SetCurPage(g_EditConfig.m_nItemSheetPage);
    return true;
}

void cItemDataSheet::SyncPages(const cEdItem& item, int page)
{
    if (!m_lpEffect)
        return;
    // A copy first: the item may be one of the pages' own.
    const cEdItem copy = item;
    if (page == kItemPageBasic)
        m_lpEffect->DataToControls(&copy);
    else if (page == kItemPageEffect)
        m_lpBasic->DataToControls(&copy);
}

CTRL_CLASS* cItemDataSheet::GetCondList()
{
    // A flow page alone is not enough: it counts only while this sheet's effect page has its
    // palette open.
    if (cFlowPage::s_lpInstance && IsItemCommandPaletteRunning())
        return &cFlowPage::s_lpInstance->Conds();
    return m_lpBasic ? &m_lpBasic->Conds() : nullptr;
}

CTRL_CLASS* cItemDataSheet::GetCommandList()
{
    return cFlowPage::s_lpInstance && IsItemCommandPaletteRunning() ? &cFlowPage::s_lpInstance->Commands() : nullptr;
}

WND_CLASS* cItemDataSheet::GetCommandPage() { return m_lpEffect; }

bool cItemDataSheet::IsItemCommandPaletteRunning() { return m_lpEffect && m_lpEffect->m_lpPalette; }

void OpenItemEditor(WND_CLASS* owner, cPropSheet** slot) { OpenEntrySheet<cItemDataSheet>(KIND_ITEM, owner, slot); }
