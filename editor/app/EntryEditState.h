// The entry-editing state that the entry editors, the condition dialogs and the command dialogs
// share: the editor sheet created last of each kind, the clipboard of appearance conditions and
// the flows of an item's flow-change command while they are edited.
#pragma once

#include "base/CheckedVector.h"
#include "records/EdChara.h"
#include "records/EdCond.h"
#include "records/EdFlow.h"

class CTRL_CLASS;
class WND_CLASS;

// What the dialogs below an entry editor ask of it. The block editor, the character sheet and
// the item sheet derive from it.
class cEntrySheet {
public:
    virtual ~cEntrySheet() = default;
    // The page the sheet shows (0 the first); the block editor has one page.
    virtual int GetCurPage() = 0;
    // The condition list of the page shown, which a condition dialog opens over (for an item's
    // effect page: the behaviour page of its flow-change dialog); null when it has none.
    virtual CTRL_CLASS* GetCondList() = 0;
    // The command list of the behaviour page, which a command dialog opens over (for an item
    // sheet: the behaviour page of its flow-change dialog); null when it has none.
    virtual CTRL_CLASS* GetCommandList() { return nullptr; }
    // The page at whose place a command dialog opens when it has no list to open over:
    // a character sheet's behaviour page, an item sheet's effect page; null for none.
    virtual WND_CLASS* GetCommandPage() { return nullptr; }
    // True while an item sheet's effect page runs its item command palette.
    virtual bool IsItemCommandPaletteRunning() { return false; }
    // The character sheet: a page that is left hands its working copy (CharaPageIndex `page`) to
    // the other pages' copies. The other sheets have no character pages.
    virtual void SyncPages(const cEdChara& chara, int page) { (void)chara, (void)page; }
};

// CharaPageIndex: the pages of the character sheet, in order.
enum CharaPageIndex { kCharaPageBasic = 0, kCharaPageDisplay = 1, kCharaPageAbility = 2, kCharaPageBehaviour = 3 };

enum EntrySheetKind { kSheetBlock = 0, kSheetChara = 1, kSheetItem = 2 };

// Each pointer is null or names an open sheet: a sheet calls SetCurSheet when it is constructed
// (clearing the other two) and ClearCurSheet when it is destroyed. Not owned.
extern cEntrySheet* g_lpCurBlockSheet;
extern cEntrySheet* g_lpCurCharaSheet;
extern cEntrySheet* g_lpCurItemSheet;
void SetCurSheet(int kind, cEntrySheet* sheet);
// Clears the pointer that names the sheet; the others stay.
void ClearCurSheet(cEntrySheet* sheet);

// The appearance conditions copied in one entry editor and pasted in the next: a page loads it
// into its condition list's copy buffer when its window is created and stores the buffer back
// when it is destroyed. Empty at start; lives as long as the editor.
extern cCheckedVector<cEdCond> g_CondClipboard;

// Set by an item command's flow-change dialog while it runs the behaviour page over the
// command's flows, empty otherwise (m_pFlows null).
struct ItemFlowEditContext {
    cCheckedVector<cEdFlow>* m_pFlows = nullptr;  // the command's flow list; not owned
    int m_nOperation = 0;                         // the operation chosen in that dialog
    int m_nFlowId = 0;                            // the flow ID chosen there
};
extern ItemFlowEditContext g_ItemFlowEdit;
