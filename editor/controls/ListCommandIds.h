// The editing operations of a record list: their order, the command and popup ids that each list
// kind and editing mode gives them, and the keys that trigger them. Data only, no window calls.
#pragma once

#include <cstdint>

// The operations in the order of a list's seven command ids; the list's last-operation code uses
// the same numbers, with 7 for an edit in an item editor.
enum ListOp {
    kListCut = 0,
    kListCopy = 1,
    kListPaste = 2,
    kListAdd = 3,
    kListInsert = 4,
    kListClear = 5,
    kListDelete = 6,
    kListOpCount = 7,
    kListEdit = 7,
};

// Seven ids, one per operation in ListOp order; 0 = the operation is not offered.
struct ListIds {
    uint16_t m_wIds[kListOpCount];
};

// What a new list offers before its page chooses a kind: every operation.
extern const ListIds kDefaultCommandIds;
extern const ListIds kDefaultPopupIds;

// Editing mode 0: records are added and cleared (entry lists of the database pages); mode 1:
// inserted and deleted. List kinds 1 to 4 use separate id ranges, so that several lists of one
// window tell their commands apart. Null for a mode or kind outside the table.
const ListIds* ListCommandIdsOf(int mode, int kind);
const ListIds* ListPopupIdsOf(int mode, int kind);

// The accelerator table and popup menu resources that match a mode and kind, as the editor's
// lists use them: kind 1 mode 0 is table 105 with menu 112, kind 1 mode 1 table 108 with menu 115.
struct ListMenuSet {
    int m_nAccelTable;
    int m_nPopupMenu;
    int m_nMode;
    int m_nKind;
};
extern const ListMenuSet kEntryListMenus;  // kind 1, mode 0: add and clear
extern const ListMenuSet kItemListMenus;   // kind 1, mode 1: insert and delete

constexpr int kKeyDelete = 0x2E;  // VK_DELETE

// True when the key (a virtual-key code, letters in capitals) triggers the operation: Ctrl+X cut,
// Ctrl+C copy, Ctrl+V paste, Ctrl+I add and insert alike, Delete clear and delete alike (with or
// without Ctrl).
bool ListKeyMatches(int op, int key, int ctrlHeld);
