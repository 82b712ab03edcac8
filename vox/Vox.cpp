// Vox.dll: the Ogg Vorbis player library loaded by the music front end. Exports CreateVox and
// VoxStopTellsFeedEnd.
#include "vox/VoxPlayerImpl.h"

#include "base/ThreadStop.h"
#include "vox/WaveDriverHold.h"

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

#include <new>

namespace {

// The stop policy's operations on a player's feed thread, which has no message queue: it is asked
// by its stop flag and the wake-up event, and sends no message, so the wait takes none.
class cFeedStopper final : public cThreadStopper {
public:
    cFeedStopper(HANDLE thread, HANDLE wake, volatile LONG& stopping)
        : m_hThread(thread), m_hWake(wake), m_bStopping(stopping)
    {
    }

    std::size_t Count() const override { return 1; }
    bool Resume(std::size_t) override { return ResumeThread(m_hThread) != static_cast<DWORD>(-1); }
    void PostQuit(std::size_t) override
    {
        // The flag goes up before the event: the event resets itself when a wait takes it, so a
        // feed thread woken first could read 0, wait again and miss the request.
        InterlockedExchange(&m_bStopping, 1);
        SetEvent(m_hWake);
    }
    bool IsRunning(std::size_t) override { return WaitForSingleObject(m_hThread, 0) == WAIT_TIMEOUT; }
    // Waits on the thread instead of sleeping, so the pause of up to 1 ms ends early when the
    // thread does.
    void Poll() override { WaitForSingleObject(m_hThread, 1); }
    std::uint64_t NowMs() override { return GetTickCount64(); }

private:
    HANDLE m_hThread;
    HANDLE m_hWake;
    volatile LONG& m_bStopping;
};

}  // namespace

extern "C" __declspec(dllexport) cVoxPlayer* CreateVox()
{
    return new (std::nothrow) cVoxPlayerImpl();
}

// Our Stop gives 0 only for a feed thread given up by the stop policy (vox/VoxPlayer.h).
extern "C" __declspec(dllexport) int VoxStopTellsFeedEnd()
{
    return 1;
}

// Auto-reset and initially unsignalled. If creation fails the handle stays null and Play refuses
// to start.
cVoxPlayerImpl::cVoxPlayerImpl() { m_hEvent = CreateEventA(nullptr, FALSE, FALSE, nullptr); }

cVoxPlayerImpl::~cVoxPlayerImpl()
{
    Close();
    if (m_hEvent)
        CloseHandle(m_hEvent);
}

bool VOXCALL cVoxPlayerImpl::Release()
{
    if (!Close())
        return false;
    delete this;
    return true;
}

bool VOXCALL cVoxPlayerImpl::Open(const char* path)
{
    // The current file is closed before path is checked, so a null path still closes it and then
    // gives false.
    if (!Close() || !path)
        return false;
    int error = 0;
    m_lpDecoder = stb_vorbis_open_filename(path, &error, nullptr);
    if (!m_lpDecoder)
        return false;
    stb_vorbis_info info = stb_vorbis_get_info(m_lpDecoder);
    if (info.channels < 1 || info.channels > 2 || info.sample_rate == 0) {
        Close();
        return false;
    }
    m_nChannels = info.channels;
    m_nRate = info.sample_rate;
    return true;
}

bool VOXCALL cVoxPlayerImpl::SetLoop(int repeats)
{
    // Takes effect at the next Play, which copies it to m_nRepeats; the feed thread counts down
    // that copy, so the setting survives for later plays.
    m_nRepeatSetting = repeats < 0 ? 0 : repeats;
    return true;
}

bool VOXCALL cVoxPlayerImpl::Play()
{
    // Stop also rewinds the decoder, so each Play starts from the beginning of the file.
    if (!m_lpDecoder || !m_hEvent || !Stop())
        return false;
    WAVEFORMATEX format = {};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = WORD(m_nChannels);
    format.nSamplesPerSec = m_nRate;
    format.wBitsPerSample = 16;
    format.nBlockAlign = WORD(2 * m_nChannels);
    format.nAvgBytesPerSec = m_nRate * format.nBlockAlign;
    if (waveOutOpen(&m_hWave, WAVE_MAPPER, &format, DWORD_PTR(m_hEvent), 0, CALLBACK_EVENT) != MMSYSERR_NOERROR) {
        m_hWave = nullptr;
        return false;
    }
    HoldWaveDriver(format);
    m_lpSamples = new (std::nothrow) short[size_t(kBuffers) * kFramesPerBuffer * m_nChannels];
    if (!m_lpSamples) {
        Stop();
        return false;
    }
    for (int i = 0; i < kBuffers; ++i) {
        m_Header[i] = {};
        // The buffers share one allocation: in stereo each takes 4096 * 2 = 8192 shorts, so buffer
        // 1 starts at short 8192.
        m_Header[i].lpData = reinterpret_cast<LPSTR>(m_lpSamples + size_t(i) * kFramesPerBuffer * m_nChannels);
        m_Header[i].dwBufferLength = DWORD(kFramesPerBuffer * m_nChannels * sizeof(short));
        waveOutPrepareHeader(m_hWave, &m_Header[i], sizeof(WAVEHDR));
    }
    m_nRepeats = m_nRepeatSetting;
    // An earlier EndFeed may have left this at 1; it is cleared before the thread exists, or Feed
    // would leave its loop at once.
    m_bStopping = 0;
    m_hThread = CreateThread(nullptr, 0, FeedThread, this, 0, nullptr);
    if (!m_hThread) {
        Stop();
        return false;
    }
    return true;
}

bool cVoxPlayerImpl::EndFeed()
{
    if (!m_hThread)
        return true;
    cFeedStopper stopper(m_hThread, m_hEvent, m_bStopping);
    // On failure the handle is kept, so the next call asks and waits for the same thread again.
    if (!StopThreads(stopper).bEnded)
        return false;
    CloseHandle(m_hThread);
    m_hThread = nullptr;
    return true;
}

bool VOXCALL cVoxPlayerImpl::Stop()
{
    // The feed thread uses the device, the samples and the decoder, so it must have ended before
    // any of them is touched.
    if (!EndFeed())
        return false;
    if (m_hWave) {
        // The reset hands queued buffers back; a header still in the queue cannot be unprepared,
        // and the samples may be freed only after that.
        waveOutReset(m_hWave);
        for (WAVEHDR& header : m_Header)
            if (header.dwFlags & WHDR_PREPARED)
                waveOutUnprepareHeader(m_hWave, &header, sizeof header);
        waveOutClose(m_hWave);
        m_hWave = nullptr;
    }
    delete[] m_lpSamples;
    m_lpSamples = nullptr;
    if (m_lpDecoder)
        stb_vorbis_seek_start(m_lpDecoder);
    return true;
}

bool VOXCALL cVoxPlayerImpl::Close()
{
    if (!Stop())
        return false;
    if (m_lpDecoder)
        stb_vorbis_close(m_lpDecoder);
    m_lpDecoder = nullptr;
    return true;
}

DWORD WINAPI cVoxPlayerImpl::FeedThread(LPVOID self)
{
    static_cast<cVoxPlayerImpl*>(self)->Feed();
    return 0;
}

// Runs on the feed thread. At the end of the file it rewinds and goes on filling the same buffer,
// so a repeat leaves no gap.
bool cVoxPlayerImpl::FillAndWrite(WAVEHDR& header)
{
    short* samples = reinterpret_cast<short*>(header.lpData);
    int frames = 0;
    while (frames < kFramesPerBuffer) {
        // The decoder takes its room in shorts but returns frames per channel: with 1000 stereo
        // frames filled, it writes from short 2000 with room for 3096 * 2 = 6192.
        int got = stb_vorbis_get_samples_short_interleaved(m_lpDecoder, m_nChannels, samples + frames * m_nChannels,
                                                            (kFramesPerBuffer - frames) * m_nChannels);
        if (got > 0) {
            frames += got;
            continue;
        }
        // No samples means the end of a pass. A setting of 2 counts 2, 1, 0 and so plays the file
        // three times.
        if (m_nRepeats == 0)
            break;
        if (m_nRepeats != kVoxLoopForever)
            --m_nRepeats;
        if (!stb_vorbis_seek_start(m_lpDecoder))
            break;
    }
    if (frames == 0)
        return false;
    // The song's last buffer may be partly filled, so only its decoded frames are sent.
    header.dwBufferLength = DWORD(frames * m_nChannels * sizeof(short));
    header.dwFlags &= ~WHDR_DONE;
    waveOutWrite(m_hWave, &header, sizeof header);
    return true;
}

void cVoxPlayerImpl::Feed()
{
    bool more = true;
    // Queues up to four buffers before the first wait; a short song leaves the rest unsent, with
    // neither the done nor the queued flag.
    for (WAVEHDR& header : m_Header)
        if (more)
            more = FillAndWrite(header);
    while (!m_bStopping) {
        // Several finished buffers can merge into one wake-up, so every header is checked after
        // each wait.
        WaitForSingleObject(m_hEvent, INFINITE);
        int busy = 0;
        for (WAVEHDR& header : m_Header) {
            if (m_bStopping)
                return;
            if (!(header.dwFlags & WHDR_DONE)) {
                busy += (header.dwFlags & WHDR_INQUEUE) ? 1 : 0;
                continue;
            }
            // Once the song has ended, more stays false and finished buffers are no longer
            // refilled or counted as busy.
            if (more && (more = FillAndWrite(header)))
                ++busy;
        }
        // All sound has been played out. The device and buffers stay until Stop, which also closes
        // the thread's handle.
        if (!more && busy == 0)
            return;
    }
}
