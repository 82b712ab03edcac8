// Bitmap files and text extents through GDI, for the Windows back ends.
#include "game/platform/GdiBitmap.h"

#include <cstddef>

// Loads bitmap files as DIB sections whose pixels and colour table can be read directly, and
// measures and creates GDI fonts. A cDibFile keeps the bitmap handle beside the DIBSECTION that
// describes it. Its readers work from these two and need a load that succeeded, so
// ReadBitmapTableGdi tests Ok() before it asks for anything else. Where a device context is
// needed, a memory one is made for the call, and the old object is selected back before it is
// deleted.
cDibFile::cDibFile(const char* path)
{
    m_hbm = static_cast<HBITMAP>(LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    // GetObject fills the whole DIBSECTION only for a DIB section. For any other size returned the
    // bitmap is dropped, so that Ok() reports false.
    if (m_hbm && GetObjectA(m_hbm, sizeof m_ds, &m_ds) != sizeof m_ds) {
        DeleteObject(m_hbm);
        m_hbm = nullptr;
    }
}

cDibFile::~cDibFile()
{
    if (m_hbm)
        DeleteObject(m_hbm);
}

const BYTE* cDibFile::Row(int y) const
{
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so 16 bytes.
    const std::ptrdiff_t stride = (static_cast<std::ptrdiff_t>(Width()) * Bits() + 31) / 32 * 4;
    const int stored = m_ds.dsBmih.biHeight < 0 ? y : Height() - 1 - y;
    return static_cast<const BYTE*>(m_ds.dsBm.bmBits) + stored * stride;
}

bool cDibFile::TableEntry(int i, RGBQUAD& out) const
{
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, m_hbm);
    UINT n = GetDIBColorTable(hdc, i, 1, &out);
    SelectObject(hdc, old);
    DeleteDC(hdc);
    return n == 1;
}

int cDibFile::TableSize() const
{
    // A biClrUsed of 0 means the full table of the depth, such as 1 << 4 = 16 entries at 4 bits.
    return Bits() <= 8 ? (m_ds.dsBmih.biClrUsed ? m_ds.dsBmih.biClrUsed : 1 << Bits()) : 0;
}

bool BitmapFileSize(const char* path, int& nWidth, int& nHeight)
{
    HBITMAP hbm = static_cast<HBITMAP>(
        LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    if (!hbm)
        return false;
    BITMAP bm = {};
    GetObjectA(hbm, sizeof bm, &bm);
    DeleteObject(hbm);
    nWidth = bm.bmWidth;
    nHeight = bm.bmHeight < 0 ? -bm.bmHeight : bm.bmHeight;
    return true;
}

bool ReadBitmapTableGdi(const char* path, BitmapTable& table)
{
    cDibFile dib(path);
    if (!dib.Ok())
        return false;
    table.nWidth = dib.Width();
    table.nHeight = dib.Height();
    table.nBits = dib.Bits();
    table.nEntries = dib.TableSize() < 256 ? dib.TableSize() : 256;
    for (int i = 0; i < table.nEntries; ++i) {
        RGBQUAD entry = {};
        dib.TableEntry(i, entry);
        table.palEntries[i] = {entry.rgbRed, entry.rgbGreen, entry.rgbBlue, 0};
    }
    return true;
}

int GdiTextWidth(HFONT hFont, const char* text, int nBytes)
{
    HDC hdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(hdc, hFont);
    SIZE size = {0, 0};
    GetTextExtentPoint32A(hdc, text, nBytes, &size);
    SelectObject(hdc, old);
    DeleteDC(hdc);
    return size.cx;
}

HFONT CreateGdiFont(const char* szFace, int nHeight, int nWidth)
{
    return CreateFontA(nHeight, nWidth, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, szFace);
}
