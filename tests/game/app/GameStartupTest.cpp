// The drawing settings that start-up hands on once the fonts exist: System.ini's DD_VideoStretch
// to the graphic cells, the System's symbol pictures and even spacing to the normal font only.
#include "game/app/GameStartup.h"
#include "game/flow/GraphicCells.h"
#include "game/records/GameGlobals.h"
#include "records/SystemData.h"

#include <doctest/doctest.h>

namespace {

// The settings and font flags a case changes, put back afterwards.
struct DrawSettingsFixture {
    DDSURFACEDATA letters = {};
    int32_t symbols = g_System.m_bSymbolImages, evenPitch = g_System.m_bEvenPitch;
    int32_t stretch = g_SystemIni.m_nDDVideoStretch;

    DrawSettingsFixture()
    {
        for (cFont& font : g_Fonts) {
            font.m_lpLetterSD = &letters;
            font.m_bLetter = 1;
            font.m_bCenter = 0;
        }
    }
    ~DrawSettingsFixture()
    {
        for (cFont& font : g_Fonts) {
            font.m_lpLetterSD = nullptr;
            font.m_bLetter = 0;
            font.m_bCenter = 0;
        }
        g_System.m_bSymbolImages = symbols;
        g_System.m_bEvenPitch = evenPitch;
        g_SystemIni.m_nDDVideoStretch = stretch;
        SetVideoStretch(0);
    }
};

} // namespace

TEST_CASE_FIXTURE(DrawSettingsFixture, "start-up gives the normal font the System's letter switches and the cells the stretch switch")
{
    struct Case {
        const char* name;
        int symbols, evenPitch, stretch;
    };
    const Case cases[] = {{"defaults: letters drawn as letters", 0, 0, 0},
                          {"symbol pictures", 1, 0, 0},
                          {"even spacing", 0, 1, 0},
                          {"hardware stretching", 0, 0, 1}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        g_System.m_bSymbolImages = c.symbols;
        g_System.m_bEvenPitch = c.evenPitch;
        g_SystemIni.m_nDDVideoStretch = c.stretch;
        ApplyDrawSettings();
        CHECK(g_Fonts[1].m_bLetter == c.symbols);
        CHECK(g_Fonts[1].m_bCenter == c.evenPitch);
        // The letter picture's cells are the normal font's: the small and large fonts draw letters.
        CHECK(g_Fonts[0].m_bLetter == 0);
        CHECK(g_Fonts[2].m_bLetter == 0);
        CHECK(g_Fonts[0].m_bCenter == 0);
        CHECK(UseVideoCopies() == c.stretch);
    }
    // Without a letter picture there is nothing to draw a symbol from.
    g_Fonts[1].m_lpLetterSD = nullptr;
    g_System.m_bSymbolImages = 1;
    ApplyDrawSettings();
    CHECK(g_Fonts[1].m_bLetter == 0);
}
