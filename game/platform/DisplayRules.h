// Pure rules of the display set-up: start-up error codes, texture sizes and pixel channel tables.
#pragma once

#include <cstdint>

// Results of the DirectDraw start-ups and of the surface-creation checker.
enum DDInitErrorCode {
    DDINIT_OK = 0,
    CREATEEX_ERR = 1,
    SETCOOPLEVEL_ERR = 2,
    SETDISPLAYMODE_ERR = 3,
    CREATESURFACE_ERR = 4,
    GETATTACHEDSURFACE_ERR = 5,
    CREATEPALETTE_ERR = 6,
    SETPALETTE_ERR = 7,
    LOADIMAGE_ERR = 8,
    SETCOLORKEY_ERR = 9,
    CLIPPER_ERR = 10,
    SETHWND_ERR = 11,
    SETCLIPPER_ERR = 12,
    LOADSTOPPED_ERR = 13,  // a picture load stopped on request (the game closes): no error
};

// Name of a start-up error code, or null for 0 and unknown values.
const char* DDInitErrorName(int code);

// False (after a trace line with the code's name) for codes 1-7 and 10-12, true otherwise.
bool DDReportInitError(int code);

// Grows a texture size to what the device accepts: a side that is not a power of two becomes
// twice its highest set bit (a side without any bit becomes 2); square-only devices then
// take the larger side for both.
void AdjustTextureSize(int& nWidth, int& nHeight, bool bPow2Only, bool bSquareOnly);

// A pixel layout: shift R, G, B, A, then maximum R, G, B, A. A channel of a pixel is
// (pixel >> shift) & max; a colour is the OR of value << shift.
struct ChannelTable {
    int nShift[4];
    int nMax[4];
};
enum { CH_R = 0, CH_G = 1, CH_B = 2, CH_A = 3 };

extern const ChannelTable g_chA8R8G8B8;
extern const ChannelTable g_chA1R5G5B5;
extern const ChannelTable g_chR5G6B5;

// Fills shifts and maxima of red, green and blue from the channel masks of a pixel format
// (alpha is left as it was).
void ChannelTableFromMasks(ChannelTable& table, uint32_t dwRMask, uint32_t dwGMask,
                           uint32_t dwBMask, uint32_t dwBitCount);

// Direct3D format numbers the library uses, and the name the start-up log gives them.
enum {
    FMT_A8R8G8B8 = 21,
    FMT_X8R8G8B8 = 22,
    FMT_R5G6B5 = 23,
    FMT_A1R5G5B5 = 25,
};
const char* BackBufferFormatName(int fmt);
