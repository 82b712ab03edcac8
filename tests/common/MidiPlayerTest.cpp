// The MIDI stream player up to the device: its states, its logs when no device opens, the
// error texts, the joining of its callback thread, and a callback thread that does not end: given
// up after the stop's wait, named, and the program ended without the player's release.
#include "common/Midi.h"
#include "common/MidiSet.h"
#include "common/MidiStream.h"

#include "base/ReportLog.h"
#include "base/ThreadStop.h"
#include "common/ProcessEnd.h"
#include "tests/common/MidiSmf.h"
#include "tests/support/HeldThread.h"

#include <doctest/doctest.h>

#include <atomic>
#include <string>
#include <vector>

TEST_CASE("a player moves between stopped, playing and paused and ends its thread when destroyed")
{
    TempDir dir;
    ReportLogInit("report.txt");
    WriteFileBytes("song.mid", OneNoteSmf(0x60));
    for (int round = 0; round < 3; ++round) {
        cMidi midi("song.mid");
        REQUIRE(midi.HasImage());
        CHECK(midi.State() == 0);
        midi.Play(0);
        CHECK(midi.State() == 1);
        midi.Stop(1);
        CHECK(midi.State() == 2);
        midi.Play(1);
        CHECK(midi.State() == 1);
        midi.Stop(0);
        CHECK(midi.State() == 0);
        midi.Stop(1);  // pausing a stopped player changes nothing
        CHECK(midi.State() == 0);
    }
    if (midiOutGetNumDevs() == 0) {
        // Without a device the open fails once per player, logged with the device's own text.
        std::string log = ReadTextFile("report.txt");
        CHECK(log.find("Midi song.mid Open ") == 0);
        MESSAGE("no MIDI device: " << log.substr(0, log.find('\n')));
    }
}

TEST_CASE("a player whose file does not load ignores every call")
{
    TempDir dir;
    ReportLogInit("report.txt");
    cMidi midi("missing.mid");
    CHECK_FALSE(midi.HasImage());
    midi.Play(1);
    midi.Stop(0);
    CHECK(midi.State() == 0);
    CHECK(ReadTextFile("report.txt") == "Midi missing.mid Create ファイルが開けません\n");
}

TEST_CASE("error texts come from the MIDI error call, empty for success")
{
    CHECK(cMidi::ErrorText(MMSYSERR_NOERROR).empty());
    CHECK_FALSE(cMidi::ErrorText(MMSYSERR_INVALHANDLE).empty());
    CHECK(cMidi::ErrorText(MMSYSERR_INVALHANDLE) != cMidi::ErrorText(MIDIERR_NODEVICE));
}

TEST_CASE("the MIDI set makes stream players by default")
{
    TempDir dir;
    ReportLogInit("report.txt");
    WriteFileBytes("song.mid", OneNoteSmf(0x60));
    cMidiSet set;
    set.Resize(1);
    REQUIRE(set.Play(0, "song.mid", 1));
    auto* midi = dynamic_cast<cMidi*>(set.m_lpMidi[0]);
    REQUIRE(midi != nullptr);
    CHECK(midi->State() == 1);
    set.StopAll(0);
    CHECK(midi->State() == 0);
}

namespace {

// Posts a position callback for a one-event buffer to the player's thread and waits for it.
void PostPosition(cMidi& midi, uint32_t eventWord)
{
    uint32_t event[3] = {0, 0, eventWord};
    MIDIHDR header = {};
    header.lpData = reinterpret_cast<LPSTR>(event);
    header.dwBufferLength = header.dwBytesRecorded = sizeof event;
    REQUIRE(midi.CallbackThreadId() != 0);
    REQUIRE(PostThreadMessageA(midi.CallbackThreadId(), MM_MOM_POSITIONCB, 0, LPARAM(&header)));
    Sleep(200);
}

}  // namespace

TEST_CASE("the callback thread stops a song at its end marker and restarts it only when looping")
{
    TempDir dir;
    ReportLogInit("report.txt");
    WriteFileBytes("song.mid", OneNoteSmf(0x60));
    cMidi midi("song.mid");
    midi.Play(0);
    PostPosition(midi, kMevtCallback | 0x00403C90);  // an ordinary event: still playing
    CHECK(midi.State() == 1);
    PostPosition(midi, kMevtCallback | kMevtNop | kMidiEndMarker);
    CHECK(midi.State() == 0);
    midi.Play(1);
    midi.Stop(1);
    CHECK(midi.State() == 2);
    PostPosition(midi, kMevtCallback | kMevtNop | kMidiEndMarker);  // looping: played again
    CHECK(midi.State() == 1);
}

namespace {

// A stop clock on which each reading is a second later: a stop gives up after a few polls.
std::uint64_t SecondPerReading()
{
    static std::atomic<std::uint64_t> now{0};
    return now += 1000;
}

// Far longer than the stop's few polls on the clock above.
constexpr DWORD kHeldMs = 20000;

// The player's callback thread held, as one stuck in the driver; the process end is recorded
// instead of carried out, and lets the thread go, as the end of the process would leave nothing
// for it to touch. Everything is put back after.
struct StuckCallback {
    static inline std::vector<unsigned> s_vEnds;
    static inline HeldThread* s_pHeld = nullptr;
    HeldThread held;

    explicit StuckCallback(const cMidi& midi) : held(midi.CallbackThreadId(), kHeldMs)
    {
        s_vEnds.clear();
        s_pHeld = &held;
        SetThreadStopClock(SecondPerReading);
        SetProcessEnd([](unsigned code) {
            s_vEnds.push_back(code);
            SetThreadStopClock(nullptr);
            s_pHeld->LetGo();
        });
    }
    ~StuckCallback()
    {
        SetProcessEnd(nullptr);
        SetThreadStopClock(nullptr);
        s_pHeld = nullptr;
    }
};

}  // namespace

TEST_CASE("a callback thread that does not end holds its player's end only for the stop's wait")
{
    TempDir dir;
    ReportLogInit("report.txt");
    WriteFileBytes("song.mid", OneNoteSmf(0x60));
    auto* midi = new cMidi("song.mid");
    midi->Play(0);
    const DWORD threadId = midi->CallbackThreadId();
    REQUIRE(threadId != 0);
    // The thread handles the song's end, and so is past its start and back in its wait when held.
    uint32_t event[3] = {0, 0, kMevtCallback | kMevtNop | kMidiEndMarker};
    MIDIHDR header = {};
    header.lpData = reinterpret_cast<LPSTR>(event);
    header.dwBufferLength = header.dwBytesRecorded = sizeof event;
    REQUIRE(PostThreadMessageA(threadId, MM_MOM_POSITIONCB, 0, LPARAM(&header)));
    while (midi->State() != 0)
        Sleep(1);
    StuckCallback stuck(*midi);
    REQUIRE(stuck.held.Held());
    delete midi;
    // Given up without waiting for the thread: named, and the program ended without the release.
    CHECK_FALSE(stuck.held.LetGoByWatchdog());
    CHECK(StuckCallback::s_vEnds == std::vector<unsigned>{kExitThreadNotEnded});
    const std::string line = "Midi song.mid callback thread " + std::to_string(threadId) + " did not end within 10000 ms";
    CHECK(ReadTextFile("report.txt").find(line) != std::string::npos);
    ReportLogInit(nullptr);
}
