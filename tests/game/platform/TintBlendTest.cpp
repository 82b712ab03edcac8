// Washed and half-and-half blits per variant: back end, depth and destination layout.
#include "game/platform/PixelEffects.h"

#include <doctest/doctest.h>

#include <cstring>
#include <vector>

namespace {

// Checks TintPixels and BlendPixels against hand-worked pixels. LayoutOf turns a variant into a
// PixelLayout; TintOne and BlendOne wrap two locals as 1 x 1 surfaces, run the blit and return the
// destination, which the case tables compare as a raw value. The last case calls both functions on
// larger surfaces to test the clipping.
enum Variant { D3D32, D3D16, D3D16F, DD16, DD32, DD8 };

PixelLayout LayoutOf(Variant v)
{
    PixelLayout l = {};
    l.bD3D = v == D3D32 || v == D3D16 || v == D3D16F;
    l.nBpp = v == D3D32 || v == DD32 ? 32 : v == DD8 ? 8 : 16;
    l.bFullScreenBack16 = v == D3D16F;
    l.chTexture = l.nBpp == 32 ? g_chA8R8G8B8 : l.bD3D ? g_chA1R5G5B5 : g_chR5G6B5;
    l.chBackBuffer = g_chR5G6B5;
    // The Direct3D variants need no key, as their transparency comes from alpha: 0x006414FA is
    // skipped at 32 bits although its colour is not 0.
    l.dwColorKey = v == DD32 ? 0xFF00FF : v == DD16 ? 0xF81F : v == DD8 ? 7 : 0;
    return l;
}

// One source pixel drawn onto one destination pixel; returns the destination afterwards.
uint32_t TintOne(Variant v, uint32_t source, uint32_t dest, int nLevel, bool bSkip = true,
                 const uint8_t* table = nullptr)
{
    PixelLayout l = LayoutOf(v);
    int bytes = l.nBpp / 8;
    // A 32-bit local serves each depth: on a little-endian machine a narrower blit touches only
    // the low bytes, so the upper bits returned are those of dest.
    uint32_t s = source, d = dest;
    LockedPixels src = {reinterpret_cast<uint8_t*>(&s), 1, 1, 1, bytes};
    LockedPixels dst = {reinterpret_cast<uint8_t*>(&d), 1, 1, 1, bytes};
    // Wash colour: palettes hold 8-bit channels at every depth.
    uint8_t r = v == DD16 ? 255 : 200, g = v == DD16 ? 255 : 100, b = v == DD16 ? 0 : 50;
    TintPixels(dst, 0, 0, 1, 1, src, 0, 0, bSkip, r, g, b, 5, nLevel, table, l);
    return d;
}

uint32_t BlendOne(Variant v, uint32_t source, uint32_t dest, bool bSkip = true, const uint8_t* table = nullptr)
{
    PixelLayout l = LayoutOf(v);
    int bytes = l.nBpp / 8;
    uint32_t s = source, d = dest;
    LockedPixels src = {reinterpret_cast<uint8_t*>(&s), 1, 1, 1, bytes};
    LockedPixels dst = {reinterpret_cast<uint8_t*>(&d), 1, 1, 1, bytes};
    BlendPixels(dst, 0, 0, 1, 1, src, 0, 0, bSkip, table, l);
    return d;
}

uint32_t A1(uint32_t r, uint32_t g, uint32_t b) { return 0x8000 | r << 10 | g << 5 | b; }
uint32_t R565(uint32_t r, uint32_t g, uint32_t b) { return r << 11 | g << 5 | b; }

} // namespace

TEST_CASE("tint levels per variant")
{
    struct Case { const char* name; Variant v; uint32_t source, dest; int level; uint32_t expected; };
    // Level 1 averages source 100, 20, 250 with wash 200, 100, 50 into 150, 60, 150. At level 2
    // Direct3D keeps 64/255 of the source, so red is 25.1 + 149.8, cut to 174 (0xAE), while
    // DirectDraw halves twice, 100 to 150 to 175 (0xAF).
    const Case cases[] = {
        {"D3D 32 level 1: exact average", D3D32, 0xFF6414FA, 0, 1, 0xFF963C96},
        {"D3D 32 level 2: 64/255", D3D32, 0xFF6414FA, 0, 2, 0xFFAE4F64},
        {"D3D 32 level 5: the plain colour", D3D32, 0xFF6414FA, 0, 5, 0xFFC86432},
        {"D3D 32 transparent source", D3D32, 0x006414FA, 0x12345678, 1, 0x12345678},
        {"D3D 16 texture: masked, alpha bit", D3D16, A1(10, 20, 30), 0, 1, A1(17, 16, 18)},
        {"D3D 16 full-screen back buffer: green into 6 bits", D3D16F, A1(10, 20, 30), 0, 1, R565(17, 32, 18)},
        {"D3D 16 transparent texel", D3D16, 0x0000, 0x1234, 1, 0x1234},
        {"DirectDraw 16: 0..255 scale, one halving", DD16, R565(0, 0, 31), 0, 1, R565(15, 31, 15)},
        {"DirectDraw 16: key is skipped", DD16, 0xF81F, 0x1234, 1, 0x1234},
        {"DirectDraw 32 level 2: two halvings, fourth byte kept", DD32, 0x006414FA, 0xAB000000, 2, 0xABAF5064},
        {"DirectDraw 32 negative level: a plain copy", DD32, 0x006414FA, 0xAB000000, -1, 0xAB6414FA},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK(TintOne(c.v, c.source, c.dest, c.level) == c.expected);
    }

    // The value depends on the high byte alone, so each pass raises the index by one: level 3
    // takes 40 through 41 and 42 to 43.
    std::vector<uint8_t> table(65536);
    for (int i = 0; i < 65536; ++i)
        table[i] = static_cast<uint8_t>((i / 256 + 1) & 255);
    CHECK(TintOne(DD8, 40, 0, 3, true, table.data()) == 43);
    CHECK(TintOne(DD8, 7, 99, 3, true, table.data()) == 99); // the transparent index
}

TEST_CASE("half-and-half blend per variant")
{
    struct Case { const char* name; Variant v; uint32_t source, dest; uint32_t expected; };
    // In the full-screen row green is averaged at six bits: 20 widens to 40, and (40 + 50) / 2 is
    // 45. Five bits would give 22, widened to 44.
    const Case cases[] = {
        {"D3D 32", D3D32, 0xFF6414FA, 0x0032280A, 0xFF4B1E82},
        {"D3D 32 transparent source", D3D32, 0x006414FA, 0x0032280A, 0x0032280A},
        {"D3D 16 texture", D3D16, A1(10, 20, 30), A1(4, 6, 8), A1(7, 13, 19)},
        {"D3D 16 full-screen back buffer", D3D16F, A1(10, 20, 30), R565(4, 50, 6), R565(7, 45, 18)},
        {"DirectDraw 16 over the key: the source unmixed", DD16, R565(1, 2, 3), 0xF81F, R565(1, 2, 3)},
        {"DirectDraw 16 on the 0..255 scale", DD16, R565(31, 0, 0), R565(0, 63, 0), R565(15, 31, 0)},
        {"DirectDraw 32 over the key", DD32, 0x00102030, 0x55FF00FF, 0x55102030},
        {"DirectDraw 32 average", DD32, 0x00102030, 0x55304050, 0x55203040},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK(BlendOne(c.v, c.source, c.dest) == c.expected);
    }
    std::vector<uint8_t> table(65536, 0);
    // The destination index picks the row and the source index the column; swapped, the lookup
    // would read 0 at 4 * 256 + 9.
    table[9 * 256 + 4] = 77;
    CHECK(BlendOne(DD8, 4, 0, true, table.data()) == 4);  // destination index 0: copied
    CHECK(BlendOne(DD8, 4, 9, true, table.data()) == 77); // otherwise the table
    CHECK(BlendOne(DD8, 0, 9, true, table.data()) == 9);  // source index 0 is transparent here
}

TEST_CASE("washed and blended blits stay inside both surfaces")
{
    std::vector<uint32_t> s(4, 0xFF102030), d(9, 0);
    LockedPixels src = {reinterpret_cast<uint8_t*>(s.data()), 2, 2, 2, 4};
    LockedPixels dst = {reinterpret_cast<uint8_t*>(d.data()), 3, 3, 3, 4};
    PixelLayout l = LayoutOf(D3D32);
    // Both rectangles start at -1, so after clipping destination (x, y) still pairs with source
    // (x, y), and the 2 x 2 source limits the writes to the top-left four pixels.
    BlendPixels(dst, -1, -1, 5, 5, src, -1, -1, false, nullptr, l);
    CHECK(d[0] == 0xFF081018); // only (0,0) has a source pixel at (0,0)
    CHECK(d[4] == 0xFF081018);
    CHECK(d[8] == 0);          // source (2,2) lies outside the source
    // Only (2, 2) of this 4 x 4 rectangle lies on the destination. A black wash at level 1 halves
    // each source channel.
    TintPixels(dst, 2, 2, 4, 4, src, 0, 0, false, 0, 0, 0, 0, 1, nullptr, l);
    CHECK(d[8] == 0xFF081018);
}
