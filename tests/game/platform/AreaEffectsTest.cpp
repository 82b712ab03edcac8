// Blur and mosaic through locked surfaces on every back end, with screenshots.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/AreaEffects.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/GeometricBlits.h"
#include "tests/support/AllocationMeter.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <new>
#include <string>

namespace {

// A 64x64 picture: red stripes 8 pixels wide on blue, and a magenta (transparent) corner.
void WritePicture(const char* path)
{
    WriteBmp24(path, 64, 64, [](int x, int y) {
        if (x < 8 && y < 8)
            return 0xFF00FFu;
        return (x / 8) % 2 ? 0xFF0000u : 0x0000FFu;
    });
}

uint32_t Rgb(int x, int y) { return ReadPixel(&BackBuffer, x, y) & 0xFFFFFF; }

void BlurAndMosaicOn(TestBackEnd kind, DisplayTest&)
{
    DDSetTransmit(255, 0, 255);
    WritePicture("picture.bmp");
    DDSURFACEDATA picture;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "picture.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF303030);
    DDBlt(&BackBuffer, 20, 20, 64, 64, &picture, 0, 0, 1);
    CHECK(DDBlur(&BackBuffer, 100, 20, 64, 64, 4, 4, &picture, 0, 0, 1) == 1);
    CHECK(DDMosaic(&BackBuffer, 180, 20, 64, 64, 16, &picture, 0, 0, 1) == 1);
    CHECK(DDMosaic(&BackBuffer, 260, 20, 64, 64, 5, &picture, 0, 0, 0) == 1);

    CHECK(Rgb(100 + 12, 30) == 0xFF0000);    // inside a stripe the blur keeps the colour
    CHECK(Rgb(100 + 16, 30) == 0x7F007F);    // across an edge it mixes (2rx = 8 columns)
    CHECK(Rgb(102, 22) == 0x303030);         // transparent corner untouched
    CHECK(Rgb(180 + 20, 40) == 0x7F007F);    // a 16-pixel cell over two stripes
    CHECK(Rgb(180 + 2, 22) == 0xAA0055);     // the transparent corner is left out of the average
    CHECK(Rgb(180 + 2, 22 + 16) == 0x7F007F);
    SaveScreenshot("effects_blur_mosaic", kind);

    CHECK(DDBlur(&BackBuffer, 0, 0, 8, 8, 0, 2, &picture, 0, 0, 0) == 1); // a radius of 0 draws nothing
    DDReleaseSurface(&picture);
    DDSURFACEDATA none;
    CHECK(DDMosaic(&BackBuffer, 0, 0, 8, 8, 2, &none, 0, 0, 0) == 0); // a failed lock
}

} // namespace

TEST_CASE("blur and mosaic onto the back buffer of every back end")
{
    OnEachStartedBackEnd(DrawingBackEnds(), BlurAndMosaicOn);
}

TEST_CASE("memory back end at 8 bits: the blur draws nothing and says so, the mosaic samples indices")
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory, 8));
    g_DD.dwColorKey = 7;
    DDSURFACEDATA src;
    REQUIRE(DDCreateSurface(&src, 4, 4, 0, 1, 0, 0, 0));
    DDFillRectRGB(&src, 0, 0, 2, 4, 3);
    DDFillRectRGB(&src, 2, 0, 2, 4, 7);
    DDFillSurfaceRGB(&BackBuffer, 1);
    CHECK(DDBlur(&BackBuffer, 0, 0, 4, 4, 1, 1, &src, 0, 0, 1) == 1);
    CHECK(t.Trace().find("8ビットぼかしは不可能！") != std::string::npos);
    CHECK(ReadPixel(&BackBuffer, 0, 0) == 1);
    CHECK(DDMosaic(&BackBuffer, 0, 0, 4, 4, 2, &src, 0, 0, 1) == 1);
    CHECK(ReadPixel(&BackBuffer, 1, 1) == 3); // the cell's top-left index
    CHECK(ReadPixel(&BackBuffer, 3, 3) == 1); // a transparent top-left index leaves the cell
    DDReleaseSurface(&src);
}

#ifdef _WIN32
namespace {

// The pixels of a 64 × 64 render target, read by a lock.
std::vector<uint32_t> TargetPixels(DDSURFACEDATA* lpTarget)
{
    std::vector<uint32_t> pixels;
    cSurfaceLock lock;
    REQUIRE(lock.Lock(lpTarget, 32, true));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            pixels.push_back(*reinterpret_cast<const uint32_t*>(lock.PixelAt(x, y)));
    return pixels;
}

// A 64 × 64 render target read twice between draws that mix the device and locks: a fill, a
// mosaic (a lock), a clear in the transparent colour and an opaque fill (which a kept copy takes
// in as well), a mosaic over part of them, the first read; then a blit on the device (which no
// copy follows), a last mosaic and the second read. bKeepCopies: locks may use the target's
// current copy instead of reading the device.
std::vector<uint32_t> RenderTargetAfterDraws(bool bKeepCopies)
{
    D3DKeepRenderTargetCopies(bKeepCopies);
    DDSURFACEDATA target, picture;
    REQUIRE(DDCreateSurface(&target, 64, 64, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    REQUIRE(DDCreateSurfaceFromFile(&picture, "picture.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    DDFillRectRGB(&target, 0, 0, 64, 64, 0xFF203040);
    CHECK(DDMosaic(&target, 0, 0, 32, 32, 4, &picture, 0, 0, 1) == 1);
    DDFillRectRGB(&target, 8, 8, 24, 24, 0);
    DDFillRectRGB(&target, 40, 0, 24, 24, 0xFF806040);
    CHECK(DDMosaic(&target, 20, 20, 30, 30, 8, &picture, 8, 8, 1) == 1);
    std::vector<uint32_t> pixels = TargetPixels(&target);
    DDBlt(&target, 20, 20, 32, 32, &picture, 16, 0, 0);
    CHECK(DDMosaic(&target, 30, 30, 30, 30, 6, &picture, 0, 0, 1) == 1);
    const std::vector<uint32_t> last = TargetPixels(&target);
    pixels.insert(pixels.end(), last.begin(), last.end());
    DDReleaseSurface(&picture);
    DDReleaseSurface(&target);
    D3DKeepRenderTargetCopies(true);
    return pixels;
}

} // namespace

TEST_CASE("Direct3D: a lock of a render target sees every fill and draw since the last, its copy kept or read")
{
    DisplayTest t;
    if (!t.Start(TestBackEnd::D3D9))
        return;
    DDSetTransmit(255, 0, 255);
    WritePicture("picture.bmp");
    const std::vector<uint32_t> kept = RenderTargetAfterDraws(true);
    const std::vector<uint32_t> read = RenderTargetAfterDraws(false);
    REQUIRE(kept.size() == 2u * 64u * 64u);
    CHECK(kept == read);
    CHECK(kept[2 * 64 + 60] == 0xFF806040u); // the opaque fill, drawn over by nothing later
    CHECK(kept[10 * 64 + 10] == 0u);         // the clear, in the transparent colour
}

namespace {

constexpr int kLargeWidth = 512, kLargeHeight = 400;
// At most this many device draws for one mosaic or blur of any size up to the screen's.
constexpr long kFewDraws = 2;

// Mosaics of cells 1, 2 and 7 and blurs of radii 1 × 1 and 3 × 2.
struct LargeEffect {
    int nCell;
    int nRadiusX, nRadiusY;
};
const LargeEffect kLargeEffects[] = {{1, 0, 0}, {2, 0, 0}, {7, 0, 0}, {0, 1, 1}, {0, 3, 2}};

// Each of kLargeEffects over the whole of a 512 × 400 picture (stripes, a transparent corner) on a
// grey destination, twice: from the loaded picture onto the back buffer, and from a system-memory
// work surface into a render-target work surface (the route of tinted characters under Direct3D).
// The destination's pixels after each; under Direct3D the device draws of each in `draws`.
std::vector<uint8_t> LargeEffectsOn(std::vector<long>& draws)
{
    DDSetTransmit(255, 0, 255);
    WriteBmp24("large.bmp", kLargeWidth, kLargeHeight, [](int x, int y) {
        if (x < 8 && y < 8)
            return 0xFF00FFu;
        return (x / 8) % 2 ? 0xFF0000u : (y / 16) % 2 ? 0x00C000u : 0x0000FFu;
    });
    DDSURFACEDATA picture, system, target;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "large.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurface(&system, 640, 480, 1, 0, DTMEMORYTYPE_SYSTEM, 0, 0));
    REQUIRE(DDCreateSurface(&target, 640, 480, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    DDBlt(&system, 0, 0, kLargeWidth, kLargeHeight, &picture, 0, 0, 0);
    std::vector<uint8_t> pixels;
    const struct {
        DDSURFACEDATA* lpDst;
        DDSURFACEDATA* lpSrc;
    } routes[] = {{&BackBuffer, &picture}, {&target, &system}};
    for (const auto& route : routes) {
        for (const LargeEffect& effect : kLargeEffects) {
            DDFillRectRGB(route.lpDst, 0, 0, 640, 480, 0xFF303030);
            const long before = D3DDeviceDraws();
            if (effect.nCell)
                CHECK(DDMosaic(route.lpDst, 0, 0, kLargeWidth, kLargeHeight, effect.nCell, route.lpSrc, 0, 0, 1) == 1);
            else
                CHECK(DDBlur(route.lpDst, 0, 0, kLargeWidth, kLargeHeight, effect.nRadiusX, effect.nRadiusY,
                             route.lpSrc, 0, 0, 1) == 1);
            draws.push_back(D3DDeviceDraws() - before);
            const std::vector<uint8_t> rgb = SurfaceRGB(route.lpDst, kLargeWidth, kLargeHeight);
            pixels.insert(pixels.end(), rgb.begin(), rgb.end());
        }
    }
    DDReleaseSurface(&target);
    DDReleaseSurface(&system);
    DDReleaseSurface(&picture);
    return pixels;
}

} // namespace

TEST_CASE("Direct3D: a mosaic or blur as large as a giant character takes a few draws and shows the memory back "
          "end's dots")
{
    std::vector<long> draws;
    std::vector<uint8_t> memory, device;
    {
        DisplayTest t;
        REQUIRE(t.Start(TestBackEnd::Memory));
        memory = LargeEffectsOn(draws);
    }
    DisplayTest t;
    if (!t.Start(TestBackEnd::D3D9))
        return;
    draws.clear();
    device = LargeEffectsOn(draws);
    REQUIRE(device.size() == memory.size());
    const auto differ = std::mismatch(device.begin(), device.end(), memory.begin());
    const size_t dot = static_cast<size_t>(differ.first - device.begin()) / 3;
    CHECK_MESSAGE(differ.first == device.end(), "first differing dot: effect " << dot / (kLargeWidth * kLargeHeight)
                                                 << ", (" << dot % kLargeWidth << ", "
                                                 << dot / kLargeWidth % kLargeHeight << ")");
    REQUIRE(draws.size() == 2 * std::size(kLargeEffects));
    for (size_t i = 0; i < draws.size(); ++i) {
        CAPTURE(i);
        CHECK(draws[i] >= 1);
        CHECK(draws[i] <= kFewDraws);
    }
}

TEST_CASE("Direct3D: a mosaic from a loaded picture sees a change made through a lock since its last read")
{
    DisplayTest t;
    if (!t.Start(TestBackEnd::D3D9))
        return;
    DDSetTransmit(255, 0, 255);
    WritePicture("picture.bmp");
    DDSURFACEDATA picture;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "picture.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF303030);
    CHECK(DDMosaic(&BackBuffer, 0, 0, 64, 64, 16, &picture, 0, 0, 1) == 1);
    CHECK(Rgb(20, 20) == 0x7F007F); // a 16-pixel cell over a blue and a red stripe
    DDFillRectRGB(&picture, 16, 16, 16, 16, 0xFF00FF00);
    CHECK(DDMosaic(&BackBuffer, 0, 0, 64, 64, 16, &picture, 0, 0, 1) == 1);
    CHECK(Rgb(20, 20) == 0x00FF00);
    CHECK(Rgb(40, 20) == 0x7F007F);
    DDReleaseSurface(&picture);
}

namespace {

// A filter of the 64 × 64 picture drawn with its top-left at (x, y) of a target.
struct TintedFilter {
    const char* name;
    std::function<void(DDSURFACEDATA* target, int x, int y, DDSURFACEDATA* picture)> draw;
};

const TintedFilter kTintedFilters[] = {
    {"blur", [](DDSURFACEDATA* target, int x, int y, DDSURFACEDATA* picture) {
         CHECK(DDBlur(target, x, y, 64, 64, 3, 3, picture, 0, 0, 1) == 1);
     }},
    {"mosaic", [](DDSURFACEDATA* target, int x, int y, DDSURFACEDATA* picture) {
         CHECK(DDMosaic(target, x, y, 64, 64, 8, picture, 0, 0, 1) == 1);
     }},
    {"lens", [](DDSURFACEDATA* target, int x, int y, DDSURFACEDATA* picture) {
         CHECK(DDBltLens(target, x + 32, y + 32, 28, 20, picture, 32, 32, 1, 0) == 1);
     }},
};

// The invincibility tints' operations: added and subtracted colours, and a modulating one.
const DDCOLORBLOCK kTints[] = {{0xFF605040, D3DTOP_ADD}, {0xFF304050, D3DTOP_SUBTRACT}, {0xFF80C040, D3DTOP_MODULATE}};

// Dots of the 64 × 64 square at (x, y) of the screen that differ from those at (rx, ry).
int DifferingDots(int x, int y, int rx, int ry)
{
    int differ = 0;
    for (int r = 0; r < 64; ++r)
        for (int c = 0; c < 64; ++c)
            differ += Rgb(x + c, y + r) != Rgb(rx + c, ry + r);
    return differ;
}

} // namespace

TEST_CASE("Direct3D: a blur, mosaic or lens drawn straight onto the screen under a tint shows what the filter drawn "
          "into a cleared work target and copied with the tint shows, new dots and kept ones, queued or not")
{
    DisplayTest t;
    if (!t.Start(TestBackEnd::D3D9))
        return;
    DDSetTransmit(255, 0, 255);
    WritePicture("picture.bmp");
    DDSURFACEDATA picture, work;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "picture.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurface(&work, 64, 64, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    for (const TintedFilter& filter : kTintedFilters) {
        for (const DDCOLORBLOCK& tint : kTints) {
            for (bool bQueued : {false, true}) {
                const std::string name = filter.name;
                CAPTURE(name);
                CAPTURE(tint.nColorOp);
                CAPTURE(bQueued);
                D3DReleaseKeptDots();
                DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF303030);
                // The same dots three times: written as new dots, then kept, then drawn from the kept texture.
                if (bQueued)
                    DDBeginBatch(0);
                for (int time = 0; time < 3; ++time) {
                    DDSetDrawColor(tint.dwColor);
                    DDSetColorOp(tint.nColorOp);
                    filter.draw(&BackBuffer, 80 * time, 0, &picture);
                    DDResetDrawColor();
                    DDResetColorOp();
                }
                if (bQueued)
                    DDFlushBatch();
                DDFillRectRGB(&work, 0, 0, 64, 64, 0);
                filter.draw(&work, 0, 0, &picture);
                DDBltColored(&BackBuffer, 0, 100, 64, 64, &work, 0, 0, 1, tint);
                CHECK(DifferingDots(0, 100, 0, 200) > 64); // the tinted filter shows on the background
                for (int time = 0; time < 3; ++time) {
                    CAPTURE(time);
                    CHECK(DifferingDots(80 * time, 0, 0, 100) == 0);
                }
            }
        }
    }
    DDReleaseSurface(&work);
    DDReleaseSurface(&picture);
}

namespace {

// A filter with one of two strengths (0 or 1) of the 64 × 64 picture drawn at (x, y) of a target.
struct KeptFilter {
    const char* name;
    std::function<void(DDSURFACEDATA* target, int x, int y, DDSURFACEDATA* picture, int strength)> draw;
};

const KeptFilter kKeptFilters[] = {
    {"blur", [](DDSURFACEDATA* target, int x, int y, DDSURFACEDATA* picture, int strength) {
         CHECK(DDBlur(target, x, y, 64, 64, 3 - strength, 3, picture, 0, 0, 1) == 1);
     }},
    {"mosaic", [](DDSURFACEDATA* target, int x, int y, DDSURFACEDATA* picture, int strength) {
         CHECK(DDMosaic(target, x, y, 64, 64, 8 + 4 * strength, picture, 0, 0, 1) == 1);
     }},
    {"lens", [](DDSURFACEDATA* target, int x, int y, DDSURFACEDATA* picture, int strength) {
         CHECK(DDBltLens(target, x + 32, y + 32, 28, 20 - 8 * strength, picture, 32, 32, 1, 0) == 1);
     }},
};

} // namespace

TEST_CASE("Direct3D: a blur, mosaic or lens drawn again shows its source's dots as they are now and its own strength, "
          "tinted or not")
{
    DisplayTest t;
    if (!t.Start(TestBackEnd::D3D9))
        return;
    DDSetTransmit(255, 0, 255);
    WritePicture("picture.bmp");
    const DDCOLORBLOCK plain = {0xFFFFFFFF, D3DTOP_MODULATE}, added = {0xFF605040, D3DTOP_ADD};
    // Pictures in system memory (as the characters' copies the filters read) and textures the
    // device only draws from (as the kept scaled cells).
    for (int memory : {DTMEMORYTYPE_SYSTEM, DTMEMORYTYPE_VIDEO_NORT}) {
        for (const KeptFilter& filter : kKeptFilters) {
            for (const DDCOLORBLOCK& tint : {plain, added}) {
                const std::string name = filter.name;
                CAPTURE(memory);
                CAPTURE(name);
                CAPTURE(tint.nColorOp);
                // The picture drawn from, and a copy of it loaded apart, whose dots nothing drew
                // from before.
                DDSURFACEDATA picture, copy;
                REQUIRE(DDCreateSurfaceFromFile(&picture, "picture.bmp", 1, 32, 0, memory, 0, 0, 0, 0, 0) == 0);
                REQUIRE(DDCreateSurfaceFromFile(&copy, "picture.bmp", 1, 32, 0, memory, 0, 0, 0, 0, 0) == 0);
                DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF303030);
                const auto draw = [&](int x, int y, DDSURFACEDATA* from, int strength) {
                    DDSetDrawColor(tint.dwColor);
                    DDSetColorOp(tint.nColorOp);
                    filter.draw(&BackBuffer, x, y, from, strength);
                    DDResetDrawColor();
                    DDResetColorOp();
                };
                for (int time = 0; time < 2; ++time)
                    draw(0, 0, &picture, 0);
                // A green square written into both pictures through a lock.
                DDFillRectRGB(&picture, 16, 16, 24, 24, 0xFF00FF00);
                DDFillRectRGB(&copy, 16, 16, 24, 24, 0xFF00FF00);
                draw(80, 0, &picture, 0);
                draw(160, 0, &picture, 1);
                draw(80, 100, &copy, 0);
                draw(160, 100, &copy, 1);
                CHECK(DifferingDots(0, 0, 80, 0) > 0);     // the change shows
                CHECK(DifferingDots(80, 0, 160, 0) > 0);   // the other strength shows
                CHECK(DifferingDots(80, 0, 80, 100) == 0); // as drawn from dots never drawn from before
                CHECK(DifferingDots(160, 0, 160, 100) == 0);
                DDReleaseSurface(&copy);
                DDReleaseSurface(&picture);
            }
        }
    }
}

namespace {

// A mosaic or blur far larger than the screen (a giant character's), read from a picture laid over
// the screen: its 4000 × 3000 rectangle starts at (−1500, −1200) of the screen and of the source.
constexpr int kGiantX = -1500, kGiantY = -1200, kGiantWidth = 4000, kGiantHeight = 3000;
// What one of them may allocate: the running sums of a blur over the screen (four numbers a dot),
// its picture and the part of it that shows, in 32-bit dots of the screen.
constexpr size_t kGiantEffectBytes = 7 * 640 * 480 * 4;

struct GiantEffectRun {
    std::vector<uint8_t> rgb; // the screen after each effect
    std::vector<size_t> peaks;
    std::vector<bool> outOfMemory; // it asked more than kGiantEffectBytes at once
};

// Each of kLargeEffects over the giant rectangle onto the back buffer, from a keyed picture in
// system memory (whose computed dots are kept) and from a render target (a screen copy's, drawn
// as cells where it can).
GiantEffectRun GiantEffectsOn()
{
    DDSetTransmit(255, 0, 255);
    WriteBmp24("screen.bmp", 640, 480, [](int x, int y) {
        if (x < 40 && y < 40)
            return 0xFF00FFu;
        return (x / 8) % 2 ? 0xFF0000u ^ static_cast<uint32_t>(y) : (y / 16) % 2 ? 0x00C000u : 0x0000FFu;
    });
    DDSURFACEDATA picture, target;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "screen.bmp", 1, 32, 0, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurface(&target, 640, 480, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    DDBlt(&target, 0, 0, 640, 480, &picture, 0, 0, 0);
    GiantEffectRun run;
    for (DDSURFACEDATA* source : {&picture, &target}) {
        for (const LargeEffect& effect : kLargeEffects) {
            DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF303030);
            bool bOutOfMemory = false;
            {
                cAllocationMeter meter(kGiantEffectBytes);
                try {
                    if (effect.nCell)
                        CHECK(DDMosaic(&BackBuffer, kGiantX, kGiantY, kGiantWidth, kGiantHeight, effect.nCell, source,
                                       kGiantX, kGiantY, 1) == 1);
                    else
                        CHECK(DDBlur(&BackBuffer, kGiantX, kGiantY, kGiantWidth, kGiantHeight, effect.nRadiusX,
                                     effect.nRadiusY, source, kGiantX, kGiantY, 1) == 1);
                } catch (const std::bad_alloc&) {
                    bOutOfMemory = true;
                }
                run.peaks.push_back(meter.Peak());
            }
            run.outOfMemory.push_back(bOutOfMemory);
            const std::vector<uint8_t> rgb = SurfaceRGB(&BackBuffer, 640, 480);
            run.rgb.insert(run.rgb.end(), rgb.begin(), rgb.end());
        }
    }
    DDReleaseSurface(&target);
    DDReleaseSurface(&picture);
    return run;
}

} // namespace

TEST_CASE("Direct3D: a mosaic or blur far larger than the screen shows the memory display's dots and allocates a "
          "few screens at most")
{
    GiantEffectRun memory, device;
    {
        DisplayTest t;
        REQUIRE(t.Start(TestBackEnd::Memory));
        memory = GiantEffectsOn();
    }
    DisplayTest t;
    if (!t.Start(TestBackEnd::D3D9))
        return;
    device = GiantEffectsOn();
    const size_t screen = 640 * 480 * 3, effects = 2 * std::size(kLargeEffects);
    REQUIRE(memory.rgb.size() == effects * screen);
    REQUIRE(device.rgb.size() == memory.rgb.size());
    for (size_t i = 0; i < effects; ++i) {
        const LargeEffect& effect = kLargeEffects[i % std::size(kLargeEffects)];
        const bool bFromTarget = i >= std::size(kLargeEffects);
        CAPTURE(bFromTarget);
        CAPTURE(effect.nCell);
        CAPTURE(effect.nRadiusX);
        for (const GiantEffectRun* run : {&memory, &device}) {
            CHECK_FALSE(run->outOfMemory[i]);
            CHECK(run->peaks[i] <= kGiantEffectBytes);
        }
        CheckSameScreen(memory.rgb, device.rgb, i);
    }
}

TEST_CASE("Direct3D: the pictures kept from blurs take at most 8 MB in all, however many hold no dot")
{
    DisplayTest t;
    if (!t.Start(TestBackEnd::D3D9))
        return;
    DDSetTransmit(255, 0, 255);
    // A picture all transparent in system memory: each blur of it is kept, and holds no dot.
    WriteBmp24("clear.bmp", 16, 16, [](int, int) { return 0xFF00FFu; });
    DDSURFACEDATA clear;
    REQUIRE(DDCreateSurfaceFromFile(&clear, "clear.bmp", 1, 32, 0, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0) == 0);
    constexpr size_t kRoom = 8u << 20;
    cAllocationMeter meter(4 * kRoom);
    int drawn = 0;
    for (int rx = 1; rx <= 400; ++rx)
        for (int ry = 1; ry <= 400; ++ry)
            drawn += DDBlur(&BackBuffer, 0, 0, 16, 16, rx, ry, &clear, 0, 0, 1);
    CHECK(drawn == 400 * 400);
    CHECK(meter.Refused() == 0);
    CHECK(meter.Held() <= kRoom);
    DDReleaseSurface(&clear);
}
#endif
