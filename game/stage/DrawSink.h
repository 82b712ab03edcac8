// cDrawSink: the drawing calls of a running stage, behind one seam that a test can record.
#pragma once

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
    // The calls between BeginBatch and EndBatch form one draw batch.
    virtual void BeginBatch() = 0;
    virtual void EndBatch() = 0;
};

// The installed sink; until one is installed (the game's start-up installs the device sink,
// tests a recording one) drawing does nothing. Not owned.
void SetDrawSink(cDrawSink* sink);
cDrawSink& DrawSink();
