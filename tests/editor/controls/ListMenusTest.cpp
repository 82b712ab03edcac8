// The record lists' accelerator tables and popup menus as the editor's resource script builds
// them, against the keys, ids and texts the lists are specified with; and the lists' own id
// tables against those resources.
#include "editor/controls/ListCommandIds.h"

#include <windows.h>

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {
// One accelerator: ctrl is 1 or 0, key a virtual key code, command the id it sends. The ordering
// serves only to sort both sides before comparing, so the order of entries in the resource does
// not matter.
struct Key {
    int ctrl;
    WORD key;
    WORD command;
    bool operator<(const Key& o) const { return std::tie(ctrl, key, command) < std::tie(o.ctrl, o.key, o.command); }
    bool operator==(const Key& o) const { return ctrl == o.ctrl && key == o.key && command == o.command; }
};

// The virtual key code of a letter is its uppercase ASCII code, so the letter must be given in
// upper case.
Key Ctrl(char key, WORD command) { return {1, WORD(key), command}; }
Key Plain(WORD key, WORD command) { return {0, key, command}; }

struct Table {
    int id;
    std::vector<Key> keys;
};

const Table kTables[] = {
    {105, {Ctrl('C', 40001), Ctrl('D', 40162), Ctrl('G', 40133), Ctrl('I', 40002), Ctrl('N', 40003), Ctrl('O', 40004),
           Ctrl('S', 40005), Ctrl('T', 40006), Ctrl('V', 40007), Plain(VK_DELETE, 40008), Plain(VK_F5, 40165),
           Plain(VK_SPACE, 40163), Ctrl('X', 40009), Ctrl('Y', 40010), Ctrl('Z', 40011)}},
    {106, {Ctrl('C', 40012), Ctrl('G', 40153), Ctrl('I', 40013), Ctrl('N', 40014), Ctrl('O', 40015), Ctrl('S', 40016),
           Ctrl('T', 40154), Ctrl('V', 40017), Plain(VK_DELETE, 40018), Ctrl('X', 40019), Ctrl('Y', 40020),
           Ctrl('Z', 40021)}},
    {107, {Ctrl('C', 40022), Ctrl('G', 40155), Ctrl('I', 40023), Ctrl('N', 40024), Ctrl('O', 40025), Ctrl('S', 40026),
           Ctrl('T', 40156), Ctrl('V', 40027), Plain(VK_DELETE, 40028), Ctrl('X', 40029), Ctrl('Y', 40030),
           Ctrl('Z', 40031)}},
    {108, {Ctrl('C', 40001), Ctrl('G', 40133), Ctrl('I', 40033), Ctrl('N', 40003), Ctrl('O', 40004), Ctrl('S', 40005),
           Ctrl('T', 40006), Ctrl('V', 40007), Plain(VK_DELETE, 40032), Ctrl('X', 40009), Ctrl('Y', 40010),
           Ctrl('Z', 40011)}},
    {109, {Ctrl('C', 40022), Ctrl('I', 40036), Ctrl('N', 40024), Ctrl('O', 40025), Ctrl('S', 40026), Ctrl('V', 40027),
           Plain(VK_DELETE, 40037), Ctrl('X', 40029), Ctrl('Y', 40030), Ctrl('Z', 40031)}},
    {110, {Ctrl('C', 40012), Ctrl('I', 40034), Ctrl('N', 40014), Ctrl('O', 40015), Ctrl('S', 40016), Ctrl('V', 40017),
           Plain(VK_DELETE, 40035), Ctrl('X', 40019), Ctrl('Y', 40020), Ctrl('Z', 40021)}},
    {111, {Ctrl('C', 40091), Ctrl('G', 40158), Ctrl('I', 40092), Ctrl('N', 40093), Ctrl('O', 40094), Ctrl('S', 40095),
           Ctrl('T', 40157), Ctrl('V', 40096), Plain(VK_DELETE, 40097), Ctrl('X', 40098), Ctrl('Y', 40099),
           Ctrl('Z', 40100)}},
    {112, {Ctrl('C', 40091), Ctrl('I', 40101), Ctrl('N', 40093), Ctrl('O', 40094), Ctrl('S', 40095), Ctrl('V', 40096),
           Plain(VK_DELETE, 40102), Ctrl('X', 40098), Ctrl('Y', 40099), Ctrl('Z', 40100)}},
};

// A menu item: its id and text; id 0 with no text is a separator.
struct Item {
    WORD id;
    std::string text;
    bool operator==(const Item& o) const { return id == o.id && text == o.text; }
};
// LoadPopup yields exactly this pair for a separator, so the separators' places are compared along
// with the items.
const Item kSeparator = {0, ""};

// The menu of a list whose records can be cleared but not removed: five entries, one of them a
// separator.
std::vector<Item> ClearMenu(WORD cut, WORD copy, WORD paste, WORD clear)
{
    return {{cut, "切り取り"}, {copy, "コピー"}, {paste, "貼り付け"}, kSeparator, {clear, "データのクリア"}};
}
// The menu of a list that can grow and shrink: seven entries, two of them separators.
std::vector<Item> InsertMenu(WORD cut, WORD copy, WORD paste, WORD insert, WORD del)
{
    return {{cut, "切り取り"}, {copy, "コピー"}, {paste, "貼り付け"}, kSeparator, {insert, "新規挿入"}, kSeparator, {del, "削除"}};
}

struct Menu {
    int id;
    std::vector<Item> items;
};

// Menu ids and accelerator table ids are separate resource types, so 112 can name one of each.
// Menus 112 and 115 share the ids for cut, copy and paste and part only at clear, insert and
// delete.
const Menu kMenus[] = {
    {112, ClearMenu(40038, 40039, 40040, 40041)},
    {113, ClearMenu(40103, 40104, 40105, 40113)},
    {114, ClearMenu(40108, 40109, 40110, 40114)},
    {176, ClearMenu(40115, 40116, 40117, 40118)},
    {115, InsertMenu(40038, 40039, 40040, 40042, 40043)},
    {116, InsertMenu(40103, 40104, 40105, 40106, 40107)},
    {117, InsertMenu(40108, 40109, 40110, 40111, 40112)},
    {177, InsertMenu(40115, 40116, 40117, 40119, 40120)},
};

// Returns the table's entries sorted, or nothing if the table is not in the test program's
// resources, which then fails the comparison with the expected keys.
std::vector<Key> LoadKeys(int id)
{
    HACCEL table = LoadAcceleratorsA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
    std::vector<Key> keys;
    if (!table)
        return keys;
    // Without a buffer the call only returns the number of entries, which sizes the vector for the
    // second call.
    int count = CopyAcceleratorTableA(table, nullptr, 0);
    std::vector<ACCEL> entries(std::size_t(count > 0 ? count : 0));
    CopyAcceleratorTableA(table, entries.data(), count);
    for (const ACCEL& entry : entries) {
        // Every entry must be a virtual key without Shift or Alt. Ctrl is left out of the mask
        // because it is carried in Key::ctrl: an entry with FVIRTKEY and FCONTROL still masks down
        // to FVIRTKEY.
        CHECK_MESSAGE((entry.fVirt & (FVIRTKEY | FSHIFT | FALT)) == FVIRTKEY, "table " << id << " key " << entry.key);
        keys.push_back({(entry.fVirt & FCONTROL) ? 1 : 0, entry.key, entry.cmd});
    }
    std::sort(keys.begin(), keys.end());
    return keys;
}

// The items of the first submenu; its title through `title`.
std::vector<Item> LoadPopup(int id, std::string& title)
{
    std::vector<Item> items;
    // If the menu is missing, the result and the title stay empty and the caller's comparisons
    // fail.
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
    if (!menu)
        return items;
    char text[64] = "";
    GetMenuStringA(menu, 0, text, sizeof text, MF_BYPOSITION);
    title = text;
    // The resource holds a single top-level entry, the popup itself, so submenu 0 is all there is
    // to read.
    CHECK(GetMenuItemCount(menu) == 1);
    HMENU popup = GetSubMenu(menu, 0);
    // If the first entry opens no submenu, popup is null and the loop does not run.
    for (int i = 0; popup && i < GetMenuItemCount(popup); ++i) {
        // Cleared on each pass because a separator has no text, and the text of the item before it
        // must not be left in the buffer.
        text[0] = '\0';
        GetMenuStringA(popup, UINT(i), text, sizeof text, MF_BYPOSITION);
        // GetMenuItemID returns -1 for an item that opens a submenu. It is stored as 0, but its
        // text still keeps it from passing for a separator.
        UINT itemId = GetMenuItemID(popup, i);
        items.push_back({WORD(itemId == UINT(-1) ? 0 : itemId), text});
    }
    // A menu loaded this way belongs to no window, so it has to be destroyed here; its submenu
    // goes with it.
    DestroyMenu(menu);
    return items;
}

bool Holds(const std::vector<WORD>& present, WORD id) { return std::find(present.begin(), present.end(), id) != present.end(); }
}

TEST_CASE("each accelerator table of the lists loads with its keys")
{
    for (const Table& table : kTables) {
        CAPTURE(table.id);
        // The expected keys are constant and listed in the order of the resource, so a copy is
        // sorted to match LoadKeys.
        std::vector<Key> expected = table.keys;
        std::sort(expected.begin(), expected.end());
        CHECK(LoadKeys(table.id) == expected);
    }
}

TEST_CASE("each popup menu of the lists is one popup \"メニュー\" with its items, texts and separators")
{
    for (const Menu& menu : kMenus) {
        CAPTURE(menu.id);
        std::string title;
        CHECK(LoadPopup(menu.id, title) == menu.items);
        CHECK(title == "メニュー");
    }
}

TEST_CASE("the ids a list takes for each kind and mode are in that kind's table and menu")
{
    // Pairs each mode and kind with its resources. Mode 0 goes with the clear menus and mode 1
    // with the insert menus. The table numbers do not rise with the kind: kind 2 takes 106 and
    // 110, kind 3 takes 107 and 109, as their shared copy and paste ids show.
    struct Resources {
        int mode, kind, table, menu;
    } sets[] = {
        {0, 1, 105, 112}, {1, 1, 108, 115}, {0, 2, 106, 113}, {1, 2, 110, 116},
        {0, 3, 107, 114}, {1, 3, 109, 117}, {0, 4, 111, 176}, {1, 4, 112, 177},
    };
    for (const Resources& r : sets) {
        CAPTURE(r.mode);
        CAPTURE(r.kind);
        std::vector<WORD> commands, popupIds;
        for (const Key& key : LoadKeys(r.table))
            commands.push_back(key.command);
        std::string title;
        for (const Item& item : LoadPopup(r.menu, title))
            popupIds.push_back(item.id);
        const ListIds* ids = ListCommandIdsOf(r.mode, r.kind);
        const ListIds* popup = ListPopupIdsOf(r.mode, r.kind);
        // Both tables are dereferenced in the loop below, so a missing one has to end the test
        // here.
        REQUIRE(ids);
        REQUIRE(popup);
        for (int op = 0; op < kListOpCount; ++op) {
            CAPTURE(op);
            // An id of 0 means that the list has no command for this operation. The check runs one
            // way only: a key such as Ctrl+D with 40162 in table 105 may exist without the list
            // using it.
            if (ids->m_wIds[op])
                CHECK(Holds(commands, ids->m_wIds[op]));
            if (popup->m_wIds[op])
                CHECK(Holds(popupIds, popup->m_wIds[op]));
        }
    }
    // Modes run from 0 to 1 and kinds from 1 to 4; a value just outside either range gives null
    // and not a neighbour's ids.
    CHECK(ListCommandIdsOf(2, 1) == nullptr);
    CHECK(ListPopupIdsOf(0, 5) == nullptr);
}
