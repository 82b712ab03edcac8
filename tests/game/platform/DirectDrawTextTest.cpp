// DirectDraw text from the glyph caches and the fonts' glyph sheets at 32 bits: dot for dot as GDI
// draws it through the work surface, for every kind of font, at the target's edges and on an
// off-screen target, and where the paper is not the transparent colour.
#include "tests/game/platform/DirectDrawTextFixture.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

TEST_CASE("DirectDraw text has the dots GDI draws through the work surface, for every kind of font")
{
    DisplayTest t;
    if (t.Start(TestBackEnd::DD7))
        CheckTextDots(true);
}

TEST_CASE("DirectDraw text where colour number 0 is not the transparent colour fills its measured box with it, "
          "as before")
{
    DisplayTest t;
    if (!t.Start(TestBackEnd::DD7))
        return;
    TextColours colours(false);
    for (const TextFontKind& kind : {kTextFonts[0], kTextFonts[3]}) {
        INFO(std::string(kind.name));
        cFont reference, font;
        CreateTextFont(reference, kind, nullptr);
        CreateTextFont(font, kind, nullptr);
        const std::vector<uint32_t> expected =
            DotsDrawn(&BackBuffer, [&] { DrawThroughWorkSurface(reference, &BackBuffer, 16, 100, kTexts[0]); });
        CheckSameDots(expected, DotsDrawn(&BackBuffer, [&] { font.DrawText(&BackBuffer, 16, 100, kTexts[0]); }), 640);
    }
}
