// The colour routines of the scenes on the display: palette number and colour animation.
#include "game/app/ColourAnimation.h"

#include "base/ReportLog.h"
#include "common/MessageBoxes.h"
#include "game/app/ColourCycle.h"
#include "game/flow/GraphicCells.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/BlendedBlits.h"
#include "game/platform/DisplayPalette.h"
#include "game/records/GameGlobals.h"

#include <cstdio>
#include <cstring>

namespace {

// Prepares and animates the colours of the running display. LoadHbtPalette builds a recoloured
// source palette and copies it to the display palette, which AnimateColours then turns in place,
// leaving the source unturned. Under Direct3D there is no palette work, and AnimateColours pulses
// the invincibility tints instead.
constexpr int kFirstAnimatedColour = 208;
constexpr int kAnimatedColours = 32;
constexpr int kPaletteEntriesSet = 255;  // the last entry of the display palette is left alone

cTintPulse g_TintPulse;
cPaletteCycle g_PaletteCycle;

bool IsPalettedDirectDraw()
{
    return !DDIsD3D() && g_DD.nBpp == 8;
}

} // namespace

bool LoadHbtPalette(int number)
{
    if (!IsPalettedDirectDraw())
        return true;
    // The held number picks both the file and the recolouring: 30 becomes 26 and loads hbt26.dat.
    const int n = ClampPaletteNumber(number);
    char path[32];
    std::snprintf(path, sizeof path, "bmp\\hbt\\hbt%02d.dat", n);
    if (!DDLoadBlendTable(g_BlendTable, path)) {
        ErrorBoxF("%s の読み込みに失敗！", path);
        return false;
    }
    if (!DDLoadPaletteFromFile(g_DD.palSource, "bmp\\plt\\Palette.bmp")) {
        ECLogWrite("DDLoadPaletteFromFile失敗");
        return false;
    }
    RecolourBitmapColours(g_DD.palSource, n);
    std::memcpy(g_DD.palDisplay, g_DD.palSource, sizeof g_DD.palDisplay);
    DDSetDisplayPaletteEntries(0, kPaletteEntriesSet, g_DD.palDisplay);
    return true;
}

void AnimateColours()
{
    if (DDIsD3D()) {
        TintColour tints[kPulsedTints + 1];
        g_TintPulse.Step(g_System.m_nEffectSpeed, tints);
        // Entry 0 is skipped, because Step leaves it unwritten.
        for (int i = 1; i <= kPulsedTints; ++i)
            g_InvincibleTints[i] = {tints[i].m_nColour, tints[i].m_nOp};
        return;
    }
    // The tests run left to right, so the frame count stands still while the animation is switched
    // off.
    if (g_System.m_bColourAnimation && IsPalettedDirectDraw() && g_PaletteCycle.Step(g_DD.palDisplay))
        DDSetDisplayPaletteEntries(kFirstAnimatedColour, kAnimatedColours, g_DD.palDisplay);
}
