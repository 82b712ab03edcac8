// The play state: its file layout per version, byte-exact round trips, stage keys and bests, the
// stage-start copy, infinite lives, the story slots with their summaries, and damaged or failed
// slot files that change nothing.
#include "records/PlayState.h"

#include "records/EdStage.h"
#include "records/SystemData.h"
#include "records/WorldMap.h"
#include "tests/records/BehaviourFixture.h"
#include "tests/records/PlayStateBytes.h"
#include "tests/support/FileSystemDouble.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

namespace {

// Checks a play state mainly through its bytes on disk: a state is filled, saved for a chosen data
// version, changed or damaged as bytes, loaded again and compared. Loads and slot saves depend on
// shared settings, namely the map and System of the play context, the slot clock and the global
// data version, so the fixture sets the first three and the save helper puts the version back to
// 668. Tests that shrink the map or flip a System switch do it between the save and the load,
// since the load is what puts values in range. The remaining tests cover stage bests, the
// stage-start copy and the carried status in memory.
struct PlayFixture : RecordFixture {
    cEdWorldMap map;
    cEdSystem system;
    PlayFixture()
    {
        map.m_nWidth = 20;
        map.m_nHeight = 15;
        map.m_nStartX = 3;
        map.m_nStartY = 4;
        system.m_nWorldCount = 4;
        SetPlayContext(&map, &system);
        // A fixed clock makes the stamp of a slot save predictable, so the date text can be
        // compared whole.
        SetSlotClock([] {
            SlotTime time;
            time.m_sYear = 2024, time.m_sMonth = 5, time.m_sDay = 17, time.m_sHour = 9, time.m_sMinute = 30;
            return time;
        });
        std::filesystem::create_directories("user_data/story");
        std::filesystem::create_directories("user_data/challenge");
    }
    // The context points at members of this fixture, so it must be taken back before they are
    // destroyed.
    ~PlayFixture()
    {
        SetPlayContext(nullptr, nullptr);
        SetSlotClock(nullptr);
    }
};

// Copies the four bytes because a file offset need not be aligned for a uint32_t. There is no
// range check: offset + 4 must not pass the end of the bytes.
uint32_t U32(const Bytes& bytes, size_t offset)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// A state with every stored member told apart.
cPlayState Sample()
{
    cPlayState state;
    int32_t value = 1;
    // Numbers the value slots 1, 2, 3 and so on, so two members swapped in the file layout would
    // show. The cast needs each slot of the current layout to be an int32_t.
    for (const ValueSlot& slot : state.ValueSlots())
        *static_cast<int32_t*>(slot.member) = value++;
    // The running numbers would be out of range for some members, and a load would then change
    // them. These values fit the fixture: position 5, 6 on a 20 by 15 map, 2 open worlds of 4,
    // ranking column 3 of 0 to 4.
    state.m_nEventPage = 0;
    state.m_nMapX = 5;
    state.m_nMapY = 6;
    state.m_nOpenWorlds = 2;
    state.m_nRankingColumn = 3;
    state.m_strStageKey = "Forest.";
    state.m_strRankingName = "abc";
    state.m_SaveTime.m_sYear = 2023;
    state.m_SaveTime.m_sMilliseconds = 999;
    state.m_vCarryFlags[4] = 1;
    state.m_vCarriedCharas[0].m_nCarriedHp = 40;
    state.m_vCarriedCharas[0].m_Chara.m_sGraphic = 8;
    state.RecordStageBest("Forest.", 700);
    // One entry for each of the fixture's 4 worlds, because a load brings this list to the
    // System's world count.
    state.m_vWorldStates.resize(4);
    state.m_vWorldStates[1].m_bCleared = 1;
    state.m_vWorldStates[1].m_nBestScore = 90;
    state.m_vWorldCleared[7] = 1;
    state.m_vCommonVars[255] = -12;
    return state;
}

// Gives the bytes the state has as a file of the given version. Afterwards the global version and
// the state's own field list go back to 668, so a later save or a look at its value slots uses the
// current layout again. Each call overwrites the same state.dat.
Bytes FileOf(cPlayState& state, uint32_t version = 668)
{
    SetDataVersion(version, 0);
    REQUIRE(state.Save("state.dat"));
    SetDataVersion(668, 0);
    state.RegisterFields(668);
    return ReadFileBytes("state.dat");
}

// The bytes before the carry flags: version, value count and values, strings, save time.
size_t FlagsOffset(const Bytes& file)
{
    // Starts behind the version word.
    size_t at = 4;
    uint32_t count = 0;
    std::memcpy(&count, file.data() + at, 4);
    // Steps over the value count, the values and the string count. With 28 values that is 4 + 112
    // + 4, so the first string's length stands at offset 124.
    at += 4 + 4 * count + 4;
    for (int s = 0; s < 2; ++s) {
        uint32_t length = 0;
        std::memcpy(&length, file.data() + at, 4);
        // A length of 0 or 1 has no text bytes behind it, so only a longer string moves the offset
        // by more than its length word.
        at += 4 + (length > 1 ? length : 0);
    }
    // The save time takes 16 bytes, and the count of the carry flags follows it.
    return at + 16;
}

// Requires the load to succeed, so bytes that should be refused must go through a slot load
// instead.
cPlayState LoadBytes(const Bytes& file)
{
    WriteFileBytes("load.dat", file);
    cPlayState state;
    REQUIRE(state.Load("load.dat"));
    return state;
}

} // namespace

TEST_CASE_FIXTURE(PlayFixture, "a new play state and its file layout")
{
    cPlayState state;
    CHECK(state.m_vWorldCleared.size() == 1000);
    // World 0 counts as cleared in a new state; the other entries are not looked at here.
    CHECK(state.m_vWorldCleared[0] == 1);
    CHECK(state.m_vCommonVars.size() == 256);
    CHECK(state.m_vCarryFlags.size() == 25);
    CHECK(state.m_vCarriedCharas.size() == 1);
    CHECK(state.m_nOpenWorlds == 1);
    CHECK(state.m_nLastSlot == -1);
    CHECK(state.m_strRankingName == "aaa");
    CHECK(state.ValueSlots().size() == 28);

    const Bytes file = FileOf(state);
    CHECK(U32(file, 0) == 668);
    CHECK(U32(file, 4) == 28);
    const size_t flags = FlagsOffset(file);
    CHECK(U32(file, flags) == 25);
    // Past the flag count (4) and 25 flags of 4 bytes (100) comes the count of carried characters.
    const size_t charas = flags + 4 + 100;
    CHECK(U32(file, charas) == 1);
    CHECK(U32(file, charas + 4) == 5);
    // Skips the list count (4), the record's value count (4) and its 5 values (20) to reach its
    // string count, which is 0.
    CHECK(U32(file, charas + 4 + 4 + 20) == 0);
    // The common variables end the file: 256 values and their count make 257 words, so the count
    // is found from the end without knowing the size of the records before it.
    CHECK(U32(file, file.size() - 4 * 257) == 256);
}

TEST_CASE_FIXTURE(PlayFixture, "slot files of versions 181, 500, 501 and 668 load and save byte-exact")
{
    cPlayState source = Sample();
    const Bytes current = FileOf(source);
    cPlayState reread = LoadBytes(current);
    // Comparing the bytes of a second save covers all stored members at once, without listing
    // them.
    CHECK(FileOf(reread) == current);

    struct Case {
        uint32_t version;
        size_t values;
    };
    for (const Case& c : {Case{181, 22}, Case{500, 28}, Case{501, 28}}) {
        CAPTURE(c.version);
        Bytes old = FileOf(source, c.version);
        CHECK(U32(old, 4) == c.values);
        // Files up to version 500 have no carry flags, but a save made for such a version here
        // still writes them. Cutting out 104 bytes, the count and 25 flags of 4 bytes, gives the
        // old layout.
        if (c.version <= 500)
            old.erase(old.begin() + static_cast<long>(FlagsOffset(old)),
                      old.begin() + static_cast<long>(FlagsOffset(old) + 104));
        cPlayState loaded = LoadBytes(old);

        cPlayState expected = Sample();
        // Versions before 182 store 22 values instead of 28. The six missing ones must load as 0,
        // not as the numbers the sample gave them.
        if (c.version < 182) {
            expected.m_nSumHp = expected.m_nSumSp = expected.m_nMapFacing = 0;
            expected.m_bReturnToMapPos = expected.m_nReturnX = expected.m_nReturnY = 0;
        }
        // With no flags in the file, the load fills in 25 flags that are all on.
        if (c.version <= 500)
            expected.m_vCarryFlags.assign(25, 1);
        CHECK(loaded.m_bStageBgmLoop == source.m_bStageBgmLoop);
        CHECK(loaded.m_bAutoSave == source.m_bAutoSave);
        CHECK(loaded.m_vCarriedCharas[0].m_nCarriedHp == 40);
        expected.m_vCarriedCharas = loaded.m_vCarriedCharas;   // the character upgrades itself
        // Both sides are saved as 668, so an old file must come out as the expected state does in
        // the current layout.
        CHECK(FileOf(loaded) == FileOf(expected));
    }
}

// A stored list longer than its fixed size is the player's data: cutting it on load would lose it
// at the next save (a version-501 file with 30 carry flags keeps 30).
TEST_CASE_FIXTURE(PlayFixture, "fixed lists are padded on load but never cut, and the progress is clamped")
{
    cPlayState source = Sample();
    // 30 flags and 2000 worlds are longer than the fixed sizes of 25 and 1000, while 3 common
    // variables and no carried character are shorter than 256 and 1. One load thus meets both
    // directions.
    source.m_vCarryFlags.assign(30, 1);
    source.m_vCommonVars.resize(3);
    source.m_vWorldCleared.resize(2000, 1);
    source.m_vCarriedCharas.clear();
    // No event of the fixture's map matches this value, as the map has no events, so the load
    // resets it to 0.
    source.m_nEventPage = 12345678;
    SetPlayContext(nullptr, nullptr);
    const Bytes file = FileOf(source);
    const Bytes file501 = FileOf(source, 501);
    // The files are written before the map and the world count shrink, so they hold values that
    // were valid for a larger project.
    SetPlayContext(&map, &system);
    map.m_nWidth = 5;
    system.m_nWorldCount = 1;

    for (const Bytes* stored : {&file, &file501}) {
        cPlayState loaded = LoadBytes(*stored);
        CHECK(loaded.m_vCarryFlags.size() == 30);
        CHECK(loaded.m_vCommonVars.size() == 256);
        CHECK(loaded.m_vCommonVars[0] == source.m_vCommonVars[0]);
        CHECK(loaded.m_vWorldCleared.size() == 2000);
        CHECK(loaded.m_vCarriedCharas.size() == 1);
        CHECK(loaded.m_nEventPage == 0);
        // Column 5 lies outside a map 5 wide, so x falls back to the start column 3. Row 6 still
        // fits the height of 15 and stays: each coordinate is judged alone.
        CHECK(loaded.m_nMapX == 3);
        CHECK(loaded.m_nMapY == 6);
        // Unlike the padded lists, the world states are cut to the System's world count, here from
        // 4 to 1, and the 2 open worlds come down with them.
        CHECK(loaded.m_vWorldStates.size() == 1);
        CHECK(loaded.m_nOpenWorlds == 1);

        // Saved again and read back: every stored entry is still there.
        cPlayState again = LoadBytes(FileOf(loaded));
        CHECK(again.m_vCarryFlags == loaded.m_vCarryFlags);
        CHECK(again.m_vWorldCleared == loaded.m_vWorldCleared);
        CHECK(again.m_vWorldCleared[1999] == 1);
        CHECK(again.m_vCommonVars == loaded.m_vCommonVars);
    }
}

// The scenes index tables with these members: a damaged file's value would close the game there.
TEST_CASE_FIXTURE(PlayFixture, "members used as indexes are put in range on load, with a report line")
{
    struct Case {
        const char* name;
        int32_t cPlayState::*member;
        int32_t stored, loaded;
    };
    // The rows stand on both sides of each limit: ranking columns 0 to 4, last slots -1 to 98,
    // where -1 means no slot, and at least 1 open world.
    const Case cases[] = {
        {"ranking column above 4", &cPlayState::m_nRankingColumn, 9, 0},
        {"ranking column below 0", &cPlayState::m_nRankingColumn, -1, 0},
        {"ranking column 4", &cPlayState::m_nRankingColumn, 4, 4},
        {"last slot 1280", &cPlayState::m_nLastSlot, 1280, -1},
        {"last slot 99", &cPlayState::m_nLastSlot, 99, -1},
        {"last slot -2", &cPlayState::m_nLastSlot, -2, -1},
        {"last slot 98", &cPlayState::m_nLastSlot, 98, 98},
        {"no open world", &cPlayState::m_nOpenWorlds, 0, 1},
    };
    cPlayState source = Sample();
    const Bytes good = FileOf(source);
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const Bytes file = WithPlayStateSlot(good, c.member, c.stored);
        // The log has to start empty for each case, or the line of an earlier row would count for
        // a row that expects none.
        ReportLogInit("report.txt");
        CHECK(LoadBytes(file).*c.member == c.loaded);
        const bool reported = ReadFileText("report.txt").find("out of range") != std::string::npos;
        // A line is expected when the load changed the value, except for the open worlds, which
        // are raised to 1 without a report.
        CHECK(reported == (c.stored != c.loaded && c.member != &cPlayState::m_nOpenWorlds));
    }
    CHECK(CloseRequests() == 0);
}

TEST_CASE_FIXTURE(PlayFixture, "the event page is kept as positions on the world map")
{
    map.m_vEvents.resize(3);
    map.m_vEvents[2].m_vPages.resize(2);
    cPlayState state;
    int event = -1;
    int page = -1;
    // A new state has no event page, so nothing is found on the map.
    CHECK_FALSE(state.GetEventPage(event, page));
    state.SetEventPage(2, 1);
    REQUIRE(state.GetEventPage(event, page));
    CHECK(event == 2);
    CHECK(page == 1);
    // The load checks the stored page against the map in the context, and a page that exists there
    // must come through unchanged.
    CHECK(LoadBytes(FileOf(state)).m_nEventPage == state.m_nEventPage);
    // Event 2 has pages 0 and 1, so page 2 is refused and the kept value is cleared, not left at
    // the page set before.
    state.SetEventPage(2, 2);
    CHECK(state.m_nEventPage == 0);
    state.SetEventPage(2, 1);
    // The map loses event 2 after the page was set. The lookup checks the map again and refuses.
    map.m_vEvents.resize(1);
    CHECK_FALSE(state.GetEventPage(event, page));
}

TEST_CASE_FIXTURE(PlayFixture, "stage keys, bests and their sum over the world map")
{
    struct Case {
        const char* name;
        const char* file;
        const char* key;
        int numbered;
    };
    // The key is the name up to its dot, with the last "-1" and all behind it cut away:
    // "a-1b-1c.stg4" gives "a-1b.". "Forest-10" holds a "-1" too and so joins the series of
    // "Forest-1". Without a dot or a name the key is empty.
    const Case cases[] = {
        {"first of a series", "Forest-1.stg4_668", "Forest.", 1},
        {"tenth of a series", "Forest-10.stg4_668", "Forest.", 1},
        {"single stage", "Boss.stg4_668", "Boss.", 0},
        {"no dot", "Boss", "", 0},
        {"the last -1 counts", "a-1b-1c.stg4", "a-1b.", 1},
        {"a - without 1", "Lava-2.stg4_668", "Lava-2.", 0},
        {"no name", nullptr, "", 0},
    };
    cPlayState state;
    for (const Case& c : cases) {
        CAPTURE(c.name);
        state.SetCurrentStageFile(c.file);
        CHECK(state.m_strStageKey == c.key);
        CHECK(state.m_bNumbered == c.numbered);
    }

    // 300 comes after 500 and must not lower the best; 800 then raises it.
    for (int32_t value : {500, 300, 800})
        state.RecordStageBest("Forest.", value);
    state.RecordStageBest("Cave.", 40);
    REQUIRE(state.m_vStageBests.size() == 2);
    CHECK(state.GetStageBest("Forest.") == 800);
    CHECK(state.GetStageBest("None.") == 0);
    // The total follows each record: 800 for Forest and 40 for Cave.
    CHECK(state.m_nBestTotal == 840);

    map.m_vEvents.resize(1);
    map.m_vEvents[0].m_vPages.resize(2);
    // A page of the road type does not count as a stage even though it names one, so Cave drops
    // out of the match and of the sum, which falls from 840 to 800.
    map.m_vEvents[0].m_vPages[0].m_nType = kWorldEventRoad;
    map.m_vEvents[0].m_vPages[0].m_strStartStage = "Cave.stg4";
    map.m_vEvents[0].m_vPages[1].m_strStartStage = "Forest-1.stg4";
    CHECK(MatchStageName("Forest."));
    CHECK_FALSE(MatchStageName("Cave."));
    state.SumStageBests();
    CHECK(state.m_nBestTotal == 800);
}

TEST_CASE_FIXTURE(PlayFixture, "a new round clears every world, world 0 (cleared from the start) included")
{
    cPlayState state;
    CHECK(state.m_vWorldCleared[0] == 1);
    state.m_vWorldCleared[5] = 1;
    // Differs from the start column 3, so the check below shows that a new round also moves the
    // player back to the map's start.
    state.m_nMapX = 9;
    state.StartNextRound();
    CHECK(state.m_nRound == 1);
    CHECK(state.m_vWorldCleared[0] == 0);
    CHECK(state.m_vWorldCleared[5] == 0);
    CHECK(state.m_nMapX == 3);
    CHECK(state.m_nMapY == 4);
}

TEST_CASE_FIXTURE(PlayFixture, "the stage-start copy comes back by the retry and death rules")
{
    struct Case {
        const char* name;
        int all, rule, testPlay, ruleSwitch;
        bool varsBack, livesBack;
    };
    // Lives come back on a retry only. The variables also come back on a death when the switch is
    // on, or under a rule that is none of the switched ones, as the last row shows with its switch
    // off. The total score returns in all rows.
    const Case cases[] = {
        {"retry restores everything", 1, kModeFree, 0, 0, true, true},
        {"death in free mode, rule off", 0, kModeFree, 0, 0, false, false},
        {"death in free mode, rule on", 0, kModeFree, 0, 1, true, false},
        {"death in story mode, rule on", 0, kModeStory, 0, 1, true, false},
        {"death in a test play, rule off", 0, kModeStory, 1, 0, false, false},
        {"death under another rule", 0, kModeTestPlay, 0, 0, true, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        system.m_bFreeRestoreVars = system.m_bStoryRestoreVars = system.m_bTestRestoreVars = c.ruleSwitch;
        cPlayState state;
        state.m_vCommonVars[1] = 10;
        state.m_nLives = 3;
        state.m_nTotalScore = 100;
        // The restore gets no copy passed in; it uses the one taken here, so the snapshot must
        // come before the changes.
        SnapshotPlayState(state);
        state.m_vCommonVars[1] = 11;
        state.m_nLives = 2;
        state.m_nTotalScore = 150;
        RestorePlayState(state, c.all, c.rule, c.testPlay);
        CHECK(state.m_vCommonVars[1] == (c.varsBack ? 10 : 11));
        CHECK(state.m_nLives == (c.livesBack ? 3 : 2));
        CHECK(state.m_nTotalScore == 100);
    }
}

TEST_CASE_FIXTURE(PlayFixture, "story slots: file names, saves, summaries and infinite lives")
{
    // File numbers start at 1 with two digits: slot 0 is Story01 and slot 98, the last, is
    // Story99.
    CHECK(SaveSlotFileName(0) == "user_data\\story\\Story01.dat");
    CHECK(SaveSlotFileName(98) == "user_data\\story\\Story99.dat");

    cCheckedVector<cSaveSlotInfo> slots(kStorySlotCount);
    cPlayState state = Sample();
    state.m_nLives = 3;
    REQUIRE(SaveStorySlot(state, 8, slots));
    CHECK(FileExists("user_data\\story\\Story09.dat"));
    CHECK(slots[8].m_bExists == 1);
    // The sample carries the year 2023, so 2024 shows that the save stamped the summary from the
    // clock.
    CHECK(slots[8].m_SaveTime.m_sYear == 2024);

    cCheckedVector<cSaveSlotInfo> scanned(kStorySlotCount);
    // Marks a slot that has no file, to show that a scan clears old marks as well as setting new
    // ones.
    scanned[3].m_bExists = 1;
    ScanSaveSlots(scanned);
    CHECK(scanned[3].m_bExists == 0);
    CHECK(scanned[8].m_bExists == 1);
    CHECK(scanned[8].m_SaveTime.m_sMinute == 30);
    CHECK(SlotDateText(scanned[8]) == "2024/05/17 09:30\n");
    CHECK(SlotDateText(scanned[3]).empty());

    struct Case {
        const char* name;
        int32_t infinite, savedLives, wantLives, wantStart;
    };
    system.m_vInitLives.At(kModeStory) = 5;
    // With the switch on, a load sets lives and start lives to 999999 whatever was saved. With it
    // off, a saved 999999 would keep the player endless, so the System's 5 initial lives take its
    // place, while an ordinary 3 is kept.
    const Case cases[] = {
        {"infinite lives on", 1, 3, 999999, 999999},
        {"off, saved with infinite lives", 0, 999999, 5, -1},
        {"off, saved with 3 lives", 0, 3, 3, -1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        system.m_vInfiniteLives.At(kModeStory) = c.infinite;
        state.m_nLives = c.savedLives;
        state.m_nStartLives = -1;
        REQUIRE(SaveStorySlot(state, 0, slots));
        cPlayState loaded;
        REQUIRE(LoadStorySlot(loaded, 0));
        CHECK(loaded.m_nLives == c.wantLives);
        CHECK(loaded.m_nStartLives == c.wantStart);
    }

    cPlayState challenge;
    // With no challenge file there is nothing to load and the result is 0.
    CHECK(LoadChallengeFile(challenge) == 0);
    REQUIRE(challenge.Save("user_data\\challenge\\Challenge.dat"));
    system.m_vInfiniteLives.At(kModeChallenge) = 1;
    CHECK(LoadChallengeFile(challenge) == 1);
    CHECK(challenge.m_nLives == 999999);
}

TEST_CASE_FIXTURE(PlayFixture, "truncated, oversized and random slot files change nothing")
{
    cCheckedVector<cSaveSlotInfo> slots(kStorySlotCount);
    cPlayState saved = Sample();
    REQUIRE(SaveStorySlot(saved, 0, slots));
    const Bytes good = ReadFileBytes("user_data\\story\\Story01.dat");
    cPlayState state = Sample();
    // A score that is not in the slot file makes even a partly applied load visible in the bytes.
    state.m_nScore = 4242;
    const Bytes before = FileOf(state);

    // True when the load gives 0, the state still saves to the same bytes as before and the
    // refused file itself was not touched.
    auto refused = [&](const Bytes& file) {
        WriteFileBytes("user_data\\story\\Story01.dat", file);
        const int loaded = LoadStorySlot(state, 0);
        const bool kept = FileOf(state) == before && ReadFileBytes("user_data\\story\\Story01.dat") == file;
        return loaded == 0 && kept;
    };
    // Cuts the file at lengths 0, 7, 14 and so on. The step of 7 keeps the run short and still
    // lands inside 4-byte words.
    for (size_t length = 0; length < good.size(); length += 7) {
        CAPTURE(length);
        CHECK(refused(Bytes(good.begin(), good.begin() + static_cast<long>(length))));
    }
    Bytes oversized = good;
    const size_t flags = FlagsOffset(good);
    // Claims far too many carry flags while the bytes behind the count stay as they were, so the
    // load must refuse the count instead of trusting it for an allocation.
    for (uint32_t count : {0x7FFFFFFFu, 0x00FFFFFFu, 5000u}) {
        std::memcpy(oversized.data() + flags, &count, 4);
        CHECK(refused(oversized));
    }
    // A fixed seed makes a failing round come back on the next run.
    std::mt19937 random(20240517);
    int accepted = 0;
    for (int round = 0; round < 400; ++round) {
        Bytes fuzzed = good;
        // Changes between 1 and 8 bytes, depending on the round.
        for (int flips = 0; flips < 1 + round % 8; ++flips)
            fuzzed[random() % fuzzed.size()] = static_cast<uint8_t>(random());
        WriteFileBytes("user_data\\story\\Story01.dat", fuzzed);
        cPlayState target = Sample();
        // The number taken is only shown, not checked, because a changed byte can still be a valid
        // value.
        accepted += LoadStorySlot(target, 0);
    }
    MESSAGE("fuzzed slot files read whole: ", accepted);
    // A player's damaged save never closes the game.
    CHECK(CloseRequests() == 0);
}

// The continue list scans every slot: one damaged file whose play state claims more values or
// strings than a play state has must not close the game, nor hide the other slots.
TEST_CASE_FIXTURE(PlayFixture, "a slot file claiming more slots than a play state has is refused, and the scan goes on")
{
    cCheckedVector<cSaveSlotInfo> slots(kStorySlotCount);
    cPlayState saved = Sample();
    REQUIRE(SaveStorySlot(saved, 0, slots));
    REQUIRE(SaveStorySlot(saved, 2, slots));
    const Bytes good = ReadFileBytes("user_data\\story\\Story01.dat");
    // The string count stands behind the version word, the value count and 28 values of 4 bytes,
    // at offset 120.
    const size_t stringCount = 8 + 4 * 28;
    struct Case {
        const char* name;
        size_t at;
        uint32_t count;
    };
    // Both counts are just above what a play state has, 28 values and 2 strings, and nothing else
    // in the file changes.
    for (const Case& c : {Case{"40 value slots", 4, 40}, Case{"3 strings", stringCount, 3}}) {
        CAPTURE(c.name);
        Bytes damaged = good;
        std::memcpy(damaged.data() + c.at, &c.count, 4);
        WriteFileBytes("user_data\\story\\Story02.dat", damaged);
        ReportLogInit("report.txt");
        // The counter is shared, so it starts from 0 for each case.
        CloseRequests() = 0;

        cCheckedVector<cSaveSlotInfo> scanned(kStorySlotCount);
        ScanSaveSlots(scanned);
        CHECK(CloseRequests() == 0);
        CHECK(scanned[0].m_bExists == 1);
        CHECK(scanned[1].m_bExists == 0);
        CHECK(scanned[2].m_bExists == 1);
        CHECK(ReadFileText("report.txt").find("Story02.dat is damaged") != std::string::npos);

        cPlayState state = Sample();
        state.m_nScore = 31;
        CHECK(LoadStorySlot(state, 1) == 0);
        CHECK(state.m_nScore == 31);
        // The same state that refused slot 1 must still be able to load the good slot 2.
        CHECK(LoadStorySlot(state, 2) == 1);
        CHECK(CloseRequests() == 0);
    }
}

// The world map's auto-save saves to the last slot: one out of the list writes no file.
TEST_CASE_FIXTURE(PlayFixture, "a save to a slot outside the 99 writes nothing and is reported")
{
    cCheckedVector<cSaveSlotInfo> slots(kStorySlotCount);
    cPlayState state = Sample();
    for (int slot : {1280, 99, -1}) {
        CAPTURE(slot);
        CHECK(SaveStorySlot(state, slot, slots) == 0);
    }
    CHECK(std::filesystem::is_empty("user_data/story"));
    CHECK(CloseRequests() == 0);
    // The report counts slots from 1 as the file names do, so slot 1280 appears as 1281.
    CHECK(ReadFileText("report.txt").find("story slot 1281 does not exist") != std::string::npos);
}

TEST_CASE_FIXTURE(PlayFixture, "a failed slot save keeps the old file and the summary and is reported")
{
    cCheckedVector<cSaveSlotInfo> slots(kStorySlotCount);
    cPlayState first = Sample();
    REQUIRE(SaveStorySlot(first, 2, slots));
    const Bytes old = ReadFileBytes("user_data\\story\\Story03.dat");
    const SlotTime stamped = slots[2].m_SaveTime;
    // The clock moves on to 2030, so a stamp taken by the failing save would show in the summary
    // or in the state.
    SetSlotClock([] {
        SlotTime time;
        time.m_sYear = 2030;
        return time;
    });
    cPlayState second = Sample();
    second.m_nScore = 77;

    // Made after the first save, so that one is written without any limit. The test body runs anew
    // for each subcase, each time with one of the two faults.
    cFileSystemDouble files;
    SUBCASE("a full disk") { files.LimitBytes(100); }
    SUBCASE("a folder that cannot be written") { files.LockFolder("user_data\\story"); }
    CHECK(SaveStorySlot(second, 2, slots) == 0);
    CHECK(ReadFileBytes("user_data\\story\\Story03.dat") == old);
    CHECK(slots[2].m_SaveTime == stamped);
    // The state's own time must also be the sample's 2023 again, not the stamp of a save that
    // failed.
    CHECK(second.m_SaveTime.m_sYear == 2023);
    CHECK(ReadFileText("report.txt").find("Story03.dat") != std::string::npos);
}

TEST_CASE_FIXTURE(PlayFixture, "carried status goes out and comes back by the System's switches")
{
    // Starts with all switches off, so what moves below is due to the eight kinds turned on here.
    std::fill(system.m_bbStock.begin(), system.m_bbStock.end(), 0);
    for (int kind : {kStockGraphic, kStockAnimeSet, kStockCharaEffect, kStockMaxHp, kStockHp, kStockTimeLeft,
                     kStockLives, kStockAction})
        system.m_bbStock.At(kind) = 1;
    std::fill(system.m_bbStockResetOnDeath.begin(), system.m_bbStockResetOnDeath.end(), 0);
    system.m_bbStockResetOnDeath.At(kStockHp) = 1;

    cPlayState state;
    cEdChara hero;
    hero.m_sGraphic = 7;
    hero.m_sAnimeSet = 3;
    hero.m_cZ = 2;
    hero.m_nHP = 50;
    hero.m_cActMode = 4;
    // The lookup writes a value only for a status that is carried, so -1 left in place means
    // nothing was found.
    int32_t hp = -1;
    int32_t sp = -1;
    GetCarriedHpSp(state, 0, hp, sp);
    CHECK(hp == -1);

    CarryStatusOut(state, 0, hero, 20, 5, 9, 1, 1, 99, 3, 4);
    CHECK(state.m_bCarried == 1);
    CHECK(state.m_vCarryFlags.At(kStockGraphic) == 1);
    CHECK(state.m_vCarryFlags.At(kStockZOrder) == 0);

    cEdChara next;
    // The next hero, the stage and the lives get values of their own, which tells a carried status
    // from one left alone: z order 5 and BGM 1 stay because their switches are off.
    next.m_sGraphic = 1;
    next.m_cZ = 5;
    cEdStage stage;
    stage.m_nTimeLimit = 200;
    stage.m_nBgm = 1;
    state.m_nLives = 9;
    CarryStatusIn(state, 0, next, stage);
    CHECK(next.m_sGraphic == 7);
    CHECK(next.m_sAnimeSet == 3);
    CHECK(next.m_cZ == 5);
    // The maximum travels in the hero's own HP (50), apart from the current HP of 20, which is
    // asked for separately below.
    CHECK(next.m_nHP == 50);
    CHECK(next.m_cActMode == 4);
    CHECK(next.m_sInitEffect == 9);
    CHECK(stage.m_nTimeLimit == 99);
    CHECK(stage.m_nBgm == 1);
    CHECK(state.m_nLives == 3);
    GetCarriedHpSp(state, 0, hp, sp);
    CHECK(hp == 20);
    CHECK(sp == -1);

    // HP is the one kind marked for reset on death, so it is no longer found.
    DropResetStatuses(state);
    hp = -1;
    GetCarriedHpSp(state, 0, hp, sp);
    CHECK(hp == -1);

    // A graphic of 0 arrives as 1: the next hero still had 7 from the first carry, so this 1 was
    // set by the second.
    hero.m_sGraphic = 0;
    CarryStatusOut(state, 0, hero, 20, 5, 9, 1, 1, 99, 3, 4);
    CarryStatusIn(state, 0, next, stage);
    CHECK(next.m_sGraphic == 1);
}
