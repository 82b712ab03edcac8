// The instruments of the sample's tunes, mixed into one looping track.
#include "tools/projectgen/TuneSynth.h"

#include "tools/projectgen/Waves.h"

#include <cstddef>

namespace {

// Frequency of MIDI pitch `pitch` by steps of a semitone from A4, by products only.
double PitchHz(int pitch)
{
    constexpr double kSemitone = 1.0594630943592953;
    double hz = 440;
    for (int step = pitch; step > 69; --step)
        hz *= kSemitone;
    for (int step = pitch; step < 69; ++step)
        hz /= kSemitone;
    return hz;
}

// What one note adds to the track: a wave with a falling pitch (drums) and a level that falls
// by a constant factor each sample after a short attack; it stops at the note's end (plus a
// short release) or, for drums, after `ring` samples.
struct VoiceSound {
    Wave wave;
    double startHz;
    double endHz;   // reached at the end of the ring
    double level;   // at velocity 127
    double decay;   // level factor per millisecond
    int ringMs;     // drums: how long the sound lasts; 0: as long as the note
};

VoiceSound SoundOf(const TuneNote& note)
{
    const double hz = PitchHz(note.pitch);
    switch (note.voice) {
    case kVoiceLead:
        return {kSquare, hz, hz, 0.16, 0.9995, 0};
    case kVoiceBass:
        return {kTriangle, hz, hz, 0.42, 0.9990, 0};
    case kVoiceDrums:
        break;
    }
    if (note.pitch == 36)  // kick: a sine falling from 150 to 45 Hz
        return {kSine, 150, 45, 0.7, 0.985, 160};
    if (note.pitch == 38)  // snare: noise
        return {kNoise, 0, 0, 0.35, 0.975, 140};
    return {kNoise, 0, 0, 0.12, 0.90, 40};  // closed hi-hat
}

constexpr int kReleaseMs = 20;

void AddTuneNote(std::vector<float>& track, const TuneNote& note, const TuneTiming& timing, uint32_t& noise)
{
    const double samplesPerTick = double(timing.rate) * 60 / (double(timing.beatsPerMinute) * timing.ticksPerQuarter);
    const VoiceSound sound = SoundOf(note);
    const int msSamples = timing.rate / 1000;
    const long start = long(note.tick * samplesPerTick);
    const int held = sound.ringMs ? sound.ringMs * msSamples : int(note.length * samplesPerTick);
    const int release = sound.ringMs ? 0 : kReleaseMs * msSamples;
    const int attack = 2 * msSamples;
    double level = sound.level * note.velocity / 127;
    double phase = 0;
    for (int i = 0; i < held + release; ++i) {
        double gain = level;
        if (i < attack)
            gain *= double(i) / attack;
        if (i >= held)
            gain *= 1 - double(i - held) / release;
        const double progress = double(i) / (held + release);
        const double hz = sound.startHz + (sound.endHz - sound.startHz) * progress;
        track[std::size_t((start + i) % long(track.size()))] += float(WaveSample(sound.wave, phase, noise) * gain);
        phase += hz / timing.rate;
        phase -= int(phase);
        if (i % msSamples == msSamples - 1)
            level *= sound.decay;
    }
}

} // namespace

std::vector<float> RenderTune(const std::vector<TuneNote>& notes, const TuneTiming& timing)
{
    const uint64_t length = uint64_t(timing.loopTicks) * 60 * uint64_t(timing.rate) /
                            (uint64_t(timing.beatsPerMinute) * uint64_t(timing.ticksPerQuarter));
    std::vector<float> track(static_cast<std::size_t>(length));
    uint32_t noise = 1;
    for (const TuneNote& note : notes)
        AddTuneNote(track, note, timing, noise);
    for (float& sample : track)
        sample = sample > 1 ? 1 : sample < -1 ? -1 : sample;
    return track;
}
