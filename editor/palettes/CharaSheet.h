// The character editor: the modeless sheet "キャラデータ" with its four pages (basic 140, display
// 200, ability 143 and the behaviour page 201), which edits a placed character, a stage or common
// palette entry or the project's default character.
#pragma once

#include "common/PropSheet.h"
#include "editor/app/EntryEditState.h"
#include "records/EdChara.h"

class cCharaBasicPage;
class cCharaDisplayPage;
class cCharaAbilityPage;
class cFlowPage;

// Every page edits its own copy of the character; a page that is left hands its copy to the
// other three (SyncPages), so the page that becomes current, and the basic page that writes back
// on OK or Apply, see the last edit. Construction registers the sheet with the window manager in
// the owner's slot, which the manager clears when it deletes the sheet after the user closed it;
// it becomes the current character sheet. UI thread only.
class cCharaDataSheet : public cPropSheet, public cEntrySheet {
public:
    cCharaDataSheet(int modeless, WND_CLASS* owner, cWndManager* manager, cPropSheet** slot);
    ~cCharaDataSheet() override;
    // Makes the four pages and the sheet window on the remembered page; false when it failed (told).
    bool Open();
    // The character into the copies of the pages other than `page` (CharaPageIndex); another
    // index does nothing.
    void SyncPages(const cEdChara& chara, int page) override;
    int GetCurPage() override { return cPropSheet::GetCurPage(); }
    // The basic page's appearance conditions, or on the behaviour page its flow's conditions.
    CTRL_CLASS* GetCondList() override;
    CTRL_CLASS* GetCommandList() override;
    WND_CLASS* GetCommandPage() override;

    cCharaBasicPage* m_lpBasic = nullptr;
    cCharaDisplayPage* m_lpDisplay = nullptr;
    cCharaAbilityPage* m_lpAbility = nullptr;
    cFlowPage* m_lpFlow = nullptr;
};

// What every opener does for a character: EntryEditSource and the record (for palettes the index,
// the selection of g_EditState) are set already; disables the registered windows, deletes the
// sheet in the slot and opens a new one there (OpenEntrySheet: one that does not open leaves
// nothing).
void OpenCharaEditor(WND_CLASS* owner, cPropSheet** slot);
