// Whether a program paces its frames at 60 a second, judged from what a thread of the test saw
// while it slept 1 ms again and again and read the program's frame count on each wake: pure, so
// that watches made up in memory show what the judgement passes and fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace frame_pacing {

// One wake of the watching thread, in the order they came.
struct Wake {
    double at;       // when its sleep of 1 ms ended, ms on a clock of the caller's
    double slept;    // how long that sleep took, ms
    int64_t frames;  // the program's count of frames, read right after the wake
};

// A wake that came on time: its sleep of 1 ms took at most this long. The machine gave the
// watching thread the processor as soon as it asked, so it likely gave the program's frame wait,
// also a thread waking from short sleeps, the processor as promptly.
constexpr double kPromptWakeMs = 2.0;

// A frame watched whole: its start and the next one's were both seen (the count went up by one
// each time), and every wake from this long before its start to the next one's start came on
// time. The margin leaves out the frames right after a stall of the machine, which a pacing that
// keeps to its schedule starts early to catch up.
constexpr double kSettleMs = 50.0;

// A frame on time: from its start to the next one's, a 60th of a second as near as the watch
// sees it (the program's frame clock counts whole milliseconds; a start is placed within half a
// wake's sleep).
constexpr double kOnTimeLeastMs = 15.0;
constexpr double kOnTimeMostMs = 18.5;

// What is needed to tell: two seconds' worth of frames watched whole, and half of the frames of
// the watch. A machine so busy that its waiting threads often wake late also holds the game's
// frames back where this thread happened to wake on time (a frame of the game needs far more of
// the processor, and the display server too), so there the share says nothing of the pacing: under
// a load of 12 to 35 on 8 cores, a thirtieth to a third of the frames were watched whole, and from 3
// in 10 to 8 in 10 of those of a game paced at 60 were on time.
constexpr size_t kLeastWatched = 120;
constexpr double kLeastWatchedShare = 0.5;

// Paced at 60: of the frames watched whole, this share on time at least. A pacing at 50 frames a
// second on a 60th-of-a-second grid (four frames on time, then one of two 60ths) has 4 in 5 on
// time, one at 40 (one on time, one of two 60ths) 1 in 2, one on its own grid of 20 or 25 ms none.
constexpr double kOnTimeShare = 0.9;

// The time from each frame's start to the next one's, for the frames watched whole (ms).
std::vector<double> WatchedFrameTimes(const std::vector<Wake>& wakes);

struct Verdict {
    size_t frames = 0;     // frames the watch lasted
    size_t watched = 0;    // frames watched whole
    size_t onTime = 0;     // those of them on time
    bool bJudged = false;  // enough of them watched to tell
    bool bPaced = false;   // judged, and the share on time held

    // "N of M frames watched whole (of F) on time", for the output.
    std::string Describe() const;
};

Verdict JudgePacing(const std::vector<Wake>& wakes);

}  // namespace frame_pacing
