// The editor's generated pictures: files the loaders accept, the same bytes on every run, and
// the program icon in the sources is the generator's.
#include "tools/pictures/EditorArt.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// The cases read little-endian header fields straight from the generated bytes and check sizes and
// offsets against each other. The top byte is cast before its shift, because as an int it could
// reach the sign bit.
uint32_t U32(const ArtBytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24; }
uint32_t U16(const ArtBytes& b, size_t at) { return b[at] | b[at + 1] << 8; }

} // namespace

TEST_CASE("the toolbar strips are 24-bit bitmaps of 16 x 15 images, one per button")
{
    struct Case {
        const char* name;
        ArtBytes bytes;
        int buttons;
    } cases[] = {{"palettes", PaletteToolbarBmp(), 3}, {"test play", TestPlayToolbarBmp(), 2}};
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // The 14-byte file header and 40-byte info header must be there before their fields are
        // read.
        REQUIRE(c.bytes.size() > 54);
        CHECK(c.bytes[0] == 'B');
        CHECK(c.bytes[1] == 'M');
        CHECK(U32(c.bytes, 2) == c.bytes.size());
        CHECK(U32(c.bytes, 18) == uint32_t(16 * c.buttons));
        CHECK(U32(c.bytes, 22) == 15u);
        CHECK(U16(c.bytes, 28) == 24u);
        // Rows are padded to a multiple of 4 bytes; three buttons give 48 * 3 = 144, so the file
        // has 54 + 144 * 15 = 2214 bytes.
        const uint32_t stride = (16 * c.buttons * 3 + 3) & ~3u;
        CHECK(c.bytes.size() == 54 + stride * 15);
    }
    CHECK(PaletteToolbarBmp() == PaletteToolbarBmp());
}

TEST_CASE("the program icon holds a 32 and a 16 dot image, and is the one the editor is built with")
{
    const ArtBytes icon = EditorIcon();
    REQUIRE(icon.size() > 6 + 32);
    CHECK(U16(icon, 2) == 1u);
    CHECK(U16(icon, 4) == 2u);
    CHECK(icon[6] == 32);
    CHECK(icon[6 + 16] == 16);
    // In a 16-byte directory entry the image's size is at 8 and its offset at 12: the first image
    // must end where the second starts.
    CHECK(U32(icon, 6 + 12) + U32(icon, 6 + 8) == U32(icon, 6 + 16 + 12));
    CHECK(U32(icon, 6 + 16 + 12) + U32(icon, 6 + 16 + 8) == icon.size());

    const char* source = std::getenv("KIT_SOURCE_DIR");
    REQUIRE(source);
    std::ifstream in(std::string(source) + "/editor/app/EditorIcon.ico", std::ios::binary);
    // A file that can't be opened reads as empty, so the comparison below fails.
    const ArtBytes shipped{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    CHECK(shipped == icon);
}

TEST_CASE("a project receives its e_bmp pictures")
{
    const std::vector<ArtFile> files = EditorProjectArt();
    REQUIRE(files.size() == 2);
    CHECK(files[0].m_strPath == "e_bmp/ToolBar_Palette.bmp");
    CHECK(files[1].m_strPath == "e_bmp/ToolBar_TestPlay.bmp");
}
