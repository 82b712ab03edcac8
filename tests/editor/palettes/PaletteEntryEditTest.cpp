// A palette window's entry editing in the running editor: the items popup 179 offers, paste with
// its inheritance rules, and a cut moved within and between palettes.
#include "tests/editor/palettes/PaletteEntryFixture.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

using namespace palette_entry;

// The popup's items that are not greyed when it opens over entry n.
std::vector<WORD> Offered(cPaletteWindow& window, int n)
{
    // The popup is the first submenu of the window's menu, and its items are read there without
    // the menu being shown.
    HMENU popup = GetSubMenu(window.m_hPopupMenu, 0);
    REQUIRE(popup);
    // PreparePopup sets the grey states for entry n, so it has to run before any state is read.
    window.PreparePopup(popup, n);
    std::vector<WORD> offered;
    // The result follows the order of this list, so expected vectors must name their ids in the
    // same order. GetMenuState gives -1 for an id the popup lacks, which has both flag bits set,
    // so a missing item counts as not offered.
    for (WORD id : {40141, 40142, 40143, 40144, 40147, 40146, 40145, 40151, 40152})
        if (!(GetMenuState(popup, id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)))
            offered.push_back(id);
    return offered;
}

} // namespace

TEST_CASE("popup 179 offers by the entry under the cursor and the clipboard")
{
    PaletteEditor editor;
    // Its items in order, 0 for a separator: the clipboard's three, then the insertions and deletion.
    HMENU popup = GetSubMenu(Palette(kPaletteStage).m_hPopupMenu, 0);
    REQUIRE(popup);
    std::vector<UINT> order;
    // Positions are used here because separators have no command id to look them up by. The &
    // binds tighter than the ?:, so the test is on the separator bit alone.
    for (int i = 0; i < GetMenuItemCount(popup); ++i)
        order.push_back(GetMenuState(popup, UINT(i), MF_BYPOSITION) & MF_SEPARATOR ? 0u : GetMenuItemID(popup, i));
    CHECK(order == std::vector<UINT>{40141, 0, 40142, 40143, 40144, 0, 40147, 40146, 40145, 40151, 40152});

    const std::vector<WORD> all = {40141, 40142, 40143, 40144, 40147, 40146, 40145, 40151, 40152};
    const struct {
        const char* name;
        WORD clipCommand;  // 0: the clipboard stays empty
        int n;
        std::vector<WORD> offered;
    } cases[] = {
        {"entry 0 with an empty clipboard", 0, 0, {40152}},
        {"entry 0 with a copy", 40143, 0, {40151, 40152}},
        {"entry 4 with an empty clipboard", 0, 4, {40141, 40142, 40143, 40146, 40145, 40152}},
        {"entry 4 with a copy", 40143, 4, all},
        {"entry 4 after a cut: no paste", 40142, 4, {40141, 40142, 40143, 40147, 40146, 40145, 40151, 40152}},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        // Without this reset the copy made for one case would still be on the clipboard in the
        // next: "entry 4 with an empty clipboard" runs right after a case that copies.
        g_EditState.ResetPattern();
        // The copy or cut is made on entry 2, which is not the entry the popup opens over in any
        // case.
        if (c.clipCommand)
            Command(kPaletteStage, 2, c.clipCommand);
        CHECK(Offered(Palette(kPaletteStage), c.n) == c.offered);
    }
}

TEST_CASE("a pasted entry takes no inheritance from its new palette by a number meant for another")
{
    PaletteEditor editor;
    // Entries 2 and 3 both inherit from index 1 and differ in the source alone: 2 stands for the
    // stage palette, 1 for the common one. A difference in the pasted result therefore comes from
    // the source.
    List(kPaletteStage).At(2).m_cInheritSource = 2;
    List(kPaletteStage).At(2).m_sInheritIndex = 1;
    List(kPaletteStage).At(3).m_cInheritSource = 1;
    List(kPaletteStage).At(3).m_sInheritIndex = 1;
    const struct {
        const char* name;
        int fromScope, from, toScope, to;
        // The source expected in the pasted entry, 0 being no inheritance. Source 1 survives a
        // paste within the stage palette, but is dropped when the entry goes into the common
        // palette.
        int wantSource;
    } cases[] = {
        {"common 3 over stage 5", kPaletteCommon, 3, kPaletteStage, 5, 0},
        {"stage 2 (from the stage) over stage 5", kPaletteStage, 2, kPaletteStage, 5, 0},
        {"stage 3 (from the common palette) over stage 5", kPaletteStage, 3, kPaletteStage, 5, 1},
        {"stage 3 (from the common palette) over common 4", kPaletteStage, 3, kPaletteCommon, 4, 0},
    };
    // The cases share one editor and run on each other's results. This works because stage 5 and
    // common 4, the targets, are never copied from.
    for (const auto& c : cases) {
        CAPTURE(c.name);
        const std::string name = List(c.fromScope).At(c.from).m_strName;
        Command(c.fromScope, c.from, 40143);
        Command(c.toScope, c.to, 40144);
        const cEdBlock& pasted = List(c.toScope).At(c.to);
        CHECK(pasted.m_strName == name);
        CHECK(int(pasted.m_cInheritSource) == c.wantSource);
        CHECK(List(c.fromScope).At(c.from).m_strName == name);
        // A copy stays on the clipboard after the paste, while a cut that is inserted leaves it
        // empty (state 0, checked in the next test).
        CHECK(g_EditState.m_nPickState[0] == 1);
    }
}

TEST_CASE("a cut entry moves when its copy is inserted, within a palette or into the other one")
{
    // doctest runs the test case again for each subcase, so both start from a new editor with
    // eight entries per palette and cleared change flags.
    PaletteEditor editor;
    SUBCASE("cut stage 2, insert at stage 1")
    {
        Command(kPaletteStage, 2, 40142);
        // After a cut, 40144 is missing, while the inserting 40147 and the appending 40151 are
        // offered.
        CHECK(Offered(Palette(kPaletteStage), 1) == std::vector<WORD>{40141, 40142, 40143, 40147, 40146, 40145, 40151, 40152});
        // If the copy goes in at 1 first, the original slides from index 2 to 3. Removing index 2
        // then would lose s1 and leave s2 twice.
        Command(kPaletteStage, 1, 40147);
        CHECK(Names(kPaletteStage) == std::vector<std::string>{"s0", "s2", "s1", "s3", "s4", "s5", "s6", "s7"});
        CHECK(g_EditState.m_nPickState[0] == 0);
        CHECK(g_EditState.m_vBlockPattern.At(0).m_strName == "s2");
        CHECK(g_EditState.g_bStageModified == 1);
    }
    SUBCASE("cut common 2, append to the stage palette: both palettes are marked as changed")
    {
        Command(kPaletteCommon, 2, 40142);
        // The click on entry 4 does not decide the place: c2 ends up last, as the ninth entry.
        Command(kPaletteStage, 4, 40151);
        CHECK(Names(kPaletteCommon) == std::vector<std::string>{"c0", "c1", "c3", "c4", "c5", "c6", "c7"});
        CHECK(Names(kPaletteStage).back() == "c2");
        CHECK(Names(kPaletteStage).size() == 9);
        CHECK(g_EditState.m_nPickState[0] == 0);
        CHECK(g_EditState.g_bStageModified == 1);
        CHECK(g_EditState.g_bCommonPaletteModified == 1);
    }
}
