// Rotated, lens and circle blits on every back end, with screenshots.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/Display.h"
#include "game/platform/GeometricBlits.h"
#include "game/platform/LostDevice.h"
#include "tests/support/AllocationMeter.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <new>
#include <string>

namespace {

// 40x40: left half red, right half blue, top 4 rows green.
void GeometricBlitsWritePicture(const char* path)
{
    WriteBmp24(path, 40, 40, [](int x, int y) { return y < 4 ? 0x00FF00u : x < 20 ? 0xFF0000u : 0x0000FFu; });
}

uint32_t GeometricBlitsRgb(int x, int y) { return ReadPixel(&BackBuffer, x, y) & 0xFFFFFF; }

void DrawAndCheck(DDSURFACEDATA& picture)
{
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF202020);
    CHECK(DDBltRotate(&BackBuffer, 60, 60, 40, 40, 20, 20, 0, &picture, 0, 0, 0) == 1);
    CHECK(DDBltRotate(&BackBuffer, 160, 60, 40, 40, 20, 20, 90, &picture, 0, 0, 0) == 1);
    CHECK(DDBltRotate(&BackBuffer, 260, 60, 40, 40, 20, 20, 30, &picture, 0, 0, 0) == 1);
    CHECK(DDBltLens(&BackBuffer, 360, 60, 20, 12, &picture, 20, 20, 0, 0) == 1);
    CHECK(DDBltLens(&BackBuffer, 360, 60, 3, 5, &picture, 20, 20, 0, 0) == 0); // too weak
    DDBltCircle(&BackBuffer, 460, 60, 20, 20, 18, 1, &picture, 20, 20, 0);

    CHECK(GeometricBlitsRgb(60 - 15, 60 + 5) == 0xFF0000); // unturned: red left of the pivot
    CHECK(GeometricBlitsRgb(60 + 15, 60 + 5) == 0x0000FF);
    CHECK(GeometricBlitsRgb(60 - 5, 60 - 18) == 0x00FF00);
    CHECK(GeometricBlitsRgb(160 + 18, 60 - 5) == 0x00FF00); // turned clockwise: the green top is now on the right
    CHECK(GeometricBlitsRgb(160 - 5, 60 - 15) == 0xFF0000); // red left half now on top
    CHECK(GeometricBlitsRgb(360, 60) == 0x0000FF);          // lens centre shows the source centre
    CHECK(GeometricBlitsRgb(360 - 20, 60 - 20) == 0x202020);
    CHECK(GeometricBlitsRgb(460 - 10, 60) == 0xFF0000);     // inside the circle
    CHECK(GeometricBlitsRgb(460 - 17, 60 - 17) == 0x202020); // outside it
}

void RotateLensCircleOn(TestBackEnd kind, DisplayTest&)
{
    DDSetTransmit(255, 0, 255);
    GeometricBlitsWritePicture("picture.bmp");
    DDSURFACEDATA picture;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "picture.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    DrawAndCheck(picture);
    SaveScreenshot("geometric", kind);
    DDReleaseSurface(&picture);
}

void RotateKeyedOn(TestBackEnd, DisplayTest&)
{
    DDSetTransmit(255, 0, 255);
    WriteBmp24("key.bmp", 4, 4, [](int x, int) { return x < 2 ? 0xFF00FFu : 0x00FF00u; });
    DDSURFACEDATA picture;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "key.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    DDFillRectRGB(&BackBuffer, 0, 0, 16, 16, 0x202020);
    CHECK(DDBltRotate(&BackBuffer, 2, 2, 4, 4, 2, 2, 0, &picture, 0, 0, 1) == 1);
    CHECK(GeometricBlitsRgb(0, 0) == 0x202020);
    CHECK(GeometricBlitsRgb(2, 0) == 0x00FF00);
    CHECK(DDBltRotate(&BackBuffer, 2, 2, 4, 4, 2, 2, 0, &picture, 0, 0, 0) == 1);
    CHECK(GeometricBlitsRgb(0, 0) == 0xFF00FF);
    CHECK(DDBltRotate(&BackBuffer, 2, 2, 4, 4, 2, 2, 0, nullptr, 0, 0, 0) == 0);
    DDReleaseSurface(&picture);
}

} // namespace

TEST_CASE("rotated, lens and circle blits onto the back buffer of every back end")
{
    OnEachStartedBackEnd(DrawingBackEnds(), RotateLensCircleOn);
}

TEST_CASE("the DirectDraw forms: a rotation skips the colour key only when asked, a missing surface fails")
{
    OnEachStartedBackEnd(DirectDrawFormBackEnds(), RotateKeyedOn);
}

#ifdef _WIN32
TEST_CASE("Direct3D: rotation into a system-memory texture, a lens clearing its square")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    GeometricBlitsWritePicture("picture.bmp");
    DDSURFACEDATA picture, system, target;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "picture.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    // Pixel path: into a system-memory texture, exact at 90 degrees.
    REQUIRE(DDCreateSurface(&system, 40, 40, 0, 0, DTMEMORYTYPE_SYSTEM, 0, 0));
    CHECK(DDBltRotate(&system, 20, 20, 40, 40, 20, 20, 90, &picture, 0, 0, 0) == 1);
    CHECK((ReadPixel(&system, 38, 5) & 0xFFFFFF) == 0x00FF00);
    CHECK((ReadPixel(&system, 5, 5) & 0xFFFFFF) == 0xFF0000);
    DDReleaseSurface(&system);
    // Lens clearing its square in a work texture.
    REQUIRE(DDCreateSurface(&target, 64, 64, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    CHECK(DDBltLens(&target, 32, 32, 20, 12, &picture, 20, 20, 0, 1) == 1);
    CHECK(ReadPixel(&target, 13, 13) == 0);
    CHECK(ReadPixel(&target, 0, 0) == g_DD.lpDTCon->dwKeyColor_32);
    DDReleaseSurface(&target);
    CHECK(DDBltRotate(&BackBuffer, 2, 2, 4, 4, 2, 2, 0, nullptr, 0, 0, 0) == 1); // a missing surface: 1
    DDReleaseSurface(&picture);
}

TEST_CASE("Direct3D: a lens drawn without a lock of its target shows the dots of the locked lens and leaves the rest")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    // The picture's top-left quarter transparent, so that the disc holds dots it must not draw.
    WriteBmp24("keyed.bmp", 40, 40, [](int x, int y) {
        return x < 20 && y < 20 ? 0xFF00FFu : y < 4 ? 0x00FF00u : x < 20 ? 0xFF0000u : 0x0000FFu;
    });
    DDSURFACEDATA picture, kept, cleared;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "keyed.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurface(&kept, 64, 64, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    REQUIRE(DDCreateSurface(&cleared, 64, 64, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    constexpr uint32_t grey = 0xFF404040;
    for (DDSURFACEDATA* target : {&kept, &cleared})
        DDFillRectRGB(target, 0, 0, 64, 64, grey);
    // The source's centre lies off centre, so that the disc also reads outside the picture.
    CHECK(DDBltLens(&kept, 30, 34, 22, 9, &picture, 12, 30, 1, 0) == 1);
    CHECK(DDBltLens(&cleared, 30, 34, 22, 9, &picture, 12, 30, 1, 1) == 1);
    int drawn = 0, left = 0, wrong = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const uint32_t lens = ReadPixel(&cleared, x, y);
            const bool inSquare = x >= 30 - 22 && x <= 30 + 22 && y >= 34 - 22 && y <= 34 + 22;
            const uint32_t expected = inSquare && lens != 0 ? lens : grey;
            drawn += inSquare && lens != 0;
            left += expected == grey;
            wrong += ReadPixel(&kept, x, y) != expected;
        }
    CHECK(wrong == 0);
    CHECK(drawn > 500);
    CHECK(left > 1000);
    for (DDSURFACEDATA* sd : {&picture, &kept, &cleared})
        DDReleaseSurface(sd);
}
#endif

#ifdef _WIN32
namespace {

// Where lenses as large as the screen lens's are drawn, and what they read.
enum BigLensSource {
    LENS_SCREEN_COPY, // the finished frame's copy, a 640 × 480 render target without a key
    LENS_CHARACTER,   // a 64 × 64 keyed picture in system memory (its computed pictures are kept)
    LENS_MIRRORED,    // a record standing for that picture mirrored per 32-dot cell
};

// nRadius 0: the screen lens's radius, from the centre to the screen's farthest corner (400 from
// the middle, 800 from a corner, more off the screen), with the source read around the centre.
struct BigLens {
    const char* name;
    int nSource;
    int x, y, nRadius, nDepth;
    int sx, sy;
};

const BigLens kBigLenses[] = {
    {"screen lens, middle, deepest", LENS_SCREEN_COPY, 320, 240, 0, 5, 0, 0},
    {"screen lens, middle, last depth of the run", LENS_SCREEN_COPY, 320, 240, 0, 29, 0, 0},
    {"screen lens, middle, first depth of the run", LENS_SCREEN_COPY, 320, 240, 0, 1500, 0, 0},
    {"screen lens, top-left corner", LENS_SCREEN_COPY, 0, 0, 0, 5, 0, 0},
    {"screen lens, bottom-right corner", LENS_SCREEN_COPY, 639, 479, 0, 29, 0, 0},
    {"screen lens, where a stage starts the hero", LENS_SCREEN_COPY, 100, 400, 0, 17, 0, 0},
    {"screen lens, near the top right", LENS_SCREEN_COPY, 560, 60, 0, 28, 0, 0},
    {"screen lens, centre off the left", LENS_SCREEN_COPY, -200, 240, 0, 29, 0, 0},
    {"screen lens, centre off the bottom", LENS_SCREEN_COPY, 320, 700, 0, 5, 0, 0},
    {"screen lens, centre off a corner", LENS_SCREEN_COPY, 900, -300, 0, 12, 0, 0},
    {"screen lens, centre far off", LENS_SCREEN_COPY, -1000, -1000, 0, 5, 0, 0},
    // The screen lens's radii at the depths a run ends, holds and starts with, centre on and off.
    {"screen copy, radius 400, depth 5, on the screen", LENS_SCREEN_COPY, 250, 300, 400, 5, 0, 0},
    {"screen copy, radius 400, depth 28, on the screen", LENS_SCREEN_COPY, 250, 300, 400, 28, 0, 0},
    {"screen copy, radius 400, depth 1500, on the screen", LENS_SCREEN_COPY, 250, 300, 400, 1500, 0, 0},
    {"screen copy, radius 400, depth 5, off the screen", LENS_SCREEN_COPY, -130, 560, 400, 5, 0, 0},
    {"screen copy, radius 400, depth 28, off the screen", LENS_SCREEN_COPY, -130, 560, 400, 28, 0, 0},
    {"screen copy, radius 400, depth 1500, off the screen", LENS_SCREEN_COPY, -130, 560, 400, 1500, 0, 0},
    {"screen copy, radius 800, depth 5, on the screen", LENS_SCREEN_COPY, 600, 20, 800, 5, 0, 0},
    {"screen copy, radius 800, depth 28, on the screen", LENS_SCREEN_COPY, 600, 20, 800, 28, 0, 0},
    {"screen copy, radius 800, depth 1500, on the screen", LENS_SCREEN_COPY, 600, 20, 800, 1500, 0, 0},
    {"screen copy, radius 800, depth 5, off the screen", LENS_SCREEN_COPY, 700, -400, 800, 5, 0, 0},
    {"screen copy, radius 800, depth 28, off the screen", LENS_SCREEN_COPY, 700, -400, 800, 28, 0, 0},
    {"screen copy, radius 800, depth 1500, off the screen", LENS_SCREEN_COPY, 700, -400, 800, 1500, 0, 0},
    {"giant character, over the bottom right", LENS_CHARACTER, 600, 450, 300, 20, 32, 32},
    {"the same lens kept, over the top left", LENS_CHARACTER, 100, 100, 300, 20, 32, 32},
    {"the same lens kept, there again", LENS_CHARACTER, 100, 100, 300, 20, 32, 32},
    {"giant character, off the left", LENS_CHARACTER, -250, 240, 300, 9, 20, 40},
    {"giant mirrored character", LENS_MIRRORED, 320, 240, 200, 12, 48, 32},
};

// Every dot a 32-bit dot of its own, so that a lens reading the wrong one shows.
uint32_t ScreenDot(int x, int y)
{
    return static_cast<uint32_t>(x & 255) << 16 | static_cast<uint32_t>(y & 255) << 8 |
           static_cast<uint32_t>((x >> 8) << 6 | (y >> 8) << 4 | ((x + y) & 15));
}

int ScreenLensRadius(int x, int y)
{
    const int dx = std::max(x, 640 - x), dy = std::max(y, 480 - y);
    return static_cast<int>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

// What one lens may allocate: two screens of 32-bit dots (its picture, and the part of it that
// shows) and a little more.
constexpr size_t kLensBytes = 3 * 640 * 480 * 4;

struct BigLensRun {
    std::vector<uint8_t> rgb; // the screen after each lens
    std::vector<size_t> peaks, refused;
    std::vector<int> results;
    std::vector<bool> outOfMemory; // the lens asked more than kLensBytes at once
    std::vector<long> mapUploads;  // lens maps the device wrote for the lens
};

BYTE DrawBigLens(const BigLens& lens, DDSURFACEDATA* screenCopy, DDSURFACEDATA* character, DDSURFACEDATA* mirrored)
{
    if (lens.nSource == LENS_SCREEN_COPY) {
        // As the screen lens draws: under the alpha operation a screen effect draws its copy
        // opaque with (disabled), the copy under it, the lens over it.
        DDSetAlphaOp(kAlphaOpDisable);
        DDBlt(&BackBuffer, 0, 0, 640, 480, screenCopy, 0, 0, 0);
        const int r = lens.nRadius ? lens.nRadius : ScreenLensRadius(lens.x, lens.y);
        const BYTE result = DDBltLens(&BackBuffer, lens.x, lens.y, r, lens.nDepth, screenCopy, lens.x, lens.y, 0, 0);
        DDResetAlphaOp();
        return result;
    }
    DDSURFACEDATA* source = lens.nSource == LENS_CHARACTER ? character : mirrored;
    return DDBltLens(&BackBuffer, lens.x, lens.y, lens.nRadius, lens.nDepth, source, lens.sx, lens.sy, 1, 0);
}

// Each of kBigLenses on a grey screen of the display started, with what it allocated.
BigLensRun BigLensesOn(bool bD3D)
{
    DDSetTransmit(255, 0, 255);
    WriteBmp24("screen.bmp", 640, 480, ScreenDot);
    WriteBmp24("character.bmp", 64, 64, [](int x, int y) {
        return x < 24 && y < 24 ? 0xFF00FFu : ScreenDot(x * 7, y * 5);
    });
    DDSURFACEDATA picture, screenCopy, character, mirrored;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "screen.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurface(&screenCopy, 640, 480, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    DDBlt(&screenCopy, 0, 0, 640, 480, &picture, 0, 0, 0);
    REQUIRE(DDCreateSurfaceFromFile(&character, "character.bmp", 1, 32, 0, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0) == 0);
    // Under Direct3D the mirrored record stands for its base, as the image table links them; the
    // memory display holds its mirrored dots.
    REQUIRE(DDCreateSurfaceFromFile(&mirrored, "character.bmp", 1, 32, 0, DTMEMORYTYPE_SYSTEM, bD3D, 0, 32, 0, 0) ==
            0);
    if (bD3D)
        mirrored.lpMirror = &character;
    BigLensRun run;
    for (const BigLens& lens : kBigLenses) {
        DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF303030);
        BYTE result = 0;
        bool bOutOfMemory = false;
        const long uploads = D3DLensMapUploads();
        {
            cAllocationMeter meter(kLensBytes);
            try {
                result = DrawBigLens(lens, &screenCopy, &character, &mirrored);
            } catch (const std::bad_alloc&) {
                bOutOfMemory = true;
            }
            run.peaks.push_back(meter.Peak());
            run.refused.push_back(meter.Refused());
        }
        run.results.push_back(result);
        run.outOfMemory.push_back(bOutOfMemory);
        run.mapUploads.push_back(D3DLensMapUploads() - uploads);
        const std::vector<uint8_t> rgb = SurfaceRGB(&BackBuffer, 640, 480);
        run.rgb.insert(run.rgb.end(), rgb.begin(), rgb.end());
    }
    for (DDSURFACEDATA* sd : {&mirrored, &character, &screenCopy, &picture})
        DDReleaseSurface(sd);
    return run;
}

} // namespace

TEST_CASE("Direct3D: a lens as large as the screen lens, anywhere on or off the screen, shows the memory display's "
          "dots and allocates a few screens at most")
{
    BigLensRun memory, device;
    {
        DisplayTest t;
        REQUIRE(t.Start(TestBackEnd::Memory));
        memory = BigLensesOn(false);
    }
    DisplayTest t;
    if (!t.Start(TestBackEnd::D3D9))
        return;
    device = BigLensesOn(true);
    const size_t screen = 640 * 480 * 3;
    REQUIRE(memory.rgb.size() == std::size(kBigLenses) * screen);
    REQUIRE(device.rgb.size() == memory.rgb.size());
    for (size_t i = 0; i < std::size(kBigLenses); ++i) {
        const std::string name = kBigLenses[i].name;
        CAPTURE(name);
        CHECK(device.results[i] == 1);
        CHECK(memory.results[i] == 1);
        // The screen copy, a render target, is gathered on the device through a map of its own
        // (each lens differs from the one before); a picture in system memory is read in place.
        CHECK(device.mapUploads[i] == (kBigLenses[i].nSource == LENS_SCREEN_COPY ? 1 : 0));
        for (const BigLensRun* run : {&memory, &device}) {
            CHECK_FALSE(run->outOfMemory[i]);
            CHECK(run->refused[i] == 0);
            CHECK(run->peaks[i] <= kLensBytes);
        }
        CheckSameScreen(memory.rgb, device.rgb, i);
    }
}
#endif

#ifdef _WIN32
namespace {

// A screen lens held over frames whose screen copy changes (a band painted over it, further on each
// frame), then one frame a step deeper: the screen after each frame, and the lens maps the device
// wrote in each.
constexpr int kHeldFrames = 5;

struct HeldLensRun {
    std::vector<uint8_t> rgb;
    std::vector<long> mapUploads;
};

HeldLensRun HeldLensOn()
{
    WriteBmp24("screen.bmp", 640, 480, ScreenDot);
    DDSURFACEDATA picture, screenCopy;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "screen.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurface(&screenCopy, 640, 480, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    HeldLensRun run;
    for (int frame = 0; frame <= kHeldFrames; ++frame) {
        DDBlt(&screenCopy, 0, 0, 640, 480, &picture, 0, 0, 0);
        DDFillRectRGB(&screenCopy, 200 + 16 * frame, 150, 24, 180, 0xFF000000u | (0x3050F0u ^ frame * 0x111111u));
        DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF303030);
        const long uploads = D3DLensMapUploads();
        const BigLens lens = {"held", LENS_SCREEN_COPY, 300, 220, 400, frame < kHeldFrames ? 28 : 29, 0, 0};
        CHECK(DrawBigLens(lens, &screenCopy, nullptr, nullptr) == 1);
        run.mapUploads.push_back(D3DLensMapUploads() - uploads);
        const std::vector<uint8_t> rgb = SurfaceRGB(&BackBuffer, 640, 480);
        run.rgb.insert(run.rgb.end(), rgb.begin(), rgb.end());
        CHECK(DDPresent(60, 0, 0) == 1);
    }
    for (DDSURFACEDATA* sd : {&screenCopy, &picture})
        DDReleaseSurface(sd);
    return run;
}

// The held lens on the memory display, closed again before the device under test opens.
HeldLensRun HeldLensOnMemoryDisplay()
{
    DisplayTest t;
    REQUIRE(t.Start(TestBackEnd::Memory));
    return HeldLensOn();
}

} // namespace

TEST_CASE("Direct3D: a screen lens held writes its map once and shows each frame's screen copy as the memory "
          "display does")
{
    const HeldLensRun memory = HeldLensOnMemoryDisplay();
    HeldLensRun device;
    DisplayTest t;
    if (!t.Start(TestBackEnd::D3D9))
        return;
    device = HeldLensOn();
    REQUIRE(device.rgb.size() == memory.rgb.size());
    for (int frame = 0; frame <= kHeldFrames; ++frame) {
        CAPTURE(frame);
        CheckSameScreen(memory.rgb, device.rgb, static_cast<size_t>(frame));
        // The first frame and the deeper one write a map; the held frames draw from the one kept.
        CHECK(device.mapUploads[static_cast<size_t>(frame)] == (frame == 0 || frame == kHeldFrames ? 1 : 0));
    }
}
#endif

#ifdef _WIN32
namespace {

struct Tint {
    const char* name;
    DWORD dwColour;
    int nAlphaOp;
};

// The lens from the picture (a texture: computed in memory and drawn as a picture of dots) and
// from the screen copy holding the same dots (gathered by the device) under the tint, each on a
// grey screen: the same dots. The lens maps the device wrote for the gathered one.
long CheckGatheredAsComputed(DDSURFACEDATA& picture, DDSURFACEDATA& screenCopy, const Tint& tint)
{
    const std::string name = tint.name;
    CAPTURE(name);
    std::vector<uint8_t> computed, gathered;
    long maps = 0;
    for (DDSURFACEDATA* source : {&picture, &screenCopy}) {
        DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF303030);
        const long uploads = D3DLensMapUploads();
        DDSetDrawColor(tint.dwColour);
        DDSetAlphaOp(tint.nAlphaOp);
        CHECK(DDBltLens(&BackBuffer, 300, 200, 400, 20, source, 300, 200, 0, 0) == 1);
        DDResetAlphaOp();
        DDResetDrawColor();
        (source == &picture ? computed : gathered) = SurfaceRGB(&BackBuffer, 640, 480);
        if (source == &picture)
            CHECK(D3DLensMapUploads() == uploads);
        else
            maps = D3DLensMapUploads() - uploads;
    }
    CheckSameScreen(computed, gathered, 0);
    return maps;
}

const Tint kUntinted = {"untinted, the alpha operation disabled", 0xFFFFFFFF, kAlphaOpDisable};
const Tint kOrange = {"half-transparent orange", 0x80FF8020, kAlphaOpModulate};
const Tint kBlue = {"opaque blue, the alpha operation disabled", 0xFF2040FF, kAlphaOpDisable};

const std::string kGatherRight = "LensGather : ○", kGatherWrong = "LensGather : ×";

// The screen's dots as a texture and as the screen copy.
struct LensSources {
    DDSURFACEDATA picture, screenCopy;
    LensSources()
    {
        WriteBmp24("screen.bmp", 640, 480, ScreenDot);
        REQUIRE(DDCreateSurfaceFromFile(&picture, "screen.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
        REQUIRE(DDCreateSurface(&screenCopy, 640, 480, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
        Copy();
    }
    ~LensSources()
    {
        DDReleaseSurface(&screenCopy);
        DDReleaseSurface(&picture);
    }
    void Copy() { DDBlt(&screenCopy, 0, 0, 640, 480, &picture, 0, 0, 0); }
};

} // namespace

TEST_CASE("Direct3D: a tinted lens gathered from the screen copy shows the dots its picture of dots shows")
{
    DisplayTest t;
    if (!t.Start(TestBackEnd::D3D9))
        return;
    LensSources sources;
    CHECK(CheckGatheredAsComputed(sources.picture, sources.screenCopy, kOrange) == 1);
    CHECK(CheckGatheredAsComputed(sources.picture, sources.screenCopy, kBlue) == 0); // the same lens again
    // The device's gather was checked once, on its first lens, and found right.
    CHECK(t.LogLines(kGatherRight) == 1);
    CHECK(t.LogLines(kGatherWrong) == 0);
}

TEST_CASE("Direct3D: a device whose gather reads the lens map otherwise is found out by its check on the first "
          "lens and shows the memory display's lenses from then on")
{
    const HeldLensRun memory = HeldLensOnMemoryDisplay();
    for (const MapReadFault& fault : kMapReadFaults) {
        const std::string faultName = fault.name;
        CAPTURE(faultName);
        HeldLensRun device;
        DisplayTest t;
        if (!t.Start(TestBackEnd::D3D9))
            return;
        {
            MapReadFaultScope driver(fault);
            device = HeldLensOn();
            LensSources sources;
            CHECK(CheckGatheredAsComputed(sources.picture, sources.screenCopy, kOrange) == 0);
            CHECK(CheckGatheredAsComputed(sources.picture, sources.screenCopy, kUntinted) == 0);
        }
        REQUIRE(device.rgb.size() == memory.rgb.size());
        for (int frame = 0; frame <= kHeldFrames; ++frame) {
            CAPTURE(frame);
            CheckSameScreen(memory.rgb, device.rgb, static_cast<size_t>(frame));
            CHECK(device.mapUploads[static_cast<size_t>(frame)] == 0);
        }
        CHECK(t.LogLines(kGatherWrong) == 1);
        CHECK(t.LogLines(kGatherRight) == 0);
        // A new device is checked anew: this one reads its maps as written and gathers.
        DDRelease();
        REQUIRE(t.Start(TestBackEnd::D3D9));
        LensSources sources;
        CHECK(CheckGatheredAsComputed(sources.picture, sources.screenCopy, kOrange) == 1);
        CHECK(t.LogLines(kGatherRight) == 1);
        CHECK(t.LogLines(kGatherWrong) == 1);
    }
}

TEST_CASE("Direct3D: a device whose check's read-back fails on its first lens, as on a lost device, computes that "
          "lens and is checked on the next one, which it gathers")
{
    DisplayTest t;
    if (!t.Start(TestBackEnd::D3D9))
        return;
    LensSources sources;
    {
        LostCheckReadBacks lost(1);
        CHECK(CheckGatheredAsComputed(sources.picture, sources.screenCopy, kOrange) == 0);
    }
    CHECK(t.LogLines(kGatherRight) == 0);
    CHECK(t.LogLines(kGatherWrong) == 0);
    CHECK(CheckGatheredAsComputed(sources.picture, sources.screenCopy, kOrange) == 1);
    CHECK(t.LogLines(kGatherRight) == 1);
    CHECK(t.LogLines(kGatherWrong) == 0);
}

TEST_CASE("Direct3D: a device without version 2 pixel shaders reads the screen copy back and shows the same lens")
{
    DisplayTest t;
    if (!t.Start(TestBackEnd::D3D9))
        return;
    // What such a device reports; the gather's shader is asked for on the first lens.
    g_DD.lpDTCon->caps.PixelShaderVersion = D3DPS_VERSION(1, 4);
    LensSources sources;
    CHECK(CheckGatheredAsComputed(sources.picture, sources.screenCopy, kOrange) == 0);
    CHECK(CheckGatheredAsComputed(sources.picture, sources.screenCopy, kUntinted) == 0);
}

TEST_CASE("Direct3D: a lens gathered before a reset of the device gathers the same dots after it")
{
    DisplayTest t;
    if (!t.Start(TestBackEnd::D3D9))
        return;
    LensSources sources;
    CHECK(CheckGatheredAsComputed(sources.picture, sources.screenCopy, kOrange) == 1);
    CHECK(CheckGatheredAsComputed(sources.picture, sources.screenCopy, kUntinted) == 0);
    SetCooperativeLevelProbe([] { return D3DERR_DEVICENOTRESET; });
    const int restored = DDRestoreSurface();
    SetCooperativeLevelProbe(nullptr);
    REQUIRE(restored == 1);
    sources.Copy(); // the screen copy's dots are gone with the reset
    // The map outlives the reset; the work target of a tinted lens is made again. The device is
    // the same: its gather is not checked again.
    CHECK(CheckGatheredAsComputed(sources.picture, sources.screenCopy, kOrange) == 0);
    CHECK(CheckGatheredAsComputed(sources.picture, sources.screenCopy, kUntinted) == 0);
    CHECK(t.LogLines(kGatherRight) == 1);
}
#endif
