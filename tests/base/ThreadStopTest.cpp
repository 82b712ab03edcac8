// The stop policy on scripted threads: resumed first, asked again at every poll while they run,
// waited for past any short limit and given up only after kThreadStopWaitMs, never cut off.
#include "base/ThreadStop.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// Threads that fail their first resumes and end after a number of quit requests (or never); a
// clock that one poll moves by 1 ms.
class cScriptedThreads : public cThreadStopper {
public:
    struct Thread {
        int nResumeFailures = 0;    // < 0: every resume fails
        int nEndsAfterPosts = 1;    // < 0: ignores WM_QUIT; 0: already gone
        int nResumes = 0, nPosts = 0;
    };
    std::vector<Thread> threads;
    std::uint64_t nNow = 5000;
    int nPolls = 0;
    std::string events;  // R resume, Q quit, P poll, in order

    std::size_t Count() const override { return threads.size(); }
    bool Resume(std::size_t i) override
    {
        events += 'R';
        Thread& thread = threads[i];
        ++thread.nResumes;
        return thread.nResumeFailures >= 0 && thread.nResumes > thread.nResumeFailures;
    }
    void PostQuit(std::size_t i) override
    {
        events += 'Q';
        ++threads[i].nPosts;
    }
    bool IsRunning(std::size_t i) override
    {
        const Thread& thread = threads[i];
        return thread.nEndsAfterPosts < 0 || thread.nPosts < thread.nEndsAfterPosts;
    }
    void Poll() override
    {
        events += 'P';
        ++nPolls;
        ++nNow;
    }
    std::uint64_t NowMs() override { return nNow; }
};

} // namespace

TEST_CASE("StopThreads waits for a thread until it has ended by itself, however long it ignores WM_QUIT")
{
    struct Case {
        std::string name;
        int nEndsAfterPosts;
        bool bEnded;
        int nPolls;
    };
    const Case cases[] = {
        {"already gone", 0, true, 0},
        {"quits at the first request", 1, true, 1},
        {"quits at the fifth request", 5, true, 5},
        {"ignores WM_QUIT for 500 ms, far past the old forced end at 200", 500, true, 500},
        {"ends on the last poll of the wait", int(kThreadStopWaitMs), true, int(kThreadStopWaitMs)},
        {"never ends: given up after the wait, still running", -1, false, int(kThreadStopWaitMs)},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cScriptedThreads script;
        script.threads.resize(1);
        script.threads[0].nEndsAfterPosts = c.nEndsAfterPosts;
        const ThreadStopResult result = StopThreads(script);
        CHECK(result.bEnded == c.bEnded);
        CHECK(result.nResumeFailures == 0);
        CHECK(result.nPolls == c.nPolls);
        CHECK(script.nPolls == c.nPolls);
        // One request at first and one more after every poll that found it running.
        CHECK(script.threads[0].nPosts == c.nPolls + (c.bEnded ? 0 : 1));
        CHECK(script.events.substr(0, 1) == "R");  // a suspended thread runs before it is asked
    }
}

TEST_CASE("StopThreads resumes every thread before it asks any, and asks only those still running")
{
    cScriptedThreads script;
    script.threads.resize(3);
    script.threads[0].nEndsAfterPosts = 1;
    script.threads[1].nEndsAfterPosts = 30;
    script.threads[2].nEndsAfterPosts = 0;
    const ThreadStopResult result = StopThreads(script);
    CHECK(result.bEnded);
    CHECK(script.events.substr(0, 5) == "RRRQQ");
    CHECK(script.threads[0].nPosts == 1);
    CHECK(script.threads[1].nPosts == 30);
    CHECK(script.threads[2].nPosts == 0);
    CHECK(result.nPolls == 30);
}

TEST_CASE("StopThreads gives up resuming after a bounded number of tries and still asks and waits")
{
    struct Case {
        std::string name;
        int nResumeFailures;
        int nFailed;
        int nAttempts;
    };
    const Case cases[] = {
        {"resumes on the third try", 2, 0, 3},
        {"resumes on the last try", kStopResumeAttempts - 1, 0, kStopResumeAttempts},
        {"every resume fails", -1, 1, kStopResumeAttempts},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cScriptedThreads script;
        script.threads.resize(1);
        script.threads[0].nResumeFailures = c.nResumeFailures;
        script.threads[0].nEndsAfterPosts = 3;
        const ThreadStopResult result = StopThreads(script);
        CHECK(result.nResumeFailures == c.nFailed);
        CHECK(script.threads[0].nResumes == c.nAttempts);
        CHECK(result.bEnded);
        CHECK(script.threads[0].nPosts == 3);
        // A poll after each failed try, then the three of the wait.
        CHECK(script.nPolls == c.nAttempts - (c.nFailed ? 0 : 1) + 3);
    }
}
