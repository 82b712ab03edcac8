// Pixel access to a surface: the dispatch to the live back end.
#include "game/platform/SurfaceLock.h"

#include "game/platform/Blit.h"
#include "game/platform/Display.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/SurfaceBackEnd.h"

#include <algorithm>

cSurfaceLock::~cSurfaceLock() { DDUnlockSurface(*this); }

bool cSurfaceLock::Lock(DDSURFACEDATA* lpSD, int nBpp, bool bReadOnly)
{
    m_lpSD = nullptr;
    m_lpBits = nullptr;
    m_nBpp = nBpp;
    m_nBytes = nBpp / 8;
    m_bReadOnly = bReadOnly;
    m_bInMemory = false;
    // The blits of an open batch that draw into the surface (or read it, when it is written) are
    // drawn first: the lock sees them, and they do not see what it writes. A record that stands
    // for another (its mirror) is locked as that one, as the queued blits name it.
    if (lpSD) {
        DDSURFACEDATA* queued = lpSD;
        DDResolveMirror(&queued);
        DDResolveBackBuffer(&queued);
        DDDrawQueuedTouching(queued, !bReadOnly);
    }
    if (!SurfaceBackEnd().Lock(*this, lpSD, nBpp))
        return false;
    m_nWriteLeft = m_nWriteTop = 0;
    m_nWriteRight = m_lpSD ? m_lpSD->nWidth : 0;
    m_nWriteBottom = m_lpSD ? m_lpSD->nHeight : 0;
    return true;
}

void cSurfaceLock::LimitWrites(int x, int y, int w, int h)
{
    if (!m_lpSD)
        return;
    m_nWriteLeft = std::clamp(x, 0, m_lpSD->nWidth);
    m_nWriteTop = std::clamp(y, 0, m_lpSD->nHeight);
    m_nWriteRight = std::clamp(x + std::max(w, 0), m_nWriteLeft, m_lpSD->nWidth);
    m_nWriteBottom = std::clamp(y + std::max(h, 0), m_nWriteTop, m_lpSD->nHeight);
}

int DDUnlockSurface(cSurfaceLock& lock)
{
    if (!lock.m_lpSD)
        return 0;
    int result = SurfaceBackEnd().Unlock(lock);
    lock.m_lpSD = nullptr;
    lock.m_lpBits = nullptr;
    return result;
}
