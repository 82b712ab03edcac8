// The DirectDraw forms shared by the DirectDraw 7 and memory back ends.
#include "game/platform/DirectDrawForms.h"

#include "base/ReportLog.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/ColorOps.h"
#include "game/platform/DisplayBoxes.h"
#include "game/platform/StripEffects.h"
#include "game/platform/SurfaceLock.h"
#include "game/platform/Surfaces.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Palette entry flags of a Windows palette.
const BYTE kPcReserved = 1;
const BYTE kPcExplicit = 2;

// Fade angles of the DirectDraw forms, in degrees; each fade leaves its angle at its start value.
double g_dFadeOutAngle = 90.0;
double g_dFadeInAngle = 0.0;

// At 8 bits only the palette changes and the pixels stay as they are. At other depths the back
// buffer is recomputed from the copy in FadeSD, which FadeStep must have taken beforehand.
void FadeByPaletteOrPixels(cSurfaceBackEnd& backEnd, PALENTRY* lpDisplayPal, int nFirst, int nLast, int red,
                           int green, int blue, const PALENTRY* lpSourcePal, int nFactor)
{
    if (g_DD.nBpp == 8) {
        BlendPaletteRange(lpDisplayPal, nFirst, nLast, nFactor, static_cast<uint8_t>(red), static_cast<uint8_t>(green),
                          static_cast<uint8_t>(blue), lpSourcePal);
        // Only a valid range reaches the device. Both ends are included, so 10 to 245 sends 236
        // entries, and lpDisplayPal is indexed by absolute entry number.
        if (nFirst >= 0 && nLast <= 255 && nFirst <= nLast)
            backEnd.SetDevicePalette(nFirst, nLast - nFirst + 1, lpDisplayPal + nFirst);
        return;
    }
    DDFade_UnPal(&BackBuffer, nFactor, static_cast<BYTE>(red), static_cast<BYTE>(green), static_cast<BYTE>(blue),
                 &FadeSD);
}

} // namespace

// The result depends on the display depth: the number itself at 8 bits, a packed pixel at 16,
// otherwise red in the high byte. Red 255, green 128, blue 0 gives 0xFF8000. Numbers above 255
// would run past the palette and give 0.
DWORD cDirectDrawFormBackEnd::ColourOfNumber(DWORD nPal)
{
    if (nPal > 255)
        return 0;
    const PALENTRY& e = g_DD.palSource[nPal];
    if (g_DD.nBpp == 8)
        return nPal;
    if (g_DD.nBpp == 16)
        return PalToRGB16(e);
    return (DWORD(e.cbRed) << 16) | (DWORD(e.cbGreen) << 8) | e.cbBlue;
}

// Acts at 32 and 16 bits only; at other depths the key stays unchanged.
void cDirectDrawFormBackEnd::SetTransmit(BYTE r, BYTE g, BYTE b)
{
    const ChannelTable& t = g_DD.chTexture;
    if (g_DD.nBpp == 32) {
        g_DD.dwColorKey = (DWORD(r) << t.nShift[CH_R]) | (DWORD(g) << t.nShift[CH_G]) | (DWORD(b) << t.nShift[CH_B]);
        // The triple is filled blue first, following the member order of RGBTRIPLE.
        if (g_DD.lpDDCon)
            g_DD.lpDDCon->rgbTransmit32 = {b, g, r};
    } else if (g_DD.nBpp == 16) {
        g_DD.dwColorKey = ColorToPixel(r, g, b, t);
        ECLogWrite("※16bit色で　DDSetTransmit(BYTE cbRed,BYTE cbGreen,BYTE cbBlue)　は未対応！");
        char text[256];
        // Expanding the packed key back to 8 bits per channel shows how far rounding moved the
        // requested colour.
        std::snprintf(text, sizeof text, "Tr %d RGB32(%d,%d,%d) -> RGB16(%d,%d,%d)", static_cast<int>(g_DD.dwColorKey),
                      r, g, b, static_cast<int>(ChannelTo8(g_DD.dwColorKey, CH_R, t)),
                      static_cast<int>(ChannelTo8(g_DD.dwColorKey, CH_G, t)),
                      static_cast<int>(ChannelTo8(g_DD.dwColorKey, CH_B, t)));
        DDDebugErrorBox(text);
    }
}

// Takes the top left pixel as the colour key, so the lock must already hold valid pixels.
bool cDirectDrawFormBackEnd::TakeTransmit(const char*, const cSurfaceLock& lock)
{
    const BYTE* p = lock.PixelAt(0, 0);
    if (lock.m_nBytes == 1) {
        g_DD.dwColorKey = p[0];
    } else if (lock.m_nBytes == 2) {
        // Bytes are joined low first: 0x1F followed by 0xF8 becomes 0xF81F.
        g_DD.dwColorKey = static_cast<DWORD>(p[0] | p[1] << 8);
    } else {
        DWORD value = static_cast<DWORD>(p[0] | p[1] << 8 | p[2] << 16);
        // A 3 byte pixel has no fourth byte of its own, so it is read at 4 bytes only.
        if (lock.m_nBytes == 4)
            value |= DWORD(p[3]) << 24;
        g_DD.dwColorKey = value;
        if (g_DD.lpDDCon)
            g_DD.lpDDCon->rgbTransmit32 = {p[0], p[1], p[2]};
    }
    return true;
}

// False means there are no flags to apply, and the caller's value is untouched.
bool cDirectDrawFormBackEnd::ColourTableFlags(int i, BYTE& flags)
{
    if (g_DD.nBpp != 8)
        return false;
    // The middle 236 entries are marked as changeable. The ten at each end, where Windows keeps
    // its static colours, are marked explicit.
    flags = (i >= 10 && i <= 245) ? kPcReserved : kPcExplicit;
    return true;
}

WORD cDirectDrawFormBackEnd::PalToRGB16(const PALENTRY& entry)
{
    return static_cast<WORD>(ColorToPixel(entry.cbRed, entry.cbGreen, entry.cbBlue, g_DD.chTexture));
}

// The buffer must hold 65536 bytes. If the file cannot be opened, 0 is returned and the table
// keeps its contents.
BYTE cDirectDrawFormBackEnd::LoadBlendTable(BYTE* lpTable, const char* szPath)
{
    FILE* file = std::fopen(szPath, "rb");
    if (!file)
        return 0;
    std::fread(lpTable, 65536, 1, file);
    std::fclose(file);
    return 1;
}

PixelLayout cDirectDrawFormBackEnd::Layout(DDSURFACEDATA* lpDst) { return DDDisplayLayout(lpDst); }

int cDirectDrawFormBackEnd::FadeUnPal(DDSURFACEDATA* lpDst, int nLevel, BYTE r, BYTE g, BYTE b,
                                      DDSURFACEDATA* lpSrc)
{
    return FadeUnPalByPixels(lpDst, nLevel, r, g, b, lpSrc);
}

// Draws one step at the current angle, then advances it. The angle lives between calls, separately
// for each direction, so a fade is a series of calls.
bool cDirectDrawFormBackEnd::FadeStep(bool bOut, PALENTRY* lpDisplayPal, int nFirst, int nLast, int red, int green,
                                      int blue, double dStep, const PALENTRY* lpSourcePal, bool bFinish)
{
    // A reference, so the changes below reach the stored angle.
    double& dAngle = bOut ? g_dFadeOutAngle : g_dFadeInAngle;
    // The first step of a fade keeps a copy of the screen to fade from.
    if (dAngle == (bOut ? 90.0 : 0.0) && g_DD.nBpp != 8)
        DDBlt(&FadeSD, 0, 0, FadeSD.nWidth, FadeSD.nHeight, &BackBuffer, 0, 0, 0);
    // Jumps to the end of the fade. This follows the start test, so a fade finished by its first
    // call still has its screen copy.
    if (bFinish)
        dAngle = bOut ? 0 : 90;
    // Converts degrees to radians and scales the sine to 0 to 256, which eases the fade. 90
    // degrees gives 256, 45 gives 181 and 0 gives 0.
    int nFactor = static_cast<int>(256 * std::sin(dAngle * 0.017453292519943295));
    FadeByPaletteOrPixels(*this, lpDisplayPal, nFirst, nLast, red, green, blue, lpSourcePal, nFactor);
    return bOut ? StepFadeOutAngle(dAngle, dStep) : StepFadeInAngle(dAngle, dStep);
}

// Windows colour order, with red in the low byte, the reverse of ColourOfNumber's last case. Red
// 255, green 128, blue 0 gives 0x0080FF.
DWORD cDirectDrawFormBackEnd::FontColour(const PALENTRY& e)
{
    return DWORD(e.cbRed) | DWORD(e.cbGreen) << 8 | DWORD(e.cbBlue) << 16;
}

// Hands out a reference so callers can change the count. Without a context the back end's own
// counter stands in.
int& cDirectDrawFormBackEnd::FontCount() { return g_DD.lpDDCon ? g_DD.lpDDCon->nFontCount : m_nClosedFontCount; }

void cDirectDrawFormBackEnd::FullCacheSize(int nCellW, int nCellH, int& nColumns, int& nRows)
{
    nColumns = FullCacheColumns(false, nCellW, g_DD.nWidth);
    nRows = FullCacheRows(false, nCellH, g_DD.nHeight);
}

int cDirectDrawFormBackEnd::RestoreSurface()
{
    ECLogWrite("Restore In");
    ECLogWrite("DDではDDRestoreSurfaceは未対応");
    return 1;
}

int cDirectDrawFormBackEnd::ChangeColor(DDSURFACEDATA*, DDSURFACEDATA*, int, BYTE, BYTE, BYTE)
{
    ECLogWrite("DDrawでは DDChangeColor(DDSURFACEDATA *lpDstSD,int x,int y,int nWidth,int nHeight,int nAlpha,"
               "BYTE bRed,BYTE bGreen,BYTE bBlue) は未対応");
    return 1;
}

// Records what was loaded, which is what a later reload relies on. The size is set before the
// index map is built, since the builder receives only lpSD.
bool cDirectDrawFormBackEnd::FinishCopy(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int nMirrorWidth,
                                        int nMirrorHeight, const char* path, int bPalIndex, BYTE*& lpPalIndex)
{
    lpSD->nWidth = lpSD->nTexWidth = nWidth;
    lpSD->nHeight = lpSD->nTexHeight = nHeight;
    lpSD->nMirrorWidth = nMirrorWidth;
    lpSD->nMirrorHeight = nMirrorHeight;
    DDNameSurface(lpSD->szFileName, path);
    // The old map describes the previous pixels. Clearing the caller's pointer right after the
    // delete keeps it from dangling when no new map is built.
    delete[] lpPalIndex;
    lpPalIndex = nullptr;
    // At 8 bits no map is built, and the copy still counts as complete.
    if (bPalIndex && g_DD.nBpp != 8)
        return DDBuildPaletteIndexMap(&lpPalIndex, lpSD) == 1;
    return true;
}
