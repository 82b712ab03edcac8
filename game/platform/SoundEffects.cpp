// Sound effects of the game over DirectSound.
#include "game/platform/SoundEffects.h"

#include "base/ReportLog.h"

#include <dsound.h>

#include <cstring>
#include <new>

namespace {

// Starts DirectSound, loads PCM WAVE files into static buffers and plays them in rotation. A
// non-null g_lpDS is what "sound on" means: the calls that create, play or free sounds test it and
// do no work without it. DS_Init must come before DS_LoadSounds, because it clears the remembered
// vectors; loading then runs through DS_CreateSound, DS_CreateBuffer and LoadWaveFile for each
// sound. The vectors are held by plain pointer and must outlive DS_Release, which walks them.
IDirectSound* g_lpDS = nullptr;
IDirectSoundBuffer* g_lpDSPrimary = nullptr;
HWND g_hWnd = nullptr;
cCheckedVector<DSSOUNDDATA>* g_lpSoundData = nullptr;
cCheckedVector<DSSOUNDDESC>* g_lpSoundDesc = nullptr;

HRESULT SystemCreate(IDirectSound** out) { return DirectSoundCreate(nullptr, out, nullptr); }
DirectSoundCreateFn g_create = SystemCreate;

// Failures are written to the report log as well, so that a silent start can be told apart.
void LogFailure(const char* text) { ReportLogPrintfEC("%s", text); }

// The primary buffer goes before the device that made it. Nulling both pointers makes a second
// call harmless and lets DS_Init use this after stopping halfway.
void ReleaseDirectSound()
{
    if (g_lpDSPrimary)
        g_lpDSPrimary->Release();
    g_lpDSPrimary = nullptr;
    if (g_lpDS)
        g_lpDS->Release();
    g_lpDS = nullptr;
}

// Shared gate for playing and volume. An index in range can still give null, since a failed load
// leaves empty entries, so callers must test the result.
IDirectSoundBuffer* BufferAt(DSSOUNDDATA* sound, int index)
{
    if (!g_lpDS || !sound || !sound->lpBuffer || index < 0 || index >= sound->nBuffer)
        return nullptr;
    return sound->lpBuffer[index];
}

bool Descend(HMMIO file, MMCKINFO* chunk, MMCKINFO* parent, UINT flags)
{
    return mmioDescend(file, chunk, parent, flags) == MMSYSERR_NOERROR;
}

}  // namespace

void SetDirectSoundCreate(DirectSoundCreateFn create) { g_create = create ? create : SystemCreate; }

bool DS_SoundOn() { return g_lpDS != nullptr; }

bool DS_Init(HWND window, int rate, int bits, int channels)
{
    // A success code without an object counts as failure too; the pointer is reset because any
    // non-null value would read as sound on.
    if (FAILED(g_create(&g_lpDS)) || !g_lpDS) {
        g_lpDS = nullptr;
        LogFailure("DIRECTSOUNDCREATE_ERR!");
        return false;
    }
    // Priority level is what permits the SetFormat call on the primary buffer below.
    if (FAILED(g_lpDS->SetCooperativeLevel(window, DSSCL_PRIORITY))) {
        LogFailure("SETCOOPERATIVELEVEL_ERR!");
        ReleaseDirectSound();
        return false;
    }
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPAN;
    if (FAILED(g_lpDS->CreateSoundBuffer(&desc, &g_lpDSPrimary, nullptr))) {
        g_lpDSPrimary = nullptr;
        LogFailure("CREATESOUNDBUFFER_ERR!");
        ReleaseDirectSound();
        return false;
    }
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = WORD(channels);
    format.nSamplesPerSec = DWORD(rate);
    format.wBitsPerSample = WORD(bits);
    // Bytes per sample frame: 16 bits and 2 channels give 16 / 8 * 2 = 4, so a rate of 44100 makes
    // 176400 bytes per second.
    format.nBlockAlign = WORD(bits / 8 * channels);
    format.nAvgBytesPerSec = format.nBlockAlign * DWORD(rate);
    g_lpDSPrimary->SetFormat(&format);
    g_hWnd = window;
    g_lpSoundData = nullptr;
    g_lpSoundDesc = nullptr;
    return true;
}

void DS_Release()
{
    if (!g_lpDS)
        return;
    // Sounds must be freed while the device still exists: DS_FreeSound does nothing once g_lpDS is
    // null.
    if (g_lpSoundData)
        for (DSSOUNDDATA& sound : *g_lpSoundData)
            DS_FreeSound(&sound);
    ReleaseDirectSound();
}

// ok carries the first failure past the remaining steps to one shared close and cleanup. On true
// the caller must delete[] lpSamples; on false the whole structure is zero.
bool LoadWaveFile(const char* path, WaveData* wave)
{
    *wave = {};
    HMMIO file = mmioOpenA(const_cast<char*>(path), nullptr, MMIO_READ | MMIO_ALLOCBUF);
    if (!file)
        return false;
    MMCKINFO riff = {};
    riff.fccType = mmioFOURCC('W', 'A', 'V', 'E');
    MMCKINFO chunk = {};
    bool ok = Descend(file, &riff, nullptr, MMIO_FINDRIFF);
    if (ok) {
        chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
        ok = Descend(file, &chunk, &riff, MMIO_FINDCHUNK);
    }
    if (ok) {
        // Reads at most the 18 bytes of WAVEFORMATEX: a 16-byte chunk is read whole, a 40-byte one
        // only in part. Fewer than 16 bytes, the offset of cbSize, is refused.
        LONG size = LONG(chunk.cksize < sizeof(WAVEFORMATEX) ? chunk.cksize : sizeof(WAVEFORMATEX));
        ok = mmioRead(file, reinterpret_cast<HPSTR>(&wave->format), size) == size &&
             size >= LONG(offsetof(WAVEFORMATEX, cbSize)) && wave->format.wFormatTag == WAVE_FORMAT_PCM;
        wave->format.cbSize = 0;
    }
    if (ok) {
        // Leaves the format chunk first, so that the search for the data chunk begins at a chunk
        // boundary.
        mmioAscend(file, &chunk, 0);
        chunk.ckid = mmioFOURCC('d', 'a', 't', 'a');
        ok = Descend(file, &chunk, &riff, MMIO_FINDCHUNK);
    }
    if (ok) {
        // An empty data chunk loads successfully with nSize 0; DS_CreateBuffer is what turns it
        // down.
        wave->lpSamples = new (std::nothrow) uint8_t[chunk.cksize ? chunk.cksize : 1];
        ok = wave->lpSamples && mmioRead(file, reinterpret_cast<HPSTR>(wave->lpSamples), LONG(chunk.cksize)) ==
                                    LONG(chunk.cksize);
        wave->nSize = chunk.cksize;
    }
    mmioClose(file, 0);
    if (!ok) {
        delete[] wave->lpSamples;
        *wave = {};
    }
    return ok;
}

// The samples are copied into the DirectSound buffer, so the file's memory is freed on every path.
// When sound is off or the file fails to load, *buffer is left as it was.
bool DS_CreateBuffer(IDirectSoundBuffer** buffer, const char* path)
{
    if (!g_lpDS)
        return true;
    WaveData wave;
    if (!LoadWaveFile(path, &wave) || wave.nSize == 0) {
        delete[] wave.lpSamples;
        ECLogPrintf("%s読み込み失敗！", path);
        return false;
    }
    DSBUFFERDESC desc = {};
    desc.dwSize = sizeof desc;
    // The volume flag is needed by DS_SetVolume and DS_GetVolume, which fail on a buffer made
    // without it.
    desc.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                   DSBCAPS_GETCURRENTPOSITION2;
    desc.dwBufferBytes = wave.nSize;
    desc.lpwfxFormat = &wave.format;
    if (FAILED(g_lpDS->CreateSoundBuffer(&desc, buffer, nullptr))) {
        *buffer = nullptr;
        delete[] wave.lpSamples;
        ECLogPrintf("%s生成失敗！", path);
        return false;
    }
    void* first = nullptr;
    void* second = nullptr;
    DWORD firstSize = 0;
    DWORD secondSize = 0;
    if (SUCCEEDED((*buffer)->Lock(0, 0, &first, &firstSize, &second, &secondSize, DSBLOCK_ENTIREBUFFER))) {
        std::memcpy(first, wave.lpSamples, firstSize < wave.nSize ? firstSize : wave.nSize);
        (*buffer)->Unlock(first, firstSize, second, secondSize);
    }
    delete[] wave.lpSamples;
    return true;
}

// Clears the structure without releasing anything, so a sound that already holds buffers must go
// through DS_FreeSound first.
bool DS_CreateSound(DSSOUNDDATA* sound, const char* path, int buffers, int volume)
{
    if (!g_lpDS)
        return true;
    std::memset(sound, 0, sizeof *sound);
    if (buffers < 1)
        buffers = 1;
    // The trailing () nulls every entry, which BufferAt and DS_FreeSound rely on after a partial
    // failure.
    sound->lpBuffer = new (std::nothrow) IDirectSoundBuffer*[buffers]();
    if (!sound->lpBuffer) {
        ECLogPrintf("%sのメモリ確保失敗！", path);
        return false;
    }
    sound->nBuffer = buffers;
    // A failed sound keeps its (partly empty) array: it is not loaded again and never plays.
    if (!DS_CreateBuffer(&sound->lpBuffer[0], path))
        return false;
    for (int i = 1; i < buffers; ++i) {
        if (FAILED(g_lpDS->DuplicateSoundBuffer(sound->lpBuffer[0], &sound->lpBuffer[i]))) {
            sound->lpBuffer[i] = nullptr;
            ECLogPrintf("%sのメモリ共用バッファの生成失敗！", path);
            return false;
        }
    }
    std::strncpy(sound->szFileName, path, sizeof sound->szFileName - 1);
    // 0 is full volume, where a new buffer starts, so it needs no call.
    if (volume != 0)
        for (int i = 0; i < buffers; ++i)
            DS_SetVolume(sound, i, volume, 0);
    return true;
}

// Both vectors run in parallel: descs needs an entry for each sound to be loaded. One failed sound
// does not stop the rest.
int DS_LoadSounds(cCheckedVector<DSSOUNDDATA>* sounds, cCheckedVector<DSSOUNDDESC>* descs, int volume)
{
    g_lpSoundData = sounds;
    g_lpSoundDesc = descs;
    for (int i = 0; i < int(sounds->size()); ++i) {
        DSSOUNDDATA& sound = sounds->At(i);
        if (sound.lpBuffer)
            continue;
        const DSSOUNDDESC& desc = descs->At(i);
        DS_CreateSound(&sound, desc.szFileName, desc.nBuffer, volume != 0 ? volume : desc.nVolume);
    }
    return 1;
}

// Nulling lpBuffer marks the sound as not loaded, so DS_LoadSounds would load it again.
void DS_FreeSound(DSSOUNDDATA* sound)
{
    if (!g_lpDS || !sound->lpBuffer)
        return;
    for (int i = sound->nBuffer - 1; i >= 0; --i)
        if (sound->lpBuffer[i])
            sound->lpBuffer[i]->Release();
    delete[] sound->lpBuffer;
    sound->lpBuffer = nullptr;
    sound->nBuffer = 0;
    sound->nNext = 0;
}

// With 3 buffers the plays use 0, 1, 2, then 0 again, so a fourth play cuts off the first if it
// still sounds.
void DS_Play(DSSOUNDDATA* sound, DWORD flags)
{
    IDirectSoundBuffer* buffer = BufferAt(sound, sound ? sound->nNext : 0);
    if (!buffer)
        return;
    // Play alone would not restart a buffer that is already playing.
    buffer->Stop();
    buffer->SetCurrentPosition(0);
    buffer->Play(0, 0, flags);
    if (++sound->nNext >= sound->nBuffer)
        sound->nNext = 0;
}

int DS_GetVolume(DSSOUNDDATA* sound, int index)
{
    IDirectSoundBuffer* buffer = BufferAt(sound, index);
    LONG volume = 0;
    if (!buffer || FAILED(buffer->GetVolume(&volume)))
        return 0;
    return int(volume);
}

int DS_SetVolume(DSSOUNDDATA* sound, int index, int volume, int relative)
{
    IDirectSoundBuffer* buffer = BufferAt(sound, index);
    if (!buffer)
        return 0;
    long value = volume;
    if (relative == 1)
        value += DS_GetVolume(sound, index);
    // A current volume of -9500 with a relative -1000 makes -10500, which becomes -10000.
    if (value < DSBVOLUME_MIN)
        value = DSBVOLUME_MIN;
    if (value > DSBVOLUME_MAX)
        value = DSBVOLUME_MAX;
    buffer->SetVolume(LONG(value));
    return int(value);
}

// directionBits 5 with axes 3 passes both tests, and the two plays take successive buffers of the
// sound.
void PlayCursorSound(uint16_t directionBits, int axes, int soundIndex)
{
    if (!g_lpDS || !g_lpSoundData)
        return;
    if ((axes & 1) && (directionBits & 3))
        DS_Play(&g_lpSoundData->At(soundIndex), 0);
    if ((axes & 2) && (directionBits & 12))
        DS_Play(&g_lpSoundData->At(soundIndex), 0);
}
