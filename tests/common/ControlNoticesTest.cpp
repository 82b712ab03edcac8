// The notices of the standard controls that tell of the focus moving, told apart from the notices
// that tell of a value changed, where the same code means both for different classes.
#include "common/ControlNotices.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("focus notices are told by class and code; a change, a click or another class's code is none")
{
    const struct Case {
        const char* controlClass;
        unsigned code;
        bool focus;
        const char* meaning;
    } cases[] = {
        {"Edit", 0x0100, true, "a text box takes the focus"},
        {"Edit", 0x0200, true, "a text box loses the focus"},
        {"Edit", 0x0400, false, "a text box's text is updated"},
        {"Edit", 0x0300, false, "a text box's text changed"},
        {"ListBox", 4, true, "a list takes the focus"},
        {"ListBox", 5, true, "a list loses the focus"},
        {"ListBox", 1, false, "a list's selection changes"},
        {"ListBox", 3, false, "a list's selection is cancelled (a combo box's code for the focus)"},
        {"ComboBox", 3, true, "a combo box takes the focus"},
        {"ComboBox", 4, true, "a combo box loses the focus (a list's code for taking it)"},
        {"ComboBox", 7, true, "a combo box's list drops down"},
        {"ComboBox", 8, true, "a combo box's list closes up"},
        {"ComboBox", 1, false, "a combo box's choice changes"},
        {"ComboBox", 5, false, "a combo box's text changed (a list's code for losing the focus)"},
        {"Button", 6, true, "a button takes the focus"},
        {"Button", 7, true, "a button loses the focus"},
        {"Button", 0, false, "a button is clicked"},
        {"BUTTON", 6, true, "the class name in another case"},
        {"Static", 4, false, "a class without focus notices"},
        {"", 0x0100, false, "a command without a control (a menu or an accelerator)"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.meaning));
        CHECK(IsFocusNotice(c.controlClass, c.code) == c.focus);
    }
    CHECK_FALSE(IsFocusNotice(nullptr, 4));
}
