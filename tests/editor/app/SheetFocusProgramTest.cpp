// editor.exe run as a program on a copy of the shipped project: in the character sheet and the
// system settings the page keys typed from an edit, a check box, a push button, a list, a combo or
// the tab strip take the focus to the page they show, and the keys typed next neither hang the
// editor nor change a page that is not shown (the database: SheetFocusDatabaseTest.cpp).
#include "tests/editor/app/SheetFocusFixture.h"

#include <doctest/doctest.h>

namespace sheet_focus {

TEST_CASE("editor.exe: after each page key in the character sheet the focus is on the page shown, and a letter, Space, Down and Tab neither hang the editor nor reach a hidden page")
{
    CheckPageKeys(SheetKind::Chara, {{"the name box", 0, 1002},
                                     {"the check box facing right", 0, 1052},
                                     {"the push button to the next entry", 0, 1022},
                                     {"the operation choice", 0, 1256},
                                     {"the flow list", 3, 1082}});
}

TEST_CASE("editor.exe: after each page key in the system settings the focus is on the page shown, and a letter, Space, Down and Tab neither hang the editor nor reach a hidden page")
{
    CheckPageKeys(SheetKind::System, {{"the game title", 0, 1317},
                                      {"a check box of the first page", 0, 1318},
                                      {"the font choice", 0, 1454},
                                      {"a button of the menu texts page", 3, 1374},
                                      {"the tab strip", 2, 0}});
}

} // namespace sheet_focus
