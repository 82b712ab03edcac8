// Renders a tune's notes to samples with the sample's three instruments: a square-wave lead, a
// triangle bass and drums (kick, snare and closed hi-hat by their General MIDI numbers).
#pragma once

#include <cstdint>
#include <vector>

enum TuneVoice { kVoiceLead, kVoiceBass, kVoiceDrums };

// A note: its instrument, start and length in ticks, MIDI pitch (for drums the drum's number)
// and velocity 1..127.
struct TuneNote {
    TuneVoice voice;
    uint32_t tick;
    int length;
    int pitch;
    int velocity;
};

struct TuneTiming {
    int ticksPerQuarter;
    int beatsPerMinute;
    uint32_t loopTicks;  // the tune's length; sound that rings past it goes on at its start
    int rate;            // samples a second
};

// Mono samples in -1..1, exactly the loop's length, so that a player looping the file keeps the beat.
std::vector<float> RenderTune(const std::vector<TuneNote>& notes, const TuneTiming& timing);
