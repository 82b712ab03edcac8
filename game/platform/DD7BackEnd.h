// The DirectDraw 7 back end of the surface library (Windows only): its surface part, its internal
// start-ups and lock, and the back-end class its files implement (DD7BackEnd.cpp start-up,
// recovery and glyphs, DD7Surfaces.cpp surfaces, bitmaps and locks, DD7Draw.cpp fills and blits).
// It keeps the DirectDraw forms it shares with the memory back end (cDirectDrawFormBackEnd).
#pragma once

#include "game/platform/DirectDrawForms.h"

#include <windows.h>
#include <ddraw.h>

// DirectDraw back end of a surface record.
struct DDDATA {
    IDirectDrawSurface7* lpSurface = nullptr;
    BYTE* lpPalIndex = nullptr;
};

// Start-ups of full screen and window: a start-up error code (DDINIT_OK = 0 on success).
int DDInitFullScreen(HWND hWnd, int nWidth, int nHeight, int nBpp, int nBackBufferCount);
int DDInitWindow(HWND hWnd);

// DirectDraw lock of a whole surface (false under the other back ends; Direct3D says so).
bool DDLock(DDSURFACEDATA* lpSD, DDSURFACEDESC2& desc, BYTE** lplpBits, int nBpp);

class cDD7BackEnd final : public cDirectDrawFormBackEnd {
public:
    void BeforeOpen(int nWindowMode) override;
    bool Open() override;
    void Close() override;

    bool CreateBlank(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemType, int nMemType,
                     int bDeferred, int bRestore) override;
    int CreateFromFile(DDSURFACEDATA* lpSD, const char* path, int bColorKey, int nBpp, int nDDMemType, int nMemType,
                       int bDeferred, int bPalIndex, int nMirrorWidth, int nMirrorHeight, int bRestore) override;
    void ReleasePart(DDSURFACEDATA* lpSD) override;
    bool HasSurface(const DDSURFACEDATA& sd) override { return sd.lpDD && sd.lpDD->lpSurface; }
    bool CheckBitmapSize(int* lpbTooLarge, const char* path, int nMaxWidth, int nMaxHeight) override;
    bool CopyBitmap(DDSURFACEDATA* lpSD, const char* path, int nBpp, int bPalIndex, int nMirrorWidth,
                    int nMirrorHeight) override;
    bool ReloadSurface(DDSURFACEDATA* lpSD, int nBpp) override;
    bool ReadBitmapTable(const char* path, BitmapTable& table) override;

    bool Lock(cSurfaceLock& lock, DDSURFACEDATA* lpSD, int nBpp) override;
    int Unlock(cSurfaceLock& lock) override;

    void FillRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD colour) override;
    void Blt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
             int flags) override;
    void BltEx(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw, int sh,
               int flags) override;

    void SetDevicePalette(int nFirst, int nCount, const PALENTRY* lpEntries) override;
    void PixelFormatShifts(ChannelTable& table) override;

    bool Restore() override;
    int SetDialogMode(int bOn) override;

    void CreateFontObjects(cFont& font) override;
    void ReleaseFontObjects(cFont& font) override;
    void DrawFontText(cFont& font, DDSURFACEDATA* lpTarget, int x, int y, const char* text) override;
    void DrawGlyph(cFont& font, DDSURFACEDATA* lpSurface, HDC hdc, int x, int y, const char* glyph, int nBytes,
                   bool bOwnSprite) override;
    void RenderFullCell(cFont& font, const cGlyphIndex::Entry& entry) override;
    int MeasureLine(const cFont& font, const char* line, int nBytes) override;
    void RestoreFont(cFont& font) override;
};
