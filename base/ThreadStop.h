// The one stop policy of every thread of both programs and of Vox.dll: resume it, ask it to quit,
// and wait until it has ended by itself; never cut it off.
#pragma once

#include <cstddef>
#include <cstdint>

// cThread::Exit (common/Thread.h) and through it the game's close, the editor's stage loader and
// the MIDI players' callback threads, and Vox.dll's feed threads stop their threads this way. Each
// thread is resumed, asked to quit (again at every poll: a thread between its loops, or whose
// queue does not exist yet, takes a later request) and waited for until it has ended by itself.
// The thread objects take the messages sent to the stopping thread meanwhile, so that a thread
// sending one as it winds down is not left blocked; Vox.dll's feed threads send none, and its
// wait takes none. None is ever terminated: a thread cut off keeps for ever the locks it held (the
// heap's, the display's, the fonts', the sound driver's) and its thread slot
// (base/SoleThreadSlot.h), which a later thread at the same address would take over as its own. A
// thread still running kThreadStopWaitMs after the first request is given up: it is left running
// with everything it may use, and the stopper's caller is told. The programs then name it in the
// report log, and a program whose release would free what that thread may hold ends without the
// release, with exit status kExitThreadNotEnded (EndProcessWithoutRelease, common/ProcessEnd.h).
constexpr std::uint64_t kThreadStopWaitMs = 10000;
constexpr unsigned kExitThreadNotEnded = 3;
// A thread that cannot be resumed (a failing resume call) is given this many tries, a poll apart;
// the request and the wait still follow.
constexpr int kStopResumeAttempts = 10;

// The threads one stop handles together, by index (0 .. Count() - 1). The thread objects and
// Vox.dll's players give the system calls; tests give a script. Every call comes from the stopping
// thread.
class cThreadStopper {
public:
    virtual ~cThreadStopper() = default;
    virtual std::size_t Count() const = 0;
    virtual bool Resume(std::size_t i) = 0;     // false when the resume call failed
    virtual void PostQuit(std::size_t i) = 0;   // asks the thread to quit (thread objects: WM_QUIT)
    virtual bool IsRunning(std::size_t i) = 0;  // the thread has not ended
    virtual void Poll() = 0;                    // waits about 1 ms (thread objects: taking sent messages)
    virtual std::uint64_t NowMs() = 0;          // a millisecond clock
};

struct ThreadStopResult {
    int nResumeFailures;  // threads not resumed within kStopResumeAttempts tries
    int nPolls;           // polls that found a thread still running
    bool bEnded;          // every thread has ended
};

// Resumes each thread, asks each one running to quit, then polls until none runs or
// kThreadStopWaitMs have passed since the first request, asking again each one still running at
// every poll. Never terminates a thread and releases nothing.
ThreadStopResult StopThreads(cThreadStopper& threads);
