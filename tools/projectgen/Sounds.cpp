// The sounds of the sample project.
#include "tools/projectgen/Sounds.h"

#include "common/WaveImage.h"
#include "tools/projectgen/ProjectFiles.h"
#include "tools/projectgen/Waves.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

// Renders tables of tones into wave files on disk. A row of either sound table pairs a path with
// its tones; WriteSounds passes the rows to WriteSound, which lets Synthesise turn them into
// unsigned 8-bit samples, encodes those and writes them under the output folder. The lookup
// functions read the same tables, so a path handed out is the path written.
constexpr int kRate = 22050;

// One stretch of sound: a wave whose pitch slides from one frequency to another, fading out
// by `fade` (0 keeps the volume, 1 ends silent).
struct Tone {
    Wave wave;
    double startHz;
    double endHz;
    int ms;
    double volume;  // 0..1
    double fade;
};

struct Sound {
    const char* path;
    std::vector<Tone> tones;  // played one after another
};

// Musical pitches used below.
constexpr double kC5 = 523.25, kD5 = 587.33, kE5 = 659.26, kG5 = 783.99, kA5 = 880.0, kB5 = 987.77;
// The tables reach other octaves by doubling or halving: kA5 / 2 is 440 Hz, kD5 * 2 is 1174.66 Hz.
constexpr double kC6 = 1046.5, kE6 = 1318.5, kG6 = 1568.0, kC7 = 2093.0;

// Equal start and end frequencies hold the pitch. A fade of 0 keeps full volume up to the next
// note. The kNoise rows give 0 Hz, which leaves the phase standing still.
Tone Note(Wave wave, double hz, int ms, double volume = 0.6, double fade = 0.3)
{
    return {wave, hz, hz, ms, volume, fade};
}
// The fixed fade brings a slide down to 40 percent of its volume.
Tone Slide(Wave wave, double from, double to, int ms, double volume = 0.6) { return {wave, from, to, ms, volume, 0.6}; }

// A row's position is its role number, because SystemSoundPath indexes the table directly.
const Sound kSystemSounds[] = {
    {"wave\\Cursor.wav", {Note(kSquare, 1200, 40, 0.4)}},
    {"wave\\Decide.wav", {Note(kSquare, kA5, 50, 0.5, 0), Note(kSquare, kE6, 70)}},
    {"wave\\Cancel.wav", {Note(kSquare, kE5, 50, 0.5, 0), Note(kSquare, kA5 / 2, 80)}},
    {"wave\\Error.wav", {Note(kSquare, 150, 180, 0.5, 0.2)}},
    {"wave\\Menu.wav",
     {Note(kTriangle, kC6, 40, 0.7, 0), Note(kTriangle, kE6, 40, 0.7, 0), Note(kTriangle, kG6, 60, 0.7)}},
    {"wave\\Save.wav",
     {Note(kSine, kC6, 60, 0.7, 0), Note(kSine, kE6, 60, 0.7, 0), Note(kSine, kG6, 60, 0.7, 0),
      Note(kSine, kC7, 120, 0.7)}},
    {"wave\\Page.wav", {Note(kSquare, 2000, 30, 0.3, 0.8)}},
    {"wave\\Damage.wav", {Note(kNoise, 0, 40, 0.5, 0.2), Slide(kSquare, 400, 120, 140)}},
    {"wave\\HeroDeath.wav", {Slide(kTriangle, 800, 90, 700, 0.8)}},
    {"wave\\EnemyDeath.wav", {Note(kNoise, 0, 160, 0.6, 1)}},
    {"wave\\BlockJump.wav", {Slide(kSquare, 300, 900, 140, 0.4)}},
    {"wave\\MessageNotice.wav", {Note(kSine, 1500, 160, 0.7, 1)}},
    {"wave\\MessageNext.wav", {Note(kSquare, 1000, 40, 0.3)}},
    {"wave\\Warning.wav", {Note(kSquare, kA5, 100, 0.5, 0.1)}},
    {"wave\\StageClear.wav",
     {Note(kSquare, kC5, 110, 0.5, 0), Note(kSquare, kE5, 110, 0.5, 0), Note(kSquare, kG5, 110, 0.5, 0),
      Note(kSquare, kC6, 300, 0.5, 0.7)}},
    {"wave\\ExtraLife.wav",
     {Note(kSquare, kE6, 60, 0.4, 0), Note(kSquare, kG6, 60, 0.4, 0), Note(kSquare, kE6 * 2, 60, 0.4, 0),
      Note(kSquare, kC7, 60, 0.4, 0), Note(kSquare, kD5 * 4, 60, 0.4, 0), Note(kSquare, kG6 * 2, 120, 0.4)}},
    {"wave\\Ranking.wav",
     {Note(kTriangle, kG5, 80, 0.7, 0), Note(kTriangle, kB5, 80, 0.7, 0), Note(kTriangle, kD5 * 2, 240, 0.7)}},
};
// This checks the number of rows, not their order.
static_assert(sizeof kSystemSounds / sizeof kSystemSounds[0] == 17, "one file per system sound");

// Rows must follow the order of the SoundEffect enum, which indexes them.
const SoundEffectName kEffectNames[kSoundEffectCount] = {
    {"ジャンプ", "wave\\Jump.wav"},
    {"コイン", "wave\\Coin.wav"},
    {"回復", "wave\\Heal.wav"},
};

const Sound kEffects[kSoundEffectCount] = {
    {kEffectNames[kSoundJump].path, {Slide(kSquare, 250, 620, 120, 0.4)}},
    {kEffectNames[kSoundCoin].path, {Note(kSquare, kB5, 60, 0.4, 0), Note(kSquare, kE6, 200, 0.4, 0.9)}},
    {kEffectNames[kSoundHeal].path,
     {Note(kSine, kC6, 70, 0.7, 0), Note(kSine, kE6, 70, 0.7, 0), Note(kSine, kG6, 160, 0.7)}},
};

std::vector<uint8_t> Synthesise(const Sound& sound)
{
    std::vector<uint8_t> samples;
    // The noise state and the phase live outside the tone loop, so a tone carries on the wave
    // where the last one stopped, and each sound starts from the same state.
    uint32_t noise = 1;
    double phase = 0;
    for (const Tone& tone : sound.tones) {
        // Multiplying first keeps the fraction: 40 ms gives 882 samples, while 22050 / 1000 taken
        // first would give 880. A count of 0 skips the loop and its division by count.
        const int count = kRate * tone.ms / 1000;
        for (int i = 0; i < count; ++i) {
            const double progress = double(i) / count;
            const double hz = tone.startHz + (tone.endHz - tone.startHz) * progress;
            // Two milliseconds of attack keep the start free of clicks.
            const double attack = i < kRate / 500 ? double(i) / (kRate / 500) : 1;
            // Halfway through the slide from 400 to 120 Hz at volume 0.6, the pitch is 260 Hz and
            // the level 0.6 * (1 - 0.6 * 0.5) = 0.42.
            const double level = tone.volume * attack * (1 - tone.fade * progress);
            // Silence is 128 in unsigned 8-bit audio; a full wave at level 0.42 swings 42 steps to
            // either side.
            const int value = 128 + int(WaveSample(tone.wave, phase, noise) * level * 100);
            samples.push_back(uint8_t(value < 0 ? 0 : value > 255 ? 255 : value));
            phase += hz / kRate;
            // The phase counts cycles; only the fraction is kept.
            phase -= int(phase);
        }
    }
    return samples;
}

bool WriteSound(const std::string& folder, const Sound& sound)
{
    const std::vector<uint8_t> samples = Synthesise(sound);
    // The default WaveFormat has to agree with kRate and the 8-bit mono samples.
    if (WriteBinaryFile(OutputPath(folder, sound.path), EncodeWave(WaveFormat(), samples.data(), samples.size())))
        return true;
    std::fprintf(stderr, "cannot write %s\n", sound.path);
    return false;
}

} // namespace

const char* SystemSoundPath(int role) { return kSystemSounds[role].path; }

const SoundEffectName& SoundEffectAt(SoundEffect effect) { return kEffectNames[effect]; }

// Files written before a failure stay in the folder.
bool WriteSounds(const std::string& folder)
{
    for (const Sound& sound : kSystemSounds)
        if (!WriteSound(folder, sound))
            return false;
    for (const Sound& sound : kEffects)
        if (!WriteSound(folder, sound))
            return false;
    return true;
}
