// cDeviceDrawSink: the draw sink that draws on the display through the surface library.
#pragma once

#include "game/stage/DrawSink.h"

// Installed by the game's start-up once the display is open; the calls go straight to the
// surface library (DDBlt, DDBltEx, DDFillRect, DDDrawRectFrame, the font, the draw batch).
class cDeviceDrawSink : public cDrawSink {
public:
    void Blt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
             int flags) override;
    void BltEx(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw, int sh,
               int flags) override;
    void FillRect(DDSURFACEDATA* dst, int x, int y, int w, int h, unsigned pal) override;
    void FrameRect(DDSURFACEDATA* dst, int x, int y, int w, int h, int thickness, unsigned pal) override;
    void Text(DDSURFACEDATA* dst, cFont& font, int x, int y, const char* text) override;
    void BeginBatch() override;
    void EndBatch() override;
};
