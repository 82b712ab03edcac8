// Encoding of a format-0 image into MIDI stream buffers (MIDIEVENT records without stream id use).
#pragma once

#include <cstdint>

// Event words of the stream interface (the values the Windows headers give them).
constexpr uint32_t kMevtShortMsg = 0x00000000;
constexpr uint32_t kMevtTempo = 0x01000000;
constexpr uint32_t kMevtNop = 0x02000000;
constexpr uint32_t kMevtLongMsg = 0x80000000;
constexpr uint32_t kMevtCallback = 0x40000000;
// Parameter of the end marker: the callback thread knows the end of the song by these low 24 bits.
constexpr uint32_t kMidiEndMarker = 0x002FFF;
constexpr uint32_t kMidiEventSize = 12;

struct MidiFill {
    uint32_t consumed;       // image bytes taken
    uint32_t bytesRecorded;  // buffer bytes written
};

// Converts as many whole events of image[position, imageSize) as fit into buffer[0, bufferSize)
// (cleared first). Each record is {delta, stream id 0, event word[, parameters]}, little-endian.
// Short messages, tempo and SysEx are written; other meta events are not, their delta is carried
// into the next event written. The end of track becomes a no-op event carrying the end marker and
// closes the buffer. A SysEx too long for any buffer is passed over. The last record gets
// kMevtCallback. An event that does not fit stays for the next buffer, together with the skipped
// meta events before it.
MidiFill FillStreamBuffer(const uint8_t* image, uint32_t imageSize, uint32_t position, uint8_t* buffer,
                          uint32_t bufferSize);
