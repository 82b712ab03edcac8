// Pixel access to a surface under either back end, and message boxes over a full-screen
// display. A lock object lives on the stack of one pixel routine on the drawing thread.
#pragma once

#include "game/platform/SurfaceTypes.h"

// Locks a whole surface for reading and writing; destruction unlocks it. A render-target
// texture is read through its system-memory copy and written back when unlocked.
class cSurfaceLock {
public:
    cSurfaceLock() = default;
    ~cSurfaceLock();
    cSurfaceLock(const cSurfaceLock&) = delete;
    cSurfaceLock& operator=(const cSurfaceLock&) = delete;

    // nBpp is the display colour depth.
    bool Lock(DDSURFACEDATA* lpSD, int nBpp);

    BYTE* PixelAt(int x, int y) const { return m_lpBits + (y * m_nPitch + x) * m_nBytes; }

    DDSURFACEDATA* m_lpSD = nullptr;
    BYTE* m_lpBits = nullptr;
    int m_nPitch = 0; // row pitch in pixels
    int m_nBpp = 32;
    int m_nBytes = 4;
};

// Unlocks; 0 when nothing was held, else the result of the last device call (0 = success).
int DDUnlockSurface(cSurfaceLock& lock);

bool DDLock(DDSURFACEDATA* lpSD, DDSURFACEDESC2& desc, BYTE** lplpBits, int nBpp);

// Switches a full-screen device so that GDI windows show (1 = done).
int DDSetDialogMode(int bOn);
// 1 shown, 0 the dialog mode could not be switched on. The box's own answer is not returned.
int DDMesBox(const char* text, const char* caption, UINT type);
