// Validation on save and on load: each record validated once, and shared lists left shared when
// validation changes nothing in them.
#include "records/SaveValidation.h"

#include "records/CommandNames.h"
#include "records/EdStage.h"
#include "tests/records/StageFixture.h"

#include <doctest/doctest.h>

#include <cstddef>
#include <string>

namespace {

// A wait command with as many parameters as its kind has: nothing in it to validate away.
cEdCommand ValidWait()
{
    cEdCommand command;
    command.m_cKind = CMD_WAIT;
    // The kind has to be set before this line: ParamCount is asked of the command itself and goes
    // by its kind.
    command.m_vParams.assign(static_cast<std::size_t>(command.ParamCount()), 1);
    return command;
}

// A command whose parameter vector is longer than its kind has parameters: Validate cuts it.
cEdCommand OverlongCommand()
{
    cEdCommand command;
    command.m_cKind = CMD_WAIT;
    // Three values more than the kind takes, so an untouched command and a validated one differ in
    // length by exactly 3, which the tests compare.
    command.m_vParams.assign(static_cast<std::size_t>(command.ParamCount()) + 3, 7);
    return command;
}

// A command and whether validating or saving it changes a value.
struct CommandCase {
    const char* name;
    cEdCommand command;
    // Compared with whether the stage's list and the snapshot's list start at different addresses:
    // true means the list must have been split from the snapshot, false that both still point at
    // the same elements.
    bool changes;
};

cEdFlow FlowOf(const cEdCommand& command)
{
    cEdFlow flow;
    flow.m_vCommands.push_back(command);
    return flow;
}

// Puts the command two lists deep, in a flow inside m_vFlows. A correction to it therefore has to
// split the outer list from a copy, which the tests see through m_vFlows.data().
cEdChara CharaWithFlow(const cEdCommand& command)
{
    cEdChara chara = CharaWith(5, 1);
    chara.m_vFlows.push_back(FlowOf(command));
    return chara;
}

} // namespace

TEST_CASE_FIXTURE(StageFixture, "inside a validated holder a command is written as it stands, and its shot validates itself")
{
    cEdCommand command = OverlongCommand();
    command.NewShot().m_cGiant = 0;
    // Copied before the first save, because SavedBody changes the command it is given; a later
    // copy would already have the shortened vector.
    cEdCommand asIs = command;

    const Bytes validated = SavedBody(command);
    CHECK(command.m_vParams.size() == static_cast<std::size_t>(command.ParamCount()));

    Bytes written;
    {
        // The mark lasts as long as this object, so the inner block limits it to one save. The
        // last check of the test asks whether leaving the block has cleared it.
        cValidatedByHolder holder;
        written = SavedBody(asIs);
    }
    CHECK(asIs.m_vParams.size() == command.m_vParams.size() + 3);
    CHECK(asIs.m_spShot->m_cGiant == 1);
    CHECK(written != validated);
    CHECK(!IsValidatedByHolder());
}

// One cell inherits from palette entry 2, another holds overlong parameter vectors. The checks
// look first at the saved stage itself, since validation corrects it in place, and then at a stage
// loaded from the file.
TEST_CASE_FIXTURE(StageFixture, "a stage save validates every cell and again each written cell that inherits")
{
    cEdStage stage;
    REQUIRE(stage.SetSize(20, 15, 0, 0));
    stage.m_vCharaPalette.resize(3);
    stage.m_vCharaPalette[2].m_sGraphic = 8;
    // Inheriting the behaviour of an entry without flows copies in one empty flow, which the
    // validation after inheritance removes again.
    cEdChara heir = CharaWith(4, 1);
    heir.m_cInheritSource = INHERIT_STAGE;
    heir.m_sInheritIndex = 2;
    heir.m_bbInherit[36] = 1;
    const int heirCell = stage.CellIndex(2, 3);
    stage.m_vCharaLayer[static_cast<std::size_t>(heirCell)] = heir;
    // A cell that inherits nothing is validated once, in the pass that writes it.
    const int plainCell = stage.CellIndex(5, 6);
    stage.m_vCharaLayer[static_cast<std::size_t>(plainCell)] = CharaWithFlow(OverlongCommand());
    cEdItem item;
    item.m_sGraphic = 2;
    item.m_vCommands.push_back(OverlongCommand());
    stage.m_vItemLayer[static_cast<std::size_t>(plainCell)] = item;

    const Bytes file = SavedFile(stage);
    const std::size_t params = static_cast<std::size_t>(OverlongCommand().ParamCount());
    CHECK(stage.m_vCharaLayer[static_cast<std::size_t>(heirCell)].m_vFlows.empty());
    CHECK(stage.m_vCharaLayer[static_cast<std::size_t>(plainCell)].m_vFlows[0].m_vCommands[0].m_vParams.size() ==
          params);
    CHECK(stage.m_vItemLayer[static_cast<std::size_t>(plainCell)].m_vCommands[0].m_vParams.size() == params);
    // Empty cells are validated although they are not written; so are the columns past the width.
    CHECK(stage.m_vBlockLayer[0].m_cBlockType == 0);
    // Column 25 is beyond the width of 20 given to SetSize, yet CellIndex still yields a slot for
    // it, which the save must have validated too.
    CHECK(stage.m_vBlockLayer[static_cast<std::size_t>(stage.CellIndex(25, 0))].m_cBlockType == 0);

    cEdStage loaded;
    REQUIRE(loaded.Load("saved.dat"));
    CHECK(loaded.m_vCharaLayer[static_cast<std::size_t>(heirCell)].m_vFlows.empty());
    CHECK(loaded.m_vCharaLayer[static_cast<std::size_t>(plainCell)].m_vFlows[0].m_vCommands[0].m_vParams.size() ==
          params);
    CHECK(loaded.m_vBlockLayer[0].m_cBlockType == 0);
    // Saving the loaded stage must give the same bytes, so validation has nothing left to change
    // in data it has already corrected. The second name keeps this save apart from the first file.
    CHECK(SavedFile(loaded, "again.dat") == file);
}

TEST_CASE_FIXTURE(StageFixture, "validating a placed copy leaves the lists it shares shared unless a value changes")
{
    const cEdCommand valid = ValidWait();
    cEdCommand badSound = valid;
    badSound.m_sSound = 500;  // beyond the 100 sounds of the fixture's database
    cEdCommand badSummon;
    badSummon.m_cKind = CMD_SUMMON_CHARA;
    badSummon.m_vParams.assign(static_cast<std::size_t>(badSummon.ParamCount()), 0);
    badSummon.NewShot().m_cSummonPalette = 1;
    badSummon.m_spShot->m_sSummonIndex = 9;  // beyond the stage palette's entries
    const CommandCase cases[] = {
        {"valid command", valid, false},
        {"parameter vector too long", OverlongCommand(), true},
        {"sound outside its database", badSound, true},
        {"summoned entry outside the palette", badSummon, true},
    };
    for (const CommandCase& c : cases) {
        CAPTURE(c.name);
        cEdStage stage;
        REQUIRE(stage.SetSize(20, 15, 0, 0));
        const std::size_t cell = static_cast<std::size_t>(stage.CellIndex(1, 1));
        stage.m_vCharaLayer[cell] = CharaWithFlow(c.command);
        stage.m_vItemLayer[cell].m_sGraphic = 2;
        stage.m_vItemLayer[cell].m_vCommands.push_back(c.command);
        stage.m_vBlockLayer[cell].m_sGraphic = 1;
        stage.m_vBlockLayer[cell].m_vConds.resize(2);
        // Copied just before validation, so at this point both stages share their lists. Whatever
        // differs in address afterwards was split by ValidateEntries.
        const cEdStage snapshot = stage;

        stage.ValidateEntries(1);
        // Const references keep the reads below from counting as edits, which could split a shared
        // list by themselves and spoil the pointer comparison.
        const cEdChara& chara = stage.m_vCharaLayer[cell];
        const cEdItem& item = stage.m_vItemLayer[cell];
        CHECK((chara.m_vFlows.data() != snapshot.m_vCharaLayer[cell].m_vFlows.data()) == c.changes);
        CHECK((item.m_vCommands.data() != snapshot.m_vItemLayer[cell].m_vCommands.data()) == c.changes);
        // The conditions are left at their defaults, so this list stays shared in all four cases,
        // even where the commands beside it change. View asks for read access, as stage is not
        // const.
        CHECK(stage.m_vBlockLayer[cell].m_vConds.View().data() == snapshot.m_vBlockLayer[cell].m_vConds.data());
        CHECK(chara.m_vFlows[0].m_vCommands[0].IsValid(GetDatabaseSizes()));
        CHECK(item.m_vCommands[0].IsValid(GetDatabaseSizes()));
        // The snapshot keeps what it had.
        const cEdCommand& kept = snapshot.m_vCharaLayer[cell].m_vFlows[0].m_vCommands[0];
        // In the overlong case these are still ParamCount() + 3 values, and in the sound case the
        // next check still finds 500: the correction must go into the stage's own list, not
        // through the shared one.
        CHECK(kept.m_vParams == c.command.m_vParams);
        CHECK(kept.m_sSound == c.command.m_sSound);
    }
}

TEST_CASE_FIXTURE(StageFixture, "a save writes the lists an undo copy shares without unsharing them unless it changes them")
{
    const cEdCommand valid = ValidWait();
    cEdCommand cutText = valid;
    // The length 5 is passed because a string built from the bare literal would end at the NUL and
    // hold "ab" from the start, leaving the save nothing to cut.
    cutText.m_strText = std::string("ab\0cd", 5);
    cEdCommand tinyShot = valid;
    tinyShot.NewShot().m_cGiant = 0;  // a shot validates itself as it is written
    const CommandCase cases[] = {
        {"nothing to change", valid, false},
        {"a text cut at its NUL", cutText, true},
        {"a shot that validates itself", tinyShot, true},
    };
    for (const CommandCase& c : cases) {
        CAPTURE(c.name);
        auto build = [&c](cEdStage& stage, std::size_t& cell) {
            REQUIRE(stage.SetSize(20, 15, 0, 0));
            cell = static_cast<std::size_t>(stage.CellIndex(1, 1));
            stage.m_vCharaLayer[cell] = CharaWithFlow(c.command);
            stage.m_vItemLayer[cell].m_sGraphic = 2;
            stage.m_vItemLayer[cell].m_vCommands.push_back(c.command);
            stage.m_vBlockLayer[cell].m_sGraphic = 1;
            stage.m_vBlockLayer[cell].m_vConds.resize(2);
        };
        std::size_t cell = 0;
        // Built exactly like stage but never copied, so its lists have no second holder. Its file
        // and its state after saving are the reference for the stage that shares.
        cEdStage alone;
        build(alone, cell);
        cEdStage stage;
        build(stage, cell);
        const cEdStage snapshot = stage;

        CHECK(SavedFile(stage) == SavedFile(alone, "alone.dat"));
        const cEdChara& chara = stage.m_vCharaLayer[cell];
        const cEdItem& item = stage.m_vItemLayer[cell];
        CHECK((chara.m_vFlows.View().data() != snapshot.m_vCharaLayer[cell].m_vFlows.data()) == c.changes);
        CHECK((item.m_vCommands.View().data() != snapshot.m_vItemLayer[cell].m_vCommands.data()) == c.changes);
        CHECK(stage.m_vBlockLayer[cell].m_vConds.View().data() == snapshot.m_vBlockLayer[cell].m_vConds.data());
        // The saved stage holds what its file holds; the snapshot keeps what it had.
        CHECK(chara.m_vFlows[0].m_vCommands[0].m_strText == alone.m_vCharaLayer[cell].m_vFlows[0].m_vCommands[0].m_strText);
        // Gives -1 for a command without a shot, so the cases that never create one can be
        // compared without following a null pointer.
        auto giant = [](const cEdCommand& command) { return command.m_spShot ? command.m_spShot->m_cGiant : -1; };
        CHECK(giant(item.m_vCommands[0]) == giant(alone.m_vItemLayer[cell].m_vCommands[0]));
        const cEdCommand& kept = snapshot.m_vCharaLayer[cell].m_vFlows[0].m_vCommands[0];
        CHECK(kept.m_strText == c.command.m_strText);
        // In the shot case the snapshot must still hold 0, although the stage saved from the same
        // shared list has been corrected.
        CHECK(giant(snapshot.m_vItemLayer[cell].m_vCommands[0]) == giant(c.command));
    }
}

TEST_CASE_FIXTURE(StageFixture, "reading into a list that gave out a reference keeps the reference on that list")
{
    cEdChara source = CharaWithFlow(OverlongCommand());
    source.m_vFlows.push_back(cEdFlow());
    source.m_vFlows.Edit()[1].m_vConds.resize(1);
    // The returned bytes are not needed; the call is made for the file "saved.dat", which is
    // loaded below.
    SavedFile(source);

    cEdChara chara;
    cCheckedVector<cEdFlow>& flows = chara.m_vFlows;  // pins the list to the record
    REQUIRE(chara.Load("saved.dat"));
    // Load has to fill the list that is already there. If it put another one in its place, the
    // earlier reference would no longer be the record's list and the two checks below would read
    // the wrong contents.
    CHECK(&flows == &chara.m_vFlows.View());
    CHECK(flows.size() == 2);
    CHECK(flows[1].m_vConds.size() == 1);
}
