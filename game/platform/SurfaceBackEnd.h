// The one internal interface behind the DD* functions of the surface library: what the
// Direct3D 9, DirectDraw 7 and memory back ends each do their own way. The DD* functions are the
// library's interface; they hold everything the back ends share and hand the rest to the live
// back end here. Only the back ends' own files and the dispatch in the DD* functions use it.
//
// One back end is live at a time: the one DDInit or DDInitMemory chose, until DDRelease. While
// none is open the memory back end is live and closed, so every operation finds no surface and
// does nothing, as the library did before any display existed. Drawing thread only, except Open,
// Close, the recovery and the dialog mode (see the DD* functions for who calls them).
#pragma once

#include "game/platform/BatchQueue.h"
#include "game/platform/GlyphLayout.h"
#include "game/platform/PixelEffects.h"
#include "game/platform/SurfaceTypes.h"

#include <cstdint>
#include <vector>

class cSurfaceLock;
class cFont;

// A bitmap file's size, depth and colour table, as the back end's own loader reads it.
struct BitmapTable {
    int nWidth = 0, nHeight = 0;
    int nBits = 0;
    int nEntries = 0;              // colour-table entries present (8 bits and less)
    PALENTRY palEntries[256] = {}; // red, green, blue; flags 0
};

class cSurfaceBackEnd {
public:
    virtual ~cSurfaceBackEnd() = default;

    // --- Start and end. Open reads the request DDInit or DDInitMemory stored in g_DD. A false
    // result leaves what was made for Close, which releases everything this back end holds.
    // BeforeOpen runs before the request is stored (a restart may release the display still open).
    virtual void BeforeOpen(int /*nWindowMode*/) {}
    virtual bool Open() = 0;
    virtual void Close() = 0;

    // --- Surfaces. Each creates or releases this back end's part of a record.
    virtual bool CreateBlank(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemType,
                             int nMemType, int bDeferred, int bRestore) = 0;
    virtual int CreateFromFile(DDSURFACEDATA* lpSD, const char* path, int bColorKey, int nBpp, int nDDMemType,
                               int nMemType, int bDeferred, int bPalIndex, int nMirrorWidth, int nMirrorHeight,
                               int bRestore) = 0;
    virtual void ReleasePart(DDSURFACEDATA* lpSD) = 0;
    // Whether the record holds a surface of this back end to draw from or into.
    virtual bool HasSurface(const DDSURFACEDATA& sd) = 0;
    // Whether a keyed blit from the surface draws every pixel: it holds no transparent pixel.
    // False where this back end cannot tell.
    virtual bool IsOpaque(DDSURFACEDATA&) { return false; }
    virtual bool CheckBitmapSize(int* lpbTooLarge, const char* path, int nMaxWidth, int nMaxHeight) = 0;
    virtual bool CopyBitmap(DDSURFACEDATA* lpSD, const char* path, int nBpp, int bPalIndex, int nMirrorWidth,
                            int nMirrorHeight) = 0;
    virtual bool ReloadSurface(DDSURFACEDATA* lpSD, int nBpp) = 0;
    // False when the file cannot be loaded as a bitmap.
    virtual bool ReadBitmapTable(const char* path, BitmapTable& table) = 0;

    // --- Pixels. Lock fills the lock object (m_lpSD stays null on failure).
    virtual bool Lock(cSurfaceLock& lock, DDSURFACEDATA* lpSD, int nBpp) = 0;
    virtual int Unlock(cSurfaceLock& lock) = 0;
    // The pixel rules of drawing into lpDst (already resolved) for the pure pixel routines.
    virtual PixelLayout Layout(DDSURFACEDATA* lpDst) = 0;

    // --- Fills and blits. ColourOfNumber turns a palette colour number into the colour value
    // FillRect takes (A8R8G8B8 on a device, a pixel value on surfaces of the DirectDraw forms).
    virtual DWORD ColourOfNumber(DWORD nPal) = 0;
    virtual void FillRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD colour) = 0;
    // Whether the drawing clips a scaled blit's destination itself (DDClipBlt then cuts only its source).
    virtual bool ClipsOnDevice() = 0;
    virtual void Blt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                     int flags) = 0;
    virtual void BltEx(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
                       int sw, int sh, int flags) = 0;

    // --- The device's draw state, virtual back buffer, frame and batch runs (Direct3D). The
    // defaults are what a back end without them does: nothing.
    virtual void SetDrawColor(DWORD) {}
    virtual void SetColorOp(int) {}
    virtual void SetAlphaOp(int) {}
    virtual int AlphaOp() { return 0; } // the one set last
    virtual void UseVirtualBackBuffer(int) {}
    virtual int ResolveBackBuffer(DDSURFACEDATA**) { return 0; }
    virtual void ResolveMirror(DDSURFACEDATA**) {}
    virtual void CopyVirtualBackBuffer(DDSURFACEDATA*, DDSURFACEDATA*) {}
    virtual int Present(int, int, int) { return 1; }
    // One run of a flushed batch; false when it could not be drawn (the walk then goes on at
    // the run's second record).
    virtual bool DrawBlitRun(const std::vector<BATCHBLIT>&, int, int) { return false; }
    virtual bool DrawRectRun(const std::vector<BATCHRECT>&, int, int) { return false; }

    // --- Device paths of the pixel effects: true when this back end took the device path (drawn
    // or failed quietly), false leaves the pixel path to the caller. Arguments as the DD* effect.
    virtual bool TintOnDevice(DDSURFACEDATA*, int, int, int, int, DDSURFACEDATA*, int, int, const PALENTRY&, int)
    {
        return false;
    }
    virtual bool BlendOnDevice(DDSURFACEDATA*, int, int, int, int, DDSURFACEDATA*, int, int, int) { return false; }
    virtual bool RotateOnDevice(DDSURFACEDATA*, int, int, int, int, int, int, int, DDSURFACEDATA*, int, int)
    {
        return false;
    }
    // A tint level that draws nothing on this back end.
    virtual bool SkipsTintLevel(int nLevel) = 0;
    // Draws w × h A8R8G8B8 dots (row after row) at (x, y) of lpDst in a number of draws that does
    // not grow with what they show, leaving the destination where a dot's alpha is 0, with the
    // draw colour and operations as a blit from them draws (a tint tints them). False where this
    // back end draws no dots into lpDst: the caller writes them itself.
    virtual bool DrawDots(DDSURFACEDATA*, int, int, int, int, const uint32_t*) { return false; }
    // A lens that would draw (not clearing around its disc) drawn on the device from a source the
    // device draws into (a render target), without reading the source back: the dots the lens's
    // picture of dots would show, drawn as DrawDots draws them. False leaves it to the caller.
    virtual bool LensOnDevice(DDSURFACEDATA*, int, int, int, int, DDSURFACEDATA*, int, int) { return false; }
    // Whether the draw colour and operations set change what a blit shows (a tint is on): a fill
    // then shows other dots than a blit of the same colour.
    virtual bool DrawsTinted() { return false; }
    // A number that changes whenever lpSrc's dots may have changed and no other surface holds,
    // for a surface whose dots change only by locks (not one the device draws into); 0 where this
    // back end cannot tell.
    virtual uint64_t DotsStamp(DDSURFACEDATA*) { return 0; }
    // A surface this back end keeps, holding source rectangle (sx, sy, sw, sh) of lpSrc at w × h
    // dots at (0, 0) as DDKeptCopy says; null where it keeps none.
    virtual DDSURFACEDATA* KeptCopy(DDSURFACEDATA*, int, int, int, int, int, int) { return nullptr; }

    // --- Colours and palettes.
    virtual void SetTransmit(BYTE r, BYTE g, BYTE b) = 0;
    // Takes the transparent colour from the top-left pixel of a locked temporary of the file.
    virtual bool TakeTransmit(const char* path, const cSurfaceLock& lock) = 0;
    // Whether an 8-bit file's colour table is the palette at this depth, and the flags of entry i.
    virtual bool ColourTableFlags(int i, BYTE& flags) = 0;
    virtual void SetDevicePalette(int nFirst, int nCount, const PALENTRY* lpEntries) = 0;
    virtual WORD PalToRGB16(const PALENTRY& entry) = 0;
    virtual BYTE LoadBlendTable(BYTE* lpTable, const char* szPath) = 0;
    virtual void PixelFormatShifts(ChannelTable&) {}
    virtual void SwatchLockFailed() {}
    virtual int FadeUnPal(DDSURFACEDATA* lpDst, int nLevel, BYTE r, BYTE g, BYTE b, DDSURFACEDATA* lpSrc) = 0;
    virtual int ChangeColor(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc, int nAlpha, BYTE r, BYTE g, BYTE b) = 0;
    // One step of DDFadeOut (bOut) or DDFadeIn; true when the fade has ended.
    virtual bool FadeStep(bool bOut, PALENTRY* lpDisplayPal, int nFirst, int nLast, int red, int green, int blue,
                          double dStep, const PALENTRY* lpSourcePal, bool bFinish) = 0;

    // --- Recovery and the dialog mode of a full-screen display.
    virtual int RestoreSurface() = 0;
    virtual bool Restore() = 0;
    virtual int SetDialogMode(int bOn) = 0;

    // --- Glyphs of cFont: its device font objects, its colour, text drawing and single glyphs.
    // ReleaseFontObjects frees the objects of this back end's kind a font holds, if any.
    virtual void CreateFontObjects(cFont& font) = 0;
    virtual void ReleaseFontObjects(cFont& font) = 0;
    virtual DWORD FontColour(const PALENTRY& entry) = 0;
    virtual int& FontCount() = 0; // running font number of the state object
    virtual void FullCacheSize(int nCellW, int nCellH, int& nColumns, int& nRows) = 0;
    virtual void DrawFontText(cFont& font, DDSURFACEDATA* lpTarget, int x, int y, const char* text) = 0;
    // One glyph of 1 or 2 bytes at (x, y) of lpSurface (hdc: the device context of DrawText, if any).
    virtual void DrawGlyph(cFont& font, DDSURFACEDATA* lpSurface, HDC hdc, int x, int y, const char* glyph,
                         int nBytes, bool bOwnSprite) = 0;
    // Renders a new double-byte character into its cell of the full-width cache.
    virtual void RenderFullCell(cFont& font, const cGlyphIndex::Entry& entry) = 0;
    // Width of a line of nBytes bytes of a font without a cell width.
    virtual int MeasureLine(const cFont& font, const char* line, int nBytes) = 0;
    virtual void FontLost(cFont&) {}
    virtual void RestoreFont(cFont& font) = 0;
};

enum DisplayBackEndKind { DISPLAY_MEMORY, DISPLAY_D3D9, DISPLAY_DD7 };

// The live back end (see above).
cSurfaceBackEnd& SurfaceBackEnd();
// Makes a back end live; null makes the closed memory back end live again.
void SetLiveSurfaceBackEnd(cSurfaceBackEnd* lpBackEnd);
// The back end of that kind, or null when this build has none (the host has memory only).
cSurfaceBackEnd* SurfaceBackEndOf(DisplayBackEndKind kind);
// Every back end this build has, for what concerns them all (releasing surface parts, DDRelease).
const std::vector<cSurfaceBackEnd*>& AllSurfaceBackEnds();

// The instances, each defined in its back end's own files.
cSurfaceBackEnd& MemoryBackEnd();
#ifdef _WIN32
cSurfaceBackEnd& D3D9BackEnd();
cSurfaceBackEnd& DD7BackEnd();
#endif
