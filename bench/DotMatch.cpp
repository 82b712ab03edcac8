// The comparisons of read-back dots with the dots a blit or a text should have left.
#include "bench/DotMatch.h"

namespace {

// Counts how many dots read back from a target show the colour they should. MatchDraws replays the
// expected draws in order to learn which one shows last at each place, then compares; MatchInk
// compares only the dots on which two renders agree. Input whose sizes do not fit is left
// uncompared, so its counts stay 0 and Whole() gives false.
constexpr uint32_t kColour = 0xFFFFFF;

bool SameColour(uint32_t a, uint32_t b)
{
    return ((a ^ b) & kColour) == 0;
}

bool Inside(const DotRect& rect, int x, int y)
{
    return x >= rect.x && y >= rect.y && x < rect.x + rect.w && y < rect.y + rect.h;
}

size_t IndexIn(const DotRect& rect, int x, int y)
{
    return static_cast<size_t>(y - rect.y) * static_cast<size_t>(rect.w) + static_cast<size_t>(x - rect.x);
}

bool Complete(const DotRect& rect)
{
    // Negative sides are refused before the casts, which would turn them into huge sizes.
    return rect.w >= 0 && rect.h >= 0 && rect.dots.size() == static_cast<size_t>(rect.w) * static_cast<size_t>(rect.h);
}

} // namespace

bool SourceShows(uint32_t dot, int key, uint32_t colourKey)
{
    switch (key) {
    case KEY_ALPHA: return (dot >> 24) != 0;
    case KEY_COLOUR: return !SameColour(dot, colourKey);
    default: return true;
    }
}

int MirroredColumn(int column, int firstColumn, int cellWidth)
{
    if (cellWidth <= 0)
        return column;
    // Integer division finds the cell's first column: with cells of 32, firstColumn 40 gives 32,
    // and column 40 becomes 64 + 32 - 1 - 40 = 55.
    const int cellStart = firstColumn / cellWidth * cellWidth;
    return 2 * cellStart + cellWidth - 1 - column;
}

std::vector<DotMatch> MatchDraws(const std::vector<ExpectedDraw>& draws, const DotRect& drawn)
{
    std::vector<DotMatch> matches(draws.size());
    if (!Complete(drawn))
        return matches;
    // The draw that last showed a dot at each place of `drawn`, and the colour it showed.
    std::vector<int> owner(drawn.dots.size(), -1);
    std::vector<uint32_t> colour(drawn.dots.size(), 0);
    for (size_t n = 0; n < draws.size(); ++n) {
        const DotRect& expected = draws[n].expected;
        // A skipped draw also covers nothing, so the draws below it keep their dots.
        if (!Complete(expected) || draws[n].shown.size() != expected.dots.size())
            continue;
        for (int y = expected.y; y < expected.y + expected.h; ++y)
            for (int x = expected.x; x < expected.x + expected.w; ++x) {
                const size_t from = IndexIn(expected, x, y);
                // A left-out dot keeps the earlier draw as its owner. Inside must pass before
                // drawn is indexed, because IndexIn checks no bounds.
                if (!draws[n].shown[from] || !Inside(drawn, x, y))
                    continue;
                owner[IndexIn(drawn, x, y)] = static_cast<int>(n);
                colour[IndexIn(drawn, x, y)] = expected.dots[from];
            }
    }
    for (size_t i = 0; i < owner.size(); ++i) {
        if (owner[i] < 0)
            continue;
        DotMatch& match = matches[static_cast<size_t>(owner[i])];
        ++match.nCompared;
        match.nMatched += SameColour(colour[i], drawn.dots[i]);
    }
    return matches;
}

DotMatch MatchInk(const std::vector<uint32_t>& overFirst, const std::vector<uint32_t>& overSecond,
                  const std::vector<uint32_t>& drawn)
{
    DotMatch match;
    if (overFirst.size() != overSecond.size() || overFirst.size() != drawn.size())
        return match;
    for (size_t i = 0; i < drawn.size(); ++i) {
        // Where the renders differ the background shows through, so the dot says nothing about the
        // ink.
        if (!SameColour(overFirst[i], overSecond[i]))
            continue;
        ++match.nCompared;
        match.nMatched += SameColour(overFirst[i], drawn[i]);
    }
    return match;
}
