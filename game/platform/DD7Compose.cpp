// The DirectDraw 7 frame composed in system memory: fills of the back buffer and unscaled blits
// into it drawn by the memory back end's row copies, the frame sent to the surface once.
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
    if (!dd.lpRuns) {
        dd.lpRuns = new MemOpaqueRuns(MemFindOpaqueRuns(m));
        dd.bRunsPay = MemRunsPay(*dd.lpRuns, m);
    }
    return dd.bRunsPay ? dd.lpRuns : nullptr;
}

// The frame's copy, about to be written (bWhole: all of it); null when it cannot be had.
MEMDATA* FrameForWrite(bool bWhole)
{
    DDDATA& dd = *BackBuffer.lpDD;
    MEMDATA& m = ComposeShadowOf(&BackBuffer);
    if (!dd.bShadowCurrent) {
        if (!bWhole && !TransferShadow(&BackBuffer, false))
            return nullptr;
        dd.bShadowCurrent = true;
    }
    dd.bDeviceCurrent = false;
    return &m;
}

bool ComposesInto(const DDSURFACEDATA* lpSD)
{
    return g_bComposedFrames && lpSD == &BackBuffer && lpSD->lpDD && lpSD->lpDD->lpSurface && g_DD.nBpp >= 8;
}

bool CoversFrame(int x, int y, int w, int h)
{
    return x == 0 && y == 0 && w == BackBuffer.nWidth && h == BackBuffer.nHeight;
}

} // namespace

bool DD7ComposeFill(DDSURFACEDATA* lpSD, const RECT& rc, DWORD colour)
{
    if (!ComposesInto(lpSD))
        return false;
    MEMDATA* frame = FrameForWrite(CoversFrame(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top));
    if (!frame)
        return false;
    MemFillRect(*frame, rc.left, rc.top, rc.right, rc.bottom, colour);
    return true;
}

bool DD7ComposeBlt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw,
                   int sh, int flags)
{
    if (!ComposesInto(lpDst) || lpSrc == lpDst || !lpSrc->lpDD || !lpSrc->lpDD->lpSurface || sw != w || sh != h ||
        w <= 0 || h <= 0)
        return false;
    const MEMDATA* src = CurrentShadow(lpSrc);
    if (!src || src->nBytes != g_DD.nBpp / 8)
        return false;
    const bool bKeyed = flags == 1 && src->bColorKey;
    MEMDATA* frame = FrameForWrite(!bKeyed && CoversFrame(x, y, w, h));
    if (!frame)
        return false;
    const MemOpaqueRuns* runs = bKeyed ? RunsOf(*lpSrc->lpDD, *src) : nullptr;
    if (runs)
        MemCopyRectByRuns(*frame, x, y, w, h, *src, *runs, sx, sy);
    else
        MemCopyRect(*frame, x, y, w, h, *src, sx, sy, sw, sh, bKeyed);
    return true;
}

uint8_t* DD7MemoryPixels(DDSURFACEDATA* lpSD, bool bReadOnly, int& nPitch)
{
    DDDATA* dd = lpSD->lpDD;
    MEMDATA* m = nullptr;
    if (ComposesInto(lpSD))
        m = FrameForWrite(false);
    else if (bReadOnly && dd && dd->lpShadow && dd->bShadowCurrent)
        m = dd->lpShadow;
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
    if (lpSD && lpSD->lpDD)
        lpSD->lpDD->bShadowCurrent = false;
}

void DD7ReleaseShadow(DDDATA& dd)
{
    ReleaseRuns(dd);
    delete dd.lpShadow;
    dd.lpShadow = nullptr;
    dd.bShadowCurrent = false;
    dd.bDeviceCurrent = true;
}

void SetComposedFrames(bool bOn)
{
    if (!bOn)
        DD7BeforeDeviceRead(&BackBuffer);
    g_bComposedFrames = bOn;
}
