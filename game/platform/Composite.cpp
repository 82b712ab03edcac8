// Composite drawing: frames, numbers, strip effects and fade steps.
#include "game/platform/Composite.h"

#include "game/platform/Blit.h"
#include "game/platform/ColorOps.h"
#include "game/platform/Display.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/StripEffects.h"

#include <cmath>
#include <cstring>

namespace {

double g_dD3DFadeOutAngle = 90.0;
double g_dDDFadeOutAngle = 90.0;
double g_dD3DFadeInAngle = 0.0;
double g_dDDFadeInAngle = 0.0;
int g_nLastOverlayAlpha = -1;

void BltStrips(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, const std::vector<StripBlit>& strips, int flags)
{
    DDBeginBatch(0);
    for (const StripBlit& s : strips)
        DDBlt(lpDst, s.x, s.y, s.w, s.h, lpSrc, s.sx, s.sy, flags);
    DDFlushBatch();
}

// The Direct3D fade overlay: black with alpha 255 - a over the whole back buffer.
bool DrawFadeOverlay(int a)
{
    DDSURFACEDATA* lpSD = &BackBuffer;
    DDResolveBackBuffer(&lpSD);
    DTDATA* dt = lpSD->lpDT;
    if (!dt)
        return false;
    float w = static_cast<float>(lpSD->nWidth), h = static_cast<float>(lpSD->nHeight);
    float tw = lpSD->nTexWidth ? w / lpSD->nTexWidth : 0, th = lpSD->nTexHeight ? h / lpSD->nTexHeight : 0;
    DWORD colour = static_cast<DWORD>(255 - a) << 24;
    D3DQUADVERTEX v[4] = {{-0.5f, -0.5f, 0, 1.0f, colour, 0, 0},
                          {-0.5f, h - 0.5f, 0, 1.0f, colour, 0, th},
                          {w - 0.5f, -0.5f, 0, 1.0f, colour, tw, 0},
                          {w - 0.5f, h - 0.5f, 0, 1.0f, colour, tw, th}};
    if (!D3DBeginScene() || !D3DSetRenderTarget(lpSD))
        return false;
    void* data = nullptr;
    if (dt->lpVB && SUCCEEDED(dt->lpVB->Lock(0, 0, &data, 0))) {
        std::memcpy(data, v, sizeof v);
        dt->lpVB->Unlock();
        IDirect3DDevice9* dev = g_DD.lpDevice;
        dev->SetTexture(0, nullptr);
        dev->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
        dev->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
        dev->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
        dev->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
        dev->SetStreamSource(0, dt->lpVB, 0, sizeof(D3DQUADVERTEX));
        dev->SetFVF(QUAD_FVF);
        dev->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
        g_nLastOverlayAlpha = 255 - a;
    }
    return g_DD.lpDTCon->lpTargetSD && D3DSetRenderTarget(g_DD.lpDTCon->lpTargetSD);
}

// DirectDraw fade at nFactor (0 colour .. 256 picture).
void FadeDirectDraw(PALENTRY* lpDisplayPal, int nFirst, int nLast, int red, int green, int blue,
                    const PALENTRY* lpSourcePal, int nFactor)
{
    if (g_DD.nBpp == 8) {
        BlendPaletteRange(lpDisplayPal, nFirst, nLast, nFactor, static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                          static_cast<uint8_t>(blue), lpSourcePal);
        if (g_DD.lpDDPalette && nFirst >= 0 && nLast <= 255 && nFirst <= nLast)
            g_DD.lpDDPalette->SetEntries(0, nFirst, nLast - nFirst + 1,
                                         reinterpret_cast<PALETTEENTRY*>(lpDisplayPal + nFirst));
        return;
    }
    DDFade_UnPal(&BackBuffer, nFactor, static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue),
                 &FadeSD);
}

void KeepScreenCopy()
{
    if (g_DD.nBpp != 8)
        DDBlt(&FadeSD, 0, 0, FadeSD.nWidth, FadeSD.nHeight, &BackBuffer, 0, 0, 0);
}

} // namespace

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
    DDDrawRectFrame(lpDst, x - t, y - t, w + 2 * t, h + 2 * t, t, nPal);
}

void DDDrawNumber(DDSURFACEDATA* lpDst, int x, int y, int nCellWidth, int nCellHeight, DDSURFACEDATA* lpSheet, int sx,
                  int sy, int flags, int nValue, int nDigits, int bCentre)
{
    NumberLayout layout = LayOutNumber(nValue, nDigits, nCellWidth, bCentre != 0);
    int pen = x + layout.nOffset;
    for (int d : layout.vDigits) {
        DDBlt(lpDst, pen, y, nCellWidth, nCellHeight, lpSheet, sx + nCellWidth * d, sy, flags);
        pen += nCellWidth;
    }
}

void DDBltWave(DDSURFACEDATA* lpDst, int x, int y, int w, int h, int nFreq, double dAmplitude, int nPhase, int nStrip,
               DDSURFACEDATA* lpSrc, int sx, int sy, int flags, int bVertical)
{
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
    if (nAxis != 0 && nAxis != 1)
        return;
    int v = 0;
    bool bBack = false;
    if (!CardFlipStep(nAxis == 0 ? w : h, nStep, v, bBack))
        return;
    DDSURFACEDATA* picture = bBack ? lpBack : lpFront;
    int px = bBack ? bx : fx, py = bBack ? by : fy;
    if (nAxis == 0)
        DDBltEx(lpDst, x + v, y, w - 2 * v, h, picture, px, py, sw, sh, flags);
    else
        DDBltEx(lpDst, x, y + v, w, h - 2 * v, picture, px, py, sw, sh, flags);
}

void DDBltBurst(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int nDistance,
                int flags)
{
    BltStrips(lpDst, lpSrc, BurstQuarters(x, y, w, h, sx, sy, nDistance), flags);
}

bool DDFadeOut(PALENTRY* lpDisplayPal, int nFirst, int nLast, int red, int green, int blue, double dStep,
               const PALENTRY* lpSourcePal, bool bFinish)
{
    if (g_DD.lpDTCon) {
        if (bFinish)
            g_dD3DFadeOutAngle = 0;
        int a = static_cast<int>(255 * std::sin(g_dD3DFadeOutAngle * 0.017453292519943295));
        if (!DrawFadeOverlay(a))
            return false;
        return StepFadeOutAngle(g_dD3DFadeOutAngle, dStep);
    }
    if (g_dDDFadeOutAngle == 90.0)
        KeepScreenCopy();
    if (bFinish)
        g_dDDFadeOutAngle = 0;
    int nFactor = static_cast<int>(256 * std::sin(g_dDDFadeOutAngle * 0.017453292519943295));
    FadeDirectDraw(lpDisplayPal, nFirst, nLast, red, green, blue, lpSourcePal, nFactor);
    return StepFadeOutAngle(g_dDDFadeOutAngle, dStep);
}

bool DDFadeIn(PALENTRY* lpDisplayPal, int nFirst, int nLast, int red, int green, int blue, double dStep,
              const PALENTRY* lpSourcePal, bool bFinish)
{
    if (g_DD.lpDTCon) {
        if (bFinish)
            g_dD3DFadeInAngle = 90;
        int a = static_cast<int>(255 * std::sin(g_dD3DFadeInAngle * 0.017453292519943295));
        if (!DrawFadeOverlay(a))
            return false;
        return StepFadeInAngle(g_dD3DFadeInAngle, dStep);
    }
    if (g_dDDFadeInAngle == 0.0)
        KeepScreenCopy();
    if (bFinish)
        g_dDDFadeInAngle = 90;
    int nFactor = static_cast<int>(256 * std::sin(g_dDDFadeInAngle * 0.017453292519943295));
    FadeDirectDraw(lpDisplayPal, nFirst, nLast, red, green, blue, lpSourcePal, nFactor);
    return StepFadeInAngle(g_dDDFadeInAngle, dStep);
}

int LastFadeOverlayAlpha() { return g_nLastOverlayAlpha; }
