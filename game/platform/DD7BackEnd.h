// The DirectDraw 7 back end of the surface library (Windows only): its surface part, its internal
// start-ups and lock, and the back-end class its files implement (DD7BackEnd.cpp start-up,
// recovery and palettes, DD7Fonts.cpp glyphs, DD7Surfaces.cpp surfaces, bitmaps and locks,
// DD7Draw.cpp fills and blits).
// It keeps the DirectDraw forms it shares with the memory back end (cDirectDrawFormBackEnd).
#pragma once

#include "game/platform/DirectDrawForms.h"

#include <windows.h>
#include <ddraw.h>

#include <string>
#include <vector>

struct MEMDATA;
struct MemOpaqueRuns;

// DirectDraw back end of a surface record.
struct DDDATA {
    IDirectDrawSurface7* lpSurface = nullptr;
    BYTE* lpPalIndex = nullptr;
    // The pixels in system memory, for the frame composed there (DD7Compose.cpp): made when first
    // needed, owned here. bShadowCurrent: they are the surface's pixels; bDeviceCurrent: the
    // DirectDraw surface holds them (false while the copy holds draws that DirectDraw has not had).
    MEMDATA* lpShadow = nullptr;
    bool bShadowCurrent = false;
    bool bDeviceCurrent = true;
    int nOpaque = -1; // whether the current copy holds no transparent pixel; -1 not yet known
    // The opaque runs of the current copy, found by its first keyed blit into the composed frame
    // (owned here; null until then), and whether keyed blits copy by them.
    MemOpaqueRuns* lpRuns = nullptr;
    bool bRunsPay = false;
    // The copy holds draws made in it (a work surface drawn every frame): its runs would have to
    // be found again after each of them, so keyed blits from it test each pixel.
    bool bCopyDrawn = false;
};

// The frame composed in system memory. Wine's DirectDraw spends far more on each blit than the
// copy of its pixels costs (and a scaled blit, or a lock of a surface it drew, costs a copy of the
// whole surface), so fills and blits, unscaled and scaled, into any surface but the primary one
// are drawn into a system-memory copy of it with the memory back end's copies (and so with its
// dots: a scaled blit takes the nearest source pixel in 16.16 steps; sources read once into copies
// of their own), and a surface goes to DirectDraw once, before DirectDraw reads or writes it there:
// the present's blit onto the primary surface, a DirectDraw lock, a device blit or fill, GDI. A
// surface written through DirectDraw loses its copy until it is read again. Drawing thread only.
// Draws the fill or blit into the surface's copy; false when it is not one to compose (the caller
// then draws through DirectDraw after DD7BeforeDeviceWrite/Read). Rectangles are clipped, but a scaled
// blit's destination may leave the surface (only its dots on the surface are drawn).
bool DD7ComposeFill(DDSURFACEDATA* lpSD, const RECT& rc, DWORD colour);
bool DD7ComposeBlt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw,
                   int sh, int flags);
// The pixels a lock of the surface works on in system memory, without a DirectDraw lock: the
// surface's current copy for a read, or its composed copy (which the holder may write). Null when the surface has no such pixels; nPitch is then unchanged.
uint8_t* DD7MemoryPixels(DDSURFACEDATA* lpSD, bool bReadOnly, int& nPitch);
// Before DirectDraw reads a surface: its composed copy goes to the DirectDraw surface.
void DD7BeforeDeviceRead(DDSURFACEDATA* lpSD);
// Before DirectDraw writes a surface: as a read, and its system-memory copy is out of date.
void DD7BeforeDeviceWrite(DDSURFACEDATA* lpSD);
// Whether the surface holds no transparent pixel, read from its copy (see cSurfaceBackEnd::IsOpaque).
bool DD7IsOpaque(DDSURFACEDATA* lpSD);
// Frees a surface's system-memory copy.
void DD7ReleaseShadow(DDDATA& dd);
// Whether frames are composed in system memory (on by default); off, every draw goes through
// DirectDraw as it is asked. For tests that compare the two.
void SetComposedFrames(bool bOn);

// Device contexts the back end has taken for text since start-up (on the work surface, a glyph
// cache or to render glyphs onto a font's glyph sheet) and lines it measured through GDI; for
// tests that check which texts GDI draws.
long DD7TextGdiCalls();

// Start-ups of full screen and window: a start-up error code (DDINIT_OK = 0 on success).
int DDInitFullScreen(HWND hWnd, int nWidth, int nHeight, int nBpp, int nBackBufferCount);
int DDInitWindow(HWND hWnd);

// DirectDraw lock of a whole surface (false under the other back ends; Direct3D says so).
bool DDLock(DDSURFACEDATA* lpSD, DDSURFACEDESC2& desc, BYTE** lplpBits, int nBpp);

// A glyph run the line drawer left to GDI: where it put the run on the work surface, its bytes.
struct DD7GlyphRun {
    int x, y;
    std::string bytes;
};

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
    bool IsOpaque(DDSURFACEDATA& sd) override { return DD7IsOpaque(&sd); }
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

private:
    // The text's glyph runs copied from the font's glyph sheet, each character rendered there
    // first if it is not yet; false (nothing drawn) when copies would not give GDI's dots.
    bool BlitFromSheet(cFont& font, DDSURFACEDATA* lpTarget, int x, int y, const TextExtent& extent, uint32_t dwKey);
    // The text's measured rectangle of the work surface cleared, its glyph runs drawn there by GDI,
    // the rectangle blitted to the target with transparent dots skipped; false when GDI cannot draw.
    bool DrawOnWorkSurface(cFont& font, DDSURFACEDATA* lpTarget, int x, int y, const TextExtent& extent);

    std::vector<DD7GlyphRun> m_vTextGlyphs; // of the text being drawn
};
