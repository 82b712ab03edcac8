// The stop protocol of a thread object: resume it, ask it to quit, and force it down in the end.
#pragma once

// What the protocol does to one thread. The thread object gives the system calls; tests give a
// script. Every call comes from the thread that stops the other one.
class cThreadStopper {
public:
    virtual ~cThreadStopper() = default;
    virtual bool Resume() = 0;     // false when the resume call failed
    virtual void PostQuit() = 0;   // posts WM_QUIT to the thread's queue
    virtual bool IsRunning() = 0;  // a wait with a 0 timeout timed out
    virtual void Sleep1() = 0;     // sleeps 1 ms
    virtual void Terminate() = 0;  // ends the thread without clean-up
    virtual void Close() = 0;      // releases the thread's handle
};

// A thread that cannot be resumed (a failing resume call) is given this many tries, 1 ms apart;
// the quit message and the forced end still follow.
constexpr int kStopResumeAttempts = 10;
// Polls, 1 ms apart, before a thread that ignores WM_QUIT is terminated.
constexpr int kStopPollsBeforeTerminate = 200;

struct ThreadStopResult {
    bool bResumed;
    int nResumeAttempts;
    int nPolls;        // polls that found the thread still running
    bool bTerminated;  // the thread was forced down
};

// Resumes the thread, posts WM_QUIT and polls every 1 ms, posting WM_QUIT again each time; from
// the 200th poll on terminates it on every poll until it has ended; then closes its handle.
ThreadStopResult StopThread(cThreadStopper& thread);
