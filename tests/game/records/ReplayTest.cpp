// Replays: run-length recording and playback, the body of a cleared recording, replay files with
// their stage, input and play state (a version-172 file keeps the play state), damaged files that
// change nothing, a failed save, and the names proposed for a new replay.
#include "game/records/Replay.h"
#include "game/records/ReplayFile.h"

#include "records/PlayState.h"
#include "records/RecordForm.h"
#include "tests/records/RecordBytes.h"
#include "tests/records/StageFixture.h"
#include "tests/support/FileSystemDouble.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Frames = std::vector<std::pair<uint16_t, uint16_t>>;

// NextInput returns nonzero once the recording is used up, and that last call adds no frame.
// Playing moves the replay's own position, so a second call on the same object starts where the
// first one stopped.
Frames PlayBack(cReplay& replay)
{
    Frames frames;
    uint16_t dir = 0, buttons = 0;
    while (!replay.NextInput(dir, buttons))
        frames.push_back({dir, buttons});
    return frames;
}

// Feeds the frames one by one through the recorder, so the runs are built by the code under test
// and not by hand.
cReplay Recorded(const Frames& frames, int32_t seed = 0)
{
    cReplay replay;
    for (const auto& frame : frames)
        replay.RecordReplayInput(frame.first, frame.second);
    replay.m_nSeed = seed;
    return replay;
}

// A stage in the game's form: 3 × 2 cells, a block and the hero.
struct ReplayFixture : StageFixture {
    // The two stages play the parts they have in the game: buffer is the stage as loaded, and
    // stage is the running one, which gets its settings from buffer.
    cEdStage buffer;
    cEdStage stage;
    ReplayFixture()
    {
        std::filesystem::create_directories("user_data/rpl4");
        cEdStage edited;
        REQUIRE(edited.SetSize(3, 2, 0, 0));
        edited.m_vBlockLayer[static_cast<size_t>(edited.CellIndex(2, 1))].m_sGraphic = 9;
        edited.m_vCharaLayer[static_cast<size_t>(edited.CellIndex(0, 1))] = CharaWith(4, 0);
        edited.m_nBgm = 3;
        REQUIRE(edited.Save("stage.dat"));
        // The form is global state. The stage is written while the editor form is still set and
        // read back after the switch, so buffer is in the game's form; the destructor sets the
        // editor form again for the tests that follow.
        SetRecordForm(RecordForm::Game);
        REQUIRE(buffer.Load("stage.dat"));
        stage.CopySettings(buffer, 1);
    }
    ~ReplayFixture() { SetRecordForm(RecordForm::Editor); }
};

// As runs, the directions are 1 for two frames, 2 for three and 8 for one; the buttons are 0, 4
// and 0 for two frames each. The channels change at different frames but both add up to 6.
const Frames kRun = {{1, 0}, {1, 0}, {2, 4}, {2, 4}, {2, 0}, {8, 0}};

} // namespace

TEST_CASE("recording in runs and playing back frame by frame")
{
    cReplay held = Recorded(Frames(600, {2, 0}));
    CHECK(held.m_DirStates == cCheckedVector<uint16_t>{2});
    CHECK(held.m_DirRuns == cCheckedVector<int32_t>{600});
    CHECK(held.m_ButtonStates == cCheckedVector<uint16_t>{0});
    CHECK(held.m_ButtonRuns == cCheckedVector<int32_t>{600});

    // The opposite extreme: the direction changes on each frame, so six frames need six runs of
    // length 1.
    Frames alternating;
    for (int i = 0; i < 6; ++i)
        alternating.push_back({static_cast<uint16_t>(i % 2), 0});
    cReplay each = Recorded(alternating);
    CHECK(each.m_DirStates.size() == 6);
    CHECK(each.m_DirRuns == cCheckedVector<int32_t>(6, 1));

    // Directions and buttons are stored apart: the buttons change at the second frame and the
    // direction at the third, so each channel has to move to its next run on its own.
    cReplay three = Recorded({{1, 2}, {1, 3}, {4, 3}});
    uint16_t dir = 0, buttons = 0;
    CHECK_FALSE(three.NextInput(dir, buttons));
    CHECK(std::make_pair(dir, buttons) == std::make_pair<uint16_t, uint16_t>(1, 2));
    CHECK_FALSE(three.NextInput(dir, buttons));
    CHECK(std::make_pair(dir, buttons) == std::make_pair<uint16_t, uint16_t>(1, 3));
    CHECK_FALSE(three.NextInput(dir, buttons));
    CHECK(std::make_pair(dir, buttons) == std::make_pair<uint16_t, uint16_t>(4, 3));
    // Past the end NextInput returns nonzero and leaves the outputs alone, so the 99 stays.
    dir = buttons = 99;
    CHECK(three.NextInput(dir, buttons));
    CHECK(dir == 99);

    cReplay run = Recorded(kRun, 5);
    CHECK(PlayBack(run) == kRun);
    cReplay copy;
    // The source has just been played to its end, yet the copy starts at position 0 and plays the
    // whole run. The seed comes along with the input.
    copy.AssignInput(run);
    CHECK(copy.m_nDirPos == 0);
    CHECK(PlayBack(copy) == kRun);
    CHECK(copy.m_nSeed == 5);
}

TEST_CASE_FIXTURE(RecordFixture, "a cleared recording's body")
{
    cReplay replay = Recorded(kRun, 77);
    replay.Clear();
    CHECK(replay.m_nSeed == 0);
    CHECK(replay.m_nDirPos + replay.m_nButtonPos + replay.m_nDirCount + replay.m_nButtonCount == 0);
    // The seven numbers are the value count 1, the seed 0, no strings, and the zero lengths of the
    // four lists: states and runs for directions and for buttons.
    CHECK(SavedFile(replay) == DataFile(668, I32s({1, 0, 0, 0, 0, 0, 0})));
}

TEST_CASE_FIXTURE(ReplayFixture, "a replay file round trip: stage, input from the start, play state")
{
    cReplay replay = Recorded(kRun, 4242);
    cPlayState atStart;
    atStart.m_nScore = 1200;
    stage.m_nBgm = 5;   // settings changed in play are saved with the stage
    REQUIRE(SaveReplayFile(replay, "user_data\\rpl4\\a_00.rpl4_668", buffer, stage, atStart));

    // The target already holds other input and a moved position, so the load has to replace the
    // runs and also rewind to the start.
    cReplay loaded = Recorded({{9, 9}});
    loaded.m_nDirPos = 1;
    cEdStage loadBuffer, running;
    loadBuffer.m_strPath = "data\\stg4\\a.stg4_668";
    cPlayState state;
    REQUIRE(LoadReplayFile(loaded, "user_data\\rpl4\\a_00.rpl4_668", loadBuffer, running, state));
    CHECK(loaded.m_nSeed == 4242);
    CHECK(PlayBack(loaded) == kRun);
    CHECK(loadBuffer.m_nBgm == 5);
    // The stage has six cells but a single block, and the game's form lists just that block.
    CHECK(loadBuffer.m_vBlockLayer.size() == 1);
    CHECK(loadBuffer.HasHero());
    // The path set before the load survives it: the replay brings a stage but does not rename the
    // buffer.
    CHECK(loadBuffer.m_strPath == "data\\stg4\\a.stg4_668");
    CHECK(running.m_nBgm == 5);
    // The running stage receives the settings, here the music number 5, while its block layer
    // stays empty.
    CHECK(running.m_vBlockLayer.empty());
    CHECK(state.m_nScore == 1200);
}

TEST_CASE_FIXTURE(ReplayFixture, "a version-172 replay file leaves the play state as it was")
{
    // A stage section of that version ends without the end marker.
    cReplay replay = Recorded(kRun, 3);
    // Savers write in the version set here. It has to be 668 again before the load, which then has
    // to take 172 from the file itself.
    SetDataVersion(172, 0);
    Bytes file = SavedFile(buffer, "stage172.dat");
    const Bytes body = SavedFile(replay, "replay172.dat");
    SetDataVersion(668, 0);
    // Removes the four bytes of the end marker from the stage section. The replay body is then
    // added without its first four bytes, its version number, because the joined file has just the
    // one at its start.
    file.resize(file.size() - 4);
    file.insert(file.end(), body.begin() + 4, body.end());
    WriteFileBytes("old.rpl4_668", file);

    cReplay loaded;
    cEdStage loadBuffer, running;
    cPlayState state;
    // The old file carries no play state, so the 31 set here has to survive the load.
    state.m_nScore = 31;
    REQUIRE(LoadReplayFile(loaded, "old.rpl4_668", loadBuffer, running, state));
    CHECK(state.m_nScore == 31);
    CHECK(PlayBack(loaded) == kRun);
}

TEST_CASE_FIXTURE(ReplayFixture, "damaged replay files change nothing")
{
    cReplay replay = Recorded(kRun, 8);
    cPlayState atStart;
    REQUIRE(SaveReplayFile(replay, "good.rpl4_668", buffer, stage, atStart));
    const Bytes good = ReadFileBytes("good.rpl4_668");
    // The replay body starts after the stage section: find it by its seed.
    const Bytes seedBody = I32s({1, 8, 0, 3});
    const auto found = std::search(good.begin(), good.end(), seedBody.begin(), seedBody.end());
    REQUIRE(found != good.end());
    const size_t body = static_cast<size_t>(found - good.begin());
    const size_t dirCount = body + 12;
    // The body holds direction states, button states, direction runs and button runs, each list
    // after its count. From the direction count that is 4 + 2 × 3 bytes, the same again for the
    // buttons, and 4 for the run count: 24 bytes on.
    const size_t firstDirRun = dirCount + 4 + 2 * 3 + 4 + 2 * 3 + 4;

    // Each target value differs from what the good file holds (seed 66 against 8, music 7 against
    // 3, one direction state against three), so a load that stores a part before it finds the
    // damage is noticed.
    auto unchanged = [&](const Bytes& file) {
        WriteFileBytes("bad.rpl4_668", file);
        cReplay target = Recorded({{6, 6}}, 66);
        cEdStage loadBuffer, running;
        loadBuffer.m_nBgm = 7;
        cPlayState state;
        state.m_nScore = 55;
        const bool loaded = LoadReplayFile(target, "bad.rpl4_668", loadBuffer, running, state);
        return !loaded && target.m_nSeed == 66 && target.m_DirStates.size() == 1 && loadBuffer.m_nBgm == 7 &&
               state.m_nScore == 55;
    };
    for (size_t length = 0; length < good.size(); length += 97)
        CHECK(unchanged(Bytes(good.begin(), good.begin() + static_cast<long>(length))));
    // The direction runs are 2, 3, 1 and the button runs 2, 2, 2; the damages that keep the
    // channels the same length change two runs.
    struct Damage {
        const char* what;
        size_t at;
        uint32_t value;
        // Written over the run after the damaged one, and used just for the damages placed at
        // firstDirRun.
        uint32_t next;
    };
    // With the third run still 1, the directions add up to 0 + 5 + 1 = 6 and -1 + 6 + 1 = 6, equal
    // to the buttons' 6 frames. Comparing lengths alone would accept both, so each run has to be
    // checked as well. In the next case 3 + 3 + 1 = 7 is wrong by its total alone.
    const Damage damages[] = {
        {"a direction count beyond the file", dirCount, 0x7FFFFFFF, 3},
        {"more direction states than runs", dirCount, 5, 3},
        {"a run of no frames", firstDirRun, 0, 5},
        {"a negative run", firstDirRun, 0xFFFFFFFF, 6},
        {"channels of different lengths", firstDirRun, 3, 3},
        {"a replay body claiming more values than a replay has", body, 4, 0},
    };
    for (const Damage& damage : damages) {
        const std::string what = damage.what;
        CAPTURE(what);
        Bytes bad = good;
        std::memcpy(bad.data() + damage.at, &damage.value, 4);
        if (damage.at == firstDirRun)
            std::memcpy(bad.data() + damage.at + 4, &damage.next, 4);
        CHECK(unchanged(bad));
    }
    Bytes longer = good;
    longer.push_back(0);
    CHECK(unchanged(longer));
    CHECK(ReadFileText("report.txt").find("bad.rpl4_668") != std::string::npos);

    std::mt19937 random(668);
    for (int round = 0; round < 200; ++round) {
        Bytes fuzzed = good;
        // Damage falls from the replay body onwards and leaves the stage section intact. A file
        // that still loads is played through, which would hang here if its runs never came to an
        // end.
        fuzzed[body + random() % (good.size() - body)] = static_cast<uint8_t>(random());
        WriteFileBytes("bad.rpl4_668", fuzzed);
        cReplay target;
        cEdStage loadBuffer, running;
        cPlayState state;
        if (LoadReplayFile(target, "bad.rpl4_668", loadBuffer, running, state))
            PlayBack(target);
    }
    // A player's damaged replay never closes the game.
    CHECK(CloseRequests() == 0);
}

TEST_CASE_FIXTURE(ReplayFixture, "a failed replay save keeps the old file")
{
    cReplay replay = Recorded(kRun);
    cPlayState atStart;
    REQUIRE(SaveReplayFile(replay, "user_data\\rpl4\\k_00.rpl4_668", buffer, stage, atStart));
    const Bytes old = ReadFileBytes("user_data\\rpl4\\k_00.rpl4_668");
    cReplay other = Recorded(Frames(50, {3, 3}));
    // Comes into effect after the old file is written and read. With the limit of 64 bytes the new
    // save has to fail and the old bytes have to be still in place.
    cFileSystemDouble files;
    files.LimitBytes(64);
    CHECK_FALSE(SaveReplayFile(other, "user_data\\rpl4\\k_00.rpl4_668", buffer, stage, atStart));
    CHECK(ReadFileBytes("user_data\\rpl4\\k_00.rpl4_668") == old);
}

TEST_CASE_FIXTURE(RecordFixture, "the names proposed for a new replay")
{
    std::filesystem::create_directories("user_data/rpl4");
    auto proposed = [] {
        char out[260];
        REQUIRE(ProposeReplayFileName(out, sizeof out, "data\\stg4\\A.stg4_668"));
        return std::string(out);
    };
    // One byte is enough, as the proposal depends on which names exist and not on what the files
    // hold.
    auto make = [](int a, int b) {
        WriteFileBytes("user_data\\rpl4\\A_" + std::to_string(a) + std::to_string(b) + ".rpl4_668", Bytes{0});
    };
    CHECK(proposed() == "A_00.rpl4_668");
    make(0, 0);
    CHECK(proposed() == "A_01.rpl4_668");
    for (int b = 1; b <= 8; ++b)
        make(0, b);
    // After 08 comes 10, not 09: the second digit runs from 0 to 8 in this search.
    CHECK(proposed() == "A_10.rpl4_668");
    for (int a = 0; a <= 8; ++a)
        for (int b = 0; b <= 8; ++b)
            make(a, b);
    // With each pair of digits from 0 to 8 taken, the next proposal is 89.
    CHECK(proposed() == "A_89.rpl4_668");
    make(8, 9);
    for (int b = 0; b <= 9; ++b)
        make(9, b);
    // When 89 and 90 to 99 are taken too, the proposal falls back to 88, a name that already
    // exists, even though names such as 09 were never made. A caller cannot take a proposed name
    // to be free.
    CHECK(proposed() == "A_88.rpl4_668");

    // Without a stage name the call still returns success, but it empties the buffer, so the old
    // "x" must be gone.
    char out[260] = "x";
    CHECK(ProposeReplayFileName(out, sizeof out, ""));
    CHECK(std::string(out).empty());
}
