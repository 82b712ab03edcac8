// Pixel access to a surface: the dispatch to the live back end.
#include "game/platform/SurfaceLock.h"

#include "game/platform/SurfaceBackEnd.h"

cSurfaceLock::~cSurfaceLock() { DDUnlockSurface(*this); }

bool cSurfaceLock::Lock(DDSURFACEDATA* lpSD, int nBpp)
{
    m_lpSD = nullptr;
    m_lpBits = nullptr;
    m_nBpp = nBpp;
    m_nBytes = nBpp / 8;
    return SurfaceBackEnd().Lock(*this, lpSD, nBpp);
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
