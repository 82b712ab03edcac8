// Pixel access to a surface under any back end. A lock object lives on the stack of one pixel
// routine on the drawing thread.
#pragma once

#include "game/platform/PixelEffects.h"
#include "game/platform/SurfaceTypes.h"

// Locks a whole surface for reading and writing; destruction unlocks it. Under Direct3D a
// render-target texture is read through its system-memory copy and written back when unlocked,
// and BackBuffer stands for VirBackBuffer while the virtual back buffer is on.
class cSurfaceLock {
public:
    cSurfaceLock() = default;
    ~cSurfaceLock();
    cSurfaceLock(const cSurfaceLock&) = delete;
    cSurfaceLock& operator=(const cSurfaceLock&) = delete;

    // nBpp is the display colour depth. With bReadOnly the holder only reads the pixels: a back
    // end need not send them back to the device, nor count the surface changed.
    bool Lock(DDSURFACEDATA* lpSD, int nBpp, bool bReadOnly = false);
    // After Lock: the holder writes inside rectangle (x, y, w, h) only, so that a back end which
    // sends the pixels back to the device when unlocked sends that part (clipped to the surface).
    void LimitWrites(int x, int y, int w, int h);

    // Offsets are pointer-sized: a surface may hold more than 2³¹ bytes.
    BYTE* PixelAt(int x, int y) const
    {
        return m_lpBits + (static_cast<std::ptrdiff_t>(y) * m_nPitch + x) * static_cast<std::ptrdiff_t>(m_nBytes);
    }
    // The locked pixels as a view for the pure pixel routines (sizes of the locked record).
    LockedPixels View() const { return {m_lpBits, m_nPitch, m_lpSD->nWidth, m_lpSD->nHeight, m_nBytes}; }

    DDSURFACEDATA* m_lpSD = nullptr; // the record actually locked; null when nothing is held
    BYTE* m_lpBits = nullptr;
    int m_nPitch = 0; // row pitch in pixels
    int m_nBpp = 32;
    int m_nBytes = 4;
    bool m_bReadOnly = false;
    bool m_bInMemory = false; // the pixels are the back end's system-memory copy: no device lock is held
    // The rectangle written, left/top inclusive, right/bottom exclusive, within the surface
    // (the whole surface unless LimitWrites narrowed it).
    int m_nWriteLeft = 0, m_nWriteTop = 0, m_nWriteRight = 0, m_nWriteBottom = 0;
};

// Unlocks; 0 when nothing was held, else the result of the last device call (0 = success).
int DDUnlockSurface(cSurfaceLock& lock);
