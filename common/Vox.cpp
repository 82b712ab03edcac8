// The binding to Vox.dll, the Ogg Vorbis player library loaded at run time.
#include "common/Vox.h"

#include "base/ReportLog.h"
#include "base/ThreadStop.h"
#include "common/ProcessEnd.h"
#include "common/SoundErrors.h"

#include <new>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

void* SystemLoad(const char* name)
{
#ifdef _WIN32
    return reinterpret_cast<void*>(LoadLibraryA(name));
#else
    (void)name;
    return nullptr;
#endif
}

void* SystemFind(void* module, const char* name)
{
#ifdef _WIN32
    return module ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name)) : nullptr;
#else
    (void)module;
    (void)name;
    return nullptr;
#endif
}

int SystemUnload(void* module)
{
#ifdef _WIN32
    return FreeLibrary(static_cast<HMODULE>(module));
#else
    (void)module;
    return 0;
#endif
}

const VoxLibraryApi kSystemApi = {SystemLoad, SystemFind, SystemUnload};
const VoxLibraryApi* g_api = &kSystemApi;

// A feed thread left running keeps its player, the decoder and the wave device, and may be held
// inside the sound driver: the program's release could hang on what it holds, so the program ends
// without it, as for every thread that does not stop.
void FeedThreadNotEnded(int index)
{
    ReportLogPrintf("Vox : the feed thread of player %d did not end within %llu ms", index,
                    static_cast<unsigned long long>(kThreadStopWaitMs));
    EndProcessWithoutRelease();
}

}  // namespace

void SetVoxLibraryApi(const VoxLibraryApi* api) { g_api = api ? api : &kSystemApi; }

cVox::~cVox() { Release(); }

bool cVox::Init()
{
    Release();  // a second Init neither leaks the players nor the library
    m_hDll = g_api->load("Vox.dll");
    m_lpCreateVox = reinterpret_cast<CreateVoxFn>(g_api->find(m_hDll, "CreateVox"));
    if (!m_lpCreateVox) {
        SoundErrorBox("oggの初期化に失敗！");
        return false;
    }
    auto tells = reinterpret_cast<VoxStopTellsFeedEndFn>(g_api->find(m_hDll, kVoxStopTellsFeedEndName));
    m_bStopTellsFeedEnd = tells && tells() != 0;
    return true;
}

bool cVox::Create(int players)
{
    ReleasePlayers();
    if (players <= 0 || !m_lpCreateVox)
        return players <= 0;
    m_lpPlayer = new (std::nothrow) cVoxPlayer*[players]();
    if (!m_lpPlayer) {
        SoundOutOfMemory();
        return false;
    }
    m_nPlayer = players;
    for (int i = 0; i < players; ++i) {
        m_lpPlayer[i] = m_lpCreateVox();
        if (!m_lpPlayer[i]) {
            SoundOutOfMemory();
            return false;
        }
    }
    return true;
}

cVoxPlayer* cVox::PlayerAt(int index) const
{
    if (index < 0 || index >= m_nPlayer)
        return nullptr;
    return m_lpPlayer[index];
}

bool cVox::Play(int index, const char* path, int loop)
{
    if (!path || !*path)
        return false;
    Stop();
    cVoxPlayer* player = PlayerAt(index);
    if (!player) {
        ReportLogPrintf("Vox %s 再生できるプレイヤーがありません", path);
        return false;
    }
    player->Close();
    if (!player->Open(path))
        return false;
    player->SetLoop(loop ? kVoxLoopForever : 0);
    player->Play();
    m_nCurrent = index;
    return true;
}

void cVox::Stop()
{
    const int index = m_nCurrent;
    m_nCurrent = -1;
    cVoxPlayer* player = PlayerAt(index);
    if (!player)
        return;
    // Another library of the same layout may give anything from Stop: its result is not even read.
    if (!m_bStopTellsFeedEnd) {
        player->Stop();
        return;
    }
    if (!player->Stop())
        FeedThreadNotEnded(index);
}

void cVox::ReleasePlayers()
{
    Stop();  // the one player that may play: a feed thread that does not end is met here
    for (int i = 0; i < m_nPlayer; ++i)
        if (m_lpPlayer[i])
            m_lpPlayer[i]->Release();
    delete[] m_lpPlayer;
    m_lpPlayer = nullptr;
    m_nPlayer = 0;
}

bool cVox::Release()
{
    ReleasePlayers();
    m_lpCreateVox = nullptr;
    m_bStopTellsFeedEnd = false;
    if (!m_hDll)
        return false;
    bool freed = g_api->unload(m_hDll) != 0;
    m_hDll = nullptr;
    return freed;
}
