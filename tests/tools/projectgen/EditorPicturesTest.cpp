// The pictures only the editor reads: the toolbar strips the sample ships in e_bmp\, one drawn
// 16 × 15 image per button at exactly the size the toolbar loads, and the two program icons in
// the sources, which are the generator's.
#include "common/BmpImage.h"
#include "tests/tools/projectgen/SampleFixture.h"
#include "tools/projectgen/EditorPictures.h"

#include <cstdlib>
#include <set>

namespace {

uint32_t U16(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }
uint32_t U32(const Bytes& b, size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

} // namespace

TEST_CASE("the toolbar strips hold one drawn 16 x 15 image per button")
{
    GeneratedSample sample;
    struct Case {
        const char* path;
        int buttons;
    };
    const Case cases[] = {{"e_bmp\\ToolBar_Palette.bmp", 3}, {"e_bmp\\ToolBar_TestPlay.bmp", 2},
                          {"e_bmp\\ToolBar_WorldPalette.bmp", 2},
                          {"e_bmp\\ToolBar_Pen.bmp", 5}, {"e_bmp\\ToolBar_PltEdit.bmp", 2}};
    for (const Case& c : cases) {
        CAPTURE(c.path);
        const Bytes file = ReadFileBytes(Generated(c.path));
        BmpInfo info;
        REQUIRE(ParseBmpHeader(file.data(), file.size(), &info) == kBmpOk);
        // The toolbar loads the strip at this size: any other would be stretched.
        CHECK(info.width == 16 * c.buttons);
        CHECK(info.height == 15);
        REQUIRE(info.bits == 8);
        std::vector<uint8_t> pixels(size_t(info.stride) * size_t(info.height));
        CopyBmpRows(file.data(), info, {pixels.data(), info.width, info.height, int(info.stride), 8});
        for (int button = 0; button < c.buttons; ++button) {
            CAPTURE(button);
            std::set<uint8_t> colours;
            for (int y = 0; y < 15; ++y)
                for (int x = 16 * button; x < 16 * button + 16; ++x)
                    colours.insert(pixels[size_t(y) * info.stride + size_t(x)]);
            CHECK(colours.size() >= 2);  // a picture on the face
            CHECK_FALSE(colours.count(0));  // black would be the transparent colour elsewhere
        }
    }
}

TEST_CASE("each program icon holds a 32 and a 16 dot image, and is the one its program is built with")
{
    struct Case {
        const char* file;
        std::vector<uint8_t> (*make)();
        const char* option;
    };
    const Case cases[] = {{"editor/app/EditorIcon.ico", EditorIconFile, "--editor-icon"},
                          {"game/app/GameIcon.ico", GameIconFile, "--game-icon"}};
    const char* source = std::getenv("KIT_SOURCE_DIR");
    REQUIRE(source);
    for (const Case& c : cases) {
        CAPTURE(c.file);
        const Bytes icon = c.make();
        REQUIRE(icon.size() > 6 + 32);
        CHECK(U16(icon, 2) == 1u);
        CHECK(U16(icon, 4) == 2u);
        CHECK(icon[6] == 32);
        CHECK(icon[6 + 16] == 16);
        // The two images follow the directory and each other, and end the file.
        CHECK(U32(icon, 6 + 12) == 6u + 32u);
        CHECK(U32(icon, 6 + 12) + U32(icon, 6 + 8) == U32(icon, 6 + 16 + 12));
        CHECK(U32(icon, 6 + 16 + 12) + U32(icon, 6 + 16 + 8) == icon.size());
        CHECK(c.make() == icon);
        CHECK_MESSAGE(ReadFileBytes(std::string(source) + "/" + c.file) == icon,
                      "regenerate it with projectgen " << c.option << " " << c.file);
    }
    // Two programs, two pictures.
    CHECK(EditorIconFile() != GameIconFile());
}
