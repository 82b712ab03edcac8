// Scaled blits of the Direct3D back end: a scaled blit drawn from a kept copy shows its source as
// it is when drawn (a copy made before the source was written is never drawn again), a copy is
// kept for the next draw of the same rectangle and size, and a scaled blit the copies cannot serve
// (from a render target, as the screen zoom's) shows the dots the memory display picks at the
// zoom's sizes, mirrored and clipped, in a few device draws whatever its scale, without reading
// the target back, after the queued draws into its source and after a reset (on a device whose
// gather reads its maps otherwise, found out by the device's check at the source's size, in two
// passes; on a device whose check could not read back, in two passes until a later blit checks
// it); drawn by pixels into a surface the device does not draw into, it shows the same dots.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Blit.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/LostDevice.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#ifdef _WIN32
namespace {

constexpr uint32_t kKey = 0xFF00FF;

// An 8 × 8 picture of one colour with a transparent first column.
void WritePicture(const char* path, uint32_t rgb)
{
    WriteBmp24(path, 8, 8, [rgb](int x, int) { return x == 0 ? kKey : rgb; });
}

uint32_t At(int x, int y) { return ReadPixel(&BackBuffer, x, y) & 0xFFFFFF; }

// Ways of writing the source after its first scaled draw; each leaves it blue.
struct SourceWrite {
    const char* name;
    std::function<void(DDSURFACEDATA&)> write;
};

void PaintBlue(DDSURFACEDATA& src)
{
    cSurfaceLock lock;
    REQUIRE(lock.Lock(&src, 32));
    for (int y = 0; y < 8; ++y)
        for (int x = 1; x < 8; ++x)
            *reinterpret_cast<uint32_t*>(lock.PixelAt(x, y)) = 0xFF0000FF;
}

void LoadBlueIntoSameRecord(DDSURFACEDATA& src)
{
    WritePicture("blue.bmp", 0x0000FF);
    DDReleaseSurface(&src);
    REQUIRE(DDCreateSurfaceFromFile(&src, "blue.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
}

const SourceWrite kSourceWrites[] = {
    {"a lock writes its texels", PaintBlue},
    {"the record is released and another picture loaded into it", LoadBlueIntoSameRecord},
};

} // namespace

TEST_CASE("a scaled blit after its source was written shows the source as written, queued or not")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    DDSetTransmit(255, 0, 255);
    for (const SourceWrite& way : kSourceWrites) {
        for (bool bQueued : {false, true}) {
            const std::string wayName = way.name;
            CAPTURE(wayName);
            CAPTURE(bQueued);
            WritePicture("red.bmp", 0xFF0000);
            DDSURFACEDATA src;
            REQUIRE(DDCreateSurfaceFromFile(&src, "red.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
            DDFillSurfaceRGB(&BackBuffer, 0xFF000000);
            if (bQueued)
                DDBeginBatch(0);
            DDBltEx(&BackBuffer, 0, 0, 16, 16, &src, 0, 0, 8, 8, 1);
            way.write(src);
            DDBltEx(&BackBuffer, 40, 0, 16, 16, &src, 0, 0, 8, 8, 1);
            if (bQueued)
                DDFlushBatch();
            CHECK(At(8, 8) == 0xFF0000);  // drawn before the write
            CHECK(At(48, 8) == 0x0000FF); // drawn after it
            CHECK(At(41, 8) == 0);        // the transparent column, scaled to two
            DDReleaseSurface(&src);
        }
    }
}

TEST_CASE("a scaled copy is kept for the next draw of the same rectangle and size, and read without a device lock")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    DDSetTransmit(255, 0, 255);
    WritePicture("red.bmp", 0xFF0000);
    DDSURFACEDATA src;
    REQUIRE(DDCreateSurfaceFromFile(&src, "red.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    const long made = D3DScaledCopiesMade();
    DDBltEx(&BackBuffer, 0, 0, 16, 16, &src, 0, 0, 8, 8, 1);
    CHECK(D3DScaledCopiesMade() == made + 1);
    const int locks = D3DLockCount();
    for (int k = 0; k < 3; ++k)
        DDBltEx(&BackBuffer, 20 * k, 20, 16, 16, &src, 0, 0, 8, 8, 1);
    CHECK(D3DScaledCopiesMade() == made + 1);
    CHECK(D3DLockCount() == locks);
    DDBltEx(&BackBuffer, 0, 40, 24, 16, &src, 0, 0, 8, 8, 1);    // another size
    DDBltEx(&BackBuffer, 40, 40, 16, 16, &src, 8, 0, -8, 8, 1); // mirrored
    CHECK(D3DScaledCopiesMade() == made + 3);
    CHECK(At(8, 28) == 0xFF0000);
    CHECK(At(54, 48) == 0); // the transparent column, at the right when mirrored
    DDReleaseSurface(&src);
}

namespace {

// A 16 × 16 picture whose every dot differs from its neighbours, blitted into a blank surface
// (a render target under Direct3D), then that surface drawn scaled at several sizes; the screen's
// dots of the rows they cover.
std::vector<uint8_t> ScaledFromBlank()
{
    WriteBmp24("dots.bmp", 16, 16, [](int x, int y) {
        return static_cast<uint32_t>(x * 16) << 16 | static_cast<uint32_t>(y * 16) << 8 | ((x + y) % 2 ? 0x80u : 0x20u);
    });
    DDSURFACEDATA dots, blank;
    REQUIRE(DDCreateSurfaceFromFile(&dots, "dots.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurface(&blank, 16, 16, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    DDBlt(&blank, 0, 0, 16, 16, &dots, 0, 0, 0);
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000);
    int x = 0;
    for (const int size : {19, 23, 32, 37}) {
        DDBltEx(&BackBuffer, x, 0, size, 40 - size, &blank, 0, 0, 16, 16, 0);
        x += size + 2;
    }
    std::vector<uint8_t> rgb = SurfaceRGB(&BackBuffer, 640, 40);
    DDReleaseSurface(&blank);
    DDReleaseSurface(&dots);
    return rgb;
}

} // namespace

TEST_CASE("a scaled blit from a render target, which has no kept copy, shows the dots the memory display picks")
{
    std::vector<uint8_t> memory;
    {
        DisplayTest t;
        REQUIRE(t.Start(TestBackEnd::Memory));
        memory = ScaledFromBlank();
    }
    DisplayTest t;
    REQUIRE(t.Init(1));
    const long made = D3DScaledCopiesMade();
    const std::vector<uint8_t> device = ScaledFromBlank();
    CHECK(D3DScaledCopiesMade() == made);
    REQUIRE(device.size() == memory.size());
    size_t differing = 0;
    for (size_t k = 0; k < device.size(); k += 3)
        differing += std::memcmp(&device[k], &memory[k], 3) != 0;
    CHECK(differing == 0u);
}

namespace {

// A screen-sized picture whose every dot differs from every other (never the transparent colour).
uint32_t ScreenDot(int x, int y)
{
    return static_cast<uint32_t>(x & 0xFF) << 16 | static_cast<uint32_t>(y & 0xFF) << 8 |
           static_cast<uint32_t>(x >> 8) << 4 | static_cast<uint32_t>(y >> 8);
}

// A scaled blit of the screen-sized picture onto the 640 × 480 screen; a negative source size
// runs that axis backwards.
struct ScaledCase {
    const char* name;
    int x, y, w, h, sx, sy, sw, sh;
    bool Mirrored() const { return sw < 0 || sh < 0; }
};

// The screen zoom's blits (RunZoom, the hero at the screen's centre) at widths 641, 1280, 6400,
// 600 and 64, then mirrored blits and blits over the edges of the screen or the source.
const ScaledCase kScaledCases[] = {
    {"zoom width 641", 0, 0, 640, 480, 1, 1, 639, 479},
    {"zoom width 1280", 0, 0, 640, 480, 160, 120, 320, 240},
    {"zoom width 6400", 0, 0, 640, 480, 288, 216, 64, 48},
    {"zoom width 600, shrinking", 20, 15, 600, 450, 0, 0, 640, 480},
    {"zoom width 64, shrinking", 288, 216, 64, 48, 0, 0, 640, 480},
    {"mirrored both ways, enlarging", 0, 0, 640, 480, 600, 400, -500, -350},
    {"mirrored across, shrinking", 30, 20, 500, 400, 640, 0, -640, 480},
    {"mirrored, over the left edge", -200, 0, 900, 480, 640, 0, -640, 480},
    {"over the left and top edges, enlarging", -150, -100, 960, 720, 0, 0, 640, 480},
    {"over the left and top edges, enlarging by an odd ratio", -37, -23, 900, 650, 3, 5, 611, 457},
    {"over the left and top edges, shrinking", -101, -77, 500, 390, 0, 0, 640, 480},
    {"mirrored both ways, over the left and top edges, enlarging", -150, -100, 960, 720, 640, 480, -640, -480},
    {"mirrored across, over the left and top edges, shrinking", -61, -47, 400, 300, 640, 0, -640, 480},
    {"over the right and bottom edges, shrinking", 400, 300, 320, 240, 0, 0, 640, 480},
    {"source over its edges", 0, 0, 640, 480, -40, 380, 200, 160},
};

// Dots of a rectangle of a surface, 0xRRGGBB each.
std::vector<uint32_t> DotsOf(DDSURFACEDATA* lpSD, int x, int y, int w, int h)
{
    std::vector<uint32_t> dots;
    cSurfaceLock lock;
    REQUIRE(lock.Lock(lpSD, 32));
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i)
            dots.push_back(*reinterpret_cast<const uint32_t*>(lock.PixelAt(i, j)) & 0xFFFFFF);
    return dots;
}

// Where two screens of dots differ: how many dots, and the first one.
std::string Differences(const std::vector<uint32_t>& got, const std::vector<uint32_t>& expected)
{
    REQUIRE(got.size() == expected.size());
    size_t count = 0, first = 0;
    for (size_t k = 0; k < got.size(); ++k)
        if (got[k] != expected[k] && count++ == 0)
            first = k;
    if (count == 0)
        return "";
    char text[160];
    std::snprintf(text, sizeof text, "%zu dots differ, first at (%zu, %zu): %06X for %06X", count, first % 640,
                  first / 640, static_cast<unsigned>(got[first]), static_cast<unsigned>(expected[first]));
    return text;
}

constexpr int kMargin = 300;

// The memory display's screen for each unmirrored case: the blit drawn onto a surface large
// enough that no case leaves it, at the screen's place in it, so that a blit over the screen's
// edges shows the dots of the whole blit there; the same blit drawn onto the screen itself shows
// them too (its clip of the destination does not restart the rule on the cut rectangle).
std::map<std::string, std::vector<uint32_t>> MemoryScreens()
{
    std::map<std::string, std::vector<uint32_t>> screens;
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory));
    WriteBmp24("screen.bmp", 640, 480, ScreenDot);
    DDSURFACEDATA picture, canvas, screen;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "screen.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurface(&canvas, 640 + 2 * kMargin, 480 + 2 * kMargin, 0, 0, 0, 0, 0));
    REQUIRE(DDCreateSurface(&screen, 640, 480, 0, 0, 0, 0, 0));
    for (const ScaledCase& c : kScaledCases) {
        if (c.Mirrored())
            continue;
        const std::string name = c.name;
        CAPTURE(name);
        DDFillSurfaceRGB(&canvas, 0);
        DDBltEx(&canvas, c.x + kMargin, c.y + kMargin, c.w, c.h, &picture, c.sx, c.sy, c.sw, c.sh, 0);
        screens[c.name] = DotsOf(&canvas, kMargin, kMargin, 640, 480);
        DDFillSurfaceRGB(&screen, 0);
        DDBltEx(&screen, c.x, c.y, c.w, c.h, &picture, c.sx, c.sy, c.sw, c.sh, 0);
        CHECK(Differences(DotsOf(&screen, 0, 0, 640, 480), screens[c.name]) == "");
    }
    DDReleaseSurface(&screen);
    DDReleaseSurface(&canvas);
    DDReleaseSurface(&picture);
    return screens;
}

// What the fill of the screen and a blit asked of the device.
struct DeviceCost {
    long nDraws = 0, nQuads = 0, nLocks = 0, nCopies = 0;
};

// The device's screen after the case's blit from lpSrc onto a black screen.
std::vector<uint32_t> DeviceScreen(const ScaledCase& c, DDSURFACEDATA* lpSrc, DeviceCost* lpCost = nullptr)
{
    const DeviceCost before = {D3DDeviceDraws(), D3DDeviceQuads(), D3DLockCount(), D3DScaledCopiesMade()};
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000);
    DDBltEx(&BackBuffer, c.x, c.y, c.w, c.h, lpSrc, c.sx, c.sy, c.sw, c.sh, 0);
    if (lpCost)
        *lpCost = {D3DDeviceDraws() - before.nDraws, D3DDeviceQuads() - before.nQuads,
                   D3DLockCount() - before.nLocks, D3DScaledCopiesMade() - before.nCopies};
    return DotsOf(&BackBuffer, 0, 0, 640, 480);
}

// The dots of the screen's place in a render target large enough that no case leaves it, after
// the case's blit from lpSrc there: the dots of the whole blit, mirrored or not.
std::vector<uint32_t> DeviceWholeBlit(const ScaledCase& c, DDSURFACEDATA* lpSrc, DDSURFACEDATA* lpCanvas)
{
    DDFillSurfaceRGB(lpCanvas, 0xFF000000);
    DDBltEx(lpCanvas, c.x + kMargin, c.y + kMargin, c.w, c.h, lpSrc, c.sx, c.sy, c.sw, c.sh, 0);
    return DotsOf(lpCanvas, kMargin, kMargin, 640, 480);
}

} // namespace

namespace {

// The screen-sized picture as a texture (whose scaled blits draw from kept copies) and copied into
// a render target (whose scaled blits the copies cannot serve), and a render target large enough
// that no case leaves it.
struct ScaledSources {
    DDSURFACEDATA picture, target, canvas;

    ScaledSources()
    {
        WriteBmp24("screen.bmp", 640, 480, ScreenDot);
        REQUIRE(DDCreateSurfaceFromFile(&picture, "screen.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
        REQUIRE(DDCreateSurface(&target, 640, 480, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
        REQUIRE(target.lpDT->bRenderTarget);
        DDBlt(&target, 0, 0, 640, 480, &picture, 0, 0, 0);
        REQUIRE(DDCreateSurface(&canvas, 640 + 2 * kMargin, 480 + 2 * kMargin, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
        REQUIRE(canvas.lpDT->bRenderTarget);
    }
    ~ScaledSources()
    {
        DDReleaseSurface(&canvas);
        DDReleaseSurface(&target);
        DDReleaseSurface(&picture);
    }
};

// The case's blit from the render target: the dots its kept copy of the picture shows, over the
// screen's edges the dots the whole blit shows there, in at most `draws` device draws and `quads`
// quads beside the fill, without a read-back or a copy.
void CheckFromTarget(const ScaledCase& c, ScaledSources& sources, long draws, long quads)
{
    const std::vector<uint32_t> whole = DeviceWholeBlit(c, &sources.picture, &sources.canvas);
    DeviceCost cost;
    const std::vector<uint32_t> device = DeviceScreen(c, &sources.target, &cost);
    CHECK(Differences(device, whole) == "");
    CHECK(Differences(device, DeviceScreen(c, &sources.picture)) == "");
    CHECK(cost.nDraws <= 1 + draws);
    CHECK(cost.nQuads <= 1 + quads);
    CHECK(cost.nLocks == 0);
    CHECK(cost.nCopies == 0);
}

// The device's first scaled blit from a render target, which checks the device's gather first (a
// draw and a read-back of its own): drawn before cases that count their device draws.
void FirstBlitFromTarget(ScaledSources& sources)
{
    DDBltEx(&sources.canvas, 0, 0, 3, 3, &sources.target, 0, 0, 2, 2, 0);
}

const std::string kScaledRight = "ScaledGather : ○", kScaledWrong = "ScaledGather : ×";

// Draw states of a scaled blit under which its fragments are not its texels as they are.
struct BlitTint {
    const char* name;
    DWORD dwColour;
    int nColourOp, nAlphaOp;
};

const BlitTint kBlitTints[] = {
    {"modulated by half-transparent orange", 0x80FF8020, D3DTOP_MODULATE, D3DTOP_MODULATE},
    {"blended with opaque blue by the colour's alpha", 0xC02040FF, D3DTOP_BLENDDIFFUSEALPHA, D3DTOP_SELECTARG1},
    {"untinted, the alpha operation disabled", 0xFFFFFFFF, D3DTOP_MODULATE, kAlphaOpDisable},
};

// The draw state for the life of the scope; the reset one after it.
struct BlitTintScope {
    explicit BlitTintScope(const BlitTint& state)
    {
        DDSetDrawColor(state.dwColour);
        DDSetColorOp(state.nColourOp);
        DDSetAlphaOp(state.nAlphaOp);
    }
    ~BlitTintScope()
    {
        DDResetDrawColor();
        DDResetColorOp();
        DDResetAlphaOp();
    }
};

} // namespace

TEST_CASE("a scaled blit from a render target shows the memory display's dots in one quad, at the screen zoom's "
          "sizes, mirrored and over the edges")
{
    const std::map<std::string, std::vector<uint32_t>> memory = MemoryScreens();
    DisplayTest t;
    REQUIRE(t.Init(1));
    ScaledSources sources;
    FirstBlitFromTarget(sources);
    for (const ScaledCase& c : kScaledCases) {
        const std::string name = c.name;
        CAPTURE(name);
        // Over the screen's edges, mirrored or not, from a texture's kept copy: the dots the whole
        // blit shows there.
        CHECK(Differences(DeviceScreen(c, &sources.picture),
                          DeviceWholeBlit(c, &sources.picture, &sources.canvas)) == "");
        // From the render target: one quad gathered through the maps of its columns and rows,
        // whatever the scale.
        CheckFromTarget(c, sources, 1, 1);
        if (!c.Mirrored())
            CHECK(Differences(DeviceScreen(c, &sources.target), memory.at(c.name)) == "");
    }
    // Into a surface in system memory, which the device does not draw into, the blit is drawn by
    // pixels with the same rule.
    DDSURFACEDATA system;
    REQUIRE(DDCreateSurface(&system, 640, 480, 0, 0, DTMEMORYTYPE_SYSTEM, 0, 0));
    for (const ScaledCase& c : kScaledCases) {
        if (c.Mirrored() || c.x < 0 || c.y < 0 || c.x + c.w > 640 || c.y + c.h > 480)
            continue;
        const std::string name = c.name;
        CAPTURE(name);
        DDFillSurfaceRGB(&system, 0xFF000000);
        DDBltEx(&system, c.x, c.y, c.w, c.h, &sources.picture, c.sx, c.sy, c.sw, c.sh, 0);
        CHECK(Differences(DotsOf(&system, 0, 0, 640, 480), memory.at(c.name)) == "");
    }
    DDReleaseSurface(&system);
    INFO("report log: " << t.Log());
    // The device's gather was checked once, on its first scaled blit from a render target.
    CHECK(t.LogLines(kScaledRight) == 1);
    CHECK(t.LogLines(kScaledWrong) == 0);
}

TEST_CASE("a device whose gather reads the scaled maps otherwise is found out by its check on the first scaled "
          "blit from a render target and draws them in two passes from then on, with the memory display's dots")
{
    const std::map<std::string, std::vector<uint32_t>> memory = MemoryScreens();
    for (const MapReadFault& fault : kMapReadFaults) {
        const std::string faultName = fault.name;
        CAPTURE(faultName);
        DisplayTest t;
        REQUIRE(t.Init(1));
        {
            MapReadFaultScope driver(fault);
            ScaledSources sources;
            const long maps = D3DScaledMapWrites();
            // The first one: the check, then the blit itself.
            const ScaledCase& first = kScaledCases[0];
            CHECK(Differences(DeviceScreen(first, &sources.target), memory.at(first.name)) == "");
            for (const ScaledCase& c : kScaledCases) {
                const std::string name = c.name;
                CAPTURE(name);
                // A pass of columns and one of rows, each a quad per source dot shown.
                CheckFromTarget(c, sources, 2, std::min(c.w, std::abs(c.sw)) + std::min(c.h, std::abs(c.sh)));
                if (!c.Mirrored())
                    CHECK(Differences(DeviceScreen(c, &sources.target), memory.at(c.name)) == "");
            }
            CHECK(D3DScaledMapWrites() == maps);
            CHECK(t.LogLines(kScaledWrong) == 1);
            CHECK(t.LogLines(kScaledRight) == 0);
        }
        // A new device is checked anew: this one reads its maps as written and gathers.
        DDRelease();
        REQUIRE(t.Init(1));
        ScaledSources sources;
        const long maps = D3DScaledMapWrites();
        const ScaledCase& first = kScaledCases[0];
        CHECK(Differences(DeviceScreen(first, &sources.target), memory.at(first.name)) == "");
        CHECK(D3DScaledMapWrites() - maps == 2);
        CheckFromTarget(kScaledCases[1], sources, 1, 1);
        CHECK(t.LogLines(kScaledRight) == 1);
        CHECK(t.LogLines(kScaledWrong) == 1);
    }
}

TEST_CASE("a device that reads the scaled maps at 8 bits a channel gathers from a narrow render target, and is "
          "checked again before a wider one and found out there: its blits show the memory display's dots")
{
    const std::map<std::string, std::vector<uint32_t>> memory = MemoryScreens();
    DisplayTest t;
    REQUIRE(t.Init(1));
    MapReadFaultScope driver(kMapReadFaults[1]);
    ScaledSources sources;
    // 8 bits name each of 16 columns and rows exactly: the check at that size passes.
    DDSURFACEDATA narrow;
    REQUIRE(DDCreateSurface(&narrow, 16, 16, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    DDBlt(&narrow, 0, 0, 16, 16, &sources.picture, 0, 0, 0);
    const ScaledCase small = {"the narrow target onto the screen", 0, 0, 640, 480, 0, 0, 16, 16};
    DeviceScreen(small, &narrow);
    DeviceCost cost;
    CHECK(Differences(DeviceScreen(small, &narrow, &cost), DeviceScreen(small, &sources.picture)) == "");
    CHECK(cost.nDraws <= 2);
    CHECK(cost.nQuads <= 2);
    CHECK(t.LogLines(kScaledRight) == 1);
    CHECK(t.LogLines(kScaledWrong) == 0);
    DDReleaseSurface(&narrow);
    // Not for the screen-sized target's columns: the check at its size finds the device out, and
    // its blits are drawn in two passes.
    for (const ScaledCase& c : kScaledCases) {
        const std::string name = c.name;
        CAPTURE(name);
        if (!c.Mirrored())
            CHECK(Differences(DeviceScreen(c, &sources.target), memory.at(c.name)) == "");
        CheckFromTarget(c, sources, 2, std::min(c.w, std::abs(c.sw)) + std::min(c.h, std::abs(c.sh)));
    }
    CHECK(t.LogLines(kScaledWrong) == 1);
    CHECK(t.LogLines(kScaledRight) == 1);
}

namespace {

// Ways a device cannot be checked on its first scaled blit from a render target, each for that
// blit only.
struct UncheckedDevice {
    const char* name;
    std::function<void()> during, after;
};

const UncheckedDevice kUncheckedDevices[] = {
    {"the check's read-back fails, as on a lost device", [] { SetGatherCheckReadBacksLost(1); },
     [] { SetGatherCheckReadBacksLost(0); }},
    {"the device is lost", [] { SetCooperativeLevelProbe([] { return D3DERR_DEVICELOST; }); },
     [] { SetCooperativeLevelProbe(nullptr); }},
};

// The way in force while it lives.
struct UncheckedScope {
    explicit UncheckedScope(const UncheckedDevice& way) : m_way(way) { m_way.during(); }
    ~UncheckedScope() { m_way.after(); }
    UncheckedScope(const UncheckedScope&) = delete;
    UncheckedScope& operator=(const UncheckedScope&) = delete;
    const UncheckedDevice& m_way;
};

} // namespace

TEST_CASE("a device that cannot be checked on its first scaled blit from a render target draws it in two passes, "
          "and is checked on a later one, which it gathers")
{
    const std::map<std::string, std::vector<uint32_t>> memory = MemoryScreens();
    for (const UncheckedDevice& way : kUncheckedDevices) {
        const std::string wayName = way.name;
        CAPTURE(wayName);
        DisplayTest t;
        REQUIRE(t.Init(1));
        ScaledSources sources;
        const ScaledCase& c = kScaledCases[1];
        DeviceCost cost;
        std::vector<uint32_t> first;
        {
            UncheckedScope scope(way);
            first = DeviceScreen(c, &sources.target, &cost);
        }
        CHECK(Differences(first, memory.at(c.name)) == "");
        CHECK(cost.nQuads > 2); // a quad per source column and row shown
        CHECK(t.LogLines(kScaledRight) == 0);
        CHECK(t.LogLines(kScaledWrong) == 0);
        // Checked now, and found right.
        CHECK(Differences(DeviceScreen(c, &sources.target), memory.at(c.name)) == "");
        CHECK(t.LogLines(kScaledRight) == 1);
        CheckFromTarget(c, sources, 1, 1);
        CHECK(t.LogLines(kScaledWrong) == 0);
    }
}

TEST_CASE("a tinted scaled blit from a render target shows the dots of its kept copy's draw, gathered through a "
          "work target in two quads")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    ScaledSources sources;
    FirstBlitFromTarget(sources);
    for (const BlitTint& tint : kBlitTints) {
        const std::string tintName = tint.name;
        CAPTURE(tintName);
        const BlitTintScope scope(tint);
        // Every third case: the zoom enlarging and shrinking, mirrored, over the edges.
        for (size_t k = 0; k < std::size(kScaledCases); k += 3) {
            const std::string name = kScaledCases[k].name;
            CAPTURE(name);
            CheckFromTarget(kScaledCases[k], sources, 2, 2);
        }
    }
}

TEST_CASE("a scaled blit from a render target writes its maps again only when its spans change")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    ScaledSources sources;
    struct Step {
        const char* name;
        ScaledCase blit;
        long nWrites;
    };
    FirstBlitFromTarget(sources);
    const Step steps[] = {
        {"the zoom at width 641: both maps", {"", 0, 0, 640, 480, 1, 1, 639, 479}, 2},
        {"held", {"", 0, 0, 640, 480, 1, 1, 639, 479}, 0},
        {"moved across: the column map", {"", 0, 0, 640, 480, 0, 1, 639, 479}, 1},
        {"moved down: the row map", {"", 0, 0, 640, 480, 0, 0, 639, 479}, 1},
        {"the zoom at width 1280: both maps", {"", 0, 0, 640, 480, 160, 120, 320, 240}, 2},
        {"held again", {"", 0, 0, 640, 480, 160, 120, 320, 240}, 0},
        {"mirrored across: the column map", {"", 0, 0, 640, 480, 480, 120, -320, 240}, 1},
    };
    for (const Step& step : steps) {
        const std::string name = step.name;
        CAPTURE(name);
        const long before = D3DScaledMapWrites();
        CheckFromTarget(step.blit, sources, 1, 1);
        CHECK(D3DScaledMapWrites() - before == step.nWrites);
    }
}

TEST_CASE("a device without version 2 pixel shaders draws a scaled blit from a render target in two passes, with "
          "the same dots")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    // What such a device reports; the gather's shader is asked for on the first scaled blit.
    g_DD.lpDTCon->caps.PixelShaderVersion = D3DPS_VERSION(1, 4);
    ScaledSources sources;
    const long maps = D3DScaledMapWrites();
    for (const ScaledCase& c : kScaledCases) {
        const std::string name = c.name;
        CAPTURE(name);
        // A pass of columns and one of rows, each a quad per source dot shown.
        CheckFromTarget(c, sources, 2, std::min(c.w, std::abs(c.sw)) + std::min(c.h, std::abs(c.sh)));
    }
    CHECK(D3DScaledMapWrites() == maps);
    // The work target holds no more than the screen.
    int workWidth = 0, workHeight = 0;
    D3DScaledBlitWorkSize(workWidth, workHeight);
    CHECK(workWidth * workHeight > 0);
    CHECK(workWidth * workHeight <= 640 * 480);
}

TEST_CASE("a scaled blit from a render target in an open batch shows the queued draws into its source, under the "
          "queued draws after it")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    DDSURFACEDATA target;
    REQUIRE(DDCreateSurface(&target, 64, 64, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    DDFillSurfaceRGB(&target, 0xFFFF0000);
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000);
    DDBeginBatch(0);
    DDFillRectRGB(&target, 0, 0, 32, 64, 0xFF00FF00);        // queued: the left half green
    DDBltEx(&BackBuffer, 0, 0, 128, 128, &target, 0, 0, 64, 64, 0); // drawn at once
    DDFillRectRGB(&BackBuffer, 100, 0, 28, 128, 0xFF0000FF); // queued after it: blue over the right
    DDFlushBatch();
    CHECK(At(10, 10) == 0x00FF00);
    CHECK(At(80, 10) == 0xFF0000);
    CHECK(At(110, 10) == 0x0000FF);
    DDReleaseSurface(&target);
}

TEST_CASE("a scaled blit from a render target draws on the device again after a reset")
{
    struct ProbeReset {
        ~ProbeReset() { SetCooperativeLevelProbe(nullptr); }
    } probe;
    DisplayTest t;
    REQUIRE(t.Init(1));
    DDSURFACEDATA target;
    REQUIRE(DDCreateSurface(&target, 16, 16, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    const ScaledCase twice = {"twice the size", 0, 0, 32, 32, 0, 0, 16, 16};
    DDFillSurfaceRGB(&target, 0xFFFF0000);
    DeviceScreen(twice, &target);
    CHECK(At(31, 31) == 0xFF0000);
    SetCooperativeLevelProbe([] { return D3DERR_DEVICENOTRESET; });
    REQUIRE(DDRestoreSurface() == 1);
    DDFillSurfaceRGB(&target, 0xFF00FF00);
    const long maps = D3DScaledMapWrites();
    DeviceCost cost;
    DeviceScreen(twice, &target, &cost);
    CHECK(cost.nLocks == 0);
    CHECK(cost.nDraws <= 2);
    CHECK(D3DScaledMapWrites() == maps); // the maps outlive the reset
    CHECK(At(0, 0) == 0x00FF00);
    CHECK(At(31, 31) == 0x00FF00);
    CHECK(At(32, 32) == 0);
    DDReleaseSurface(&target);
}
#endif
