// The record list's window side under Wine: keys turned into commands, commands that act only
// while the list has the focus, popup commands, the accelerator table registered for the list
// box, and the subclass of the list box.
#include "tests/editor/controls/ListPages.h"
#include "tests/editor/controls/RecordFixture.h"
#include "tests/support/MessageBoxHook.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <vector>

namespace {
// The names count from zero: Sounds(3) holds s0, s1, s2, so a record's name tells its original
// index.
cCheckedVector<cEdSound> Sounds(int count) { return Named<cEdSound>(count, "s"); }

// Keeps the low word, which is the command id, and drops the notification code in the high word.
std::vector<WORD> CommandIds(const std::vector<WPARAM>& commands)
{
    std::vector<WORD> ids;
    for (WPARAM command : commands)
        ids.push_back(LOWORD(command));
    return ids;
}
}

TEST_CASE("keys send the commands of every slot they trigger; Ctrl+I with the default ids sends add and insert")
{
    struct Case {
        const char* name;
        WPARAM key;
        int ctrl;
        std::vector<WORD> sent;
    } cases[] = {
        {"Ctrl+I: add and insert", 'I', 1, {40002, 40033}},
        {"I alone: nothing", 'I', 0, {}},
        {"Delete: clear and delete", VK_DELETE, 0, {40008, 40032}},
        {"Ctrl+Delete: the same", VK_DELETE, 1, {40008, 40032}},
        {"Ctrl+X: cut", 'X', 1, {40009}},
        {"Ctrl+C: copy", 'C', 1, {40001}},
        {"Ctrl+V: paste", 'V', 1, {40007}},
        {"Ctrl+A: nothing", 'A', 1, {}},
    };
    // FilePage never calls SetMenus, so its list keeps the default ids. Its OnCommand only logs
    // the commands and does not hand them to the list, so no case changes the records for the next
    // one.
    cCheckedVector<std::string> files;
    cWndManager manager;
    FilePage page(files, &manager);
    OpenDialog open(page);
    for (const Case& c : cases) {
        CAPTURE(c.name);
        page.m_vCommands.clear();
        page.m_List.m_Ctrl.OnKey(c.key, 0, c.ctrl);
        CHECK(CommandIds(page.m_vCommands) == c.sent);
    }
}

TEST_CASE("a list acts on its commands only while it has the focus")
{
    cCheckedVector<cEdSound> database = Sounds(3);
    cWndManager manager;
    EntryPage<cEdSound> page(kSoundPage, kSoundListId, database, &manager);
    OpenDialog open(page);
    DialogDriver& d = open.Driver();
    // Puts the focus on another control of the page, so the same add command is first refused and
    // then, with the focus on the list, accepted.
    SetFocus(d.Item(1002));
    CHECK(page.List().OnCommand(MAKEWPARAM(40002, 0)) == 0);
    CHECK(page.m_vWork.size() == 3);
    SetFocus(page.List().m_hWnd);
    CHECK(page.List().OnCommand(MAKEWPARAM(40002, 0)) == 1);
    CHECK(page.m_vWork.size() == 4);
    CHECK(page.List().OnCommand(MAKEWPARAM(40041, 0)) == 0);  // a popup id is no command
    // The two id sets are separate in both directions: the add command's id means nothing to the
    // popup handler.
    CHECK(page.List().OnPopupCommand(MAKEWPARAM(40002, 0)) == 0);
}

TEST_CASE("a popup command after a right click acts on the row clicked")
{
    cCheckedVector<cEdSound> database = Sounds(4);
    cWndManager manager;
    EntryPage<cEdSound> page(kSoundPage, kSoundListId, database, &manager);
    OpenDialog open(page);
    DialogDriver& d = open.Driver();
    // The focus starts on another control, where the list would ignore its ordinary commands.
    SetFocus(d.Item(1002));
    RECT row;
    SendMessageA(page.List().m_hWnd, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    // The item rectangle is in the list's client coordinates, while WM_CONTEXTMENU carries a
    // screen position, so a point just inside the row is converted before it is sent.
    POINT point = {row.left + 4, row.top + 1};
    ClientToScreen(page.List().m_hWnd, &point);
    SendMessageA(page.m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(page.List().m_hWnd), MAKELPARAM(point.x, point.y));
    // The page records the menu and closes it at once, so nothing is picked from it and the test
    // sends the command itself.
    REQUIRE(page.m_vMenus.size() == 1);
    SendMessageA(page.m_hWnd, WM_COMMAND, MAKEWPARAM(40041, 0), 0);  // "データのクリア"
    CHECK(page.m_vWork[1].m_strName == "s1");
    CHECK(page.m_vWork[2].m_strName.empty());
    CHECK(page.List().m_nLastOp == kListClear);
}

TEST_CASE("SetMenus registers the accelerator table for the list box; a kind without ids changes nothing")
{
    cCheckedVector<cEdSound> database = Sounds(3);
    cWndManager manager;
    EntryPage<cEdSound> page(kSoundPage, kSoundListId, database, &manager);
    OpenDialog open(page);
    CTRL_LIST_CLASS<cEdSound>& list = page.List();
    REQUIRE(page.m_vAccel.size() == 1);
    CHECK(page.m_vAccel[0].m_hAccel != nullptr);
    // The table is bound to the list box's window, not to the page's.
    CHECK(page.m_vAccel[0].m_hTarget == list.m_hWnd);
    CHECK(list.m_hPopup != nullptr);

    MessageBoxAnswerer answerer(IDOK);
    // Copies of both id tables, taken before the refused calls, to show that those calls alter no
    // slot.
    ListIds before = list.m_CmdIds, popupBefore = list.m_PopupIds;
    // The last two arguments are mode and kind. Here mode 2 does not exist; in the next call kind
    // 5 does not.
    CHECK(list.SetMenus(108, 115, 2, 1) == 0);
    CHECK(list.SetMenus(108, 115, 1, 5) == 0);
    CHECK(std::equal(before.m_wIds, before.m_wIds + kListOpCount, list.m_CmdIds.m_wIds));
    CHECK(std::equal(popupBefore.m_wIds, popupBefore.m_wIds + kListOpCount, list.m_PopupIds.m_wIds));
    CHECK(answerer.Boxes().empty());  // the debug error box is silent in a normal run

    // Ids can also be given one by one: cut, copy and paste come first and delete last, and 0
    // fills the slots that get no id.
    list.SetAccelerators(110, 40019, 40012, 40017, 0, 0, 0, 40035);
    list.SetPopupMenu(116, 40103, 40104, 40105, 0, 0, 0, 40107);
    CHECK(list.m_CmdIds.m_wIds[kListDelete] == 40035);
    CHECK(list.m_PopupIds.m_wIds[kListCut] == 40103);
    // Cut is the first item of menu 116, so its id shows that the new popup has replaced the
    // earlier one.
    CHECK(GetMenuItemID(list.m_hPopup, 0) == 40103);
}

TEST_CASE("the list box is subclassed once per window, and again after its window was made anew")
{
    cCheckedVector<cEdSound> database = Sounds(3);
    cWndManager manager;
    EntryPage<cEdSound> page(kSoundPage, kSoundListId, database, &manager);
    CTRL_LIST_CLASS<cEdSound>& list = page.List();
    {
        OpenDialog open(page);
        // The property holds the address of the base class part, so the list is cast to that base
        // before the two are compared.
        CHECK(GetPropA(list.m_hWnd, "CTRL_LIST_CLASS") == static_cast<CTRL_LISTBASE_CLASS*>(&list));
        WNDPROC first = list.m_lpOldProc;
        REQUIRE(bool(first));
        // Subclassing twice would save the list's own window procedure as the old one, and passing
        // a message on would then call itself without end.
        list.Attach(&page, page.m_List.m_Param);  // attached again: not subclassed twice
        CHECK(bool(list.m_lpOldProc == first));
    }
    // The saved procedure is cleared with the window, so the next Attach takes the new window as
    // not yet subclassed.
    CHECK_FALSE(bool(list.m_lpOldProc));
    OpenDialog again(page);
    CHECK(GetPropA(list.m_hWnd, "CTRL_LIST_CLASS") == static_cast<CTRL_LISTBASE_CLASS*>(&list));
    CHECK(again.Driver().Items(kSoundListId).size() == 3);
}
