// Blur and mosaic over pixel memory in every layout: boxes, edges, transparency, bounds.
#include "game/platform/PixelEffects.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A w x h surface of 32-bit or 16-bit pixels, with a spare guard row and column.
struct Pixels {
    // Rows are packed w pixels apart. The view points into data, so it must be set before Set
    // runs, and a copied Pixels would still have its view on the original's memory.
    Pixels(int w, int h, int bytes, uint32_t fill = 0) : data(static_cast<size_t>(w) * h * bytes)
    {
        view = {data.data(), w, w, h, bytes};
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                Set(x, y, fill);
    }
    // Writes the low bytes of v at the surface's pixel size; memcpy spares the byte buffer any
    // alignment demand.
    void Set(int x, int y, uint32_t v)
    {
        if (view.nBytes == 4)
            std::memcpy(view.At(x, y), &v, 4);
        else if (view.nBytes == 2) {
            uint16_t s = static_cast<uint16_t>(v);
            std::memcpy(view.At(x, y), &s, 2);
        } else
            *view.At(x, y) = static_cast<uint8_t>(v);
    }
    uint32_t Get(int x, int y) const
    {
        // Starting from 0 leaves the upper bytes clear for narrow pixels, so the result compares
        // directly with the value given to Set.
        uint32_t v = 0;
        std::memcpy(&v, view.At(x, y), view.nBytes);
        return v;
    }
    std::vector<uint8_t> data;
    LockedPixels view;
};

// Builds the description the effects work from. At 16 bits a Direct3D texture has 5-5-5 fields
// with an alpha bit and a DirectDraw one 5-6-5; the back buffer is 5-6-5 in both. Fields not set
// here stay zero, so bFullScreenBack16 is off until a test turns it on.
PixelLayout Layout(bool bD3D, int nBpp)
{
    PixelLayout l = {};
    l.bD3D = bD3D;
    l.nBpp = nBpp;
    l.chTexture = nBpp == 32 ? g_chA8R8G8B8 : bD3D ? g_chA1R5G5B5 : g_chR5G6B5;
    l.chBackBuffer = g_chR5G6B5;
    l.dwColorKey = nBpp == 32 ? 0xFF00FF : 0xF81F;
    return l;
}

} // namespace

TEST_CASE("a dot's address in a picture of more than 2 GB is found, not wrapped")
{
    // One real byte is enough, as the address is computed but never read. The offset is
    // 4,899,930,005 dots, or 19,599,720,020 bytes, beyond 32 bits even before the factor 4; hence
    // the ull in the expected value.
    uint8_t first = 0;
    const LockedPixels view = {&first, 70000, 70000, 70000, 4};
    const uintptr_t offset = reinterpret_cast<uintptr_t>(view.At(5, 69999)) - reinterpret_cast<uintptr_t>(&first);
    CHECK(offset == (69999ull * 70000 + 5) * 4);
}

// The box is half open, from c - radius up to but not including c + radius, so radius 1 covers two
// columns and two rows.
TEST_CASE("a radius of one averages the pixel with its left, upper and upper-left neighbours")
{
    Pixels src(3, 3, 4), dst(3, 3, 4);
    src.Set(0, 0, 0xFF000000 | 40);
    src.Set(1, 0, 0xFF000000 | 80);
    src.Set(0, 1, 0xFF000000 | 120);
    src.Set(1, 1, 0xFF000000 | 161);
    src.Set(2, 2, 0xFF000000 | 200);
    REQUIRE(BlurPixels(dst.view, 0, 0, 3, 3, 1, 1, src.view, 0, 0, false, Layout(true, 32)));
    // 401 / 4 gives 100: the division drops the remainder.
    CHECK(dst.Get(1, 1) == (0xFF000000u | (40 + 80 + 120 + 161) / 4));
    CHECK(dst.Get(0, 0) == (0xFF000000u | 40)); // at the corner only itself
    // The other two pixels of this box were never set. Without skipping, their zeros count too:
    // 361 / 4 = 90.
    CHECK(dst.Get(2, 2) == (0xFF000000u | (161 + 200) / 4));
}

TEST_CASE("the blur window is clipped to the source rectangle and to the source surface")
{
    Pixels src(4, 4, 4, 0xFF000000 | 10), dst(4, 4, 4);
    src.Set(0, 0, 0xFF0000FF); // outside the rectangle: never read
    // The source rectangle starts at (1, 1). A box that reached back to (0, 0) would take in its
    // 255 and raise the average above 10.
    REQUIRE(BlurPixels(dst.view, 0, 0, 2, 2, 2, 2, src.view, 1, 1, false, Layout(true, 32)));
    CHECK(dst.Get(0, 0) == (0xFF000000u | 10));
    CHECK(dst.Get(1, 1) == (0xFF000000u | 10));
    CHECK(dst.Get(2, 2) == 0); // outside the rectangle: not written

    // A rectangle hanging over the source's edge reads only the source's pixels.
    Pixels small(2, 2, 4, 0xFF000000 | 30), wide(8, 8, 4);
    // Only the rectangle's first dot lies over a source pixel, (1, 1), so that dot alone is drawn,
    // from a box holding just the one 30.
    REQUIRE(BlurPixels(wide.view, 0, 0, 6, 6, 2, 2, small.view, 1, 1, false, Layout(true, 32)));
    CHECK(wide.Get(0, 0) == (0xFF000000u | 30));
    CHECK(wide.Get(3, 3) == 0); // no source pixel under it
    // Destination writes stay inside the destination.
    Pixels tiny(2, 2, 4);
    // Of the 4 x 4 dots placed at (1, 1), one falls inside the 2 x 2 destination; the others would
    // land in a wrong row or past the buffer.
    REQUIRE(BlurPixels(tiny.view, 1, 1, 4, 4, 1, 1, small.view, 0, 0, false, Layout(true, 32)));
    CHECK(tiny.Get(1, 1) == (0xFF000000u | 30));
}

TEST_CASE("transparent pixels stay untouched and do not bleed into their neighbours")
{
    Pixels src(2, 1, 4), dst(2, 1, 4, 0x11111111);
    src.Set(0, 0, 0x00FFFFFF); // alpha 0
    src.Set(1, 0, 0xFF000010);
    // Had the transparent white been counted, the right pixel's blue would be (255 + 16) / 2 = 135
    // and not 16.
    REQUIRE(BlurPixels(dst.view, 0, 0, 2, 1, 1, 1, src.view, 0, 0, true, Layout(true, 32)));
    CHECK(dst.Get(0, 0) == 0x11111111);
    CHECK(dst.Get(1, 0) == 0xFF000010);

    Pixels dd(2, 1, 4, 0xAA000000), ddSrc(2, 1, 4);
    ddSrc.Set(0, 0, 0xFF00FF);
    ddSrc.Set(1, 0, 0x000020);
    // Here transparency is the key colour, not alpha: both source pixels have a fourth byte of 0,
    // yet only the magenta one is skipped.
    REQUIRE(BlurPixels(dd.view, 0, 0, 2, 1, 1, 1, ddSrc.view, 0, 0, true, Layout(false, 32)));
    CHECK(dd.Get(0, 0) == 0xAA000000);
    CHECK(dd.Get(1, 0) == 0xAA000020); // DirectDraw keeps the fourth byte
}

TEST_CASE("16-bit blur: alpha bit on textures, green doubled on the full-screen back buffer")
{
    // As 5-5-5 fields this is red 3, green 7, blue 1 with the alpha bit set.
    Pixels src(1, 1, 2, 0x8000 | 3 << 10 | 7 << 5 | 1), dst(1, 1, 2);
    PixelLayout l = Layout(true, 16);
    REQUIRE(BlurPixels(dst.view, 0, 0, 1, 1, 1, 1, src.view, 0, 0, false, l));
    CHECK(dst.Get(0, 0) == (0x8000u | 3 << 10 | 7 << 5 | 1));
    // The output is now 5-6-5: red moves up to bit 11, green 7 becomes 14 in its six-bit field,
    // and the alpha bit is gone.
    l.bFullScreenBack16 = true;
    REQUIRE(BlurPixels(dst.view, 0, 0, 1, 1, 1, 1, src.view, 0, 0, false, l));
    CHECK(dst.Get(0, 0) == (3u << 11 | 14 << 5 | 1));

    // An 8-bit layout is refused with false, while a zero radius counts as success although
    // nothing is drawn.
    CHECK_FALSE(BlurPixels(dst.view, 0, 0, 1, 1, 1, 1, src.view, 0, 0, false, Layout(false, 8)));
    CHECK(BlurPixels(dst.view, 0, 0, 1, 1, 0, 1, src.view, 0, 0, false, l)); // radius 0: nothing
}

namespace {

// The box blur as its rule reads, one box summed pixel by pixel: the 32-bit layouts only, where the
// channels are bytes; the same left-alone and skipped pixels as BlurPixels.
void ReferenceBlur(const LockedPixels& dst, int x, int y, int w, int h, int rx, int ry, const LockedPixels& src, int sx,
                   int sy, bool bSkip, const PixelLayout& l)
{
    // Tells whether a source pixel takes part, and hands it back. The bounds test comes first
    // because the read is valid only inside the surface; the key comparison ignores the fourth
    // byte.
    auto counted = [&](int c, int r, uint32_t& pixel) {
        if (!src.Inside(sx + c, sy + r))
            return false;
        std::memcpy(&pixel, src.At(sx + c, sy + r), 4);
        const bool transparent = l.bD3D ? (pixel >> 24) == 0 : (pixel & 0xFFFFFF) == (l.dwColorKey & 0xFFFFFF);
        return !(bSkip && transparent);
    };
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            uint32_t centre = 0;
            // The dot's own pixel must count before anything is drawn. As its box contains it for
            // radii of 1 or more, count is then at least 1 and the divisions below are defined; a
            // radius of 0 would give an empty box.
            if (!counted(c, r, centre) || !dst.Inside(x + c, y + r))
                continue;
            uint32_t sum[3] = {}, count = 0;
            // The box is clipped to the rectangle here and to the source by counted. With radius
            // 4, column 0 sums columns 0 to 3 and column 8 sums 4 to 11.
            for (int rr = std::max(r - ry, 0); rr < std::min(r + ry, h); ++rr)
                for (int cc = std::max(c - rx, 0); cc < std::min(c + rx, w); ++cc) {
                    uint32_t pixel = 0;
                    if (!counted(cc, rr, pixel))
                        continue;
                    for (int k = 0; k < 3; ++k)
                        sum[k] += (pixel >> (16 - 8 * k)) & 255;
                    ++count;
                }
            // The destination is read first because the DirectDraw form keeps its fourth byte; the
            // Direct3D form writes 255 there.
            uint32_t out = 0;
            std::memcpy(&out, dst.At(x + c, y + r), 4);
            out = (l.bD3D ? 0xFF000000u : out & 0xFF000000u) | (sum[0] / count) << 16 | (sum[1] / count) << 8 |
                  sum[2] / count;
            std::memcpy(dst.At(x + c, y + r), &out, 4);
        }
}

} // namespace

TEST_CASE("a blur of every radius gives the dots of its box summed pixel by pixel")
{
    struct Case {
        const char* name;
        bool bD3D, bSkip;
        int rx, ry, sx, sy;
        // At this default place the 17 x 13 rectangle leaves a margin on all four sides of the 21
        // x 17 destination, where a stray write shows up.
        int x = 2, y = 3;
    };
    // The source rectangle hangs over the source's edges in some cases, and the destination
    // rectangle over the destination's: only the part inside both is summed and drawn.
    const Case cases[] = {
        {"Direct3D, radius 1", true, false, 1, 1, 0, 0},
        {"Direct3D, radii 4 and 2, skipped", true, true, 4, 2, 3, 1},
        {"Direct3D, radius 3 over the edge", true, true, 3, 3, 20, 14},
        {"DirectDraw, radius 2, skipped", false, true, 2, 2, 1, 2},
        {"DirectDraw, radii 1 and 5", false, false, 1, 5, 0, 0},
        {"DirectDraw, radius 4 over the edge", false, true, 4, 4, 18, 16},
        {"Direct3D, radii 5 and 3 over the left and top of both", true, true, 5, 3, -4, -6, -5, -2},
        {"DirectDraw, radii 2 and 4 over the destination's right and bottom", false, false, 2, 4, 5, 4, 10, 8},
        {"Direct3D, radii past the rectangle's size", true, false, 40, 30, 2, 1},
        {"DirectDraw, radius 3, the rectangle's part in both one column", false, true, 3, 3, 29 - 16, 0, -16, 0},
    };
    // In the one-column case x is -16, so only rectangle column 16 reaches the destination, at
    // column 0, and it reads source column 13 + 16 = 29, the last one.
    constexpr int kSrcW = 30, kSrcH = 24, kW = 17, kH = 13;
    for (const Case& test : cases) {
        const std::string name = test.name;
        CAPTURE(name);
        const PixelLayout l = Layout(test.bD3D, 32);
        Pixels src(kSrcW, kSrcH, 4);
        for (int yy = 0; yy < kSrcH; ++yy)
            for (int xx = 0; xx < kSrcW; ++xx) {
                // Unsigned multiplication wraps, which scatters the values while keeping them the
                // same on each run.
                const uint32_t value = static_cast<uint32_t>((xx * 2654435761u) ^ (yy * 40503u)) * 2246822519u;
                const bool transparent = (xx * 7 + yy * 3) % 5 == 0;
                // Under Direct3D a transparent pixel keeps its scattered colour and loses only its
                // alpha, so counting it by mistake would shift the averages.
                src.Set(xx, yy, transparent ? (test.bD3D ? value & 0xFFFFFF : 0xFF00FF) : value | 0xFF000000);
            }
        // Both surfaces start with the same fill, so dots left alone agree too, and its 0x55 top
        // byte tells a kept fourth byte from a written one.
        Pixels blurred(kW + 4, kH + 4, 4, 0x55123456), reference(kW + 4, kH + 4, 4, 0x55123456);
        REQUIRE(BlurPixels(blurred.view, test.x, test.y, kW, kH, test.rx, test.ry, src.view, test.sx, test.sy,
                           test.bSkip, l));
        ReferenceBlur(reference.view, test.x, test.y, kW, kH, test.rx, test.ry, src.view, test.sx, test.sy, test.bSkip,
                      l);
        int wrong = 0;
        for (int yy = 0; yy < kH + 4; ++yy)
            for (int xx = 0; xx < kW + 4; ++xx)
                wrong += blurred.Get(xx, yy) != reference.Get(xx, yy);
        CHECK(wrong == 0);
    }
}

TEST_CASE("mosaic cells: averages, samples, narrow edge cells and skipped cells")
{
    SUBCASE("Direct3D 32: average of the cell, alpha 255, transparent cells untouched")
    {
        Pixels src(5, 2, 4), dst(5, 2, 4, 0x12345678);
        // Alpha 1 is enough to count as visible. Cells of 2 average columns 0 and 10 to 5, and 20
        // and 30 to 25; the fifth column forms a cell of its own.
        for (int x = 0; x < 5; ++x)
            for (int y = 0; y < 2; ++y)
                src.Set(x, y, 0x01000000u | static_cast<uint32_t>(x * 10));
        src.Set(4, 0, 0);
        src.Set(4, 1, 0);
        MosaicPixels(dst.view, 0, 0, 5, 2, 2, src.view, 0, 0, true, Layout(true, 32));
        CHECK(dst.Get(0, 0) == (0xFF000000u | 5));
        CHECK(dst.Get(3, 1) == (0xFF000000u | 25));
        CHECK(dst.Get(4, 0) == 0x12345678); // narrow last cell, all transparent
    }
    SUBCASE("Direct3D 16: the cell's top-left pixel")
    {
        Pixels src(2, 2, 2, 0x8001), dst(2, 2, 2);
        // Only the top-left pixel differs, so 0x8010 at the opposite corner shows that the cell
        // was sampled; an average would have given blue 4.
        src.Set(0, 0, 0x8010);
        MosaicPixels(dst.view, 0, 0, 2, 2, 2, src.view, 0, 0, false, Layout(true, 16));
        CHECK(dst.Get(1, 1) == 0x8010);
    }
    SUBCASE("DirectDraw 16: a cell of one pixel can lose a step")
    {
        // Blue 1 comes out as 0. The old value 0x1234 sets this loss apart from a cell that was
        // not drawn.
        Pixels src(1, 1, 2, 1), dst(1, 1, 2, 0x1234);
        MosaicPixels(dst.view, 0, 0, 1, 1, 1, src.view, 0, 0, false, Layout(false, 16));
        CHECK(dst.Get(0, 0) == 0);
    }
    SUBCASE("DirectDraw 32: fourth byte kept; an average equal to the key is left out")
    {
        Pixels src(2, 1, 4, 0xFF00FF), dst(2, 1, 4, 0x7F000000);
        MosaicPixels(dst.view, 0, 0, 2, 1, 2, src.view, 0, 0, true, Layout(false, 32));
        CHECK(dst.Get(0, 0) == 0x7F000000);
        // The other pixel is still the key: it stays out of the average, which remains 0x102030,
        // but its place is painted with the rest of the cell.
        src.Set(0, 0, 0x102030);
        MosaicPixels(dst.view, 0, 0, 2, 1, 2, src.view, 0, 0, true, Layout(false, 32));
        CHECK(dst.Get(1, 0) == 0x7F102030);
    }
    SUBCASE("DirectDraw 8: the top-left index")
    {
        Pixels src(2, 2, 1, 5), dst(2, 2, 1);
        src.Set(0, 0, 9);
        MosaicPixels(dst.view, 0, 0, 2, 2, 2, src.view, 0, 0, false, Layout(false, 8));
        CHECK(dst.Get(1, 1) == 9);
    }
    SUBCASE("cell size 0 or negative, rectangle over the source's edge")
    {
        Pixels src(2, 2, 4, 0xFF000001), dst(4, 4, 4);
        MosaicPixels(dst.view, 0, 0, 4, 4, 0, src.view, 0, 0, false, Layout(true, 32));
        MosaicPixels(dst.view, 0, 0, 4, 4, -2, src.view, 0, 0, false, Layout(true, 32));
        CHECK(dst.Get(0, 0) == 0);
        // The destination's (0, 0) is dot (1, 1) of the rectangle, whose own source pixel would be
        // (2, 2), outside. It is painted all the same, because its 2 x 2 cell holds source pixel
        // (1, 1) and a cell is filled whole.
        MosaicPixels(dst.view, -1, -1, 8, 8, 2, src.view, 1, 1, false, Layout(true, 32));
        CHECK(dst.Get(0, 0) == 0xFF000001);
        CHECK(dst.Get(3, 3) == 0);
    }
}

TEST_CASE("a mosaic of one-dot cells shows each source dot where both surfaces hold it")
{
    // Each dot as a one-dot cell makes it: opaque under Direct3D, with the destination's fourth
    // byte under DirectDraw; a skipped dot (alpha 0, or the key) and a dot outside either surface
    // are left as they were.
    struct Case { const char* name; bool bD3D, bSkip; int x, y, w, h, sx, sy; };
    const Case cases[] = {
        {"Direct3D, inside", true, false, 1, 2, 5, 4, 1, 0},
        {"Direct3D, skipping, over the destination's top-left", true, true, -2, -1, 6, 5, 0, 0},
        {"Direct3D, over the source's bottom-right", true, true, 0, 0, 7, 6, 3, 2},
        {"DirectDraw, inside", false, false, 2, 1, 4, 5, 2, 1},
        {"DirectDraw, skipping, over both edges", false, true, -1, 3, 9, 9, -2, 1},
    };
    const uint32_t kOld = 0x5A123456;
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const PixelLayout l = Layout(c.bD3D, 32);
        Pixels src(6, 5, 4), dst(7, 6, 4, kOld);
        // Alpha runs through 0 to 3, so some dots are transparent to Direct3D. Column and row give
        // each dot its own green and blue, so a picture shifted by one dot is noticed, and red 0
        // keeps these dots off the key.
        for (int r = 0; r < 5; ++r)
            for (int col = 0; col < 6; ++col)
                src.Set(col, r, static_cast<uint32_t>((col * 7 + r * 13) % 4) << 24 | (col * 40 + r) << 8 | r * 50);
        src.Set(2, 2, 0x00FF00FF); // the key, and alpha 0
        MosaicPixels(dst.view, c.x, c.y, c.w, c.h, 1, src.view, c.sx, c.sy, c.bSkip, l);
        int nWrong = 0;
        for (int r = 0; r < 6; ++r)
            for (int col = 0; col < 7; ++col) {
                // Goes from the destination back to the rectangle. In the last case (1, 3) gives u
                // = 2, v = 0 and source dot (0, 1), while (0, 3) gives source column -1 and must
                // keep the old value.
                const int u = col - c.x, v = r - c.y;
                uint32_t want = kOld;
                if (u >= 0 && v >= 0 && u < c.w && v < c.h && src.view.Inside(c.sx + u, c.sy + v)) {
                    const uint32_t dot = src.Get(c.sx + u, c.sy + v);
                    const bool skipped =
                        c.bSkip && (c.bD3D ? (dot >> 24) == 0 : (dot & 0xFFFFFF) == (l.dwColorKey & 0xFFFFFF));
                    if (!skipped)
                        want = (c.bD3D ? 0xFF000000u : kOld & 0xFF000000u) | (dot & 0xFFFFFF);
                }
                nWrong += dst.Get(col, r) != want;
            }
        CHECK(nWrong == 0);
    }
}

TEST_CASE("a palette read from 16-bit swatches fills and maps back to every swatch pixel")
{
    // Every colour of R5G6B5 and of a 5-5-5 surface, 256 swatches at a time.
    struct Case { const char* name; ChannelTable table; uint32_t nColours; };
    // The 5-5-5 count stops at 32768, so the top bit stays clear in its swatches.
    const Case cases[] = {{"R5G6B5", g_chR5G6B5, 65536}, {"5-5-5", g_chA1R5G5B5, 32768}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        PixelLayout l = Layout(false, 16);
        l.chTexture = c.table;
        Pixels swatch(16, 24, 2);
        for (uint32_t base = 0; base < c.nColours; base += 256) {
            // Swatches start at row 8, 16 to a row: entry 255 sits at (15, 23).
            for (int n = 0; n < 256; ++n)
                swatch.Set(n % 16, 8 + n / 16, base + n);
            // A fresh palette each round keeps the previous block's colours from standing in for
            // entries that were not read.
            PALENTRY pal[256] = {};
            ReadSwatchPalette(swatch.view, l, pal);
            int nWrong = 0;
            for (int n = 0; n < 256; ++n) {
                const PALENTRY& e = pal[n];
                bool bFills = ColorToPixel(e.cbRed, e.cbGreen, e.cbBlue, c.table) == base + n;
                // The 256 pixels of a round all differ, so n is the one right answer; a
                // neighbour's number means that two entries were confused.
                bool bMaps = PaletteIndexOf(swatch.view, n % 16, 8 + n / 16, l, pal) == n;
                nWrong += bFills && bMaps ? 0 : 1;
            }
            CAPTURE(base);
            CHECK(nWrong == 0);
        }
    }
}
