// Threaded loads: one piece of reading runs on a worker thread while the thread that asked for
// it waits with its message queue served. Both programs load their stages this way.
#pragma once

#include "common/Thread.h"

#include <atomic>
#include <functional>

// What the waiting thread does with posted messages while it waits.
enum class LoadWaitQueue {
    Keep,      // they stay queued for the caller's own loop; only WM_QUIT is taken out
    Dispatch,  // they are translated and dispatched as they arrive (the game keeps its window alive)
};

enum class ThreadedLoadOutcome {
    Finished,    // the work ran to its end
    Quit,        // WM_QUIT came during the wait; the work was told, waited for, and WM_QUIT posted again
    NotStarted,  // the worker thread could not be created
};

// The work of a load: runs on the worker thread. `cancel` turns non-zero when the waiting thread
// received WM_QUIT: the result will be thrown away, and the work may stop early. The work is never
// cut off, so a file being read is always closed.
using LoadWork = std::function<void(const std::atomic<int>& cancel)>;

// The right to run one threaded load. A process runs one load at a time: a message dispatched
// (or a message box shown) while a load is under way may ask for a second one, and that one is
// refused. The caller takes the slot before it touches anything of the load and keeps it until
// it has used the result. Called on the thread that owns `thread`.
class cThreadedLoadSlot {
public:
    explicit cThreadedLoadSlot(cThread& thread);
    ~cThreadedLoadSlot();
    cThreadedLoadSlot(const cThreadedLoadSlot&) = delete;
    cThreadedLoadSlot& operator=(const cThreadedLoadSlot&) = delete;

    // False when another load runs (or the thread object still holds a thread): do nothing then.
    bool Taken() const { return m_bTaken; }

    // Starts `work` on the thread and waits for its end without spinning: the waiting thread
    // sleeps in MsgWaitForMultipleObjects, waking for the thread's end and for messages (posted
    // ones by `queue`; messages sent from other threads are always delivered). The thread's
    // handle is released before it returns. Only on a taken slot.
    ThreadedLoadOutcome Run(LoadWaitQueue queue, const LoadWork& work);

private:
    cThread& m_Thread;
    bool m_bTaken;
};
