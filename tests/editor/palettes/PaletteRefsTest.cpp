// The references an operation on a palette list would shift: which indices name another entry
// afterwards, and the count by holder and role over a small stage and common palette, with the
// question that names them.
#include "editor/palettes/PaletteRefs.h"

#include "editor/palettes/DataMove.h"
#include "records/CommandNames.h"
#include "records/EdPalette.h"
#include "records/EdStage.h"

#include <doctest/doctest.h>

#include <string>

namespace {

cEdCommand Command(uint8_t kind)
{
    cEdCommand command;
    command.m_cKind = kind;
    return command;
}

// NewShot has to come first, as GetShot then returns the shot it made for the index to be set on.
cEdCommand Summon(uint8_t kind, uint8_t palette, int16_t index)
{
    cEdCommand command = Command(kind);
    command.NewShot().m_cSummonPalette = palette;
    command.GetShot()->m_sSummonIndex = index;
    return command;
}

// The parameters go by position: palette first, index second.
cEdCommand GetItem(int32_t palette, int32_t index)
{
    cEdCommand command = Command(CMD_GET_ITEM);
    command.m_vParams.assign({palette, index});
    return command;
}

// Palette 1 means the common palette for a given item: the test that inserts a common item counts
// this reference.
cEdCommand ShotGivingItem(uint8_t palette, int16_t index)
{
    cEdCommand command = Command(CMD_SHOT);
    command.NewShot().m_cItemPalette = palette;
    command.GetShot()->m_sItemIndex = index;
    return command;
}

// Source 0 is no inheritance, 1 the common palette and 2 the stage palette. Graphic 0 makes a
// placed cell empty, and its inheritance is then not counted.
template <typename T>
T Inheriting(int source, int index, int graphic = 1)
{
    T entry;
    entry.m_cInheritSource = uint8_t(source);
    entry.m_sInheritIndex = int16_t(index);
    entry.m_sGraphic = int16_t(graphic);
    return entry;
}

// Common palette of ten entries per kind; a stage whose palette and layers point into it and
// into its own palette in every way an entry can.
struct Fixture {
    cEdPalette common;
    cEdStage stage;
    Fixture()
    {
        // Ten entries match the UnchangedList(10) that the tests start from.
        common.m_vBlockPalette.resize(10);
        common.m_vItemPalette.resize(10);
        // The indices 3, 6 and 2 lie on both sides of entry 4, which a test deletes, so a count
        // that ignored the position would give 3 instead of 1.
        stage.m_vBlockPalette.assign({cEdBlock(), Inheriting<cEdBlock>(1, 3), Inheriting<cEdBlock>(1, 6),
                                      Inheriting<cEdBlock>(1, 2)});
        stage.m_vBlockPalette[3].m_cItemSource = 1;
        stage.m_vBlockPalette[3].m_sItemIndex = 7;
        // In order: a block inheriting from common 8, an empty cell with common 9, and a block
        // inheriting from stage 2.
        stage.m_vBlockLayer.assign({Inheriting<cEdBlock>(1, 8), Inheriting<cEdBlock>(1, 9, 0), Inheriting<cEdBlock>(2, 2)});

        cEdChara chara = Inheriting<cEdChara>(0, 0);
        chara.m_vFlows.Edit().resize(1);
        cEdFlow& flow = chara.m_vFlows.Edit()[0];
        // The two summons share index 5 and differ in the palette, so a change to one palette's
        // blocks may count just one of them. The get-item commands below do the same with index 9.
        flow.m_vCommands.push_back(Summon(CMD_SUMMON_BLOCK, 0, 5));
        flow.m_vCommands.push_back(Summon(CMD_SUMMON_BLOCK, 1, 5));
        flow.m_vCommands.push_back(ShotGivingItem(1, 4));
        stage.m_vCharaPalette.assign({cEdChara(), chara});

        // This item sits in the common palette, so its reference is counted under the common
        // holder and not under the stage.
        cEdItem item = Inheriting<cEdItem>(0, 0);
        item.m_vCommands.Edit().push_back(GetItem(0, 9));
        item.m_vCommands.Edit().push_back(GetItem(1, 9));
        common.m_vItemPalette[2] = item;
    }
};

} // namespace

TEST_CASE("an index points elsewhere when another entry, or none, takes its place")
{
    ListChange change = UnchangedList(10);
    // Indices 0 to 2 keep their entries, while from 3 on a later entry moves up or, as at 9, none
    // is left. Index 10 and -1 named no entry before the change, so they cannot point elsewhere
    // after it.
    ApplyDataMove(change.after, DataMoveRequest{3, 5, 1, DATAMOVE_DELETE});
    const struct {
        int32_t index;
        bool elsewhere;
    } cases[] = {{0, false}, {2, false}, {3, true}, {6, true}, {7, true}, {9, true}, {10, false}, {-1, false}};
    for (const auto& c : cases) {
        CAPTURE(c.index);
        CHECK(PointsElsewhere(change, c.index) == c.elsewhere);
    }
    ListChange moved = UnchangedList(10);
    // The moved entries land before 7, so the shifts stay between 2 and 6, and 1 and 7 keep their
    // entries.
    ApplyDataMove(moved.after, DataMoveRequest{2, 3, 7, DATAMOVE_MOVE});
    CHECK_FALSE(PointsElsewhere(moved, 1));
    CHECK(PointsElsewhere(moved, 2));
    CHECK(PointsElsewhere(moved, 6));
    CHECK_FALSE(PointsElsewhere(moved, 7));
}

TEST_CASE("the references into a changed list are counted by holder and role")
{
    Fixture f;
    SUBCASE("deleting common block 4 shifts the inheritance of stage entries and placed blocks and a summon")
    {
        ListChange change = UnchangedList(10);
        // Each position of `after` holds the entry's old index. With 4 erased, position 5 holds 6,
        // so the references to 5, 6 and 8 shift while 2 and 3 hold.
        change.after.erase(change.after.begin() + 4);
        // The first slot is the common palette's change, the second the stage's; null means that
        // list does not change.
        const ListChange* changes[2] = {&change, nullptr};
        // The third argument is the kind of list changed: 0 for blocks, 1 for charas, 2 for items.
        const ShiftedRefs refs = CountShiftedRefs(f.common, f.stage, 0, changes);
        CHECK(refs.count[REF_IN_STAGE_PALETTE][PALETTE_REF_INHERIT] == 1);  // 6, not 3 or 2
        CHECK(refs.count[REF_IN_PLACED][PALETTE_REF_INHERIT] == 1);         // 8; the empty cell's 9 is not counted
        CHECK(refs.count[REF_IN_STAGE_PALETTE][PALETTE_REF_SUMMON] == 1);   // common 5, not stage 5
        CHECK(refs.Total() == 3);
        const std::string question = ShiftedRefsQuestion(refs);
        CHECK(question.find("・ステージパレットの継承元：1 件") != std::string::npos);
        CHECK(question.find("・配置したものの継承元：1 件") != std::string::npos);
        CHECK(question.find("・ステージパレットの召喚するデータ：1 件") != std::string::npos);
    }
    SUBCASE("moving stage blocks shifts a placed block's inheritance and the stage summon")
    {
        ListChange change = UnchangedList(10);
        // The placed block's stage 2 and the summon's stage 5 both lie in the shifted range. The
        // common references with similar indices must stay out of the count, as the common change
        // is null.
        ApplyDataMove(change.after, DataMoveRequest{1, 2, 9, DATAMOVE_MOVE});
        const ListChange* changes[2] = {nullptr, &change};
        const ShiftedRefs refs = CountShiftedRefs(f.common, f.stage, 0, changes);
        CHECK(refs.count[REF_IN_PLACED][PALETTE_REF_INHERIT] == 1);
        CHECK(refs.count[REF_IN_STAGE_PALETTE][PALETTE_REF_SUMMON] == 1);
        CHECK(refs.Total() == 2);
    }
    SUBCASE("inserting before common item 4 shifts the items that blocks, shots and get-item commands give")
    {
        ListChange change = UnchangedList(10);
        // -1 marks a new entry that had no old index. Position 4 now holds it, position 7 holds 6
        // and position 9 holds 8, so the items at 4, 7 and 9 are all named wrongly afterwards.
        change.after.insert(change.after.begin() + 4, -1);
        const ListChange* changes[2] = {&change, nullptr};
        const ShiftedRefs refs = CountShiftedRefs(f.common, f.stage, 2, changes);
        CHECK(refs.count[REF_IN_STAGE_PALETTE][PALETTE_REF_BLOCK_ITEM] == 1);
        CHECK(refs.count[REF_IN_STAGE_PALETTE][PALETTE_REF_SHOT_ITEM] == 1);
        CHECK(refs.count[REF_IN_COMMON][PALETTE_REF_GET_ITEM] == 1);
        CHECK(refs.Total() == 3);
    }
    SUBCASE("appending and lists of another kind shift nothing")
    {
        ListChange change = UnchangedList(10);
        // An entry added at the end leaves each old index in its place, so even a change to both
        // lists counts nothing.
        change.after.push_back(-1);
        const ListChange* changes[2] = {&change, &change};
        CHECK(CountShiftedRefs(f.common, f.stage, 0, changes).Total() == 0);
        ListChange deleted = UnchangedList(10);
        // Charas from 1 on do shift here, but the fixture's summons name blocks and its chara
        // inherits from nothing, so no reference is touched.
        deleted.after.erase(deleted.after.begin() + 1);
        const ListChange* charas[2] = {&deleted, &deleted};
        CHECK(CountShiftedRefs(f.common, f.stage, 1, charas).Total() == 0);
    }
}
