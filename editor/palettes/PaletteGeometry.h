// The arithmetic of a palette window's entry view: entries in rows of eight 32 × 32 cells, the
// scroll rows, the height limits and which cells are in view. No window system calls; dots.
#pragma once

constexpr int kPaletteColumns = 8;
constexpr int kPaletteCellDots = 32;
constexpr int kPaletteViewWidth = kPaletteColumns * kPaletteCellDots;  // 256, fixed
constexpr int kPaletteViewRows = 30;                                   // rows the surface holds
constexpr int kPaletteMaxViewHeight = kPaletteViewRows * kPaletteCellDots;  // 960

// Rows of a list of count entries; one row for an empty list.
int PaletteRows(int count);
// The entry under a point (x, y) of the view when the view starts at topRow; not checked against
// the list.
int PaletteEntryAt(int x, int y, int topRow);

// Top-left corner in the view of an entry's cell when the view starts at topRow.
struct PaletteCell {
    int x = 0, y = 0;
};
PaletteCell PaletteCellOf(int index, int topRow);
// Whether the entry's cell lies in the rows the view's surface holds (a frame drawn for a cell
// outside would land beyond the surface).
bool PaletteCellInView(int index, int topRow);

// The tallest view the window may have: the list's rows, at most the surface, and no taller than
// what fits between the window's top edge and the bottom of the work area (bars and frame take
// `chrome` dots of the window's height); at least one row.
int PaletteMaxViewHeight(int count, int windowTop, int chrome, int workBottom);
// The top row after the view of a list of count entries took a new height: when the rows from
// topRow on no longer fill the view, the view moves up so that the last row ends at its bottom
// (not above row 0).
int PaletteTopRowAfterSize(int topRow, int viewHeight, int count);
