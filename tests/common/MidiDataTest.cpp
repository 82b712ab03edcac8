// Standard MIDI File reading: variable-length quantities, refusals, the merge order and the image.
#include "common/MidiData.h"

#include "base/ReportLog.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

// Copies the four letters only. The string's terminating zero is not part of a chunk tag.
void PutTag(Bytes& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

void PutBE32(Bytes& out, uint32_t v)
{
    // Starts with the highest byte, so 6 is written as 00 00 00 06.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

// A file of the given format and division whose tracks are the given event bytes (each track's
// end-of-track event included by the caller).
Bytes MakeSmf(uint16_t format, const std::vector<Bytes>& tracks, uint16_t division = 480)
{
    Bytes out;
    PutTag(out, "MThd");
    PutBE32(out, 6);
    out.push_back(uint8_t(format >> 8));
    out.push_back(uint8_t(format));
    out.push_back(uint8_t(tracks.size() >> 8));
    out.push_back(uint8_t(tracks.size()));
    out.push_back(uint8_t(division >> 8));
    out.push_back(uint8_t(division));
    for (const Bytes& t : tracks) {
        PutTag(out, "MTrk");
        PutBE32(out, uint32_t(t.size()));
        out.insert(out.end(), t.begin(), t.end());
    }
    return out;
}

// Leaves out the image's header, so the tests can compare the event bytes of the merged track
// alone.
Bytes Events(const cMidiData& midi)
{
    return Bytes(midi.Image() + kMidiImageHeaderSize, midi.Image() + midi.ImageSize());
}

const Bytes kEnd = {0x00, 0xFF, 0x2F, 0x00};

// The first argument is taken by value and extended, so constants such as kEnd can be joined
// without being changed.
Bytes Join(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_CASE("variable-length quantities read and write 1 to 4 bytes")
{
    struct Case { uint32_t value; Bytes bytes; };
    // Each byte carries seven bits, and its top bit says that another follows. 0x80 is 1 * 128 + 0
    // and becomes 81 00; 0x2000 is 64 * 128 and becomes C0 00. The rows sit on the edges where the
    // length changes.
    const Case cases[] = {
        {0, {0x00}},
        {0x7F, {0x7F}},
        {0x80, {0x81, 0x00}},
        {0x2000, {0xC0, 0x00}},
        {0x3FFF, {0xFF, 0x7F}},
        {0x1FFFFF, {0xFF, 0xFF, 0x7F}},
        {0x0FFFFFFF, {0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.value);
        uint8_t out[4];
        REQUIRE(WriteVarLen(out, c.value) == int(c.bytes.size()));
        CHECK(Bytes(out, out + c.bytes.size()) == c.bytes);
        uint32_t back = 0;
        CHECK(ReadVarLen(c.bytes.data(), c.bytes.data() + c.bytes.size(), &back) == int(c.bytes.size()));
        CHECK(back == c.value);
    }
    uint8_t out[4];
    // Four bytes hold 28 bits. This value needs a 29th, so nothing is written and the length is 0.
    CHECK(WriteVarLen(out, 0x10000000) == 0);
    // The fourth byte still announces another, which is more than the format allows, although the
    // fifth would end the number.
    const Bytes tooLong = {0x80, 0x80, 0x80, 0x80, 0x00};
    uint32_t value = 0;
    CHECK(ReadVarLen(tooLong.data(), tooLong.data() + tooLong.size(), &value) == 0);
    // The data ends on a byte that announces another, so no number is complete.
    const Bytes cut = {0x81, 0x80};
    CHECK(ReadVarLen(cut.data(), cut.data() + cut.size(), &value) == 0);
}

TEST_CASE("data lengths follow the status byte, system messages by the MIDI standard")
{
    // Filler for the channel and short system messages, whose length comes from the status alone.
    const Bytes data(8, 0x10);
    const uint8_t* p = data.data();
    const uint8_t* end = p + data.size();
    struct Case { uint8_t status; long length; };
    const Case cases[] = {
        {0x90, 2}, {0xB3, 2}, {0xC0, 1}, {0xDF, 1}, {0xE0, 2},
        {0xF1, 1}, {0xF2, 2}, {0xF3, 1}, {0xF6, 0}, {0xF8, 0}, {0xFE, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(int(c.status));
        CHECK(MidiDataLength(c.status, p, end) == c.length);
    }
    // The result counts the length byte too: 1 + 3 data bytes give 4. With one byte less in the
    // buffer the event does not fit, and the answer is -1.
    const Bytes sysex = {0x03, 1, 2, 3};
    CHECK(MidiDataLength(0xF0, sysex.data(), sysex.data() + 4) == 4);
    CHECK(MidiDataLength(0xF0, sysex.data(), sysex.data() + 3) == -1);
    // For a meta event the type byte counts as well: type, length and two letters give 4.
    const Bytes meta = {0x01, 0x02, 'a', 'b'};
    CHECK(MidiDataLength(0xFF, meta.data(), meta.data() + 4) == 4);
    CHECK(MidiDataLength(0xFF, meta.data(), meta.data() + 3) == -1);
    CHECK(MidiDataLength(0x90, p, p + 1) == -1);
}

TEST_CASE("a format-1 file merges by tick, ties in track order, ending at the latest track end")
{
    // Track 0: tempo at 0, ends at 200. Track 1: note on at 0 (running status), note at 10, ends
    // at 10. Track 2: program change at 0 and at 10, ends at 300.
    const Bytes t0 = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x81, 0x48, 0xFF, 0x2F, 0x00};
    // The second event has no status byte: after the delta 0A come 3C 00 directly, still under the
    // 90 before them.
    const Bytes t1 = {0x00, 0x90, 0x3C, 0x40, 0x0A, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    // The last delta, 82 22, is 2 * 128 + 34 = 290. Added to tick 10 it ends the track at 300,
    // later than the other two.
    const Bytes t2 = {0x00, 0xC1, 0x05, 0x0A, 0xC1, 0x06, 0x82, 0x22, 0xFF, 0x2F, 0x00};
    Bytes file = MakeSmf(1, {t0, t1, t2}, 0x01E0);
    TempDir dir;
    WriteFileBytes("song.mid", file);
    cMidiData midi("song.mid");
    REQUIRE(midi.HasImage());
    // Whatever the file's format, the image is a format-0 file with one track. The division is
    // taken over unchanged.
    const Bytes header = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k'};
    CHECK(Bytes(midi.Image(), midi.Image() + 18) == header);
    // Deltas are counted anew from the previous merged event, so events on the same tick get 0.
    // The ends of tracks 0 and 1 are dropped and only the latest remains, 290 ticks after tick 10.
    const Bytes expected = {
        0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,  // track 0 at tick 0
        0x00, 0x90, 0x3C, 0x40,                    // track 1 at tick 0
        0x00, 0xC1, 0x05,                          // track 2 at tick 0
        0x0A, 0x90, 0x3C, 0x00,                    // track 1 at tick 10, status written out
        0x00, 0xC1, 0x06,                          // track 2 at tick 10
        0x82, 0x22, 0xFF, 0x2F, 0x00,              // the end at tick 300
    };
    CHECK(Events(midi) == expected);
    const uint8_t* length = midi.Image() + 18;
    // The chunk length is stored highest byte first and must cover the events exactly, here 26
    // bytes.
    CHECK(uint32_t(length[0] << 24 | length[1] << 16 | length[2] << 8 | length[3]) == expected.size());
    CHECK(midi.Division() == 0x01E0);
}

TEST_CASE("many tracks merge like one track holding their events in tick and track order")
{
    // Track t plays note t % 128 at tick (t * 7) % 13: ties at every tick, tracks out of tick
    // order. One track with the same events sorted by tick, then track, gives the same image.
    const int kTracks = 3000;
    std::vector<Bytes> tracks;
    std::vector<std::pair<uint32_t, int>> order;
    for (int t = 0; t < kTracks; ++t) {
        // Ticks run from 0 to 12, so each delta fits in one byte. Tracks 0, 1 and 2 fall on ticks
        // 0, 7 and 1.
        const uint32_t tick = uint32_t(t * 7 % 13);
        tracks.push_back({uint8_t(tick), 0x90, uint8_t(t % 128), 0x40, 0x00, 0xFF, 0x2F, 0x00});
        order.push_back({tick, t});
    }
    // Pairs compare by tick first and by track number second, which is just the order the merge
    // must produce.
    std::sort(order.begin(), order.end());
    Bytes single;
    uint32_t previous = 0;
    for (const auto& [tick, t] : order) {
        // The first event on a tick carries the step from the tick before, the others on it carry
        // 0.
        single.insert(single.end(), {uint8_t(tick - previous), 0x90, uint8_t(t % 128), 0x40});
        previous = tick;
    }
    // The last events lie on tick 12, where the latest tracks end too, so the end follows with a
    // delta of 0.
    single.insert(single.end(), {0x00, 0xFF, 0x2F, 0x00});

    const Bytes manyFile = MakeSmf(1, tracks);
    const Bytes oneFile = MakeSmf(0, {single});
    cMidiData many;
    cMidiData one;
    REQUIRE(many.Parse(manyFile.data(), manyFile.size()));
    REQUIRE(one.Parse(oneFile.data(), oneFile.size()));
    CHECK(Events(many) == Events(one));
}

TEST_CASE("format-0 meta and SysEx events keep their bytes and cancel no running status")
{
    // After the text event come 00 40 00: a delta and two data bytes that still belong to the 90
    // at the start. In the image that status is written out, which makes it one byte longer than
    // the track.
    const Bytes t = {0x00, 0x90, 0x40, 0x7F, 0x05, 0xFF, 0x01, 0x02, 'h', 'i', 0x00, 0x40, 0x00,
                     0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00, 0xFF, 0x2F, 0x00};
    cMidiData midi;
    Bytes file = MakeSmf(0, {t});
    REQUIRE(midi.Parse(file.data(), file.size()));
    const Bytes expected = {0x00, 0x90, 0x40, 0x7F, 0x05, 0xFF, 0x01, 0x02, 'h', 'i', 0x00, 0x90, 0x40,
                            0x00, 0x00, 0xF0, 0x02, 0x7E, 0xF7, 0x00, 0xFF, 0x2F, 0x00};
    CHECK(Events(midi) == expected);
}

TEST_CASE("refused files are logged and build no image")
{
    TempDir dir;
    ReportLogInit("report.txt");
    Bytes format2 = MakeSmf(2, {kEnd});
    Bytes format3 = MakeSmf(3, {kEnd});
    Bytes badLength = MakeSmf(0, {kEnd});
    // Changes the header length from 6 to 7.
    badLength[7] = 7;
    Bytes noTrack = MakeSmf(0, {kEnd});
    // Turns the tag "MTrk" into "XTrk".
    noTrack[14] = 'X';
    struct Case { const char* name; Bytes bytes; const char* line; };
    // A wrong or incomplete tag is logged with (4), a wrong or incomplete header with (6). "cut"
    // is the start of the format-2 file, yet logs (6): the header must be whole before its format
    // is looked at.
    const Case cases[] = {
        {"riff", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0}, "Midi riff Init 標準MIDIでない(4)"},
        {"short", Bytes{'M', 'T'}, "Midi short Init 標準MIDIでない(4)"},
        {"len", badLength, "Midi len Init 標準MIDIでない(6)"},
        {"cut", Bytes(format2.begin(), format2.begin() + 12), "Midi cut Init 標準MIDIでない(6)"},
        {"f2", format2, "Midi f2 Init 対応フォーマットが2でない"},
        {"f3", format3, "Midi f3 Init 対応フォーマットが0または1でない"},
        {"mtrk", noTrack, "Midi mtrk Init 標準MIDIでない(4)"},
    };
    std::string expectedLog;
    for (const Case& c : cases) {
        CAPTURE(c.name);
        WriteFileBytes(c.name, c.bytes);
        cMidiData midi(c.name);
        CHECK_FALSE(midi.HasImage());
        // The lines are gathered in order and compared with the whole log at the end, so an extra
        // or repeated line fails too.
        expectedLog += std::string(c.line) + "\n";
    }
    cMidiData missing("none.mid");
    CHECK_FALSE(missing.HasImage());
    expectedLog += "Midi none.mid Create ファイルが開けません\n";
    CHECK(ReadTextFile("report.txt") == expectedLog);
}

TEST_CASE("damaged tracks are cut without reading past the file")
{
    const Bytes note = {0x00, 0x90, 0x3C, 0x40};
    struct Case { const char* name; Bytes file; Bytes events; };
    Bytes noEnd = MakeSmf(0, {note});                     // no end-of-track event at all
    // The broken note is dropped together with its delta of 16, so the end follows the first note
    // with a delta of 0.
    Bytes cutFile = MakeSmf(0, {Join(note, Bytes{0x10, 0x90, 0x3C})});  // last event lacks a byte
    Bytes longChunk = MakeSmf(0, {Join(note, kEnd)});
    // The length becomes 0x7F000008 where 8 bytes are left, so the reader must stop at the end of
    // the file and not at the end of the chunk.
    longChunk[18] = 0x7F;                                 // chunk length far past the file
    Bytes orphanData = MakeSmf(0, {Bytes{0x00, 0x3C, 0x40}});  // data byte without a status
    Bytes otherChunk;                                     // an unknown chunk before the track
    {
        otherChunk = MakeSmf(0, {});
        // MakeSmf was given no tracks and wrote a count of 0. The track added by hand below makes
        // it 1.
        otherChunk[11] = 1;
        PutTag(otherChunk, "XFIH");
        PutBE32(otherChunk, 2);
        otherChunk.push_back(0);
        otherChunk.push_back(0);
        PutTag(otherChunk, "MTrk");
        Bytes t = Join(note, kEnd);
        PutBE32(otherChunk, uint32_t(t.size()));
        otherChunk.insert(otherChunk.end(), t.begin(), t.end());
    }
    // The unknown chunk comes where a track is due: the check of the first chunk refuses it.
    const Bytes endOnly = {0x00, 0xFF, 0x2F, 0x00};
    const Bytes noteAndEnd = {0x00, 0x90, 0x3C, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    // Damage inside a track is no reason to refuse the file: Parse succeeds, keeps the events
    // before the damage and closes the track with an end event.
    const Case cases[] = {
        {"no end", noEnd, noteAndEnd},
        {"cut event", cutFile, noteAndEnd},
        {"long chunk", longChunk, noteAndEnd},
        {"orphan data", orphanData, endOnly},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // Copy into a buffer of exactly the file's size so that the sanitizer sees any overrun.
        std::vector<uint8_t> exact(c.file.begin(), c.file.end());
        cMidiData midi;
        REQUIRE(midi.Parse(exact.data(), exact.size()));
        CHECK(Events(midi) == c.events);
    }
    cMidiData midi;
    // The file is refused although a sound track follows the unknown chunk. Between two tracks
    // such a chunk is skipped.
    CHECK_FALSE(midi.Parse(otherChunk.data(), otherChunk.size()));
}

TEST_CASE("a header that promises more tracks than the file holds plays the tracks present")
{
    Bytes file = MakeSmf(1, {Bytes{0x00, 0xC0, 0x01, 0x60, 0xFF, 0x2F, 0x00}});
    // The header now claims five tracks while one follows, so the reader must stop at the end of
    // the file and not count on five.
    file[11] = 5;
    cMidiData midi;
    REQUIRE(midi.Parse(file.data(), file.size()));
    CHECK(Events(midi) == Bytes{0x00, 0xC0, 0x01, 0x60, 0xFF, 0x2F, 0x00});
}

TEST_CASE("an unknown chunk between tracks is passed over")
{
    Bytes file = MakeSmf(1, {Bytes{0x00, 0xC0, 0x01, 0x00, 0xFF, 0x2F, 0x00}});
    // Counts the two tracks only. The unknown chunk is not one of them.
    file[11] = 2;
    PutTag(file, "XUNK");
    // Three bytes, an odd number: the next tag follows directly, so the skip must not round up to
    // an even length.
    PutBE32(file, 3);
    file.insert(file.end(), {1, 2, 3});
    PutTag(file, "MTrk");
    PutBE32(file, 7);
    file.insert(file.end(), {0x05, 0xC1, 0x02, 0x00, 0xFF, 0x2F, 0x00});
    cMidiData midi;
    REQUIRE(midi.Parse(file.data(), file.size()));
    // The first track ends at tick 0 and its end event is dropped. The second track's event keeps
    // its delta of 5, and the end comes on that same tick.
    CHECK(Events(midi) == Bytes{0x00, 0xC0, 0x01, 0x05, 0xC1, 0x02, 0x00, 0xFF, 0x2F, 0x00});
}
