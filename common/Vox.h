// The binding to Vox.dll, the Ogg Vorbis player library loaded at run time.
#pragma once

#include "vox/VoxPlayer.h"

// How the library is found; tests install a fake, null restores the system loader
// (LoadLibraryA, GetProcAddress, FreeLibrary; nothing loads where there is no Windows).
struct VoxLibraryApi {
    void* (*load)(const char* name);
    void* (*find)(void* module, const char* name);
    int (*unload)(void* module);
};
void SetVoxLibraryApi(const VoxLibraryApi* api);

// Owner's thread only. Owns the players and the library module.
class cVox {
public:
    cVox() = default;
    ~cVox();
    cVox(const cVox&) = delete;
    cVox& operator=(const cVox&) = delete;

    // Loads "Vox.dll" and finds CreateVox; false (and the box "oggの初期化に失敗！") without it.
    // Also asks the optional export VoxStopTellsFeedEnd whether the players' Stop results mean
    // anything (vox/VoxPlayer.h).
    bool Init();
    // Makes n players; false (out-of-memory report) when one cannot be made.
    bool Create(int players);
    // Stops the current player, reopens player index with path and plays it; false at once,
    // changing nothing, for an empty path.
    bool Play(int index, const char* path, int loop);
    // Stops the current player. Its feed thread is waited for by the stop policy of every thread
    // (base/ThreadStop.h, vox/VoxPlayer.h). When the library says by VoxStopTellsFeedEnd that a 0
    // from Stop means a feed thread that did not end, that thread is named in the report log and
    // left running, and the program ends without its release (EndProcessWithoutRelease,
    // common/ProcessEnd.h). Any other library's Stop result is ignored.
    void Stop();
    // Stops the current player as Stop does, releases every player and frees the library; the
    // result of the unload (0 without one). A library that has played stays in the process all the
    // same: it holds the wave driver until the process ends (vox/WaveDriverHold.h says why).
    bool Release();

    int Current() const { return m_nCurrent; }

private:
    cVoxPlayer* PlayerAt(int index) const;
    void ReleasePlayers();

    cVoxPlayer** m_lpPlayer = nullptr;
    int m_nPlayer = 0;
    int m_nCurrent = -1;
    void* m_hDll = nullptr;
    CreateVoxFn m_lpCreateVox = nullptr;
    bool m_bStopTellsFeedEnd = false;  // the library's VoxStopTellsFeedEnd gave nonzero
};
