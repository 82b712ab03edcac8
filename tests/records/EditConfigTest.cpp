// Editor configuration: defaults, the layouts of older files with their retired strings, window
// placements clamped into the screen, and the palette windows shown together.
#include "base/ValueHelpers.h"
#include "records/EditConfig.h"

#include "tests/records/StageFixture.h"

namespace {

// A fixed screen size makes the clamping results the same on any machine.
void TestScreen(int& width, int& height)
{
    width = 1024;
    height = 740;
}

// The source is reset when the test ends, so tests with other fixtures do not get this screen
// size.
struct ConfigFixture : RecordFixture {
    ConfigFixture() { SetScreenSizeSource(TestScreen); }
    ~ConfigFixture() { SetScreenSizeSource(nullptr); }
};

// A configuration file of an older version; placements as the writer holds them.
Bytes OldConfigFile(cEditConfig& writer, uint32_t version)
{
    g_strRetiredField = "retired";
    Bytes file;
    PutU32(file, version);
    Append(file, BaseBodyAtVersion(writer, version));
    // Before version 130 the file ends after the base body, so those cases have no placements to
    // load and the loaded configuration must keep its own.
    if (version >= 130)
        for (cEdWindowPos& pos : writer.m_WindowPos)
            Append(file, BaseBodyAtVersion(pos, version));
    return file;
}

cEditConfig WriterWithValues()
{
    cEditConfig writer;
    writer.m_strLastStage = "data\\stg4\\a.stg4_668";
    writer.m_strNewStageTemplate = "data\\stg4\\t.stg4_***";
    writer.m_strNewStagePaletteFile = "data\\plt4\\p.plt4";
    writer.m_strConvOutDir = "bmp\\out";
    writer.m_nResizeDirX = 1;
    writer.m_nStatusBarHeight = 33;
    writer.m_nConvLineTo = 12;
    writer.m_WindowPos[8].m_bStored = 1;
    writer.m_WindowPos[8].m_nX = 100;
    return writer;
}

} // namespace

TEST_CASE("ClampInt holds a value within both bounds; FreeAndNull frees once")
{
    // The columns are value, lower bound, upper bound and result. Both bounds are allowed results,
    // so 10 stays 10 and 11 becomes 10. The function changes its argument as well as returning the
    // result, and the loop checks both.
    const int cases[][4] = {{-5, 0, 10, 0}, {0, 0, 10, 0}, {10, 0, 10, 10}, {11, 0, 10, 10}, {4, 0, 10, 4}};
    for (const auto& c : cases) {
        int value = c[0];
        CHECK(ClampInt(value, c[1], c[2]) == c[3]);
        CHECK(value == c[3]);
    }
    char* buffer = static_cast<char*>(std::malloc(8));
    FreeAndNull(buffer);
    CHECK(buffer == nullptr);
    // The first call left the pointer null, so this one must cope with null and not free the same
    // memory twice.
    FreeAndNull(buffer);
    CHECK(buffer == nullptr);
}

TEST_CASE_FIXTURE(ConfigFixture, "a new configuration")
{
    cEditConfig config;
    CHECK(config.ValueSlots().size() == 17);
    CHECK(config.StringSlots().size() == 4);
    CHECK(config.m_strNewStageTemplate == "data\\stg4\\Default.stg4_***");
    CHECK(config.m_strConvOutDir == "bmp\\convert");
    CHECK(config.m_nStatusBarHeight == 20);
    CHECK(config.m_nToolBarHeight == 28);
    CHECK(config.m_nNewStagePalette == 1);
    CHECK(config.m_nConvLineTo == 15);
    CHECK(config.m_WindowPos[4].m_bShown == 1);
    CHECK(config.m_WindowPos[4].m_bStored == 0);
}

TEST_CASE_FIXTURE(ConfigFixture, "older configuration files line up with their retired strings")
{
    struct Case {
        uint32_t version;
        bool placements;
        const char* lastStage;
        const char* paletteFile;
    };
    // Versions 129 and 130 stand on either side of the change. Before it the palette file name
    // loads empty and the template gets its default. From 130 on the stored strings and placements
    // are used.
    const Case cases[] = {
        {120, false, "data\\stg4\\a.stg4_668", ""},
        {129, false, "data\\stg4\\a.stg4_668", ""},
        {130, true, "data\\stg4\\a.stg4_668", "data\\plt4\\p.plt4"},
        {131, true, "data\\stg4\\a.stg4_668", "data\\plt4\\p.plt4"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.version);
        cEditConfig writer = WriterWithValues();
        WriteFileBytes("EditConfig.dat", OldConfigFile(writer, c.version));
        cEditConfig loaded;
        REQUIRE(loaded.Load("EditConfig.dat"));
        CHECK(loaded.m_strLastStage == c.lastStage);
        CHECK(loaded.m_strNewStagePaletteFile == c.paletteFile);
        CHECK(loaded.m_strConvOutDir == "bmp\\out");
        CHECK(loaded.m_strNewStageTemplate == (c.placements ? "data\\stg4\\t.stg4_***" : kDefaultNewStageTemplate));
        CHECK(loaded.m_WindowPos[8].m_nX == (c.placements ? 100 : 0));
        CHECK(loaded.m_WindowPos[8].m_bShown == 1);
        // The writer stored 1 and 33 in these two members, but every one of these old files loads
        // with 0 and 20. The last line number next to them does keep its stored 12, so not all
        // values are reset.
        CHECK(loaded.m_nResizeDirX == 0);
        CHECK(loaded.m_nStatusBarHeight == 20);
        CHECK(loaded.m_nConvLineTo == 12);
    }
}

TEST_CASE_FIXTURE(ConfigFixture, "placements are clamped into the screen when loaded")
{
    cEditConfig config;
    // A position is held between 0 and the screen size, so -50 becomes 0 and 5000 becomes 740. The
    // upper bound itself is allowed, which is why an X of 1024 stays. The width is not clamped and
    // keeps its 3000.
    config.m_WindowPos[0].m_nX = -50;
    config.m_WindowPos[0].m_nY = 5000;
    config.m_WindowPos[0].m_nWidth = 3000;
    config.m_WindowPos[3].m_nX = 1024;
    REQUIRE(config.Save("EditConfig.dat"));
    cEditConfig loaded;
    REQUIRE(loaded.Load("EditConfig.dat"));
    CHECK(loaded.m_WindowPos[0].m_nX == 0);
    CHECK(loaded.m_WindowPos[0].m_nY == 740);
    CHECK(loaded.m_WindowPos[0].m_nWidth == 3000);
    CHECK(loaded.m_WindowPos[3].m_nX == 1024);
}

TEST_CASE_FIXTURE(ConfigFixture, "hiding the common block palette hides the other common palettes")
{
    cEditConfig config;
    REQUIRE(config.Save("EditConfig.dat"));
    cEditConfig loaded;
    REQUIRE(loaded.Load("EditConfig.dat"));
    // Only the block palette is hidden by hand. The save carries this over to the other common
    // palettes, in the object itself as well as in the file, and leaves the stage palettes shown.
    loaded.m_WindowPos[WINDOW_COMMON_BLOCKS].m_bShown = 0;
    REQUIRE(loaded.Save("EditConfig.dat"));
    for (int slot : {WINDOW_COMMON_CHARAS, WINDOW_COMMON_ITEMS})
        CHECK(loaded.m_WindowPos[slot].m_bShown == 0);
    CHECK(loaded.m_WindowPos[WINDOW_STAGE_CHARAS].m_bShown == 1);
    cEditConfig again;
    REQUIRE(again.Load("EditConfig.dat"));
    CHECK(again.m_WindowPos[WINDOW_COMMON_ITEMS].m_bShown == 0);

    // Taken after the flags were brought into line, so loading and saving once more must find
    // nothing left to change.
    Bytes file = ReadFileBytes("EditConfig.dat");
    REQUIRE(again.Save("second.dat"));
    CHECK(ReadFileBytes("second.dat") == file);
}
