// A MIDI file player on the Windows MIDI stream interface: two stream buffers refilled by a
// callback thread, looping at the end of the song.
#pragma once

#include "common/MidiData.h"
#include "common/Thread.h"

#include <windows.h>
#include <mmsystem.h>

#include <string>

// Made, played, stopped and destroyed on the owner's thread; the player's own callback thread
// refills buffers and restarts a looping song. A lock keeps the two threads' operations apart.
// Destruction stops the callback thread by the stop policy of every thread (base/ThreadStop.h)
// before anything is freed: a callback thread that has not ended kThreadStopWaitMs after the
// request may still be inside the stream or the buffers, so it is named in the report log, left
// running, and the program ends without its release (EndProcessWithoutRelease,
// common/ProcessEnd.h).
class cMidi : public cMidiData {
public:
    explicit cMidi(const char* path);
    ~cMidi() override;

    // Starts or resumes; loop restarts the song at its end.
    void Play(int loop) override;
    // pause 0: stop and rewind (the first buffer is queued again); nonzero: pause while playing.
    void Stop(int pause) override;

    // The device's text for a stream result (a local copy; safe from either thread).
    static std::string ErrorText(MMRESULT result);

    int State() const { return m_nState; }
    // The callback thread, to which the stream posts MM_MOM_POSITIONCB (0 when none runs).
    DWORD CallbackThreadId() const { return m_Thread.HasThread() ? m_Thread.GetThreadID() : 0; }

private:
    static unsigned __stdcall CallbackThread(void* self);
    void Open();
    void EndCallbackThread();
    void Queue();
    void OnPosition(MIDIHDR* header);
    void LogError(const char* what, MMRESULT result);

    int m_nCurBuf = 0;
    HMIDISTRM m_hStream = nullptr;
    MIDIHDR* m_lpHdr = nullptr;
    uint8_t m_nBuf = 2;
    uint32_t m_nBufSize = 24000;
    uint32_t m_nPos = kMidiImageHeaderSize;
    int m_nState = 0;
    cThread m_Thread;
    int m_bLoop = 0;
    CRITICAL_SECTION m_Lock;
};
