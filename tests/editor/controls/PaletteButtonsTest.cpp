// The palettes' button entries: Set stores the fields and empties the dialog cell.
#include "editor/controls/PaletteButtons.h"

#include "base/CheckedVector.h"

#include <doctest/doctest.h>

// Set receives the address of a dialog pointer, keeps that address in the entry and writes null
// through it, so the made-up pointer is gone right after the call. Entry 0 is left untouched to
// show its zero defaults.
TEST_CASE("palette button entries empty their cell; entry 0 stays empty")
{
    DLG_CLASS* cell = reinterpret_cast<DLG_CLASS*>(0x1234);  // an open dialog's pointer, never used
    cCheckedVector<CmdPaletteButton> commands;
    commands.Resize(3, CmdPaletteButton());
    commands.At(1).Set(1300, 209, &cell, 0, 1);
    CHECK(cell == nullptr);
    CHECK(commands.At(1).m_wButtonId == 1300);
    CHECK(commands.At(1).m_wDialogId == 209);
    CHECK(commands.At(1).m_ppDialog == &cell);
    CHECK(commands.At(1).m_bShown == 1);
    CHECK(commands.At(0).m_wButtonId == 0);
    CHECK(commands.At(0).m_ppDialog == nullptr);
    // A null cell address is accepted too, and a last argument of 0 leaves the entry not shown.
    commands.At(2).Set(1301, 224, nullptr, 0, 0);
    CHECK(commands.At(2).m_bShown == 0);

    cell = reinterpret_cast<DLG_CLASS*>(0x5678);
    CondPaletteButton condition;
    condition.Set(1267, 196, &cell, 0);
    CHECK(cell == nullptr);
    CHECK(condition.m_wDialogId == 196);
}
