// A palette window's entries shifting in the running editor: deletion with the clipboard and the
// selection following, the number of entries with the limit of a list, and the question before
// references shift.
#include "tests/editor/palettes/PaletteEntryFixture.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {
using namespace palette_entry;
} // namespace

TEST_CASE("deleting moves the selection and the clipboard with the entries after it")
{
    PaletteEditor editor;
    SUBCASE("the selected entry: entry 0 becomes the selection and the pattern")
    {
        // After the deletion s4 sits at index 3, yet the selection goes to entry 0 and not to the
        // entry that slid into the gap.
        Command(kPaletteStage, 3, 40145);
        CHECK(Names(kPaletteStage) == std::vector<std::string>{"s0", "s1", "s2", "s4", "s5", "s6", "s7"});
        CHECK(g_EditState.m_nPatternFirst == 0);
        CHECK(g_EditState.m_vBlockPattern.At(0).m_strName == "s0");
    }
    SUBCASE("an entry before the selection: the same entry stays selected")
    {
        Command(kPaletteStage, 5, 40143);
        // DeleteEntry is called directly because Command would first click entry 2 and so move the
        // selection. Entry s5 goes from index 5 to 4, and the selection and the clipboard index
        // must both follow it.
        Palette(kPaletteStage).DeleteEntry(2);
        CHECK(g_EditState.m_nPatternFirst == 4);
        CHECK(g_EditState.m_vBlockPattern.At(0).m_strName == "s5");
        CHECK(g_EditState.m_nClipIndex == 4);
    }
    SUBCASE("the copied entry: the clipboard empties")
    {
        Command(kPaletteStage, 5, 40143);
        // s6 now has index 5, so a clipboard that kept its index would offer a different entry
        // from the one copied.
        Palette(kPaletteStage).DeleteEntry(5);
        CHECK(g_EditState.m_nPickState[0] == 0);
    }
}

TEST_CASE("the number of entries follows the value asked for; a list stops at 32767 entries")
{
    PaletteEditor editor;
    // The value typed is the last index, so the list gets one entry more: "999" makes 1000. The
    // rounds shrink, grow and shrink the same list.
    for (const auto& [value, count] : {std::pair<const char*, size_t>{"1", 2}, {"999", 1000}, {"12", 13}}) {
        CAPTURE(value);
        // The dialog handler puts this text into the number input when it opens, so it must be set
        // before the command.
        editor.typed = value;
        Command(kPaletteStage, 1, 40088);
        fixture::Pump();
        CHECK(List(kPaletteStage).size() == count);
        CHECK(g_EditState.g_bStageModified == 1);
    }
    // The first round left two entries, so entry 12 was created by the growth to 1000 and carries
    // the default block's name.
    CHECK(List(kPaletteStage).At(12).m_strName == g_PrjOption.m_DefBlock.m_strName);

    List(kPaletteStage).resize(kMaxPaletteEntries);
    // Earlier boxes are dropped so that the count below covers just the two refused insertions.
    editor.boxes.Clear();
    Command(kPaletteStage, 1, 40152);
    Command(kPaletteStage, 1, 40146);
    CHECK(List(kPaletteStage).size() == size_t(kMaxPaletteEntries));
    const std::vector<AnsweredBox> asked = editor.Asked();
    REQUIRE(asked.size() == 2);
    CHECK(asked[0].text == kPaletteFullMessage);
    CHECK(asked[1].text == kPaletteFullMessage);
}

TEST_CASE("before entries shift under references the user is asked, and No changes nothing")
{
    PaletteEditor editor;
    // This is the one reference that the common palette's changes can shift: stage 1 inherits from
    // common 5.
    List(kPaletteStage).At(1).m_cInheritSource = 1;
    List(kPaletteStage).At(1).m_sInheritIndex = 5;
    editor.confirm = IDNO;
    Command(kPaletteCommon, 3, 40145);
    CHECK(Names(kPaletteCommon).size() == 8);
    REQUIRE(editor.Asked().size() == 1);
    CHECK(editor.Asked()[0].text.find("・ステージパレットの継承元：1 件") != std::string::npos);

    editor.boxes.Clear();
    // Entry 6 lies after the referenced 5, so nothing shifts and no question comes, although the
    // answer is still set to No.
    Command(kPaletteCommon, 6, 40145);
    CHECK(editor.Asked().empty());
    CHECK(Names(kPaletteCommon).size() == 7);

    editor.confirm = IDYES;
    Command(kPaletteCommon, 2, 40146);
    CHECK(editor.Asked().size() == 1);
    CHECK(Names(kPaletteCommon).size() == 8);
    // Yes lets the insertion go ahead but does not renumber the reference: index 5 now names the
    // entry that was at 4.
    CHECK(List(kPaletteStage).At(1).m_sInheritIndex == 5);
}
