// The player object that Vox.dll's CreateVox makes: an Ogg Vorbis file decoded while it plays
// and streamed to the default wave output.
#pragma once

#include "vox/VoxPlayer.h"

#include <windows.h>
#include <mmsystem.h>

struct stb_vorbis;

// Operations come from one thread (the caller's); a worker thread per Play feeds the device. Stop,
// Close and Release end it by the stop policy of every thread (base/ThreadStop.h) before the
// decoder or the device is touched. One that has not ended kThreadStopWaitMs after the request is
// left running with the player, its device, its buffers and its file: the call frees nothing and
// gives false, and so does every later call until the thread has ended. The library is pinned from
// the first play (vox/WaveDriverHold.h), so its code stays for such a thread too.
class cVoxPlayerImpl final : public cVoxPlayer {
public:
    cVoxPlayerImpl();
    cVoxPlayerImpl(const cVoxPlayerImpl&) = delete;
    cVoxPlayerImpl& operator=(const cVoxPlayerImpl&) = delete;

    bool VOXCALL Open(const char* path) override;
    bool VOXCALL Play() override;
    bool VOXCALL Stop() override;
    bool VOXCALL Close() override;
    bool VOXCALL SetLoop(int repeats) override;
    bool VOXCALL Reserved5() override { return false; }
    bool VOXCALL Reserved6() override { return false; }
    bool VOXCALL Reserved7() override { return false; }
    bool VOXCALL Reserved8() override { return false; }
    bool VOXCALL Release() override;

private:
    static constexpr int kBuffers = 4;
    static constexpr int kFramesPerBuffer = 4096;

    ~cVoxPlayerImpl();
    // Ends the feed thread; false when it still runs after the stop's wait.
    bool EndFeed();
    static DWORD WINAPI FeedThread(LPVOID self);
    void Feed();
    // Decodes into one buffer and sends it; false when the song (with its repeats) has ended.
    bool FillAndWrite(WAVEHDR& header);

    stb_vorbis* m_lpDecoder = nullptr;
    int m_nChannels = 0;
    unsigned m_nRate = 0;
    int m_nRepeats = 0;       // repeats left after the current pass; kVoxLoopForever never counts down
    int m_nRepeatSetting = 0;
    HWAVEOUT m_hWave = nullptr;
    HANDLE m_hEvent = nullptr;  // signalled by the device when a buffer is done, and by Stop
    HANDLE m_hThread = nullptr;
    volatile LONG m_bStopping = 0;
    WAVEHDR m_Header[kBuffers] = {};
    short* m_lpSamples = nullptr;  // kBuffers buffers of kFramesPerBuffer frames
};
