// DirectDraw text from glyphs already there: no GDI once a text's glyphs are cached or rendered,
// and the same dots after the device's surfaces were lost and restored.
#include "tests/game/platform/DirectDrawTextFixture.h"

#include "game/platform/LostDevice.h"

#include <doctest/doctest.h>

#include <memory>
#include <string>
#include <vector>

TEST_CASE("DirectDraw text whose glyphs are cached or already rendered takes no device context and measures "
          "nothing with GDI")
{
    struct Case {
        const char* name;
        TextFontKind font;
        const char* text;
        bool bCachedAtOnce; // every glyph is in the caches from the font's creation
    };
    const Case cases[] = {
        {"the status bar's 10-dot font from its caches", kTextFonts[0], "のこりＨＰ 120", true},
        {"letter pictures beside cached glyphs", kTextFonts[1], "abＡＢ x", true},
        {"a glyph new to the full-width cache, drawn again", kTextFonts[0], "ＨＰ漢", false},
        {"the 16-dot font without caches, drawn again", kTextFonts[3], "lbH残りＨＰ", false},
        {"the title menu's 30-dot font, drawn again", kTextFonts[5], "はじめから", false},
        {"the 30-dot font centred in its cells, drawn again", kTextFonts[6], "つづきから", false},
        {"a font without a cell width, drawn again", kTextFonts[7], "Ab残り\nHP", false},
    };
    DisplayTest t;
    if (!t.Start(TestBackEnd::DD7))
        return;
    TextColours colours(true);
    DDSURFACEDATA letters;
    LoadLetterPicture(&letters);
    for (const Case& c : cases) {
        INFO(std::string(c.name));
        cFont font;
        CreateTextFont(font, c.font, &letters);
        const std::vector<uint32_t> background = DotsDrawn(&BackBuffer, [] {});
        const TextExtent extent = font.Measure(c.text); // by GDI where a line's glyphs are not rendered yet
        if (!c.bCachedAtOnce)
            font.DrawText(&BackBuffer, 16, 16, c.text);
        const long calls = DD7TextGdiCalls();
        font.DrawText(&BackBuffer, 16, 200, c.text);
        CHECK(DD7TextGdiCalls() == calls);
        const TextExtent measured = font.Measure(c.text);
        CHECK(measured.nWidth == extent.nWidth);
        CHECK(measured.nHeight == extent.nHeight);
        const std::vector<uint32_t> dots = DotsOf(&BackBuffer);
        int nInk = 0;
        for (int y = 200; y < 200 + extent.nHeight; ++y)
            for (int x = 16; x < 16 + extent.nWidth; ++x)
                nInk += dots[static_cast<size_t>(y) * 640 + x] != background[static_cast<size_t>(y) * 640 + x];
        CHECK(nInk > 0);
    }
    DDReleaseSurface(&letters);
}

TEST_CASE("DirectDraw text has the same dots after the device's surfaces were lost and restored")
{
    DisplayTest t;
    if (!t.Start(TestBackEnd::DD7))
        return;
    TextColours colours(true);
    const TextFontKind kinds[] = {kTextFonts[0], kTextFonts[3], kTextFonts[5], kTextFonts[7]};
    cFont fonts[4];
    for (int i = 0; i < 4; ++i)
        CreateTextFont(fonts[i], kinds[i], nullptr);
    // In system memory, where Wine fills it dot for dot before and after the loss alike.
    DDSURFACEDATA offScreen;
    REQUIRE(DDCreateSurface(&offScreen, 320, 120, 1, 1, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    const auto draw = [&](DDSURFACEDATA* target) {
        return DotsDrawn(target, [&] {
            for (int i = 0; i < 4; ++i)
                fonts[i].DrawText(target, 8, 4 + 28 * i, kTexts[i % 3]);
        });
    };
    const std::vector<uint32_t> back = draw(&BackBuffer), off = draw(&offScreen);
    // A change of display mode loses every surface of the device, as another program's does.
    DDSURFACEDESC2 mode = {};
    mode.dwSize = sizeof mode;
    REQUIRE(SUCCEEDED(g_DD.lpDirectDraw->GetDisplayMode(&mode)));
    REQUIRE(SUCCEEDED(g_DD.lpDirectDraw->SetDisplayMode(mode.dwWidth, mode.dwHeight,
                                                        mode.ddpfPixelFormat.dwRGBBitCount, 0, 0)));
    REQUIRE(PrimarySD.lpDD->lpSurface->IsLost() == DDERR_SURFACELOST);
    REQUIRE(DDRestore());
    offScreen.lpDD->lpSurface->Restore();
    CheckSameDots(back, draw(&BackBuffer), 640);
    CheckSameDots(off, draw(&offScreen), offScreen.nWidth);
    // Wine keeps a lost surface's dots, which the device would drop: the text must not draw
    // from a surface left lost.
    for (cFont& font : fonts) {
        std::vector<DDSURFACEDATA*> read = {&font.m_WorkSD};
        for (cFastFont* cache : {font.m_lpFastFont_Half.get(), font.m_lpFastFont_FullAdd.get()})
            if (cache)
                read.push_back(&cache->m_SD);
        if (font.m_lpGlyphSheet)
            for (const std::unique_ptr<DDSURFACEDATA>& page : font.m_lpGlyphSheet->m_vPages)
                read.push_back(page.get());
        for (DDSURFACEDATA* sd : read)
            CHECK(sd->lpDD->lpSurface->IsLost() == DD_OK);
    }
    DDReleaseSurface(&offScreen);
}
