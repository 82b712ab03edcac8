// The game's form of the records: packed stage layers, the hero, stage sections written with the
// settings of another stage, palettes grown with new entries, a new stage without grid, sizes
// kept in range, test-play flows dropped on load, and the offsets and direction the run-time
// commands compute.
#include "records/EdCommand.h"
#include "records/EdFlow.h"
#include "records/EdShot.h"
#include "records/FlowDirection.h"
#include "records/RecordForm.h"

#include "tests/records/StageFixture.h"

#include <vector>

namespace {

// Puts the record library into the game's form for one test and back into the editor's.
struct GameFormFixture : StageFixture {
    // The record form and the drop switch outlive a single test. The destructor puts both back,
    // also when a REQUIRE ends the test early, because otherwise later tests would run with the
    // game's settings.
    GameFormFixture() { SetRecordForm(RecordForm::Game); }
    ~GameFormFixture()
    {
        SetRecordForm(RecordForm::Editor);
        SetDropTestPlayFlows(0);
    }
};

// A 4 × 3 editor stage: blocks at (3, 0), (0, 1), (2, 2); heroes at (2, 1) and (1, 2), a
// computer character at (0, 0); one item at (1, 1).
Bytes EditorStageFile()
{
    // The grid can be built in the editor's form alone, since SetSize returns 0 in the game's. The
    // function ends by switching to the game's form whatever was set before, so it suits tests
    // that run under GameFormFixture.
    SetRecordForm(RecordForm::Editor);
    cEdStage stage;
    REQUIRE(stage.SetSize(4, 3, 0, 0));
    const int blocks[][2] = {{3, 0}, {0, 1}, {2, 2}};
    // The graphic is 10 plus the column, giving 13, 10 and 12, so a loaded block can be matched
    // with the cell it came from.
    for (const auto& at : blocks)
        stage.m_vBlockLayer[static_cast<size_t>(stage.CellIndex(at[0], at[1]))].m_sGraphic =
            static_cast<int16_t>(10 + at[0]);
    // The second argument of CharaWith is the operation: 1 for the computer character, 0 for the
    // two heroes. The graphics 5, 6 and 7 tell the three apart after loading.
    stage.PlaceCharaAt(stage.CellIndex(0, 0), CharaWith(5, 1));
    stage.m_vCharaLayer[static_cast<size_t>(stage.CellIndex(2, 1))] = CharaWith(6, 0);
    stage.m_vCharaLayer[static_cast<size_t>(stage.CellIndex(1, 2))] = CharaWith(7, 0);
    stage.m_vItemLayer[static_cast<size_t>(stage.CellIndex(1, 1))].m_sGraphic = 3;
    Bytes file = SavedFile(stage, "editor.dat");
    SetRecordForm(RecordForm::Game);
    return file;
}

// Packs each position into one number, row times ten plus column, in layer order: (3, 0) gives 3,
// (0, 1) gives 10 and (2, 2) gives 22. This stays unambiguous while columns are below 10.
std::vector<int> Positions(const cCheckedVector<cEdBlock>& layer)
{
    std::vector<int> out;
    for (const cEdBlock& block : layer)
        out.push_back(block.m_sPosY * 10 + block.m_sPosX);
    return out;
}

// The id serves to recognise the flow after a load, and testOnly is the mark that the drop rule
// looks at.
cEdFlow FlowWith(uint8_t id, uint8_t testOnly)
{
    cEdFlow flow;
    flow.m_cId = id;
    flow.m_bTestPlayOnly = testOnly;
    flow.m_vConds.resize(1);   // a character drops flows without content
    return flow;
}

// Returns the ids in list order, so one comparison catches a flow that is missing, extra or out of
// place.
std::vector<int> FlowIds(const cCheckedVector<cEdFlow>& flows)
{
    std::vector<int> ids;
    for (const cEdFlow& flow : flows)
        ids.push_back(flow.m_cId);
    return ids;
}

} // namespace

TEST_CASE_FIXTURE(GameFormFixture, "a stage file loads as packed layers in file order, and the first hero wins")
{
    WriteFileBytes("stage.dat", EditorStageFile());
    cEdStage stage;
    REQUIRE(stage.Load("stage.dat"));
    CHECK(stage.m_nWidth == 4);
    CHECK(stage.m_nHeight == 3);
    REQUIRE(stage.m_vBlockLayer.size() == 3);
    // File order runs row by row, so the block at (3, 0) comes before the one at (0, 1). Entry 0
    // is therefore the block with graphic 13.
    CHECK(Positions(stage.m_vBlockLayer) == std::vector<int>{3, 10, 22});
    CHECK(stage.m_vBlockLayer[0].m_sGraphic == 13);
    REQUIRE(stage.m_vCharaLayer.size() == 3);
    CHECK(stage.m_vItemLayer.size() == 1);
    // The packed characters are the computer one at (0, 0), then the hero at (2, 1), then the hero
    // at (1, 2). The result is an index into this packed layer, not a cell index, and the hero in
    // the earlier row is taken.
    CHECK(stage.FindHero() == 1);
    CHECK(stage.m_vCharaLayer[1].m_sGraphic == 6);
    CHECK(stage.HasHero());
    // A packed stage has no grid to resize, so the call is refused and returns 0.
    CHECK(stage.SetSize(8, 8, 0, 0) == 0);

    // Both heroes become computer characters. With one of them left as operation 0, FindHero would
    // still return its index instead of -1.
    stage.m_vCharaLayer[1].m_cOperation = 1;
    stage.m_vCharaLayer[2].m_cOperation = 1;
    CHECK(stage.FindHero() == -1);
    CHECK_FALSE(stage.HasHero());
    CHECK(NothingReported());
}

TEST_CASE_FIXTURE(GameFormFixture, "packed layers are written as a count and (0, record) pairs and read back the same")
{
    WriteFileBytes("stage.dat", EditorStageFile());
    cEdStage stage;
    REQUIRE(stage.Load("stage.dat"));
    const Bytes once = SavedFile(stage, "once.dat");
    cEdStage again;
    REQUIRE(again.Load("once.dat"));
    // Equal bytes alone would not be enough: a save that lost the same blocks both times would
    // also give two equal files. The positions tie the result to the original stage.
    CHECK(Positions(again.m_vBlockLayer) == std::vector<int>{3, 10, 22});
    CHECK(SavedFile(again, "twice.dat") == once);
}

TEST_CASE_FIXTURE(GameFormFixture, "a stage section with the settings of another stage reads back unchanged")
{
    WriteFileBytes("stage.dat", EditorStageFile());
    cEdStage loaded;
    REQUIRE(loaded.Load("stage.dat"));
    // The settings start as a copy and then get another music number and other list sizes. The
    // checks below can so tell that these came from this record, while the layers came from the
    // loaded stage.
    cEdStage settings;
    settings.CopySettings(loaded, 1);
    settings.m_nBgm = 2;
    settings.m_vBacks.resize(3);
    settings.m_vValInfos.resize(4);

    FILE* file = std::fopen("replay.dat", "wb");
    REQUIRE(file);
    // SaveWithSettingsOf writes the section without a version in front of it. The version is
    // written here so that Load can read the result as an ordinary stage file.
    REQUIRE(WriteU32(file, 668));
    REQUIRE(loaded.SaveWithSettingsOf(file, settings));
    std::fclose(file);
    const Bytes written = ReadFileBytes("replay.dat");

    cEdStage back;
    REQUIRE(back.Load("replay.dat"));
    CHECK(back.m_nBgm == 2);
    CHECK(back.m_vBacks.size() == 3);
    CHECK(back.m_vValInfos.size() == 4);
    CHECK(Positions(back.m_vBlockLayer) == Positions(loaded.m_vBlockLayer));
    CHECK(back.FindHero() == 1);
    // The merged section must be byte for byte what a normal save of the same content writes,
    // version included. Nothing in it may show that two stages were involved.
    CHECK(SavedFile(back, "again.dat") == written);
}

TEST_CASE_FIXTURE(GameFormFixture, "short palette lists grow to two new entries, nothing copied")
{
    // The project's default character is made different from a blank one. If the game's form
    // copied it into the new entry, the name and the graphic 9 would show up below.
    options.m_DefChara.m_strName = "project default";
    options.m_DefChara.m_sGraphic = 9;
    cEdPalette palette;
    palette.m_vCharaPalette.resize(1);
    palette.Validate();
    REQUIRE(palette.m_vCharaPalette.size() == 2);
    CHECK(palette.m_vCharaPalette[1].m_strName.empty());
    CHECK(palette.m_vCharaPalette[1].m_sGraphic == 0);
    CHECK(palette.m_vCharaPalette[1].m_cInheritSource == 0);

    cEdStage stage;
    // A stage has its own character palette, which follows the same rule as the palette record:
    // one entry grows to two, and the new one is blank.
    stage.m_vCharaPalette.resize(1);
    stage.Validate();
    REQUIRE(stage.m_vCharaPalette.size() == 2);
    CHECK(stage.m_vCharaPalette[1].m_sGraphic == 0);

    // The same growth in the editor's form does copy the project default, hence graphic 9. This
    // shows that the difference lies in the form and not in the options.
    SetRecordForm(RecordForm::Editor);
    cEdPalette editorPalette;
    editorPalette.m_vCharaPalette.resize(1);
    editorPalette.Validate();
    CHECK(editorPalette.m_vCharaPalette[1].m_sGraphic == 9);
}

TEST_CASE_FIXTURE(GameFormFixture, "a new stage of the game has no grid and no variable names")
{
    cEdStage stage;
    CHECK(stage.m_nWidth == 0);
    CHECK(stage.m_nHeight == 0);
    CHECK(stage.m_vBlockLayer.empty());
    CHECK(stage.m_vCharaLayer.empty());
    CHECK(stage.m_vItemLayer.empty());
    CHECK(stage.m_vValInfos.empty());
    // The backgrounds and the character palette still start with one entry each, so only the grid
    // layers and the variable names are empty in a new stage.
    CHECK(stage.m_vBacks.size() == 1);
    CHECK(stage.m_vCharaPalette.size() == 1);
    CHECK(stage.FindHero() == -1);
}

TEST_CASE_FIXTURE(GameFormFixture, "the game's Validate keeps level, shot precision and size in range")
{
    cEdStage stage;
    // Each value starts outside its range and must land on the nearest limit: 40 becomes 19, 1000
    // becomes the stage's own hit division, the width drops to the cell limit and the height -3
    // rises to 0.
    stage.m_nHitLevel = 40;
    stage.m_nShotHitPrecision = 1000;
    stage.m_nWidth = 100000;
    stage.m_nHeight = -3;
    stage.Validate();
    CHECK(stage.m_nHitLevel == 19);
    CHECK(stage.m_nShotHitPrecision == stage.m_nHitDivision);
    CHECK(stage.m_nWidth == kMaxStageCells);
    CHECK(stage.m_nHeight == 0);
    // Width in dots and pitch are derived from the width, so they must be computed after it was
    // limited. Taken from the raw 100000 they would no longer fit the stage.
    CHECK(stage.m_nWidthDots == kMaxStageCells * kStageCellDots);
    CHECK(stage.m_nPitch == kMaxStageCells);

    // The lower ends differ: a level of 0 rises to 1, while a precision of -4 stops at 0.
    stage.m_nHitLevel = 0;
    stage.m_nShotHitPrecision = -4;
    stage.Validate();
    CHECK(stage.m_nHitLevel == 1);
    CHECK(stage.m_nShotHitPrecision == 0);
}

TEST_CASE_FIXTURE(GameFormFixture, "test-play flows are dropped as characters and commands load, by the game's rule")
{
    // The first argument says that the editor started the game, the second is the System switch.
    // Flows are dropped when both are 0, and either one alone is enough to keep them.
    CHECK(TestPlayFlowsDropped(0, 0) == 1);
    CHECK(TestPlayFlowsDropped(1, 0) == 0);   // started by the editor
    CHECK(TestPlayFlowsDropped(0, 1) == 0);   // the System switch keeps them
    CHECK(TestPlayFlowsDropped(1, 1) == 0);

    cEdChara chara;
    chara.m_sGraphic = 1;
    // Flow 3 is the one without the test-play mark, with two marked flows on each side. Marked
    // neighbours matter, because a loop that steps on after erasing an entry would miss the second
    // of each pair.
    for (uint8_t id : {1, 2, 3, 4, 5})
        chara.m_vFlows.push_back(FlowWith(id, id != 3 ? 1 : 0));
    cEdCommand command;
    command.m_vFlows.push_back(FlowWith(7, 1));
    command.m_vFlows.push_back(FlowWith(8, 0));
    // A command without flows must load the same way under both settings.
    cEdCommand emptyCommand;
    REQUIRE(chara.Save("chara.dat"));
    REQUIRE(command.Save("command.dat"));
    REQUIRE(emptyCommand.Save("empty.dat"));

    for (int drop : {0, 1}) {
        CAPTURE(drop);
        // The switch acts while records load, so it is set before the loads. The same three files
        // serve both rounds, which shows that they still contain all flows.
        SetDropTestPlayFlows(drop);
        cEdChara loadedChara;
        cEdCommand loadedCommand;
        cEdCommand loadedEmpty;
        REQUIRE(loadedChara.Load("chara.dat"));
        REQUIRE(loadedCommand.Load("command.dat"));
        REQUIRE(loadedEmpty.Load("empty.dat"));
        CHECK(FlowIds(loadedChara.m_vFlows) == (drop ? std::vector<int>{3} : std::vector<int>{1, 2, 3, 4, 5}));
        CHECK(FlowIds(loadedCommand.m_vFlows) == (drop ? std::vector<int>{8} : std::vector<int>{7, 8}));
        CHECK(loadedEmpty.m_vFlows.empty());
    }
}

TEST_CASE("spawn and copy offsets: shift plus steps, mirrored for a user facing right")
{
    struct Case {
        const char* name;
        int16_t shift, step;
        uint8_t mirror;
        int n, facing;
        double want;
    };
    // The offset is shift + n * step, negated when the mirror switch is on and facing is exactly
    // 1. For n = 2 that is 10 + 2 * 4 = 18, or -18 mirrored. In the extreme row -32768 + 3 *
    // -32768 is -131072, mirrored 131072, which does not fit 16 bits, so the sum has to be
    // computed in a wider type.
    const Case cases[] = {
        {"third object facing left", 10, 4, 1, 2, 0, 18},
        {"third object facing right, mirrored", 10, 4, 1, 2, 1, -18},
        {"no mirror", 10, 4, 0, 2, 1, 18},
        {"the first object lies at the shift", 10, 4, 1, 0, 0, 10},
        {"the first object mirrored", 10, 4, 1, 0, 1, -10},
        {"above the placement whatever the facing", -32, 0, 0, 5, 1, -32},
        {"only facing 1 mirrors", 10, 4, 1, 2, 2, 18},
        {"16-bit extremes stay exact", -32768, -32768, 1, 3, 1, 131072},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cEdShot shot;
        // Both axes get the same numbers, so one expected value covers X and Y, and the shot and
        // character methods are held to the same formula.
        shot.m_sOffsetX = shot.m_sOffsetY = c.shift;
        shot.m_sOffsetXPerClone = shot.m_sOffsetYPerClone = c.step;
        shot.m_bFlipX = shot.m_bFlipY = c.mirror;
        CHECK(shot.GetSpawnOffsetX(c.n, c.facing) == c.want);
        CHECK(shot.GetSpawnOffsetY(c.n, c.facing) == c.want);
        cEdChara chara;
        chara.m_sOffsetX = chara.m_sOffsetY = c.shift;
        chara.m_sCopyStepX = chara.m_sCopyStepY = c.step;
        chara.m_bFlipX = chara.m_bFlipY = c.mirror;
        CHECK(chara.GetCopyOffsetX(c.n, c.facing) == c.want);
        CHECK(chara.GetCopyOffsetY(c.n, c.facing) == c.want);
    }
    cEdShot shot;
    // A new shot mirrors sideways but not up and down, so spawned objects keep their height when
    // the user turns round.
    CHECK(shot.m_bFlipX == 1);
    CHECK(shot.m_bFlipY == 0);
}

TEST_CASE("the direction of each key slot")
{
    const int want[19] = {0, 2, 3, 6, 7, 8, 9, 10, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The loop starts at 1 because slot 0 is the one whose result depends on the second argument.
    // The 0 at the front of the table is just a filler that keeps slot and index equal.
    for (int slot = 1; slot < 19; ++slot) {
        CAPTURE(slot);
        CHECK(DirectionParamToCode(slot, 0) == want[slot]);
        CHECK(DirectionParamToCode(slot, 1) == want[slot]);
    }
    // Slot 0 yields 3 when the second argument is 1 and 2 when it is 0. These are the same codes
    // that slots 2 and 1 give.
    CHECK(DirectionParamToCode(0, 1) == 3);
    CHECK(DirectionParamToCode(0, 0) == 2);
    // Slots outside 0 to 18 give 0, the same result as the slots 9 to 18 inside the range.
    CHECK(DirectionParamToCode(-1, 1) == 0);
    CHECK(DirectionParamToCode(19, 1) == 0);
}
