// Pure colour rules of the surface library.
#include "game/platform/ColorRules.h"

// Converts colours between 8-bit channels and packed pixel fields using integer arithmetic, with
// each layout described by a table of channel maxima and shifts. The functions hold no state;
// ColorToPixel builds on ScaleChannel, BitmapPixelTo16 on ColorToPixel, and FadeField16 on
// FadeChannel. Rounding direction matters, because some results are converted back later and must
// meet the same pixel again.
uint32_t ScaleChannel(uint32_t c, int nMax)
{
    // Rounds down: with a maximum of 31, 255 gives 31 and 200 gives 6200 / 255 = 24.
    return c * static_cast<uint32_t>(nMax) / 255;
}

uint32_t ColorToPixel(uint8_t r, uint8_t g, uint8_t b, const ChannelTable& t)
{
    return (ScaleChannel(r, t.nMax[CH_R]) << t.nShift[CH_R]) | (ScaleChannel(g, t.nMax[CH_G]) << t.nShift[CH_G]) |
           (ScaleChannel(b, t.nMax[CH_B]) << t.nShift[CH_B]);
}

uint16_t BitmapPixelTo16(uint8_t r, uint8_t g, uint8_t b, const ChannelTable& table, uint16_t wKey,
                         uint8_t keyR, uint8_t keyG, uint8_t keyB)
{
    // Compared in full 8-bit channels before scaling, so a colour that merely rounds to the same
    // 16-bit pixel is not made transparent.
    if (r == keyR && g == keyG && b == keyB)
        return wKey;
    uint32_t value = ColorToPixel(r, g, b, table);
    if (value != wKey)
        return static_cast<uint16_t>(value);
    uint32_t blue = (value >> table.nShift[CH_B]) & table.nMax[CH_B];
    // With the lowest bits holding blue, adding 1 to a full blue field would carry into the next
    // one, so a full field steps down. With R5G6B5 and key 0xF81F, the colour (255, 3, 255)
    // converts to 0xF81F and is stored as 0xF81E.
    return static_cast<uint16_t>(blue == static_cast<uint32_t>(table.nMax[CH_B]) ? value - 1 : value + 1);
}

uint16_t KeyTexel16(uint8_t r, uint8_t g, uint8_t b, const ChannelTable& t)
{
    // Channels are masked, not scaled, so they must already fit their fields. A layout whose alpha
    // maximum is 0 gets no alpha bit.
    return static_cast<uint16_t>(((b & t.nMax[CH_B]) << t.nShift[CH_B]) | ((g & t.nMax[CH_G]) << t.nShift[CH_G]) |
                                 ((r & t.nMax[CH_R]) << t.nShift[CH_R]) | ((t.nMax[CH_A] & 1) << t.nShift[CH_A]));
}

uint32_t OpaqueARGB(uint8_t r, uint8_t g, uint8_t b)
{
    return 0xFF000000u | (uint32_t(r) << 16) | (uint32_t(g) << 8) | b;
}

uint32_t ChannelTo8(uint32_t pixel, int channel, const ChannelTable& t)
{
    // A layout without this channel has maximum 0, which would otherwise be a division by zero.
    if (t.nMax[channel] == 0)
        return 0;
    return ((pixel >> t.nShift[channel]) & t.nMax[channel]) * 255 / t.nMax[channel];
}

uint32_t FieldTo8(uint32_t field, int nMax)
{
    if (nMax <= 0)
        return 0;
    // With a maximum of 31, field 16 gives (4080 + 30) / 31 = 132, which ScaleChannel turns back
    // into 16. Rounding down would give 131, and that scales to 15.
    return (field * 255 + static_cast<uint32_t>(nMax) - 1) / static_cast<uint32_t>(nMax);
}

int MirrorIndex(int x, int nCell)
{
    // In cells of 8, x = 5 gives 8 - 5 - 1 = 2, and x = 8 gives 16 - 0 - 1 = 15. nCell must not be
    // 0.
    return (x / nCell + 1) * nCell - x % nCell - 1;
}

uint32_t FadeChannel(uint32_t source, uint32_t colour, int nLevel)
{
    // The weights add up to 256, so two 8-bit inputs give an 8-bit result: 200 toward 0 at level
    // 128 is 25600 >> 8 = 100. A level outside 0 to 256 would wrap in unsigned arithmetic.
    return (source * nLevel + colour * (256 - nLevel)) >> 8;
}

uint32_t FadeField16(uint32_t field, int nMax, uint32_t colour, int nLevel)
{
    if (nMax == 0)
        return 0;
    // Expanded first because the colour is in 8 bits. Field 31 of maximum 31, toward 0 at level
    // 128, becomes 255, then 127, then 127 x 31 / 255 = 15.
    uint32_t s = (field * 255 / nMax) & 0xFFFF;
    uint32_t v = FadeChannel(s, colour, nLevel) & 0xFFFF;
    return v * nMax / 255;
}
