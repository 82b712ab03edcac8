// The judgement of the frame-rate test, on watches made up in memory: a game paced at 60 passes,
// also where the machine stalls it and the watching thread now and then; one paced at 40 or 50,
// on a 60th-of-a-second grid or on its own, fails; too few frames watched whole tell nothing.
#include "tests/support/FramePacing.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using frame_pacing::Wake;

constexpr double kWatchMs = 6000;  // as long as the program test watches at least
constexpr double kSleepMs = 1.06;  // a sleep of 1 ms on a quiet machine
constexpr double kDrawMs = 2;      // the least time a frame takes to draw

// A time when the machine gives no processor to either thread, ms.
struct Stall {
    double from, to;
};

bool Within(double at, const Stall& stall) { return at >= stall.from && at < stall.to; }

// Where a thread that wants to run at `at` runs: at the end of a stall it falls in.
double Held(double at, const std::vector<Stall>& stalls)
{
    for (const Stall& stall : stalls)
        if (Within(at, stall))
            return stall.to;
    return at;
}

// The frame that the game means to start at `at`, by its pacing, for the frames 0, 1, 2...
using Pacing = std::function<double(int frame)>;

// Frames on a grid of `frameMs`, in `onOf` of every `every` slots (5 of 6: four frames take one
// slot, the fifth two); the frame clock counts whole milliseconds, so a frame due at 16.7 ms
// starts in the 17th.
Pacing Grid(double frameMs, int onOf = 1, int every = 1)
{
    return [=](int frame) {
        const int slot = frame / onOf * every + frame % onOf;
        return std::ceil(slot * frameMs) + 0.2;
    };
}

// The frames' starts: as the pacing means them, held by the stalls, never two closer than a draw.
std::vector<double> FrameStarts(const Pacing& pacing, const std::vector<Stall>& stalls)
{
    std::vector<double> starts;
    for (int frame = 0;; ++frame) {
        double at = pacing(frame);
        if (!starts.empty())
            at = std::max(at, starts.back() + kDrawMs);
        at = Held(at, stalls);
        if (at >= kWatchMs)
            return starts;
        starts.push_back(at);
    }
}

// The watching thread's wakes: a sleep of kSleepMs, or until a stall ends, and then until a late
// spell of its own ends (a thread of the watch alone held back, the game's going on).
std::vector<Wake> WatchOf(const std::vector<double>& starts, const std::vector<Stall>& stalls,
                          const std::vector<Stall>& watchLate)
{
    std::vector<Wake> wakes;
    for (double at = 0; at < kWatchMs;) {
        double wake = Held(Held(at + kSleepMs, stalls), watchLate);
        const auto frames = std::upper_bound(starts.begin(), starts.end(), wake) - starts.begin();
        wakes.push_back({wake, wake - at, int64_t(frames)});
        at = wake;
    }
    return wakes;
}

// A stall of `ms` every `everyMs`, from 100 ms on.
std::vector<Stall> Stalls(double ms, double everyMs)
{
    std::vector<Stall> stalls;
    for (double at = 100; at < kWatchMs; at += everyMs)
        stalls.push_back({at, at + ms});
    return stalls;
}

struct Case {
    const char* name;
    Pacing pacing;
    std::vector<Stall> stalls;     // of the whole machine
    std::vector<Stall> watchLate;  // of the watching thread alone
    bool bJudged;
    bool bPaced;
};

} // namespace

TEST_CASE("the pacing judgement passes 60 a second and fails 40 and 50, however the machine holds the frames back")
{
    const double sixtieth = 1000.0 / 60;
    const Case cases[] = {
        {"60, on a quiet machine", Grid(sixtieth), {}, {}, true, true},
        {"60 in frames of 16 or 17 ms, each from the end of the last wait", Grid(16.5), {}, {}, true, true},
        {"60, the machine stalling 40 ms every second, the frames caught up after", Grid(sixtieth), Stalls(40, 1000), {},
         true, true},
        {"60, the machine stalling 40 ms every 250 ms, the frames caught up after", Grid(sixtieth), Stalls(40, 250), {},
         true, true},
        {"60, the machine stalling 10 ms every 500 ms", Grid(sixtieth), Stalls(10, 500), {}, true, true},
        {"60, the watch alone held 30 ms every 500 ms", Grid(sixtieth), {}, Stalls(30, 500), true, true},
        {"40 on the 60th grid: one frame of a 60th, one of two", Grid(sixtieth, 2, 3), {}, {}, true, false},
        {"50 on the 60th grid: four frames of a 60th, one of two", Grid(sixtieth, 5, 6), {}, {}, true, false},
        {"50 in frames of 20 ms", Grid(20), {}, {}, true, false},
        {"40 in frames of 25 ms", Grid(25), {}, {}, true, false},
        {"30 in frames of two 60ths", Grid(2 * sixtieth), {}, {}, true, false},
        {"no pacing: each frame as soon as the last one is drawn", Grid(kDrawMs), {}, {}, true, false},
        {"50 on the 60th grid, the machine stalling 10 ms every 500 ms", Grid(sixtieth, 5, 6), Stalls(10, 500), {},
         true, false},
        {"40 on the 60th grid, the watch alone held 30 ms every second", Grid(sixtieth, 2, 3), {}, Stalls(30, 1000), true,
         false},
        {"60, the machine stalling 20 ms every 40 ms: too few frames watched whole", Grid(sixtieth), Stalls(20, 40), {},
         false, false},
        {"60, the machine stalling 5 ms every 100 ms: too few frames watched whole", Grid(sixtieth), Stalls(5, 100), {},
         false, false},
        {"60, the watch alone held 2.5 ms at every wake", Grid(sixtieth), {}, Stalls(2.5, 3.5), false, false},
        {"40 in frames of 25 ms, the watch held 20 ms of every 50: most frames unwatched", Grid(25), {}, Stalls(20, 50),
         false, false},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        const std::vector<Wake> wakes = WatchOf(FrameStarts(c.pacing, c.stalls), c.stalls, c.watchLate);
        const frame_pacing::Verdict verdict = frame_pacing::JudgePacing(wakes);
        CAPTURE(verdict.Describe());
        CHECK(verdict.bJudged == c.bJudged);
        CHECK(verdict.bPaced == c.bPaced);
    }
}
