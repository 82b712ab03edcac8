// The palette view's arithmetic: rows, the entry under a point, cells in view (frames of cells
// scrolled away are not drawn), the height limits and the top row after a resize.
#include "editor/palettes/PaletteGeometry.h"

#include <doctest/doctest.h>

TEST_CASE("a list shows rows of eight, one row when empty, and the entry under a point counts the top row")
{
    CHECK(PaletteRows(0) == 1);
    CHECK(PaletteRows(1) == 1);
    CHECK(PaletteRows(8) == 1);
    CHECK(PaletteRows(10) == 2);
    CHECK(PaletteRows(200) == 25);

    CHECK(PaletteEntryAt(0, 0, 0) == 0);
    CHECK(PaletteEntryAt(4 * 32 + 5, 32 + 5, 0) == 12);
    CHECK(PaletteEntryAt(4 * 32 + 5, 5, 1) == 12);
    CHECK(PaletteEntryAt(255, 31, 0) == 7);
}

TEST_CASE("only cells in the 30 rows from the top row are in view, so frames never land outside the surface")
{
    const struct {
        const char* name;
        int index, topRow;
        bool inView;
        int x, y;
    } cases[] = {
        {"first cell", 0, 0, true, 0, 0},
        {"entry 12 at the top", 12, 0, true, 128, 32},
        {"entry 12 scrolled one row", 12, 1, true, 128, 0},
        {"scrolled above the view", 3, 2, false, 96, -64},
        {"last row of the surface", 29 * 8 + 7, 0, true, 224, 928},
        {"below the surface", 30 * 8, 0, false, 0, 960},
        {"below, scrolled into view", 30 * 8, 1, true, 0, 928},
        {"no selection", -1, 0, false, -32, -32},
    };
    for (const auto& c : cases) {
        CAPTURE(c.name);
        CHECK(PaletteCellInView(c.index, c.topRow) == c.inView);
        if (c.index < 0)
            continue;
        CHECK(PaletteCellOf(c.index, c.topRow).x == c.x);
        CHECK(PaletteCellOf(c.index, c.topRow).y == c.y);
    }
}

TEST_CASE("the view is no taller than the list, the surface or the room left above the work area's bottom")
{
    CHECK(PaletteMaxViewHeight(10, 100, 90, 1024) == 64);
    CHECK(PaletteMaxViewHeight(0, 100, 90, 1024) == 32);
    CHECK(PaletteMaxViewHeight(400, 0, 90, 2000) == 960);
    // 25 rows in a work area 700 dots high: the window ends at the area's bottom.
    CHECK(PaletteMaxViewHeight(200, 50, 90, 700) == 700 - 50 - 90);
    // A window above the screen counts from the top edge; one row always stays.
    CHECK(PaletteMaxViewHeight(200, -40, 90, 700) == 700 - 90);
    CHECK(PaletteMaxViewHeight(200, 690, 90, 700) == 32);
}

TEST_CASE("after a resize the view keeps its top row unless the rows below no longer fill it")
{
    CHECK(PaletteTopRowAfterSize(2, 96, 200) == 2);
    // 25 rows (800 dots): from row 20 a 256-dot view reaches the end, so it moves up to row 17.
    CHECK(PaletteTopRowAfterSize(20, 256, 200) == 17);
    CHECK(PaletteTopRowAfterSize(3, 960, 200) == 0);
    CHECK(PaletteTopRowAfterSize(1, 64, 10) == 0);
}
