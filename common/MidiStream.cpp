// Encoding of a format-0 image into MIDI stream buffers.
#include "common/MidiStream.h"

#include "common/MidiData.h"

#include <cstring>

namespace {

void PutLE32(uint8_t* p, uint32_t value)
{
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
    p[2] = uint8_t(value >> 16);
    p[3] = uint8_t(value >> 24);
}

uint32_t GetLE32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }

// What one image event becomes in the stream.
struct Encoded {
    bool written;        // false: a meta event (or an unplayable SysEx) that only carries its delta
    bool endOfTrack;
    uint32_t event;      // event word
    const uint8_t* longData;  // SysEx data after the status, longLength bytes
    uint32_t longLength;
    uint32_t recordSize;      // bytes in the buffer
};

// Rounds up to a multiple of 4: 6 gives 8, 8 stays 8.
uint32_t Padded(uint32_t n) { return (n + 3) & ~3u; }

Encoded Encode(uint8_t status, const uint8_t* data, uint32_t length, uint32_t bufferSize)
{
    Encoded e{true, false, 0, nullptr, 0, kMidiEventSize};
    if (status == 0xFF) {
        uint8_t type = data[0];
        uint32_t count = 0;
        int n = ReadVarLen(data + 1, data + length, &count);
        const uint8_t* body = data + 1 + n;
        if (type == 0x51 && count == 3) {
            // The three tempo bytes come high byte first: 07 A1 20 becomes the event word
            // 0x0107A120.
            e.event = kMevtTempo | uint32_t(body[0]) << 16 | uint32_t(body[1]) << 8 | body[2];
        } else if (type == 0x2F) {
            e.endOfTrack = true;
            e.event = kMevtNop | kMevtCallback | kMidiEndMarker;
        } else {
            e.written = false;
        }
        return e;
    }
    if (status == 0xF0 || status == 0xF7) {
        uint32_t count = 0;
        int n = ReadVarLen(data, data + length, &count);
        e.longData = data + n;
        e.longLength = count;
        // The status byte leads the parameters, hence count + 1. The event word holds the unpadded
        // length, the record size the padded one: 5 data bytes give length 6 and a record of 12 +
        // 8 = 20 bytes.
        e.event = kMevtLongMsg | (count + 1);
        e.recordSize = kMidiEventSize + Padded(count + 1);
        // Such a record would not fit even an empty buffer; left as written, it would stop each
        // fill at the same position.
        if (e.recordSize > bufferSize)
            e.written = false;
        return e;
    }
    // Status in the low byte, then the data bytes: 90 3C 64 becomes 0x00643C90.
    e.event = kMevtShortMsg | status;
    if (length >= 1)
        e.event |= uint32_t(data[0]) << 8;
    if (length >= 2)
        e.event |= uint32_t(data[1]) << 16;
    return e;
}

}  // namespace

MidiFill FillStreamBuffer(const uint8_t* image, uint32_t imageSize, uint32_t position, uint8_t* buffer,
                          uint32_t bufferSize)
{
    // Clearing supplies the zero bytes that pad SysEx records.
    std::memset(buffer, 0, bufferSize);
    const uint8_t* end = image + imageSize;
    const uint8_t* p = image + position;
    const uint8_t* pending = p;  // start of the skipped events whose delta is carried
    uint32_t carry = 0;
    uint32_t written = 0;
    uint32_t lastRecord = 0;
    bool any = false;
    while (p < end) {
        uint32_t delta = 0;
        int n = ReadVarLen(p, end, &delta);
        if (n == 0 || p + n >= end)
            break;
        uint8_t status = p[n];
        long length = MidiDataLength(status, p + n + 1, end);
        if (length < 0)
            break;
        const uint8_t* next = p + n + 1 + length;
        Encoded e = Encode(status, p + n + 1, uint32_t(length), bufferSize);
        if (!e.written) {
            carry += delta;
            p = next;
            continue;
        }
        // Going back to pending hands the skipped events to the next call, which adds up their
        // deltas again. With a meta event of delta 10 before a note of delta 5, the note's record
        // starts the next buffer with delta 15; keeping p would lose the 10.
        if (written + e.recordSize > bufferSize) {
            p = pending;
            break;
        }
        uint8_t* record = buffer + written;
        PutLE32(record, carry + delta);
        PutLE32(record + 4, 0);
        PutLE32(record + 8, e.event);
        if (e.longData) {
            record[12] = status;
            std::memcpy(record + 13, e.longData, e.longLength);
        }
        lastRecord = written;
        written += e.recordSize;
        any = true;
        carry = 0;
        p = next;
        pending = p;
        if (e.endOfTrack)
            break;
    }
    // The flag is added to the finished event word at offset 8 of the last record. Without the
    // test, a fill that wrote nothing would be marked as if a record stood at offset 0.
    if (any)
        PutLE32(buffer + lastRecord + 8, GetLE32(buffer + lastRecord + 8) | kMevtCallback);
    return {uint32_t(p - (image + position)), written};
}
