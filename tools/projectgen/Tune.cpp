// The sample project's music: eight bars in C major at 140 beats a minute, with a square-wave
// lead, a bass and drums, as a format-0 Standard MIDI File.
#include "tools/projectgen/Tune.h"

#include "common/MidiData.h"
#include "tools/projectgen/ProjectFiles.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

const char* const kTunePath = "bgm\\Free.mid";
const char* const kTuneName = "はじまりのテーマ";

namespace {

constexpr int kTicksPerQuarter = 480;
constexpr int kEighth = kTicksPerQuarter / 2;
constexpr int kBar = 8 * kEighth;
constexpr int kBars = 8;
constexpr uint32_t kMicrosecondsPerQuarter = 60000000 / 140;

constexpr int kLead = 0;
constexpr int kBass = 1;
constexpr int kDrums = 9;
constexpr int kRest = 0;

// The lead: pitch and length in eighths, eight eighths to a bar.
struct Step {
    int pitch;
    int eighths;
};
const Step kMelody[] = {
    {76, 1}, {79, 1}, {84, 2}, {83, 1}, {79, 1}, {76, 2},  // C
    {77, 1}, {81, 1}, {84, 2}, {81, 2}, {77, 2},           // F
    {79, 1}, {83, 1}, {86, 2}, {83, 1}, {79, 1}, {74, 2},  // G
    {84, 4}, {kRest, 2}, {79, 2},                          // C
    {76, 1}, {79, 1}, {84, 2}, {86, 1}, {88, 1}, {86, 2},  // C
    {84, 1}, {81, 1}, {77, 2}, {81, 2}, {84, 2},           // F
    {83, 1}, {79, 1}, {86, 2}, {84, 1}, {83, 1}, {79, 2},  // G
    {84, 6}, {kRest, 2},                                   // C
};
// The root of each bar's chord for the bass, which plays root and fifth on the beats.
const int kRoots[kBars] = {48, 41, 43, 48, 48, 41, 43, 48};

struct Event {
    uint32_t tick;
    int order;  // at the same tick: ends of notes, then settings, then starts of notes
    std::vector<uint8_t> bytes;
};

void AddNote(std::vector<Event>& events, int channel, uint32_t tick, int length, int pitch, int velocity)
{
    events.push_back({tick, 2, {uint8_t(0x90 | channel), uint8_t(pitch), uint8_t(velocity)}});
    events.push_back({tick + uint32_t(length), 0, {uint8_t(0x80 | channel), uint8_t(pitch), 0}});
}

std::vector<Event> Score()
{
    std::vector<Event> events;
    const uint32_t tempo = kMicrosecondsPerQuarter;
    events.push_back({0, 1, {0xFF, 0x51, 0x03, uint8_t(tempo >> 16), uint8_t(tempo >> 8), uint8_t(tempo)}});
    events.push_back({0, 1, {0xC0 | kLead, 80}});  // square lead
    events.push_back({0, 1, {0xC0 | kBass, 38}});  // synth bass
    events.push_back({0, 1, {0xB0 | kLead, 7, 96}});
    events.push_back({0, 1, {0xB0 | kBass, 7, 104}});
    events.push_back({0, 1, {0xB0 | kDrums, 7, 88}});
    uint32_t tick = 0;
    for (const Step& step : kMelody) {
        const int length = step.eighths * kEighth;
        if (step.pitch != kRest)
            AddNote(events, kLead, tick, length - 24, step.pitch, 100);
        tick += uint32_t(length);
    }
    for (int bar = 0; bar < kBars; ++bar)
        for (int beat = 0; beat < 4; ++beat) {
            const uint32_t at = uint32_t(bar * kBar + beat * kTicksPerQuarter);
            AddNote(events, kBass, at, kTicksPerQuarter - 40, kRoots[bar] + (beat % 2 ? 7 : 0), 96);
            AddNote(events, kDrums, at, 60, beat % 2 ? 38 : 36, 90);  // kick on 1 and 3, snare on 2 and 4
            AddNote(events, kDrums, at, 60, 42, 60);                   // closed hi-hat on every eighth
            AddNote(events, kDrums, at + kEighth, 60, 42, 44);
        }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    return events;
}

void PutBig32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

std::vector<uint8_t> EncodeSmf(const std::vector<Event>& events)
{
    std::vector<uint8_t> track;
    uint32_t last = 0;
    for (const Event& event : events) {
        uint8_t delta[4];
        const int size = WriteVarLen(delta, event.tick - last);
        track.insert(track.end(), delta, delta + size);
        track.insert(track.end(), event.bytes.begin(), event.bytes.end());
        last = event.tick;
    }
    // The end of the track falls on the end of the last bar, so that a loop keeps the beat.
    uint8_t delta[4];
    const int size = WriteVarLen(delta, uint32_t(kBars * kBar) - last);
    track.insert(track.end(), delta, delta + size);
    track.insert(track.end(), {0xFF, 0x2F, 0x00});

    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, uint8_t(kTicksPerQuarter >> 8),
                                 uint8_t(kTicksPerQuarter & 0xFF), 'M', 'T', 'r', 'k'};
    PutBig32(file, uint32_t(track.size()));
    file.insert(file.end(), track.begin(), track.end());
    return file;
}

} // namespace

bool WriteTune(const std::string& folder)
{
    if (WriteBinaryFile(OutputPath(folder, kTunePath), EncodeSmf(Score())))
        return true;
    std::fprintf(stderr, "cannot write %s\n", kTunePath);
    return false;
}
