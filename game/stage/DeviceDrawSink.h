// cDeviceDrawSink: the draw sink that draws on the display through the surface library.
#pragma once

#include "game/stage/DrawSink.h"

// Installed by the game's start-up once the display is open; the calls go straight to the
// surface library (DDBlt, DDBltEx, DDFillRect, DDDrawRectFrame, the font, the draw batch). While a
// batch is open, the blits, fills and the character effects queue where they draw as blits (the
// surface library keeps their order where it matters: a draw it must make at once, a rotation or
// dots it writes anew, first draws what was queued under it); a frame, a text or a box draws what
// was queued before it first and lets the calls after it queue again, so that the frame shows the
// calls in the order made.
class cDeviceDrawSink : public cDrawSink {
public:
    void Blt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
             int flags) override;
    void BltEx(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
               int flags) override;
    void FillRect(DDSURFACEDATA* dst, int x, int y, int w, int h, unsigned pal) override;
    void FrameRect(DDSURFACEDATA* dst, int x, int y, int w, int h, int thickness, unsigned pal) override;
    void Text(DDSURFACEDATA* dst, cFont& font, int x, int y, const char* text) override;
    void Box(DDSURFACEDATA* dst, cFont& font, int x, int y, int w, int h) override;
    void BeginBatch() override;
    void EndBatch() override;
    void SetTint(uint32_t argb, int colourOp) override;
    void ResetTint() override;
    void BltBurst(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int distance,
                  int flags) override;
    void BltSplit(DDSURFACEDATA* dst, int x, int y, int w, int h, int strip, int shift, DDSURFACEDATA* src, int sx,
                  int sy, int flags, int vertical) override;
    void BltWave(DDSURFACEDATA* dst, int x, int y, int w, int h, int waves, double amplitude, int phase, int band,
                 DDSURFACEDATA* src, int sx, int sy, int flags, int vertical) override;
    void BltRotate(DDSURFACEDATA* dst, int x, int y, int w, int h, int ox, int oy, int angle, DDSURFACEDATA* src,
                   int sx, int sy, int flags) override;
    void BltCardFlip(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* front, int fx, int fy,
                     DDSURFACEDATA* back, int bx, int by, int sw, int sh, int flags, int step, int axis) override;
    void BltCircle(DDSURFACEDATA* dst, int x, int y, int halfW, int halfH, int radius, int band, DDSURFACEDATA* src,
                   int sx, int sy, int flags) override;
    void BltLens(DDSURFACEDATA* dst, int x, int y, int radius, int depth, DDSURFACEDATA* src, int sx, int sy,
                 int flags) override;
    void BltTint(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                 int colour, int degree) override;
    void BltBlend(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int flags,
                  int alpha) override;
    void Mosaic(DDSURFACEDATA* dst, int x, int y, int w, int h, int cell, DDSURFACEDATA* src, int sx, int sy,
                int flags) override;
    void Blur(DDSURFACEDATA* dst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* src, int sx, int sy,
              int flags) override;

protected:
    // Draws the blits queued in the open batch now, as the next call that is no blit would.
    void DrawQueued();

private:
    // Makes a call the open batch cannot hold: after the queued blits, the batch open again after it
    // (the call may open and flush a batch of its own).
    template <typename Draw>
    void Unbatched(Draw draw);

    bool m_bBatchOpen = false;
};
