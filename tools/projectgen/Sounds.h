// The sounds of the sample project: the 17 system sounds and the effects of its Sound database,
// synthesised as 22050 Hz 8-bit mono WAVE files.
#pragma once

#include <string>

// The file of system sound `role` (0..16, in the order of the System data's sound list).
const char* SystemSoundPath(int role);

// The sound effects, in the order of the Sound database from entry 1 on.
struct SoundEffectName {
    const char* name;  // the database entry's name
    const char* path;
};
enum SoundEffect { kSoundJump, kSoundCoin, kSoundHeal, kSoundEffectCount };
const SoundEffectName& SoundEffectAt(SoundEffect effect);

// Writes every sound file into the output folder; false at the first that could not be written.
bool WriteSounds(const std::string& folder);
