// Helpers of the DirectDraw text tests: the kinds of font, texts and places they draw, the test
// colours, and the dots GDI draws through the work surface, which the text must give dot for dot.
#pragma once

#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/Font.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <cstring>
#include <ios>
#include <string>
#include <vector>

// A font as the game's font table describes one; cell width 0: measured and drawn line by line.
struct TextFontKind {
    const char* name;
    int nCellW, nCellH, nHeight, bFastFont, bCenter;
    bool bLetters; // letter pictures for a-z
};

inline const TextFontKind kTextFonts[] = {
    {"the status bar's 10-dot font from its caches", 10, 10, 9, 1, 0, false},
    {"the 16-dot font from its caches, with letter pictures", 16, 16, 16, 1, 0, true},
    {"the 16-dot font from its caches, centred in its cells", 16, 16, 16, 1, 1, false},
    {"the 16-dot font without caches", 16, 16, 16, 0, 0, false},
    {"the 16-dot font without caches, centred, with letter pictures", 16, 16, 16, 0, 1, true},
    {"the title menu's 30-dot font without caches", 32, 32, 30, 0, 0, false},
    {"the 30-dot font without caches, centred in its cells", 32, 32, 30, 0, 1, false},
    {"a 30-dot font without a cell width, line by line", 0, 30, 30, 0, 0, false},
    {"a 30-dot font on 16-dot lines, its glyphs cut at the text's measured height", 32, 16, 30, 0, 0, false},
    {"a 30-dot font crowded into 16-dot cells, each glyph over its neighbours' ink", 16, 16, 30, 0, 0, false},
};

// Cached and new full-width characters (new ones join the full-width cache mid-text), half-width
// katakana, letters, spaces, a full-width space and line feeds.
inline const char* const kTexts[] = {"残りＨＰ 120 漢字", "lbH ｱｲｳ\nはじめからSTART", "ab×○　鬱\n  Ｚz"};

struct TextPlace {
    const char* name;
    int x, y;
    bool bOffScreen; // on a keyed off-screen surface instead of the back buffer
};

inline const TextPlace kTextPlaces[] = {
    {"on the back buffer", 16, 100, false},
    {"cut at the back buffer's top-left corner", -7, -5, false},
    {"cut at the back buffer's right edge", 640 - 45, 200, false},
    {"on an off-screen surface with a colour key", 4, 4, true},
};

// The text colour (241), colour number 0 (the paper GDI draws on: the transparent colour unless
// bPaperIsKey is false) and the background's colours (5 to 13); the transparent colour taken from
// a picture's top-left dot as the game takes it. The source palette and the colour key are given
// back at the end.
class TextColours {
public:
    explicit TextColours(bool bPaperIsKey) : m_dwColorKey(g_DD.dwColorKey)
    {
        std::memcpy(m_palSource, g_DD.palSource, sizeof m_palSource);
        g_DD.palSource[241] = {255, 255, 255, 0};
        g_DD.palSource[0] = bPaperIsKey ? PALENTRY{255, 0, 255, 0} : PALENTRY{0, 0, 0x60, 0};
        for (int i = 0; i < 9; ++i)
            g_DD.palSource[5 + i] = {static_cast<BYTE>(30 * i), static_cast<BYTE>(200 - 20 * i),
                                     static_cast<BYTE>(90 + i), 0};
        WriteBmp8("key.bmp", 1, 1, std::vector<uint32_t>(256, 0xFF00FF), [](int, int) { return uint8_t(0); });
        REQUIRE(DDSetTransmitFromFile("key.bmp") == 1);
    }
    ~TextColours()
    {
        std::memcpy(g_DD.palSource, m_palSource, sizeof m_palSource);
        g_DD.dwColorKey = m_dwColorKey;
    }
    TextColours(const TextColours&) = delete;
    TextColours& operator=(const TextColours&) = delete;

private:
    PALENTRY m_palSource[256];
    DWORD m_dwColorKey;
};

// Bands in nine colours, so that a dot copied where none belongs shows.
inline void PaintBackground(DDSURFACEDATA* lpTarget)
{
    for (int band = 0; band < 8; ++band)
        DDFillRect(lpTarget, band * 80, 0, 80, lpTarget->nHeight, 5 + band);
    DDFillRect(lpTarget, 0, 40, lpTarget->nWidth, 24, 13);
}

// Letter pictures of 16-dot cells: a transparent frame two dots wide around orange.
inline void LoadLetterPicture(DDSURFACEDATA* lpLetters)
{
    WriteBmp24("letters.bmp", 26 * 16, 16, [](int x, int) { return x % 16 < 2 ? 0xFF00FFu : 0xFFAA00u; });
    REQUIRE(DDCreateSurfaceFromFile(lpLetters, "letters.bmp", 1, g_DD.nBpp, 0, 0, 0, 0, 0, 0, 0) == 0);
}

inline void CreateTextFont(cFont& font, const TextFontKind& kind, DDSURFACEDATA* lpLetters)
{
    FONTDESC d = {};
    std::snprintf(d.szFace, sizeof d.szFace, "%s", "ＭＳ ゴシック");
    d.nHeight = kind.nHeight;
    d.nCellW = kind.nCellW;
    d.nCellH = kind.nCellH;
    d.nColorIndex = 241;
    REQUIRE(font.Create(d, kind.bFastFont, nullptr, kind.bLetters ? lpLetters : nullptr));
    font.m_bCenter = kind.bCenter;
}

// The DirectDraw text path as it was before the glyph sheets: the measured rectangle of the work
// surface cleared, the line drawer run on the work surface's device context (cells of the caches
// going to the target meanwhile), the rectangle blitted to the target with its transparent dots
// skipped, then the letter pictures.
inline void DrawThroughWorkSurface(cFont& font, DDSURFACEDATA* lpTarget, int x, int y, const char* text)
{
    const TextExtent extent = font.Measure(text);
    DDFillRect(&font.m_WorkSD, 0, 0, extent.nWidth, extent.nHeight, 0);
    DD7BeforeDeviceWrite(&font.m_WorkSD);
    IDirectDrawSurface7* work = font.m_WorkSD.lpDD->lpSurface;
    HDC hdc = nullptr;
    REQUIRE(SUCCEEDED(work->GetDC(&hdc)));
    HGDIOBJ old = SelectObject(hdc, font.m_hFont);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, font.m_dwColor);
    font.DrawClipped(&font.m_WorkSD, hdc, 0, 0, text, lpTarget, x, y, font.UseCaches(), font.m_bLetter != 0);
    SelectObject(hdc, old);
    work->ReleaseDC(hdc);
    DDBlt(lpTarget, x, y, extent.nWidth, extent.nHeight, &font.m_WorkSD, 0, 0, 1);
    font.DrawCached(lpTarget, x, y, text);
}

// Every dot of a surface as its pixel value, row by row. The fourth byte of a 32-bit dot is no
// colour (DirectDraw's colour key does not compare it, and Wine's device copies fill it in).
inline std::vector<uint32_t> DotsOf(DDSURFACEDATA* lpSD)
{
    cSurfaceLock lock;
    REQUIRE(lock.Lock(lpSD, g_DD.nBpp, true));
    const int w = lpSD->nWidth, nBytes = lock.m_nBytes;
    const uint32_t colourBits = nBytes == 4 ? 0xFFFFFFu : 0xFFFFFFFFu;
    std::vector<uint32_t> dots(static_cast<size_t>(w) * lpSD->nHeight);
    for (int y = 0; y < lpSD->nHeight; ++y) {
        const BYTE* row = lock.PixelAt(0, y);
        uint32_t* out = &dots[static_cast<size_t>(y) * w];
        for (int x = 0; x < w; ++x) {
            uint32_t dot = 0;
            std::memcpy(&dot, row + x * nBytes, nBytes);
            out[x] = dot & colourBits;
        }
    }
    return dots;
}

// The target's dots after draw() on the painted background.
template <typename Draw>
std::vector<uint32_t> DotsDrawn(DDSURFACEDATA* lpTarget, Draw draw)
{
    PaintBackground(lpTarget);
    draw();
    return DotsOf(lpTarget);
}

inline void CheckSameDots(const std::vector<uint32_t>& expected, const std::vector<uint32_t>& actual, int nWidth)
{
    REQUIRE(actual.size() == expected.size());
    int nDiffer = 0, nFirst = -1;
    for (size_t i = 0; i < expected.size(); ++i) {
        if (actual[i] == expected[i])
            continue;
        if (nFirst < 0)
            nFirst = static_cast<int>(i);
        ++nDiffer;
    }
    const uint32_t was = nFirst < 0 ? 0 : actual[nFirst], wanted = nFirst < 0 ? 0 : expected[nFirst];
    INFO("first differing dot: (" << nFirst % nWidth << ", " << nFirst / nWidth << "), " << std::hex << was
                                   << " for " << wanted << std::dec << ", " << nDiffer << " in all");
    CHECK(nDiffer == 0);
}

// Every font kind, text and place: the text drawn twice (the second time from the glyphs the
// first rendered) with the dots of the path through the work surface, drawn by a twin font.
inline void CheckTextDots(bool bPaperIsKey)
{
    TextColours colours(bPaperIsKey);
    DDSURFACEDATA letters, offScreen;
    LoadLetterPicture(&letters);
    REQUIRE(DDCreateSurface(&offScreen, 320, 120, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    const std::vector<uint32_t> backBufferBackground = DotsDrawn(&BackBuffer, [] {});
    const std::vector<uint32_t> offScreenBackground = DotsDrawn(&offScreen, [] {});
    for (const TextFontKind& kind : kTextFonts) {
        INFO(std::string(kind.name));
        cFont reference, font;
        CreateTextFont(reference, kind, &letters);
        CreateTextFont(font, kind, &letters);
        for (const char* text : kTexts) {
            for (const TextPlace& place : kTextPlaces) {
                INFO((std::string(text) + ", " + place.name));
                DDSURFACEDATA* target = place.bOffScreen ? &offScreen : &BackBuffer;
                const std::vector<uint32_t>& background = place.bOffScreen ? offScreenBackground : backBufferBackground;
                const std::vector<uint32_t> expected =
                    DotsDrawn(target, [&] { DrawThroughWorkSurface(reference, target, place.x, place.y, text); });
                REQUIRE(expected != background);
                for (const char* draw : {"drawn first", "drawn again"}) {
                    INFO(std::string(draw));
                    CheckSameDots(expected, DotsDrawn(target, [&] { font.DrawText(target, place.x, place.y, text); }),
                                  target->nWidth);
                }
            }
            if (font.m_lpFastFont_FullAdd)
                CHECK(font.m_lpFastFont_FullAdd->m_Index.m_nUsed == reference.m_lpFastFont_FullAdd->m_Index.m_nUsed);
        }
    }
    DDReleaseSurface(&offScreen);
    DDReleaseSurface(&letters);
}
