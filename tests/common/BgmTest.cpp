// The music front end over fake players: slot types, the player chosen, what is stopped, the
// failures of the library and of files, and an Ogg player whose Stop gives 0, from a library that
// says this means a feed thread that did not stop and from libraries that do not.
#include "common/Bgm.h"

#include "base/ReportLog.h"
#include "base/ThreadStop.h"
#include "common/ProcessEnd.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// Both kinds of fake player append to this one log, so a test can check the order of calls between
// Ogg and MIDI, not just within one kind.
std::vector<std::string> g_calls;
// Paths that the fakes can open. The match is exact, including case, so bgm\b.MID is not found
// when only bgm\b.mid is listed.
std::set<std::string> g_openable;
// Goes up in the constructor and down in Release. It is the one trace of a player's release, which
// is not written to the call log.
int g_liveVoxPlayers = 0;
bool g_libraryPresent = true;
bool g_feedEnds = true;  // false: Stop finds the feed thread still running after the stop's wait
// The fake library's export VoxStopTellsFeedEnd: absent, giving 0, or giving 1 as ours does.
enum class StopContract { kNone, kExportGives0, kExportGives1 };
StopContract g_stopContract = StopContract::kExportGives1;

class FakeVoxPlayer final : public cVoxPlayer {
public:
    explicit FakeVoxPlayer(int id) : m_id(std::to_string(id)) { ++g_liveVoxPlayers; }
    // The comma operator logs the call first and then yields the lookup, so a failed Open shows in
    // the log too.
    bool VOXCALL Open(const char* path) override { return Log("Open(" + std::string(path) + ")"), g_openable.count(path) > 0; }
    bool VOXCALL Play() override { return Log("Play"); }
    // Log returns true, so the result is g_feedEnds alone, and the call is logged whichever way it
    // ends.
    bool VOXCALL Stop() override { return Log("Stop") && g_feedEnds; }
    bool VOXCALL Close() override { return Log("Close"); }
    bool VOXCALL SetLoop(int repeats) override { return Log("SetLoop(" + std::to_string(repeats) + ")"); }
    bool VOXCALL Reserved5() override { return Log("slot5"); }
    bool VOXCALL Reserved6() override { return Log("slot6"); }
    bool VOXCALL Reserved7() override { return Log("slot7"); }
    bool VOXCALL Reserved8() override { return Log("slot8"); }
    bool VOXCALL Release() override
    {
        --g_liveVoxPlayers;
        delete this;
        return true;
    }

private:
    bool Log(const std::string& what)
    {
        g_calls.push_back("vox" + m_id + "." + what);
        return true;
    }
    std::string m_id;
};

// The fixture sets this back to 0, so the first player made in each fixture is vox0 in the
// expected calls.
int g_nextVoxId = 0;
cVoxPlayer* FakeCreateVox() { return new FakeVoxPlayer(g_nextVoxId++); }
int g_module = 0;
// The address of g_module serves as a non-null module handle. Another name, or g_libraryPresent
// being false, gives null as a failed load does.
void* FakeLoad(const char* name) { return std::string(name) == "Vox.dll" && g_libraryPresent ? &g_module : nullptr; }
int FakeStopTellsNot() { return 0; }
int FakeStopTells() { return 1; }
// CreateVox is found whatever the contract. The second export has three outcomes: not found, found
// and giving 0, or found and giving 1, so a missing export and one that answers 0 are tested
// apart.
void* FakeFind(void* module, const char* name)
{
    if (!module)
        return nullptr;
    if (std::string(name) == "CreateVox")
        return reinterpret_cast<void*>(&FakeCreateVox);
    if (std::string(name) != "VoxStopTellsFeedEnd" || g_stopContract == StopContract::kNone)
        return nullptr;
    return reinterpret_cast<void*>(g_stopContract == StopContract::kExportGives1 ? &FakeStopTells : &FakeStopTellsNot);
}
int FakeUnload(void*) { return 1; }
const VoxLibraryApi kFakeApi = {FakeLoad, FakeFind, FakeUnload};

class FakeMidi : public cMidiData {
public:
    // The object is made even for a file that cannot be opened; a null m_lpImage is what marks the
    // failure. This is why a missing MIDI file still logs midi.new, but no midi.Play.
    explicit FakeMidi(const char* path)
    {
        m_strPath = path;
        if (g_openable.count(path))
            m_lpImage = new uint8_t[1]();
        g_calls.push_back("midi.new(" + m_strPath + ")");
    }
    ~FakeMidi() override { g_calls.push_back("midi.delete"); }
    void Play(int loop) override { g_calls.push_back("midi.Play(" + std::to_string(loop) + ")"); }
    void Stop(int pause) override { g_calls.push_back("midi.Stop(" + std::to_string(pause) + ")"); }
};
cMidiData* MakeFakeMidi(const char* path) { return new FakeMidi(path); }

// A front end over the fakes with the game's five slots.
struct Fixture {
    // The globals outlive each test, so all the settings are put back here before the fakes are
    // installed. Of the default paths, slot 0 (Title) has only its Ogg file, slots 1 (WorldMap)
    // and 4 (Stage) only their MIDI file, and slots 2 and 3 neither.
    Fixture()
    {
        g_calls.clear();
        g_openable = {"bgm\\Title.ogg", "bgm\\Stage.mid", "bgm\\WorldMap.mid", "bgm\\a.ogg", "bgm\\b.mid"};
        g_libraryPresent = true;
        g_feedEnds = true;
        g_stopContract = StopContract::kExportGives1;
        g_nextVoxId = 0;
        SetVoxLibraryApi(&kFakeApi);
        cMidiSet::SetPlayerFactory(MakeFakeMidi);
        const char* names[] = {"Title", "WorldMap", "Challenge", "Option", "Stage"};
        for (int i = 0; i < 5; ++i) {
            std::snprintf(ogg[i], sizeof ogg[i], "bgm\\%s.ogg", names[i]);
            std::snprintf(midi[i], sizeof midi[i], "bgm\\%s.mid", names[i]);
        }
    }
    // The front end is released while the fake library and factory are still installed; only then
    // are they withdrawn.
    ~Fixture()
    {
        bgm.Release();
        SetVoxLibraryApi(nullptr);
        cMidiSet::SetPlayerFactory(nullptr);
    }
    // The calls since the last Take, joined by " | ".
    std::string Take()
    {
        std::string joined;
        for (const std::string& call : g_calls)
            joined += (joined.empty() ? "" : " | ") + call;
        g_calls.clear();
        return joined;
    }

    TempDir dir;
    // SetFile writes into these arrays through the front end, so they are its working storage and
    // not just input. They are declared before bgm and so are destroyed after it.
    cBgm::OggPath ogg[5];
    cBgm::MidiPath midi[5];
    cBgm bgm;
};

// Joins with the same separator as Take, so one string comparison checks the calls, their
// arguments, their order and that there are no extra ones.
std::string Calls(std::initializer_list<const char*> calls)
{
    std::string joined;
    for (const char* call : calls)
        joined += (joined.empty() ? "" : " | ") + std::string(call);
    return joined;
}

}  // namespace

TEST_CASE("SetFile sorts a path into the slot by its extension")
{
    Fixture f;
    REQUIRE(f.bgm.Init(1, f.ogg, f.midi, 5));
    struct Case { const char* path; bool result; const char* ogg; const char* midi; int type; };
    // An upper-case .MID is stored in lower case, while .OGG keeps its case. A path with a
    // mixed-case or other extension goes into both arrays, and one without an extension empties
    // both; in these cases the result is false and the type kEither.
    const Case cases[] = {
        {"bgm\\x.mid", true, "bgm\\Title.ogg", "bgm\\x.mid", cBgm::kMidiOnly},
        {"bgm\\x.MID", true, "bgm\\Title.ogg", "bgm\\x.mid", cBgm::kMidiOnly},
        {"bgm\\x.OGG", true, "bgm\\x.OGG", "bgm\\Title.mid", cBgm::kOggOnly},
        {"bgm\\x.Mid", false, "bgm\\x.Mid", "bgm\\x.Mid", cBgm::kEither},
        {"wave\\x.wav", false, "wave\\x.wav", "wave\\x.wav", cBgm::kEither},
        {"bgm\\none", false, "", "", cBgm::kEither},
    };
    for (const Case& c : cases) {
        CAPTURE(c.path);
        // Both paths are put back for each row, because a path of one kind leaves the other array
        // alone and the row checks that too.
        std::snprintf(f.ogg[0], 260, "bgm\\Title.ogg");
        std::snprintf(f.midi[0], 264, "bgm\\Title.mid");
        CHECK(f.bgm.SetFile(0, c.path) == c.result);
        CHECK(std::string(f.ogg[0]) == c.ogg);
        CHECK(std::string(f.midi[0]) == c.midi);
        CHECK(f.bgm.m_SlotType.At(0) == c.type);
    }
}

TEST_CASE("Play picks the player by slot type and silences the other kind")
{
    struct Case {
        const char* name;
        const char* setFile;  // null: keep the default paths of slot 0 (Title)
        int slot;
        int stopMode;
        bool result;
        int kind;
        int curSlot;
        std::initializer_list<const char*> calls;
    };
    // The b.MID row can only succeed because SetFile stored the path as bgm\b.mid, the spelling
    // listed as openable. The row where both files are missing ends in midi.Stop(0) because the
    // MIDI object was made before its load was seen to fail.
    const Case cases[] = {
        {"either, Ogg present: Ogg plays, MIDI stopped by the stop mode", nullptr, 0, 1, true, cBgm::kOgg, 0,
         {"vox0.Close", "vox0.Open(bgm\\Title.ogg)", "vox0.SetLoop(2147483647)", "vox0.Play"}},
        {"either, Ogg missing, MIDI present: MIDI plays, Ogg stopped", nullptr, 4, 0, true, cBgm::kMidi, 4,
         {"vox0.Close", "vox0.Open(bgm\\Stage.ogg)", "midi.new(bgm\\Stage.mid)", "midi.Play(1)"}},
        {"either, both missing: failure stops both", nullptr, 2, 0, false, cBgm::kNothing, -1,
         {"vox0.Close", "vox0.Open(bgm\\Challenge.ogg)", "midi.new(bgm\\Challenge.mid)", "midi.Stop(0)"}},
        {"Ogg only, missing: MIDI is not tried", "bgm\\gone.ogg", 0, 0, false, cBgm::kNothing, -1,
         {"vox0.Close", "vox0.Open(bgm\\gone.ogg)"}},
        {"MIDI only: Ogg player is not opened", "bgm\\b.MID", 0, 0, true, cBgm::kMidi, 0,
         {"midi.new(bgm\\b.mid)", "midi.Play(1)"}},
        {"other extension: Ogg tried, MIDI set refuses it", "wave\\s.wav", 0, 0, false, cBgm::kNothing, -1,
         {"vox0.Close", "vox0.Open(wave\\s.wav)"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // A fresh fixture for each row means that nothing is playing beforehand, so no row begins
        // with vox0.Stop.
        Fixture f;
        REQUIRE(f.bgm.Init(1, f.ogg, f.midi, 5));
        if (c.setFile)
            f.bgm.SetFile(c.slot, c.setFile);
        f.Take();
        // The arguments are the player, the slot, loop, the stop mode and force. Loop 1 becomes
        // SetLoop(2147483647) for an Ogg file and Play(1) for MIDI.
        CHECK(f.bgm.Play(0, c.slot, 1, c.stopMode, 1) == c.result);
        CHECK(f.bgm.m_PlayKind.At(0) == c.kind);
        CHECK(f.bgm.CurrentSlot() == c.curSlot);
        CHECK(f.Take() == Calls(c.calls));
    }
}

TEST_CASE("switching between kinds stops the one that sounded")
{
    Fixture f;
    REQUIRE(f.bgm.Init(1, f.ogg, f.midi, 5));
    REQUIRE(f.bgm.Play(0, 1, 1, 0, 0));  // WorldMap: MIDI
    f.Take();
    // The log has no vox0.Stop here, since the Ogg file of WorldMap could not be opened and no Ogg
    // music was running. Loop 0 becomes SetLoop(0), and stop mode 1 is what reaches midi.Stop.
    REQUIRE(f.bgm.Play(0, 0, 0, 1, 0));  // Title: Ogg, once; the MIDI player is paused
    CHECK(f.Take() == Calls({"vox0.Close", "vox0.Open(bgm\\Title.ogg)", "vox0.SetLoop(0)", "vox0.Play", "midi.Stop(1)"}));
    REQUIRE(f.bgm.SetFile(3, "bgm\\a.ogg"));
    REQUIRE(f.bgm.Play(0, 3, 1, 1, 0));  // Ogg only: MIDI stopped with mode 0 whatever the stop mode
    CHECK(f.Take() == Calls({"vox0.Stop", "vox0.Close", "vox0.Open(bgm\\a.ogg)", "vox0.SetLoop(2147483647)", "vox0.Play",
                            "midi.Stop(0)"}));
    // Slot 4 may hold either kind, so the Ogg file is tried first. That attempt stops and closes
    // the running Ogg player before the open fails and the MIDI set takes over.
    REQUIRE(f.bgm.Play(0, 4, 1, 0, 0));  // Stage: MIDI; the set pauses and deletes the old player
    CHECK(f.Take() == Calls({"vox0.Stop", "vox0.Close", "vox0.Open(bgm\\Stage.ogg)", "midi.Stop(1)", "midi.delete",
                            "midi.new(bgm\\Stage.mid)", "midi.Play(1)"}));
}

TEST_CASE("the current slot is not restarted without force, even after Stop or for another player")
{
    Fixture f;
    // Two Ogg players are made, so that player 1 is a valid choice below.
    REQUIRE(f.bgm.Init(2, f.ogg, f.midi, 5));
    REQUIRE(f.bgm.Play(0, 0, 1, 0, 0));
    f.bgm.Stop();
    f.Take();
    // The check compares slots only: slot 0 is still current after Stop, so the call returns true
    // for player 1 as well and starts nothing.
    CHECK(f.bgm.Play(1, 0, 1, 0, 0));
    CHECK(f.bgm.Play(0, 0, 1, 0, 0));
    CHECK(f.Take().empty());
    // Force restarts the slot. There is no vox0.Stop in front, because the player was already
    // stopped above.
    CHECK(f.bgm.Play(0, 0, 1, 0, 1));
    CHECK(f.Take() == Calls({"vox0.Close", "vox0.Open(bgm\\Title.ogg)", "vox0.SetLoop(2147483647)", "vox0.Play"}));
}

TEST_CASE("Stop, Release and a new Init")
{
    Fixture f;
    REQUIRE(f.bgm.Init(1, f.ogg, f.midi, 5));
    REQUIRE(f.bgm.Play(0, 4, 1, 0, 0));
    f.Take();
    f.bgm.Stop();
    CHECK(f.Take() == Calls({"midi.Stop(0)"}));
    // Stop silences the music but keeps the slot number.
    CHECK(f.bgm.CurrentSlot() == 4);
    f.bgm.Release();
    CHECK(f.Take() == Calls({"midi.delete"}));
    // The log shows only the MIDI deletion, so the count is what proves that the Ogg player was
    // released too.
    CHECK(g_liveVoxPlayers == 0);
    CHECK_FALSE(f.bgm.Enabled());
    CHECK(f.bgm.Play(0, 0, 1, 0, 1));  // disabled: nothing happens, reported as done
    CHECK(f.Take().empty());
    REQUIRE(f.bgm.Init(1, f.ogg, f.midi, 5));
    CHECK(g_liveVoxPlayers == 1);
    // The slot number lasts through Release and the new Init, while the play kind starts again at
    // kNothing.
    CHECK(f.bgm.CurrentSlot() == 4);
    CHECK(f.bgm.m_PlayKind.At(0) == cBgm::kNothing);
}

TEST_CASE("a missing player library leaves the front end disabled and Play failing")
{
    Fixture f;
    ReportLogInit("report.txt");
    g_libraryPresent = false;
    CHECK_FALSE(f.bgm.Init(1, f.ogg, f.midi, 5));
    CHECK_FALSE(f.bgm.Enabled());
    CHECK(ReadTextFile("report.txt") == "oggの初期化に失敗！\n");
    // Slot 0 becomes MIDI only, with a file that could be opened. Play still fails and no midi.new
    // is logged, so without the library MIDI music is not tried either. After a Release, by
    // contrast, a disabled front end reports true.
    CHECK(f.bgm.SetFile(0, "bgm\\b.mid"));
    CHECK_FALSE(f.bgm.Play(0, 0, 1, 0, 1));
    f.bgm.Stop();
    f.bgm.Release();
    CHECK(f.Take().empty());
}

TEST_CASE("an empty Ogg path fails at once and leaves the current Ogg player playing")
{
    Fixture f;
    REQUIRE(f.bgm.Init(1, f.ogg, f.midi, 5));
    // Goes straight to the Ogg set, past the slot types and the MIDI fallback of cBgm::Play.
    REQUIRE(f.bgm.m_Vox.Play(0, "bgm\\Title.ogg", 1));
    f.Take();
    CHECK_FALSE(f.bgm.m_Vox.Play(0, "", 1));
    CHECK_FALSE(f.bgm.m_Vox.Play(0, nullptr, 1));
    // An empty log shows that the path is checked before the old file is stopped or closed;
    // otherwise a bad path would silence the music.
    CHECK(f.Take().empty());
    CHECK(f.bgm.m_Vox.Current() == 0);
}

TEST_CASE("the MIDI set refuses other extensions and keeps one player alive")
{
    // Needed although its front end is not used: it installs the MIDI factory that the set below
    // creates its players with.
    Fixture f;
    cMidiSet set;
    set.Resize(2);
    // The set itself takes only a lower-case .mid, so SetFile has to rewrite .MID before a path
    // gets here. A refused path does not even create a player.
    CHECK_FALSE(set.Play(0, "bgm\\b.MID", 1));
    CHECK_FALSE(set.Play(0, "bgm\\b", 1));
    CHECK(f.Take().empty());
    REQUIRE(set.Play(0, "bgm\\b.mid", 0));
    REQUIRE(set.Play(1, "bgm\\Stage.mid", 1));
    // Playing index 1 deletes the player at index 0 and clears its pointer, so no dangling pointer
    // stays behind. The log shows the old player paused and deleted before the new one is made.
    CHECK(set.m_lpMidi[0] == nullptr);
    CHECK(f.Take() == Calls({"midi.new(bgm\\b.mid)", "midi.Play(0)", "midi.Stop(1)", "midi.delete",
                            "midi.new(bgm\\Stage.mid)", "midi.Play(1)"}));
}

namespace {

std::vector<unsigned> g_vProcessEnds;

}  // namespace

// Only a library whose export says so gives 0 from Stop for a feed thread that did not end: from
// any other library of the same layout the 0 means nothing, and the music goes on.
TEST_CASE("an Ogg player whose Stop gives 0 ends the program without its release only when the library says why")
{
    struct Library {
        const char* name;
        StopContract contract;
        bool ends;
    };
    const Library libraries[] = {
        {"ours, whose export gives 1", StopContract::kExportGives1, true},
        {"one of the same layout without the export", StopContract::kNone, false},
        {"one whose export gives 0", StopContract::kExportGives0, false},
    };
    struct Case {
        const char* name;
        void (*stop)(cBgm& bgm);
        std::initializer_list<const char*> calls;
    };
    // Each action runs with each library, and the expected calls do not depend on the library.
    // Only the program end and the report differ.
    const Case cases[] = {
        {"the music stopped", [](cBgm& bgm) { bgm.Stop(); }, {"vox0.Stop"}},
        {"MIDI music played in its place", [](cBgm& bgm) { CHECK(bgm.Play(0, 4, 1, 0, 1)); },
         {"vox0.Stop", "vox0.Close", "vox0.Open(bgm\\Stage.ogg)", "midi.new(bgm\\Stage.mid)", "midi.Play(1)"}},
        {"another Ogg file played", [](cBgm& bgm) { CHECK(bgm.m_Vox.Play(0, "bgm\\a.ogg", 1)); },
         {"vox0.Stop", "vox0.Close", "vox0.Open(bgm\\a.ogg)", "vox0.SetLoop(2147483647)", "vox0.Play"}},
        {"the front end released", [](cBgm& bgm) { bgm.Release(); }, {"vox0.Stop"}},
    };
    for (const Library& library : libraries) {
        for (const Case& c : cases) {
            CAPTURE(std::string(library.name));
            CAPTURE(std::string(c.name));
            Fixture f;
            ReportLogInit("report.txt");
            g_vProcessEnds.clear();
            // The recorder returns instead of ending the process, so the calls that follow Stop
            // still happen and can be compared.
            SetProcessEnd([](unsigned code) { g_vProcessEnds.push_back(code); });
            // Set after the fixture, whose constructor puts the contract back to kExportGives1,
            // and before Init loads the library.
            g_stopContract = library.contract;
            REQUIRE(f.bgm.Init(1, f.ogg, f.midi, 5));
            REQUIRE(f.bgm.Play(0, 0, 1, 0, 1));
            f.Take();
            // Turned off only once the music is running, so the first Stop to give 0 is the one
            // made by the action under test.
            g_feedEnds = false;
            c.stop(f.bgm);
            CHECK(f.Take() == Calls(c.calls));
            // Exactly one end with this exit code is expected, or none at all; a second report of
            // the same thread would fail the check.
            CHECK(g_vProcessEnds == (library.ends ? std::vector<unsigned>{kExitThreadNotEnded} : std::vector<unsigned>{}));
            CHECK(ReadTextFile("report.txt") ==
                  std::string(library.ends ? "Vox : the feed thread of player 0 did not end within 10000 ms\n" : ""));
            // Must come before the end of the loop body, where the fixture's destructor releases
            // the front end. A Stop giving 0 there would count as a thread still running, with the
            // recorder already removed.
            g_feedEnds = true;
            SetProcessEnd(nullptr);
            ReportLogInit(nullptr);
        }
    }
}
