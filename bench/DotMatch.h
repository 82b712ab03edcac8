// Dots read back from a display compared with the dots a draw should have left there: blits against
// their source's dots, in the order drawn, and a text against the ink its font draws alone. Pure:
// a dot is a 32-bit value whose low 24 bits are its colour; the top byte (a texture's alpha, a
// render target's unused byte) never takes part in a comparison.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// What a comparison found: the dots it compared and how many of them showed what they should.
struct DotMatch {
    long nCompared = 0;
    long nMatched = 0;
    // Something was compared and all of it matched.
    bool Whole() const { return nCompared > 0 && nMatched == nCompared; }
};

// A rectangle of a surface, its dots row by row (w × h of them).
struct DotRect {
    int x = 0, y = 0, w = 0, h = 0;
    std::vector<uint32_t> dots;
};

// How a source marks the dots a blit leaves out: none (every dot is copied), a zero alpha (a
// Direct3D texture), or the colour key in the low 24 bits (a DirectDraw surface).
enum SourceKey { KEY_NONE, KEY_ALPHA, KEY_COLOUR };
bool SourceShows(uint32_t dot, int key, uint32_t colourKey);

// The column of the base picture that a record mirrored per cell shows at `column`, for a blit
// whose source rectangle starts at `firstColumn`: the cell of firstColumn turned around, as the
// device maps a mirrored record onto its base.
int MirroredColumn(int column, int firstColumn, int cellWidth);

// One draw as it should land: its rectangle on the target with the source's dots, and for each
// dot whether the source shows it (1) or leaves it out (0).
struct ExpectedDraw {
    DotRect expected;
    std::vector<uint8_t> shown;
};

// Draws made in this order onto one target, then read back as `drawn`: for each draw, the dots it
// shows that no later draw covers and that lie inside `drawn`, compared with what was read there.
// A draw whose every dot a later one covers compares nothing.
std::vector<DotMatch> MatchDraws(const std::vector<ExpectedDraw>& draws, const DotRect& drawn);

// A text drawn by its font alone over two plain colours (`overFirst`, `overSecond`) and the same
// rectangle as the frame drew it (`drawn`), all of one size: the font's ink is where both renders
// agree, since a dot the font leaves alone keeps two different colours; each ink dot must show in
// `drawn` as the font drew it. Rectangles of different sizes compare nothing.
DotMatch MatchInk(const std::vector<uint32_t>& overFirst, const std::vector<uint32_t>& overSecond,
                  const std::vector<uint32_t>& drawn);
