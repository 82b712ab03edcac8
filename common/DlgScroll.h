// Scroll arithmetic of dialogs: built-in bar positions by scroll code, and edge auto-scrolling
// while the user drags past the view. No window system calls.
#pragma once

// Scroll codes (the Win32 SB_ values).
enum : int {
    kSbLineUp = 0, kSbLineDown = 1, kSbPageUp = 2, kSbPageDown = 3,
    kSbThumbPosition = 4, kSbThumbTrack = 5, kSbTop = 6, kSbBottom = 7,
};

// The position asked for by a scroll code before the system clamps it into the range.
int ScrollTarget(int code, int pos, int page, int minimum, int maximum, int trackPos);

// Dots beyond the view at which every call scrolls; nearer than that a scroll waits for
// kAutoScrollWait calls beyond the edge.
constexpr int kAutoScrollFar = 32;
constexpr int kAutoScrollWait = 8;

// Calls made while the point lay beyond each edge since that edge last scrolled.
struct AutoScrollCounters {
    int m_nLeft = 0, m_nRight = 0, m_nTop = 0, m_nBottom = 0;
};

// One call of auto-scrolling for a point (x, y) in view coordinates and a view of width x height:
// gives the steps to make along x and y (-1, 0 or +1) and updates the counters.
struct AutoScrollSteps {
    int dx = 0, dy = 0;
};
AutoScrollSteps AutoScrollStep(int x, int y, int width, int height, AutoScrollCounters& counters);
