// The MIDI stream player on a real device: a song ends by itself, a looping song goes on.
// Needs a MIDI output; without one every case says so and is counted as skipped.
#include "common/Midi.h"

#include "base/ReportLog.h"
#include "tests/common/MidiSmf.h"

#include <doctest/doctest.h>

namespace {

bool HaveSynthesiser()
{
    if (midiOutGetNumDevs() > 0)
        return true;
    MESSAGE("skipped: no MIDI synthesiser here (midiOutGetNumDevs() is 0)");
    return false;
}

}  // namespace

TEST_CASE("a song played once stops at its end, rewound; a looping song keeps playing")
{
    if (!HaveSynthesiser())
        return;
    TempDir dir;
    ReportLogInit("report.txt");
    WriteFileBytes("song.mid", OneNoteSmf(0x60));  // 96 ticks: 0.1 s
    cMidi once("song.mid");
    once.Play(0);
    Sleep(800);
    CHECK(once.State() == 0);
    cMidi looping("song.mid");
    looping.Play(1);
    Sleep(800);
    CHECK(looping.State() == 1);
    CHECK(ReadTextFile("report.txt").empty());
}
