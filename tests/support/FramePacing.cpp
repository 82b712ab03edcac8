// Whether a program paces its frames at 60 a second, from a watching thread's wakes.
#include "tests/support/FramePacing.h"

#include <algorithm>

namespace frame_pacing {

namespace {

// A frame's start as the wakes place it: between the last wake that read the count before it and
// the first that read its own (the middle of the two), and the index of that first wake.
struct Start {
    double at;
    int64_t frames;
    size_t wake;
};

std::vector<Start> Starts(const std::vector<Wake>& wakes)
{
    std::vector<Start> starts;
    for (size_t i = 1; i < wakes.size(); ++i)
        if (wakes[i].frames != wakes[i - 1].frames)
            starts.push_back({(wakes[i - 1].at + wakes[i].at) / 2, wakes[i].frames, i});
    return starts;
}

// For each wake, since when the wakes have come on time up to it: the end of the last late one
// (the wake itself when it is late), or the watch's first wake when none was late.
std::vector<double> PromptSince(const std::vector<Wake>& wakes)
{
    std::vector<double> since;
    since.reserve(wakes.size());
    double last = wakes.empty() ? 0 : wakes.front().at;
    for (const Wake& wake : wakes) {
        if (wake.slept > kPromptWakeMs)
            last = wake.at;
        since.push_back(last);
    }
    return since;
}

bool OnTime(double frameMs) { return frameMs >= kOnTimeLeastMs && frameMs <= kOnTimeMostMs; }

}  // namespace

std::vector<double> WatchedFrameTimes(const std::vector<Wake>& wakes)
{
    const std::vector<Start> starts = Starts(wakes);
    const std::vector<double> since = PromptSince(wakes);
    std::vector<double> times;
    for (size_t k = 1; k < starts.size(); ++k) {
        const Start& start = starts[k - 1];
        const Start& next = starts[k];
        if (next.frames != start.frames + 1 || since[next.wake] > start.at - kSettleMs)
            continue;
        times.push_back(next.at - start.at);
    }
    return times;
}

Verdict JudgePacing(const std::vector<Wake>& wakes)
{
    const std::vector<double> times = WatchedFrameTimes(wakes);
    Verdict verdict;
    verdict.frames = wakes.empty() ? 0 : size_t(wakes.back().frames - wakes.front().frames);
    verdict.watched = times.size();
    verdict.onTime = size_t(std::count_if(times.begin(), times.end(), OnTime));
    verdict.bJudged = verdict.watched >= kLeastWatched && double(verdict.watched) >= kLeastWatchedShare * double(verdict.frames);
    verdict.bPaced = verdict.bJudged && double(verdict.onTime) >= kOnTimeShare * double(verdict.watched);
    return verdict;
}

std::string Verdict::Describe() const
{
    return std::to_string(onTime) + " of " + std::to_string(watched) + " frames watched whole (of " +
           std::to_string(frames) + ") on time";
}

}  // namespace frame_pacing
