// The row text of a sword position, byte for byte.
#include "editor/controls/ListRowTexts.h"

#include <doctest/doctest.h>

// Every table entry goes through SwordPosRowText and must match exactly: directions 0, 1 and 3
// give their names, 7 gives the full-width question mark, and negative offsets keep their sign.
TEST_CASE("a sword position row names its direction, offsets, size and time")
{
    struct Case {
        const char* name;
        int direction, x, y, width, height, time;
        const char* row;
    } cases[] = {
        {"back, negative X", 1, -8, 4, 32, 16, 3, "後(-8,4) 横32 縦16 時間3"},
        {"front, all zero", 0, 0, 0, 0, 0, 0, "前(0,0) 横0 縦0 時間0"},
        {"down", 3, 10, -20, 64, 8, 120, "下(10,-20) 横64 縦8 時間120"},
        {"a stored direction without a name", 7, 1, 2, 3, 4, 5, "？(1,2) 横3 縦4 時間5"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cEdSwordPos position;
        position.m_nDirection = c.direction;
        position.m_nOffsetX = c.x;
        position.m_nOffsetY = c.y;
        position.m_nWidth = c.width;
        position.m_nHeight = c.height;
        position.m_nTime = c.time;
        // Starts non-empty, so a formatter that appended to the string instead of replacing it
        // would fail the comparison.
        std::string row = "left over";
        SwordPosRowText(row, 0, &position);
        CHECK(row == c.row);
    }
}
