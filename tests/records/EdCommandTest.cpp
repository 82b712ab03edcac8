// Commands: file form, the upgrade chain of old files (short vectors included), validation of
// database and palette references, the sword time, equality and deep copies.
#include "records/CommandNames.h"
#include "records/EdCommand.h"
#include "records/EdFlow.h"

#include "tests/records/BehaviourFixture.h"

namespace {

// A command as an older editor wrote it; the body has had the same layout in every version.
struct OldCommand {
    uint8_t family = 0;
    uint8_t kind = 0;
    int16_t time = 0;
    std::vector<int32_t> params;
    Bytes move;   // body of the sub-record, empty for none
    Bytes shot;
};

// Writes a body by hand in the order the loader reads it: a 32-bit 8, twelve bytes that begin with
// family, kind and time, a 32-bit 1, the text, the movement, the shot, the flows and the
// parameters. Nothing is validated here, so a test can hand the loader parameter vectors of any
// length.
Bytes CommandBody(const OldCommand& c)
{
    Bytes body;
    PutU32(body, 8);
    PutU8(body, c.family);
    PutU8(body, c.kind);
    PutU16(body, static_cast<uint16_t>(c.time));
    PutU16(body, 0);
    PutU8(body, 0);
    PutU16(body, 0);
    PutU8(body, 1);
    PutU16(body, 0);
    PutU32(body, 1);
    PutString(body, "");
    // The movement must come before the shot. Each is a count of 0 or 1 followed by the body, so
    // an empty Bytes writes just the 0.
    for (const Bytes* sub : {&c.move, &c.shot}) {
        PutU32(body, sub->empty() ? 0 : 1);
        Append(body, *sub);
    }
    PutU32(body, 0);
    PutU32(body, static_cast<uint32_t>(c.params.size()));
    for (int32_t p : c.params)
        PutU32(body, static_cast<uint32_t>(p));
    return body;
}

std::vector<int32_t> Params(const cEdCommand& command)
{
    return std::vector<int32_t>(command.m_vParams.begin(), command.m_vParams.end());
}

// The parameters are stored as given, with no Validate, so tests can start from vectors that are
// too short, too long or empty, and from shot or movement kinds without their sub-record.
cEdCommand MakeCommand(uint8_t family, uint8_t kind, std::vector<int32_t> params)
{
    cEdCommand command;
    command.m_cFamily = family;
    command.m_cKind = kind;
    command.m_vParams.assign(params.begin(), params.end());
    return command;
}

// An item flow-change command whose flow holds a condition, a key condition and a movement.
cEdCommand FlowChangeCommand()
{
    cEdCommand command = MakeCommand(1, ITEMCMD_FLOW_CHANGE, {1, 0});
    // The second flow keeps its defaults, so an untouched flow is also carried through saving and
    // copying. The reference taken below stays valid because m_vFlows is not resized again in this
    // function.
    command.m_vFlows.resize(2);
    cEdFlow& flow = command.m_vFlows[0];
    flow.m_cId = 2;
    flow.m_vConds.resize(1);
    flow.m_vConds[0].m_cKind = 7;
    flow.m_vConds[0].m_nValue = 5;
    flow.m_vKeyConds.resize(2);
    flow.m_vKeyConds[1].m_vKeys[3] = 1;
    flow.m_vCommands.push_back(MakeCommand(0, CMD_MOVE_STRAIGHT, {}));
    flow.m_vCommands[0].NewMove().m_sSpeed = -7;
    // This push_back may move the commands in memory, so the first command is reached by index and
    // no reference to it is kept.
    flow.m_vCommands.push_back(MakeCommand(0, CMD_MESSAGE, {}));
    flow.m_vCommands[1].m_strText = "こんにちは\r\n#C[1]";
    return command;
}

} // namespace

TEST_CASE_FIXTURE(RecordFixture, "a new command: no parameters, no sub-records, skip off screen")
{
    cEdCommand command;
    Bytes expected;
    PutU32(expected, 8);
    // In the order of CommandBody these are family, kind, the two bytes of the time and eight
    // more, of which only the tenth byte of the row is 1.
    Append(expected, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0});
    PutU32(expected, 1);
    PutU32(expected, 1);
    // The four zeros are the counts of movements, shots, flows and parameters.
    for (int i = 0; i < 4; ++i)
        PutU32(expected, 0);
    CHECK(SavedBody(command) == expected);
    CHECK(command.GetMove() == nullptr);
    CHECK(command.GetShot() == nullptr);
}

TEST_CASE_FIXTURE(RecordFixture, "the file form holds sub-records, flows and parameters in order")
{
    cEdCommand command = MakeCommand(0, CMD_SHOT, {});
    command.m_strText = "ab";
    // The two bytes differ so that the byte order shows: 0x0102 is stored low byte first, as 2, 1
    // after the kind.
    command.m_sTime = 0x0102;
    command.NewShot().m_cCount = 9;
    Bytes body = SavedBody(command);
    Bytes expected;
    PutU32(expected, 8);
    // The kind is written as the plain number 11, so a changed value of CMD_SHOT would fail here
    // rather than silently change the file form.
    Append(expected, {0, 11, 2, 1, 0, 0, 0, 0, 0, 1, 0, 0});
    PutU32(expected, 1);
    PutString(expected, "ab");
    PutU32(expected, 0);                 // no movement
    PutU32(expected, 1);                 // a shot: its body follows
    // A separate shot with the same count gives the expected bytes, which shows that a shot inside
    // a command is stored just like one saved alone.
    cEdShot shot;
    shot.m_cCount = 9;
    Append(expected, SavedBody(shot));
    PutU32(expected, 0);                 // no flows
    PutU32(expected, 0);                 // no parameters
    CHECK(body == expected);
}

TEST_CASE_FIXTURE(RecordFixture, "Validate sizes the parameter vector to the kind")
{
    struct Case { uint8_t family, kind; size_t have, want; };
    const Case cases[] = {
        {0, CMD_MESSAGE, 3, 17}, {0, CMD_FACING, 5, 1}, {0, CMD_STATUS, 0, 18}, {0, CMD_CODE, 2, 0},
        {1, ITEMCMD_FLOW_CHANGE, 0, 2}, {1, 4, 3, 17}, {1, 21, 1, 0},
        {0, 37, 4, 0}, {0, 200, 4, 0}, {1, 22, 4, 0},   // kinds outside their tables keep nothing
    };
    for (const Case& c : cases) {
        CAPTURE(int(c.family));
        CAPTURE(int(c.kind));
        cEdCommand command = MakeCommand(c.family, c.kind, std::vector<int32_t>(c.have, 7));
        // SavedBody leaves the body in body.dat, which is the file Load reads next.
        Bytes body = SavedBody(command);
        cEdCommand loaded;
        REQUIRE(loaded.Load("body.dat"));
        // This must be a REQUIRE, because the loop below indexes the vector up to want.
        REQUIRE(loaded.m_vParams.size() == c.want);
        for (size_t i = 0; i < c.want; ++i)
            CHECK(loaded.m_vParams[i] == (i < c.have ? 7 : 0));
    }
    CHECK(NothingReported());
}

// Loading runs the steps newer than the file's version and sizes the vector to its kind. Many rows
// come in pairs on both sides of a step: CMD_BGM with {4} becomes {4, 1} at 165, where the step
// sets the 1, but {4, 0} at 166, where only the sizing adds an entry.
TEST_CASE_FIXTURE(RecordFixture, "the upgrade chain of old commands' parameters")
{
    struct Case {
        uint32_t version;
        uint8_t family, kind;
        std::vector<int32_t> params;
        std::vector<int32_t> want;
    };
    std::vector<int32_t> message17(17, 0);
    std::vector<int32_t> message3 = message17, message7 = message17;
    message3[0] = 3;
    message7[0] = 7;
    // Entry 0 is the position and decides entry 10 in the old files: position 7 gives 1 and
    // position 3 gives 0. Entries 14 and 16 are set by later steps of their own.
    auto messageWant = [](int32_t pos, int32_t follow, int32_t refreshInterval) {
        std::vector<int32_t> want(17, 0);
        want[0] = pos;
        want[10] = follow;
        want[14] = 1;
        want[16] = refreshInterval;
        return want;
    };
    // At 555 just the last message step is left, so entry 16 becomes 1 while entry 14 stays 0; at
    // 546 both are set.
    std::vector<int32_t> refreshOnly = message3;
    refreshOnly[16] = 1;
    // Steps add up. Status 12 in version 167 passes the insertion at 10 and becomes 13, then the
    // one at 5 and becomes 14; in version 200 just the second applies, so 5 becomes 6. An inserted
    // parameter pushes the rest right: the nine target values of version 188 become ten with a 0
    // at index 2. Graphic 0x7FFFFFFF must be held before one is added, since the sum would
    // overflow a signed 32-bit integer.
    const Case cases[] = {
        {144, 0, CMD_STAGE_CLEAR, {1, 2, 3, 4, 5, 6, 7}, {1, 2, 3, 4, 5}},
        {165, 0, CMD_BGM, {4}, {4, 1}},
        {166, 0, CMD_BGM, {4}, {4, 0}},
        {165, 1, 20, {4}, {4, 1}},
        // statuses inserted at 10 (168) and 5 (203), on both sides; system statuses stay
        {167, 0, CMD_STATUS, {0, 0, 0, 0, 12, 0, 2, 0, 0, 0, 0, 0, 1, 10, 0, 0, 0, 0},
         {0, 0, 0, 0, 14, 0, 2, 0, 0, 0, 0, 0, 1, 12, 0, 0, 0, 0}},
        {200, 0, CMD_STATUS, {0, 0, 0, 2, 12, 0, 2, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0},
         {0, 0, 0, 2, 12, 0, 2, 0, 0, 0, 0, 0, 0, 6, 0, 0, 0, 0}},
        {200, 1, 7, {1, 0, 0, 0, 12, 0, 3, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0},
         {1, 0, 0, 0, 12, 0, 3, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 0}},
        {203, 0, CMD_STATUS, {0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // the target command gained "all factions" at 2
        {188, 0, CMD_TARGET, {2, 3, 1, 0, 0, 0, 0, 1, 5}, {2, 3, 0, 1, 0, 0, 0, 0, 1, 5}},
        {188, 1, 6, {2, 3, 1, 0, 0, 0, 0, 1, 5}, {2, 3, 0, 1, 0, 0, 0, 0, 1, 5}},
        {189, 0, CMD_TARGET, {2, 3, 1, 0, 0, 0, 0, 1, 5}, {2, 3, 1, 0, 0, 0, 0, 1, 5, 0}},
        // pictures gained "in front of the characters" at 6, then follow and ID members
        {193, 0, CMD_PICTURE, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22},
         {10, 11, 12, 13, 14, 15, 1, 16, 17, 18, 19, 0, 0, 0}},
        {193, 1, 16, {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22},
         {10, 11, 12, 13, 14, 15, 1, 16, 17, 18, 19, 0, 0, 0}},
        {546, 0, CMD_PICTURE, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0}},
        {547, 0, CMD_PICTURE, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
         {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        // effects gained the play mode at 1
        {194, 0, CMD_CHARA_EFFECT, {5, 1}, {5, 0, 1}},
        {194, 0, CMD_SCR_EFFECT, {5, 1, 9}, {5, 0, 1}},
        {194, 1, 14, {5, 1}, {5, 0, 1}},
        {195, 0, CMD_CHARA_EFFECT, {5, 1}, {5, 1, 0}},
        {202, 0, CMD_FLOW_OP, {1, 2, 3, 4}, {1, 2, 3}},
        // state flag inserted at 6 (210)
        {209, 0, CMD_STATUS2, {0, 6, 1}, {0, 7, 1}},
        {209, 0, CMD_STATUS2, {2, 6, 1}, {2, 6, 1}},
        {209, 1, 8, {1, 7, 1}, {1, 8, 1}},
        {210, 0, CMD_STATUS2, {0, 6, 1}, {0, 6, 1}},
        // shot graphics moved up by one (219), held at 119
        {218, 0, CMD_GRAPHIC, {3, 118, 5}, {3, 119, 5}},
        {218, 0, CMD_GRAPHIC, {3, 119, 5}, {3, 119, 5}},
        {218, 0, CMD_GRAPHIC, {3, 0x7FFFFFFF, 5}, {3, 119, 5}},
        {218, 0, CMD_GRAPHIC, {2, 118, 5}, {2, 118, 5}},
        {218, 1, 10, {3, 7, 0}, {3, 8, 0}},
        {219, 0, CMD_GRAPHIC, {3, 118, 5}, {3, 118, 5}},
        // messages: follow the screen, IDs, window and refresh interval
        {544, 0, CMD_MESSAGE, message3, messageWant(3, 0, 1)},
        {544, 0, CMD_MESSAGE, message7, messageWant(7, 1, 1)},
        {544, 1, 4, message7, messageWant(7, 1, 1)},
        {545, 0, CMD_MESSAGE, message17, messageWant(0, 1, 1)},
        {546, 0, CMD_MESSAGE, message3, messageWant(3, 0, 1)},
        {555, 0, CMD_MESSAGE, message3, refreshOnly},
        {556, 0, CMD_MESSAGE, message3, std::vector<int32_t>(message3)},
        // item kind 1 has no steps
        {100, 1, ITEMCMD_FLOW_CHANGE, {2, 5}, {2, 5}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.version);
        CAPTURE(int(c.family));
        CAPTURE(int(c.kind));
        OldCommand old;
        old.family = c.family;
        old.kind = c.kind;
        // The wanted vector is compared whole, so a step that touched an entry it should leave
        // alone fails as well.
        old.params = c.params;
        cEdCommand loaded;
        REQUIRE(LoadFromBytes(loaded, c.version, CommandBody(old)));
        CHECK(Params(loaded) == c.want);
    }
    // Upgrading is a normal part of loading, so none of these rows may leave a report.
    CHECK(NothingReported());
}

TEST_CASE_FIXTURE(RecordFixture, "old short parameter vectors upgrade without reading past their end")
{
    struct Case {
        uint32_t version;
        uint8_t kind;
        std::vector<int32_t> params;
        std::vector<int32_t> want;
    };
    // This is what an old message without parameters turns into. The missing position counts as 0,
    // which sets entry 10 just as a stored 0 does in version 545.
    std::vector<int32_t> message(17, 0);
    message[10] = 1;
    message[14] = 1;
    message[16] = 1;
    // A missing entry counts as 0 when a step reads it. CMD_GRAPHIC with {3} has no graphic, so 0
    // moves up to 1 and the result is {3, 1, 0}; CMD_STATUS with {0, 0} stays zero because status
    // 0 lies below both insertion points.
    const Case cases[] = {
        {150, CMD_STATUS, {0, 0}, std::vector<int32_t>(18, 0)},
        {150, CMD_STATUS, {0, 0, 0, 0, 12}, {0, 0, 0, 0, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {200, CMD_STATUS2, {}, {0, 0, 0}},
        {200, CMD_STATUS2, {0}, {0, 0, 0}},
        {200, CMD_GRAPHIC, {3}, {3, 1, 0}},
        {545, CMD_MESSAGE, {}, message},
        {545, CMD_MESSAGE, {0, 0, 0}, message},
        {546, CMD_PICTURE, {4}, {4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {100, CMD_TARGET, {}, std::vector<int32_t>(10, 0)},
        {100, CMD_CHARA_EFFECT, {}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.version);
        CAPTURE(int(c.kind));
        OldCommand old;
        // The family keeps its default 0, so all rows take the steps of that side.
        old.kind = c.kind;
        old.params = c.params;
        cEdCommand loaded;
        REQUIRE(LoadFromBytes(loaded, c.version, CommandBody(old)));
        CHECK(Params(loaded) == c.want);
    }
    CHECK(NothingReported());
}

TEST_CASE_FIXTURE(RecordFixture, "upgrades of the sub-records a command holds")
{
    SUBCASE("shot graphics below 220 move up by one, held at 119")
    {
        struct Case { uint32_t version; uint8_t kind; int16_t graphic; int want; };
        // 0x7FFF is the largest int16_t, so the cap has to act before a sum is stored back. The
        // sword row shows that the step looks at the command's kind and not just at the presence
        // of a shot.
        const Case cases[] = {
            {219, CMD_SHOT, 5, 6}, {219, CMD_SHOT, 119, 119}, {219, CMD_SHOT, 0x7FFF, 119},
            {219, CMD_SWORD, 5, 5}, {220, CMD_SHOT, 5, 5},
        };
        for (const Case& c : cases) {
            CAPTURE(c.version);
            cEdShot shot;
            shot.m_sGraphic = c.graphic;
            OldCommand old;
            old.kind = c.kind;
            // The shot is saved with the fields of the old version, because the loader reads the
            // sub-record under the same version as the command around it.
            old.shot = SavedBodyAtVersion(shot, c.version);
            cEdCommand loaded;
            REQUIRE(LoadFromBytes(loaded, c.version, CommandBody(old)));
            REQUIRE(loaded.GetShot() != nullptr);
            CHECK(loaded.GetShot()->m_sGraphic == c.want);
        }
    }
    SUBCASE("charge movements below 514 lose their angle and rotate mirrored")
    {
        // 513 is the last version that is upgraded and 514 the first that is not, so the same
        // movement must change in one round and come through whole in the other.
        for (uint32_t version : {513u, 514u}) {
            CAPTURE(version);
            cEdMove move;
            // Each value differs from its upgraded one (45 and 3 against 0, 0 against 1), so a
            // step that did nothing would be noticed.
            move.m_sAngle = 45;
            move.m_sAnglePerClone = 3;
            move.m_bMirrorRotation = 0;
            OldCommand old;
            old.kind = CMD_MOVE_CHARGE;
            old.move = SavedBodyAtVersion(move, version);
            cEdCommand loaded;
            REQUIRE(LoadFromBytes(loaded, version, CommandBody(old)));
            REQUIRE(loaded.GetMove() != nullptr);
            bool upgraded = version < 514;
            CHECK(loaded.GetMove()->m_sAngle == (upgraded ? 0 : 45));
            CHECK(loaded.GetMove()->m_sAnglePerClone == (upgraded ? 0 : 3));
            CHECK(loaded.GetMove()->m_bMirrorRotation == (upgraded ? 1 : 0));
        }
    }
    SUBCASE("a command of a sub-record kind without its sub-record loads as such")
    {
        // The loader has to go by the stored count and not by the kind. At version 150 the graphic
        // step and the charge step both apply, and they must cope with a null sub-record.
        for (uint8_t kind : {CMD_SHOT, CMD_SWORD, CMD_MOVE_CHARGE}) {
            OldCommand old;
            old.kind = kind;
            cEdCommand loaded;
            REQUIRE(LoadFromBytes(loaded, 150, CommandBody(old)));
            CHECK(loaded.GetShot() == nullptr);
            CHECK(loaded.GetMove() == nullptr);
            Bytes body = SavedBody(loaded);
            // These 40 bytes are the size of a new command's body: the sub-record counts are
            // written as 0, and no shot or movement is made up to suit the kind.
            CHECK(body.size() == 4 + 12 + 4 + 4 + 4 * 4);
        }
    }
    CHECK(NothingReported());
}

TEST_CASE_FIXTURE(RecordFixture, "database references outside their database are replaced")
{
    cFakeDatabase database;
    database.counts.fill(5);
    // The sizes are installed by pointer, so the changes to database further down are seen by the
    // next Validate without installing it again.
    SetDatabaseSizes(&database);
    struct Ref { uint8_t kind; DatabaseList list; int32_t replacement; };
    const Ref refs[] = {
        {CMD_ANIMESET, DATABASE_ANIMESET, 0}, {CMD_ANIME, DATABASE_ANIME, 1},
        {CMD_EFFECT, DATABASE_EFFECT, 1}, {CMD_CHARA_EFFECT, DATABASE_CHARAEFFECT, 1},
        {CMD_SCR_EFFECT, DATABASE_SCREFFECT, 1}, {CMD_PICTURE, DATABASE_PICTURE, 1},
        {CMD_SOUND, DATABASE_SOUND, 1}, {CMD_BGM, DATABASE_BGM, 1},
    };
    for (const Ref& ref : refs) {
        for (uint8_t family : {0, 1}) {
            // The item side numbers the same commands lower by kItemKindOffset, so one table
            // serves both families.
            uint8_t kind = family ? static_cast<uint8_t>(ref.kind - kItemKindOffset) : ref.kind;
            CAPTURE(int(family));
            CAPTURE(int(kind));
            database.counts.fill(5);
            // Just the list under test is cut to 3 while the others stay at 5, so checking index 3
            // against a wrong list would let it pass and fail the test.
            database.counts[ref.list] = 3;
            // With a count of 3 the last valid index is 2. The others are the count itself, a
            // negative index and one far outside; each becomes the replacement, which is 0 for
            // CMD_ANIMESET and 1 for the rest.
            for (int32_t index : {2, 3, -1, 1000}) {
                CAPTURE(index);
                cEdCommand command = MakeCommand(family, kind, {index});
                command.Validate();
                CHECK(command.m_vParams[0] == (index == 2 ? 2 : ref.replacement));
            }
        }
    }

    SUBCASE("the command's own animation and sound")
    {
        // The loop above has left its own counts behind, so the two that matter here are set
        // again. Animation 3 is inside a count of 4, but sound 2 equals its count and falls to 0,
        // not to 1 as a sound parameter does.
        database.counts[DATABASE_ANIME] = 4;
        database.counts[DATABASE_SOUND] = 2;
        cEdCommand command;
        command.m_sAnime = 3;
        command.m_sSound = 2;
        command.Validate();
        CHECK(command.m_sAnime == 3);
        CHECK(command.m_sSound == 0);
        command.m_sAnime = -1;
        command.Validate();
        CHECK(command.m_sAnime == 0);
    }
    SUBCASE("kind 27 at the Anime count is saved as 1, kind 26 at the AnimeSet count as 0")
    {
        database.counts[DATABASE_ANIME] = 7;
        database.counts[DATABASE_ANIMESET] = 7;
        cEdCommand anime = MakeCommand(0, CMD_ANIME, {7});
        cEdCommand animeSet = MakeCommand(0, CMD_ANIMESET, {7});
        // Saving validates the command object itself before writing, so the corrected parameter
        // can be read from it afterwards.
        SavedBody(anime);
        SavedBody(animeSet);
        CHECK(anime.m_vParams[0] == 1);
        CHECK(animeSet.m_vParams[0] == 0);
    }
    SUBCASE("without installed sizes references are left alone")
    {
        // A null pointer removes the sizes. With nothing to compare against, Validate must keep
        // the reference rather than treat every count as 0.
        SetDatabaseSizes(nullptr);
        cEdCommand command = MakeCommand(0, CMD_SOUND, {999});
        command.m_sAnime = 999;
        command.Validate();
        CHECK(command.m_vParams[0] == 999);
        CHECK(command.m_sAnime == 999);
    }
}

TEST_CASE_FIXTURE(RecordFixture, "a sword takes the duration of its sword type, held at 9999")
{
    cFakeDatabase database;
    SetDatabaseSizes(&database);
    struct Case { std::vector<std::vector<int>> swords; uint8_t type; int wantType; int wantTime; };
    // The time is the sum of the parts of the chosen sword type: 3 + 4 gives 7. 5000 + 6000 is
    // held at 9999, and 9998 + 1 reaches the cap exactly, so the 50 after it must add nothing.
    // With types {2} and {3}, type 2 is one past the end, falls back to 0 and gives time 2.
    const Case cases[] = {
        {{{3, 4}}, 0, 0, 7},
        {{{1}, {5000, 6000}}, 1, 1, 9999},
        {{{9998, 1, 50}}, 0, 0, 9999},
        {{{30000, 30000, 30000}}, 0, 0, 9999},   // no 16-bit wrap below the cap
        {{{2}, {3}}, 2, 0, 2},                   // an unknown sword type becomes 0
        {{}, 0, 0, 77},                          // no sword types: the time stays
    };
    for (const Case& c : cases) {
        CAPTURE(int(c.type));
        database.swords = c.swords;
        cEdCommand command = MakeCommand(0, CMD_SWORD, {});
        // 77 is not the sum of any row, so a time that was left alone can be told from one that
        // was computed.
        command.m_sTime = 77;
        command.NewShot().m_cTrajectory = c.type;
        command.Validate();
        CHECK(command.GetShot()->m_cTrajectory == c.wantType);
        CHECK(command.m_sTime == c.wantTime);
    }

    database.swords = {{5}};
    // A sword without its shot has no sword type to look up, so Validate must leave the time and
    // not reach through the null pointer.
    cEdCommand noShot = MakeCommand(0, CMD_SWORD, {});
    noShot.m_sTime = 12;
    noShot.Validate();
    CHECK(noShot.m_sTime == 12);
    // The number of CMD_SWORD means a sword in family 0 alone; in family 1 it must not touch the
    // time, even with a shot present.
    cEdCommand item = MakeCommand(1, CMD_SWORD, {});
    item.NewShot();
    item.m_sTime = 12;
    item.Validate();
    CHECK(item.m_sTime == 12);
}

TEST_CASE("palette references outside their palette are replaced")
{
    // The pairs are the sizes for blocks, characters and items, and within a pair the first
    // belongs to one palette and the second to the other. All six differ, so a lookup in the wrong
    // place shows at the border indices.
    const PaletteSizes palettes = {{10, 11}, {20, 21}, {30, 31}};

    SUBCASE("items given by shots and swords: palette and index become 0")
    {
        struct Case { uint8_t kind, palette; int16_t index; int wantPalette, wantIndex; };
        // Here the item palettes count from 1: palette 1 has 30 entries, so 29 stays and 30 resets
        // both fields, while palette 2 has 31 and keeps 30. Palettes 0 and 3 have no size to check
        // against and keep index 500.
        const Case cases[] = {
            {CMD_SHOT, 1, 29, 1, 29}, {CMD_SHOT, 1, 30, 0, 0}, {CMD_SWORD, 2, 30, 2, 30},
            {CMD_SWORD, 2, 31, 0, 0}, {CMD_SHOT, 2, -1, 0, 0}, {CMD_SHOT, 0, 500, 0, 500},
            {CMD_SHOT, 3, 500, 3, 500}, {CMD_SUMMON_ITEM, 1, 500, 1, 500},
        };
        for (const Case& c : cases) {
            CAPTURE(int(c.kind));
            CAPTURE(c.index);
            cEdCommand command = MakeCommand(0, c.kind, {});
            // The reference points at the shot the command owns, so corrections made in place are
            // visible through it.
            cEdShot& shot = command.NewShot();
            shot.m_cItemPalette = c.palette;
            shot.m_sItemIndex = c.index;
            command.ValidatePaletteRefs(palettes);
            CHECK(shot.m_cItemPalette == c.wantPalette);
            CHECK(shot.m_sItemIndex == c.wantIndex);
        }
    }
    SUBCASE("summoned entries: a failing index becomes 1")
    {
        struct Case { uint8_t kind, palette; int16_t index; int want; };
        // Summons count their palettes from 0: block palette 0 has 10 entries, so 9 stays and 10
        // becomes 1, while palette 1 has 11 and keeps 10. Just the index is replaced, and palette
        // 2 is not checked.
        const Case cases[] = {
            {CMD_SUMMON_BLOCK, 0, 9, 9}, {CMD_SUMMON_BLOCK, 0, 10, 1}, {CMD_SUMMON_BLOCK, 1, 10, 10},
            {CMD_SUMMON_CHARA, 1, 21, 1}, {CMD_SUMMON_CHARA, 0, 20, 1}, {CMD_SUMMON_ITEM, 1, 30, 30},
            {CMD_SUMMON_ITEM, 0, -5, 1}, {CMD_SUMMON_ITEM, 2, 999, 999}, {CMD_SHOT, 0, 999, 999},
        };
        for (const Case& c : cases) {
            CAPTURE(int(c.kind));
            CAPTURE(c.index);
            cEdCommand command = MakeCommand(0, c.kind, {});
            cEdShot& shot = command.NewShot();
            shot.m_cSummonPalette = c.palette;
            shot.m_sSummonIndex = c.index;
            command.ValidatePaletteRefs(palettes);
            CHECK(shot.m_sSummonIndex == c.want);
        }
    }
    SUBCASE("item gain commands of both families")
    {
        struct Case { uint8_t family, kind; std::vector<int32_t> params, want; };
        // Parameter 0 is the palette, counted from 0, and parameter 1 the index. A vector holding
        // just the palette stays one entry long, because this check neither sizes the vector nor
        // reads past its end.
        const Case cases[] = {
            {0, CMD_GET_ITEM, {0, 29}, {0, 29}}, {0, CMD_GET_ITEM, {0, 30}, {0, 1}},
            {0, CMD_GET_ITEM, {1, 31}, {1, 1}}, {1, 9, {1, -2}, {1, 1}},
            {0, CMD_GET_ITEM, {2, 500}, {2, 500}}, {0, CMD_GET_ITEM, {0}, {0}},
            {1, 10, {0, 500}, {0, 500}},
        };
        for (const Case& c : cases) {
            cEdCommand command = MakeCommand(c.family, c.kind, c.params);
            command.ValidatePaletteRefs(palettes);
            CHECK(Params(command) == c.want);
        }
    }
    SUBCASE("the commands of an item's flows are checked too")
    {
        cEdCommand command = MakeCommand(1, ITEMCMD_FLOW_CHANGE, {0, 0});
        command.m_vFlows.resize(1);
        // Palette 0 of the items has 30 entries, so 99 fails. The command sits one level down, so
        // the check has to walk through the flows to find it.
        command.m_vFlows[0].m_vCommands.push_back(MakeCommand(0, CMD_GET_ITEM, {0, 99}));
        command.ValidatePaletteRefs(palettes);
        CHECK(command.m_vFlows[0].m_vCommands[0].m_vParams[1] == 1);
    }
}

TEST_CASE("copies share no sub-record with their source")
{
    cEdCommand source = FlowChangeCommand();
    // The source now holds sub-records of its own besides the movement inside its flow, so the
    // copy is tested at both levels.
    source.NewShot().m_nPower = 3;
    source.NewMove().m_sSpeed = 4;

    cEdCommand copy(source);
    CHECK(Equals(copy, source));
    CHECK(copy.GetShot() != source.GetShot());
    CHECK(copy.GetMove() != source.GetMove());
    CHECK(copy.m_vFlows[0].m_vCommands[0].GetMove() != source.m_vFlows[0].m_vCommands[0].GetMove());

    source.GetShot()->m_nPower = 30;
    source.m_vFlows[0].m_vCommands[0].GetMove()->m_sSpeed = 40;
    CHECK(copy.GetShot()->m_nPower == 3);
    CHECK(copy.m_vFlows[0].m_vCommands[0].GetMove()->m_sSpeed == -7);
    CHECK(NotEquals(copy, source));

    cEdCommand assigned;
    // The target already has a movement, which the assignment has to replace with a copy of the
    // source's.
    assigned.NewMove();
    assigned = source;
    CHECK(Equals(assigned, source));
    CHECK(assigned.GetShot() != source.GetShot());
    assigned.GetMove()->m_sSpeed = 99;
    CHECK(source.GetMove()->m_sSpeed == 4);

    cEdCommand plain;
    // Assigning a command without sub-records must also drop the ones the target held, not just
    // skip the copying.
    assigned = plain;
    CHECK(assigned.GetMove() == nullptr);
    CHECK(assigned.GetShot() == nullptr);
    CHECK(assigned.m_vFlows.empty());

    SUBCASE("assignment from a command inside the target's own flows")
    {
        cEdCommand outer = FlowChangeCommand();
        // The copy is taken first, because the assignment below replaces the flows in which its
        // own source lives and leaves nothing to compare with.
        cEdCommand inner = outer.m_vFlows[0].m_vCommands[1];
        // The source is owned by the target, so its contents must be copied before the old flows
        // are released; otherwise the rest would be read from freed memory.
        outer = outer.m_vFlows[0].m_vCommands[1];
        CHECK(Equals(outer, inner));
        CHECK(outer.m_vFlows.empty());
        outer = outer;
        CHECK(Equals(outer, inner));
    }
}

TEST_CASE("commands differ by sub-records, parameters and flows")
{
    cEdCommand a = FlowChangeCommand();
    cEdCommand b = a;
    CHECK(Equals(a, b));

    // A movement with default values still differs from no movement, so presence is compared
    // before contents.
    b.NewMove();
    CHECK(NotEquals(a, b));
    a.NewMove();
    CHECK(Equals(a, b));
    b.GetMove()->m_dTurnFactor = 1.1;
    CHECK(NotEquals(a, b));

    b = a;
    // The extra parameter is 0, the value that sizing fills in, yet the commands differ: the
    // length of the vector counts too.
    b.m_vParams.push_back(0);
    CHECK(NotEquals(a, b));

    b = a;
    b.m_vFlows[0].m_vCommands[1].m_strText = "x";
    CHECK(NotEquals(a, b));

    b = a;
    b.m_vFlows.pop_back();
    CHECK(NotEquals(a, b));
}

TEST_CASE_FIXTURE(RecordFixture, "an item's flow change keeps its flows in full and saves stably")
{
    cEdCommand command = FlowChangeCommand();
    // Saving also validates the command, down to its flows, so the inner message, made without
    // parameters, now has 17. The comparison with the loaded command depends on this.
    Bytes first = SavedBody(command);
    cEdCommand loaded;
    REQUIRE(loaded.Load("body.dat"));
    CHECK(Equals(loaded, command));
    REQUIRE(loaded.m_vFlows.size() == 2);
    CHECK(loaded.m_vFlows[0].m_vConds[0].m_nValue == 5);
    CHECK(loaded.m_vFlows[0].m_vKeyConds[1].m_vKeys[3] == 1);
    CHECK(loaded.m_vFlows[0].m_vCommands[0].GetMove()->m_sSpeed == -7);
    CHECK(loaded.m_vFlows[0].m_vCommands[1].m_strText == "こんにちは\r\n#C[1]");
    CHECK(loaded.m_vFlows[0].m_vCommands[1].m_vParams.size() == 17);
    CHECK(SavedBody(loaded) == first);
}

TEST_CASE_FIXTURE(RecordFixture, "old commands save identical bytes from the second save on")
{
    cFakeDatabase database;
    database.counts.fill(3);
    // The sword command below starts with time 10 and validation turns it into 4 + 5 = 9. Changes
    // like this happen once, and a second pass must find nothing left to correct.
    database.swords = {{4, 5}};
    SetDatabaseSizes(&database);

    cEdMove move;
    cEdShot shot;
    shot.m_sEffect = 9;
    shot.m_cGiant = 0;
    const OldCommand olds[] = {
        {0, CMD_MESSAGE, 5, {7, 1, 2}, {}, {}},
        {0, CMD_TARGET, 0, {2, 3, 1, 0, 0, 0, 0, 1, 5}, {}, {}},
        {0, CMD_SOUND, 0, {40}, {}, {}},
        {0, CMD_MOVE_CHARGE, 10, {}, SavedBodyAtVersion(move, 150), {}},
        {0, CMD_SWORD, 10, {}, {}, SavedBodyAtVersion(shot, 150)},
        {1, 16, 0, {1, 2, 3}, {}, {}},
    };
    for (const OldCommand& old : olds) {
        CAPTURE(int(old.kind));
        cEdCommand first;
        REQUIRE(LoadFromBytes(first, 150, CommandBody(old)));
        // This first save is the reference: the parameters are already upgraded and corrected, and
        // body.dat now holds the current form that the second command loads.
        Bytes saved = SavedBody(first);
        cEdCommand second;
        REQUIRE(second.Load("body.dat"));
        CHECK(SavedBody(second) == saved);
        // The check above has saved the second command, so the third reads that newer file.
        cEdCommand third;
        REQUIRE(third.Load("body.dat"));
        CHECK(Equals(third, second));
    }
    CHECK(NothingReported());
}

TEST_CASE_FIXTURE(RecordFixture, "item flows nested beyond any editor file fail the load")
{
    // Depth 1 is a bare flow change, and each round wraps the result so far in the flow of a new
    // one, so nested(3) has two levels of flows.
    auto nested = [](int depth) {
        cEdCommand command = MakeCommand(1, ITEMCMD_FLOW_CHANGE, {0, 0});
        for (int i = 1; i < depth; ++i) {
            cEdCommand outer = MakeCommand(1, ITEMCMD_FLOW_CHANGE, {0, 0});
            outer.m_vFlows.resize(1);
            outer.m_vFlows[0].m_vCommands.push_back(command);
            command = outer;
        }
        return command;
    };
    cEdCommand shallow = nested(3);
    SavedBody(shallow);
    cEdCommand loaded;
    CHECK(loaded.Load("body.dat") == 1);
    CHECK(Equals(loaded, shallow));

    cEdCommand deep = nested(40);
    // Saving has no trouble with 40 levels; it is the load that has to refuse them and return 0.
    SavedBody(deep);
    CHECK(loaded.Load("body.dat") == 0);
    // If the failed load left its nesting count raised, the shallow command that loaded before
    // would now be refused as too deep.
    cEdCommand next;   // the nesting count is back at zero after a failed load
    SavedBody(shallow);
    CHECK(next.Load("body.dat") == 1);
}
