// Sheet cells and pen positions of the debug bitmap text.
#include "game/platform/BitmapText.h"

#include <doctest/doctest.h>

// Checks which sheet cell a byte picks and where the pen places each character, without drawing
// anything.
TEST_CASE("sheet cells of bitmap-text bytes")
{
    struct Case { unsigned char b; int column, row; };
    // The low four bits give the column and the high four the row, except that 0xA6 to 0xBF move
    // up ten rows and 0xC0 to 0xDD four: 0xB1 is in row 11 - 10 = 1.
    const Case cases[] = {{'A', 1, 4}, {'0', 0, 3}, {0xB1, 1, 1}, {0xA6, 6, 0}, {0xBF, 15, 1},
                          {0xC5, 5, 8}, {0xC0, 0, 8}, {0xDD, 13, 9}, {0xDE, 14, 13}, {0xA5, 5, 10}};
    for (const Case& c : cases) {
        CAPTURE(int(c.b));
        int column = -1, row = -1;
        BitmapTextCellOf(c.b, column, row);
        CHECK(column == c.column);
        CHECK(row == c.row);
    }
}

TEST_CASE("bitmap-text pen: line feeds return to x, long lines wrap")
{
    std::vector<BitmapTextCell> cells = LayOutBitmapText("AB\nC", 10, 20, 8, 12, 640);
    REQUIRE(cells.size() == 3);
    CHECK(cells[0].x == 10);
    CHECK(cells[1].x == 18);
    CHECK(cells[1].y == 20);
    CHECK(cells[2].x == 10);
    CHECK(cells[2].y == 32);

    // Two 8-wide cells fill the limit of 16, so C and E start new lines at y = 12 and 24.
    cells = LayOutBitmapText("ABCDE", 0, 0, 8, 12, 16);
    REQUIRE(cells.size() == 5);
    CHECK(cells[2].x == 0);
    CHECK(cells[2].y == 12);
    CHECK(cells[4].y == 24);
    CHECK(LayOutBitmapText("", 0, 0, 8, 8, 640).empty());
}
