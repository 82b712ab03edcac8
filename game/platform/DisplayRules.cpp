// Pure rules of the display set-up: start-up error codes, texture sizes and pixel channel tables.
#include "game/platform/DisplayRules.h"

#include "base/ReportLog.h"

// Names start-up error codes, decides which of them stop the start-up, fits texture sizes to
// device limits, and describes pixel layouts as a shift and a maximum for each channel. The
// functions share no state and work only on their arguments. The constant tables here and the ones
// ChannelTableFromMasks fills from a format's masks have the same form, so code that reads pixels
// can use either.
const ChannelTable g_chA8R8G8B8 = {{16, 8, 0, 24}, {255, 255, 255, 255}};
const ChannelTable g_chA1R5G5B5 = {{10, 5, 0, 15}, {31, 31, 31, 1}};
const ChannelTable g_chR5G6B5 = {{11, 5, 0, 16}, {31, 63, 31, 0}};

const char* DDInitErrorName(int code)
{
    switch (code) {
    case CREATEEX_ERR: return "CREATEEX_ERR";
    case SETCOOPLEVEL_ERR: return "SETCOOPLEVEL_ERR";
    case SETDISPLAYMODE_ERR: return "SETDISPLAYMODE_ERR";
    case CREATESURFACE_ERR: return "CREATESURFACE_ERR";
    case GETATTACHEDSURFACE_ERR: return "GETATTACHEDSURFACE_ERR";
    case CREATEPALETTE_ERR: return "CREATEPALETTE_ERR";
    case SETPALETTE_ERR: return "SETPALETTE_ERR";
    case LOADIMAGE_ERR: return "LOADIMAGE_ERR";
    case SETCOLORKEY_ERR: return "SETCOLORKEY_ERR";
    case CLIPPER_ERR: return "CLIPPER_ERR";
    case SETHWND_ERR: return "SETHWND_ERR";
    case SETCLIPPER_ERR: return "SETCLIPPER_ERR";
    case LOADSTOPPED_ERR: return "LOADSTOPPED_ERR";
    default: return nullptr;
    }
}

bool DDReportInitError(int code)
{
    // The two ranges rely on the numeric order of the enum. Codes 8, 9 and 13 fall outside them
    // and pass without a trace line.
    bool bFatal = (code >= CREATEEX_ERR && code <= SETPALETTE_ERR) ||
                  (code >= CLIPPER_ERR && code <= SETCLIPPER_ERR);
    if (!bFatal)
        return true;
    ECLogWrite(DDInitErrorName(code));
    return false;
}

// Twice the highest set bit, searched in a 64-bit value so that no shift reaches the width
// of the type; a side with no bit set becomes 2.
static int GrowToPowerOfTwo(int nSide)
{
    uint64_t value = static_cast<uint32_t>(nSide);
    // A power of two has a single bit, which value - 1 clears: 64 & 63 is 0, but 100 & 99 is 96.
    // Zero would pass the same test, so it is excluded and ends as 2.
    if ((value & (value - 1)) == 0 && value != 0)
        return nSide;
    for (int bit = 32; bit >= 0; --bit) {
        if (value & (uint64_t(1) << bit))
            return static_cast<int>(uint64_t(2) << bit);
    }
    return 2;
}

void AdjustTextureSize(int& nWidth, int& nHeight, bool bPow2Only, bool bSquareOnly)
{
    if (bPow2Only) {
        nWidth = GrowToPowerOfTwo(nWidth);
        nHeight = GrowToPowerOfTwo(nHeight);
    }
    // Squaring comes after the growth, so the larger side is already a power of two: 100 x 30
    // becomes 128 x 32, then 128 x 128.
    if (bSquareOnly) {
        int nLarger = nWidth > nHeight ? nWidth : nHeight;
        nWidth = nHeight = nLarger;
    }
}

static void MaskToShift(uint32_t dwMask, uint32_t dwBitCount, int& nShift, int& nMax)
{
    nShift = 0;
    // The lowest set bit gives the shift, and the mask moved down by it gives the maximum: 0x07E0
    // yields 5 and 63. If no bit is found, nShift ends at the bit count (at most 32) and nMax
    // keeps the caller's value.
    for (uint32_t i = 0; i < dwBitCount && i < 32; ++i) {
        if (dwMask & (uint32_t(1) << i)) {
            nMax = static_cast<int>(dwMask >> i);
            return;
        }
        ++nShift;
    }
}

void ChannelTableFromMasks(ChannelTable& table, uint32_t dwRMask, uint32_t dwGMask,
                           uint32_t dwBMask, uint32_t dwBitCount)
{
    MaskToShift(dwRMask, dwBitCount, table.nShift[CH_R], table.nMax[CH_R]);
    MaskToShift(dwGMask, dwBitCount, table.nShift[CH_G], table.nMax[CH_G]);
    MaskToShift(dwBMask, dwBitCount, table.nShift[CH_B], table.nMax[CH_B]);
}

const char* BackBufferFormatName(int fmt)
{
    switch (fmt) {
    case FMT_X8R8G8B8: return "X8R8G8B8";
    case FMT_R5G6B5: return "R5G6B5";
    case FMT_A1R5G5B5: return "A1R5G5B5";
    default: return "";
    }
}
