// Composite drawing: frames, numbers, strip effects and fade steps.
#include "game/platform/Composite.h"

#include "game/platform/Blit.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/StripEffects.h"
#include "game/platform/SurfaceBackEnd.h"

namespace {

// Builds larger drawings out of the plain fills and blits. The wave, split and burst effects first
// work out a list of strips and then pass it to BltStrips, which joins it and draws the strips in
// one batch. Frames, digits and the card flip compute their rectangles directly, and the fade
// steps go to the live back end. Batches are opened and closed within the same call, so an early
// return has to come before the opening.
void BltStrips(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, const std::vector<StripBlit>& strips, int flags)
{
    // bOwn carries the answer of the begin call to the end call, so the two must stay paired with
    // no return between them.
    const bool bOwn = DDBeginCallBatch();
    for (const StripBlit& s : JoinedStrips(strips))
        DDBlt(lpDst, s.x, s.y, s.w, s.h, lpSrc, s.sx, s.sy, flags);
    DDEndCallBatch(bOwn);
}

} // namespace

// Four bars inside the rectangle: top, bottom, left, right. The side bars run the full height, so
// corners are filled twice with the same colour. At x = 10 with w = 100 and a thickness of 2, the
// right bar covers columns 108 and 109.
void DDDrawRectFrame(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nThickness, DWORD nPal)
{
    int t = nThickness;
    DDBeginRectBatch();
    DDFillRect(lpDst, x, y, w, t, nPal);
    DDFillRect(lpDst, x, y + h - t, w, t, nPal);
    DDFillRect(lpDst, x, y, t, h, nPal);
    DDFillRect(lpDst, x + w - t, y, t, h, nPal);
    DDFlushRectBatch();
}

void DDDrawFramedBox(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpPicture, int nThickness,
                     DWORD nPal)
{
    DDBlt(lpDst, x, y, w, h, lpPicture, 0, 0, 0);
    int t = nThickness;
    // The frame lies outside the picture and covers none of it: a 100 x 50 picture at (10, 10)
    // with thickness 2 gets a frame at (8, 8) of 104 x 54.
    DDDrawRectFrame(lpDst, x - t, y - t, w + 2 * t, h + 2 * t, t, nPal);
}

void DDDrawNumber(DDSURFACEDATA* lpDst, int x, int y, int nCellWidth, int nCellHeight, DDSURFACEDATA* lpSheet, int sx,
                  int sy, int flags, int nValue, int nDigits, int bCentre)
{
    NumberLayout layout = LayOutNumber(nValue, nDigits, nCellWidth, bCentre != 0);
    // The layout's offset moves the first digit; from there the pen advances one cell for each
    // digit.
    int pen = x + layout.nOffset;
    for (int d : layout.vDigits) {
        // The digit itself selects the sheet column, so digits lie side by side from sx in one
        // row. With cells 8 wide, digit 4 is read from sx + 32.
        DDBlt(lpDst, pen, y, nCellWidth, nCellHeight, lpSheet, sx + nCellWidth * d, sy, flags);
        pen += nCellWidth;
    }
}

void DDBltWave(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nFreq, double dAmplitude, int nPhase, int nStrip,
               DDSURFACEDATA* lpSrc, int sx, int sy, int flags, int bVertical)
{
    // A strip size of 0 or less cannot divide the picture, so nothing is drawn. DDBltSplit
    // differs: there a size of 0 draws the picture unsplit.
    if (nStrip <= 0)
        return;
    BltStrips(lpDst, lpSrc, WaveStrips(x, y, w, h, nFreq, dAmplitude, nPhase, nStrip, sx, sy, bVertical != 0), flags);
}

void DDBltSplit(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nStrip, int nOffset, DDSURFACEDATA* lpSrc,
                int sx, int sy, int flags, int bVertical)
{
    if (nStrip == 0) {
        DDBlt(lpDst, x, y, w, h, lpSrc, sx, sy, flags);
        return;
    }
    BltStrips(lpDst, lpSrc, SplitStrips(x, y, w, h, nStrip, nOffset, sx, sy, bVertical != 0), flags);
}

void DDBltCardFlip(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpFront, int fx, int fy,
                   DDSURFACEDATA* lpBack, int bx, int by, int sw, int sh, int flags, int nStep, int nAxis)
{
    // Axis 0 narrows the width and axis 1 the height; other values draw nothing.
    if (nAxis != 0 && nAxis != 1)
        return;
    int v = 0;
    bool bBack = false;
    // CardFlipStep gets the size along the turning axis and fills in the inset v and the side that
    // shows. When it returns false, no picture is drawn in this step.
    if (!CardFlipStep(nAxis == 0 ? w : h, nStep, v, bBack))
        return;
    DDSURFACEDATA* picture = bBack ? lpBack : lpFront;
    int px = bBack ? bx : fx, py = bBack ? by : fy;
    // The inset is taken from both sides, so the card stays centred while it narrows: w = 100 with
    // v = 30 draws 40 dots starting at x + 30. The whole sw x sh source is scaled into that.
    if (nAxis == 0)
        DDBltEx(lpDst, x + v, y, w - 2 * v, h, picture, px, py, sw, sh, flags);
    else
        DDBltEx(lpDst, x, y + v, w, h - 2 * v, picture, px, py, sw, sh, flags);
}

void DDBltBurst(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int nDistance,
                int flags)
{
    // Unlike the wave and the split, no strip size is involved: the source is cut into quarters,
    // and nDistance goes into where they land.
    BltStrips(lpDst, lpSrc, BurstQuarters(x, y, w, h, sx, sy, nDistance), flags);
}

bool DDFadeOut(PALENTRY* lpDisplayPal, int nFirst, int nLast, int red, int green, int blue, double dStep,
               const PALENTRY* lpSourcePal, bool bFinish)
{
    // The first argument gives the direction: true fades out, and DDFadeIn passes false with
    // otherwise equal arguments.
    return SurfaceBackEnd().FadeStep(true, lpDisplayPal, nFirst, nLast, red, green, blue, dStep, lpSourcePal, bFinish);
}

bool DDFadeIn(PALENTRY* lpDisplayPal, int nFirst, int nLast, int red, int green, int blue, double dStep,
              const PALENTRY* lpSourcePal, bool bFinish)
{
    return SurfaceBackEnd().FadeStep(false, lpDisplayPal, nFirst, nLast, red, green, blue, dStep, lpSourcePal, bFinish);
}
