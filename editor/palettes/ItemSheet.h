// The item editor: the modeless sheet "アイテムデータ" with its basic page (202) and effect page
// (203), which edits a placed item, a stage or common palette entry or the project's default item.
#pragma once

#include "common/PropSheet.h"
#include "editor/app/EntryEditState.h"
#include "records/EdItem.h"

class cItemBasicPage;
class cItemEffectPage;

// ItemPageIndex: the pages of the item sheet, in order.
enum ItemPageIndex { kItemPageBasic = 0, kItemPageEffect = 1 };

// Each page edits its own copy of the item; a page that is left hands its copy to the other
// (SyncPages), and the basic page writes back on OK or Apply. Construction registers the sheet
// with the window manager in the owner's slot, which the manager clears when it deletes the sheet
// after the user closed it; it becomes the current item sheet. UI thread only.
class cItemDataSheet : public cPropSheet, public cEntrySheet {
public:
    cItemDataSheet(int modeless, WND_CLASS* owner, cWndManager* manager, cPropSheet** slot);
    ~cItemDataSheet() override;
    // Makes the two pages and the sheet window on the remembered page; false when it failed (told).
    bool Open();
    using cEntrySheet::SyncPages;
    // The item into the copy of the page other than `page` (ItemPageIndex); another index does
    // nothing.
    void SyncPages(const cEdItem& item, int page);
    int GetCurPage() override { return cPropSheet::GetCurPage(); }
    // The basic page's appearance conditions; while the effect page runs the behaviour page of a
    // flow change, that page's flow conditions.
    CTRL_CLASS* GetCondList() override;
    // The behaviour page of a flow change while it runs; null otherwise.
    CTRL_CLASS* GetCommandList() override;
    WND_CLASS* GetCommandPage() override;
    bool IsItemCommandPaletteRunning() override;

    cItemBasicPage* m_lpBasic = nullptr;
    cItemEffectPage* m_lpEffect = nullptr;
};

// What every opener does for an item: EntryEditSource and g_EditState.m_pEditItem (for palettes
// the index, the selection of g_EditState) are set already; disables the registered windows,
// deletes the sheet in the slot and opens a new one there (OpenEntrySheet: one that does not open
// leaves nothing). The project options page opens it with source 3 on the project's default item.
void OpenItemEditor(WND_CLASS* owner, cPropSheet** slot);
