// Fonts of the game: a GDI font (Direct3D and DirectDraw) or no glyph rasterizer at all (memory),
// with two glyph caches of pre-rendered characters, a glyph sheet (Direct3D), letter pictures and
// framed text windows. Used by the thread of the current frame loop; created and restored on the
// main thread.
#pragma once

#include "game/platform/GlyphLayout.h"
#include "game/platform/SurfaceTypes.h"

#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

// One entry of the game's font table.
struct FONTDESC {
    char szFace[256];
    int nWidth;        // GDI font width, 0 = natural
    int nHeight;       // font height in pixels
    int nCellW;        // advance of every character
    int nCellH;        // advance of every line
    int nColorIndex;   // text colour: palette index
    int nWindowPicture; // index into the surface table
    int nFrameWidth;
    int nFrameColor;   // palette index
    int nLetterPicture; // index into the surface table
    int nFastFont;     // 0 off, 1 on, 2 the setting of the current back end
};

// A cache of pre-rendered characters in fixed cells on one surface.
class cFastFont {
public:
    enum { HALF = 0, FULL = 1 };

    cFastFont(int nKind, int nCellW, int nCellH, int nColumns, int nRows);
    ~cFastFont();
    cFastFont(const cFastFont&) = delete;
    cFastFont& operator=(const cFastFont&) = delete;

    bool CreateSurface();
    bool Add(GlyphCode code);
    void DrawHalf(DDSURFACEDATA* lpTarget, int x, int y, uint8_t code);
    // False when the character is not in the cache.
    bool DrawFull(DDSURFACEDATA* lpTarget, int x, int y, GlyphCode code);

    int m_nKind;
    cGlyphIndex m_Index;
    DDSURFACEDATA m_SD;
};

// Glyphs a back end renders once and then copies from textures: each glyph's inked box on the
// pages of the sheet, in the colours the glyph was rendered with. Owns its pages.
class cGlyphSheet {
public:
    struct Glyph {
        int nPage = 0;
        int x = 0, y = 0, w = 0, h = 0; // the inked box on its page; w 0: the glyph inks nothing
        int nInkLeft = 0, nInkTop = 0;  // the box's offset from the point the glyph is drawn at
        int nExtentW = 0, nExtentH = 0; // the glyph's advance and height
        bool bWritten = false;          // its texels are on its page (the back end sets it)
    };

    // What the glyphs are rendered in: the text colour over the paper colour, each as the back
    // end's colour value.
    cGlyphSheet(int nPageWidth, int nPageHeight, DWORD dwInk, DWORD dwPaper);
    ~cGlyphSheet();
    cGlyphSheet(const cGlyphSheet&) = delete;
    cGlyphSheet& operator=(const cGlyphSheet&) = delete;

    // The glyph of 1 or 2 bytes, or null when it has not been added.
    Glyph* Find(const char* glyph, int nBytes);
    // Records a rendered glyph, not yet written; an inked one gets its box's place, on a page the
    // caller creates when Pages() has grown. Null when the box does not fit on a page.
    Glyph* Add(const char* glyph, int nBytes, const Glyph& rendered);
    int Pages() const { return m_Shelves.Pages(); }

    DWORD m_dwInk, m_dwPaper;
    std::vector<std::unique_ptr<DDSURFACEDATA>> m_vPages;

private:
    cGlyphShelves m_Shelves;
    std::unordered_map<GlyphCode, Glyph> m_Glyphs;
};

class cFont {
public:
    cFont() = default;
    ~cFont();
    cFont(const cFont&) = delete;
    cFont& operator=(const cFont&) = delete;

    // Sets up or re-creates the font. lpWindowSD and lpLetterSD may be null.
    bool Create(const FONTDESC& desc, int bFastFont, DDSURFACEDATA* lpWindowSD, DDSURFACEDATA* lpLetterSD);
    void Release();

    void DrawText(DDSURFACEDATA* lpTarget, int x, int y, const char* text);
    // Formats into at most 255 characters (printf rules).
    void DrawTextF(DDSURFACEDATA* lpTarget, int x, int y, const char* format, ...) __attribute__((format(printf, 5, 6)));
    void DrawBox(DDSURFACEDATA* lpTarget, int x, int y, int nWidth, int nHeight);
    // A width or height of 0 is measured from the text; x or y 10000 centres on the window picture.
    void DrawTextWindow(DDSURFACEDATA* lpTarget, int x, int y, int nWidth, int nHeight, const char* text, int nMargin);
    // Formats into at most 511 characters, then as DrawTextWindow with margin 0.
    void DrawTextWindowF(DDSURFACEDATA* lpTarget, int x, int y, int nWidth, int nHeight, const char* format, ...)
        __attribute__((format(printf, 7, 8)));
    // After a lost device: re-renders the caches.
    void Restore();
    void OnLostDevice();

    TextExtent Measure(const char* text) const;
    void FillHalfCache();
    void FillFullCache(int bRestore);

    // The steps of drawing text, which the display back ends put together their own way.
    bool UseCaches() const { return m_bFastFont && m_lpFastFont_Half && m_lpFastFont_FullAdd; }
    // The line drawer: glyphs onto lpSurface at (x, y) (hdc: the device context to draw on, if
    // any), cache cells onto lpDest at (dx, dy).
    void DrawClipped(DDSURFACEDATA* lpSurface, HDC hdc, int x, int y, const char* text, DDSURFACEDATA* lpDest,
                     int dx, int dy, bool bUseCaches, bool bLetters);
    // The letter pictures of the text at (x, y).
    void DrawCached(DDSURFACEDATA* lpTarget, int x, int y, const char* text);

    int m_nId = 0;
    HFONT m_hFont = nullptr;
    char m_szFace[256] = {};
    int m_nWidth = 0, m_nHeight = 0, m_nCellW = 0, m_nCellH = 0, m_nColorIndex = 0;
    DWORD m_dwColor = 0;
    int m_bCenter = 0;
    DDSURFACEDATA m_WorkSD;
    DDSURFACEDATA* m_lpWindowSD = nullptr;
    int m_nFrameWidth = 0, m_nFrameColor = 0;
    DDSURFACEDATA* m_lpLetterSD = nullptr;
    int m_bLetter = 0;
    int m_bFastFont = 0;
    std::unique_ptr<cFastFont> m_lpFastFont_Half;
    std::unique_ptr<cFastFont> m_lpFastFont_FullAdd;
    // The glyphs a back end that draws from textures has rendered, or null.
    std::unique_ptr<cGlyphSheet> m_lpGlyphSheet;

private:
    void DrawWithoutExtras(DDSURFACEDATA* lpTarget, const char* text);
};

// Every font, in creation order, for restoring.
std::list<cFont*>& FontList();

// cFont::Create for each table entry; pictures are looked up in the surface table. 1.
int CreateFonts(cFont* lpFonts, const FONTDESC* lpDescs, int nCount, DDSURFACEDATA* lpSurfaceTable);
// For each font a blank surface of ten cells, marked lost (bLost) until its owner draws
// "0123456789" into it with DrawDigits: start-up draws nothing that its first screen does not show. 1.
int CreateDigitSurfaces(DDSURFACEDATA* lpSurfaces, const ImageDesc* lpImages, int nCount, const FONTDESC* lpDescs);
void DrawDigits(DDSURFACEDATA* lpSurface, cFont& font);
