// The thread object: one worker thread that runs its own message loop and ends on WM_QUIT.
#pragma once

#include <cstdint>

#include <windows.h>

// Owns at most one worker thread. Every method is called from the thread that owns the object
// (the game's main thread, or a frame-loop thread starting a sub-loop); no locks are taken.
// The worker learns of a stop only through WM_QUIT in its message queue.
class cThread {
public:
    // The C run-time's thread signature: one pointer argument, unsigned result.
    using Procedure = unsigned(__stdcall*)(void* lpArg);

    cThread() = default;
    ~cThread();  // stops a thread that still runs (Exit)
    cThread(const cThread&) = delete;
    cThread& operator=(const cThread&) = delete;

    // Starts procedure(lpArg) at once. Gives 1, or 0 when the thread cannot be created (or this
    // object's previous thread still runs: it must be stopped or waited for first).
    int Start(Procedure procedure, void* lpArg);
    // Waits, polling every 1 ms, until the thread has ended; then releases its handle.
    void Wait();
    // Suspend/resume by one step. True when there is no thread or the call did not fail.
    int Suspend();
    int Resume();
    // Resumes the thread, posts WM_QUIT every 1 ms until it ends, and terminates it without
    // clean-up when it has not ended after about 200 ms. Does nothing when there is no thread.
    void Exit();

    // The id to post messages to; kept after the thread ended (0 before the first start).
    std::uint32_t GetThreadID() const { return m_nThreadId; }
    // True from a successful Start until Wait or Exit released the thread.
    bool HasThread() const { return m_hThread != nullptr; }
    // The handle to wait on (signalled when the thread has ended); null when HasThread is false.
    // It stays owned by this object.
    HANDLE GetThreadHandle() const { return m_hThread; }

private:
    void CloseThreadHandle();

    std::uint32_t m_nThreadId = 0;
    HANDLE m_hThread = nullptr;
};
