// Stages: the stage file byte layout, the end marker by version, upgrades of older stages, the
// hit levels, held items, the second palette entries and round trips.
#include "records/CommandNames.h"
#include "records/RecordForm.h"
#include "records/StageNames.h"

#include "tests/records/StageFixture.h"

namespace {

// A stage file of an older writer: the layout of that version, end marker included.
Bytes StageFileAtVersion(cEdStage& stage, uint32_t version)
{
    // The data version decides which layout the save uses, so it is switched before SavedFile.
    // Afterwards both it and the stage's registered slots go back to 668, or later saves and slot
    // lookups would work with the old layout.
    SetDataVersion(version, 0);
    Bytes file = SavedFile(stage, "old.dat");
    SetDataVersion(668, 0);
    stage.RegisterFields(668);
    return file;
}

// Returns the result of Load, which is 0 when the file could not be read in full, so callers can
// test for success and for failure.
int LoadStageBytes(cEdStage& stage, const Bytes& file)
{
    WriteFileBytes("stage.dat", file);
    return stage.Load("stage.dat");
}

// Offset of a member in the value slots of a stage file (after the version word and N).
size_t ValueOffset(cEdStage& stage, const void* member)
{
    // The values follow the two leading words without gaps, in the order of registration, so the
    // offset of a member is 8 plus the sizes of all slots before it. The stage must be registered
    // for the version of the file being looked at.
    size_t offset = 8;
    for (const ValueSlot& slot : stage.ValueSlots()) {
        if (slot.member == member)
            return offset;
        offset += static_cast<size_t>(slot.count * slot.size);
    }
    // FAIL ends the test case, so an unregistered member never yields an offset that would point
    // at some other value.
    FAIL("not a registered member");
    return 0;
}

} // namespace

TEST_CASE_FIXTURE(StageFixture, "an empty 20 x 15 stage is written part by part and ends with the marker")
{
    cEdStage stage;
    CHECK(stage.ValueSlots().size() == 98);
    CHECK(ValueBytes(stage) == 416);
    CHECK(stage.StringSlots().size() == 1);

    Bytes file = SavedFile(stage);
    // The variable at walks through the file, and several checks advance it inside their own
    // argument. Inserting or reordering a check therefore moves every comparison after it.
    size_t at = 0;
    CHECK(U32At(file, at) == 668);
    CHECK(U32At(file, at += 4) == 98);
    // The pitch is a power of two that holds the width: 20 cells fit in 1 << 5 = 32. The size in
    // dots uses the width and not the pitch, so 20 × 32 = 640 and 15 × 32 = 480.
    CHECK(U32At(file, ValueOffset(stage, &stage.m_nWidth)) == 20);
    CHECK(U32At(file, ValueOffset(stage, &stage.m_nPitch)) == 32);
    CHECK(U32At(file, ValueOffset(stage, &stage.m_nPitchShift)) == 5);
    CHECK(U32At(file, ValueOffset(stage, &stage.m_nHeight)) == 15);
    CHECK(U32At(file, ValueOffset(stage, &stage.m_nWidthDots)) == 640);
    CHECK(U32At(file, ValueOffset(stage, &stage.m_nHeightDots)) == 480);
    CHECK(U32At(file, ValueOffset(stage, &stage.m_nHitLevel)) == 10);
    // Hit level 10 has division 10, and this member holds eight times that.
    CHECK(U32At(file, ValueOffset(stage, &stage.m_nHitDivision8)) == 80);
    // Steps over the slot count and the values: 4 + 4 + 416 = 424, where the string count stands.
    // The length word at 428 is 1 for an empty name, and no text byte follows it, since the
    // ranking columns begin at 432.
    at += 4 + 416;
    CHECK(U32At(file, at) == 1);     // one string
    CHECK(U32At(file, at += 4) == 1);  // the empty name
    at += 4;
    // Five columns are stored as a count and five words, 24 bytes together, which is the step
    // taken after the check.
    Bytes ranking;
    PutU32(ranking, 5);
    for (int i = 0; i < 5; ++i)
        PutU32(ranking, 1);
    CHECK(Bytes(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + 24)) == ranking);
    at += 24;
    Bytes rules;
    // A rule takes ten words: the count 8, eight values and a closing 0. The first three rules are
    // all zeros, the fourth holds 1, 1, 1, 1, 0, 0, 0, 0 and the fifth holds 1, 1, 1, 1, 10, 10,
    // 10, 10. That makes 5 × 40 = 200 bytes.
    for (int rule = 0; rule < 5; ++rule) {
        PutU32(rules, 8);
        for (int i = 0; i < 8; ++i)
            PutU32(rules, rule < 3 ? 0 : (i < 4 ? 1 : (rule == 4 ? 10 : 0)));
        PutU32(rules, 0);
    }
    CHECK(Bytes(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + rules.size())) == rules);
    at += rules.size();

    // The stage palettes as their own lists write them (two entries each after Validate).
    REQUIRE(stage.m_vBlockPalette.size() == 2);
    Bytes palettes;
    {
        FILE* out = std::fopen("lists.dat", "wb");
        REQUIRE(out);
        // The entries are written with the stage's own lists in place as the INHERIT_STAGE lists,
        // as a stage save needs them. The enclosing block ends this scope before the comparison.
        cScopedPaletteLists own(INHERIT_STAGE, stage.PaletteListsOf());
        WriteRecordVector(stage.m_vBlockPalette, out);
        WriteRecordVector(stage.m_vCharaPalette, out);
        WriteRecordVector(stage.m_vItemPalette, out);
        // Closing the stream flushes it, so it must come before the file is read back.
        std::fclose(out);
        palettes = ReadFileBytes("lists.dat");
    }
    CHECK(Bytes(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + palettes.size())) == palettes);
    at += palettes.size();

    // A layer without placed entries takes one word, the count 0, however many cells it has.
    // Comparing up to file.end() also proves that nothing follows the end marker.
    Bytes tail;
    for (int layer = 0; layer < 3; ++layer)
        PutU32(tail, 0);
    PutU32(tail, 1);
    cEdStageBack back;
    // The background of a new stage differs from a plain cEdStageBack in this member, so it has to
    // be set for the bodies to match.
    back.m_bUseColor = 1;
    Append(tail, SavedBody(back));
    PutU32(tail, kStageVarCount);
    // An unnamed variable takes three words: one value and two empty strings of length 1, stored
    // without any text.
    for (int i = 0; i < kStageVarCount; ++i) {
        PutU32(tail, 0);
        PutU32(tail, 1);
        PutU32(tail, 1);
    }
    Append(tail, {0x15, 0xCD, 0x5B, 0x07});
    CHECK(Bytes(file.begin() + static_cast<long>(at), file.end()) == tail);
}

TEST_CASE_FIXTURE(StageFixture, "placed cells carry their index, position and held item")
{
    cEdStage stage;
    REQUIRE(stage.SetSize(21, 15, 0, 0));
    CHECK(stage.m_nPitch == 32);
    CHECK(stage.m_nPitchShift == 5);
    // Cells are addressed by the pitch and not by the width: 2 × 32 + 3 = 67. With the width of 21
    // it would be 45, so code that indexes a layer must go through CellIndex.
    CHECK(stage.CellIndex(3, 2) == 67);
    cEdBlock block;
    block.m_sGraphic = 3;
    stage.m_vBlockLayer[67] = block;
    // The held item is stored as a position among the placed items in cell order, not as a cell
    // index. Cells 5, 40 and 67 become items 0, 1 and 2, so the character in cell 40 holds item 1.
    // The one in cell 41 shares its cell with no item and gets -1.
    for (int index : {5, 40, 67})
        stage.m_vItemLayer[static_cast<size_t>(index)].m_sGraphic = 2;
    stage.m_vCharaLayer[40] = CharaWith(4, 1);
    stage.m_vCharaLayer[41] = CharaWith(4, 1);

    // Saving also writes into the stage itself: it fills in the held item and the cell position of
    // the placed entries. The checks below read those members from the saved stage. For cell 67
    // the position is 67 mod 32 = 3 and 67 / 32 = 2.
    Bytes file = SavedFile(stage);
    CHECK(stage.m_vCharaLayer[40].m_nHeldItem == 1);
    CHECK(stage.m_vCharaLayer[41].m_nHeldItem == -1);
    CHECK(stage.m_vBlockLayer[67].m_sPosX == 3);
    CHECK(stage.m_vBlockLayer[67].m_sPosY == 2);

    // The item is still in the cell, but a character that does not hold items gets -1. The number
    // is worked out anew by each save, so the old 1 must not survive.
    stage.m_vCharaLayer[40].m_bHoldItem = 0;
    SavedFile(stage);
    CHECK(stage.m_vCharaLayer[40].m_nHeldItem == -1);

    cEdStage loaded;
    // These bytes come from the first save, made before the hold flag was cleared, so the held
    // item is still 1 here.
    REQUIRE(LoadStageBytes(loaded, file));
    CHECK(loaded.m_vBlockLayer[67].m_sGraphic == 3);
    CHECK(loaded.m_vCharaLayer[40].m_nHeldItem == 1);
    CHECK(loaded.m_vItemLayer[40].m_sGraphic == 2);
    CHECK(NothingReported());
}

TEST_CASE_FIXTURE(StageFixture, "hit levels give their divisions and speed limits")
{
    struct Case {
        int32_t level;
        int32_t stored;
        int32_t division;
        double speedLimit;
    };
    // Levels are held within 1 to 19. Up to 10 the level is its own division and the limit is 6
    // per division, so level 3 gives 3 and 18. Above 10 the division is the level minus 10 and the
    // limit stays at 60, so level 15 gives 5 and 60.
    const Case cases[] = {
        {15, 15, 5, 60.0}, {10, 10, 10, 60.0}, {3, 3, 3, 18.0}, {19, 19, 9, 60.0},
        {0, 1, 1, 6.0},    {-4, 1, 1, 6.0},    {25, 19, 9, 60.0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.level);
        cEdStage stage;
        // The gravity comes first because the gravity step is derived from it when the level is
        // set.
        stage.m_dGravity = 0.5;
        stage.SetHitLevel(c.level);
        CHECK(stage.m_nHitLevel == c.stored);
        CHECK(stage.m_nHitDivision == c.division);
        CHECK(stage.m_dSpeedLimit == doctest::Approx(c.speedLimit));
        // For level 15 the speed step is 60 / 5 = 12. The gravity step divides by the square of
        // the division, so it is 0.5 / 25 = 0.02.
        CHECK(stage.m_dSpeedStep == doctest::Approx(c.speedLimit / c.division));
        CHECK(stage.m_dGravityStep == doctest::Approx(0.5 / (c.division * c.division)));
        CHECK(stage.m_nHitDivision8 == c.division * 8);
        CHECK(stage.m_nHitDivision6 == c.division * 6);
    }
}

TEST_CASE_FIXTURE(StageFixture, "a stored hit level of 0 loads as 1 instead of dividing by zero")
{
    cEdStage stage;
    Bytes file = SavedFile(stage);
    // The level is overwritten in the file bytes because SetHitLevel would raise a 0 to 1 before
    // it could be saved. Loading must apply the same lower bound: level 1 has division 1 and limit
    // 6, which gives the step 6 / 1 = 6.0.
    std::memset(file.data() + ValueOffset(stage, &stage.m_nHitLevel), 0, 4);
    cEdStage loaded;
    REQUIRE(LoadStageBytes(loaded, file));
    CHECK(loaded.m_nHitLevel == 1);
    CHECK(loaded.m_dSpeedStep == doctest::Approx(6.0));
}

TEST_CASE_FIXTURE(StageFixture, "the end marker is read from version 173 on")
{
    cEdStage stage;
    stage.m_strName = "old";
    SUBCASE("version 172 has no marker")
    {
        Bytes file = StageFileAtVersion(stage, 172);
        // The helper's file ends with the marker, so its four bytes are cut off here to get a file
        // that stops at the last real part.
        file.resize(file.size() - 4);
        cEdStage loaded;
        REQUIRE(LoadStageBytes(loaded, file));
        CHECK(loaded.m_strName == "old");
    }
    SUBCASE("version 173 reads its last word")
    {
        Bytes file = StageFileAtVersion(stage, 173);
        cEdStage loaded;
        REQUIRE(LoadStageBytes(loaded, file));
        // The same cut that version 172 accepts makes a version-173 file fail, because its last
        // word is now read and is no longer there.
        file.resize(file.size() - 4);
        cEdStage cut;
        CHECK(LoadStageBytes(cut, file) == 0);
    }
}

TEST_CASE_FIXTURE(StageFixture, "older stages are upgraded in order")
{
    cEdStage stage;
    // These walking sizes are expected back in the flying members as well, since the upgrade from
    // version 150 copies them. The stored walking position of 1, by contrast, is expected back as
    // 0.
    stage.m_nHeroWalkCharaW = 20;
    stage.m_nHeroWalkCharaH = 22;
    stage.m_nEnemyWalkCharaW = 10;
    stage.m_nHeroWalkCharaPos = 1;
    stage.m_vRankingColumns.assign(3, 1);
    Bytes file = StageFileAtVersion(stage, 150);
    cEdStage loaded;
    // Both members get the opposite of the expected result before the load, so the checks below
    // cannot pass on values that were simply left alone.
    loaded.m_bBgmLoop = 0;
    loaded.m_nWheelDirection = 1;
    REQUIRE(LoadStageBytes(loaded, file));
    CHECK(loaded.m_nHeroFlyCharaW == 20);
    CHECK(loaded.m_nHeroFlyCharaH == 22);
    CHECK(loaded.m_nEnemyFlyCharaW == 10);
    CHECK(loaded.m_nHeroWalkCharaPos == 0);
    CHECK(loaded.m_bBgmLoop == 1);
    // The three stored columns keep their 1 and the two added ones are 0. A new stage has 1 in all
    // five, so the padding differs from the default.
    CHECK(std::vector<int32_t>(loaded.m_vRankingColumns.begin(), loaded.m_vRankingColumns.end()) ==
          std::vector<int32_t>{1, 1, 1, 0, 0});
    CHECK(loaded.m_bStatusWindow == 1);
    CHECK(loaded.m_nHeroBlockColor == 5);
    CHECK(loaded.m_nEnemyWalkBlockH == 30);
    CHECK(loaded.m_nEnemyFlyBlockPos == 1);
    CHECK(loaded.m_nWheelDirection == 0);
    CHECK(loaded.m_bShowReady == 0);

    // Version 224 lies past the step that sets the hero's block colour: it stays 0 here, where the
    // version-150 file got 5. The ready flag is 0 after both loads.
    Bytes again = StageFileAtVersion(stage, 224);
    cEdStage ready;
    REQUIRE(LoadStageBytes(ready, again));
    CHECK(ready.m_bShowReady == 0);
    CHECK(ready.m_nHeroBlockColor == 0);
}

TEST_CASE_FIXTURE(StageFixture, "a stage palette list of one entry gains the project's default with scope-0 inheritance")
{
    common.m_vBlockPalette.resize(3);
    common.m_vBlockPalette[1].m_strName = "common one";
    common.m_vBlockPalette[1].m_sGraphic = 5;
    options.m_DefBlock.m_strName = "default";
    options.m_DefBlock.m_cBlockType = 2;
    // The project decides where a palette entry added on load inherits from. The source and the
    // flags set here must both turn up in that entry.
    options.m_nDefInheritSource[SCOPE_STAGE_PALETTE][KIND_BLOCK] = INHERIT_COMMON;
    options.m_DefInheritCheck[SCOPE_STAGE_PALETTE][KIND_BLOCK][2] = 1;

    cEdStage stage;
    stage.m_vBlockPalette.resize(1);
    Bytes file = SavedFile(stage);
    stage.m_vBlockPalette.resize(1);
    cEdStage loaded;
    REQUIRE(LoadStageBytes(loaded, file));
    REQUIRE(loaded.m_vBlockPalette.size() == 2);
    // The added entry takes its name and block type from the project's default block, and it
    // points at the common entry with its own index, 1. Its graphic is that of the common entry,
    // 5, so the reference has already been followed by the end of the load.
    const cEdBlock& entry = loaded.m_vBlockPalette[1];
    CHECK(entry.m_strName == "default");
    CHECK(entry.m_cBlockType == 2);
    CHECK(entry.m_cInheritSource == INHERIT_COMMON);
    CHECK(entry.m_sInheritIndex == 1);
    CHECK(entry.m_bbInherit == options.m_DefInheritCheck[SCOPE_STAGE_PALETTE][KIND_BLOCK]);
    CHECK(entry.m_sGraphic == 5);
}

TEST_CASE_FIXTURE(StageFixture, "one full pass carries common values through the stage palette to placed cells")
{
    common.m_vCharaPalette.resize(3);
    common.m_vCharaPalette[2].m_nHP = 500;
    common.m_vCharaPalette[2].m_sGraphic = 7;
    cEdStage stage;
    stage.m_vCharaPalette.resize(3);
    // This entry is the middle link: it inherits from common entry 2 and is itself the source of
    // the placed character. Flag 23 is on at both links, since the value has to pass through both.
    cEdChara& middle = stage.m_vCharaPalette[2];
    middle.m_sGraphic = 1;
    middle.m_cInheritSource = INHERIT_COMMON;
    middle.m_sInheritIndex = 2;
    middle.m_bbInherit[23] = 1;
    cEdChara placed = CharaWith(1, 1);
    placed.m_cInheritSource = INHERIT_STAGE;
    placed.m_sInheritIndex = 2;
    placed.m_bbInherit[23] = 1;
    stage.m_vCharaLayer[stage.CellIndex(4, 4)] = placed;
    // One call must settle the stage palette before the cells. In the reverse order the placed
    // character would copy the hit points the palette entry had before it received 500, and a
    // second call would be needed.
    stage.ApplyInheritCharas();
    CHECK(stage.m_vCharaPalette[2].m_nHP == 500);
    CHECK(stage.m_vCharaLayer[stage.CellIndex(4, 4)].m_nHP == 500);
}

TEST_CASE_FIXTURE(StageFixture, "load, save, load, save gives the same bytes")
{
    common.m_vItemPalette.resize(3);
    common.m_vItemPalette[2].m_sGraphic = 3;
    common.m_vItemPalette[2].m_strName = "coin";
    cEdStage stage;
    stage.m_strName = "ステージ";
    REQUIRE(stage.SetSize(25, 17, 0, 0));
    stage.m_vCharaPalette.resize(3);
    stage.m_vCharaPalette[2].m_sGraphic = 8;
    stage.m_vCharaPalette[2].m_vFlows.resize(1);
    stage.m_vCharaPalette[2].m_vFlows[0].m_vCommands.resize(1);
    stage.PlaceChara(1, 1, CharaWith(2, 0));
    // The copy is placed as an heir of palette entry 2 with flag 36, the last of the 37. Cell (24,
    // 16) is the far corner of a 25 × 17 stage, so the round trip also covers the last column and
    // row.
    cEdChara enemy = stage.m_vCharaPalette[2];
    enemy.m_cInheritSource = INHERIT_STAGE;
    enemy.m_sInheritIndex = 2;
    enemy.m_bbInherit[36] = 1;
    stage.PlaceChara(24, 16, enemy);
    cEdItem coin;
    coin.m_sGraphic = 1;
    coin.m_cInheritSource = INHERIT_COMMON;
    coin.m_sInheritIndex = 2;
    // With every flag on, the item takes its name from common item 2. It has none of its own, so
    // the "coin" found after loading shows that inheritance was applied.
    FillFlags(coin.m_bbInherit, 1);
    stage.m_vItemLayer[stage.CellIndex(24, 16)] = coin;
    stage.m_vBacks.resize(2);
    stage.m_vBacks[1].m_strFile = "bmp\\back\\sky.bmp";
    stage.m_vValInfos[3].m_strName = "score";

    Bytes first = SavedFile(stage, "first.stg4_668");
    cEdStage loaded;
    REQUIRE(loaded.Load("first.stg4_668"));
    CHECK(loaded.m_vItemLayer[loaded.CellIndex(24, 16)].m_strName == "coin");
    CHECK(loaded.m_vCharaLayer[loaded.CellIndex(24, 16)].m_vFlows.size() == 1);
    Bytes second = SavedFile(loaded, "second.stg4_668");
    cEdStage again;
    REQUIRE(again.Load("second.stg4_668"));
    Bytes third = SavedFile(again, "third.stg4_668");
    // An equal second and third file show that saving a loaded stage is stable. The first file
    // must match too, which means the original stage was already written in its settled form.
    CHECK(second == third);
    CHECK(first == second);
    CHECK(NothingReported());
}

TEST_CASE_FIXTURE(StageFixture, "a stage file with fewer variable names loads with one per number and keeps them")
{
    // An older stage holds 255 names, so S255 had no entry; a longer list is never cut.
    const struct {
        const char* name;
        int stored;
        int loaded;
    } cases[] = {
        {"a single name", 1, kStageVarCount},
        {"an older stage's 255 names", 255, kStageVarCount},
        {"one per number", kStageVarCount, kStageVarCount},
        {"more than the numbers", 300, 300},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        cEdStage stage;
        stage.m_vValInfos.resize(std::size_t(c.stored));
        // The name goes into the last stored entry, the one that would be lost first if the list
        // were cut or read one short.
        stage.m_vValInfos.back().m_strName = "last";
        SavedFile(stage, "old.dat");

        cEdStage loaded;
        REQUIRE(loaded.Load("old.dat"));
        REQUIRE(int(loaded.m_vValInfos.size()) == c.loaded);
        CHECK(loaded.m_vValInfos[std::size_t(c.stored - 1)].m_strName == "last");
        // When entries are added they go behind the stored ones and are empty, so the name stays
        // at its old index. With 255 stored names it remains at 254. Where the length is
        // unchanged, the last entry is still the named one.
        CHECK(loaded.m_vValInfos.back().m_strName == (c.stored == c.loaded ? "last" : ""));
        // The lengthened list is what gets saved, so a second load finds nothing to add and a
        // second save gives the same bytes.
        const Bytes once = SavedFile(loaded, "once.dat");
        cEdStage again;
        REQUIRE(again.Load("once.dat"));
        CHECK(int(again.m_vValInfos.size()) == c.loaded);
        CHECK(SavedFile(again, "twice.dat") == once);
    }
}

TEST_CASE("stage name tables")
{
    // There is one name per hit level, 1 to 19, the range SetHitLevel holds its argument to. A
    // change to that range needs a change to this table.
    CHECK(NameCount(HitLevelNames) == 19);
    CHECK(std::string(NameAt(HitLevelNames, 10)) == "レベル1 (速度制限=600)");
    CHECK(NameCount(HitColorNames) == 8);
    CHECK(NameCount(ShotHitPrecisionNames) == 6);
}

TEST_CASE_FIXTURE(StageFixture, "ValidateEntries checks references only when deep")
{
    common.m_vItemPalette.resize(2);
    cEdStage stage;
    stage.m_vItemPalette.resize(2);
    cEdBlock& cell = stage.m_vBlockLayer[static_cast<size_t>(stage.CellIndex(1, 1))];
    cell.m_sGraphic = 1;
    cell.m_cItemSource = INHERIT_STAGE;
    cell.m_sItemIndex = 5;
    cell.m_cInheritSource = INHERIT_COMMON;
    cell.m_sInheritIndex = 9;
    // The shallow pass drops the reference to common block 9 but leaves item index 5 alone,
    // although the stage has two items. The deep pass then clears both the item source and the
    // index.
    stage.ValidateEntries(0);
    CHECK(cell.m_cInheritSource == INHERIT_NONE);
    CHECK(cell.m_sItemIndex == 5);
    stage.ValidateEntries(1);
    CHECK(cell.m_cItemSource == 0);
    CHECK(cell.m_sItemIndex == 0);
}

TEST_CASE_FIXTURE(StageFixture, "a load checks the palette references of every cell it reads against the palettes it has")
{
    // Saved while the common palette had five items; each layer's cell names common item 3.
    common.m_vItemPalette.resize(5);
    cEdStage writer;
    const size_t cell = static_cast<size_t>(writer.CellIndex(2, 1));
    writer.m_vBlockLayer[cell].m_sGraphic = 1;
    writer.m_vBlockLayer[cell].m_cItemSource = INHERIT_COMMON;
    writer.m_vBlockLayer[cell].m_sItemIndex = 3;
    cEdCommand getItem;
    getItem.m_cKind = CMD_GET_ITEM;
    // The second parameter is the item number, and it is the one expected to change when item 3 is
    // gone.
    getItem.m_vParams.assign({0, 3});
    cEdChara chara = CharaWith(2, 1);
    chara.m_vFlows.resize(1);
    chara.m_vFlows.Edit()[0].m_vCommands.push_back(getItem);
    writer.m_vCharaLayer[cell] = chara;
    cEdCommand itemGetItem;
    itemGetItem.m_cFamily = 1;
    itemGetItem.m_cKind = 9;
    itemGetItem.m_vParams.assign({0, 3});
    writer.m_vItemLayer[cell].m_sGraphic = 1;
    writer.m_vItemLayer[cell].m_vCommands.push_back(itemGetItem);
    WriteFileBytes("refs.stg4_668", SavedFile(writer, "refs.stg4_668"));

    struct Case {
        const char* what;
        RecordForm form;
        size_t commonItems;  // when the stage is loaded
        bool kept;
    };
    const Case cases[] = {
        {"editor's form, item 3 still there", RecordForm::Editor, 5, true},
        {"editor's form, item 3 gone", RecordForm::Editor, 3, false},
        {"game's form, item 3 still there", RecordForm::Game, 5, true},
        {"game's form, item 3 gone", RecordForm::Game, 3, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.what);
        // Three items have the numbers 0 to 2, so reference 3 then points past the end. Growing
        // back to five for the third case adds fresh entries, and that is enough for the reference
        // to be kept.
        common.m_vItemPalette.resize(c.commonItems);
        SetRecordForm(c.form);
        cEdStage stage;
        const bool loaded = stage.Load("refs.stg4_668") != 0;
        // The form is put back before the result is checked, because a failing REQUIRE leaves the
        // test at once and later tests would then run in the game's form.
        SetRecordForm(RecordForm::Editor);
        REQUIRE(loaded);
        // Finds the entry by its graphic and not by its cell index, so the same search serves all
        // three layers in both forms. It returns a copy, and each layer here has a single placed
        // entry.
        auto placed = [](const auto& layer) {
            for (const auto& entry : layer)
                if (entry.m_sGraphic != 0)
                    return entry;
            FAIL("nothing placed");
            return layer.front();
        };
        const cEdBlock block = placed(stage.m_vBlockLayer);
        // A lost reference falls back differently by place: a block's item source and index become
        // 0, while the item number in a command becomes 1.
        CHECK(block.m_cItemSource == (c.kept ? INHERIT_COMMON : 0));
        CHECK(block.m_sItemIndex == (c.kept ? 3 : 0));
        const cEdChara placedChara = placed(stage.m_vCharaLayer);
        REQUIRE(placedChara.m_vFlows.size() == 1);
        REQUIRE(placedChara.m_vFlows[0].m_vCommands.size() == 1);
        CHECK(placedChara.m_vFlows[0].m_vCommands[0].m_vParams.at(1) == (c.kept ? 3 : 1));
        const cEdItem item = placed(stage.m_vItemLayer);
        REQUIRE(item.m_vCommands.size() == 1);
        CHECK(item.m_vCommands[0].m_vParams.at(1) == (c.kept ? 3 : 1));
    }
}
