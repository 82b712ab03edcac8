// The menu cursor of the game's scenes.
#include "game/platform/MenuCursor.h"

namespace {

// An index past either end goes to the opposite end, however far past it is: with size 4, -1 gives
// 3 and 6 gives 0.
int Wrap(int value, int size)
{
    if (value < 0)
        return size - 1;
    if (value >= size)
        return 0;
    return value;
}

int Clamp(int value, int low, int high)
{
    if (value < low)
        return low;
    if (value > high)
        return high;
    return value;
}

}  // namespace

void MenuCursor::MoveGrid(uint16_t bits, int originX, int originY, int stepX, int stepY, int columns, int rows)
{
    if (columns < 0 || rows < 0)
        return;
    if (bits & 1)
        --nIndex1;
    else if (bits & 2)
        ++nIndex1;
    if (bits & 4)
        --nIndex2;
    else if (bits & 8)
        ++nIndex2;
    nIndex2 = Wrap(nIndex2, rows);
    nIndex1 = Wrap(nIndex1, columns);
    nX = originX + stepX * nIndex1;
    nY = originY + stepY * nIndex2;
}

void MenuCursor::MoveList(uint16_t bits, int second, int* top, int origin, int step, int other, int visible,
                          int count, int paging)
{
    int& index = second ? nIndex2 : nIndex1;
    // The window scrolls only when the index already stands on its first or last shown entry,
    // tested before the index moves: with *top 2 and index 2, up gives 1 and 1.
    if (bits & 4) {
        if (index - *top <= 0)
            --*top;
        --index;
    } else if (bits & 8) {
        if (index - *top >= visible - 1)
            ++*top;
        ++index;
    }
    // A page is visible - 1 entries, so one entry stays in sight; at an end the index jumps to the
    // outermost entry.
    if (paging) {
        if (bits & 2) {
            if (*top == count - visible) {
                index = count - 1;
            } else {
                *top += visible - 1;
                index += visible - 1;
            }
        } else if (bits & 1) {
            if (*top == 0) {
                index = 0;
            } else {
                *top -= visible - 1;
                index -= visible - 1;
            }
        }
    }
    // Paging may overshoot, so both values are cut here: count 10, visible 5, *top 3 and index 7
    // page right to 7 and 11, cut to 5 and 9.
    index = Clamp(index, 0, count - 1);
    int lastTop = count - visible > 0 ? count - visible : 0;
    *top = Clamp(*top, 0, lastTop);
    int coordinate = origin + step * (index - *top);
    if (second) {
        nY = coordinate;
        nX = other;
    } else {
        nX = coordinate;
        nY = other;
    }
}
