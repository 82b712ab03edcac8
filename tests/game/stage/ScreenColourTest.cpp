// The screen colour change: the strength of each kind of change over its duration, the return
// that has nothing to return from, blinking repeats and the ends; and the colour laid over the
// frame on the memory display.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Blit.h"
#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/stage/ScreenColour.h"
#include "game/stage/StageScene.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <cstring>
#include <vector>

namespace {

cScreenColour Change(int intensity, int ret, int duration, int blink, int frame, int prevStrength = 255)
{
    cScreenColour c;
    c.m_nIntensity = intensity;
    c.m_bReturn = ret;
    c.m_nDuration = duration;
    c.m_bBlink = blink;
    c.m_nFrame = frame;
    c.m_nPrevStrength = prevStrength;
    return c;
}

// While alive, a test may change the display's source palette; it is put back as it was after.
class cKeptSourcePalette {
public:
    cKeptSourcePalette() { std::memcpy(m_Saved, g_DD.palSource, sizeof m_Saved); }
    ~cKeptSourcePalette() { std::memcpy(g_DD.palSource, m_Saved, sizeof m_Saved); }
    cKeptSourcePalette(const cKeptSourcePalette&) = delete;
    cKeptSourcePalette& operator=(const cKeptSourcePalette&) = delete;

private:
    PALENTRY m_Saved[256];
};

// Frames until the change is no longer active (0 after `limit`).
int FramesToEnd(StageScene& scene, int limit)
{
    for (int n = 1; n <= limit; ++n) {
        scene.UpdateScreenColour(0);
        if (!scene.m_ScreenColour.m_bActive)
            return n;
    }
    return 0;
}

} // namespace

TEST_CASE("the colour strength of each kind of change")
{
    struct Case {
        const char* name;
        cScreenColour colour;
        int expected;
    } cases[] = {
        {"plain, first frame", Change(100, 0, 60, 0, 0), 255},
        {"plain, half way at 100 %", Change(100, 0, 60, 0, 30), 127},
        {"plain, at its end", Change(100, 0, 60, 0, 60), 0},
        {"plain at 40 %, at its end", Change(40, 0, 60, 0, 60), 153},
        {"plain without duration: the end at once", Change(50, 0, 0, 0, 0), 127},
        {"return from 0, half way", Change(100, 1, 60, 0, 30, 0), 127},
        {"return from 100, at its end", Change(100, 1, 60, 0, 60, 100), 255},
        {"return without duration", Change(100, 1, 0, 0, 0, 20), 255},
        {"blink as the plain change", Change(100, 0, 60, 1, 30), 127},
        {"a damaged intensity stays within 0..255", Change(300, 0, 10, 0, 10), 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK(ScreenColourStrength(c.colour) == c.expected);
    }
}

TEST_CASE("a change counts to its duration; a return blends back; a blink repeats; draw-only calls count nothing")
{
    cStageFixture stage({"P."});
    StageScene& scene = stage.Scene();
    cScreenColour& c = scene.m_ScreenColour;

    // 80 % red over a tenth of a second.
    scene.StartScreenColour({255, 0, 0, 80, 0, 1, 0, 0});
    CHECK(c.m_bMade == 1);
    CHECK(c.m_nDuration == 6);
    CHECK(c.m_nStrength == 0);
    for (int n = 0; n < 3; ++n)
        scene.UpdateScreenColour(1);
    CHECK(c.m_nFrame == 0);
    // A plain change with intensity stays on the frame after its time (not a palette screen).
    CHECK(FramesToEnd(scene, 50) == 0);
    CHECK(c.m_nStrength == 51);

    scene.StartScreenColour({0, 0, 255, 0, 1, 2, 0, 0});  // return: takes the previous colour back
    CHECK(c.m_cR == 255);
    CHECK(c.m_cB == 0);
    CHECK(c.m_nIntensity == 80);
    CHECK(c.m_nPrevStrength == 51);
    CHECK(FramesToEnd(scene, 50) == 13);  // frames 0..12, the 13th ends it
    CHECK(c.m_nStrength == 255);

    // A blink of 2 frames, 3 times: each period ends with the normal picture.
    scene.StartScreenColour({0, 255, 0, 100, 0, 0, 1, 3});
    c.m_nDuration = 2;
    std::vector<int> strengths;
    for (int n = 0; n < 9 && c.m_bActive; ++n) {
        scene.UpdateScreenColour(0);
        strengths.push_back(c.m_nStrength);
    }
    CHECK(strengths == std::vector<int>{255, 127, 255, 255, 127, 255, 255, 127, 255});
    CHECK(!c.m_bActive);

    // Intensity 0 ends a plain change at the end of its time.
    scene.StartScreenColour({0, 0, 0, 0, 0, 1, 0, 0});
    CHECK(FramesToEnd(scene, 50) == 7);
}

TEST_CASE("the colour is laid over the frame by pixels")
{
    DisplayTest display;
    REQUIRE(display.Start(TestBackEnd::Memory));
    REQUIRE(DDCreateSurface(&g_Surfaces[IMG_SCREEN_COPY], 640, 480, 0, 1, 0, 0, 0));
    cStageFixture stage({"P."});
    StageScene& scene = stage.Scene();
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0x00FFFFFF);
    scene.StartScreenColour({255, 0, 0, 100, 0, 0, 0, 0});
    scene.UpdateScreenColour(1);
    CHECK((ReadPixel(&BackBuffer, 10, 10) & 0xFFFFFF) == 0xFF0000);
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0x00FFFFFF);
    scene.StartScreenColour({0, 0, 0, 0, 1, 1, 0, 0});
    scene.UpdateScreenColour(1);  // the return's first frame: from strength 0
    CHECK((ReadPixel(&BackBuffer, 10, 10) & 0xFFFFFF) == 0xFF0000);
    DDReleaseSurface(&g_Surfaces[IMG_SCREEN_COPY]);
}

TEST_CASE("on a palette screen the colour goes through the palette, and a return needs a change made")
{
    DisplayTest display;
    REQUIRE(display.Start(TestBackEnd::Memory, 8));
    cKeptSourcePalette palette;
    cStageFixture stage({"P."});
    StageScene& scene = stage.Scene();
    scene.StartScreenColour({0, 0, 0, 0, 1, 0, 0, 0});
    CHECK(!scene.m_ScreenColour.m_bActive);
    for (int i = 0; i < 256; ++i)
        g_DD.palSource[i] = {static_cast<uint8_t>(i), 200, 0, 0};
    scene.StartScreenColour({0, 0, 255, 100, 0, 0, 0, 0});
    scene.UpdateScreenColour(0);
    CHECK(g_DD.palDisplay[7].cbRed == 0);
    CHECK(g_DD.palDisplay[7].cbBlue == 255);
    CHECK(!scene.m_ScreenColour.m_bActive);  // the palette keeps the colour by itself
    scene.StartScreenColour({0, 0, 0, 0, 1, 0, 0, 0});
    CHECK(scene.m_ScreenColour.m_bActive);
    scene.UpdateScreenColour(0);
    CHECK(g_DD.palDisplay[7].cbRed == 7);
    CHECK(g_DD.palDisplay[7].cbGreen == 200);
}
