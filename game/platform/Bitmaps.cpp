// Transparent colour, palettes and palette-index maps: what every back end shares, and the
// dispatch to the live one.
#include "game/platform/Bitmaps.h"

#include "base/ReportLog.h"
#include "game/platform/ColorOps.h"
#include "game/platform/DisplayBoxes.h"
#include "game/platform/SurfaceBackEnd.h"
#include "game/platform/SurfaceLock.h"
#include "game/platform/Surfaces.h"

// Passes transparent-colour, palette and bitmap-copy requests to the live back end and does the
// shared work around them. Where pixels of a file are needed, the file is loaded into a temporary
// system-memory surface at the display's depth, used, and released on every path. The palette
// loader can draw on both the file's colour table and such a surface, while the index map is read
// from a locked surface against g_DD.palSource.
void DDSetTransmit(BYTE cbRed, BYTE cbGreen, BYTE cbBlue) { SurfaceBackEnd().SetTransmit(cbRed, cbGreen, cbBlue); }

int DDSetTransmitFromFile(const char* path)
{
    DDSURFACEDATA temp;
    int code = DDCreateSurfaceFromFile(&temp, path, 0, g_DD.nBpp, 1, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0);
    if (!DDCheckResult(code)) {
        ECLogPrintf("%s 作成失敗！", path);
        DDReleaseSurface(&temp);
        return 0;
    }
    // The inner block ends the lock object's life before the surface it refers to is released.
    int ok = 0;
    {
        cSurfaceLock lock;
        if (!lock.Lock(&temp, g_DD.nBpp))
            ECLogWrite("Lock 失敗！");
        else
            ok = SurfaceBackEnd().TakeTransmit(path, lock) ? 1 : 0;
    }
    DDReleaseSurface(&temp);
    return ok;
}

bool DDLoadPaletteFromFile(PALENTRY* lpPalette, const char* path)
{
    cSurfaceBackEnd& backEnd = SurfaceBackEnd();
    BitmapTable table;
    if (!backEnd.ReadBitmapTable(path, table))
        return false;
    BYTE flags = 0;
    // The call for entry 0 also asks whether this back end takes the colour table; when it answers
    // false, lpPalette is left as it was here.
    if (table.nBits == 8 && backEnd.ColourTableFlags(0, flags)) {
        for (int i = 0; i < 256; ++i) {
            backEnd.ColourTableFlags(i, flags);
            // Entries beyond a short colour table become zero colours but still get their flags,
            // so all 256 places are written.
            PALENTRY entry = i < table.nEntries ? table.palEntries[i] : PALENTRY{};
            lpPalette[i] = {entry.cbRed, entry.cbGreen, entry.cbBlue, flags};
        }
    }
    if (g_DD.nBpp == 8) {
        backEnd.SetDevicePalette(0, 256, lpPalette);
        return true;
    }
    if (g_DD.nBpp == 16 || g_DD.nBpp == 24 || g_DD.nBpp == 32) {
        DDSURFACEDATA temp;
        if (DDCreateSurfaceFromFile(&temp, path, 0, g_DD.nBpp, 1, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0) == 0)
            DDSetPalette_UnPal(lpPalette, &temp);
        DDReleaseSurface(&temp);
    }
    return true;
}

WORD DDPalToRGB16(const PALENTRY& entry) { return SurfaceBackEnd().PalToRGB16(entry); }

bool CopyBitmap(DDSURFACEDATA* lpSD, const char* path, int nBpp, int bPalIndex, int nMirrorWidth,
                int nMirrorHeight)
{
    return SurfaceBackEnd().CopyBitmap(lpSD, path, nBpp, bPalIndex, nMirrorWidth, nMirrorHeight);
}

bool DDReloadSurface(DDSURFACEDATA* lpSD, int nBpp) { return SurfaceBackEnd().ReloadSurface(lpSD, nBpp); }

int DDBuildPaletteIndexMap(BYTE** lplpMap, DDSURFACEDATA* lpSD)
{
    cSurfaceLock lock;
    // A failed lock returns before the old map is touched.
    if (!lock.Lock(lpSD, g_DD.nBpp)) {
        DDErrorBox("メモリが不足しています！");
        DDPostClose();
        return 0;
    }
    LockedPixels view = lock.View();
    PixelLayout layout = SurfaceBackEnd().Layout(lock.m_lpSD);
    // The old map is freed with delete[], so the caller's pointer must be null or come from an
    // earlier new[].
    delete[] *lplpMap;
    *lplpMap = new BYTE[static_cast<size_t>(view.nPitch) * view.nHeight]();
    // Map rows are nPitch bytes apart, not nWidth: with a pitch of 128, dot (3, 2) is at 2 * 128 +
    // 3 = 259. Bytes past the width keep the 0 they were allocated with.
    for (int y = 0; y < view.nHeight; ++y) {
        for (int x = 0; x < view.nWidth; ++x)
            (*lplpMap)[static_cast<size_t>(y) * view.nPitch + x] = PaletteIndexOf(view, x, y, layout, g_DD.palSource);
    }
    return 1;
}
