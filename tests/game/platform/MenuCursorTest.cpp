// Menu cursor moves: a grid wraps, a list scrolls, pages and stops at its ends.
#include "game/platform/MenuCursor.h"

#include <doctest/doctest.h>

// Drives the cursor through tables of direction bits, 1 left, 2 right, 4 up and 8 down, and
// compares the indices and the position derived from them. Grid moves use both indices; list moves
// use one index and a caller-held top entry that scrolls with it.
TEST_CASE("a grid wraps on both axes and places the cursor")
{
    struct Case { uint16_t bits; int column, row; int newColumn, newRow; };
    // From row 1 of 2, up and down both lead to row 0, so the case with bits 4, 8 and 2 shows that
    // one vertical step is taken, not two, beside the horizontal one.
    const Case cases[] = {
        {1, 0, 0, 2, 0},   // left from column 0 to the last of 3
        {2, 2, 1, 0, 1},   // right from the last column to 0
        {4, 1, 0, 1, 1},   // up from row 0 to the last of 2
        {8, 1, 1, 1, 0},
        {1 | 2, 1, 0, 0, 0},  // left wins
        {4 | 8 | 2, 0, 1, 1, 0},
        {0, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.bits);
        MenuCursor cursor = {c.column, c.row, 0, 0};
        cursor.MoveGrid(c.bits, 100, 50, 20, 30, 3, 2);
        CHECK(cursor.nIndex1 == c.newColumn);
        CHECK(cursor.nIndex2 == c.newRow);
        CHECK(cursor.nX == 100 + 20 * c.newColumn);
        CHECK(cursor.nY == 50 + 30 * c.newRow);
    }
    // A column count of -1 leaves index and position alone: nX keeps its 7.
    MenuCursor cursor = {1, 1, 7, 7};
    cursor.MoveGrid(1, 0, 0, 1, 1, -1, 2);
    CHECK((cursor.nIndex1 == 1 && cursor.nX == 7));
}

TEST_CASE("a list of 10 with 4 visible rows scrolls, pages and stops at its ends")
{
    struct Case { const char* name; uint16_t bits; int index, top; int paging; int newIndex, newTop; };
    // A page is 3 entries, one less than the view; the top stops at 10 - 4 = 6.
    const Case cases[] = {
        {"down inside the view", 8, 1, 0, 0, 2, 0},
        {"down from the last visible row scrolls", 8, 3, 0, 0, 4, 1},
        {"up from the top row scrolls", 4, 4, 4, 0, 3, 3},
        {"up at the first entry stays", 4, 0, 0, 0, 0, 0},
        {"down at the last entry stays", 8, 9, 6, 0, 9, 6},
        {"page right", 2, 1, 0, 1, 4, 3},
        {"page right on the last page goes to the end", 2, 7, 6, 1, 9, 6},
        {"page right near the end clamps the top", 2, 5, 5, 1, 8, 6},
        {"page left on the first page goes to the start", 1, 2, 0, 1, 0, 0},
        {"page left", 1, 6, 5, 1, 3, 2},
        {"no paging ignores right", 2, 2, 0, 0, 2, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        MenuCursor cursor = {0, c.index, 0, 0};
        int top = c.top;
        cursor.MoveList(c.bits, 1, &top, 40, 16, 300, 4, 10, c.paging);
        CHECK(cursor.nIndex2 == c.newIndex);
        CHECK(top == c.newTop);
        CHECK(cursor.nY == 40 + 16 * (c.newIndex - c.newTop));
        CHECK(cursor.nX == 300);
    }
    // With 0 as second argument the list runs along nIndex1: 2 becomes 3, nX is 10 + 5 * 3 = 25.
    MenuCursor cursor = {2, 9, 0, 0};
    int top = 0;
    cursor.MoveList(8, 0, &top, 10, 5, 77, 4, 10, 0);
    CHECK((cursor.nIndex1 == 3 && cursor.nIndex2 == 9 && cursor.nX == 25 && cursor.nY == 77));
}
