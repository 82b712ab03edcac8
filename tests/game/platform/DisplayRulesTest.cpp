// Texture sizes, start-up error codes and channel tables of the display set-up.
#include "game/platform/DisplayRules.h"

#include "base/ReportLog.h"

#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

// AdjustTextureSize first rounds each side up to a power of two if asked, then makes both sides
// the larger one if asked. 640 x 480 becomes 1024 x 512, and with the square rule 1024 x 1024.
// Without the power-of-two rule 100 x 50 only becomes 100 x 100. A side of 1 stays 1, while 0
// gives 2.
TEST_CASE("texture sizes grow to what the device accepts")
{
    struct Case { int w, h; bool pow2, square; int tw, th; };
    const Case cases[] = {
        {640, 480, true, false, 1024, 512},
        {640, 480, true, true, 1024, 1024},
        {256, 256, true, false, 256, 256},
        {100, 50, true, false, 128, 64},
        {1, 3, true, false, 1, 4},
        {0, 2, true, false, 2, 2},           // no bit set: 2
        {0x40000000, 5, true, false, 0x40000000, 8},
        {0x20000001, 5, true, false, 0x40000000, 8},
        {640, 480, false, false, 640, 480},
        {100, 50, false, true, 100, 100},
    };
    for (const Case& c : cases) {
        // The sizes are passed as copies because AdjustTextureSize writes its result back into its
        // arguments.
        int w = c.w, h = c.h;
        AdjustTextureSize(w, h, c.pow2, c.square);
        CAPTURE(c.w);
        CAPTURE(c.h);
        CHECK(w == c.tw);
        CHECK(h == c.th);
    }
}

TEST_CASE("start-up error codes: fatal ones are traced by name, the others pass")
{
    TempDir dir;
    ECLogInit(1, "EC_Game.txt");
    // 8 and 9 lie between fatal codes and still pass; 13 and -1 stand just outside the range.
    for (int code : {0, 8, 9, 13, -1})
        CHECK(DDReportInitError(code));
    // Passing codes must not even create the log, although it was switched on above.
    CHECK_FALSE(FileExists("EC_Game.txt"));
    for (int code : {1, 2, 3, 4, 5, 6, 7, 10, 11, 12})
        CHECK_FALSE(DDReportInitError(code));
    CHECK(ReadTextFile("EC_Game.txt") ==
          "CREATEEX_ERR\nSETCOOPLEVEL_ERR\nSETDISPLAYMODE_ERR\nCREATESURFACE_ERR\nGETATTACHEDSURFACE_ERR\n"
          "CREATEPALETTE_ERR\nSETPALETTE_ERR\nCLIPPER_ERR\nSETHWND_ERR\nSETCLIPPER_ERR\n");
    ECLogInit(0, "");
}

TEST_CASE("channel tables from pixel masks")
{
    // Starting from a filled table gives alpha a known shift of 24, so a change to it would show.
    ChannelTable t = g_chA8R8G8B8;
    // 0xF800 covers bits 11 to 15: shift 11, five bits, maximum 31. 0x07E0 covers bits 5 to 10:
    // six bits, maximum 63.
    ChannelTableFromMasks(t, 0xF800, 0x07E0, 0x001F, 16);
    CHECK(t.nShift[CH_R] == 11);
    CHECK(t.nShift[CH_G] == 5);
    CHECK(t.nShift[CH_B] == 0);
    CHECK(t.nMax[CH_R] == 31);
    CHECK(t.nMax[CH_G] == 63);
    CHECK(t.nMax[CH_B] == 31);
    CHECK(t.nShift[CH_A] == 24); // alpha is left as it was

    ChannelTableFromMasks(t, 0x7C00, 0x03E0, 0x001F, 16); // X1R5G5B5, earlier content ignored
    CHECK(t.nShift[CH_R] == 10);
    CHECK(t.nMax[CH_G] == 31);

    ChannelTableFromMasks(t, 0xFF0000, 0xFF00, 0xFF, 32);
    CHECK(t.nShift[CH_R] == 16);
    CHECK(t.nMax[CH_R] == 255);
    CHECK(t.nShift[CH_B] == 0);
}

TEST_CASE("back-buffer format names of the start-up log")
{
    CHECK(std::string(BackBufferFormatName(FMT_X8R8G8B8)) == "X8R8G8B8");
    CHECK(std::string(BackBufferFormatName(FMT_R5G6B5)) == "R5G6B5");
    CHECK(std::string(BackBufferFormatName(FMT_A1R5G5B5)) == "A1R5G5B5");
}
