// Palette files: the common palette (entry 0, cleared flags, second entries) and stage palette
// files, with round trips that settle from the second save on.
#include "tests/records/StageFixture.h"

// Checks how palettes behave when written, loaded and written again, for the common palette and
// for the palette of a stage. One test builds its file byte by byte to control counts and entries,
// while the others save a palette and load the result. Loading may change what was stored, so the
// round trips compare later saves with each other and not with the first.
TEST_CASE_FIXTURE(StageFixture, "a common palette with an empty block list loads as two blocks")
{
    options.m_DefBlock.m_strName = "project block";
    Bytes file;
    PutU32(file, 668);
    // Two zero words sit between the version word and the block count in a common palette. A stage
    // palette has none, so its block count is at offset 4.
    PutU32(file, 0);
    PutU32(file, 0);
    PutU32(file, 0);
    cEdChara chara;
    chara.m_sGraphic = 3;
    chara.m_strName = "stored 0";
    cEdChara inheriting = chara;
    inheriting.m_strName = "stored 1";
    FillFlags(inheriting.m_bbInherit, 1);
    PutU32(file, 2);
    Append(file, SavedBody(chara));
    Append(file, SavedBody(inheriting));
    PutU32(file, 0);
    WriteFileBytes("CommonPalette.cplt4", file);

    cEdPalette palette;
    REQUIRE(palette.Load("CommonPalette.cplt4"));
    REQUIRE(palette.m_vBlockPalette.size() == 2);
    CHECK(Equals(palette.m_vBlockPalette[0], *std::make_unique<cEdBlock>()));
    // Missing entries are filled up to two: entry 0 is a plain default block, and entry 1 comes
    // from the project's default block.
    CHECK(palette.m_vBlockPalette[1].m_strName == "project block");
    CHECK(palette.m_vBlockPalette[1].m_cInheritSource == INHERIT_NONE);
    REQUIRE(palette.m_vCharaPalette.size() == 2);
    // Entry 0 was stored with a name but comes back blank, while entry 1 keeps its name and loses
    // its 37 inherit flags.
    CHECK(palette.m_vCharaPalette[0].m_strName.empty());
    CHECK(palette.m_vCharaPalette[1].m_strName == "stored 1");
    CHECK(palette.m_vCharaPalette[1].m_bbInherit == InheritFlags(37, 0));
    CHECK(palette.m_vItemPalette.size() == 2);
}

TEST_CASE_FIXTURE(StageFixture, "a common palette settles after one load and save")
{
    common.m_vItemPalette.resize(3);
    common.m_vItemPalette[2].m_sGraphic = 4;
    common.m_vItemPalette[2].m_vCommands.resize(1);
    common.m_vItemPalette[2].m_vCommands[0].m_cFamily = 1;
    common.m_vItemPalette[2].m_vCommands[0].m_cKind = 1;
    common.m_vItemPalette[2].m_vCommands[0].m_vFlows.resize(1);
    common.m_vBlockPalette.resize(2);
    common.m_vBlockPalette[1].m_cItemSource = INHERIT_COMMON;
    // Item 2 exists because the item list above was sized to three, so the reference is within
    // range when loaded.
    common.m_vBlockPalette[1].m_sItemIndex = 2;
    Bytes first = SavedFile(common, "first.cplt4");
    CHECK(U32At(first, 4) == 0);
    CHECK(U32At(first, 8) == 0);
    cEdPalette loaded;
    REQUIRE(loaded.Load("first.cplt4"));
    CHECK(loaded.m_vBlockPalette[1].m_sItemIndex == 2);
    Bytes second = SavedFile(loaded, "second.cplt4");
    cEdPalette again;
    REQUIRE(again.Load("second.cplt4"));
    CHECK(SavedFile(again, "third.cplt4") == second);
    CHECK(NothingReported());
}

TEST_CASE_FIXTURE(StageFixture, "stage palette files hold the three lists after the version word")
{
    cEdStage stage;
    stage.m_vCharaPalette.resize(1);
    stage.m_vBlockPalette.resize(3);
    stage.m_vBlockPalette[2].m_sGraphic = 6;
    stage.m_vBlockPalette[2].m_strName = "wall";
    REQUIRE(stage.SavePalette("shared.plt4"));
    Bytes file = ReadFileBytes("shared.plt4");
    CHECK(U32At(file, 0) == 668);
    CHECK(U32At(file, 4) == 3);

    cEdStage other;
    cEdBlock placed;
    placed.m_sGraphic = 1;
    placed.m_cInheritSource = INHERIT_STAGE;
    placed.m_sInheritIndex = 2;
    // Only the name is flagged, so a placed block called "wall" after the load shows that
    // LoadPalette reapplies inheritance to the block layer.
    placed.m_bbInherit[0] = 1;
    other.m_vBlockLayer[5] = placed;
    REQUIRE(other.LoadPalette("shared.plt4", 0));
    CHECK(other.m_vCharaPalette.size() == 1);
    CHECK(other.m_vBlockPalette[2].m_strName == "wall");
    CHECK(other.m_vBlockLayer[5].m_strName == "wall");
    // Loading keeps the single stored character entry, and it is Validate that raises the list to
    // two.
    other.Validate();
    CHECK(other.m_vCharaPalette.size() == 2);

    CHECK(other.LoadPalette("missing.plt4", 0) == 0);
    Bytes cut(file.begin(), file.end() - 3);
    WriteFileBytes("cut.plt4", cut);
    CHECK(other.LoadPalette("cut.plt4", 0) == 0);
    // The cut file holds one character entry, so a size of 2 shows that the failed load did not
    // replace the list.
    CHECK(other.m_vCharaPalette.size() == 2);

    REQUIRE(other.SavePalette("again.plt4"));
    cEdStage third;
    REQUIRE(third.LoadPalette("again.plt4", 0));
    REQUIRE(third.SavePalette("third.plt4"));
    CHECK(ReadFileBytes("third.plt4") == ReadFileBytes("again.plt4"));
}

TEST_CASE_FIXTURE(StageFixture, "LoadPalette with strip removes carriage returns from the entries")
{
    cEdStage stage;
    stage.m_vItemPalette.resize(2);
    stage.m_vItemPalette[1].m_strName = "a\r\nb";
    REQUIRE(stage.SavePalette("cr.plt4"));
    cEdStage stripped;
    REQUIRE(stripped.LoadPalette("cr.plt4", 1));
    CHECK(stripped.m_vItemPalette[1].m_strName == "a\nb");
    cEdStage kept;
    REQUIRE(kept.LoadPalette("cr.plt4", 0));
    CHECK(kept.m_vItemPalette[1].m_strName == "a\r\nb");
}
