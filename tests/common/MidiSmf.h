// Small Standard MIDI Files made in memory for the MIDI player tests.
#pragma once

#include "tests/support/TempDir.h"

// A format-0 file at 480 ticks per quarter (default tempo 0.5 s per quarter) with one note of
// the given length in ticks, then the end of the track.
inline Bytes OneNoteSmf(uint8_t lengthTicksLow7)
{
    Bytes file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, 12,
                  0x00, 0x90, 0x3C, 0x40, lengthTicksLow7, 0x80, 0x3C, 0x00, 0x00, 0xFF, 0x2F, 0x00};
    return file;
}
