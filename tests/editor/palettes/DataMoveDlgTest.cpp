// The data-move dialog of a palette window in the running editor: its choices, and the entries it
// deletes, moves or copies within and between palettes.
#include "editor/palettes/DataMoveDlg.h"
#include "tests/editor/palettes/PaletteEntryFixture.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <vector>

namespace {
using namespace palette_entry;
} // namespace

// doctest runs the body from the top for each subcase, so each starts with a new editor and the
// ten entries s0..s9.
TEST_CASE("the data-move dialog")
{
    PaletteEditor editor;
    PaletteEditor::Fill(List(kPaletteStage), "s", 10);
    // Builds a new dialog for each call and returns its result: 1 after OK, 0 after Cancel.
    auto run = [](const std::function<void(DialogDriver&)>& drive) {
        cDataMoveDlg dialog(&Palette(kPaletteStage), &g_WndManager, &List(kPaletteStage), nullptr, nullptr,
                            kPaletteStage, kPaletteBlock, 0, 0);
        return RunModal(dialog, drive);
    };
    SUBCASE("削除 disables the destination, 移動 enables it again")
    {
        CHECK(run([](DialogDriver& d) {
                  CHECK(d.Items(kDataMoveOpCombo) == std::vector<std::string>{"移動", "コピー＆挿入", "削除"});
                  CHECK(d.Enabled(kDataMoveDestEdit));
                  // The rows are the operations: 0 moves, 1 copies and inserts, 2 deletes. Only
                  // deleting has no use for a destination.
                  d.Select(kDataMoveOpCombo, 2);
                  CHECK_FALSE(d.Enabled(kDataMoveDestEdit));
                  d.Select(kDataMoveOpCombo, 0);
                  CHECK(d.Enabled(kDataMoveDestEdit));
                  d.Click(1001);
              }) == 0);
    }
    SUBCASE("a range running backwards: OK closes with 1, the list as it was, the clipboard emptied, the stage marked")
    {
        // Puts entry 4 on the clipboard first; otherwise the pick state of 0 checked below would
        // hold without the dialog doing anything.
        Command(kPaletteStage, 4, 40143);
        CHECK(run([](DialogDriver& d) {
                  d.SetText(kDataMoveFromEdit, "5");
                  d.SetText(kDataMoveToEdit, "3");
                  d.Click(1000);
              }) == 1);
        // A backwards range is neither refused nor questioned: OK goes through, with the usual
        // effects on clipboard and stage.
        CHECK(editor.Asked().empty());
        CHECK(Names(kPaletteStage) ==
              std::vector<std::string>{"s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "s8", "s9"});
        CHECK(g_EditState.m_nPickState[0] == 0);
        CHECK(g_EditState.g_bStageModified == 1);
    }
    SUBCASE("OK moves 2..3 before 7, empties the clipboard and marks the stage")
    {
        Command(kPaletteStage, 4, 40143);
        CHECK(run([](DialogDriver& d) {
                  d.SetText(kDataMoveFromEdit, "2");
                  d.SetText(kDataMoveToEdit, "3");
                  // The destination counts in the list before the move. Taking out s2 and s3
                  // shifts s7 from 7 to 5, so the pair lands at 5 and 6, right before it.
                  d.SetText(kDataMoveDestEdit, "7");
                  d.Click(1000);
              }) == 1);
        CHECK(Names(kPaletteStage) ==
              std::vector<std::string>{"s0", "s1", "s4", "s5", "s6", "s2", "s3", "s7", "s8", "s9"});
        CHECK(g_EditState.m_nPickState[0] == 0);
        CHECK(g_EditState.g_bStageModified == 1);
    }
    SUBCASE("deleting 3..5 moves a selected 8 to the new last entry")
    {
        // Here the command also serves to select entry 8. Deleting three of ten entries leaves
        // 0..6, so 8 no longer exists and the selection becomes 6.
        Command(kPaletteStage, 8, 40143);
        CHECK(run([](DialogDriver& d) {
                  d.SetText(kDataMoveFromEdit, "3");
                  d.SetText(kDataMoveToEdit, "5");
                  d.Select(kDataMoveOpCombo, 2);
                  d.Click(1000);
              }) == 1);
        CHECK(Names(kPaletteStage) == std::vector<std::string>{"s0", "s1", "s2", "s6", "s7", "s8", "s9"});
        CHECK(g_EditState.m_nPatternFirst == 6);
    }
    SUBCASE("a single entry leaves nothing to move: OK is disabled")
    {
        // Only entry 0 is left, and that one can't be part of a range.
        List(kPaletteStage).resize(1);
        CHECK(run([](DialogDriver& d) {
                  CHECK_FALSE(d.Enabled(1000));
                  d.Click(1001);
              }) == 0);
    }
}
