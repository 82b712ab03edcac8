// Pure placement of glyphs copied from a glyph sheet: the inked box of a glyph GDI rendered, and
// the boxes of a text's glyphs cut to the text's area, with whether copying them one by one gives
// the dots GDI gives drawing them all on one surface.
#pragma once

#include "game/platform/PixelEffects.h"

#include <cstdint>
#include <vector>

// A rectangle of dots; w 0: empty.
struct InkRect {
    int x, y, w, h;
};

// The box of the dots inside (x, y, w, h) of the pixels whose bits under nKeyBits differ from the
// colour key: the dots a keyed blit of that rectangle copies. Empty when there are none.
InkRect FindInk(const LockedPixels& pixels, int x, int y, int w, int h, uint32_t dwKey, uint32_t dwKeyBits);

// An inked box on a page of a glyph sheet and where a text puts it.
struct GlyphBox {
    int x, y, w, h;    // in the text's area, whose top-left is (0, 0)
    int nPage, sx, sy; // the box's top-left on its page
};

// Cuts each box to the text's area of nWidth x nHeight dots (its place on the page moving with
// it) and drops the boxes left empty. False when two of the cut boxes share a dot: GDI smooths
// the edge of a glyph drawn over another glyph's ink into that ink, where a copy of the glyph
// rendered alone brings the edge as it was rendered over the paper.
bool CutGlyphBoxes(std::vector<GlyphBox>& boxes, int nWidth, int nHeight);
