// cDeviceDrawSink: forwarding of the stage's drawing calls to the surface library.
#include "game/stage/DeviceDrawSink.h"

#include "game/platform/AreaEffects.h"
#include "game/platform/BlendedBlits.h"
#include "game/platform/Blit.h"
#include "game/platform/Composite.h"
#include "game/platform/Display.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/Font.h"
#include "game/platform/GeometricBlits.h"

// Passes the stage's drawing calls on to the surface library and keeps them in order while a draw
// batch is open. Blits, fills and character effects go straight through, since the library queues
// them or draws the queue itself. Frames, texts and boxes go through Unbatched, which flushes the
// queue, makes the call and opens the batch again. BeginBatch and EndBatch maintain the one flag
// that Unbatched goes by, so batches have to be opened through this sink for the order to hold.
template <typename Draw>
void cDeviceDrawSink::Unbatched(Draw draw)
{
    if (!m_bBatchOpen) {
        draw();
        return;
    }
    // The flush comes first so that earlier blits end up under this call. The batch is reopened
    // only afterwards, because the call may open and flush a batch of its own.
    DDFlushBatch();
    draw();
    DDBeginBatch(0);
}

void cDeviceDrawSink::DrawQueued()
{
    // Only the queue is drawn; the open flag is left as it was, so later blits still count as
    // batched.
    DDDrawQueued();
}

void cDeviceDrawSink::Blt(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                          int flags)
{
    // Not wrapped in Unbatched: that would flush at every blit and leave nothing to batch.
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
    // Capturing by reference is fine here, as Unbatched runs the lambda before it returns and does
    // not keep it.
    Unbatched([&] {
        DDDrawRectFrame(dst, x, y, w, h, thickness, pal);
    });
}

void cDeviceDrawSink::Text(DDSURFACEDATA* dst, cFont& font, int x, int y, const char* text)
{
    Unbatched([&] {
        font.DrawText(dst, x, y, text);
    });
}

void cDeviceDrawSink::Box(DDSURFACEDATA* dst, cFont& font, int x, int y, int w, int h)
{
    Unbatched([&] {
        font.DrawBox(dst, x, y, w, h);
    });
}

void cDeviceDrawSink::BeginBatch()
{
    // A batch begun inside another draws the outer one's blits first.
    if (m_bBatchOpen)
        DDFlushBatch();
    DDBeginBatch(0);
    m_bBatchOpen = true;
}

// The flag is no depth counter: the first EndBatch after nested begins closes the batch for the
// outer caller too, and frames, texts and boxes after it are drawn directly.
void cDeviceDrawSink::EndBatch()
{
    DDFlushBatch();
    m_bBatchOpen = false;
}

// Both settings stay in force for later copies until ResetTint, so a caller has to pair the two or
// the next object is tinted as well.
void cDeviceDrawSink::SetTint(uint32_t argb, int colourOp)
{
    DDSetDrawColor(argb);
    DDSetColorOp(colourOp);
}

void cDeviceDrawSink::ResetTint()
{
    DDResetDrawColor();
    DDResetColorOp();
}

void cDeviceDrawSink::BltBurst(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                               int distance, int flags)
{
    DDBltBurst(dst, x, y, w, h, src, sx, sy, distance, flags);
}

void cDeviceDrawSink::BltSplit(DDSURFACEDATA* dst, int x, int y, int w, int h, int strip, int shift,
                               DDSURFACEDATA* src, int sx, int sy, int flags, int vertical)
{
    DDBltSplit(dst, x, y, w, h, strip, shift, src, sx, sy, flags, vertical);
}

void cDeviceDrawSink::BltWave(DDSURFACEDATA* dst, int x, int y, int w, int h, int waves, double amplitude, int phase,
                              int band, DDSURFACEDATA* src, int sx, int sy, int flags, int vertical)
{
    DDBltWave(dst, x, y, w, h, waves, amplitude, phase, band, src, sx, sy, flags, vertical);
}

void cDeviceDrawSink::BltRotate(DDSURFACEDATA* dst, int x, int y, int w, int h, int ox, int oy, int angle,
                                DDSURFACEDATA* src, int sx, int sy, int flags)
{
    // No Unbatched is needed although a rotation is drawn at once: the surface library draws what
    // was queued under it first.
    DDBltRotate(dst, x, y, w, h, ox, oy, angle, src, sx, sy, flags);
}

void cDeviceDrawSink::BltCardFlip(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* front, int fx, int fy,
                                  DDSURFACEDATA* back, int bx, int by, int sw, int sh, int flags, int step, int axis)
{
    // One source size serves both faces, so front and back must be cut to the same sw × sh.
    DDBltCardFlip(dst, x, y, w, h, front, fx, fy, back, bx, by, sw, sh, flags, step, axis);
}

void cDeviceDrawSink::BltCircle(DDSURFACEDATA* dst, int x, int y, int halfW, int halfH, int radius, int band,
                                DDSURFACEDATA* src, int sx, int sy, int flags)
{
    DDBltCircle(dst, x, y, halfW, halfH, radius, band, src, sx, sy, flags);
}

void cDeviceDrawSink::BltLens(DDSURFACEDATA* dst, int x, int y, int radius, int depth, DDSURFACEDATA* src, int sx,
                              int sy, int flags)
{
    // The library's last argument is fixed at 0 and cannot be chosen through the sink.
    DDBltLens(dst, x, y, radius, depth, src, sx, sy, flags, 0);
}

void cDeviceDrawSink::BltTint(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                              int flags, int colour, int degree)
{
    // The display palette and the blend table are globals read at the time of the call; callers
    // pass only the colour number and the degree.
    DDBltTint(dst, x, y, w, h, src, sx, sy, flags, g_DD.palDisplay, g_BlendTable, colour, degree);
}

void cDeviceDrawSink::BltBlend(DDSURFACEDATA* dst, int x, int y, int w, int h, DDSURFACEDATA* src, int sx, int sy,
                               int flags, int alpha)
{
    // Alpha counts toward invisible, so fading a picture out means raising it from 0 to 255.
    DDBltBlend(dst, x, y, w, h, src, sx, sy, flags, g_BlendTable, alpha);
}

void cDeviceDrawSink::Mosaic(DDSURFACEDATA* dst, int x, int y, int w, int h, int cell, DDSURFACEDATA* src, int sx,
                             int sy, int flags)
{
    DDMosaic(dst, x, y, w, h, cell, src, sx, sy, flags);
}

void cDeviceDrawSink::Blur(DDSURFACEDATA* dst, int x, int y, int w, int h, int rx, int ry, DDSURFACEDATA* src, int sx,
                           int sy, int flags)
{
    // As with the mosaic, any flush needed before the dots are written is left to the surface
    // library.
    DDBlur(dst, x, y, w, h, rx, ry, src, sx, sy, flags);
}
