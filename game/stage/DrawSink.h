// cDrawSink: the drawing calls of a running stage, behind one seam that a test can record.
#pragma once

#include <cstdint>

struct DDSURFACEDATA;
class cFont;

// Stage drawing (blocks, characters, items, shots, effects, texts) goes through the installed
// sink and never calls the surface library directly, so that the same drawing code runs headless
// with a recording sink (tests/support) and on the display with the device sink. Surfaces are
// the records of the game's tables; the sink owns none of them. Frame-loop thread only.
class cDrawSink {
public:
    virtual ~cDrawSink() = default;
    // DDBlt: flags 1 skips transparent source pixels.
    virtual void Blt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                     int flags) = 0;
    // DDBltEx: the sw × sh source rectangle stretched to w × h; flags as Blt.
    virtual void BltEx(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                       int sh, int flags) = 0;
    // DDFillRect: a palette colour number.
    virtual void FillRect(DDSURFACEDATA* dst, int x, int y, int w, int h, unsigned pal) = 0;
    // DDDrawRectFrame: an outline `thickness` dots wide.
    virtual void FrameRect(DDSURFACEDATA* dst, int x, int y, int w, int h, int thickness, unsigned pal) = 0;
    // One line of text in a game font at (x, y).
    virtual void Text(DDSURFACEDATA* dst, cFont& font, int x, int y, const char* text) = 0;
    // cFont::DrawBox: the font's window box, w × h at (x, y).
    virtual void Box(DDSURFACEDATA* dst, cFont& font, int x, int y, int w, int h) = 0;
    // The calls between BeginBatch and EndBatch form one draw batch.
    virtual void BeginBatch() = 0;
    virtual void EndBatch() = 0;

    // The operations of the character effects; each is the surface library's function of that
    // name, source rectangles at (sx, sy), flags as Blt.
    // DDSetDrawColor and DDSetColorOp for the following copies (Direct3D tint), and their reset.
    virtual void SetTint(uint32_t argb, int colourOp) = 0;
    virtual void ResetTint() = 0;
    // DDBltBurst: the four quarters pushed apart by distance dots.
    virtual void BltBurst(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                          int distance, int flags) = 0;
    // DDBltSplit: strips of `strip` rows (columns when vertical), shifted by ± shift in turn.
    virtual void BltSplit(DDSURFACEDATA* dst, int x, int y, int w, int h, int strip, int shift, DDSURFACEDATA* src,
                          int sx, int sy, int flags, int vertical) = 0;
    // DDBltWave: bands of `band` rows (columns), `waves` waves of amplitude dots, phase in degrees.
    virtual void BltWave(DDSURFACEDATA* dst, int x, int y, int w, int h, int waves, double amplitude, int phase,
                         int band, DDSURFACEDATA* src, int sx, int sy, int flags, int vertical) = 0;
    // DDBltRotate: the w × h source turned by angle degrees about its point (ox, oy), which lands
    // on (x, y).
    virtual void BltRotate(DDSURFACEDATA* dst, int x, int y, int w, int h, int ox, int oy, int angle,
                           DDSURFACEDATA* src, int sx, int sy, int flags) = 0;
    // DDBltCardFlip about axis 0 (vertical) or 1, `step` along the turn; the sw × sh sources.
    virtual void BltCardFlip(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* front, int fx, int fy,
                             DDSURFACEDATA* back, int bx, int by, int sw, int sh, int flags, int step, int axis) = 0;
    // DDBltCircle: the source within radius of (sx, sy) centred on (x, y), in bands of `band` rows.
    virtual void BltCircle(DDSURFACEDATA* dst, int x, int y, int halfW, int halfH, int radius, int band,
                           DDSURFACEDATA* src, int sx, int sy, int flags) = 0;
    // DDBltLens: a disc of radius at (x, y) showing the source around (sx, sy) with that depth.
    virtual void BltLens(DDSURFACEDATA* dst, int x, int y, int radius, int depth, DDSURFACEDATA* src, int sx, int sy,
                         int flags) = 0;
    // DDBltTint: washed toward palette colour `colour` in `degree` steps.
    virtual void BltTint(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                         int colour, int degree) = 0;
    // DDBltBlend: translucent with alpha (0 opaque .. 255 invisible).
    virtual void BltBlend(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                          int alpha) = 0;
    // DDMosaic: squares of `cell` dots.
    virtual void Mosaic(DDSURFACEDATA* dst, int x, int y, int w, int h, int cell, DDSURFACEDATA* src, int sx, int sy,
                        int flags) = 0;
    // DDBlur with radii (rx, ry).
    virtual void Blur(DDSURFACEDATA* dst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* src, int sx,
                      int sy, int flags) = 0;
};

// The installed sink; until one is installed (the game's start-up installs the device sink,
// tests a recording one) drawing does nothing. Not owned.
void SetDrawSink(cDrawSink* sink);
cDrawSink& DrawSink();
