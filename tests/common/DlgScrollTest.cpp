// Scroll targets by code and edge auto-scrolling counters.
#include "common/DlgScroll.h"

#include <doctest/doctest.h>

// Checks scroll arithmetic that needs no window: ScrollTarget turns a scroll code into a position,
// and AutoScrollStep turns a pointer position and a view size into one step per axis.
// AutoScrollStep keeps its progress in counters that the caller owns, so the number and order of
// calls within a test decide the results.
TEST_CASE("scroll targets by code")
{
    struct Case {
        int code, expected;
    } cases[] = {
        {kSbLineUp, 9}, {kSbLineDown, 11}, {kSbPageUp, 5}, {kSbPageDown, 15}, {kSbThumbTrack, 33},
        {kSbTop, 0}, {kSbBottom, 100}, {kSbThumbPosition, 10}, {8, 10},
    };
    for (const Case& c : cases) {
        CAPTURE(c.code);
        // From position 10 with page 5, page down gives 15 and page up 5. Thumb tracking takes the
        // 33, while kSbThumbPosition and code 8 leave 10.
        CHECK(ScrollTarget(c.code, 10, 5, 0, 100, 33) == c.expected);
    }
}

TEST_CASE("dragging far beyond an edge scrolls every call, near it every 8th call")
{
    AutoScrollCounters counters;
    for (int call = 0; call < 3; ++call) {
        AutoScrollSteps distant = AutoScrollStep(-40, 50, 100, 100, counters);
        CHECK(distant.dx == -1);
        CHECK(distant.dy == 0);
    }
    int steps = 0;
    for (int call = 1; call <= 16; ++call) {
        // Calls 8 and 16 step, hence two. The distant calls used the same counters and left no
        // partial count.
        AutoScrollSteps nearby = AutoScrollStep(-10, 50, 100, 100, counters);
        if (nearby.dx) {
            ++steps;
            CHECK(call % 8 == 0);
        }
    }
    CHECK(steps == 2);
}

TEST_CASE("each edge keeps its own counter; inside the view nothing moves")
{
    AutoScrollCounters counters;
    CHECK(AutoScrollStep(50, 50, 100, 100, counters).dx == 0);
    for (int i = 0; i < 7; ++i)
        AutoScrollStep(100, 100, 100, 100, counters);  // 1 dot beyond right and bottom
    AutoScrollSteps s = AutoScrollStep(100, 100, 100, 100, counters);
    CHECK(s.dx == 1);
    CHECK(s.dy == 1);
    // The step on the eighth call also put the counter back to 0.
    CHECK(counters.m_nRight == 0);
    // Counters are not reset by coming back inside.
    AutoScrollStep(-1, 50, 100, 100, counters);
    AutoScrollStep(50, 50, 100, 100, counters);
    CHECK(counters.m_nLeft == 1);
    CHECK(AutoScrollStep(99, 99, 100, 100, counters).dx == 0);
    // The top counter is untouched until here, so a step on the first call shows that 33 dots out
    // already counts as far.
    CHECK(AutoScrollStep(50, -33, 100, 100, counters).dy == -1);
}
