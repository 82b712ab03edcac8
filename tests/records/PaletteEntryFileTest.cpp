// Block, character and item entries: file images, the upgrades of older files, Validate and
// equality.
#include "records/CommandNames.h"
#include "records/PaletteNames.h"
#include "records/SaveValidation.h"

#include "tests/records/PaletteFixture.h"

#include <tuple>
#include <vector>

namespace {

// A whole entry body as an older writer stored it: the generic body of that version, then the
// trailing parts with the given flags and empty lists.
template <typename Record>
Bytes OldEntryBody(Record& record, uint32_t version, const std::vector<uint8_t>& flags, bool heldItem, int lists)
{
    // The order is that of the file: generic body, two 16-bit position numbers, the held item for
    // characters only, the flag count with its flags, then one zero count per empty list. Callers
    // pass 2 lists for a character, its conditions and flows. The number of flags must fit the
    // version.
    Bytes base = BaseBodyAtVersion(record, version);
    Bytes body(base.begin(), base.end());
    PutU16(body, 0);
    PutU16(body, 0);
    if (heldItem)
        PutU32(body, 0);
    PutU32(body, static_cast<uint32_t>(flags.size()));
    body.insert(body.end(), flags.begin(), flags.end());
    for (int i = 0; i < lists; ++i)
        PutU32(body, 0);
    return body;
}

// Removes the flags at the given positions of the loaded list. What remains should be the flags
// the old file stored, in their old order.
std::vector<uint8_t> WithoutPositions(const InheritFlags& flags, std::set<int> positions)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < flags.size(); ++i)
        if (!positions.count(static_cast<int>(i)))
            out.push_back(flags[i]);
    return out;
}

} // namespace

TEST_CASE_FIXTURE(PaletteFixture, "value slots of the three entries have their stored sizes")
{
    cEdBlock block;
    cEdChara chara;
    cEdItem item;
    // Count and byte total are checked apart because the slots differ in width. A slot changed
    // from one byte to two would leave the 18 as it is and show up in the 26.
    CHECK(block.ValueSlots().size() == 18);
    CHECK(ValueBytes(block) == 26);
    CHECK(chara.ValueSlots().size() == 53);
    CHECK(ValueBytes(chara) == 82);
    CHECK(item.ValueSlots().size() == 17);
    CHECK(ValueBytes(item) == 24);
    CHECK(block.StringSlots().size() == 1);
    CHECK(chara.StringSlots().size() == 1);
    CHECK(item.StringSlots().size() == 1);
}

TEST_CASE_FIXTURE(PaletteFixture, "a new block is written byte for byte")
{
    cEdBlock block;
    // The two bytes differ so that the order shows: 0x0102 is stored as 02 01. The position -1
    // below likewise becomes FF FF.
    block.m_sGraphic = 0x0102;
    block.m_strName = "ab";
    block.m_sPosX = 3;
    block.m_sPosY = -1;
    block.m_vConds.resize(1);
    Bytes expected;
    PutU32(expected, 18);
    // These are the 26 value bytes of the 18 slots. The graphic sits at 02 01, and the 255 is the
    // default of the invalid force, which is checked again after loading.
    Append(expected, {0, 0, 0, 0, 0, 0x02, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 1, 255, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    PutU32(expected, 1);
    PutString(expected, "ab");
    Append(expected, {3, 0, 0xFF, 0xFF});
    // Eleven inherit flags follow, all 0 in a new block, with their count in front.
    PutU32(expected, 11);
    Append(expected, Bytes(11, 0));
    PutU32(expected, 1);
    // The condition's bytes come from saving a default condition, so this test fixes where the
    // condition stands in a block but not how a condition itself is laid out.
    cEdCond cond;
    Append(expected, SavedBody(cond));
    CHECK(SavedBody(block) == expected);

    cEdBlock loaded;
    REQUIRE(LoadFromBytes(loaded, 668, expected));
    CHECK(Equals(loaded, block));
    CHECK(loaded.m_sPosY == -1);
    CHECK(loaded.m_cInvalidForce == 255);
}

TEST_CASE_FIXTURE(PaletteFixture, "the item stores its over-head switch before its take type")
{
    cEdItem item;
    // Two different values make a swap visible, which the default values would not.
    item.m_bShowOverHead = 0x11;
    item.m_cTakeType = 0x22;
    Bytes body = SavedBody(item);
    // N, then slots 1..14 take 4 + 1+2+1+1+2+2+2+1+2+1+1+1+2 bytes.
    const size_t overHead = 4 + 19;
    // The offset is 4 bytes for the slot count plus 19 bytes of earlier values, so the over-head
    // switch is byte 23 and the take type byte 24.
    CHECK(body[overHead] == 0x11);
    CHECK(body[overHead + 1] == 0x22);
}

TEST_CASE_FIXTURE(PaletteFixture, "shot graphics of files before 219 count from one further")
{
    struct Case {
        uint32_t version;
        uint8_t kind;
        int16_t graphic;
        int16_t expected;
    };
    // In a 218 file shot graphic 5 becomes 6 and 7 becomes 8, while 119 stays 119. A block graphic
    // is left alone, and so is a shot graphic from 219 on.
    const Case cases[] = {
        {218, GRAPHIC_SHOT, 119, 119}, {218, GRAPHIC_SHOT, 5, 6},  {218, GRAPHIC_BLOCK, 5, 5},
        {219, GRAPHIC_SHOT, 5, 5},     {218, GRAPHIC_SHOT, 7, 8},
    };
    for (const Case& c : cases) {
        CAPTURE(c.version);
        CAPTURE(c.graphic);
        cEdBlock block;
        block.m_cGraphicKind = c.kind;
        block.m_sGraphic = c.graphic;
        cEdBlock loadedBlock;
        // Blocks and items can be written by the current code and labelled 218 or 219, because
        // their stored form is read alike in those versions. The character further down needs a
        // body built for its version.
        REQUIRE(LoadFromBytes(loadedBlock, c.version, SavedBody(block)));
        CHECK(loadedBlock.m_sGraphic == c.expected);

        cEdItem item;
        item.m_cGraphicKind = c.kind;
        item.m_sGraphic = c.graphic;
        cEdItem loadedItem;
        REQUIRE(LoadFromBytes(loadedItem, c.version, SavedBody(item)));
        CHECK(loadedItem.m_sGraphic == c.expected);

        cEdChara chara;
        chara.m_cGraphicKind = c.kind;
        chara.m_sGraphic = c.graphic;
        cEdChara loadedChara;
        REQUIRE(LoadFromBytes(loadedChara, c.version, OldEntryBody(chara, c.version, std::vector<uint8_t>(37, 0), true, 2)));
        CHECK(loadedChara.m_sGraphic == c.expected);
    }
}

TEST_CASE_FIXTURE(PaletteFixture, "old character files gain the inherit flags of later groups, inherited by default")
{
    struct Case {
        uint32_t version;
        size_t storedFlags;
        std::set<int> inserted;
    };
    // Stored and inserted flags add up to 37 in every row: 34 + 3, 35 + 2, 36 + 1 and 37 + 0. The
    // inserted numbers are positions in the finished list, so they already count the flags put in
    // before them.
    const Case cases[] = {
        {167, 34, {21, 25, 29}},
        {200, 35, {21, 25}},
        {205, 36, {21}},
        {209, 36, {21}},
        {210, 37, {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.version);
        std::vector<uint8_t> stored;
        // Gives each flag its own value: 1, 2, 5, 6, 9, 10 and so on. With plain zeros and ones, a
        // flag that moved to a neighbouring place could go unnoticed.
        for (size_t i = 0; i < c.storedFlags; ++i)
            stored.push_back(static_cast<uint8_t>(i % 2 ? 0 : 1) + static_cast<uint8_t>(i * 2));
        cEdChara old;
        old.m_sGraphic = 1;
        cEdChara loaded;
        REQUIRE(LoadFromBytes(loaded, c.version, OldEntryBody(old, c.version, stored, true, 2)));
        REQUIRE(loaded.m_bbInherit.size() == 37);
        for (int position : c.inserted)
            CHECK(loaded.m_bbInherit[static_cast<size_t>(position)] == 1);
        // With the inserted positions taken out, the rest must equal the stored flags in value and
        // order. An insertion at the wrong place shifts the flags between and fails here.
        CHECK(WithoutPositions(loaded.m_bbInherit, c.inserted) == stored);
    }
}

TEST_CASE_FIXTURE(PaletteFixture, "old character files: defence, effect modes, tackle range and invincibility colour")
{
    cEdChara old;
    old.m_sGraphic = 1;
    // The members get values other than those expected after an upgrade, so it shows whether the
    // load kept them or reset them.
    old.m_nDefence = 77;
    old.m_cInitEffectMode = 2;
    old.m_cDeathEffectMode = 2;
    old.m_cInvincibleEffect = 4;
    old.m_bAutoScrollSync = 1;

    SUBCASE("version 167 has no defence and no later members")
    {
        cEdChara loaded;
        // The target already holds 5. Since a 167 file stores no defence, the load must set 0
        // itself and not leave what the record held before.
        loaded.m_nDefence = 5;
        REQUIRE(LoadFromBytes(loaded, 167, OldEntryBody(old, 167, std::vector<uint8_t>(34, 0), true, 2)));
        CHECK(loaded.m_nDefence == 0);
        CHECK(loaded.m_cInitEffectMode == 0);
        CHECK(loaded.m_cDeathEffectMode == 0);
        CHECK(loaded.m_cTackleRange == 0);
        CHECK(loaded.m_bAutoScrollSync == 0);
        CHECK(loaded.m_cInvincibleEffect == 1);
    }
    SUBCASE("version 205 moves tackle ranges from 2 on up by one")
    {
        // Stored 2 becomes 3 and 3 becomes 4, while 0 and 1 stay. Testing 1 and 2 pins down where
        // the shift begins.
        for (auto [stored, expected] : {std::pair<int, int>{2, 3}, {1, 1}, {3, 4}, {0, 0}}) {
            old.m_cTackleRange = static_cast<uint8_t>(stored);
            cEdChara loaded;
            REQUIRE(LoadFromBytes(loaded, 205, OldEntryBody(old, 205, std::vector<uint8_t>(36, 0), true, 2)));
            CHECK(loaded.m_cTackleRange == expected);
        }
    }
    SUBCASE("version 284 shows invincibility in colour 1; 285 keeps what it stored")
    {
        cEdChara loaded;
        REQUIRE(LoadFromBytes(loaded, 284, OldEntryBody(old, 284, std::vector<uint8_t>(37, 0), true, 2)));
        // The stored colour 4 is replaced, but defence and scroll switch from the same file are
        // kept, so the upgrade is limited to this one member. In 285 the 4 stays.
        CHECK(loaded.m_cInvincibleEffect == 1);
        CHECK(loaded.m_nDefence == 77);
        CHECK(loaded.m_bAutoScrollSync == 1);
        cEdChara current;
        REQUIRE(LoadFromBytes(current, 285, OldEntryBody(old, 285, std::vector<uint8_t>(37, 0), true, 2)));
        CHECK(current.m_cInvincibleEffect == 4);
    }
}

TEST_CASE_FIXTURE(PaletteFixture, "a character round-trips with its conditions and flows")
{
    cEdChara chara;
    chara.m_sGraphic = 9;
    chara.m_strName = "hero";
    chara.m_nHeldItem = 4;
    // The flag for inheriting flows is on, but no inherit source is set, so the character must
    // keep the flows of its own that are added below.
    chara.m_bbInherit[36] = 1;
    chara.m_vConds.resize(2);
    chara.m_vConds[1].m_nValue = 12;
    chara.m_vFlows.resize(1);
    chara.m_vFlows[0].m_vCommands.resize(1);
    chara.m_vFlows[0].m_vCommands[0].m_cKind = 11;
    chara.m_vFlows[0].m_vCommands[0].NewShot().m_nPower = 31;
    cEdChara loaded;
    REQUIRE(LoadFromBytes(loaded, 668, SavedBody(chara)));
    CHECK(Equals(loaded, chara));
    CHECK(loaded.m_nHeldItem == 4);
    CHECK(loaded.m_vFlows[0].m_vCommands[0].GetShot()->m_nPower == 31);

    cEdChara copy = chara;
    // The shot is reached through a pointer. Copying the character has to copy the shot as well,
    // or the power 1 set in the copy would also replace the 31 in the original.
    copy.m_vFlows[0].m_vCommands[0].GetShot()->m_nPower = 1;
    CHECK(chara.m_vFlows[0].m_vCommands[0].GetShot()->m_nPower == 31);
    CHECK(NotEquals(copy, chara));
    // The copy is renewed before each change, so that every check rests on a single difference.
    copy = chara;
    copy.m_vConds[1].m_nValue = 13;
    CHECK(NotEquals(copy, chara));
    copy = chara;
    copy.m_bbInherit[3] = 1;
    CHECK(NotEquals(copy, chara));
    copy = chara;
    // Position and held item do not take part in the comparison, so a character that differs in
    // just these two is still equal.
    copy.m_sPosX = 8;
    copy.m_nHeldItem = -1;
    CHECK(Equals(copy, chara));
}

TEST_CASE_FIXTURE(PaletteFixture, "entries without a graphic are equal whatever else they hold")
{
    // Both graphics are 0, which marks an empty entry, so the different names do not count. As
    // soon as one of the two has a graphic, they differ.
    cEdBlock a, b;
    a.m_strName = "one";
    b.m_strName = "two";
    CHECK(Equals(a, b));
    b.m_sGraphic = 1;
    CHECK(NotEquals(a, b));
    cEdChara c, d;
    d.m_vFlows.resize(1);
    d.m_nHP = 99;
    CHECK(Equals(c, d));
    cEdItem e, f;
    f.m_vCommands.resize(1);
    CHECK(Equals(e, f));
}

TEST_CASE_FIXTURE(PaletteFixture, "Validate resets what points outside its lists")
{
    // The sizes are chosen so that the subcases can use the last valid index and the first invalid
    // one: with 9 blocks index 8 is the last, with 2 common items index 1, with 4 stage items
    // index 3.
    stageBlocks.assign(9, cEdBlock());
    commonItems.assign(2, cEdItem());
    stageItems.assign(4, cEdItem());
    database.counts[DATABASE_BMPCHARAEXC] = 5;
    database.counts[DATABASE_ANIMESET] = 2;
    database.counts[DATABASE_CHARAEFFECT] = 3;
    database.counts[DATABASE_EFFECT] = 4;
    database.counts[DATABASE_SOUND] = 6;

    SUBCASE("block: inherit index, empty graphic, item reference")
    {
        cEdBlock block;
        block.m_cInheritSource = INHERIT_STAGE;
        block.m_sInheritIndex = 9;
        // This block has graphic 0, so it is empty. Its type and its summon switch are expected to
        // go back to 0 along with the invalid inherit reference.
        block.m_cBlockType = 2;
        block.m_bNoBlockSummon = 1;
        // Saving validates the record itself and not a copy, which is why the checks below look at
        // the block that was saved.
        Bytes body = SavedBody(block);
        CHECK(block.m_cInheritSource == 0);
        CHECK(block.m_sInheritIndex == 0);
        CHECK(block.m_cBlockType == 0);
        CHECK(block.m_bNoBlockSummon == 0);
        CHECK(body[4] == 0);

        // Source 1 refers to the 2 common items and source 2 to the 4 stage items, so 1 and 3 are
        // the last valid indexes. Source 0 has no list to check against, so index 50 stays. An
        // invalid index resets the source together with the index.
        for (auto [source, index, keeps] : {std::tuple<int, int, bool>{1, 1, true}, {1, 2, false}, {2, 3, true},
                                            {2, 4, false}, {2, -1, false}, {0, 50, true}}) {
            cEdBlock ref;
            ref.m_cItemSource = static_cast<uint8_t>(source);
            ref.m_sItemIndex = static_cast<int16_t>(index);
            ref.ValidateItemRef();
            CHECK((ref.m_sItemIndex == index) == keeps);
            CHECK((ref.m_cItemSource == source) == keeps);
        }
    }
    SUBCASE("character: special bitmap, giant size and database references")
    {
        cEdChara chara;
        // With 5 special bitmaps, graphic 5 is one past the end and goes back to 1. A 0 would have
        // turned the character into an empty entry.
        chara.m_sGraphic = 5;
        chara.m_cGraphicKind = GRAPHIC_CHARAEXC;
        chara.m_cGiant = 200;
        chara.m_sAnimeSet = 2;
        // The initial effect is checked against the 3 character effects, so 3 is invalid there.
        // The tackle effect with the same number stays, because it refers to the other effect
        // list, which has 4 entries.
        chara.m_sInitEffect = 3;
        chara.m_sDeathEffect = -1;
        chara.m_sTackleEffect = 3;
        chara.Validate();
        CHECK(chara.m_sGraphic == 1);
        CHECK(chara.m_cGiant == 1);
        CHECK(chara.m_sAnimeSet == 0);
        CHECK(chara.m_sInitEffect == 0);
        CHECK(chara.m_sDeathEffect == 0);
        CHECK(chara.m_sTackleEffect == 3);

        chara.m_sGraphic = 5;
        // The limit of 5 belongs to the special bitmaps, so the same graphic 5 stays when the kind
        // is an ordinary character. Giant sizes run from 1 to 10: 0 becomes 1, and 10 is kept.
        chara.m_cGraphicKind = GRAPHIC_CHARA;
        chara.m_cGiant = 0;
        chara.Validate();
        CHECK(chara.m_sGraphic == 5);
        CHECK(chara.m_cGiant == 1);
        chara.m_cGiant = 10;
        chara.Validate();
        CHECK(chara.m_cGiant == 10);
    }
    SUBCASE("item: sound and giant size")
    {
        cEdItem item;
        item.m_sGraphic = 1;
        // With 6 sounds the last index is 5, so 6 is reset to 0 and 5 is kept further down.
        item.m_sSound = 6;
        item.m_cGiant = 0;
        item.Validate();
        CHECK(item.m_sSound == 0);
        CHECK(item.m_cGiant == 1);
        item.m_sSound = 5;
        item.Validate();
        CHECK(item.m_sSound == 5);
    }
}

TEST_CASE_FIXTURE(PaletteFixture, "a flow without conditions, key conditions or commands is dropped on save")
{
    cEdChara chara;
    chara.m_sGraphic = 1;
    chara.m_vFlows.resize(3);
    // The middle flow has a key condition and nothing else, which is enough to keep it. The id 7
    // shows that this one survived and not one of its empty neighbours.
    chara.m_vFlows[1].m_vKeyConds.resize(1);
    chara.m_vFlows[1].m_cId = 7;
    Bytes body = SavedBody(chara);
    // The save also removes the empty flows from the record in memory, so indexes into the flow
    // list that were taken before a save may no longer fit.
    REQUIRE(chara.m_vFlows.size() == 1);
    CHECK(chara.m_vFlows[0].m_cId == 7);

    cEdChara lone;
    lone.m_sGraphic = 1;
    lone.m_vFlows.resize(1);
    Bytes loneBody = SavedBody(lone);
    // The last eight bytes are two 32-bit counts, conditions and flows. Both are 0, so the dropped
    // flow left no trace in the file.
    Bytes tail(loneBody.end() - 8, loneBody.end());
    CHECK(tail == Bytes{0, 0, 0, 0, 0, 0, 0, 0});
}

// A read validates each list element once, as it reads it: the entry does not validate again the
// lists it read, but it still drops their empty flows, and it validates whole the lists its
// inheritance source lends it, which no read went through. The bodies are written unvalidated, as
// a holder that validated them would write them.
TEST_CASE_FIXTURE(PaletteFixture, "a read entry drops its empty flows and validates the lists its source lends")
{
    // While this object lives, saving leaves the record unvalidated. Without it SavedBody would
    // already drop the empty flow, and the load would have nothing left to remove.
    cValidatedByHolder unvalidated;
    SUBCASE("an empty flow read from the file is dropped, the others keep their order")
    {
        cEdChara chara;
        chara.m_sGraphic = 1;
        // The empty flow lies between two that have content, so the checks on ids 3 and 5 cover
        // both the removal and the order.
        chara.m_vFlows.resize(3);
        chara.m_vFlows[0].m_cId = 3;
        chara.m_vFlows[0].m_vKeyConds.resize(1);
        chara.m_vFlows[2].m_cId = 5;
        chara.m_vFlows[2].m_vCommands.resize(1);
        cEdChara loaded;
        REQUIRE(LoadFromBytes(loaded, 668, SavedBody(chara)));
        REQUIRE(loaded.m_vFlows.size() == 2);
        CHECK(loaded.m_vFlows[0].m_cId == 3);
        CHECK(loaded.m_vFlows[1].m_cId == 5);
    }
    SUBCASE("a character's flows lent by its source have their commands validated")
    {
        commonCharas.resize(2);
        commonCharas[1].m_sGraphic = 1;
        commonCharas[1].m_vFlows.resize(1);
        commonCharas[1].m_vFlows[0].m_vCommands.resize(1);
        commonCharas[1].m_vFlows[0].m_vCommands[0].m_cKind = CMD_JUMP;
        // The lent command has two parameters where validation makes it five. The size after
        // loading therefore tells whether the borrowed flows were validated.
        commonCharas[1].m_vFlows[0].m_vCommands[0].m_vParams.assign({1, 2});
        cEdChara chara;
        chara.m_sGraphic = 1;
        chara.m_cInheritSource = INHERIT_COMMON;
        chara.m_sInheritIndex = 1;
        // Flag 36 belongs to the flows. Together with the source and index above, it makes the
        // loaded character take its flows from common character 1 instead of its own empty list.
        chara.m_bbInherit[36] = 1;
        cEdChara loaded;
        REQUIRE(LoadFromBytes(loaded, 668, SavedBody(chara)));
        REQUIRE(loaded.m_vFlows.size() == 1);
        REQUIRE(loaded.m_vFlows[0].m_vCommands.size() == 1);
        CHECK(loaded.m_vFlows[0].m_vCommands[0].m_vParams.size() == 5);
        // The source must still have its two parameters: the character works on its own copy of
        // the flows, and validating that copy does not reach back into the common list.
        CHECK(commonCharas[1].m_vFlows[0].m_vCommands[0].m_vParams.size() == 2);
    }
    SUBCASE("an item's commands lent by its source are validated")
    {
        commonItems.resize(2);
        commonItems[1].m_sGraphic = 1;
        commonItems[1].m_vCommands.resize(1);
        commonItems[1].m_vCommands[0].m_cFamily = 1;
        commonItems[1].m_vCommands[0].m_cKind = 2;
        cEdItem item;
        item.m_sGraphic = 1;
        item.m_cInheritSource = INHERIT_COMMON;
        item.m_sInheritIndex = 1;
        // For items flag 12 belongs to the commands, so the loaded item takes the single command
        // of common item 1.
        item.m_bbInherit[12] = 1;
        cEdItem loaded;
        REQUIRE(LoadFromBytes(loaded, 668, SavedBody(item)));
        REQUIRE(loaded.m_vCommands.size() == 1);
        CHECK(loaded.m_vCommands[0].m_vParams.size() == 5);
    }
}

TEST_CASE_FIXTURE(PaletteFixture, "damaged entry files fail to load instead of reading past their end")
{
    cEdChara chara;
    chara.m_sGraphic = 1;
    Bytes good = SavedBody(chara);

    SUBCASE("a flag count larger than the file")
    {
        Bytes bad = good;
        const size_t flagCount = 4 + 82 + 4 + 4 + 4 + 4;
        // A large byte in the upper part of the count turns it into a number far beyond the length
        // of the file. The load must return 0 and not try to read that many flags.
        bad[flagCount + 3] = 0x7F;
        cEdChara loaded;
        CHECK(LoadFromBytes(loaded, 668, bad) == 0);
    }
    SUBCASE("a file cut inside the trailing parts")
    {
        // The cuts at 95 and 100 fall soon after the 82 value bytes and their count. The last one
        // removes a single byte, which leaves the flow count at the end incomplete, and even that
        // must fail.
        for (size_t cut : {size_t(95), size_t(100), good.size() - 1}) {
            Bytes bad(good.begin(), good.begin() + static_cast<long>(cut));
            cEdChara loaded;
            CHECK(LoadFromBytes(loaded, 668, bad) == 0);
        }
    }
    SUBCASE("flags beyond the kind's groups are dropped")
    {
        cEdItem item;
        item.m_sGraphic = 1;
        // Twenty flags are more than an item has groups. The load reads past the surplus, so that
        // the command list behind it is still found, and keeps one flag per group.
        item.m_bbInherit.assign(20, 1);
        cEdItem loaded;
        REQUIRE(LoadFromBytes(loaded, 668, SavedBody(item)));
        CHECK(loaded.m_bbInherit == InheritFlags(kItemInheritGroups, 1));
    }
}

TEST_CASE_FIXTURE(PaletteFixture, "character and item vectors copy element by element")
{
    // The target is longer than the source here and empty in the item half below, so the copy has
    // to shrink one list and grow the other to the size of its source.
    cCheckedVector<cEdChara> source(2), destination(5);
    source[1].m_strName = "b";
    CopyCharaVector(destination, source);
    REQUIRE(destination.size() == 2);
    CHECK(destination[1].m_strName == "b");
    cCheckedVector<cEdItem> items(1), copies;
    items[0].m_vCommands.resize(2);
    CopyItemVector(copies, items);
    REQUIRE(copies.size() == 1);
    CHECK(copies[0].m_vCommands.size() == 2);
}

TEST_CASE("name tables of the entries end where their stored values end")
{
    CHECK(NameCount(InheritSourceNames) == 3);
    CHECK(NameCount(GraphicKindNames) == 5);
    CHECK(NameCount(InvalidForceNames) == 9);
    CHECK(NameCount(GiantSizeNames) == 10);
    // The group tables are tied to the constants that also size the flag lists, so a new inherit
    // group without a name makes this test fail.
    CHECK(NameCount(BlockInheritGroupNames) == kBlockInheritGroups);
    CHECK(NameCount(CharaInheritGroupNames) == kCharaInheritGroups);
    CHECK(NameCount(ItemInheritGroupNames) == kItemInheritGroups);
    // Index 36 is the last character group, the one whose flag lends the flows in the tests above.
    // An index past the end of a table gives the unknown name instead of reading beyond it, as
    // index 3 of the take types shows.
    CHECK(std::string(NameAt(CharaInheritGroupNames, 36)) == "行動");
    CHECK(std::string(NameAt(TakeTypeNames, 3)) == kUnknownName);
}
