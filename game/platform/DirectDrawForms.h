// The DirectDraw forms of the surface library, shared by the DirectDraw 7 back end and the
// memory back end, which draws as DirectDraw does: colour values of palette numbers, the
// transparent colour as a colour key, palette flags, the pixel rules of the effects, the fade by
// palette or by pixels, the GDI text colour and the memory back end's text path.
#pragma once

#include "game/platform/Blit.h"
#include "game/platform/Font.h"
#include "game/platform/SurfaceBackEnd.h"

// The operations both back ends of the DirectDraw forms do alike; each adds its surfaces,
// drawing, palette device and glyphs.
class cDirectDrawFormBackEnd : public cSurfaceBackEnd {
public:
    PixelLayout Layout(DDSURFACEDATA* lpDst) override;
    // Colour number → pixel value of the surface format (8: the number; 16: the 16-bit rule; 24
    // and 32: red << 16 | green << 8 | blue); numbers above 255 give 0.
    DWORD ColourOfNumber(DWORD nPal) override;
    bool ClipsOnDevice() override { return false; }
    bool SkipsTintLevel(int nLevel) override { return nLevel == 0; }

    // The transparent colour as a colour key (32 bits by the channel table, 16 bits by the 16-bit
    // rule with its trace line and debug box); nothing at 8 bits.
    void SetTransmit(BYTE r, BYTE g, BYTE b) override;
    // The colour key from the top-left pixel of a locked picture.
    bool TakeTransmit(const char* path, const cSurfaceLock& lock) override;
    // An 8-bit display takes an 8-bit file's colour table, entries 10-245 PC_RESERVED, the rest
    // PC_EXPLICIT.
    bool ColourTableFlags(int i, BYTE& flags) override;
    WORD PalToRGB16(const PALENTRY& entry) override;
    // Reads at most 65536 bytes of the file; 0 when it cannot be opened.
    BYTE LoadBlendTable(BYTE* lpTable, const char* szPath) override;
    int FadeUnPal(DDSURFACEDATA* lpDst, int nLevel, BYTE r, BYTE g, BYTE b, DDSURFACEDATA* lpSrc) override;
    int ChangeColor(DDSURFACEDATA*, DDSURFACEDATA*, int, BYTE, BYTE, BYTE) override;
    // One fade step: the display palette at 8 bits, else the back buffer faded from the copy in
    // FadeSD.
    bool FadeStep(bool bOut, PALENTRY* lpDisplayPal, int nFirst, int nLast, int red, int green, int blue, double dStep,
                  const PALENTRY* lpSourcePal, bool bFinish) override;
    int RestoreSurface() override;

    // GDI colour value (red | green << 8 | blue << 16) of a palette entry.
    DWORD FontColour(const PALENTRY& entry) override;
    int& FontCount() override;
    void FullCacheSize(int nCellW, int nCellH, int& nColumns, int& nRows) override;

protected:
    // After a bitmap was copied into a surface: its sizes, mirror cells and file name, and its
    // palette-index map (lpPalIndex, the part's own) built again when asked; false when that fails.
    static bool FinishCopy(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int nMirrorWidth, int nMirrorHeight,
                           const char* path, int bPalIndex, BYTE*& lpPalIndex);

private:
    int m_nClosedFontCount = 0;
};

// The text path through the work surface, the memory back end's (DirectDraw 7 copies its glyphs
// from glyph sheets where it can, DD7Fonts.cpp): the measured rectangle of the work surface is
// cleared, drawGlyphs() runs the line drawer on it (false: nothing more is drawn), the rectangle
// is blitted to the target with transparent pixels skipped, then the letter pictures are drawn.
template <typename DrawGlyphs>
void DDFormDrawText(cFont& font, DDSURFACEDATA* lpTarget, int x, int y, const char* text, DrawGlyphs drawGlyphs)
{
    TextExtent extent = font.Measure(text);
    DDFillRect(&font.m_WorkSD, 0, 0, extent.nWidth, extent.nHeight, 0);
    if (!drawGlyphs())
        return;
    DDBlt(lpTarget, x, y, extent.nWidth, extent.nHeight, &font.m_WorkSD, 0, 0, 1);
    font.DrawCached(lpTarget, x, y, text);
}
