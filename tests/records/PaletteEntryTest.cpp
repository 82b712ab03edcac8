// Palette entries: inheritance of every group of the three kinds, the source checks, attaching a
// source with default flags, and insertion and erasure in palette lists.
#include "tests/records/PaletteFixture.h"

#include <functional>
#include <vector>

namespace {

// Exercises palette inheritance, where an entry names a source list and an index and sets one flag
// per group of members it takes over. Three tables pair every group number with the value slots,
// name and lists it may change, and CheckEveryGroup runs ApplyInherit with a single flag set
// against each row. The later tests give ApplyInherit and SetInheritSource bad indexes, odd flag
// counts and missing palettes, then check the list helpers. The fixture's tests work on lists
// installed as global sources, so a source entry must be in its list before inheritance is
// applied.
template <typename T>
struct GroupCase {
    int group;
    // Called with the entry under test, because SlotsOf finds slots by member address and another
    // object's members would match nothing.
    std::function<std::set<int>(T&)> slots;  // value slots the group copies
    bool name;                               // the group copies the name
    // Value 1 stands for the conditions and value 2 for the flows or commands, as computed by the
    // listMask lambdas.
    int lists;                               // bit mask of the lists the group copies
};

// The source entry (index 1 of the common list) differs from a default entry in every member;
// an entry inheriting only group g must change exactly the members of that group.
template <typename T>
void CheckEveryGroup(cCheckedVector<T>& common, const T& source, const std::vector<GroupCase<T>>& cases,
                     int groupCount, std::function<int(T&)> listMask)
{
    // Two entries are needed because index 0 never inherits, so 1 is the lowest index that can act
    // as a source.
    common.assign(2, T());
    common[1] = source;
    // Together with the position check in the loop, this makes a table cover groups 0 to
    // groupCount - 1 without a gap or duplicate. A new group fails here until its row is added.
    REQUIRE(static_cast<int>(cases.size()) == groupCount);
    for (size_t i = 0; i < cases.size(); ++i) {
        const GroupCase<T>& c = cases[i];
        CAPTURE(c.group);
        REQUIRE(c.group == static_cast<int>(i));
        T entry;
        entry.m_cInheritSource = INHERIT_COMMON;
        entry.m_sInheritIndex = 1;
        // No group may carry the position over. The 7 is set before the snapshot, so a copied
        // position would show both as a changed slot and in the last check.
        entry.m_sPosX = 7;
        entry.m_bbInherit[static_cast<size_t>(c.group)] = 1;
        // The snapshot is taken after the source, index and flag are set, so that only the effect
        // of ApplyInherit counts as a change.
        T before = entry;
        entry.ApplyInherit();
        // Set equality catches both a member the group forgets and one it copies by mistake. Block
        // group 2, for example, must change the slots of m_cGraphicKind, m_sGraphic and m_sFrame
        // and no others.
        CHECK(ChangedSlots(before, entry) == c.slots(entry));
        // Names and lists are not covered by the slot comparison, so they get checks of their own.
        // The name test works because a default entry is not called "source".
        CHECK((entry.m_strName == source.m_strName) == c.name);
        CHECK(listMask(entry) == c.lists);
        CHECK(entry.m_bbInherit == before.m_bbInherit);
        CHECK(entry.m_sPosX == 7);
    }
}

// FillDistinct reaches only the registered value slots, so the name and the condition list are set
// by hand. One default condition is enough, as the mask only asks whether the list is empty.
cEdBlock DistinctBlock()
{
    cEdBlock block;
    FillDistinct(block);
    block.m_strName = "source";
    block.m_vConds.resize(1);
    return block;
}

cEdChara DistinctChara()
{
    cEdChara chara;
    FillDistinct(chara);
    chara.m_strName = "source";
    // Assigned after FillDistinct, which would overwrite the value if it came first. It must still
    // differ from the default, or group 10 would show no changed slot.
    chara.m_sAnimeSet = 3;
    chara.m_vConds.resize(1);
    chara.m_vFlows.resize(1);
    // With a command inside, the flow is more than the single default flow that inheriting from a
    // character without flows produces.
    chara.m_vFlows[0].m_vCommands.resize(1);
    return chara;
}

cEdItem DistinctItem()
{
    cEdItem item;
    FillDistinct(item);
    item.m_strName = "source";
    item.m_vConds.resize(1);
    item.m_vCommands.resize(1);
    return item;
}

} // namespace

TEST_CASE_FIXTURE(PaletteFixture, "every block group copies exactly its members from the source")
{
    using B = cEdBlock;
    // Group 0 changes only the name, hence its empty slot set. Group 1 is the one block group that
    // also brings a list, the conditions, hence its mask of 1.
    std::vector<GroupCase<B>> cases = {
        {0, [](B&) { return std::set<int>(); }, true, 0},
        {1, [](B& b) { return SlotsOf(b, {&b.m_cCondCombine, &b.m_bCondLatch}); }, false, 1},
        {2, [](B& b) { return SlotsOf(b, {&b.m_cGraphicKind, &b.m_sGraphic, &b.m_sFrame}); }, false, 0},
        {3, [](B& b) { return SlotsOf(b, {&b.m_bFront}); }, false, 0},
        {4, [](B& b) { return SlotsOf(b, {&b.m_bTransparent}); }, false, 0},
        {5, [](B& b) { return SlotsOf(b, {&b.m_cMarkDisplay, &b.m_sMark}); }, false, 0},
        {6, [](B& b) { return SlotsOf(b, {&b.m_cBlockType}); }, false, 0},
        {7, [](B& b) { return SlotsOf(b, {&b.m_cInvalidForce}); }, false, 0},
        {8, [](B& b) { return SlotsOf(b, {&b.m_cAction, &b.m_nActionX}); }, false, 0},
        {9, [](B& b) { return SlotsOf(b, {&b.m_cItemSource, &b.m_sItemIndex}); }, false, 0},
        {10, [](B& b) { return SlotsOf(b, {&b.m_bNoBlockSummon}); }, false, 0},
    };
    CheckEveryGroup<B>(commonBlocks, DistinctBlock(), cases, kBlockInheritGroups,
                       [](B& b) { return b.m_vConds.empty() ? 0 : 1; });
}

TEST_CASE_FIXTURE(PaletteFixture, "every character group copies exactly its members from the source")
{
    using C = cEdChara;
    // The conditions come with group 4 here, not with group 1 as for blocks and items, so group
    // numbers cannot be carried from one kind to another. Group 36 copies the flows alone and
    // changes no value slot.
    std::vector<GroupCase<C>> cases = {
        {0, [](C&) { return std::set<int>(); }, true, 0},
        {1, [](C& c) { return SlotsOf(c, {&c.m_cOperation, &c.m_cPlayerNo}); }, false, 0},
        {2, [](C& c) { return SlotsOf(c, {&c.m_cForce}); }, false, 0},
        {3, [](C& c) { return SlotsOf(c, {&c.m_cCharaId}); }, false, 0},
        {4, [](C& c) { return SlotsOf(c, {&c.m_cCondCombine, &c.m_bCondLatch}); }, false, 1},
        {5, [](C& c) { return SlotsOf(c, {&c.m_bFacingRight}); }, false, 0},
        {6, [](C& c) { return SlotsOf(c, {&c.m_cCopies}); }, false, 0},
        {7, [](C& c) { return SlotsOf(c, {&c.m_sOffsetX, &c.m_sCopyStepX, &c.m_bFlipX}); }, false, 0},
        {8, [](C& c) { return SlotsOf(c, {&c.m_sOffsetY, &c.m_sCopyStepY, &c.m_bFlipY}); }, false, 0},
        {9, [](C& c) { return SlotsOf(c, {&c.m_cGraphicKind, &c.m_sGraphic, &c.m_sFrameShift}); }, false, 0},
        {10, [](C& c) { return SlotsOf(c, {&c.m_sAnimeSet}); }, false, 0},
        {11, [](C& c) { return SlotsOf(c, {&c.m_cZ}); }, false, 0},
        {12, [](C& c) { return SlotsOf(c, {&c.m_bTransparent}); }, false, 0},
        {13, [](C& c) { return SlotsOf(c, {&c.m_sInitEffect, &c.m_cInitEffectMode, &c.m_bInitEffectLoop}); }, false, 0},
        {14, [](C& c) { return SlotsOf(c, {&c.m_sDeathEffect, &c.m_cDeathEffectMode}); }, false, 0},
        {15, [](C& c) { return SlotsOf(c, {&c.m_cMarkDisplay, &c.m_sMark}); }, false, 0},
        {16, [](C& c) { return SlotsOf(c, {&c.m_bFixedDirection}); }, false, 0},
        {17, [](C& c) { return SlotsOf(c, {&c.m_cFly}); }, false, 0},
        {18, [](C& c) { return SlotsOf(c, {&c.m_cInvincible, &c.m_cInvincibleEffect}); }, false, 0},
        {19, [](C& c) { return SlotsOf(c, {&c.m_bBlock}); }, false, 0},
        {20, [](C& c) { return SlotsOf(c, {&c.m_cGiant}); }, false, 0},
        {21, [](C& c) { return SlotsOf(c, {&c.m_bAutoScrollSync}); }, false, 0},
        {22, [](C& c) { return SlotsOf(c, {&c.m_cViewShape, &c.m_cViewRange}); }, false, 0},
        {23, [](C& c) { return SlotsOf(c, {&c.m_nHP}); }, false, 0},
        {24, [](C& c) { return SlotsOf(c, {&c.m_nSP}); }, false, 0},
        {25, [](C& c) { return SlotsOf(c, {&c.m_cTackleRange}); }, false, 0},
        {26, [](C& c) { return SlotsOf(c, {&c.m_nTacklePower}); }, false, 0},
        {27, [](C& c) { return SlotsOf(c, {&c.m_cTackleImpact}); }, false, 0},
        {28, [](C& c) { return SlotsOf(c, {&c.m_sTackleEffect}); }, false, 0},
        {29, [](C& c) { return SlotsOf(c, {&c.m_nDefence}); }, false, 0},
        {30, [](C& c) { return SlotsOf(c, {&c.m_cImpactResist}); }, false, 0},
        {31, [](C& c) { return SlotsOf(c, {&c.m_sStopEase}); }, false, 0},
        {32, [](C& c) { return SlotsOf(c, {&c.m_cActRange, &c.m_cActMode}); }, false, 0},
        {33, [](C& c) { return SlotsOf(c, {&c.m_sGroup, &c.m_bHasGroup}); }, false, 0},
        {34, [](C& c) { return SlotsOf(c, {&c.m_nScore}); }, false, 0},
        {35, [](C& c) { return SlotsOf(c, {&c.m_bHoldItem}); }, false, 0},
        {36, [](C&) { return std::set<int>(); }, false, 2},
    };
    // Conditions add 1 and flows add 2, so a group that wrongly copied both would give 3 and match
    // no row.
    CheckEveryGroup<C>(commonCharas, DistinctChara(), cases, kCharaInheritGroups,
                       [](C& c) { return (c.m_vConds.empty() ? 0 : 1) | (c.m_vFlows.empty() ? 0 : 2); });
}

TEST_CASE_FIXTURE(PaletteFixture, "every item group copies exactly its members from the source")
{
    using I = cEdItem;
    // Groups 2 and 3 split the two offsets, which the short flag vector test relies on. Group 12,
    // the last, copies only the commands.
    std::vector<GroupCase<I>> cases = {
        {0, [](I&) { return std::set<int>(); }, true, 0},
        {1, [](I& i) { return SlotsOf(i, {&i.m_cCondCombine, &i.m_bCondLatch}); }, false, 1},
        {2, [](I& i) { return SlotsOf(i, {&i.m_sOffsetX}); }, false, 0},
        {3, [](I& i) { return SlotsOf(i, {&i.m_sOffsetY}); }, false, 0},
        {4, [](I& i) { return SlotsOf(i, {&i.m_cGraphicKind, &i.m_sGraphic, &i.m_sFrame}); }, false, 0},
        {5, [](I& i) { return SlotsOf(i, {&i.m_cZ}); }, false, 0},
        {6, [](I& i) { return SlotsOf(i, {&i.m_bTransparent}); }, false, 0},
        {7, [](I& i) { return SlotsOf(i, {&i.m_cMarkDisplay, &i.m_sMark}); }, false, 0},
        {8, [](I& i) { return SlotsOf(i, {&i.m_cGiant}); }, false, 0},
        {9, [](I& i) { return SlotsOf(i, {&i.m_cTakeType}); }, false, 0},
        {10, [](I& i) { return SlotsOf(i, {&i.m_bShowOverHead}); }, false, 0},
        {11, [](I& i) { return SlotsOf(i, {&i.m_sSound}); }, false, 0},
        {12, [](I&) { return std::set<int>(); }, false, 2},
    };
    CheckEveryGroup<I>(commonItems, DistinctItem(), cases, kItemInheritGroups,
                       [](I& i) { return (i.m_vConds.empty() ? 0 : 1) | (i.m_vCommands.empty() ? 0 : 2); });
}

TEST_CASE_FIXTURE(PaletteFixture, "ApplyInherit copies nothing without a usable source")
{
    // The lists differ in length and in the name of entry 2. Index 5 is therefore the first one
    // outside the common list, while index 2 is valid in both and the copied name tells which
    // palette was used.
    commonBlocks.assign(5, cEdBlock());
    stageBlocks.assign(3, cEdBlock());
    stageBlocks[2].m_strName = "stage";
    commonBlocks[2].m_strName = "common";

    struct Case {
        const char* what;
        uint8_t source;
        int16_t index;
        uint8_t sourceAfter;
        const char* nameAfter;
    };
    // Two kinds of failure are kept apart: an index outside the list resets the source to
    // INHERIT_NONE, whereas index 0 or the unknown source 3 copies nothing but leaves the source
    // as it was.
    const Case cases[] = {
        {"index 0 never inherits", INHERIT_COMMON, 0, INHERIT_COMMON, "own"},
        {"index equal to the list length switches the source off", INHERIT_COMMON, 5, INHERIT_NONE, "own"},
        {"a negative index counts as too large", INHERIT_STAGE, -1, INHERIT_NONE, "own"},
        {"an unknown source inherits nothing", 3, 2, 3, "own"},
        {"source 0 inherits nothing", INHERIT_NONE, 2, INHERIT_NONE, "own"},
        {"the common palette", INHERIT_COMMON, 2, INHERIT_COMMON, "common"},
        {"the stage palette", INHERIT_STAGE, 2, INHERIT_STAGE, "stage"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        cEdBlock block;
        block.m_strName = "own";
        block.m_cInheritSource = c.source;
        block.m_sInheritIndex = c.index;
        // With every flag on, a name that stays "own" can only be due to the source or index, not
        // to a cleared flag.
        FillFlags(block.m_bbInherit, 1);
        block.ApplyInherit();
        CHECK(block.m_cInheritSource == c.sourceAfter);
        // ApplyInherit keeps the index even when it switches the source off, so -1 is still -1
        // afterwards. SetInheritSource differs and resets it to 0.
        CHECK(block.m_sInheritIndex == c.index);
        CHECK(block.m_strName == c.nameAfter);
    }
}

TEST_CASE_FIXTURE(PaletteFixture, "a short flag vector copies only the groups it has flags for")
{
    commonItems.assign(2, DistinctItem());
    cEdItem item;
    item.m_cInheritSource = INHERIT_COMMON;
    item.m_sInheritIndex = 1;
    // Three flags cover groups 0 to 2, so the name and the X offset arrive. Group 3, the Y offset,
    // and group 12, the commands, lie past the end of the vector and count as not set.
    item.m_bbInherit.assign(3, 1);
    item.ApplyInherit();
    CHECK(item.m_strName == "source");
    CHECK(item.m_sOffsetX == commonItems[1].m_sOffsetX);
    CHECK(item.m_sOffsetY == 0);
    CHECK(item.m_vCommands.empty());
}

TEST_CASE_FIXTURE(PaletteFixture, "inheriting behaviour from a character without flows leaves one default flow")
{
    commonCharas.assign(2, cEdChara());
    commonCharas[1].m_sGraphic = 4;
    cEdChara chara;
    chara.m_sGraphic = 2;
    chara.m_cInheritSource = INHERIT_COMMON;
    chara.m_sInheritIndex = 1;
    // Group 36 is the behaviour group. The source's flow list is empty, yet the entry ends up with
    // one flow equal to a default one, which Validate then removes again.
    chara.m_bbInherit[36] = 1;
    chara.ApplyInherit();
    REQUIRE(chara.m_vFlows.size() == 1);
    cEdFlow defaultFlow;
    CHECK(Equals(chara.m_vFlows[0], defaultFlow));
    chara.Validate();
    CHECK(chara.m_vFlows.empty());
}

TEST_CASE_FIXTURE(PaletteFixture, "SetInheritSource attaches a source with default flags fitted to the kind")
{
    commonCharas.assign(3, cEdChara());
    commonCharas[2].m_strName = "source";
    stageBlocks.assign(2, cEdBlock());

    SUBCASE("a source inside its list stores the defaults and applies them")
    {
        InheritFlags defaults(kCharaInheritGroups, 1);
        cEdChara chara;
        // No separate ApplyInherit call follows: SetInheritSource stores the source, index and
        // flags and copies the flagged groups at once, as the name shows.
        chara.SetInheritSource(INHERIT_COMMON, 2, defaults);
        CHECK(chara.m_cInheritSource == INHERIT_COMMON);
        CHECK(chara.m_sInheritIndex == 2);
        CHECK(chara.m_bbInherit == defaults);
        CHECK(chara.m_strName == "source");
    }
    SUBCASE("an index outside its list turns inheritance off with every flag 0")
    {
        cEdBlock block;
        // The flags start at 1 so that the zeros expected below prove they were cleared. The stage
        // list has two entries, which makes 2 the first index outside it.
        block.m_bbInherit.assign(kBlockInheritGroups, 1);
        block.SetInheritSource(INHERIT_STAGE, 2, InheritFlags(kBlockInheritGroups, 1));
        CHECK(block.m_cInheritSource == INHERIT_NONE);
        CHECK(block.m_sInheritIndex == 0);
        CHECK(block.m_bbInherit == InheritFlags(kBlockInheritGroups, 0));
    }
    SUBCASE("default vectors of other lengths are fitted to the group count")
    {
        cEdChara longer;
        // Fifty flags are cut to the 37 character groups. The three flags further down are padded
        // instead, giving 1, 1, 1 and then 34 zeros.
        longer.SetInheritSource(INHERIT_COMMON, 1, InheritFlags(50, 1));
        CHECK(longer.m_bbInherit == InheritFlags(kCharaInheritGroups, 1));
        cEdChara shorter;
        shorter.SetInheritSource(INHERIT_COMMON, 1, InheritFlags(3, 1));
        InheritFlags expected(kCharaInheritGroups, 0);
        expected[0] = expected[1] = expected[2] = 1;
        CHECK(shorter.m_bbInherit == expected);
    }
}

TEST_CASE_FIXTURE(PaletteFixture, "SetInheritSource: the palette window's edge cases")
{
    commonBlocks.assign(5, DistinctBlock());
    stageBlocks.assign(5, DistinctBlock());
    const InheritFlags allOn(kBlockInheritGroups, 1);
    const struct {
        const char* name;
        int source;
        int16_t index;
        int sourceAfter, indexAfter, flagsAfter;
        bool copied;
    } cases[] = {
        {"common index equal to the list's size", INHERIT_COMMON, 5, INHERIT_NONE, 0, 0, false},
        {"stage index -1", INHERIT_STAGE, -1, INHERIT_NONE, 0, 0, false},
        {"no source keeps its index and flags, copies nothing", INHERIT_NONE, 7, INHERIT_NONE, 7, 1, false},
        {"a valid common index copies the flagged groups", INHERIT_COMMON, 2, INHERIT_COMMON, 2, 1, true},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        cEdBlock block;
        block.m_strName = "own";
        block.m_bbInherit.assign(kBlockInheritGroups, 1);
        block.SetInheritSource(c.source, c.index, allOn);
        CHECK(block.m_cInheritSource == c.sourceAfter);
        CHECK(block.m_sInheritIndex == c.indexAfter);
        // flagsAfter is the value expected in every group's flag, not a count of flags.
        CHECK(block.m_bbInherit == InheritFlags(kBlockInheritGroups, uint8_t(c.flagsAfter)));
        CHECK((block.m_strName == "source") == c.copied);
    }
}

TEST_CASE_FIXTURE(PaletteFixture, "palette lists: insertion appends at or past the end, erasure stops outside")
{
    auto names = [](cCheckedVector<cEdItem>& list) {
        std::string out;
        for (cEdItem& item : list)
            out += item.m_strName;
        return out;
    };
    auto named = [](const char* name) {
        cEdItem item;
        item.m_strName = name;
        return item;
    };
    cCheckedVector<cEdItem> list;
    // Position 3 in an empty list simply appends. The following calls give "ac", "abc", "0abc"
    // and, with position 4 equal to the size, "0abcd".
    InsertRecordAt(list, 3, named("a"));
    CHECK(names(list) == "a");
    InsertRecordAt(list, 1, named("c"));
    InsertRecordAt(list, 1, named("b"));
    InsertRecordAt(list, 0, named("0"));
    InsertRecordAt(list, 4, named("d"));
    CHECK(names(list) == "0abcd");

    // Both bounds are indexes and the last is included: 1 to 2 removes "a" and "b", and 0 to 0
    // removes one entry.
    CHECK(EraseRecords(list, 1, 2) == 1);
    CHECK(names(list) == "0cd");
    CHECK(EraseRecords(list, 0, 0) == 1);

    list.assign(5, cEdItem());
    for (int i = 0; i < 5; ++i)
        list[static_cast<size_t>(i)].m_strName = std::to_string(i);
    // The result is 0 although entries 3 and 4 are gone, because the erasure ran to the end of the
    // list. A caller cannot read 0 as "nothing was erased".
    CHECK(EraseRecords(list, 3, 4) == 0);
    CHECK(names(list) == "012");
    // A negative first index erases nothing at all, not even the valid part 0 to 1 of the range.
    CHECK(EraseRecords(list, -1, 1) == 0);
    CHECK(names(list) == "012");
    CHECK(NothingReported());
}

TEST_CASE("a scoped install puts back the lists it replaced, nested or not")
{
    cCheckedVector<cEdBlock> outer, inner;
    // The installed lists are global, so the test starts from a known empty state that the
    // outermost scope has to bring back.
    SetPaletteLists(INHERIT_COMMON, {});
    {
        cScopedPaletteLists first(INHERIT_COMMON, {&outer, nullptr, nullptr});
        {
            // Scopes end in reverse order: this one must restore &outer, not the empty lists, and
            // only then does the first restore the null pointers.
            cScopedPaletteLists second(INHERIT_COMMON, {&inner, nullptr, nullptr});
            CHECK(GetPaletteLists(INHERIT_COMMON).pBlocks == &inner);
        }
        CHECK(GetPaletteLists(INHERIT_COMMON).pBlocks == &outer);
    }
    CHECK(GetPaletteLists(INHERIT_COMMON).pBlocks == nullptr);
}

TEST_CASE("ApplyInherit without installed palettes leaves the entry alone")
{
    SetPaletteLists(INHERIT_COMMON, {});
    cEdItem item;
    item.m_cInheritSource = INHERIT_COMMON;
    item.m_sInheritIndex = 4;
    FillFlags(item.m_bbInherit, 1);
    item.ApplyInherit();
    item.Validate();
    // An absent list is not treated like a short one. Source and index 4 survive both ApplyInherit
    // and Validate, whereas an installed list of four entries or fewer would switch the source
    // off.
    CHECK(item.m_cInheritSource == INHERIT_COMMON);
    CHECK(item.m_sInheritIndex == 4);
}
