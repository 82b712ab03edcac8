// The sample project's music: eight bars in C major each, with a square-wave lead, a bass and
// drums; the stage tune at 140 beats a minute, the title tune at 112.
#include "tools/projectgen/Tune.h"

#include "common/MidiData.h"
#include "tools/projectgen/OggVorbisEncoder.h"
#include "tools/projectgen/ProjectFiles.h"
#include "tools/projectgen/TuneSynth.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kTicksPerQuarter = 480;
constexpr int kEighth = kTicksPerQuarter / 2;
constexpr int kBar = 8 * kEighth;
constexpr int kBars = 8;
// The rendered tunes: mono at the rate of the sound effects.
constexpr int kTuneRate = 22050;

constexpr int kLead = 0;
constexpr int kBass = 1;
constexpr int kDrums = 9;
constexpr int kRest = 0;

const TuneFile kTuneFiles[kSampleTuneCount] = {
    {"はじまりのテーマ", "bgm\\Free.ogg"},
    {"タイトルのテーマ", "bgm\\Title.ogg"},
    {"はじまりのテーマ（MIDI）", "bgm\\Free.mid"},
};

// The lead: pitch and length in eighths, eight eighths to a bar.
struct Step {
    int pitch;
    int eighths;
};
const Step kStageMelody[] = {
    {76, 1}, {79, 1}, {84, 2}, {83, 1}, {79, 1}, {76, 2},  // C
    {77, 1}, {81, 1}, {84, 2}, {81, 2}, {77, 2},           // F
    {79, 1}, {83, 1}, {86, 2}, {83, 1}, {79, 1}, {74, 2},  // G
    {84, 4}, {kRest, 2}, {79, 2},                          // C
    {76, 1}, {79, 1}, {84, 2}, {86, 1}, {88, 1}, {86, 2},  // C
    {84, 1}, {81, 1}, {77, 2}, {81, 2}, {84, 2},           // F
    {83, 1}, {79, 1}, {86, 2}, {84, 1}, {83, 1}, {79, 2},  // G
    {84, 6}, {kRest, 2},                                   // C
};
const Step kTitleMelody[] = {
    {72, 2}, {76, 2}, {79, 3}, {77, 1},  // C
    {76, 2}, {72, 2}, {69, 4},           // Am
    {65, 2}, {69, 2}, {72, 2}, {77, 2},  // F
    {79, 4}, {74, 2}, {71, 2},           // G
    {72, 2}, {76, 2}, {79, 2}, {84, 2},  // C
    {83, 2}, {81, 2}, {76, 4},           // Am
    {77, 2}, {81, 2}, {79, 2}, {74, 2},  // F G
    {72, 6}, {kRest, 2},                 // C
};

// A tune: its tempo, its lead and the root of each bar's chord, on which the bass plays root
// and fifth on the beats.
struct Score {
    int beatsPerMinute;
    const Step* melody;
    size_t melodySteps;
    int roots[kBars];
};
const Score kStageScore = {140, kStageMelody, sizeof kStageMelody / sizeof kStageMelody[0],
                           {48, 41, 43, 48, 48, 41, 43, 48}};
const Score kTitleScore = {112, kTitleMelody, sizeof kTitleMelody / sizeof kTitleMelody[0],
                           {48, 45, 41, 43, 48, 45, 43, 48}};

std::vector<TuneNote> ScoreNotes(const Score& score)
{
    std::vector<TuneNote> notes;
    uint32_t tick = 0;
    for (size_t i = 0; i < score.melodySteps; ++i) {
        const Step& step = score.melody[i];
        const int length = step.eighths * kEighth;
        if (step.pitch != kRest)
            notes.push_back({kVoiceLead, tick, length - 24, step.pitch, 100});
        tick += uint32_t(length);
    }
    for (int bar = 0; bar < kBars; ++bar)
        for (int beat = 0; beat < 4; ++beat) {
            const uint32_t at = uint32_t(bar * kBar + beat * kTicksPerQuarter);
            notes.push_back({kVoiceBass, at, kTicksPerQuarter - 40, score.roots[bar] + (beat % 2 ? 7 : 0), 96});
            notes.push_back({kVoiceDrums, at, 60, beat % 2 ? 38 : 36, 90});  // kick on 1 and 3, snare on 2 and 4
            notes.push_back({kVoiceDrums, at, 60, 42, 60});                   // closed hi-hat on every eighth
            notes.push_back({kVoiceDrums, at + kEighth, 60, 42, 44});
        }
    return notes;
}

struct Event {
    uint32_t tick;
    int order;  // at the same tick: ends of notes, then settings, then starts of notes
    std::vector<uint8_t> bytes;
};

int ChannelOf(TuneVoice voice)
{
    return voice == kVoiceLead ? kLead : voice == kVoiceBass ? kBass : kDrums;
}

std::vector<Event> MidiEvents(const Score& score)
{
    std::vector<Event> events;
    const uint32_t tempo = uint32_t(60000000 / score.beatsPerMinute);
    events.push_back({0, 1, {0xFF, 0x51, 0x03, uint8_t(tempo >> 16), uint8_t(tempo >> 8), uint8_t(tempo)}});
    events.push_back({0, 1, {0xC0 | kLead, 80}});  // square lead
    events.push_back({0, 1, {0xC0 | kBass, 38}});  // synth bass
    events.push_back({0, 1, {0xB0 | kLead, 7, 96}});
    events.push_back({0, 1, {0xB0 | kBass, 7, 104}});
    events.push_back({0, 1, {0xB0 | kDrums, 7, 88}});
    for (const TuneNote& note : ScoreNotes(score)) {
        const uint8_t channel = uint8_t(ChannelOf(note.voice));
        events.push_back({note.tick, 2, {uint8_t(0x90 | channel), uint8_t(note.pitch), uint8_t(note.velocity)}});
        events.push_back({note.tick + uint32_t(note.length), 0, {uint8_t(0x80 | channel), uint8_t(note.pitch), 0}});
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

// Each file's stream gets its own fixed serial number, so that runs give the same bytes.
std::vector<uint8_t> EncodeOggTune(const Score& score, int serial)
{
    const TuneTiming timing = {kTicksPerQuarter, score.beatsPerMinute, uint32_t(kBars * kBar), kTuneRate};
    return EncodeOggVorbis(RenderTune(ScoreNotes(score), timing), kTuneRate, serial);
}

bool WriteTuneFile(const std::string& folder, SampleTune tune, const std::vector<uint8_t>& bytes)
{
    const char* path = kTuneFiles[tune].path;
    if (!bytes.empty() && WriteBinaryFile(OutputPath(folder, path), bytes))
        return true;
    std::fprintf(stderr, "cannot write %s\n", path);
    return false;
}

} // namespace

const TuneFile& TuneFileAt(SampleTune tune) { return kTuneFiles[tune]; }

bool WriteTune(const std::string& folder)
{
    return WriteTuneFile(folder, kTuneStageMidi, EncodeSmf(MidiEvents(kStageScore))) &&
           WriteTuneFile(folder, kTuneStageOgg, EncodeOggTune(kStageScore, 0x5354)) &&
           WriteTuneFile(folder, kTuneTitleOgg, EncodeOggTune(kTitleScore, 0x5449));
}
