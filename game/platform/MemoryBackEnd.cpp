// The memory back end: system-memory surfaces in the DirectDraw pixel formats, drawn as
// DirectDraw 7 draws them (colour fills, keyed copies, nearest-pixel stretching), the pixel
// effects by the DirectDraw rules, and no glyph rasterizer.
#include "game/platform/MemoryBackEnd.h"

#include "base/ReportLog.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/ColorOps.h"
#include "game/platform/DirectDrawForms.h"
#include "game/platform/Display.h"
#include "game/platform/ScaledAxis.h"
#include "game/platform/SurfaceLock.h"
#include "game/platform/Surfaces.h"

#include "common/BmpImage.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

// Largest side of a memory surface, so that sizes never overflow.
const int kMaxSide = 16384;

// A bitmap file read whole, with its checked headers.
class cBmpFile {
public:
    bool Load(const char* path)
    {
        m_vData.clear();
        FILE* file = path ? std::fopen(path, "rb") : nullptr;
        if (!file)
            return false;
        uint8_t buffer[65536];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0)
            m_vData.insert(m_vData.end(), buffer, buffer + n);
        std::fclose(file);
        return ParseBmpHeader(m_vData.data(), m_vData.size(), &m_Info) == kBmpOk;
    }

    int Width() const { return m_Info.width; }
    int Height() const { return m_Info.height; }
    int Bits() const { return m_Info.bits; }
    int TableCount() const { return m_Info.bits == 8 ? static_cast<int>(m_Info.paletteCount) : 0; }

    // Row y of the picture, top-down.
    const uint8_t* Row(int y) const
    {
        int stored = m_Info.bottomUp ? m_Info.height - 1 - y : y;
        return m_vData.data() + m_Info.pixelOffset + static_cast<size_t>(stored) * m_Info.stride;
    }
    PALENTRY TableEntry(int i) const
    {
        if (static_cast<uint32_t>(i) >= m_Info.paletteCount)
            return PALENTRY{};
        const uint8_t* q = m_vData.data() + m_Info.paletteOffset + 4 * static_cast<size_t>(i);
        return PALENTRY{q[2], q[1], q[0], 0};
    }
    // Red, green and blue of picture pixel (x, y).
    PALENTRY ColourAt(int x, int y) const
    {
        const uint8_t* row = Row(y);
        if (m_Info.bits == 8)
            return TableEntry(row[x]);
        const uint8_t* p = row + x * (m_Info.bits / 8);
        return PALENTRY{p[2], p[1], p[0], 0};
    }

private:
    std::vector<uint8_t> m_vData;
    BmpInfo m_Info;
};

int BytesOfDepth(int nBpp) { return nBpp == 8 || nBpp == 16 || nBpp == 24 || nBpp == 32 ? nBpp / 8 : 0; }

// Where dot (x, y) starts, in bytes from the first: pointer-sized, as a picture may hold more than 2³¹ bytes.
std::ptrdiff_t OffsetOf(const MEMDATA& m, int x, int y)
{
    return static_cast<std::ptrdiff_t>(y) * m.nPitch + static_cast<std::ptrdiff_t>(x) * m.nBytes;
}

uint8_t* PixelOf(MEMDATA& m, int x, int y) { return m.vPixels.data() + OffsetOf(m, x, y); }
const uint8_t* PixelOf(const MEMDATA& m, int x, int y) { return m.vPixels.data() + OffsetOf(m, x, y); }

uint32_t ReadPixel(const uint8_t* p, int nBytes)
{
    uint32_t value = 0;
    for (int i = 0; i < nBytes; ++i)
        value |= uint32_t(p[i]) << (8 * i);
    return value;
}

void WritePixel(uint8_t* p, int nBytes, uint32_t value)
{
    for (int i = 0; i < nBytes; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

// Whether a source pixel is the colour key of its surface (the colour fields only at 32 bits).
bool IsKey(const MEMDATA& m, uint32_t pixel)
{
    if (m.nBytes == 4)
        return (pixel & 0xFFFFFF) == (m.dwColorKey & 0xFFFFFF);
    return pixel == m.dwColorKey;
}

// The palette entry of the display palette nearest to a colour (the first of equal distance).
uint8_t NearestIndex(const PALENTRY& c)
{
    int best = 0;
    long bestDistance = -1;
    for (int i = 0; i < 256; ++i) {
        const PALENTRY& e = g_DD.palDisplay[i];
        long dr = e.cbRed - c.cbRed, dg = e.cbGreen - c.cbGreen, db = e.cbBlue - c.cbBlue;
        long distance = dr * dr + dg * dg + db * db;
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

// A picture colour as a pixel of the surface format, as a plain copy would convert it.
uint32_t ConvertColour(const PALENTRY& c, int nBytes)
{
    switch (nBytes) {
    case 1: return NearestIndex(c);
    case 2: return ColorToPixel(c.cbRed, c.cbGreen, c.cbBlue, g_DD.chTexture);
    default: return (uint32_t(c.cbRed) << 16) | (uint32_t(c.cbGreen) << 8) | c.cbBlue;
    }
}

// Copies the picture into the surface with per-cell mirroring; pixels are written only inside it.
template <typename PixelOfPicture>
void CopyPicture(DDSURFACEDATA* lpSD, const cBmpFile& bmp, int nMirrorWidth, int nMirrorHeight, PixelOfPicture pixel)
{
    MEMDATA& m = *lpSD->lpMem;
    int sw = lpSD->nWidth, sh = lpSD->nHeight;
    ForEachMirroredPixel(bmp.Width(), bmp.Height(), nMirrorWidth, nMirrorHeight,
                         [&](int x, int y, int dx, int dy) {
                             if (dx < sw && dy < sh)
                                 WritePixel(PixelOf(m, dx, dy), m.nBytes, pixel(x, y));
                         });
}

bool CopyPictureFile(DDSURFACEDATA* lpSD, const cBmpFile& bmp, const char* path, int nBpp, int nMirrorWidth,
                     int nMirrorHeight)
{
    int nBits = bmp.Bits();
    if (nBpp == 8 && nBits == 8) {
        if (lpSD->nWidth != bmp.Width() || lpSD->nHeight != bmp.Height()) {
            ECLogPrintf("CopyBitmap Err %s Surface(%d,%d) Bmp(%d,%d)", path, lpSD->nWidth, lpSD->nHeight,
                        bmp.Width(), bmp.Height());
            return false;
        }
        CopyPicture(lpSD, bmp, nMirrorWidth, nMirrorHeight, [&](int x, int y) { return uint32_t(bmp.Row(y)[x]); });
        return true;
    }
    if (nBpp == 16 && (nBits == 24 || nBits == 32)) {
        RGBTRIPLE key = g_DD.lpDDCon ? g_DD.lpDDCon->rgbTransmit16 : RGBTRIPLE{};
        WORD wKey = static_cast<WORD>(g_DD.dwColorKey);
        CopyPicture(lpSD, bmp, nMirrorWidth, nMirrorHeight, [&](int x, int y) {
            PALENTRY c = bmp.ColourAt(x, y);
            return uint32_t(BitmapPixelTo16(c.cbRed, c.cbGreen, c.cbBlue, g_DD.chTexture, wKey, key.rgbtRed,
                                            key.rgbtGreen, key.rgbtBlue));
        });
        return true;
    }
    int nBytes = lpSD->lpMem->nBytes;
    CopyPicture(lpSD, bmp, nMirrorWidth, nMirrorHeight,
                [&](int x, int y) { return ConvertColour(bmp.ColourAt(x, y), nBytes); });
    return true;
}

// Writes `count` pixels of one value from p on; pixels of 1, 2 and 4 bytes as whole words.
void FillRow(uint8_t* p, int count, int nBytes, uint32_t value)
{
    switch (nBytes) {
    case 1: std::memset(p, static_cast<int>(value & 0xFF), static_cast<size_t>(count)); return;
    case 2: {
        const uint16_t pixel = static_cast<uint16_t>(value);
        for (int i = 0; i < count; ++i)
            std::memcpy(p + 2 * i, &pixel, 2);
        return;
    }
    case 4:
        for (int i = 0; i < count; ++i)
            std::memcpy(p + 4 * i, &value, 4);
        return;
    default:
        for (int i = 0; i < count; ++i)
            WritePixel(p + static_cast<std::ptrdiff_t>(i) * nBytes, nBytes, value);
    }
}

// DirectDraw fill rectangle: the left and top are kept inside, the right and bottom cut.
void FillClamped(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD value)
{
    MEMDATA& m = *lpSD->lpMem;
    int left = x < 0 ? 0 : x, top = y < 0 ? 0 : y;
    int right = x + w > lpSD->nWidth ? lpSD->nWidth : x + w;
    int bottom = y + h > lpSD->nHeight ? lpSD->nHeight : y + h;
    MemFillRect(m, left, top, right, bottom, value);
}

// Copies `count` pixels, leaving the destination where the source has the key. Pixels of 1, 2
// and 4 bytes are read as whole words (the 32-bit key compares the colour fields only).
template <typename Pixel>
void CopyKeyedWords(uint8_t* dst, const uint8_t* src, int count, uint32_t key, uint32_t mask)
{
    for (int i = 0; i < count; ++i) {
        Pixel pixel;
        std::memcpy(&pixel, src + i * sizeof(Pixel), sizeof(Pixel));
        if ((pixel & mask) != key)
            std::memcpy(dst + i * sizeof(Pixel), &pixel, sizeof(Pixel));
    }
}

void CopyKeyedRow(uint8_t* dst, const uint8_t* src, int count, const MEMDATA& s)
{
    switch (s.nBytes) {
    case 1: CopyKeyedWords<uint8_t>(dst, src, count, s.dwColorKey & 0xFF, 0xFF); return;
    case 2: CopyKeyedWords<uint16_t>(dst, src, count, s.dwColorKey & 0xFFFF, 0xFFFF); return;
    case 4: CopyKeyedWords<uint32_t>(dst, src, count, s.dwColorKey & 0xFFFFFF, 0xFFFFFF); return;
    default:
        for (int i = 0; i < count; ++i) {
            uint32_t pixel = ReadPixel(src + static_cast<std::ptrdiff_t>(i) * s.nBytes, s.nBytes);
            if (!IsKey(s, pixel))
                WritePixel(dst + static_cast<std::ptrdiff_t>(i) * s.nBytes, s.nBytes, pixel);
        }
    }
}

// The copy of a rectangle of equal sizes: whole rows, keyed or plain.
void CopyRows(MEMDATA& d, int x, int y, int w, int h, const MEMDATA& s, int sx, int sy, bool bKeyed)
{
    const size_t rowBytes = static_cast<size_t>(w) * s.nBytes;
    for (int j = 0; j < h; ++j) {
        uint8_t* dst = PixelOf(d, x, y + j);
        const uint8_t* src = PixelOf(s, sx, sy + j);
        if (bKeyed)
            CopyKeyedRow(dst, src, w, s);
        else
            std::memcpy(dst, src, rowBytes);
    }
}

// Copies source rectangle (sx, sy, sw, sh) onto destination rectangle (x, y, w, h) as MemCopyRect
// does; a copy within one surface reads a snapshot.
void CopyRect(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw, int sh,
              bool bKeyed)
{
    MEMDATA snapshot;
    const MEMDATA* s = lpSrc->lpMem;
    if (lpDst == lpSrc) {
        snapshot = *s;
        snapshot.lpPalIndex = nullptr;
        s = &snapshot;
    }
    MemCopyRect(*lpDst->lpMem, x, y, w, h, *s, sx, sy, sw, sh, bKeyed);
}

// Whether a blit may draw: both parts of the same pixel size.
bool CanCopy(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc)
{
    return lpDst->lpMem && lpSrc->lpMem && lpDst->lpMem->nBytes == lpSrc->lpMem->nBytes;
}

class cMemoryBackEnd final : public cDirectDrawFormBackEnd {
public:
    void BeforeOpen(int) override
    {
        if (g_DD.bWasInitialised)
            DDRelease();
    }

    bool Open() override
    {
        int nBytes = BytesOfDepth(g_DD.nBpp);
        if (!nBytes || g_DD.nWidth <= 0 || g_DD.nHeight <= 0 || g_DD.nWidth > kMaxSide || g_DD.nHeight > kMaxSide) {
            ReportLogPrintf("DDInitMemory Err %d x %d x %d", g_DD.nWidth, g_DD.nHeight, g_DD.nBpp);
            return false;
        }
        g_DD.lpDDCon = new DDCONTEXT;
        m_bOpen = true;
        SetChannelTable(g_DD.chTexture);
        g_DD.nDesktopBpp = g_DD.nBpp;
        g_DD.rcClientScreen = {0, 0, g_DD.nWidth, g_DD.nHeight};
        return CreateBlank(&BackBuffer, g_DD.nWidth, g_DD.nHeight, 0, 0, 0, 0, 0) &&
               CreateBlank(&FadeSD, g_DD.nWidth, g_DD.nHeight, 0, 1, 0, 0, 0);
    }

    void Close() override
    {
        if (!m_bOpen)
            return;
        for (int i = 0; g_DD.lpSurfaceTable && i < g_DD.nSurfaceCount; ++i)
            DDReleaseSurface(&g_DD.lpSurfaceTable[i]);
        ReleasePart(&BackBuffer);
        ReleasePart(&FadeSD);
        delete g_DD.lpDDCon;
        g_DD.lpDDCon = nullptr;
        m_bOpen = false;
    }

    bool CreateBlank(DDSURFACEDATA* lpSD, int nWidth, int nHeight, int bColorKey, int nDDMemType, int, int,
                     int) override
    {
        if (!m_bOpen)
            return false;
        if (nWidth <= 0 || nHeight <= 0 || nWidth > kMaxSide || nHeight > kMaxSide) {
            ReportLogPrintf("CreateSurface System Err");
            return false;
        }
        if (!lpSD->lpMem)
            lpSD->lpMem = new MEMDATA;
        MEMDATA& m = *lpSD->lpMem;
        m.nBytes = BytesOfDepth(g_DD.nBpp);
        m.nPitch = nWidth * m.nBytes;
        m.vPixels.assign(static_cast<size_t>(m.nPitch) * nHeight, 0);
        m.bColorKey = bColorKey == 1;
        m.dwColorKey = g_DD.dwColorKey;
        lpSD->nWidth = lpSD->nTexWidth = nWidth;
        lpSD->nHeight = lpSD->nTexHeight = nHeight;
        lpSD->nDDMemType = nDDMemType;
        DDFillRect(lpSD, 0, 0, nWidth, nHeight, 0);
        return true;
    }

    int CreateFromFile(DDSURFACEDATA* lpSD, const char* path, int bColorKey, int nBpp, int nDDMemType, int, int,
                       int bPalIndex, int nMirrorWidth, int nMirrorHeight, int) override
    {
        if (!m_bOpen)
            return CREATESURFACE_ERR;
        cBmpFile bmp;
        if (!bmp.Load(path)) {
            ECLogWrite(path ? path : "");
            return LOADIMAGE_ERR;
        }
        if (!DDCreateSurface(lpSD, bmp.Width(), bmp.Height(), bColorKey, nDDMemType, 0, 0, 0))
            return CREATESURFACE_ERR;
        if (!CopyBitmap(lpSD, path, nBpp, bPalIndex, nMirrorWidth, nMirrorHeight))
            return LOADIMAGE_ERR;
        lpSD->nDDMemType = nDDMemType;
        return 0;
    }

    void ReleasePart(DDSURFACEDATA* lpSD) override
    {
        if (!lpSD->lpMem)
            return;
        delete[] lpSD->lpMem->lpPalIndex;
        delete lpSD->lpMem;
        lpSD->lpMem = nullptr;
    }

    bool HasSurface(const DDSURFACEDATA& sd) override { return sd.lpMem != nullptr; }
    bool IsOpaque(DDSURFACEDATA& sd) override { return sd.lpMem && !MemHasKeyPixel(*sd.lpMem); }

    bool CheckBitmapSize(int* lpbTooLarge, const char* path, int nMaxWidth, int nMaxHeight) override
    {
        cBmpFile bmp;
        if (!bmp.Load(path)) {
            *lpbTooLarge = 0;
            return false;
        }
        *lpbTooLarge = (bmp.Width() > nMaxWidth || bmp.Height() > nMaxHeight) ? 1 : 0;
        return true;
    }

    bool CopyBitmap(DDSURFACEDATA* lpSD, const char* path, int nBpp, int bPalIndex, int nMirrorWidth,
                    int nMirrorHeight) override
    {
        if (!path || !path[0])
            return true;
        if (!lpSD || !lpSD->lpMem)
            return false;
        cBmpFile bmp;
        if (!bmp.Load(path) || !CopyPictureFile(lpSD, bmp, path, nBpp, nMirrorWidth, nMirrorHeight))
            return false;
        return FinishCopy(lpSD, bmp.Width(), bmp.Height(), nMirrorWidth, nMirrorHeight, path, bPalIndex,
                          lpSD->lpMem->lpPalIndex);
    }

    bool ReloadSurface(DDSURFACEDATA* lpSD, int nBpp) override
    {
        if (!lpSD || !lpSD->lpMem)
            return false;
        return CopyBitmap(lpSD, lpSD->szFileName, nBpp, lpSD->lpMem->lpPalIndex != nullptr, lpSD->nMirrorWidth,
                          lpSD->nMirrorHeight);
    }

    bool ReadBitmapTable(const char* path, BitmapTable& table) override
    {
        cBmpFile bmp;
        if (!bmp.Load(path))
            return false;
        table.nWidth = bmp.Width();
        table.nHeight = bmp.Height();
        table.nBits = bmp.Bits();
        table.nEntries = bmp.TableCount();
        for (int i = 0; i < table.nEntries && i < 256; ++i)
            table.palEntries[i] = bmp.TableEntry(i);
        return true;
    }

    bool Lock(cSurfaceLock& lock, DDSURFACEDATA* lpSD, int) override
    {
        if (!lpSD || !lpSD->lpMem || lock.m_nBytes != lpSD->lpMem->nBytes)
            return false;
        lock.m_lpSD = lpSD;
        lock.m_lpBits = lpSD->lpMem->vPixels.data();
        lock.m_nPitch = lpSD->lpMem->nPitch / lock.m_nBytes;
        return true;
    }

    int Unlock(cSurfaceLock&) override { return 0; }

    void FillRect(DDSURFACEDATA* lpSD, int x, int y, int w, int h, DWORD colour) override
    {
        if (lpSD->lpMem)
            FillClamped(lpSD, x, y, w, h, colour);
    }

    void Blt(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy,
             int flags) override
    {
        int sw = w, sh = h;
        if (!CanCopy(lpDst, lpSrc) || !DDClipBlt(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh))
            return;
        // As BltFast: a keyed copy from a source without a colour key copies every pixel.
        CopyRect(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, flags == 1 && lpSrc->lpMem->bColorKey);
    }

    // A scaled blit over the destination's edges is not cut to them: the pixel copy writes only the
    // dots on the destination, each the source dot the whole blit shows there.
    bool ClipsOnDevice() override { return true; }

    void BltEx(DDSURFACEDATA* lpDst, int x, int y, int w, int h, DDSURFACEDATA* lpSrc, int sx, int sy, int sw, int sh,
               int flags) override
    {
        if (!CanCopy(lpDst, lpSrc) || !DDClipBlt(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh))
            return;
        // As Blt: a flipped rectangle, or a keyed copy from a source without a colour key, is refused.
        if (sw <= 0 || sh <= 0 || (flags == 1 && !lpSrc->lpMem->bColorKey))
            return;
        CopyRect(lpDst, x, y, w, h, lpSrc, sx, sy, sw, sh, flags == 1);
    }

    void SetDevicePalette(int, int, const PALENTRY*) override {}

    void PixelFormatShifts(ChannelTable& table) override
    {
        ChannelTable own = {};
        SetChannelTable(own);
        for (int c = CH_R; c <= CH_B; ++c) {
            table.nShift[c] = own.nShift[c];
            table.nMax[c] = own.nMax[c];
        }
    }

    // Memory is never lost.
    bool Restore() override { return true; }
    int SetDialogMode(int) override { return m_bOpen ? 1 : 0; }

    void CreateFontObjects(cFont&) override {}
    void ReleaseFontObjects(cFont&) override {}

    void DrawFontText(cFont& font, DDSURFACEDATA* lpTarget, int x, int y, const char* text) override
    {
        if (!font.m_WorkSD.lpMem)
            return;
        DDFormDrawText(font, lpTarget, x, y, text, [&] {
            font.DrawClipped(&font.m_WorkSD, nullptr, 0, 0, text, lpTarget, x, y, font.UseCaches(),
                             font.m_bLetter != 0);
            return true;
        });
    }

    // No glyph rasterizer: glyphs draw nothing.
    void DrawGlyph(cFont&, DDSURFACEDATA*, HDC, int, int, const char*, int, bool) override {}
    void RenderFullCell(cFont&, const cGlyphIndex::Entry&) override {}

    // Without a rasterizer a line is measured as half-width cells: the font's width, or half its
    // height when the width is natural (0).
    int MeasureLine(const cFont& font, const char*, int nBytes) override
    {
        int nAdvance = font.m_nWidth ? font.m_nWidth : font.m_nHeight / 2;
        return nBytes * nAdvance;
    }

    void RestoreFont(cFont& font) override
    {
        font.FillHalfCache();
        font.FillFullCache(1);
    }

private:
    // The channel table of the memory pixel formats.
    static void SetChannelTable(ChannelTable& table)
    {
        if (g_DD.nBpp == 16)
            table = g_chR5G6B5;
        else if (g_DD.nBpp == 24 || g_DD.nBpp == 32)
            table = ChannelTable{{16, 8, 0, 0}, {255, 255, 255, 0}};
        else
            table = ChannelTable{};
    }

    bool m_bOpen = false;
};

} // namespace

cSurfaceBackEnd& MemoryBackEnd()
{
    // Never destroyed: global objects of other files release their surfaces and fonts through it
    // while the program's static objects are destroyed, in an order no file controls.
    static cMemoryBackEnd* const lpBackEnd = new cMemoryBackEnd;
    return *lpBackEnd;
}

void MemCopyRect(MEMDATA& d, int x, int y, int w, int h, const MEMDATA& src, int sx, int sy, int sw, int sh,
                 bool bKeyed)
{
    if (sw == w && sh == h) {
        CopyRows(d, x, y, w, h, src, sx, sy, bKeyed);
        return;
    }
    const ScaledAxis across(w, sw), down(h, sh);
    // Only the dots on the destination are written, each the source dot the whole blit shows there.
    const int iFirst = std::max(0, -x), iEnd = std::min(w, d.nPitch / d.nBytes - x);
    const int jFirst = std::max(0, -y), jEnd = std::min(h, static_cast<int>(d.vPixels.size() / d.nPitch) - y);
    for (int j = jFirst; j < jEnd; ++j) {
        int row = sy + down.Offset(j);
        const uint8_t* srcRow = PixelOf(src, 0, row);
        for (int i = iFirst; i < iEnd; ++i) {
            int column = sx + across.Offset(i);
            uint32_t pixel = ReadPixel(srcRow + static_cast<std::ptrdiff_t>(column) * src.nBytes, src.nBytes);
            if (bKeyed && IsKey(src, pixel))
                continue;
            WritePixel(PixelOf(d, x + i, y + j), d.nBytes, pixel);
        }
    }
}

MemOpaqueRuns MemFindOpaqueRuns(const MEMDATA& m)
{
    MemOpaqueRuns runs;
    const int width = m.nBytes > 0 ? m.nPitch / m.nBytes : 0;
    const int rows = m.nPitch > 0 ? static_cast<int>(m.vPixels.size() / m.nPitch) : 0;
    runs.vRowFirst.reserve(static_cast<size_t>(rows) + 1);
    for (int y = 0; y < rows; ++y) {
        runs.vRowFirst.push_back(static_cast<uint32_t>(runs.vRuns.size()));
        const uint8_t* row = PixelOf(m, 0, y);
        for (int x = 0; x < width;) {
            while (x < width && IsKey(m, ReadPixel(row + static_cast<std::ptrdiff_t>(x) * m.nBytes, m.nBytes)))
                ++x;
            const int begin = x;
            while (x < width && !IsKey(m, ReadPixel(row + static_cast<std::ptrdiff_t>(x) * m.nBytes, m.nBytes)))
                ++x;
            if (x > begin) {
                runs.vRuns.push_back(begin);
                runs.vRuns.push_back(x);
            }
        }
    }
    runs.vRowFirst.push_back(static_cast<uint32_t>(runs.vRuns.size()));
    return runs;
}

bool MemRunsPay(const MemOpaqueRuns& runs, const MEMDATA& m)
{
    // A run costs about as much as copying 8 pixels one by one.
    constexpr size_t kPixelsPerRun = 8;
    const size_t pixels = m.nBytes > 0 ? m.vPixels.size() / m.nBytes : 0;
    return runs.vRuns.size() / 2 * kPixelsPerRun <= pixels;
}

void MemCopyRectByRuns(MEMDATA& d, int x, int y, int w, int h, const MEMDATA& src, const MemOpaqueRuns& runs, int sx,
                       int sy)
{
    const int right = sx + w;
    for (int j = 0; j < h; ++j) {
        const int row = sy + j;
        const uint8_t* srcRow = PixelOf(src, 0, row);
        for (uint32_t r = runs.vRowFirst[row]; r < runs.vRowFirst[row + 1]; r += 2) {
            const int begin = std::max(runs.vRuns[r], sx), end = std::min(runs.vRuns[r + 1], right);
            if (end <= begin) {
                if (runs.vRuns[r] >= right)
                    break;
                continue;
            }
            std::memcpy(PixelOf(d, x + begin - sx, y + j), srcRow + static_cast<std::ptrdiff_t>(begin) * src.nBytes,
                        static_cast<size_t>(end - begin) * src.nBytes);
        }
    }
}

bool MemHasKeyPixel(const MEMDATA& m)
{
    if (!m.bColorKey || m.nBytes <= 0)
        return false;
    for (size_t i = 0; i + m.nBytes <= m.vPixels.size(); i += m.nBytes)
        if (IsKey(m, ReadPixel(m.vPixels.data() + i, m.nBytes)))
            return true;
    return false;
}

void MemFillRect(MEMDATA& m, int left, int top, int right, int bottom, uint32_t value)
{
    for (int j = top; j < bottom && left < right; ++j)
        FillRow(PixelOf(m, left, j), right - left, m.nBytes, value);
}
