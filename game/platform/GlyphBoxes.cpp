// Pure placement of glyphs copied from a glyph sheet.
#include "game/platform/GlyphBoxes.h"

#include <algorithm>

namespace {

// Finds the inked box of a rendered glyph by comparing each dot with a colour key, and cuts glyph
// boxes to a text's area. CutGlyphBoxes first cuts and filters the list through CutBox, then tests
// the remaining boxes pair by pair with BoxesMeet. The right and bottom edges used throughout lie
// one past the last dot.
uint32_t DotAt(const LockedPixels& pixels, int x, int y)
{
    const uint8_t* p = pixels.At(x, y);
    uint32_t dot = 0;
    for (int i = 0; i < pixels.nBytes; ++i)
        dot |= static_cast<uint32_t>(p[i]) << (8 * i);
    return dot;
}

bool BoxesMeet(const GlyphBox& a, const GlyphBox& b)
{
    // Boxes that only touch do not meet: one at x 0 with w 8 and one at x 8 fail on 8 < 8.
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Cuts the box to the area; false when nothing is left.
bool CutBox(GlyphBox& box, int nWidth, int nHeight)
{
    const int left = std::max(box.x, 0), top = std::max(box.y, 0);
    const int right = std::min(box.x + box.w, nWidth), bottom = std::min(box.y + box.h, nHeight);
    if (right <= left || bottom <= top)
        return false;
    // Must run before box.x and box.y are overwritten: a box at x -3 starts 3 dots further right
    // on its page.
    box.sx += left - box.x;
    box.sy += top - box.y;
    box.x = left;
    box.y = top;
    box.w = right - left;
    box.h = bottom - top;
    return true;
}

} // namespace

InkRect FindInk(const LockedPixels& pixels, int x, int y, int w, int h, uint32_t dwKey, uint32_t dwKeyBits)
{
    // The bounds start inside out, so the first inked dot sets all four; without one, left stays
    // at or beyond right and the result is empty.
    int left = x + w, top = y + h, right = x, bottom = y;
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) {
            if (((DotAt(pixels, i, j) ^ dwKey) & dwKeyBits) == 0)
                continue;
            left = std::min(left, i);
            top = std::min(top, j);
            right = std::max(right, i + 1);
            bottom = std::max(bottom, j + 1);
        }
    if (left >= right)
        return {x, y, 0, 0};
    return {left, top, right - left, bottom - top};
}

bool CutGlyphBoxes(std::vector<GlyphBox>& boxes, int nWidth, int nHeight)
{
    std::vector<GlyphBox> cut;
    cut.reserve(boxes.size());
    for (GlyphBox box : boxes)
        if (CutBox(box, nWidth, nHeight))
            cut.push_back(box);
    boxes.swap(cut);
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j)
            if (BoxesMeet(boxes[i], boxes[j]))
                return false;
    return true;
}
