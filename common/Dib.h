// cDib: the editor's drawing surface, a DIB section in a memory device context with an optional
// mask surface, and the global 256-colour palette and transparent colours of pictures.
#pragma once

#include <windows.h>

#include <cstdint>

// The palette of 8-bit surfaces (entry 0 is always black and 255 white in their colour tables).
extern RGBQUAD g_Palette[256];
extern uint32_t g_dwTransColor;  // 0x00RRGGBB: transparent colour of palette pictures
extern uint8_t g_nTransIndex;    // its palette index
extern uint32_t g_dwMaskColor;   // 0x00RRGGBB: transparent colour of 24/32-bit pictures
extern uint8_t g_nMaskIndex;     // index written into 8-bit masks for opaque pixels

// Reads the 256-entry colour table of a BMP file into g_Palette. False when the file cannot be
// opened, is not an 8-bit BMP, or is too short for its colour table.
bool LoadBmpPalette(const char* path);
// The same for any colour table.
bool LoadBmpColorTable(const char* path, RGBQUAD (&table)[256]);
// A colour-table entry as 0x00RRGGBB, the form of the transparent colours.
uint32_t PaletteColor(const RGBQUAD& entry);
void SetTransColor(uint32_t color);
void SetMaskColor(uint32_t color);
void FindPaletteColor(uint8_t blue, uint8_t green, uint8_t red);

// Owns its device contexts, DIB sections, font and pen; not copyable. Used on the thread of the
// window that draws with it.
class cDib {
public:
    cDib() = default;
    ~cDib();
    cDib(const cDib&) = delete;
    cDib& operator=(const cDib&) = delete;

    // A white top-down surface of 8 (palette), 24 or 32 bits, with a mask surface of the same
    // size when asked (not cleared). Releases any previous surface first.
    bool Create(int width, int height, int bits, bool withMask);
    // Loads a BMP file (8, 24 or 32 bits); an empty path makes a blank surface of the given
    // size instead. Cells are mirrored when a cell size is given; see BmpImage.h.
    bool LoadBmp(const char* path, bool withMask, int cellWidth, int cellHeight, int bits, int width, int height);
    void Release();

    // With a source mask and noMask 0: the mask ANDed, then the source ORed; else a plain copy.
    void Blt(int x, int y, int w, int h, const cDib& source, int sx, int sy, int noMask);
    void StretchBlt(int x, int y, int w, int h, const cDib& source, int sx, int sy, int sw, int sh, int noMask);

    void Clear(COLORREF color);
    void Clear(uint8_t blue, uint8_t green, uint8_t red);
    void FillRect(int x, int y, int w, int h, COLORREF color);

    // A Shift-JIS font kept for TextOut (replacing a previous one).
    HFONT CreateFont(const char* face, int width, int height);
    // Each line of the text 20 dots below the previous one.
    void TextOut(int x, int y, const char* text, COLORREF color, int backgroundMode);
    // Formatted (cut at 255 bytes), white on a transparent background.
    void TextOutF(int x, int y, const char* format, ...) __attribute__((format(printf, 4, 5)));

    bool SetPen(int style, int width, COLORREF color);
    bool ResetPen();
    void Line(int x1, int y1, int x2, int y2);
    void Rect(int x, int y, int w, int h);
    void Grid(int x, int y, int w, int h, int cellWidth, int cellHeight, COLORREF color);

    HDC GetDC() const { return m_hDC; }
    HDC GetMaskDC() const { return m_hMaskDC; }
    uint8_t* GetBits() const { return m_pBits; }
    uint8_t* GetMaskBits() const { return m_pMaskBits; }
    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    int GetBitCount() const { return m_Bitmap.bmBitsPixel; }
    int GetStride() const { return m_Bitmap.bmWidthBytes; }

private:
    static HBITMAP CreateSection(int width, int height, int bits, uint8_t** pixels);

    HDC m_hDC = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOldBitmap = nullptr;
    BITMAP m_Bitmap = {};
    uint8_t* m_pBits = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;
    HFONT m_hFont = nullptr;
    HDC m_hMaskDC = nullptr;
    HBITMAP m_hMaskBitmap = nullptr;
    HGDIOBJ m_hOldMaskBitmap = nullptr;
    uint8_t* m_pMaskBits = nullptr;
    HPEN m_hPen = nullptr;
    HGDIOBJ m_hOldPen = nullptr;
};
