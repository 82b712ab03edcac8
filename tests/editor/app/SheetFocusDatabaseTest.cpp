// editor.exe run as a program on a copy of the shipped project: in the database the page keys
// typed from a list, a push button, an edit, a combo or a check box take the focus to the page
// they show, and the keys typed next neither hang the editor nor change a page that is not shown
// (the character sheet and the system settings are in SheetFocusProgramTest.cpp).
#include "tests/editor/app/SheetFocusFixture.h"

#include <doctest/doctest.h>

namespace sheet_focus {

TEST_CASE("editor.exe: after each page key in the database the focus is on the page shown, and a letter, Space, Down and Tab neither hang the editor nor reach a hidden page")
{
    CheckPageKeys(SheetKind::Database, {{"the anime set list", 0, 1159},
                                        {"the push button 新規", 0, 1066},
                                        {"the anime's name", 1, 1002},
                                        {"the anime's picture choice", 1, 1254},
                                        {"the check box 巨大化を許可", 4, 1225}});
}

} // namespace sheet_focus
