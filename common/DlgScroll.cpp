// Built-in bar positions and edge auto-scrolling.
#include "common/DlgScroll.h"

// The result may lie outside minimum..maximum: at pos 0, kSbLineUp gives -1.
int ScrollTarget(int code, int pos, int page, int minimum, int maximum, int trackPos)
{
    switch (code) {
    case kSbLineUp: return pos - 1;
    case kSbLineDown: return pos + 1;
    case kSbPageUp: return pos - page;
    case kSbPageDown: return pos + page;
    case kSbThumbTrack: return trackPos;
    case kSbTop: return minimum;
    case kSbBottom: return maximum;
    // kSbThumbPosition lands here too and keeps pos; only kSbThumbTrack uses trackPos.
    default: return pos;
    }
}

namespace {
// Counts one call beyond an edge and tells whether to scroll now.
bool EdgeStep(int beyond, int& counter)
{
    // Back inside the edge the count is kept, so separate excursions add up.
    if (beyond <= 0)
        return false;
    ++counter;
    // At 5 dots beyond, seven calls only count and the eighth scrolls; at 33 dots the first call
    // scrolls.
    if (beyond > kAutoScrollFar || counter >= kAutoScrollWait) {
        counter = 0;
        return true;
    }
    return false;
}
}

AutoScrollSteps AutoScrollStep(int x, int y, int width, int height, AutoScrollCounters& counters)
{
    AutoScrollSteps steps;
    if (EdgeStep(-x, counters.m_nLeft))
        steps.dx = -1;
    // The last dot inside is width - 1, so x == width is already 1 beyond.
    if (EdgeStep(x - width + 1, counters.m_nRight))
        steps.dx = 1;
    if (EdgeStep(-y, counters.m_nTop))
        steps.dy = -1;
    if (EdgeStep(y - height + 1, counters.m_nBottom))
        steps.dy = 1;
    return steps;
}
