// The arithmetic of a palette window's entry view.
#include "editor/palettes/PaletteGeometry.h"

#include <algorithm>

// Converts between entry numbers, dots and scroll rows from the arguments alone; both height
// functions build on PaletteRows.
int PaletteRows(int count) { return count <= 0 ? 1 : (count - 1) / kPaletteColumns + 1; }

int PaletteEntryAt(int x, int y, int topRow)
{
    // With topRow 3, the point (70, 40) gives 2 + (1 + 3) * 8 = 34.
    return x / kPaletteCellDots + (y / kPaletteCellDots + topRow) * kPaletteColumns;
}

PaletteCell PaletteCellOf(int index, int topRow)
{
    return {kPaletteCellDots * (index % kPaletteColumns), kPaletteCellDots * (index / kPaletteColumns - topRow)};
}

bool PaletteCellInView(int index, int topRow)
{
    if (index < 0)
        return false;
    const int row = index / kPaletteColumns - topRow;
    return row >= 0 && row < kPaletteViewRows;
}

int PaletteMaxViewHeight(int count, int windowTop, int chrome, int workBottom)
{
    const int rows = std::min(PaletteRows(count) * kPaletteCellDots, kPaletteMaxViewHeight);
    // The room can be negative on a low window; the outer max still leaves one row.
    const int room = workBottom - std::max(0, windowTop) - chrome;
    return std::max(kPaletteCellDots, std::min(rows, room));
}

int PaletteTopRowAfterSize(int topRow, int viewHeight, int count)
{
    const int content = PaletteRows(count) * kPaletteCellDots;
    if (topRow * kPaletteCellDots + viewHeight < content)
        return topRow;
    // 160 entries take 640 dots: a view of 320 from row 12 moves up to row 10.
    return std::max(0, (content - viewHeight) / kPaletteCellDots);
}
