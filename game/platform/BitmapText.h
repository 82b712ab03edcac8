// Layout of the debug bitmap text: which sheet cell each byte is drawn from and where (pure).
#pragma once

#include <vector>

struct BitmapTextCell {
    int x, y;        // destination
    int nColumn;     // cell column on the sheet (16 cells per row)
    int nRow;        // cell row on the sheet
};

// Sheet cell of a byte: column b mod 16, row b / 16, with the half-width kana 0xA6-0xBF on
// rows 0-1 and 0xC0-0xDD on rows 8-9.
void BitmapTextCellOf(unsigned char b, int& nColumn, int& nRow);

// Cells of a text drawn from (x, y) with cells of nCellWidth x nCellHeight: a line feed starts
// the next line at x; a line also wraps at x when the pen's offset from x reaches nWrapWidth.
std::vector<BitmapTextCell> LayOutBitmapText(const char* text, int x, int y, int nCellWidth, int nCellHeight,
                                             int nWrapWidth);
