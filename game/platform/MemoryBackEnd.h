// The memory back end of the surface library: surfaces in system memory, drawn as DirectDraw 7
// draws, without a window or a device (opened by DDInitMemory; its contract is in Display.h).
// Portable: it builds and runs on the host as well.
#pragma once

#include "game/platform/SurfaceTypes.h"

#include <cstdint>
#include <vector>

// Memory part of a surface record. Owned by its record; freed by DDReleaseSurface.
struct MEMDATA {
    std::vector<uint8_t> vPixels; // rows top-down, nPitch bytes each
    int nPitch = 0;               // bytes of a row
    int nBytes = 0;               // bytes of a pixel: the display depth / 8
    int bColorKey = 0;            // keyed blits skip dwColorKey
    uint32_t dwColorKey = 0;      // the transparent value when the surface was created
    BYTE* lpPalIndex = nullptr;   // per-pixel palette-index map, or null
};
