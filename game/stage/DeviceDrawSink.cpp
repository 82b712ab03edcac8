// cDeviceDrawSink: forwarding of the stage's drawing calls to the surface library.
#include "game/stage/DeviceDrawSink.h"

#include "game/platform/Blit.h"
#include "game/platform/Composite.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/Font.h"

void cDeviceDrawSink::Blt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                          int flags)
{
    DDBlt(dst, x, y, w, h, src, sx, sy, flags);
}

void cDeviceDrawSink::BltEx(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy, int sw,
                            int sh, int flags)
{
    DDBltEx(dst, x, y, w, h, src, sx, sy, sw, sh, flags);
}

void cDeviceDrawSink::FillRect(DDSURFACEDATA* dst, int x, int y, int w, int h, unsigned pal)
{
    DDFillRect(dst, x, y, w, h, pal);
}

void cDeviceDrawSink::FrameRect(DDSURFACEDATA* dst, int x, int y, int w, int h, int thickness, unsigned pal)
{
    DDDrawRectFrame(dst, x, y, w, h, thickness, pal);
}

void cDeviceDrawSink::Text(DDSURFACEDATA* dst, cFont& font, int x, int y, const char* text)
{
    font.DrawText(dst, x, y, text);
}

void cDeviceDrawSink::BeginBatch()
{
    DDBeginBatch(0);
}

void cDeviceDrawSink::EndBatch()
{
    DDFlushBatch();
}
