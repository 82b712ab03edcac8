// The DirectDraw 7 frame composed in system memory: fills and blits (scaled ones too) into the back
// buffer and the off-screen surfaces drawn by the memory back end's copies, each surface sent to
// DirectDraw only when DirectDraw itself reads or writes it.
#include "game/platform/DD7BackEnd.h"

#include "game/platform/MemoryBackEnd.h"

#include <algorithm>
#include <cstring>

namespace {

bool g_bComposedFrames = true;

// The surface's system-memory copy, made (empty, not current) on first use; its colour key is
// the one DirectDraw keys the surface's blits with.
MEMDATA& ComposeShadowOf(DDSURFACEDATA* lpSD)
{
    DDDATA& dd = *lpSD->lpDD;
    if (!dd.lpShadow) {
        dd.lpShadow = new MEMDATA;
        MEMDATA& m = *dd.lpShadow;
        m.nBytes = g_DD.nBpp / 8;
        m.nPitch = lpSD->nWidth * m.nBytes;
        m.vPixels.assign(static_cast<size_t>(m.nPitch) * lpSD->nHeight, 0);
        DDCOLORKEY key = {};
        m.bColorKey = SUCCEEDED(dd.lpSurface->GetColorKey(DDCKEY_SRCBLT, &key));
        m.dwColorKey = key.dwColorSpaceLowValue;
        dd.bShadowCurrent = false;
    }
    return *dd.lpShadow;
}

// Copies the pixels between the surface and its copy, row by row; false when the surface cannot
// be locked.
bool TransferShadow(DDSURFACEDATA* lpSD, bool bToDevice)
{
    DDDATA& dd = *lpSD->lpDD;
    MEMDATA& m = ComposeShadowOf(lpSD);
    DDSURFACEDESC2 desc = {};
    desc.dwSize = sizeof desc;
    const DWORD flags = DDLOCK_WAIT | (bToDevice ? DDLOCK_WRITEONLY | DDLOCK_DISCARDCONTENTS : DDLOCK_READONLY);
    if (FAILED(dd.lpSurface->Lock(nullptr, &desc, flags, nullptr)) || !desc.lpSurface)
        return false;
    const size_t rowBytes = std::min<size_t>(static_cast<size_t>(m.nPitch), static_cast<size_t>(desc.lPitch));
    const int rows = std::min(lpSD->nHeight, static_cast<int>(desc.dwHeight));
    BYTE* bits = static_cast<BYTE*>(desc.lpSurface);
    for (int y = 0; y < rows; ++y) {
        BYTE* device = bits + static_cast<size_t>(y) * desc.lPitch;
        uint8_t* memory = m.vPixels.data() + static_cast<size_t>(y) * m.nPitch;
        if (bToDevice)
            std::memcpy(device, memory, rowBytes);
        else
            std::memcpy(memory, device, rowBytes);
    }
    dd.lpSurface->Unlock(nullptr);
    return true;
}

void ReleaseRuns(DDDATA& dd)
{
    delete dd.lpRuns;
    dd.lpRuns = nullptr;
}

// The copy of a source, read from the surface unless it is current; null when it cannot be read.
const MEMDATA* CurrentShadow(DDSURFACEDATA* lpSD)
{
    DDDATA& dd = *lpSD->lpDD;
    MEMDATA& m = ComposeShadowOf(lpSD);
    if (!dd.bShadowCurrent) {
        ReleaseRuns(dd);
        if (!TransferShadow(lpSD, false))
            return nullptr;
        dd.bShadowCurrent = true;
    }
    return &m;
}

// The opaque runs of a source's current copy, found on first use; null when copying by them
// would not pay.
const MemOpaqueRuns* RunsOf(DDDATA& dd, const MEMDATA& m)
{
    if (dd.bCopyDrawn)
        return nullptr;
    if (!dd.lpRuns) {
        dd.lpRuns = new MemOpaqueRuns(MemFindOpaqueRuns(m));
        dd.bRunsPay = MemRunsPay(*dd.lpRuns, m);
    }
    return dd.bRunsPay ? dd.lpRuns : nullptr;
}

// The surface's copy, about to be written (bWhole: all of it); null when it cannot be had. The
// opaque runs and the opacity known of its pixels go with the write.
MEMDATA* CopyForWrite(DDSURFACEDATA* lpSD, bool bWhole)
{
    DDDATA& dd = *lpSD->lpDD;
    MEMDATA& m = ComposeShadowOf(lpSD);
    if (!dd.bShadowCurrent) {
        if (!bWhole && !TransferShadow(lpSD, false))
            return nullptr;
        dd.bShadowCurrent = true;
    }
    dd.bDeviceCurrent = false;
    dd.bCopyDrawn = true;
    ReleaseRuns(dd);
    dd.nOpaque = -1;
    return &m;
}

// Every surface but the primary one is drawn in its copy: the primary surface shows what
// DirectDraw holds, and only the present writes it.
bool ComposesInto(const DDSURFACEDATA* lpSD)
{
    return g_bComposedFrames && lpSD != &PrimarySD && lpSD->lpDD && lpSD->lpDD->lpSurface && g_DD.nBpp >= 8;
}

bool CoversSurface(const DDSURFACEDATA* lpSD, int x, int y, int w, int h)
{
    return x == 0 && y == 0 && w == lpSD->nWidth && h == lpSD->nHeight;
}

} // namespace

bool DD7ComposeFill(DDSURFACEDATA* lpSD, const RECT& rc, DWORD colour)
{
    if (!ComposesInto(lpSD))
        return false;
    MEMDATA* copy = CopyForWrite(lpSD, CoversSurface(lpSD, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
    if (!copy)
        return false;
    MemFillRect(*copy, rc.left, rc.top, rc.right, rc.bottom, colour);
    return true;
}

bool DD7ComposeBlt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw,
                   int sh, int flags)
{
    // A flipped source rectangle is DirectDraw's to refuse or mirror.
    if (!ComposesInto(lpDst) || lpSrc == lpDst || !lpSrc->lpDD || !lpSrc->lpDD->lpSurface || w <= 0 || h <= 0 ||
        sw <= 0 || sh <= 0)
        return false;
    const MEMDATA* src = CurrentShadow(lpSrc);
    if (!src || src->nBytes != g_DD.nBpp / 8)
        return false;
    const bool bKeyed = flags == 1 && src->bColorKey;
    MEMDATA* copy = CopyForWrite(lpDst, !bKeyed && CoversSurface(lpDst, x, y, w, h));
    if (!copy)
        return false;
    const MemOpaqueRuns* runs = bKeyed && sw == w && sh == h ? RunsOf(*lpSrc->lpDD, *src) : nullptr;
    if (runs)
        MemCopyRectByRuns(*copy, x, y, w, h, *src, *runs, sx, sy);
    else
        MemCopyRect(*copy, x, y, w, h, *src, sx, sy, sw, sh, bKeyed);
    return true;
}

uint8_t* DD7MemoryPixels(DDSURFACEDATA* lpSD, bool bReadOnly, int& nPitch)
{
    DDDATA* dd = lpSD->lpDD;
    MEMDATA* m = nullptr;
    if (bReadOnly && dd && dd->lpShadow && dd->bShadowCurrent)
        m = dd->lpShadow;
    else if (ComposesInto(lpSD))
        m = CopyForWrite(lpSD, false);
    if (!m || m->nBytes != g_DD.nBpp / 8)
        return nullptr;
    nPitch = m->nPitch;
    return m->vPixels.data();
}

bool DD7IsOpaque(DDSURFACEDATA* lpSD)
{
    DDDATA* dd = lpSD->lpDD;
    if (!dd || !dd->lpSurface)
        return false;
    if (!dd->bShadowCurrent)
        dd->nOpaque = -1;
    const MEMDATA* m = CurrentShadow(lpSD);
    if (!m)
        return false;
    if (dd->nOpaque < 0)
        dd->nOpaque = MemHasKeyPixel(*m) ? 0 : 1;
    return dd->nOpaque == 1;
}

void DD7BeforeDeviceRead(DDSURFACEDATA* lpSD)
{
    DDDATA* dd = lpSD ? lpSD->lpDD : nullptr;
    if (!dd || dd->bDeviceCurrent || !dd->lpSurface)
        return;
    if (TransferShadow(lpSD, true))
        dd->bDeviceCurrent = true;
}

void DD7BeforeDeviceWrite(DDSURFACEDATA* lpSD)
{
    DD7BeforeDeviceRead(lpSD);
    // From the write on DirectDraw holds the pixels, also when the copy could not be sent (a lost
    // surface): the copy is never sent over them later.
    if (lpSD && lpSD->lpDD) {
        lpSD->lpDD->bShadowCurrent = false;
        lpSD->lpDD->bDeviceCurrent = true;
        lpSD->lpDD->bCopyDrawn = false;
    }
}

void DD7ReleaseShadow(DDDATA& dd)
{
    ReleaseRuns(dd);
    delete dd.lpShadow;
    dd.lpShadow = nullptr;
    dd.bShadowCurrent = false;
    dd.bDeviceCurrent = true;
    dd.bCopyDrawn = false;
}

void SetComposedFrames(bool bOn)
{
    if (!bOn)
        DD7BeforeDeviceRead(&BackBuffer);
    g_bComposedFrames = bOn;
}
