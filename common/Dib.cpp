// GDI surfaces over DIB sections: creation, BMP loading, blits, text, pens and grids.
#include "common/Dib.h"

#include "base/ReportLog.h"
#include "common/BmpImage.h"
#include "common/MessageBoxes.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

// Keeps pictures in DIB sections selected into memory device contexts, so that GDI calls and
// direct pixel writes reach the same memory. Loading reads a whole BMP file, parses its header,
// creates a matching surface, copies the rows, mirrors cells and then builds the mask that the
// blits use. The palette, transparent colour and mask globals are read while a surface is created
// or loaded, so they must be set beforehand: the palette first, then the colours looked up in it.
// Surfaces made earlier do not follow later changes of these globals.
RGBQUAD g_Palette[256];
uint32_t g_dwTransColor = 0;
uint8_t g_nTransIndex = 0;
uint32_t g_dwMaskColor = 0;
uint8_t g_nMaskIndex = 0;

namespace {
// Pictures larger than this are refused before they are read into memory.
constexpr long kMaxBmpFileBytes = 64L * 1024 * 1024;

// An empty file succeeds with an empty vector, so callers must let the header parser judge the
// size. A read that gives fewer bytes than the measured size fails.
bool ReadWholeFile(const char* path, std::vector<uint8_t>& bytes)
{
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    long size = ok ? std::ftell(file) : -1;
    // The size is checked before the resize: a failed ftell gives -1, and an oversized file never
    // causes an allocation.
    ok = ok && size >= 0 && size <= kMaxBmpFileBytes && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        bytes.resize(std::size_t(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    return ok;
}

// Serves picture and mask alike: both sections are created with the same size and depth, so the
// picture's stride holds for the mask too.
PixelView ViewOf(uint8_t* pixels, const cDib& dib)
{
    return {pixels, dib.GetWidth(), dib.GetHeight(), dib.GetStride(), dib.GetBitCount()};
}
}

// Blue 0x10, green 0x20 and red 0x30 give 0x00302010. A COLORREF has red in the low byte instead,
// so the two forms are not interchangeable.
uint32_t PaletteColor(const RGBQUAD& q) { return q.rgbBlue | (q.rgbGreen << 8) | (uint32_t(q.rgbRed) << 16); }

bool LoadBmpColorTable(const char* path, RGBQUAD (&table)[256])
{
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes))
        return false;
    BmpInfo info;
    // Exactly 256 entries are required because the copy below takes the full table, 256 * 4 = 1024
    // bytes. On any failure the caller's table is left untouched.
    if (ParseBmpHeader(bytes.data(), bytes.size(), &info) != kBmpOk || info.bits != 8 || info.paletteCount != 256)
        return false;
    std::memcpy(table, bytes.data() + info.paletteOffset, sizeof table);
    return true;
}

bool LoadBmpPalette(const char* path)
{
    return LoadBmpColorTable(path, g_Palette);
}

// The index is looked up in the palette as it is now, so a palette loaded later needs this call
// again. The first of several equal entries wins; without a match the index keeps its earlier
// value.
void SetTransColor(uint32_t color)
{
    g_dwTransColor = color;
    for (int i = 0; i < 256; ++i)
        if (PaletteColor(g_Palette[i]) == color) {
            g_nTransIndex = uint8_t(i);
            return;
        }
}

void SetMaskColor(uint32_t color) { g_dwMaskColor = color; }

// The result goes to g_nMaskIndex, which LoadBmp passes on when it builds 8-bit masks. The first
// match wins, and no match leaves the index as it was.
void FindPaletteColor(uint8_t blue, uint8_t green, uint8_t red)
{
    for (int i = 0; i < 256; ++i)
        if (g_Palette[i].rgbBlue == blue && g_Palette[i].rgbGreen == green && g_Palette[i].rgbRed == red) {
            g_nMaskIndex = uint8_t(i);
            return;
        }
}

cDib::~cDib()
{
    // The pen goes first, while the device context it is selected into still exists. Release
    // leaves the font alone, so it is deleted here.
    ResetPen();
    Release();
    if (m_hFont)
        DeleteObject(m_hFont);
}

HBITMAP cDib::CreateSection(int width, int height, int bits, uint8_t** pixels)
{
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info = {};
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = -height;  // top-down
    info.header.biPlanes = 1;
    info.header.biBitCount = WORD(bits);
    info.header.biCompression = BI_RGB;
    if (bits == 8) {
        // The section gets its own copy of the palette; forcing entries 0 and 255 does not alter
        // g_Palette.
        std::memcpy(info.colors, g_Palette, sizeof info.colors);
        info.colors[0] = {0, 0, 0, 0};
        info.colors[255] = {255, 255, 255, 0};
        info.header.biClrUsed = 256;
    }
    void* bitsPointer = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bitsPointer, nullptr, 0);
    *pixels = static_cast<uint8_t*>(bitsPointer);
    return bitmap;
}

bool cDib::Create(int width, int height, int bits, bool withMask)
{
    // The old surface is gone even when the arguments are then refused, so a failed call leaves
    // the object empty.
    Release();
    if (width <= 0 || height <= 0 || (bits != 8 && bits != 24 && bits != 32))
        return false;
    m_hBitmap = CreateSection(width, height, bits, &m_pBits);
    m_hDC = CreateCompatibleDC(nullptr);
    if (!m_hBitmap || !m_hDC) {
        Release();
        return false;
    }
    m_hOldBitmap = SelectObject(m_hDC, m_hBitmap);
    // GetStride and GetBitCount answer from this record. Rows are padded to 4 bytes: 3 pixels of
    // 24 bits take 9 bytes but a stride of 12.
    GetObject(m_hBitmap, sizeof m_Bitmap, &m_Bitmap);
    m_nWidth = width;
    m_nHeight = height;
    PatBlt(m_hDC, 0, 0, width, height, WHITENESS);
    if (withMask) {
        m_hMaskBitmap = CreateSection(width, height, bits, &m_pMaskBits);
        m_hMaskDC = CreateCompatibleDC(nullptr);
        if (!m_hMaskBitmap || !m_hMaskDC) {
            Release();
            return false;
        }
        m_hOldMaskBitmap = SelectObject(m_hMaskDC, m_hMaskBitmap);
    }
    return true;
}

void cDib::Release()
{
    // A bitmap cannot be deleted properly while selected into a device context, so the original
    // ones are put back first. The null checks let this run on an empty or half-created surface.
    if (m_hDC && m_hOldBitmap)
        SelectObject(m_hDC, m_hOldBitmap);
    if (m_hMaskDC && m_hOldMaskBitmap)
        SelectObject(m_hMaskDC, m_hOldMaskBitmap);
    if (m_hBitmap)
        DeleteObject(m_hBitmap);
    if (m_hMaskBitmap)
        DeleteObject(m_hMaskBitmap);
    if (m_hDC)
        DeleteDC(m_hDC);
    if (m_hMaskDC)
        DeleteDC(m_hMaskDC);
    m_hDC = m_hMaskDC = nullptr;
    m_hBitmap = m_hMaskBitmap = nullptr;
    m_hOldBitmap = m_hOldMaskBitmap = nullptr;
    m_pBits = m_pMaskBits = nullptr;
    m_Bitmap = {};
    m_nWidth = m_nHeight = 0;
}

bool cDib::LoadBmp(const char* path, bool withMask, int cellWidth, int cellHeight, int bits, int width, int height)
{
    // The bits, width and height arguments count only here; a real file brings its own.
    if (!path || !*path) {
        if (Create(width, height, bits, withMask))
            return true;
        ErrorBoxF("%s が読み込めません！", path ? path : "");
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
        ErrorBoxF("%s が読み込めません！", path);
        return false;
    }
    BmpInfo info;
    BmpHeaderResult parsed = ParseBmpHeader(bytes.data(), bytes.size(), &info);
    if (parsed == kBmpUnsupported) {
        ErrorBoxF("%s の読み込みに失敗しました！\n256色と24bit色以外の形式には対応していません。", path);
        return false;
    }
    // Create runs only after a good parse, so a file refused earlier leaves the previous surface
    // in place.
    if (parsed != kBmpOk || !Create(info.width, info.height, info.bits, withMask)) {
        ReportLogPrintf("%s: damaged or unreadable bitmap", path);
        ErrorBoxF("%s が読み込めません！", path);
        return false;
    }
    PixelView picture = ViewOf(m_pBits, *this);
    CopyBmpRows(bytes.data(), info, picture);
    // Mirroring comes before the mask is built, so that the mask matches the mirrored picture.
    MirrorCells(picture, cellWidth, cellHeight);
    PixelView mask = ViewOf(m_pMaskBits, *this);
    if (info.bits == 8) {
        if (withMask)
            BuildMask8(picture, mask, g_nTransIndex, g_nMaskIndex);
    } else {
        BuildMaskRgb(picture, withMask ? &mask : nullptr, g_dwMaskColor);
    }
    GdiFlush();
    return true;
}

void cDib::Blt(int x, int y, int w, int h, const cDib& source, int sx, int sy, int noMask)
{
    GdiFlush();
    // Mask bits of 1 keep the destination and bits of 0 clear it for the OR: destination 0x5A with
    // mask 0xFF and source 0x00 stays 0x5A, with mask 0x00 and source 0x33 it becomes 0x33.
    if (source.m_hMaskDC && !noMask) {
        ::BitBlt(m_hDC, x, y, w, h, source.m_hMaskDC, sx, sy, SRCAND);
        ::BitBlt(m_hDC, x, y, w, h, source.m_hDC, sx, sy, SRCPAINT);
    } else {
        ::BitBlt(m_hDC, x, y, w, h, source.m_hDC, sx, sy, SRCCOPY);
    }
}

void cDib::StretchBlt(int x, int y, int w, int h, const cDib& source, int sx, int sy, int sw, int sh, int noMask)
{
    GdiFlush();
    if (source.m_hMaskDC && !noMask) {
        ::StretchBlt(m_hDC, x, y, w, h, source.m_hMaskDC, sx, sy, sw, sh, SRCAND);
        ::StretchBlt(m_hDC, x, y, w, h, source.m_hDC, sx, sy, sw, sh, SRCPAINT);
    } else {
        ::StretchBlt(m_hDC, x, y, w, h, source.m_hDC, sx, sy, sw, sh, SRCCOPY);
    }
}

void cDib::Clear(COLORREF color) { FillRect(0, 0, m_nWidth, m_nHeight, color); }

void cDib::Clear(uint8_t blue, uint8_t green, uint8_t red) { Clear(RGB(red, green, blue)); }

// Draws one line per row with a temporary pen, then reselects the previous one, so a pen from
// SetPen survives. LineTo omits its end point: x = 10 and w = 4 paint columns 10 to 13.
void cDib::FillRect(int x, int y, int w, int h, COLORREF color)
{
    if (!m_hDC)
        return;
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ old = SelectObject(m_hDC, pen);
    for (int row = y; row < y + h; ++row) {
        MoveToEx(m_hDC, x, row, nullptr);
        LineTo(m_hDC, x + w, row);
    }
    SelectObject(m_hDC, old);
    DeleteObject(pen);
}

HFONT cDib::CreateFont(const char* face, int width, int height)
{
    if (m_hFont)
        DeleteObject(m_hFont);
    // GDI takes the height before the width, the reverse of this method's order. The object owns
    // the font, so the returned handle is valid only until the next CreateFont or destruction.
    m_hFont = ::CreateFontA(height, width, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, 0, face);
    return m_hFont;
}

void cDib::TextOut(int x, int y, const char* text, COLORREF color, int backgroundMode)
{
    if (!m_hDC || !text)
        return;
    SetTextColor(m_hDC, color);
    SetBkMode(m_hDC, backgroundMode);
    // The font is selected only while drawing, so CreateFont can delete it at any other time.
    HGDIOBJ oldFont = m_hFont ? SelectObject(m_hDC, m_hFont) : nullptr;
    for (const char* line = text;; y += 20) {
        int length = LineLength(line);
        ::TextOutA(m_hDC, x, y, line, length);
        if (!line[length])
            break;
        // Steps over the one byte that ended the line.
        line += length + 1;
    }
    if (oldFont)
        SelectObject(m_hDC, oldFont);
}

void cDib::TextOutF(int x, int y, const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    FormatBounded(text, sizeof text, format, args);
    va_end(args);
    TextOut(x, y, text, 0xFFFFFF, TRANSPARENT);
}

bool cDib::SetPen(int style, int width, COLORREF color)
{
    // The previous pen is dropped even if the new one cannot be made.
    ResetPen();
    if (!m_hDC)
        return false;
    m_hPen = CreatePen(style, width, color);
    if (!m_hPen)
        return false;
    m_hOldPen = SelectObject(m_hDC, m_hPen);
    // In opaque mode GDI would fill the gaps between the dots with the background colour. The mode
    // stays set after ResetPen.
    if (style == PS_DOT)
        SetBkMode(m_hDC, TRANSPARENT);
    return true;
}

bool cDib::ResetPen()
{
    if (!m_hPen)
        return false;
    // The pen must be out of the device context before it is deleted.
    if (m_hDC && m_hOldPen)
        SelectObject(m_hDC, m_hOldPen);
    DeleteObject(m_hPen);
    m_hPen = nullptr;
    m_hOldPen = nullptr;
    return true;
}

void cDib::Line(int x1, int y1, int x2, int y2)
{
    MoveToEx(m_hDC, x1, y1, nullptr);
    LineTo(m_hDC, x2, y2);
}

// The outline includes column x + w and row y + h, so w = 10 covers 11 columns.
void cDib::Rect(int x, int y, int w, int h)
{
    MoveToEx(m_hDC, x, y, nullptr);
    LineTo(m_hDC, x + w, y);
    LineTo(m_hDC, x + w, y + h);
    LineTo(m_hDC, x, y + h);
    LineTo(m_hDC, x, y);
}

void cDib::Grid(int x, int y, int w, int h, int cellWidth, int cellHeight, COLORREF color)
{
    if (cellWidth <= 0 || cellHeight <= 0)
        return;
    // Replaces any pen the caller had set; afterwards the device context has its original pen
    // again.
    SetPen(PS_SOLID, 1, color);
    for (int i = 0; i <= w / cellWidth; ++i)
        Line(x + i * cellWidth, y, x + i * cellWidth, y + h);
    // Closes the right edge inside the area when the cells do not fill it: w = 100 with cells of
    // 32 gives lines at 0, 32, 64 and 96, then this one at 99.
    Line(x + w - 1, y, x + w - 1, y + h);
    for (int i = 0; i <= h / cellHeight; ++i)
        Line(x, y + i * cellHeight, x + w, y + i * cellHeight);
    Line(x, y + h - 1, x + w, y + h - 1);
    ResetPen();
}
