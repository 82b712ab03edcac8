// The scene manager over the memory display: exactly one scene lives after each switch, every
// scene type has its maker, a thrown text closes the game, the frame-rate text and its ring, and
// the digit strips drawn after the first frame. Faults it catches: two scenes alive, a leaked or
// doubly deleted scene, a dangling g_pStageScene, a scene type the game cannot make, digit strips
// never drawn or drawn every frame.
#include "game/app/SceneManager.h"

#include "base/ReportLog.h"
#include "common/WndClass.h"
#include "game/platform/Blit.h"
#include "game/platform/Display.h"
#include "game/platform/Font.h"
#include "game/platform/SurfaceLock.h"
#include "game/platform/Surfaces.h"
#include "game/records/GameGlobals.h"
#include "game/stage/StageScene.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string>& SceneEvents()
{
    static std::vector<std::string> events;
    return events;
}

// A scene that notes its life and every frame it runs.
template <int Type>
class NotedScene : public Scene {
public:
    NotedScene() { SceneEvents().push_back("+" + std::to_string(Type)); }
    ~NotedScene() override { SceneEvents().push_back("-" + std::to_string(Type)); }
    int Run() override
    {
        SceneEvents().push_back("run" + std::to_string(Type));
        return 1;
    }
};

template <int Type>
Scene* Make()
{
    return new NotedScene<Type>;
}

Scene* Throwing()
{
    throw "scene failed";
}

Scene* MakeStage()
{
    return new StageScene;
}

// A scene whose every frame takes 20 ms of the test's clock.
cFakeClock* g_pClock = nullptr;

class SlowScene : public Scene {
public:
    int Run() override
    {
        g_pClock->Advance(20);
        return 1;
    }
};

Scene* MakeSlow()
{
    return new SlowScene;
}

const SceneRow kTable[kSceneTypeCount] = {
    {0, Make<0>, "Title"}, {1, Make<1>, "Map"},   {2, Make<2>, "Menu"},
    {3, Throwing, "Select"}, {4, MakeStage, "Stage"}, {5, Make<5>, "Option"},
};

const SceneRow kSlowTable[kSceneTypeCount] = {
    {0, MakeSlow, "Slow"}, {1, nullptr, "1"}, {2, nullptr, "2"}, {3, nullptr, "3"}, {4, nullptr, "4"}, {5, nullptr, "5"},
};


struct ManagerFixture {
    TempDir dir;
    cMainWindowDouble main;
    int32_t request = g_nSceneRequest;
    ManagerFixture()
    {
        ReportLogInit("report.txt");
        SceneEvents().clear();
        REQUIRE(DDInitMemory(640, 480, 32, nullptr, nullptr, 0));
    }
    ~ManagerFixture()
    {
        DDRelease();
        ReportLogInit(nullptr);
        g_nSceneRequest = request;
    }
};

// The game's fonts and digit strips as the start-up makes them (without glyph caches), released
// again at the end.
struct DigitStripsFixture {
    DigitStripsFixture()
    {
        FONTDESC descs[kFontCount];
        for (int i = 0; i < kFontCount; ++i) {
            descs[i] = FontTable[i];
            descs[i].nFastFont = 0;
        }
        CreateFonts(g_Fonts, descs, kFontCount, nullptr);
        CreateDigitSurfaces(g_DigitSurfaces, DigitImageTable, kFontCount, descs);
    }
    ~DigitStripsFixture()
    {
        for (int i = 0; i < kFontCount; ++i) {
            g_Fonts[i].Release();
            DDReleaseSurface(&g_DigitSurfaces[i]);
        }
    }
};

// The first pixel of a surface as 0xRRGGBB (32 bits per pixel).
uint32_t FirstPixel(DDSURFACEDATA* lpSD)
{
    cSurfaceLock lock;
    REQUIRE(lock.Lock(lpSD, g_DD.nBpp));
    const BYTE* p = lock.PixelAt(0, 0);
    return static_cast<uint32_t>(p[0] | p[1] << 8 | p[2] << 16);
}

} // namespace

TEST_CASE("switching keeps exactly the requested scene alive")
{
    ManagerFixture fixture;
    SceneManager manager(kTable);
    manager.Switch(0);
    CHECK(manager.LiveCount() == 1);
    REQUIRE(manager.SceneOf(0));
    Scene* title = manager.SceneOf(0);
    manager.Switch(0);
    CHECK(manager.SceneOf(0) == title);  // the same scene: nothing made or deleted

    manager.Switch(1);
    CHECK(manager.LiveCount() == 1);
    CHECK(manager.SceneOf(0) == nullptr);
    manager.Switch(0);  // back to the title: a new object
    CHECK(manager.LiveCount() == 1);
    CHECK(SceneEvents() == std::vector<std::string>{"+0", "-0", "+1", "-1", "+0"});

    manager.Switch(4);
    CHECK(manager.LiveCount() == 1);
    CHECK(g_pStageScene == manager.SceneOf(4));
    manager.Switch(5);
    CHECK(g_pStageScene == nullptr);

    manager.Switch(99);  // no such type: every scene goes, none comes
    CHECK(manager.LiveCount() == 0);
    manager.Switch(5);
    manager.DeleteScenes();
    CHECK(manager.LiveCount() == 0);
    CHECK(SceneEvents().back() == "-5");
}

TEST_CASE("the game's scene table makes a scene of every type, in type order")
{
    const SceneRow* table = GameSceneTable();
    for (int type = 0; type < kSceneTypeCount; ++type) {
        CAPTURE(type);
        CHECK(table[type].nType == type);
        CHECK(bool(table[type].pfnCreate));
    }
}

TEST_CASE("a text thrown while a scene is made closes the game, and the step goes on")
{
    ManagerFixture fixture;
    SceneManager manager(kTable);
    g_nSceneRequest = 0;
    REQUIRE(manager.Step());
    CHECK(SceneEvents() == std::vector<std::string>{"+0", "run0"});
    g_nSceneRequest = 3;
    CHECK(manager.Step());
    CHECK(manager.LiveCount() == 0);
    CHECK(fixture.main.ClosePosted());
}

TEST_CASE("each step runs the requested scene once")
{
    ManagerFixture fixture;
    SceneManager manager(kTable);
    g_nSceneRequest = 5;
    for (int i = 0; i < 3; ++i)
        REQUIRE(manager.Step());
    CHECK(SceneEvents() == std::vector<std::string>{"+5", "run5", "run5", "run5"});
}

TEST_CASE("the frame-rate text, and its ring only while the text is shown")
{
    CHECK(FpsText(60, 16) == "FPS60(16)");
    CHECK(FpsText(7, 3) == "FPS 7( 3)");
    CHECK(FpsText(120, 100) == "FPS120(100)");

    ManagerFixture fixture;
    cFakeClock clock;
    g_pClock = &clock;
    g_nSceneRequest = 0;
    for (int showFps : {0, 1, 2}) {
        CAPTURE(showFps);
        SceneManager manager(kSlowTable);
        manager.m_nShowFps = showFps;
        for (unsigned i = 0; i + 1 < SceneManager::kFpsRing; ++i)
            manager.Step();
        CHECK(manager.m_FrameTimes.Average() == 0);  // the ring has not come round yet
        manager.Step();
        CHECK(manager.m_FrameTimes.Average() == (showFps ? 20u : 0u));
    }
    g_pClock = nullptr;
}

TEST_CASE("the digit strips the start-up leaves blank are drawn once, at the end of the first frame")
{
    ManagerFixture fixture;
    DigitStripsFixture strips;
    SceneManager manager(kTable);
    g_nSceneRequest = 0;
    const uint32_t scribble = 0x123456;
    for (DDSURFACEDATA& digits : g_DigitSurfaces)
        DDFillSurfaceRGB(&digits, 0xFF000000u | scribble);
    REQUIRE(manager.Step());
    for (DDSURFACEDATA& digits : g_DigitSurfaces) {
        CHECK(FirstPixel(&digits) != scribble); // cleared and drawn
        DDFillSurfaceRGB(&digits, 0xFF000000u | scribble);
    }
    REQUIRE(manager.Step());
    for (DDSURFACEDATA& digits : g_DigitSurfaces)
        CHECK(FirstPixel(&digits) == scribble); // not drawn again
}
