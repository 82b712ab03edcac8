// The DirectDraw 7 back end: off-screen surfaces, bitmaps copied into them and their locks.
#include "game/platform/DD7BackEnd.h"

#include "base/ReportLog.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/GdiBitmap.h"
#include "game/platform/SurfaceLock.h"
#include "game/platform/Surfaces.h"

#include <cstddef>

namespace {

// Needs lpSD->lpDD to exist already, because the new surface pointer is stored inside it. On
// failure that pointer is null and the recorded size and memory type in lpSD keep their old
// values.
bool CreateOffScreen(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemType)
{
    // DirectDraw rejects a description whose dwSize is not filled in, and reads only the fields
    // named in dwFlags.
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = nWidth;
    desc.dwHeight = nHeight;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | (nDDMemType == 1 ? DDSCAPS_SYSTEMMEMORY : 0);
    IDirectDrawSurface7*& surface = lpSD->lpDD->lpSurface;
    if (FAILED(g_DD.lpDirectDraw->CreateSurface(&desc, &surface, nullptr))) {
        surface = nullptr;
        if (nDDMemType == 1) {
            ReportLogPrintf("CreateSurface System Err");
            return false;
        }
        // Any request other than 1 gets a second try in system memory. Changing the parameter
        // itself makes the value stored below tell where the surface really ended up, so a request
        // of 0 that falls back is recorded as 1.
        nDDMemType = 1;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        if (FAILED(g_DD.lpDirectDraw->CreateSurface(&desc, &surface, nullptr))) {
            surface = nullptr;
            ReportLogPrintf("CreateSurface Video -> System Err");
            return false;
        }
    }
    // Low and high ends are the same value, so exactly one colour is keyed. A failure here is only
    // logged and the surface is still used.
    if (bColorKey == 1) {
        DDCOLORKEY key = {g_DD.dwColorKey, g_DD.dwColorKey};
        if (FAILED(surface->SetColorKey(DDCKEY_SRCBLT, &key)))
            ReportLogPrintf("SetColorKey Err");
    }
    lpSD->nWidth = lpSD->nTexWidth = nWidth;
    lpSD->nHeight = lpSD->nTexHeight = nHeight;
    lpSD->nDDMemType = nDDMemType;
    // A fresh surface holds undefined pixels, so it is cleared before anyone can blit from it.
    DDFillRect(lpSD, 0, 0, nWidth, nHeight, 0);
    return true;
}

// Plain copy (or per-cell mirrored copy of whole cells) through GDI.
bool CopyThroughGdi(DDSURFACEDATA* lpSD, const cDibFile& dib, int nMirrorWidth, int nMirrorHeight)
{
    IDirectDrawSurface7* surface = lpSD->lpDD->lpSurface;
    // Announced before GetDC, since GDI is about to change the surface's pixels behind
    // DirectDraw's back.
    DD7BeforeDeviceWrite(lpSD);
    HDC hdcSurface = nullptr;
    if (FAILED(surface->GetDC(&hdcSurface)))
        return false;
    HDC hdcBitmap = CreateCompatibleDC(hdcSurface);
    HGDIOBJ old = SelectObject(hdcBitmap, dib.Handle());
    int bw = dib.Width(), bh = dib.Height();
    bool ok = true;
    if (!nMirrorWidth && !nMirrorHeight) {
        ok = BitBlt(hdcSurface, 0, 0, bw, bh, hdcBitmap, 0, 0, SRCCOPY) != 0;
    } else {
        // A mirror size of 0 leaves that axis alone, and the cell then spans the whole bitmap in
        // that direction.
        int cw = nMirrorWidth ? nMirrorWidth : bw;
        int ch = nMirrorHeight ? nMirrorHeight : bh;
        // The bounds admit whole cells only. With a bitmap 100 wide and cells of 32, copies start
        // at 0, 32 and 64, and the last 4 columns are not written.
        for (int cy = 0; cy + ch <= bh; cy += ch) {
            for (int cx = 0; cx + cw <= bw; cx += cw) {
                // StretchBlt mirrors when the target extent is negative, and then starts from the
                // far edge. For cx 32 and cw 32, dx is 63 and dw is -32, so the cell lands back on
                // columns 63 down to 32.
                int dx = nMirrorWidth ? cx + cw - 1 : cx, dw = nMirrorWidth ? -cw : cw;
                int dy = nMirrorHeight ? cy + ch - 1 : cy, dh = nMirrorHeight ? -ch : ch;
                // A failed cell does not stop the loop, but it makes the final result false.
                ok &= StretchBlt(hdcSurface, dx, dy, dw, dh, hdcBitmap, cx, cy, cw, ch, SRCCOPY) != 0;
            }
        }
    }
    // The bitmap has to be selected out before its DC is deleted; the handle itself still belongs
    // to dib.
    SelectObject(hdcBitmap, old);
    DeleteDC(hdcBitmap);
    surface->ReleaseDC(hdcSurface);
    return ok;
}

// Copies pixel by pixel into a locked surface; write(destination, x, y) receives each pixel.
template <typename WritePixel>
bool CopyPixels(DDSURFACEDATA* lpSD, const cDibFile& dib, int nBpp, int nMirrorWidth, int nMirrorHeight,
                WritePixel write)
{
    DDSURFACEDESC2 desc = {};
    BYTE* bits = nullptr;
    if (!DDLock(lpSD, desc, &bits, nBpp) || !bits)
        return false;
    int nBytes = nBpp / 8;
    // The limits come from the locked surface's own description, not from lpSD, so pixels of a
    // larger bitmap are dropped instead of being written past the edge.
    int sw = static_cast<int>(desc.dwWidth), sh = static_cast<int>(desc.dwHeight);
    ForEachMirroredPixel(dib.Width(), dib.Height(), nMirrorWidth, nMirrorHeight, [&](int x, int y, int dx, int dy) {
        if (dx < sw && dy < sh)
            write(bits + static_cast<std::ptrdiff_t>(dy) * desc.lPitch + static_cast<std::ptrdiff_t>(dx) * nBytes, x, y);
    });
    // The bits pointer is invalid from here on, so all writing has to be finished.
    lpSD->lpDD->lpSurface->Unlock(nullptr);
    return true;
}

// Copies palette numbers untranslated. Unlike the other copies it insists on equal sizes and logs
// both when they differ.
bool CopyIndices(DDSURFACEDATA* lpSD, const cDibFile& dib, const char* path, int nMirrorWidth, int nMirrorHeight)
{
    if (lpSD->nWidth != dib.Width() || lpSD->nHeight != dib.Height()) {
        ECLogPrintf("CopyBitmap Err %s Surface(%d,%d) Bmp(%d,%d)", path, lpSD->nWidth, lpSD->nHeight, dib.Width(),
                    dib.Height());
        return false;
    }
    return CopyPixels(lpSD, dib, 8, nMirrorWidth, nMirrorHeight,
                      [&](BYTE* out, int x, int y) { *out = dib.Row(y)[x]; });
}

// Expects a 24 or 32 bit bitmap, which CopyBitmap checks before calling.
bool CopyTo16(DDSURFACEDATA* lpSD, const cDibFile& dib, int nMirrorWidth, int nMirrorHeight)
{
    // Without a context the transparent colour is taken as black.
    RGBTRIPLE key = g_DD.lpDDCon ? g_DD.lpDDCon->rgbTransmit16 : RGBTRIPLE{};
    int nBytes = dib.Bits() / 8;
    WORD wKey = static_cast<WORD>(g_DD.dwColorKey);
    return CopyPixels(lpSD, dib, 16, nMirrorWidth, nMirrorHeight, [&](BYTE* out, int x, int y) {
        // Bitmap pixels are stored blue, green, red, hence p[2] is passed first as red. At 24 bits
        // pixel 5 starts at byte 15, at 32 bits at byte 20.
        const BYTE* p = dib.Row(y) + static_cast<std::ptrdiff_t>(x) * nBytes;
        *reinterpret_cast<WORD*>(out) =
            BitmapPixelTo16(p[2], p[1], p[0], g_DD.chTexture, wKey, key.rgbtRed, key.rgbtGreen, key.rgbtBlue);
    });
}

} // namespace

bool cDD7BackEnd::CreateBlank(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemType, int, int,
                              int)
{
    if (!g_DD.lpDirectDraw)
        return false;
    // The DDDATA is owned by lpSD and reused if present; ReleasePart deletes it.
    if (!lpSD->lpDD)
        lpSD->lpDD = new DDDATA;
    return CreateOffScreen(lpSD, nWidth, nHeight, bColorKey, nDDMemType);
}

// Returns 0 on success. The file's size is read first because the surface must exist, with
// matching dimensions, before CopyBitmap can fill it.
int cDD7BackEnd::CreateFromFile(DDSURFACEDATA* lpSD, const char* path, int bColorKey, int nBpp, int nDDMemType, int,
                                int, int bPalIndex, int nMirrorWidth, int nMirrorHeight, int)
{
    if (!g_DD.lpDirectDraw)
        return CREATESURFACE_ERR;
    int bw = 0, bh = 0;
    if (!BitmapFileSize(path, bw, bh)) {
        ECLogWrite(path ? path : "");
        return LOADIMAGE_ERR;
    }
    if (!DDCreateSurface(lpSD, bw, bh, bColorKey, nDDMemType, 0, 0, 0))
        return CREATESURFACE_ERR;
    if (!CopyBitmap(lpSD, path, nBpp, bPalIndex, nMirrorWidth, nMirrorHeight))
        return LOADIMAGE_ERR;
    lpSD->nWidth = lpSD->nTexWidth = bw;
    lpSD->nHeight = lpSD->nTexHeight = bh;
    lpSD->nMirrorWidth = nMirrorWidth;
    lpSD->nMirrorHeight = nMirrorHeight;
    DDNameSurface(lpSD->szFileName, path);
    lpSD->nDDMemType = nDDMemType;
    return 0;
}

// Everything hanging off the DDDATA goes before the DDDATA itself. Clearing lpDD at the end makes
// a second call return at once.
void cDD7BackEnd::ReleasePart(DDSURFACEDATA* lpSD)
{
    DDDATA* dd = lpSD->lpDD;
    if (!dd)
        return;
    SafeRelease(dd->lpSurface);
    DD7ReleaseShadow(*dd);
    delete[] dd->lpPalIndex;
    delete dd;
    lpSD->lpDD = nullptr;
}

// The return value says only whether the size could be read; the verdict is in lpbTooLarge. With
// limits of 640 by 480, a 640 by 480 bitmap gives 0 and a 641 by 480 one gives 1.
bool cDD7BackEnd::CheckBitmapSize(int* lpbTooLarge, const char* path, int nMaxWidth, int nMaxHeight)
{
    int w = 0, h = 0;
    if (!BitmapFileSize(path, w, h)) {
        *lpbTooLarge = 0;
        return false;
    }
    *lpbTooLarge = (w > nMaxWidth || h > nMaxHeight) ? 1 : 0;
    return true;
}

bool cDD7BackEnd::CopyBitmap(DDSURFACEDATA* lpSD, const char* path, int nBpp, int bPalIndex, int nMirrorWidth,
                             int nMirrorHeight)
{
    // No path means there is nothing to load, which counts as success and leaves the surface as it
    // is.
    if (!path || !path[0])
        return true;
    if (!lpSD || !lpSD->lpDD || !lpSD->lpDD->lpSurface)
        return false;
    cDibFile dib(path);
    if (!dib.Ok())
        return false;
    bool ok = false;
    // Matching 8 bit data keeps its indices, and true colour going to 16 bits is converted here
    // with the colour key in view. Other pairs, such as an 8 bit file on a 16 bit surface, are
    // left to GDI's own conversion.
    if (nBpp == 8 && dib.Bits() == 8)
        ok = CopyIndices(lpSD, dib, path, nMirrorWidth, nMirrorHeight);
    else if (nBpp == 16 && (dib.Bits() == 24 || dib.Bits() == 32))
        ok = CopyTo16(lpSD, dib, nMirrorWidth, nMirrorHeight);
    else
        ok = CopyThroughGdi(lpSD, dib, nMirrorWidth, nMirrorHeight);
    // Runs only after a successful copy, so a failed one keeps the old name, mirror sizes and
    // index map. By now the lock or DC is released, so the map can be built from the surface.
    return ok && FinishCopy(lpSD, dib.Width(), dib.Height(), nMirrorWidth, nMirrorHeight, path, bPalIndex,
                            lpSD->lpDD->lpPalIndex);
}

// Repeats the load from the stored name and mirror sizes. Whether an index map is wanted is not
// stored; an existing map stands for yes.
bool cDD7BackEnd::ReloadSurface(DDSURFACEDATA* lpSD, int nBpp)
{
    if (!lpSD || !lpSD->lpDD)
        return false;
    return CopyBitmap(lpSD, lpSD->szFileName, nBpp, lpSD->lpDD->lpPalIndex != nullptr, lpSD->nMirrorWidth,
                      lpSD->nMirrorHeight);
}

bool cDD7BackEnd::ReadBitmapTable(const char* path, BitmapTable& table) { return ReadBitmapTableGdi(path, table); }

namespace {

// A DirectDraw lock for reading: the surface's system-memory copy stays current.
bool LockForReading(DDSURFACEDATA* lpSD, DDSURFACEDESC2& desc, int nBpp)
{
    if (g_DD.lpDTCon || !lpSD->lpDD || !lpSD->lpDD->lpSurface || !(nBpp == 8 || nBpp == 16 || nBpp == 24 || nBpp == 32))
        return false;
    DD7BeforeDeviceRead(lpSD);
    desc = {};
    desc.dwSize = sizeof desc;
    return SUCCEEDED(lpSD->lpDD->lpSurface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr)) &&
           desc.lpSurface;
}

} // namespace

// Tries the system-memory pixels first, then a read-only device lock, then a full one. The caller
// must have set m_nBytes and m_bReadOnly, which steer the choice and the pitch.
bool cDD7BackEnd::Lock(cSurfaceLock& lock, DDSURFACEDATA* lpSD, int nBpp)
{
    if (!lpSD)
        return false;
    int nPitch = 0;
    if (uint8_t* pixels = DD7MemoryPixels(lpSD, lock.m_bReadOnly, nPitch)) {
        lock.m_lpSD = lpSD;
        lock.m_lpBits = pixels;
        // The pitch is kept in pixels, not bytes: 1280 bytes at 2 bytes a pixel becomes 640.
        lock.m_nPitch = nPitch / lock.m_nBytes;
        // Tells Unlock that no DirectDraw lock was taken.
        lock.m_bInMemory = true;
        return true;
    }
    DDSURFACEDESC2 desc = {};
    // If the read-only attempt fails, the condition falls through to DDLock, which treats the
    // access as a write.
    if (lock.m_bReadOnly && LockForReading(lpSD, desc, nBpp)) {
        lock.m_lpBits = static_cast<BYTE*>(desc.lpSurface);
    } else if (!DDLock(lpSD, desc, &lock.m_lpBits, nBpp)) {
        lock.m_lpBits = nullptr;
        return false;
    }
    lock.m_lpSD = lpSD;
    lock.m_nPitch = static_cast<int>(desc.lPitch) / lock.m_nBytes;
    return true;
}

// Passes on DirectDraw's result, or 0 when there is no device lock to undo.
int cDD7BackEnd::Unlock(cSurfaceLock& lock)
{
    DDSURFACEDATA* lpSD = lock.m_lpSD;
    if (lock.m_bInMemory)
        return 0;
    if (lpSD->lpDD && lpSD->lpDD->lpSurface)
        return static_cast<int>(lpSD->lpDD->lpSurface->Unlock(nullptr));
    return 0;
}

// Locks the whole surface, and each success must be paired with an Unlock on it. Refused while a
// Direct3D context is set.
bool DDLock(DDSURFACEDATA* lpSD, DDSURFACEDESC2& desc, BYTE** lplpBits, int nBpp)
{
    if (g_DD.lpDTCon) {
        ECLogWrite("D3DではDDLockは未対応");
        return false;
    }
    if (!lpSD->lpDD || !lpSD->lpDD->lpSurface)
        return false;
    // Whoever locks may write.
    DD7BeforeDeviceWrite(lpSD);
    desc = {};
    desc.dwSize = sizeof desc;
    // DDLOCK_WAIT makes DirectDraw retry while the surface is busy drawing, so that case is not
    // reported as a failure.
    if (FAILED(lpSD->lpDD->lpSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr)))
        return false;
    if (nBpp == 8 || nBpp == 16 || nBpp == 24 || nBpp == 32)
        *lplpBits = static_cast<BYTE*>(desc.lpSurface);
    return true;
}
