// The start-up's display decision, the command-line stage and the sound volume: a wrong window
// mode, depth or vertical sync, a refused combination let through, an overlong path taken, or a
// damaged volume indexing past the table.
#include "game/app/StartupRules.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// Expected when a window's requested depth differs from the desktop's; the other refused rows
// expect kModeText.
const std::string kWindowText =
    "画面モードが不正です！\nウインドウモードではSystem.iniの設定と画面の色の設定を合わせて下さい！";
const std::string kModeText = "画面モードが不正です！\nSystem.iniと画面の設定を見直して下さい！";

// One row of the decision table. A null error means the request must be accepted; otherwise it
// points at the exact message expected.
struct DisplayCase {
    const char* name;
    DisplayRequest request;
    int windowed, bpp, vsync, maximized;
    const std::string* error;
};

// Builds a request from positional values so that a table row stays on one line. Request(1, 1, 0,
// 2, 1, 32, 1) is a Direct3D window with automatic depth (0), VSync 2, palette bitmaps, a 32-bit
// desktop and Vista or later.
DisplayRequest Request(int d3d, int window, int bpp, int vsync, int paletted, int desktop, int vista)
{
    DisplayRequest r;
    r.nDirect3D = d3d;
    r.nWindowMode = window;
    r.nBpp = bpp;
    r.nVSync = vsync;
    r.bPaletteBitmaps = paletted;
    r.nDesktopBpp = desktop;
    r.bVistaOrLater = vista;
    return r;
}

} // namespace

TEST_CASE("the display decision: window mode, automatic depth and vertical sync, refused combinations")
{
    // In these rows maximized is 1 just for DirectDraw full screen, refused or not. VSync 2 there
    // depends on the system: 0 from Vista on, 1 before it. The window on an 8-bit desktop takes
    // depth 8 automatically, so it matches the desktop and is refused with kModeText, not
    // kWindowText.
    const DisplayCase cases[] = {
        {"Direct3D window takes the desktop depth, VSync 2 becomes 1", Request(1, 1, 0, 2, 1, 32, 1), 1, 32, 1, 0, nullptr},
        {"Direct3D full screen automatic is 32", Request(1, 0, 0, 0, 1, 16, 1), 0, 32, 0, 0, nullptr},
        {"DirectDraw window: VSync off", Request(0, 1, 0, 1, 0, 32, 1), 1, 32, 0, 0, nullptr},
        {"DirectDraw 256 colours full screen automatic is 8", Request(0, 0, 0, 2, 1, 32, 1), 0, 8, 0, 1, nullptr},
        {"DirectDraw full screen VSync 2 before Windows 6.0 is on", Request(0, 0, 0, 2, 0, 32, 0), 0, 32, 1, 1, nullptr},
        {"DirectDraw full-colour full screen Bpp 8 refused", Request(0, 0, 8, 0, 0, 32, 1), 0, 8, 0, 1, &kModeText},
        {"window with Bpp 16 on a 32-bit desktop", Request(0, 1, 16, 0, 1, 32, 1), 1, 16, 0, 0, &kWindowText},
        {"Direct3D window with Bpp 16 on a 32-bit desktop", Request(1, 1, 16, 0, 1, 32, 1), 1, 16, 0, 0, &kWindowText},
        {"Direct3D with Bpp 8", Request(1, 0, 8, 0, 1, 32, 1), 0, 8, 0, 0, &kModeText},
        {"a window on an 8-bit desktop", Request(0, 1, 0, 0, 1, 8, 1), 1, 8, 0, 0, &kModeText},
        {"Bpp 24 in full screen", Request(0, 0, 24, 0, 1, 32, 1), 0, 24, 0, 1, &kModeText},
    };
    for (const DisplayCase& c : cases) {
        CAPTURE(c.name);
        // The four values are compared on refused rows too, so a decision must carry its mode and
        // depth along with the error.
        const DisplayDecision d = DecideDisplay(c.request);
        CHECK(d.bWindowed == c.windowed);
        CHECK(d.nBpp == c.bpp);
        CHECK(d.nVSync == c.vsync);
        CHECK(d.bMaximized == c.maximized);
        if (c.error) {
            // Stops the case on a null message, from which the next line could not build a string.
            REQUIRE(d.szError);
            CHECK(std::string(d.szError) == *c.error);
        } else {
            CHECK(d.szError == nullptr);
        }
    }
}

TEST_CASE("the command line names one stage path, quoted or bare, blanks inside kept; an empty or overlong one is refused")
{
    struct Case {
        const char* name;
        const char* line;
        const char* stage;
    };
    const Case cases[] = {
        {"bare", "data\\stg4\\w01-1.stg4_668", "data\\stg4\\w01-1.stg4_668"},
        {"quoted, as the editor hands it over", "\"data\\stg4\\w01-1.stg4_668\"", "data\\stg4\\w01-1.stg4_668"},
        {"bare with blanks", "data\\stg4\\a b.stg4_668", "data\\stg4\\a b.stg4_668"},
        {"quoted with blanks", "\"C:\\My Games\\data\\stg4\\a b.stg4_668\"", "C:\\My Games\\data\\stg4\\a b.stg4_668"},
        {"blanks around", "  \"a b.stg4_668\" \t", "a b.stg4_668"},
        {"one quote only stays", "\"a.stg4_668", "\"a.stg4_668"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // Set afresh for each row, to a path no row expects, so a call that leaves it untouched
        // cannot pass.
        std::string stage = "data\\stg4\\ini.stg4_668";
        CHECK(TakeCommandLineStage(c.line, stage));
        CHECK(stage == c.stage);
    }

    std::string stage = "data\\stg4\\ini.stg4_668";
    // The cast gives the null entry the same type as the literals, which the braced list needs to
    // compile.
    for (const char* empty : {static_cast<const char*>(nullptr), "", "   ", "\"\"", " \"\" "}) {
        CAPTURE(empty ? empty : "(null)");
        CHECK_FALSE(TakeCommandLineStage(empty, stage));
        CHECK(stage == "data\\stg4\\ini.stg4_668");
    }

    // The limit counts the path without its quotes: this line is two characters over
    // kMaxStagePathChars and is still taken. One character more in the path itself is refused, and
    // the stage keeps the earlier value.
    const std::string longest(kMaxStagePathChars, 'a');
    CHECK(TakeCommandLineStage(("\"" + longest + "\"").c_str(), stage));
    CHECK(stage == longest);
    const std::string tooLong(kMaxStagePathChars + 1, 'b');
    CHECK_FALSE(TakeCommandLineStage(tooLong.c_str(), stage));
    CHECK(stage == longest);
}

TEST_CASE("the sound-effect volume table, with a damaged option value held to its ends")
{
    // Pairs of option value and expected volume. Values below 0 give the entry for 0 and values
    // above 10 the entry for 10, so -1 yields -10000 and 11 yields 0.
    const int cases[][2] = {{0, -10000}, {1, -3000}, {5, -500}, {7, -150}, {10, 0},
                            {-1, -10000}, {11, 0}, {1000000, 0}, {-2147483647, -10000}};
    for (const auto& c : cases) {
        CAPTURE(c[0]);
        CHECK(SoundEffectVolume(c[0]) == c[1]);
    }
}
