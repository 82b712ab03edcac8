// A MIDI file player on the Windows MIDI stream interface.
#include "common/Midi.h"

#include "base/ReportLog.h"
#include "base/ThreadStop.h"
#include "common/MidiStream.h"
#include "common/ProcessEnd.h"
#include "common/SectionLock.h"

#include <cstring>

// Streams the format-0 image built by cMidiData to the MIDI mapper through a small ring of
// buffers. Open starts the callback thread, opens the stream with that thread as its callback
// target and queues the first buffer; Play starts the stream and queues the next. Position
// messages then reach OnPosition, which refills a buffer or, at the end marker, rewinds and
// perhaps replays. m_Lock guards position, state and buffers; it is a critical section, so
// OnPosition may call Stop and Play while holding it. Without an image nothing is opened and Play
// and Stop return at once.
cMidi::cMidi(const char* path)
{
    InitializeCriticalSection(&m_Lock);
    Load(path);
    if (HasImage())
        Open();
}

cMidi::~cMidi()
{
    // Called without m_Lock: the callback thread may be waiting for it in OnPosition, and holding
    // it during the wait would keep that thread from ending.
    EndCallbackThread();
    if (m_hStream) {
        // The reset makes the device give back queued buffers; a buffer still queued cannot be
        // unprepared. The memory is freed only after the stream is closed.
        MMRESULT result = midiOutReset(reinterpret_cast<HMIDIOUT>(m_hStream));
        if (result)
            LogError("Reset", result);
        for (int i = 0; i < m_nBuf; ++i) {
            result = midiOutUnprepareHeader(reinterpret_cast<HMIDIOUT>(m_hStream), &m_lpHdr[i], sizeof(MIDIHDR));
            if (result)
                LogError("Unprepare", result);
        }
        result = midiStreamClose(m_hStream);
        if (result)
            LogError("Close", result);
    }
    if (m_lpHdr) {
        for (int i = 0; i < m_nBuf; ++i)
            delete[] m_lpHdr[i].lpData;
        delete[] m_lpHdr;
    }
    DeleteCriticalSection(&m_Lock);
}

void cMidi::EndCallbackThread()
{
    if (m_Thread.Exit())
        return;
    ReportLogPrintfEC("Midi %s callback thread %u did not end within %llu ms", m_strPath.c_str(),
                      static_cast<unsigned>(m_Thread.GetThreadID()), static_cast<unsigned long long>(kThreadStopWaitMs));
    EndProcessWithoutRelease();
}

std::string cMidi::ErrorText(MMRESULT result)
{
    if (!result)
        return "";
    char text[MAXERRORLENGTH * 2] = {};
    if (midiOutGetErrorTextA(result, text, sizeof text) != MMSYSERR_NOERROR)
        return "";
    return text;
}

void cMidi::LogError(const char* what, MMRESULT result)
{
    ReportLogPrintfEC("Midi %s %s %s", m_strPath.c_str(), what, ErrorText(result).c_str());
}

void cMidi::Open()
{
    m_nCurBuf = 0;
    m_lpHdr = new MIDIHDR[m_nBuf]();
    for (int i = 0; i < m_nBuf; ++i) {
        m_lpHdr[i].lpData = new char[m_nBufSize]();
        m_lpHdr[i].dwBufferLength = m_nBufSize;
        m_lpHdr[i].dwUser = DWORD_PTR(i);
    }
    // On failure m_hStream stays null, so Queue does nothing and Play and Stop change the state
    // without sound.
    if (!m_Thread.Start(CallbackThread, this)) {
        ReportLogPrintfEC("Midi %s Open %s", m_strPath.c_str(), "CreateThread");
        return;
    }
    // Until the thread has its queue; it makes one at its first call.
    const DWORD threadId = m_Thread.GetThreadID();
    // The WM_APP probe is ignored by CallbackThread's loop. Testing IsRunning ends the wait if the
    // thread is gone.
    while (!PostThreadMessageA(threadId, WM_APP, 0, 0) && m_Thread.IsRunning())
        Sleep(1);

    UINT device = MIDI_MAPPER;
    MMRESULT result = midiStreamOpen(&m_hStream, &device, 1, DWORD_PTR(threadId), 0, CALLBACK_THREAD);
    if (result) {
        m_hStream = nullptr;
        LogError("Open", result);
        return;
    }
    // Set before any data is queued, while the newly opened stream is still paused, because the
    // time division can't be changed during playback.
    MIDIPROPTIMEDIV timeDiv = {sizeof timeDiv, Division()};
    result = midiStreamProperty(m_hStream, reinterpret_cast<LPBYTE>(&timeDiv), MIDIPROP_SET | MIDIPROP_TIMEDIV);
    if (result)
        LogError("Property", result);
    cSectionLock guard(m_Lock);
    m_nPos = kMidiImageHeaderSize;
    m_nState = 0;
    Queue();
}

// Fills and sends the next buffer of the ring; the caller holds m_Lock. At the end of the image it
// does nothing.
void cMidi::Queue()
{
    if (!m_hStream || m_nPos >= m_nImageSize)
        return;
    MIDIHDR& header = m_lpHdr[m_nCurBuf];
    // The device still owns this buffer. m_nCurBuf is not advanced, so the next call tries the
    // same buffer and the order of the song is kept.
    if (header.dwFlags & MHDR_INQUEUE)
        return;
    HMIDIOUT out = reinterpret_cast<HMIDIOUT>(m_hStream);
    if (header.dwFlags & MHDR_PREPARED)
        midiOutUnprepareHeader(out, &header, sizeof header);
    MidiFill fill = FillStreamBuffer(m_lpImage, m_nImageSize, m_nPos, reinterpret_cast<uint8_t*>(header.lpData),
                                     m_nBufSize);
    // Two different counts: consumed is image bytes read, bytesRecorded is stream bytes written to
    // the buffer.
    m_nPos += fill.consumed;
    header.dwBytesRecorded = fill.bytesRecorded;
    header.dwFlags = 0;
    header.lpNext = nullptr;
    header.reserved = 0;
    header.dwOffset = 0;
    std::memset(header.dwReserved, 0, sizeof header.dwReserved);
    MMRESULT result = midiOutPrepareHeader(out, &header, sizeof header);
    if (result)
        LogError("Prepare", result);
    result = midiStreamOut(m_hStream, &header, sizeof header);
    if (result)
        LogError("Out", result);
    // With two buffers, Open fills 0, the first Play fills 1, and (1 + 1) % 2 leads back to 0.
    m_nCurBuf = (m_nCurBuf + 1) % m_nBuf;
}

void cMidi::Play(int loop)
{
    if (!HasImage())
        return;
    cSectionLock guard(m_Lock);
    m_bLoop = loop;
    // When already playing, a call changes just the loop setting.
    if (m_nState == 1)
        return;
    int previous = m_nState;
    if (m_hStream) {
        MMRESULT result = midiStreamRestart(m_hStream);
        if (result)
            LogError("Restart", result);
    }
    m_nState = 1;
    // Only a start from the stopped state needs the second buffer; after a pause the queued
    // buffers are still with the stream.
    if (previous == 0 && m_nPos < m_nImageSize)
        Queue();
}

void cMidi::Stop(int pause)
{
    if (!HasImage())
        return;
    cSectionLock guard(m_Lock);
    if (pause == 0) {
        if (m_hStream) {
            // Stopping also returns the queued buffers, which lets Queue refill one from the start
            // of the song. m_nCurBuf is not reset, so that may be either buffer.
            MMRESULT result = midiStreamStop(m_hStream);
            if (result)
                LogError("Stop", result);
        }
        m_nState = 0;
        m_nPos = kMidiImageHeaderSize;
        Queue();
        return;
    }
    if (m_nState != 1)
        return;
    if (m_hStream) {
        MMRESULT result = midiStreamPause(m_hStream);
        if (result)
            LogError("Pause", result);
    }
    m_nState = 2;
}

void cMidi::OnPosition(MIDIHDR* header)
{
    cSectionLock guard(m_Lock);
    const uint8_t* event = reinterpret_cast<const uint8_t*>(header->lpData) + header->dwOffset;
    // dwOffset locates the event that raised the callback. Its dwEvent follows two 4-byte fields,
    // hence index 8; the low three bytes are joined, so 01 02 03 gives 0x030201. Byte 11, with the
    // event type and flags, is left out.
    uint32_t word = uint32_t(event[8]) | uint32_t(event[9]) << 8 | uint32_t(event[10]) << 16;
    if (word == kMidiEndMarker) {
        // Stop sets state 0 and queues the first buffer, so Play takes its fresh-start path and
        // queues the second. m_bLoop is not touched by Stop.
        Stop(0);
        if (m_bLoop)
            Play(1);
        return;
    }
    if (m_nPos < m_nImageSize)
        Queue();
}

unsigned __stdcall cMidi::CallbackThread(void* self)
{
    cMidi* midi = static_cast<cMidi*>(self);
    MSG message;
    // Zero (WM_QUIT) and -1 (an error) both end the loop and so the thread.
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (message.message == MM_MOM_POSITIONCB)
            midi->OnPosition(reinterpret_cast<MIDIHDR*>(message.lParam));
    }
    return 0;
}
