// Cases of the DirectDraw forms at 8 and 16 bits per pixel: DirectDraw 7 shows them in full screen
// (FullScreenTest), the memory back end headless (MemoryBackEndTest). Each runs on the display
// just opened at that depth.
#pragma once

#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"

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
    DDReleaseSurface(&sd);
}
