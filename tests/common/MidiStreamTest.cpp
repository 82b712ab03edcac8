// Stream-buffer encoding of a format-0 image: event words, SysEx padding, carried deltas, splits.
#include "common/MidiStream.h"

#include "common/MidiData.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <algorithm>

namespace {

// A format-0 image around the given events (header fields beyond the layout are not read).
Bytes Image(const Bytes& events)
{
    // The track length stays 0 whatever events follow; these 22 bytes only put the first event at
    // kMidiImageHeaderSize, where the tests start reading.
    const uint8_t header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, 0};
    Bytes image(sizeof header + events.size());
    std::copy(header, header + sizeof header, image.begin());
    std::copy(events.begin(), events.end(), image.begin() + sizeof header);
    return image;
}


// Words go out low byte first: the SysEx bytes F0 41 10 42 are written below as 0x421041F0.
Bytes Words(const std::vector<uint32_t>& words)
{
    Bytes out;
    for (uint32_t w : words)
        PutU32(out, w);
    return out;
}

}  // namespace

TEST_CASE("events become stream records with the right event words")
{
    struct Case { const char* name; Bytes events; Bytes buffer; };
    // Each record starts with three words: delta in ticks, stream id 0, event word. A short
    // message has its status in the low byte, so 90 3C 40 becomes 0x00403C90. The tempo's delta 81
    // 00 is 1 * 128 + 0 = 128 ticks. A SysEx length counts the status byte but not the padding: F0
    // and 4 data bytes give 5, stored in 8 bytes.
    const Case cases[] = {
        {"note on", {0x00, 0x90, 0x3C, 0x40}, Words({0, 0, 0x40403C90 | kMevtCallback})},
        {"program change", {0x05, 0xC2, 0x07}, Words({5, 0, kMevtCallback | 0x0007C2})},
        {"channel pressure", {0x00, 0xD0, 0x55}, Words({0, 0, kMevtCallback | 0x0055D0})},
        {"song position", {0x00, 0xF2, 0x01, 0x02}, Words({0, 0, kMevtCallback | 0x0201F2})},
        {"tune request", {0x00, 0xF6}, Words({0, 0, kMevtCallback | 0x0000F6})},
        {"tempo", {0x81, 0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20},
         Words({128, 0, kMevtCallback | 0x0107A120})},
        {"end marker is a no-op", {0x00, 0xFF, 0x2F, 0x00},
         Words({0, 0, kMevtCallback | kMevtNop | kMidiEndMarker})},
        {"SysEx padded to 4", {0x00, 0xF0, 0x04, 0x41, 0x10, 0x42, 0xF7},
         Words({0, 0, kMevtCallback | kMevtLongMsg | 5, 0x421041F0, 0x000000F7})},
        {"SysEx of 3 fills 4", {0x00, 0xF0, 0x03, 0x7E, 0x7F, 0xF7},
         Words({0, 0, kMevtCallback | kMevtLongMsg | 4, 0xF77F7EF0})},
        {"F7 escape", {0x02, 0xF7, 0x01, 0xF8}, Words({2, 0, kMevtCallback | kMevtLongMsg | 2, 0x0000F8F7})},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Bytes image = Image(c.events);
        // Filled with 0xCC so that the zero check on the tail proves the call cleared it.
        Bytes buffer(64, 0xCC);
        MidiFill fill = FillStreamBuffer(image.data(), uint32_t(image.size()), kMidiImageHeaderSize, buffer.data(), 64);
        // Image bytes, not buffer bytes: the program change consumes 3 and records 12.
        CHECK(fill.consumed == c.events.size());
        REQUIRE(fill.bytesRecorded == c.buffer.size());
        CHECK(Bytes(buffer.begin(), buffer.begin() + fill.bytesRecorded) == c.buffer);
        CHECK(std::all_of(buffer.begin() + fill.bytesRecorded, buffer.end(), [](uint8_t b) { return b == 0; }));
    }
}

TEST_CASE("skipped meta events carry their delta; only the last record calls back")
{
    // note at 0, lyric 100 later, note 0 after the lyric, text 3 later, then the end 4 later.
    const Bytes events = {0x00, 0x90, 0x3C, 0x40, 0x64, 0xFF, 0x05, 0x01, 'a', 0x00, 0x80, 0x3C,
                          0x00, 0x03, 0xFF, 0x01, 0x00, 0x04, 0xFF, 0x2F, 0x00};
    Bytes image = Image(events);
    Bytes buffer(256);
    MidiFill fill = FillStreamBuffer(image.data(), uint32_t(image.size()), kMidiImageHeaderSize, buffer.data(), 256);
    CHECK(fill.consumed == events.size());
    // The lyric's 100 ticks pass to the note-off (100 + 0) and the text's 3 to the end marker (3 +
    // 4 = 7), so later events keep their time.
    const Bytes expected = Words({0, 0, 0x00403C90, 100, 0, 0x00003C80,
                                 7, 0, kMevtCallback | kMevtNop | kMidiEndMarker});
    REQUIRE(fill.bytesRecorded == expected.size());
    CHECK(Bytes(buffer.begin(), buffer.begin() + fill.bytesRecorded) == expected);
}

TEST_CASE("an event that does not fit waits for the next buffer with the deltas before it")
{
    // Two notes, a skipped text 9 ticks later, a note 1 tick after it, then the end.
    const Bytes events = {0x00, 0x90, 0x3C, 0x40, 0x02, 0x90, 0x3E, 0x40, 0x09, 0xFF, 0x01, 0x00,
                          0x01, 0x90, 0x40, 0x40, 0x00, 0xFF, 0x2F, 0x00};
    Bytes image = Image(events);
    Bytes buffer(24);
    uint32_t position = kMidiImageHeaderSize;
    MidiFill first = FillStreamBuffer(image.data(), uint32_t(image.size()), position, buffer.data(), 24);
    // The buffer is full after two 12-byte records. The text behind them needs no room, yet it
    // stays unread: its 9 ticks would be lost, as only the position goes on to the next call.
    CHECK(first.consumed == 8);
    CHECK(Bytes(buffer.begin(), buffer.end()) == Words({0, 0, 0x00403C90, 2, 0, kMevtCallback | 0x00403E90}));
    position += first.consumed;
    MidiFill second = FillStreamBuffer(image.data(), uint32_t(image.size()), position, buffer.data(), 24);
    // Text, note and end marker, 4 bytes each; the note's delta is 9 + 1 = 10.
    CHECK(second.consumed == 12);
    CHECK(Bytes(buffer.begin(), buffer.end()) == Words({10, 0, 0x00404090, 0, 0, kMevtCallback | kMevtNop | kMidiEndMarker}));
    position += second.consumed;
    CHECK(position == image.size());
}

TEST_CASE("a SysEx longer than any buffer is passed over instead of stalling")
{
    // With 32 data bytes the record needs 12 + 33 padded to 36 = 48 bytes, more than an empty
    // buffer of 40. Left for the next buffer, it would never fit and the position would stop
    // moving.
    Bytes events = {0x00, 0x90, 0x3C, 0x40, 0x05, 0xF0, 0x20};
    events.insert(events.end(), 32, 0x11);
    events.insert(events.end(), {0x03, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00});
    Bytes image = Image(events);
    Bytes buffer(40);
    MidiFill fill = FillStreamBuffer(image.data(), uint32_t(image.size()), kMidiImageHeaderSize, buffer.data(), 40);
    CHECK(fill.consumed == events.size());
    // The dropped SysEx still gives its 5 ticks to the note-off: 5 + 3 = 8.
    CHECK(Bytes(buffer.begin(), buffer.begin() + 36) ==
          Words({0, 0, 0x00403C90, 8, 0, 0x00003C80, 0, 0, kMevtCallback | kMevtNop | kMidiEndMarker}));
}

TEST_CASE("a whole song converts buffer by buffer to its end marker")
{
    Bytes events;
    for (int i = 0; i < 5000; ++i)
        events.insert(events.end(), {0x01, 0x90, uint8_t(i & 0x7F), 0x40});
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    Bytes image = Image(events);
    std::vector<uint8_t> buffer(24000);
    uint32_t position = kMidiImageHeaderSize;
    int buffers = 0;
    uint32_t records = 0;
    uint32_t lastEvent = 0;
    while (position < image.size()) {
        MidiFill fill = FillStreamBuffer(image.data(), uint32_t(image.size()), position, buffer.data(), 24000);
        // Without progress the loop would not end, so the case stops here.
        REQUIRE(fill.consumed > 0);
        position += fill.consumed;
        records += fill.bytesRecorded / 12;
        // The last four recorded bytes are the event word only because every event here is a short
        // record; a long one would end in its data. The cast keeps the top byte from being shifted
        // into the sign bit of an int.
        uint32_t word = buffer[fill.bytesRecorded - 4] | buffer[fill.bytesRecorded - 3] << 8 |
                        buffer[fill.bytesRecorded - 2] << 16 | uint32_t(buffer[fill.bytesRecorded - 1]) << 24;
        CHECK((word & kMevtCallback) != 0);
        lastEvent = word;
        ++buffers;
    }
    // 24000 / 12 is 2000 records a buffer, so 5000 notes and the end marker split into 2000, 2000
    // and 1001.
    CHECK(buffers == 3);
    CHECK(records == 5001);
    CHECK((lastEvent & 0xFFFFFF) == kMidiEndMarker);
}
