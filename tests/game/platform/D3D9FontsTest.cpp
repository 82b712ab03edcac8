// The Direct3D glyphs of a cFont: the glyph sheet a font draws its glyphs from, after a lost device,
// when its pages cannot be made or written, and without locking the surface text is drawn on.
#include "tests/game/platform/FontFixture.h"

#include "game/platform/LostDevice.h"

#include <doctest/doctest.h>

#ifdef _WIN32
// Draws text with cFont on the Direct3D display and checks that glyphs survive trouble: a device
// reset, glyph pages that fail for a while, and a ban on locking the surfaces text passes through.
// The cases run fonts both with and without caches, since the two take their glyphs from different
// places. Each draws once to fill the glyph textures, disturbs or counts something, then draws
// again and compares dots, ink or lock counts. The device probe and the page fault are settings
// outside the font, so each is put back before the results are checked.
TEST_CASE("Direct3D glyph caches and glyphs drawn without them are drawn again the same after a lost device")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    SetUpFontColours();
    cFont font;
    REQUIRE(font.Create(FontDesc(10, 9), 1, nullptr, nullptr));
    font.DrawText(&BackBuffer, 20, 20, "漢A");
    cFont large;
    REQUIRE(large.Create(FontDesc(32, 30), 0, nullptr, nullptr));
    // The refill gives each picture the same background, so two calls can be compared byte for
    // byte; the 64 rows read contain the text's cell, rows 16 to 47.
    const auto label = [&large] {
        DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF202040);
        large.DrawText(&BackBuffer, 16, 16, "はじめから");
        return SurfaceRGB(&BackBuffer, 640, 64);
    };
    const std::vector<uint8_t> before = label();
    // Both are taken before the reset and read after it, so the caches must be restored in place,
    // not made anew elsewhere.
    DDSURFACEDATA* half = &font.m_lpFastFont_Half->m_SD;
    cFastFont& full = *font.m_lpFastFont_FullAdd;
    SetCooperativeLevelProbe([] { return D3DERR_DEVICENOTRESET; });
    REQUIRE(DDRestoreSurface() == 1);
    SetCooperativeLevelProbe(nullptr);
    CHECK(half->bLost == 0);
    // Column 1, row 4 of 10-dot cells, in line with A being 0x41.
    CHECK(InkIn(half, 1 * 10, 4 * 10, 10, 10) > 0);
    CHECK(InkIn(&full.m_SD, 0, 80, 10, 10) > 0); // same characters in the same cells
    CHECK(label() == before);                     // the glyphs drawn the same after the reset
}

TEST_CASE("Direct3D: a glyph whose page could not be made or written is drawn at its next use")
{
    struct Case {
        const char* name;
        int nFault;
        int nCell, nHeight, bFastFont;
        bool bFaultFromCreation; // the font and its caches are made while the pages fail
    };
    const Case cases[] = {
        {"no caches, the page's texture not made", GLYPHPAGES_NOT_MADE, 16, 16, 0, false},
        {"no caches, the page not locked", GLYPHPAGES_NOT_LOCKED, 16, 16, 0, false},
        {"caches filled while the pages are not made", GLYPHPAGES_NOT_MADE, 10, 9, 1, true},
        {"caches filled while the pages are not locked", GLYPHPAGES_NOT_LOCKED, 10, 9, 1, true},
        {"a new glyph of the full-width cache while the pages are not locked", GLYPHPAGES_NOT_LOCKED, 10, 9, 1, false},
    };
    const char* text = "漢A";
    DisplayTest t;
    if (!t.Start(TestBackEnd::D3D9))
        return; // reported by the display's start
    SetUpFontColours();
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        cFont reference;
        REQUIRE(reference.Create(FontDesc(c.nCell, c.nHeight), c.bFastFont, nullptr, nullptr));
        const LabelImage expected = DrawLabel(reference, text);
        REQUIRE(LitDots(expected) > 0);

        cFont font;
        // In the last case the caches are made while the pages work, so the fault meets only
        // glyphs added while drawing.
        if (c.bFaultFromCreation)
            SetGlyphPageFault(c.nFault);
        font.Create(FontDesc(c.nCell, c.nHeight), c.bFastFont, nullptr, nullptr);
        SetGlyphPageFault(c.nFault);
        const LabelImage failed = DrawLabel(font, text);
        // Lifted before the next draw, and before the next case draws its reference, which would
        // otherwise lack glyphs too.
        SetGlyphPageFault(GLYPHPAGES_WORK);
        CHECK(failed.vDots != expected.vDots); // the fault took glyphs away
        // The same font object draws again, so a failed glyph must not have been recorded as
        // present.
        CHECK(DrawLabel(font, text).vDots == expected.vDots);
    }
}

TEST_CASE("Direct3D text locks neither the back buffer nor the work surface, and drawn again locks nothing")
{
    struct Case {
        const char* name;
        int nCell, nHeight, bFastFont;
        const char* text;
    };
    const Case cases[] = {
        {"the status bar's 10-dot font without caches", 10, 9, 0, "残りＨＰ 120"},
        {"the 16-dot font without caches", 16, 16, 0, "lbH残りＨＰ"},
        {"the title menu's 30-dot font", 32, 30, 0, "はじめから"},
        {"a new glyph of a font with caches", 10, 9, 1, "漢A"},
    };
    DisplayTest t;
    REQUIRE(t.Init(1));
    SetUpFontColours();
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        cFont font;
        REQUIRE(font.Create(FontDesc(c.nCell, c.nHeight), c.bFastFont, nullptr, nullptr));
        DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF202040);
        // Counted after the fill and the font's creation, so that only DrawText's own locks can
        // show.
        const int backLocks = BackBuffer.lpDT->nLocks, workLocks = font.m_WorkSD.lpDT->nLocks;
        font.DrawText(&BackBuffer, 16, 16, c.text);
        CHECK(BackBuffer.lpDT->nLocks == backLocks);
        CHECK(font.m_WorkSD.lpDT->nLocks == workLocks);
        const int locks = D3DLockCount();
        // Two cells lower, as y 80 for a 32-dot cell, clear of the first line, so the ink of each
        // is measured apart.
        font.DrawText(&BackBuffer, 16, 16 + 2 * c.nCell, c.text);
        CHECK(D3DLockCount() == locks); // every glyph is on the font's textures by now
        const int width = font.Measure(c.text).nWidth;
        CHECK(InkOnBack(16, 16, width, c.nCell, 0x202040) > 0);
        CHECK(InkOnBack(16, 16 + 2 * c.nCell, width, c.nCell, 0x202040) > 0);
    }
}
#endif
