// The screen colour change of a running stage: start, strength per frame and its application.
#include "game/stage/ScreenColour.h"

#include "game/platform/Blit.h"
#include "game/platform/ColorOps.h"
#include "game/platform/DisplayPalette.h"
#include "game/platform/StripEffects.h"
#include "game/platform/Surfaces.h"
#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/stage/StageScene.h"

#include <algorithm>

namespace {

constexpr int kNormal = 255;

bool IsPaletteScreen()
{
    return !DDIsD3D() && g_DD.nBpp == 8;
}

// Lays colour c at strength s (255 the normal picture) over the frame. The palette blend and the
// pixel fade count 0..256 (256 the picture itself).
void ApplyStrength(const cScreenColour& c, int s)
{
    if (!g_DD.bInitialised)
        return;
    const int level = s * 256 / kNormal;
    if (IsPaletteScreen()) {
        BlendPaletteRange(g_DD.palDisplay, 0, 255, level, c.m_cR, c.m_cG, c.m_cB, g_DD.palSource);
        DDSetDisplayPaletteEntries(0, 256, g_DD.palDisplay);
        return;
    }
    if (DDIsD3D()) {
        DDChangeColor(&BackBuffer, 0, 0, 640, 480, s, c.m_cR, c.m_cG, c.m_cB);
        return;
    }
    // The DirectDraw forms fade by pixels from a copy: a surface cannot be locked twice.
    DDSURFACEDATA* copy = &g_Surfaces[IMG_SCREEN_COPY];
    DDBlt(copy, 0, 0, 640, 480, &BackBuffer, 0, 0, 0);
    DDFade_UnPal(&BackBuffer, level, c.m_cR, c.m_cG, c.m_cB, copy);
}

// Counts a finished period: a blink shows the normal picture and starts over until its
// repeats are done, a return ends, a plain change ends on a palette screen or when it has no
// intensity (elsewhere the colour stays on the frame).
void FinishPeriod(cScreenColour& c)
{
    if (c.m_bBlink) {
        c.m_nFrame = 0;
        if (++c.m_nRepeatCount >= c.m_nRepeat)
            c.m_bActive = 0;
        return;
    }
    if (c.m_bReturn || IsPaletteScreen() || c.m_nIntensity == 0)
        c.m_bActive = 0;
}

} // namespace

int ScreenColourStrength(const cScreenColour& c)
{
    double s;
    const double progress = c.m_nDuration > 0 ? static_cast<double>(c.m_nFrame) / c.m_nDuration : 1.0;
    if (c.m_bReturn && !c.m_bBlink)
        s = c.m_nPrevStrength + progress * (kNormal - c.m_nPrevStrength);
    else
        s = kNormal - progress * c.m_nIntensity * 2.55;
    return std::clamp(static_cast<int>(s), 0, kNormal);
}

void StageScene::StartScreenColour(const ScreenColourRequest& request)
{
    cScreenColour& c = m_ScreenColour;
    if (request.bReturn) {
        if (DDIsD3D() && !c.m_bActive)
            return;
        if (IsPaletteScreen() && !c.m_bMade)
            return;
    }
    c.m_cPrevR = c.m_cR;
    c.m_cPrevG = c.m_cG;
    c.m_cPrevB = c.m_cB;
    c.m_nPrevIntensity = c.m_nIntensity;
    c.m_nPrevStrength = c.m_nStrength;
    c.m_cR = static_cast<uint8_t>(request.nR);
    c.m_cG = static_cast<uint8_t>(request.nG);
    c.m_cB = static_cast<uint8_t>(request.nB);
    c.m_nIntensity = request.nIntensity;
    c.m_bReturn = request.bReturn ? 1 : 0;
    c.m_nDuration = request.nTenths * 6;
    c.m_bBlink = request.bBlink ? 1 : 0;
    c.m_nRepeat = request.nRepeat;
    c.m_bActive = 1;
    c.m_nFrame = 0;
    c.m_nRepeatCount = 0;
    if (!c.m_bReturn) {
        c.m_nStrength = 0;
        c.m_bMade = 1;
        return;
    }
    c.m_cR = c.m_cPrevR;
    c.m_cG = c.m_cPrevG;
    c.m_cB = c.m_cPrevB;
    c.m_nIntensity = c.m_nPrevIntensity;
}

void StageScene::UpdateScreenColour(int drawOnly)
{
    cScreenColour& c = m_ScreenColour;
    if (!c.m_bActive)
        return;
    const bool periodDone = c.m_nFrame >= c.m_nDuration;
    // The last frame of a blink period shows the normal picture.
    c.m_nStrength = periodDone && c.m_bBlink && !drawOnly ? kNormal : ScreenColourStrength(c);
    if (c.m_nStrength != kNormal || IsPaletteScreen())
        ApplyStrength(c, c.m_nStrength);
    if (drawOnly)
        return;
    if (periodDone)
        FinishPeriod(c);
    else
        ++c.m_nFrame;
}
