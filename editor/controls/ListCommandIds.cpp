// The id tables of the record lists' editing operations.
#include "editor/controls/ListCommandIds.h"

const ListIds kDefaultCommandIds = {{40009, 40001, 40007, 40002, 40033, 40008, 40032}};
// The add entry is 0, so this popup starts without an add command although the command ids above
// have one.
const ListIds kDefaultPopupIds = {{40038, 40039, 40040, 0, 40042, 40041, 40043}};

const ListMenuSet kEntryListMenus = {105, 112, 0, 1};
const ListMenuSet kItemListMenus = {108, 115, 1, 1};

namespace {
constexpr int kKindCount = 4;

// [mode][kind - 1]
const ListIds kCommandIds[2][kKindCount] = {
    {
        {{40009, 40001, 40007, 40002, 0, 40008, 0}},
        {{40019, 40012, 40017, 40013, 0, 40018, 0}},
        {{40029, 40022, 40027, 40023, 0, 40028, 0}},
        {{40098, 40091, 40096, 40092, 0, 40097, 0}},
    },
    {
        {{40009, 40001, 40007, 0, 40033, 0, 40032}},
        {{40019, 40012, 40017, 0, 40034, 0, 40035}},
        {{40029, 40022, 40027, 0, 40036, 0, 40037}},
        {{40098, 40091, 40096, 0, 40101, 0, 40102}},
    },
};

// Add is 0 in both modes: mode 0 offers clear here, mode 1 insert and delete. A row's ids must
// stay in ListOp order.
const ListIds kPopupIds[2][kKindCount] = {
    {
        {{40038, 40039, 40040, 0, 0, 40041, 0}},
        {{40103, 40104, 40105, 0, 0, 40113, 0}},
        {{40108, 40109, 40110, 0, 0, 40114, 0}},
        {{40115, 40116, 40117, 0, 0, 40118, 0}},
    },
    {
        {{40038, 40039, 40040, 0, 40042, 0, 40043}},
        {{40103, 40104, 40105, 0, 40106, 0, 40107}},
        {{40108, 40109, 40110, 0, 40111, 0, 40112}},
        {{40115, 40116, 40117, 0, 40119, 0, 40120}},
    },
};

// Must pass before a table is indexed: kinds count from 1, so kind 4 reads entry 3 and kind 0
// would read entry -1.
bool InTable(int mode, int kind) { return mode >= 0 && mode <= 1 && kind >= 1 && kind <= kKindCount; }

struct ListKey {
    int key;
    bool needsCtrl;
};
// Add and insert share a key, as do clear and delete; a mode's table gives only one of each pair
// an id, so one command is sent.
const ListKey kKeys[kListOpCount] = {
    {'X', true}, {'C', true}, {'V', true}, {'I', true}, {'I', true}, {kKeyDelete, false}, {kKeyDelete, false},
};
}

const ListIds* ListCommandIdsOf(int mode, int kind) { return InTable(mode, kind) ? &kCommandIds[mode][kind - 1] : nullptr; }

const ListIds* ListPopupIdsOf(int mode, int kind) { return InTable(mode, kind) ? &kPopupIds[mode][kind - 1] : nullptr; }

bool ListKeyMatches(int op, int key, int ctrlHeld)
{
    // kListEdit equals kListOpCount, so an edit has no key.
    if (op < 0 || op >= kListOpCount)
        return false;
    return kKeys[op].key == key && (ctrlHeld || !kKeys[op].needsCtrl);
}
