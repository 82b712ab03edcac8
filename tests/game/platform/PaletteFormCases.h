// Cases of the DirectDraw forms at 8 and 16 bits per pixel: DirectDraw 7 shows them in full screen
// and in a 16-bit window (FullScreenTest), the memory back end headless (MemoryBackEndTest). Each runs on the display
// just opened at that depth.
#pragma once

#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Bitmaps.h"
#include "game/platform/BlendedBlits.h"
#include "game/platform/Blit.h"
#include "game/platform/ColorRules.h"
#include "game/platform/SurfaceBackEnd.h"

#include <cstdlib>
#include <cstring>

// The palette-index map of a surface's part.
inline const BYTE* PaletteIndexMap(const DDSURFACEDATA& sd)
{
#ifdef _WIN32
    if (sd.lpDD)
        return sd.lpDD->lpPalIndex;
#endif
    return sd.lpMem ? sd.lpMem->lpPalIndex : nullptr;
}

// 8 bits: index bytes are copied only into a surface of the bitmap's size; cells are mirrored in
// place.
inline void CheckIndexCopies8(DisplayTest& t)
{
    std::vector<uint32_t> table(256, 0x808080);
    WriteBmp8("cells.bmp", 8, 2, table, [](int x, int) { return static_cast<uint8_t>(x); });
    DDSURFACEDATA small;
    REQUIRE(DDCreateSurface(&small, 4, 4, 0, 1, 0, 0, 0));
    CHECK_FALSE(CopyBitmap(&small, "cells.bmp", 8, 0, 0, 0));
    CHECK(t.Trace().find("CopyBitmap Err cells.bmp Surface(4,4) Bmp(8,2)") != std::string::npos);
    DDReleaseSurface(&small);

    DDSURFACEDATA sd;
    REQUIRE(DDCreateSurfaceFromFile(&sd, "cells.bmp", 0, 8, 1, 0, 0, 0, 4, 0, 0) == 0);
    const int expected[8] = {3, 2, 1, 0, 7, 6, 5, 4};
    for (int x = 0; x < 8; ++x) {
        CAPTURE(x);
        CHECK(ReadPixel(&sd, x, 1) == static_cast<uint32_t>(expected[x]));
    }
    DDReleaseSurface(&sd);
}

// 16 bits, R5G6B5: the colour key, colours that convert onto it moved one off, the palette-index
// map, a fill and a reload from the file.
inline void CheckKeysAndPaletteMap16()
{
    REQUIRE(g_DD.chTexture.nShift[CH_R] == 11); // R5G6B5
    CHECK(g_DD.chTexture.nMax[CH_G] == 63);
    CHECK(g_DD.chTexture.nMax[CH_B] == 31);
    DDSetTransmit(255, 0, 255);
    CHECK(g_DD.dwColorKey == 0xF81F);
    g_DD.lpDDCon->rgbTransmit16 = {255, 0, 255};
    g_DD.palSource[3] = {255, 128, 0, 0};
    g_DD.palSource[6] = {0, 0, 255, 0};

    WriteBmp24("c.bmp", 4, 1, [](int x, int) {
        const uint32_t colours[4] = {0xFF00FF, 0xFF04FF, 0xFF8000, 0x0000FF};
        return colours[x];
    });
    DDSURFACEDATA sd;
    REQUIRE(DDCreateSurfaceFromFile(&sd, "c.bmp", 1, 16, 0, 0, 0, 1, 0, 0, 0) == 0);
    CHECK(ReadPixel(&sd, 0, 0) == 0xF81F); // the transparent colour becomes the key
    CHECK(ReadPixel(&sd, 1, 0) == 0xF81E); // converts onto the key: moved one off (blue at max)
    CHECK(ReadPixel(&sd, 2, 0) == 0xFBE0);
    const BYTE* map = PaletteIndexMap(sd);
    REQUIRE(map != nullptr);
    CHECK(map[2] == 3);
    CHECK(map[3] == 6);
    CHECK(map[1] == 0);

    DDFillRect(&sd, 0, 0, 1, 1, 3);
    CHECK(ReadPixel(&sd, 0, 0) == 0xFBE0);
    CHECK(DDReloadSurface(&sd, 16));
    CHECK(ReadPixel(&sd, 0, 0) == 0xF81F);
    CHECK(std::strcmp(sd.szFileName, "c.bmp") == 0); // renamed from its own name: kept
    DDReleaseSurface(&sd);
}

// Colours of the palette picture the 16-bit cases read, by entry: full and half channels, the
// lowest steps (a palette kept in raw 16-bit fields fills these black) and odd values.
struct PaletteColourCase {
    int nEntry;
    uint32_t dwColour; // 0xRRGGBB
};
inline const PaletteColourCase g_PaletteColourCases[] = {
    {1, 0xFF8000}, {2, 0x080808}, {3, 0xFFFFFF}, {4, 0xC86432}, {5, 0x090509}, {17, 0x7F3FA0}, {255, 0x20E010},
};

// 16 bits: the palette read from an 8-bit palette picture holds the picture's colours, so a
// colour number fills with the very pixel the picture shows for that entry (the colour at 16-bit
// precision, not a darker one), the palette-index map finds the number again in a picture of
// those colours, the text colour converts to that pixel (by the 16-bit rule and by taking the
// top bits, as GDI does), and a wash toward the number adds that colour.
inline void CheckPaletteNumbers16()
{
    const ChannelTable& t = g_DD.chTexture;
    std::vector<uint32_t> table(256, 0);
    for (const PaletteColourCase& c : g_PaletteColourCases)
        table[c.nEntry] = c.dwColour;
    WriteBmp8("palette.bmp", 16, 24, table,
              [](int x, int y) { return static_cast<uint8_t>(y < 8 ? 0 : (y - 8) * 16 + x); });
    WriteBmp8("row.bmp", 8, 1, table,
              [](int x, int) { return static_cast<uint8_t>(g_PaletteColourCases[x % 7].nEntry); });
    REQUIRE(DDLoadPaletteFromFile(g_DD.palSource, "palette.bmp"));
    std::memcpy(g_DD.palDisplay, g_DD.palSource, sizeof g_DD.palDisplay);

    DDSURFACEDATA picture, row, fill, black;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "palette.bmp", 0, 16, 1, 1, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurfaceFromFile(&row, "row.bmp", 0, 16, 1, 1, 0, 1, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurface(&fill, 2, 1, 0, 1, 0, 0, 0));
    REQUIRE(DDCreateSurface(&black, 1, 1, 0, 1, 0, 0, 0));
    DDFillSurfaceRGB(&black, 0);
    const BYTE* map = PaletteIndexMap(row);
    REQUIRE(map != nullptr);
    for (int i = 0; i < 7; ++i) {
        const PaletteColourCase& c = g_PaletteColourCases[i];
        CAPTURE(c.nEntry);
        const uint32_t colour[3] = {c.dwColour >> 16, (c.dwColour >> 8) & 255, c.dwColour & 255};
        uint32_t shown = ReadPixel(&picture, c.nEntry % 16, 8 + c.nEntry / 16);
        for (int ch = CH_R; ch <= CH_B; ++ch) {
            CAPTURE(ch);
            long field = static_cast<long>((shown >> t.nShift[ch]) & t.nMax[ch]);
            CHECK(std::labs(field - static_cast<long>(ScaleChannel(colour[ch], t.nMax[ch]))) <= 1);
        }

        DDFillRect(&fill, 0, 0, 1, 1, static_cast<DWORD>(c.nEntry));
        CHECK(ReadPixel(&fill, 0, 0) == shown);
        CHECK(map[i] == c.nEntry);

        DWORD text = SurfaceBackEnd().FontColour(g_DD.palSource[c.nEntry]);
        uint8_t r = text & 255, g = (text >> 8) & 255, b = (text >> 16) & 255;
        CHECK(ColorToPixel(r, g, b, t) == shown);
        int greenBits = t.nMax[CH_G] == 63 ? 6 : 5;
        CHECK(((r >> 3) << t.nShift[CH_R] | (g >> (8 - greenBits)) << t.nShift[CH_G] | (b >> 3) << t.nShift[CH_B]) ==
              shown);

        // One halving from black: each field becomes about half of the colour's.
        REQUIRE(DDBltTint(&fill, 1, 0, 1, 1, &black, 0, 0, 0, g_DD.palDisplay, nullptr, c.nEntry, 1) == 1);
        uint32_t washed = ReadPixel(&fill, 1, 0);
        for (int ch = CH_R; ch <= CH_B; ++ch) {
            CAPTURE(ch);
            long half = static_cast<long>(((shown >> t.nShift[ch]) & t.nMax[ch]) / 2);
            long field = static_cast<long>((washed >> t.nShift[ch]) & t.nMax[ch]);
            CHECK(std::labs(field - half) <= 1);
        }
    }
    DDReleaseSurface(&picture);
    DDReleaseSurface(&row);
    DDReleaseSurface(&fill);
    DDReleaseSurface(&black);
}
