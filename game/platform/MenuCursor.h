// The menu cursor of the game's scenes: moves on a wrapping grid or in a scrolling list.
#pragma once

#include <cstdint>

// The state of a scene's menu (the current state of its state stack).
struct MenuCursor {
    int32_t nIndex1;  // grid column, or a list index
    int32_t nIndex2;  // grid row, or a list index
    int32_t nX;
    int32_t nY;

    // Direction bits 1 left, 2 right, 4 up, 8 down. Wraps at the edges; nothing with a negative
    // size. The position becomes origin + step x index on each axis.
    void MoveGrid(uint16_t bits, int originX, int originY, int stepX, int stepY, int columns, int rows);
    // Moves index 2 (second nonzero) or index 1 through count entries of which visible show from
    // *top (read and updated); right/left page with paging. No wrapping. The moved index's
    // coordinate (x for index 1, y for index 2) = origin + step x (index - top); the other = other.
    void MoveList(uint16_t bits, int second, int* top, int origin, int step, int other, int visible, int count,
                  int paging);
};
