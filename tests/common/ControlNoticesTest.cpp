// The notices of the standard controls that can tell of a value changed, told apart from those
// that tell of the focus moving or a list opening or closing, where the same code means both for
// different classes.
#include "common/ControlNotices.h"

#include <doctest/doctest.h>

#include <string>

// Feeds IsEditNotice a table of window class, notice code and expected answer, then one call
// outside the table. Class and code have to be judged together: 4 is a focus notice for ListBox
// and ComboBox and gives false, while the same 4 from a Static gives true. The table also fixes
// the default: a class that is not known counts as an edit, so a notice is dropped only where it
// is known to carry no value. Class names match in any letter case, as BUTTON with 6 and button
// with 0 show.
TEST_CASE("edit notices are told by class and code; the focus, a list dropped, closed or left and a row opened are none")
{
    const struct Case {
        const char* controlClass;
        unsigned code;
        bool edit;
        const char* meaning;
    } cases[] = {
        {"Edit", 0x0100, false, "a text box takes the focus"},
        {"Edit", 0x0200, false, "a text box loses the focus"},
        {"Edit", 0x0400, true, "a text box's text is updated"},
        {"Edit", 0x0300, true, "a text box's text changed"},
        {"Edit", 0x0601, false, "a text box scrolled sideways"},
        {"ListBox", 4, false, "a list takes the focus"},
        {"ListBox", 5, false, "a list loses the focus"},
        {"ListBox", 1, true, "a list's selection changed"},
        {"ListBox", 2, false, "a list's row opened with a double click: an action, no value"},
        {"ListBox", 3, false, "a list's selection is cancelled (a combo box's code for the focus)"},
        {"ComboBox", 3, false, "a combo box takes the focus"},
        {"ComboBox", 4, false, "a combo box loses the focus (a list's code for taking it)"},
        {"ComboBox", 7, false, "a combo box's list drops down"},
        {"ComboBox", 8, false, "a combo box's list closes up"},
        {"ComboBox", 9, false, "a combo box's list is closed on a choice (its change comes as 1)"},
        {"ComboBox", 10, false, "a combo box's list is closed without a choice"},
        {"ComboBox", 1, true, "a combo box's choice changes"},
        {"ComboBox", 5, true, "a combo box's text changed (a list's code for losing the focus)"},
        {"ComboBox", 6, true, "a combo box's text is updated"},
        {"Button", 6, false, "a button takes the focus"},
        {"Button", 7, false, "a button loses the focus"},
        {"Button", 2, false, "a button is highlighted as it is pressed"},
        {"Button", 0, true, "a button is clicked"},
        {"BUTTON", 6, false, "the class name in another case"},
        {"button", 0, true, "a click, the class name in another case"},
        {"Static", 4, true, "a class the table does not know"},
        {"", 0x0100, true, "a command without a control (a menu or an accelerator)"},
    };
    for (const Case& c : cases) {
        // The row's meaning is printed with a failure, which would otherwise show two booleans and
        // no hint of the row. CHECK lets the remaining rows run after a failing one.
        CAPTURE(std::string(c.meaning));
        CHECK(IsEditNotice(c.controlClass, c.code) == c.edit);
    }
    // A null class name is valid input and takes the default, true, even with 4, which a list or a
    // combo box would turn into false.
    CHECK(IsEditNotice(nullptr, 4));
}
