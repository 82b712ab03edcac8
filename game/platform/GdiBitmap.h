// Bitmap files and text extents through GDI, for the Windows back ends of the surface library
// (Direct3D 9 and DirectDraw 7 read bitmap files the way Windows loads them).
#pragma once

#include "game/platform/SurfaceBackEnd.h"

#include <windows.h>

// A bitmap file as a DIB section; frees it on destruction.
class cDibFile {
public:
    explicit cDibFile(const char* path);
    ~cDibFile();
    cDibFile(const cDibFile&) = delete;
    cDibFile& operator=(const cDibFile&) = delete;

    bool Ok() const { return m_hbm && m_ds.dsBm.bmBits; }
    int Width() const { return m_ds.dsBmih.biWidth; }
    int Height() const { return m_ds.dsBmih.biHeight < 0 ? -m_ds.dsBmih.biHeight : m_ds.dsBmih.biHeight; }
    int Bits() const { return m_ds.dsBmih.biBitCount; }
    // Row y of the picture (DIB rows are stored bottom-up unless the height is negative).
    const BYTE* Row(int y) const;
    // Colour-table entry i as red, green, blue; false for a bitmap without one.
    bool TableEntry(int i, RGBQUAD& out) const;
    int TableSize() const;
    HBITMAP Handle() const { return m_hbm; }

private:
    HBITMAP m_hbm = nullptr;
    DIBSECTION m_ds = {};
};

// Size of a bitmap file; the loaded bitmap is deleted again at once.
bool BitmapFileSize(const char* path, int& nWidth, int& nHeight);
// Size, depth and colour table of a bitmap file; false when it cannot be loaded.
bool ReadBitmapTableGdi(const char* path, BitmapTable& table);
// Width of nBytes of text in a GDI font (null: the system font).
int GdiTextWidth(HFONT hFont, const char* text, int nBytes);
// The GDI font of a game font: its face, height and width (0: natural) in pixels, Shift-JIS.
// The caller deletes it.
HFONT CreateGdiFont(const char* szFace, int nHeight, int nWidth);
