// Thread stop protocol on a scripted thread: resume first, re-posted quits, the forced end, bounds.
#include "common/ThreadStop.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// A thread that fails its first resumes, then ends after some polls or after some terminations.
class cScriptedThread : public cThreadStopper {
public:
    // The first three fields script the thread's behaviour and are set before StopThread runs; the
    // counters after them record what it did.
    int nResumeFailures = 0;  // < 0: every resume fails
    int nEndsAfterPolls = -1;  // < 0: ignores WM_QUIT
    int nEndsAfterTerminates = 1;

    int nResumes = 0, nPosts = 0, nSleeps = 0, nTerminates = 0, nCloses = 0, nChecksAfterClose = 0;
    std::string firstEvents;  // the first few calls, in order

    bool Resume() override
    {
        Note('R');
        ++nResumes;
        // The counter is raised first, so 2 failures make calls one and two fail and the third
        // succeed; a negative value never succeeds.
        return nResumeFailures >= 0 && nResumes > nResumeFailures;
    }
    void PostQuit() override
    {
        Note('Q');
        ++nPosts;
    }
    bool IsRunning() override
    {
        // Counts queries made after Close, when the thread must no longer be touched.
        if (nCloses)
            ++nChecksAfterClose;
        // The first quit request precedes the polling and is taken off. With 0 scripted polls the
        // thread is therefore gone at the first check after that request.
        const int nPolls = nPosts - 1;  // every poll posts once more
        if (nEndsAfterPolls >= 0 && nPolls >= nEndsAfterPolls)
            return false;
        return nTerminates < nEndsAfterTerminates;
    }
    void Sleep1() override { ++nSleeps; }
    // Terminating only raises a count; IsRunning keeps answering true until the scripted number is
    // reached, which models a thread that doesn't end at once.
    void Terminate() override { ++nTerminates; }
    void Close() override
    {
        Note('C');
        ++nCloses;
    }

private:
    void Note(char c)
    {
        // Four letters are enough to check the opening order, and the cap keeps some 200 polls
        // from filling the string.
        if (firstEvents.size() < 4)
            firstEvents += c;
    }
};

} // namespace

TEST_CASE("StopThread asks first, re-posts WM_QUIT every poll and forces the end at poll 200")
{
    struct Case {
        const char* name;
        int nEndsAfterPolls;
        int nEndsAfterTerminates;
        int nPolls;
        int nTerminates;
    };
    // Termination starts at poll 200 and is repeated on each later poll, so a thread that needs
    // three ends at poll 202. One that quits at poll 199 is never terminated.
    const Case cases[] = {
        {"already gone", 0, 1, 0, 0},
        {"quits after 5 polls", 5, 1, 5, 0},
        {"quits on the last poll before the forced end", 199, 1, 199, 0},
        {"ignores WM_QUIT, ends on the first termination", -1, 1, 200, 1},
        {"ignores WM_QUIT, ends on the third termination", -1, 3, 202, 3},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cScriptedThread thread;
        thread.nEndsAfterPolls = c.nEndsAfterPolls;
        thread.nEndsAfterTerminates = c.nEndsAfterTerminates;
        const ThreadStopResult result = StopThread(thread);
        CHECK(result.bResumed);
        CHECK(result.nResumeAttempts == 1);
        CHECK(result.nPolls == c.nPolls);
        CHECK(result.bTerminated == (c.nTerminates > 0));
        CHECK(thread.nTerminates == c.nTerminates);
        // One request goes out before the polling and one more with each poll.
        CHECK(thread.nPosts == 1 + c.nPolls);
        CHECK(thread.nSleeps == c.nPolls);
        CHECK(thread.nCloses == 1);
        CHECK(thread.nChecksAfterClose == 0);
        CHECK(thread.firstEvents.substr(0, 2) == "RQ");  // a suspended thread runs before it is asked
    }
}

TEST_CASE("StopThread gives up resuming after a bounded number of tries and still ends the thread")
{
    struct Case {
        const char* name;
        int nResumeFailures;
        bool bResumed;
        int nAttempts;
    };
    // One failure short of the limit succeeds on the final try. A thread that never resumes uses
    // the same number of tries, so only bResumed tells the two apart.
    const Case cases[] = {
        {"resumes on the third try", 2, true, 3},
        {"resumes on the last try", kStopResumeAttempts - 1, true, kStopResumeAttempts},
        {"every resume fails", -1, false, kStopResumeAttempts},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cScriptedThread thread;
        thread.nResumeFailures = c.nResumeFailures;
        thread.nEndsAfterTerminates = 1;
        const ThreadStopResult result = StopThread(thread);
        CHECK(result.bResumed == c.bResumed);
        CHECK(result.nResumeAttempts == c.nAttempts);
        CHECK(thread.nResumes == c.nAttempts);
        // A failed try is followed by a sleep, a successful one is not: resuming on the third try
        // adds 3 - 1 = 2 sleeps to those of the polls.
        CHECK(thread.nSleeps == kStopPollsBeforeTerminate + c.nAttempts - (c.bResumed ? 1 : 0));  // 1 ms between tries
        // The thread ignores the quit requests here, so it is ended by force whether or not it was
        // resumed.
        CHECK(result.bTerminated);
        CHECK(thread.nCloses == 1);
    }
}
