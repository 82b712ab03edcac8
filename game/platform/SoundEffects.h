// Sound effects of the game: PCM WAVE files in static DirectSound buffers, each with duplicates
// sharing its samples so that a sound can overlap itself.
#pragma once

#include "base/CheckedVector.h"

#include <windows.h>
#include <mmsystem.h>

#include <cstdint>

struct IDirectSound;
struct IDirectSoundBuffer;

// One loaded sound; all zero when new, lpBuffer null while not loaded.
struct DSSOUNDDATA {
    char szFileName[260];
    IDirectSoundBuffer** lpBuffer;  // nBuffer buffers: 0 holds the samples, the others duplicate it
    int32_t nBuffer;
    int32_t nNext;  // the buffer the next play uses
};

// What to load for one sound.
struct DSSOUNDDESC {
    char szFileName[260];
    int32_t nBuffer;   // buffers to make
    int32_t nVolume;   // hundredths of a decibel; 0 leaves full volume
    int32_t nReserved;
};

// A WAVE file's PCM format and samples (new[], owned by the holder).
struct WaveData {
    WAVEFORMATEX format;
    uint8_t* lpSamples;
    uint32_t nSize;
};

// All calls on the main thread. While sound is off (no DirectSound object: before DS_Init, after
// DS_Release, or when DS_Init failed) every operation does nothing and reports success, so the
// game runs silently on a machine without an audio device.
bool DS_Init(HWND window, int rate, int bits, int channels);
void DS_Release();
bool DS_SoundOn();
// Loads every sound not loaded yet with its descriptor (volume: nonzero overrides the
// descriptors' volumes). Remembers both vectors for DS_Release and PlayCursorSound. Gives 1.
int DS_LoadSounds(cCheckedVector<DSSOUNDDATA>* sounds, cCheckedVector<DSSOUNDDESC>* descs, int volume);
bool DS_CreateSound(DSSOUNDDATA* sound, const char* path, int buffers, int volume);
bool DS_CreateBuffer(IDirectSoundBuffer** buffer, const char* path);
void DS_FreeSound(DSSOUNDDATA* sound);
bool LoadWaveFile(const char* path, WaveData* wave);
// Restarts the next buffer in turn from its beginning (flags of IDirectSoundBuffer::Play).
void DS_Play(DSSOUNDDATA* sound, DWORD flags);
// Sets (relative 1: adds to the current) the volume of one buffer, clamped to -10000..0; gives
// the value set, 0 without that buffer.
int DS_SetVolume(DSSOUNDDATA* sound, int index, int volume, int relative);
int DS_GetVolume(DSSOUNDDATA* sound, int index);
// The menu cursor sound of the remembered sounds: axes bit 1 plays it for left/right, bit 2 for
// up/down (a diagonal with both axes plays it twice).
void PlayCursorSound(uint16_t directionBits, int axes, int soundIndex);

// Lets a test make the creation of the DirectSound object fail; null restores the system call.
using DirectSoundCreateFn = HRESULT (*)(IDirectSound** out);
void SetDirectSoundCreate(DirectSoundCreateFn create);
