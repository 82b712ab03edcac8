// cHitCells: the objects of one list sorted by the cells of the stage that their boxes cover, so
// that a hit test meets only the objects near a box instead of every object of the list. Small
// and called in the hit tests' inner loops: defined here, inline.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// An inclusive rectangle in grid dots.
struct HitCellBox {
    double left, top, right, bottom;
};

// Built from the boxes of a list at one moment; a box that moves afterwards needs a new Build.
// Near never misses an object whose box overlaps the asked one (inclusive edges, as the hit tests
// compare them), whatever the sizes and positions: objects of boxes that are very large, inverted
// or far outside any stage are met by every query. It may name objects that do not overlap: the
// caller tests each pair as before.
class cHitCells {
public:
    // Side of a cell in dots: two cells across a character's 32-dot body at most.
    static constexpr double kCellDots = 64;
    // A box spanning more cells than this on a side is met by every query (a query box of that
    // size meets every object).
    static constexpr int kMaxCellsPerSide = 8;

    // Forgets the objects before and takes those of the boxes, numbered in their order (0, 1, …).
    void Build(const std::vector<HitCellBox>& boxes);
    // Fills numbers with the numbers, ascending and each once, of the objects whose cells meet
    // those of box.
    void Near(const HitCellBox& box, std::vector<int>& numbers) const;
    // The cell of a coordinate on one side: floor(dots / kCellDots), by integer arithmetic, for
    // coordinates within a stage's reach (Finite), where std::floor costs far more.
    static int64_t CellOf(double dots);

private:
    struct Entry {
        int64_t cell;
        int number;
    };
    // The cells a box covers on each side; false for a box met by every query.
    struct CellSpan {
        int64_t left, top, right, bottom;
    };
    // Coordinates beyond this many dots (or not numbers at all) are no place in a stage.
    static constexpr double kFarDots = 1e9;
    static bool Finite(double value) { return value > -kFarDots && value < kFarDots; }
    static bool SpanOf(const HitCellBox& box, CellSpan& span);
    static int64_t CellKey(int64_t x, int64_t y) { return y * 4294967296 + x; }

    std::vector<Entry> m_vEntries;       // by cell, then number
    std::vector<int> m_vEverywhere;      // numbers met by every query
    int m_nCount = 0;                    // objects built from
};

inline int64_t cHitCells::CellOf(double dots)
{
    // Dividing by a power of two is exact, and the conversion truncates towards zero: one step
    // down makes the floor of a negative quotient with a fraction.
    const double quotient = dots / kCellDots;
    const auto cell = static_cast<int64_t>(quotient);
    return static_cast<double>(cell) > quotient ? cell - 1 : cell;
}

inline bool cHitCells::SpanOf(const HitCellBox& box, CellSpan& span)
{
    if (!Finite(box.left) || !Finite(box.top) || !Finite(box.right) ||
        !Finite(box.bottom) || box.right < box.left || box.bottom < box.top)
        return false;
    span.left = CellOf(box.left);
    span.top = CellOf(box.top);
    span.right = CellOf(box.right);
    span.bottom = CellOf(box.bottom);
    return span.right - span.left < kMaxCellsPerSide && span.bottom - span.top < kMaxCellsPerSide;
}

inline void cHitCells::Build(const std::vector<HitCellBox>& boxes)
{
    m_vEntries.clear();
    m_vEverywhere.clear();
    m_nCount = static_cast<int>(boxes.size());
    for (int number = 0; number < m_nCount; ++number) {
        CellSpan span;
        if (!SpanOf(boxes[static_cast<std::size_t>(number)], span)) {
            m_vEverywhere.push_back(number);
            continue;
        }
        for (int64_t y = span.top; y <= span.bottom; ++y)
            for (int64_t x = span.left; x <= span.right; ++x)
                m_vEntries.push_back({CellKey(x, y), number});
    }
    std::sort(m_vEntries.begin(), m_vEntries.end(), [](const Entry& a, const Entry& b) {
        return a.cell != b.cell ? a.cell < b.cell : a.number < b.number;
    });
}

inline void cHitCells::Near(const HitCellBox& box, std::vector<int>& numbers) const
{
    numbers.clear();
    CellSpan span;
    if (!SpanOf(box, span)) {
        for (int number = 0; number < m_nCount; ++number)
            numbers.push_back(number);
        return;
    }
    const auto byCell = [](const Entry& entry, int64_t cell) { return entry.cell < cell; };
    for (int64_t y = span.top; y <= span.bottom; ++y)
        for (int64_t x = span.left; x <= span.right; ++x) {
            const int64_t cell = CellKey(x, y);
            for (auto it = std::lower_bound(m_vEntries.begin(), m_vEntries.end(), cell, byCell);
                 it != m_vEntries.end() && it->cell == cell; ++it)
                numbers.push_back(it->number);
        }
    numbers.insert(numbers.end(), m_vEverywhere.begin(), m_vEverywhere.end());
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
}
