// Pure text layout of the glyph-cache fonts.
#include "game/platform/GlyphLayout.h"

#include <algorithm>
#include <cstring>

// Splits Shift-JIS text into characters on a grid of equal cells, and hands out places for
// rendered glyphs. WalkText is the one loop that places characters; MeasureCellText and
// LayOutGlyphs both go through it, so measured widths agree with the placed cells. For the caches,
// cGlyphIndex numbers equal cells in order, while cGlyphShelves packs boxes of differing sizes and
// tracks only its last row and page.
bool IsSjisLead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

bool IsSjisTrail(uint8_t b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

const std::vector<GlyphCode>& InitialFullWidthSet()
{
    // The katakana run reads ダヂヅデドバ in syllabary order.
    static const char kSet[] =
        "０１２３４５６７８９ー～、。．！？「」（）・…※→↑↓←＋－＝○●×"
        "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
        "ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ"
        "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
        "がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽぁぃぅぇぉっゃゅょ"
        "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲン"
        "ガギグゲゴザジズゼゾダヂヅデドバビブベボヴパピプペポァィゥェォッャュョ□■☆★％＆＜＞：";
    static const std::vector<GlyphCode> set = [] {
        std::vector<GlyphCode> codes;
        // Each pair of bytes is one character, so the literal has to be compiled as Shift-JIS. The
        // bound leaves out the terminating zero.
        for (size_t i = 0; i + 1 < sizeof kSet; i += 2)
            codes.push_back(static_cast<GlyphCode>(static_cast<uint8_t>(kSet[i]) << 8 | static_cast<uint8_t>(kSet[i + 1])));
        return codes;
    }();
    return set;
}

namespace {

// Calls step(place) for every cell of the text; lines are cut at GLYPH_LINE_BYTES bytes.
template <typename Step>
void WalkText(const char* text, int nCellWidth, int nCellHeight, bool bLetters, Step step)
{
    if (!text)
        return;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    int x = 0, y = 0, nLineBytes = 0;
    while (*p) {
        if (*p == '\n') {
            x = 0;
            y += nCellHeight;
            nLineBytes = 0;
            ++p;
            continue;
        }
        // Reading p[1] stays inside the text: at the last byte it is the terminator, which is no
        // trail byte, so a lone lead byte counts as a single character.
        bool bDouble = IsSjisLead(p[0]) && IsSjisTrail(p[1]);
        int n = bDouble ? 2 : 1;
        // The walk goes on after the limit so that a later newline still starts the next line.
        // With 510 bytes used, a double-byte character is skipped whole (512 > 511), but a single
        // byte still fits.
        if (nLineBytes + n > GLYPH_LINE_BYTES) {
            p += n;
            continue;
        }
        nLineBytes += n;
        GlyphPlace place = {GLYPH_HALF, x, y, p[0], static_cast<uint8_t>(bDouble ? p[1] : 0)};
        if (bDouble)
            place.kind = (p[0] == 0x81 && p[1] == 0x40) ? GLYPH_FULL_SPACE : GLYPH_FULL;
        else if (p[0] == ' ')
            place.kind = GLYPH_SPACE;
        else if (bLetters && p[0] >= 'a' && p[0] <= 'z')
            place.kind = GLYPH_LETTER;
        step(place);
        x += nCellWidth;
        p += n;
    }
}

} // namespace

TextExtent MeasureCellText(const char* text, int nCellWidth, int nCellHeight)
{
    TextExtent extent = {0, 0};
    if (!text)
        return extent;
    int nLines = 1;
    WalkText(text, nCellWidth, nCellHeight, false, [&](const GlyphPlace& g) {
        if (g.x + nCellWidth > extent.nWidth)
            extent.nWidth = g.x + nCellWidth;
    });
    // Newlines are counted here because WalkText reports only characters: an empty text is one
    // line high, "a\n" two.
    for (const char* p = text; *p; ++p)
        nLines += *p == '\n';
    extent.nHeight = nLines * nCellHeight;
    return extent;
}

std::vector<GlyphPlace> LayOutGlyphs(const char* text, int nCellWidth, int nCellHeight, bool bLetters)
{
    std::vector<GlyphPlace> places;
    WalkText(text, nCellWidth, nCellHeight, bLetters, [&](const GlyphPlace& g) { places.push_back(g); });
    return places;
}

std::string HalfCacheText()
{
    std::string text = "\n";
    for (int row = 1; row < 16; ++row) {
        for (int col = 0; col < 16; ++col)
            text += static_cast<char>(row * 16 + col);
        text += '\n';
    }
    return text;
}

int FullCacheColumns(bool bD3D, int nCellWidth, int nScreenWidth)
{
    if (nCellWidth <= 0)
        return 0;
    // Cells 16 wide would give 1024 / 16 = 64 columns and are held to 32; cells 40 wide give 25.
    int n = (bD3D ? 1024 : nScreenWidth) / nCellWidth;
    return n < 32 ? n : 32;
}

int FullCacheRows(bool bD3D, int nCellHeight, int nScreenHeight)
{
    if (nCellHeight <= 0)
        return 0;
    int n = (bD3D ? 1024 : nScreenHeight) / nCellHeight;
    int nMax = bD3D ? 32 : 30;
    return n < nMax ? n : nMax;
}

cGlyphIndex::cGlyphIndex(int nCellWidth, int nCellHeight, int nColumns, int nRows)
    : m_nCellW(nCellWidth), m_nCellH(nCellHeight), m_nColumns(nColumns), m_nRows(nRows),
      m_nCapacity(nColumns * nRows)
{
}

int cGlyphIndex::Find(GlyphCode code) const
{
    for (const Entry& e : m_vEntries) {
        if (e.code == code)
            return e.nCell;
    }
    return -1;
}

bool cGlyphIndex::Add(GlyphCode code)
{
    if (Full() || m_nColumns <= 0)
        return false;
    int cell = m_nUsed++;
    // Cells run row by row: with 32 columns, cell 33 is column 1 of row 1. A code added twice
    // takes a second cell, while Find keeps returning the first.
    m_vEntries.push_back({code, cell, cell % m_nColumns * m_nCellW, cell / m_nColumns * m_nCellH});
    return true;
}

cGlyphShelves::cGlyphShelves(int nPageWidth, int nPageHeight) : m_nPageW(nPageWidth), m_nPageH(nPageHeight) {}

bool cGlyphShelves::Add(int w, int h, Place& place)
{
    if (w <= 0 || h <= 0 || w > m_nPageW || h > m_nPageH)
        return false;
    if (m_nPages > 0 && m_nX + w > m_nPageW) {
        m_nX = 0;
        m_nY += m_nRowH;
        m_nRowH = 0;
    }
    // Tested after the row break, and also for a box that stays in its row, since a box taller
    // than its neighbours may reach below the page. The space left on the old page is not used
    // again.
    if (m_nPages == 0 || m_nY + h > m_nPageH) {
        ++m_nPages;
        m_nX = m_nY = m_nRowH = 0;
    }
    place = {m_nPages - 1, m_nX, m_nY};
    m_nX += w;
    m_nRowH = std::max(m_nRowH, h);
    return true;
}
