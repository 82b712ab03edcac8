// Pure text layout of the glyph-cache fonts: Shift-JIS characters, cell measuring, glyph
// placement, the initial full-width set, the index of a glyph cache and the rows of a glyph sheet.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Shift-JIS lead and trail bytes of a double-byte character.
bool IsSjisLead(uint8_t b);
bool IsSjisTrail(uint8_t b);

// A double-byte character as lead << 8 | trail.
using GlyphCode = uint16_t;

// The 256 characters the full-width cache starts with, in their order.
const std::vector<GlyphCode>& InitialFullWidthSet();

// A line holds at most this many bytes; the rest of a longer line is not drawn or measured.
enum { GLYPH_LINE_BYTES = 511 };

struct TextExtent {
    int nWidth, nHeight;
};
// With a cell width: each line is its character count x cell width wide and adds a cell height.
TextExtent MeasureCellText(const char* text, int nCellWidth, int nCellHeight);

enum GlyphKind { GLYPH_SPACE, GLYPH_LETTER, GLYPH_HALF, GLYPH_FULL_SPACE, GLYPH_FULL };

// One character cell of a laid-out text, relative to the text's origin.
struct GlyphPlace {
    GlyphKind kind;
    int x, y;
    uint8_t b0, b1; // the byte (b0) or the two bytes of the character
};
// Walks the text cell by cell; letters a-z are GLYPH_LETTER when bLetters, else GLYPH_HALF.
std::vector<GlyphPlace> LayOutGlyphs(const char* text, int nCellWidth, int nCellHeight, bool bLetters);

// The text that fills the half-width cache: 16 lines of the 16 codes of each row, row 0 empty.
std::string HalfCacheText();

// Size of the full-width cache in cells.
int FullCacheColumns(bool bD3D, int nCellWidth, int nScreenWidth);
int FullCacheRows(bool bD3D, int nCellHeight, int nScreenHeight);

// Which character sits in which cell of a glyph cache. Cells are given out in order, never freed.
class cGlyphIndex {
public:
    struct Entry {
        GlyphCode code;
        int nCell;
        int x, y; // top-left pixel of the cell
    };

    cGlyphIndex(int nCellWidth, int nCellHeight, int nColumns, int nRows);

    // The cell of a character, or -1.
    int Find(GlyphCode code) const;
    // Gives the character the next cell; false when the cache is full.
    bool Add(GlyphCode code);
    bool Full() const { return m_nUsed >= m_nCapacity; }

    int m_nCellW, m_nCellH, m_nColumns, m_nRows, m_nCapacity;
    std::vector<Entry> m_vEntries;
    int m_nUsed = 0;
};

// Where the glyph boxes of a glyph sheet lie: boxes of any size packed left to right in rows as
// tall as their tallest box, a new row when a box does not fit beside the last, a new page when a
// row does not fit below the last. Places are given out in order, never freed.
class cGlyphShelves {
public:
    struct Place {
        int nPage;
        int x, y; // top-left pixel on the page
    };

    cGlyphShelves(int nPageWidth, int nPageHeight);

    // The place of a box of w x h dots; false when the box is empty or larger than a page.
    bool Add(int w, int h, Place& place);
    // Pages begun so far.
    int Pages() const { return m_nPages; }

    int m_nPageW, m_nPageH;

private:
    int m_nPages = 0;
    int m_nX = 0, m_nY = 0, m_nRowH = 0; // the pen on the last page and the height of its row
};
