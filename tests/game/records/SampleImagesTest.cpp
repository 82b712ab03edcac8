// The shipped sample project holds every picture of the game's image table that may not be
// missing, and the game's own start-up steps read them under both back ends: the palette and
// the transparent colour from the palette picture, then every entry of the table.
#include "game/platform/Bitmaps.h"
#include "game/records/GameGlobals.h"
#include "tests/game/platform/DisplayFixture.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

// The project copied into the working folder of a display test.
std::filesystem::path ShippedProject()
{
    const char* source = std::getenv("KIT_SOURCE_DIR");
    REQUIRE(source);
    // Made absolute while the current drive is still the one the source folder is on.
    return std::filesystem::absolute(std::filesystem::path(source) / "project");
}

} // namespace

TEST_CASE("every picture of the image table that may not be missing is in the sample")
{
    const std::filesystem::path project = ShippedProject();
    for (int i = 0; i < kImageCount; ++i) {
        const ImageDesc& desc = ImageTable[i];
        if (desc.bOptional || std::strcmp(desc.szPath, "E") == 0)
            continue;
        CAPTURE(desc.szPath);
        CHECK(FileExists((project / desc.szPath).string()));
    }
}

TEST_CASE("the game's start-up reads the sample's palette, transparent colour and pictures")
{
    const std::filesystem::path project = ShippedProject();
    for (int direct3D = 0; direct3D < 2; ++direct3D) {
        CAPTURE(direct3D);
        DisplayTest t;
        std::filesystem::copy(project, ".", std::filesystem::copy_options::recursive);
        REQUIRE(DDInit(direct3D, t.window.m_hWnd, 640, 480, 32, 0, 1, 1, 60, 0, g_Surfaces, ImageTable, kImageCount));
        LinkImageSurfaces();
        PALENTRY palette[256] = {};
        CHECK(DDLoadPaletteFromFile(palette, ImageTable[IMG_PALETTE].szPath));
        CHECK(DDSetTransmitFromFile(ImageTable[IMG_PALETTE].szPath));
        int all[kImageCount];
        for (int i = 0; i < kImageCount; ++i)
            all[i] = i;
        CHECK(DDLoadImages(g_Surfaces, all, kImageCount));
        CHECK(ShownBoxes().empty());
    }
}
