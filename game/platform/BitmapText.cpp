// Layout of the debug bitmap text (pure).
#include "game/platform/BitmapText.h"

// Turns text bytes into sheet cells paired with pen positions, moving the two half-width ranges to
// other rows: 0xB1 goes from row 11 to row 1, and 0xC5 from row 12 to row 8.
void BitmapTextCellOf(unsigned char b, int& nColumn, int& nRow)
{
    nColumn = b % 16;
    nRow = b / 16;
    if (b >= 0xA6 && b <= 0xBF)
        nRow -= 10;
    else if (b >= 0xC0 && b <= 0xDD)
        nRow -= 4;
}

std::vector<BitmapTextCell> LayOutBitmapText(const char* text, int x, int y, int nCellWidth, int nCellHeight,
                                             int nWrapWidth)
{
    std::vector<BitmapTextCell> cells;
    if (!text)
        return cells;
    int px = x, py = y;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p == '\n') {
            px = x;
            py += nCellHeight;
            continue;
        }
        // The test looks at where a cell starts, so a cell may reach past the limit: with cells 8
        // wide and a limit of 20, offsets 0, 8 and 16 stay and 24 wraps. A limit of 0 or less
        // turns wrapping off.
        if (nWrapWidth > 0 && px - x >= nWrapWidth) {
            px = x;
            py += nCellHeight;
        }
        BitmapTextCell cell = {px, py, 0, 0};
        BitmapTextCellOf(*p, cell.nColumn, cell.nRow);
        cells.push_back(cell);
        px += nCellWidth;
    }
    return cells;
}
