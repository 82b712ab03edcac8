// Draw batches: on the Direct3D device sort order, runs (also longer than one indexed draw),
// keyed clears and failing buffers, and the device state the draws keep between them; on the
// back ends of the DirectDraw forms nothing is queued.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/AreaEffects.h"
#include "game/platform/Bitmaps.h"
#include "game/platform/BlendedBlits.h"
#include "game/platform/Blit.h"
#include "game/platform/Composite.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/Font.h"
#include "game/platform/GeometricBlits.h"
#include "game/platform/LostDevice.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#ifdef _WIN32
namespace {

using BatchRuns = std::vector<std::pair<int, int>>;

struct BatchScene {
    BatchScene()
    {
        DDSetTransmit(255, 0, 255);
        WriteBmp24("red.bmp", 8, 8, [](int x, int) { return x == 0 ? 0xFF00FFu : 0xFF0000u; });
        WriteBmp24("blue.bmp", 8, 8, [](int x, int) { return x == 0 ? 0xFF00FFu : 0x0000FFu; });
        REQUIRE(DDCreateSurfaceFromFile(&red, "red.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
        REQUIRE(DDCreateSurfaceFromFile(&blue, "blue.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
        DDFillSurfaceRGB(&BackBuffer, 0xFF000000);
    }
    ~BatchScene()
    {
        DDReleaseSurface(&red);
        DDReleaseSurface(&blue);
    }
    uint32_t At(int x, int y) { return ReadPixel(&BackBuffer, x, y) & 0xFFFFFF; }

    DDSURFACEDATA red, blue;
};

} // namespace

TEST_CASE("a sorted blit batch draws the registered source last, in long runs")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    BatchScene s;
    const long draws = D3DDeviceDraws();
    DDBeginBatch(1);
    DDRegisterBatchSource(&s.blue);
    DDBlt(&BackBuffer, 10, 10, 8, 8, &s.red, 0, 0, 1);  // A1
    DDBlt(&BackBuffer, 10, 10, 8, 8, &s.blue, 0, 0, 1); // B1
    DDBlt(&BackBuffer, 10, 10, 8, 8, &s.red, 0, 0, 1);  // A2
    DDBlt(&BackBuffer, 10, 10, 8, 8, &s.blue, 0, 0, 1); // B2
    CHECK(D3DDeviceDraws() == draws); // queued, not drawn yet
    DDFlushBatch();
    CHECK(LastBatchRuns() == BatchRuns{{0, 2}, {2, 2}});
    CHECK(s.At(12, 12) == 0x0000FF);
    CHECK(s.At(10, 12) == 0); // transparent column of every blit

    DDBeginBatch(0);
    DDRegisterBatchSource(&s.blue); // ignored: the batch does not sort
    DDBlt(&BackBuffer, 30, 10, 8, 8, &s.red, 0, 0, 1);
    DDBlt(&BackBuffer, 30, 10, 8, 8, &s.blue, 0, 0, 1);
    DDBlt(&BackBuffer, 30, 10, 8, 8, &s.red, 0, 0, 1);
    DDFlushBatch();
    CHECK(LastBatchRuns() == BatchRuns{{0, 1}, {1, 1}, {2, 1}});
    CHECK(s.At(32, 12) == 0xFF0000);

    DDFlushBatch(); // an empty batch draws nothing
    CHECK(LastBatchRuns().empty());
}

TEST_CASE("a queued whole-rectangle blit from a keyed source clears its rectangle first")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    BatchScene s;
    DDBeginBatch(0);
    DDBlt(&BackBuffer, 50, 50, 8, 8, &s.red, 0, 0, 0);
    DDBlt(&BackBuffer, 60, 50, 8, 8, &s.red, 0, 0, 0);
    DDFlushBatch();
    CHECK(LastBatchRuns() == BatchRuns{{0, 2}});
    CHECK(s.At(50, 50) == 0xFF00FF); // the back buffer's key colour
    CHECK(s.At(61, 50) == 0xFF0000);
}

TEST_CASE("a blit by pixels made while a batch is open lands after the blits queued before it")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    BatchScene s;
    WriteBmp24("green.bmp", 8, 8, [](int, int) { return 0x00FF00u; });
    DDSURFACEDATA green;
    REQUIRE(DDCreateSurfaceFromFile(&green, "green.bmp", 0, 32, 1, DTMEMORYTYPE_SYSTEM, 0, 0, 0, 0, 0) == 0);
    DDBeginBatch(0);
    DDBlt(&BackBuffer, 90, 60, 8, 8, &s.red, 0, 0, 1);
    DDBlt(&BackBuffer, 92, 60, 4, 4, &green, 0, 0, 0); // a source in system memory: written by pixels
    DDBlt(&BackBuffer, 94, 60, 8, 8, &s.blue, 0, 0, 1);
    DDFlushBatch();
    CHECK(s.At(93, 61) == 0x00FF00); // over the red blit queued before it
    CHECK(s.At(95, 61) == 0x0000FF); // under the blue one queued after it
    CHECK(s.At(92, 66) == 0xFF0000);
    DDReleaseSurface(&green);
}

TEST_CASE("a batch begun while another is open draws the blits queued in it first, under its own")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    BatchScene s;
    DDBeginBatch(0);
    DDBlt(&BackBuffer, 110, 60, 8, 8, &s.red, 0, 0, 1);
    DDBeginBatch(1); // as text drawn while the stage's batch is open begins its own
    DDBlt(&BackBuffer, 114, 60, 8, 8, &s.blue, 0, 0, 1);
    DDFlushBatch();
    CHECK(s.At(112, 61) == 0xFF0000);
    CHECK(s.At(115, 61) == 0x0000FF);
}

TEST_CASE("a surface released while a batch is open is drawn by the blits queued from it first")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    BatchScene s;
    DDBeginBatch(0);
    DDBlt(&BackBuffer, 110, 60, 8, 8, &s.red, 0, 0, 1);
    DDReleaseSurface(&s.red);
    DDBlt(&BackBuffer, 120, 60, 8, 8, &s.blue, 0, 0, 1);
    DDFlushBatch();
    CHECK(s.At(112, 62) == 0xFF0000);
    CHECK(s.At(122, 62) == 0x0000FF);
}

namespace {

// Four groups of draws such as a row of characters makes: a blit, a tint, a blend, a fill and a
// mosaic side by side, then a blit over the first blit and the tint.
void DrawEffectsRow(BatchScene& s)
{
    for (int i = 0; i < 4; ++i) {
        const int x = 60 * i;
        DDBlt(&BackBuffer, x, 10, 8, 8, &s.red, 0, 0, 1);
        DDBltTint(&BackBuffer, x + 10, 10, 8, 8, &s.blue, 0, 0, 1, g_DD.palDisplay, g_BlendTable, 7, 2);
        DDBltBlend(&BackBuffer, x + 20, 10, 8, 8, &s.blue, 0, 0, 1, g_BlendTable, 128);
        DDFillRect(&BackBuffer, x + 30, 10, 8, 8, 7);
        DDMosaic(&BackBuffer, x + 40, 10, 8, 8, 4, &s.red, 0, 0, 1);
        DDBlt(&BackBuffer, x + 4, 14, 8, 8, &s.blue, 0, 0, 1);
    }
}

} // namespace

TEST_CASE("tints, blends, fills and mosaics queued in a batch draw the dots they draw at once, in fewer draws")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    BatchScene s;
    g_DD.palSource[7] = g_DD.palDisplay[7] = {0x20, 0xC0, 0x40, 0};
    long before = D3DDeviceDraws();
    DrawEffectsRow(s);
    const long atOnce = D3DDeviceDraws() - before;
    const std::vector<uint8_t> drawnAtOnce = SurfaceRGB(&BackBuffer, 240, 32);
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000);
    before = D3DDeviceDraws();
    DDBeginBatch(0);
    DrawEffectsRow(s);
    DDFlushBatch();
    const long batched = D3DDeviceDraws() - before;
    CHECK(SurfaceRGB(&BackBuffer, 240, 32) == drawnAtOnce);
    CHECK((ReadPixel(&BackBuffer, 32, 12) & 0xFFFFFF) == 0x20C040); // the fill
    CHECK(atOnce == 24);
    CHECK(batched <= 6); // one run for each kind of draw, the fills and the mosaics' cells together
}

namespace {

// A draw the back end makes at once while a blit waits in the open batch (red at the screen's
// top-left corner, queued before it), with an opaque green keyed render target `off` beside it.
struct AtOnce {
    const char* name;
    std::function<void(BatchScene&, DDSURFACEDATA& off)> draw;
    uint32_t corner; // the screen's top-left dots afterwards
    std::function<void(BatchScene&, DDSURFACEDATA& off)> check;
};

} // namespace

TEST_CASE("a draw made at once while blits wait in the batch lands on its own target, after them")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    BatchScene s;
    DDSURFACEDATA off;
    REQUIRE(DDCreateSurface(&off, 32, 32, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    // Where `off` is drawn to the screen after the draw, through its transparent dots.
    auto shown = [&](int x, int y) { return s.At(200 + x, 200 + y); };
    const AtOnce cases[] = {
        {"a clear of a colour-keyed off-screen surface",
         [](BatchScene&, DDSURFACEDATA& o) { DDFillRect(&o, 0, 0, 32, 32, 0); }, 0xFF0000,
         [&](BatchScene&, DDSURFACEDATA&) {
             CHECK(shown(2, 2) == 0); // cleared, so the screen shows through
             CHECK(shown(30, 30) == 0);
         }},
        {"a clear of part of it after a queued blit into it, its memory copy read before",
         [](BatchScene& scene, DDSURFACEDATA& o) {
             DDBlt(&o, 16, 0, 8, 8, &scene.blue, 0, 0, 1);
             DDFillRect(&o, 0, 0, 8, 8, 0);
         },
         0xFF0000,
         [&](BatchScene&, DDSURFACEDATA& o) {
             CHECK(shown(2, 2) == 0);
             CHECK(shown(18, 2) == 0x0000FF);
             CHECK((ReadPixel(&o, 18, 2) & 0xFFFFFF) == 0x0000FF); // the copy saw the queued blit
             CHECK((ReadPixel(&o, 2, 20) & 0xFFFFFF) == 0x00FF00);
         }},
        {"a rotated blit over the corner",
         [](BatchScene& scene, DDSURFACEDATA&) { DDBltRotate(&BackBuffer, 4, 4, 8, 8, 4, 4, 0, &scene.blue, 0, 0, 1); },
         0x0000FF, [&](BatchScene&, DDSURFACEDATA&) { CHECK(shown(2, 2) == 0x00FF00); }},
        {"the last step of a fade to black",
         [](BatchScene&, DDSURFACEDATA&) {
             DDFadeOut(g_DD.palDisplay, 0, 255, 0, 0, 0, 10, g_DD.palSource, true);
         },
         0, [&](BatchScene&, DDSURFACEDATA&) { CHECK(shown(2, 2) == 0x00FF00); }},
    };
    for (const AtOnce& c : cases) {
        CAPTURE(std::string(c.name));
        DDFillSurfaceRGB(&BackBuffer, 0xFF000000);
        DDFillRectRGB(&off, 0, 0, 32, 32, 0xFF00FF00);
        CHECK((ReadPixel(&off, 2, 2) & 0xFFFFFF) == 0x00FF00); // its memory copy is now current
        DDBeginBatch(0);
        DDBlt(&BackBuffer, 0, 0, 8, 8, &s.red, 0, 0, 1);
        c.draw(s, off);
        DDBlt(&BackBuffer, 200, 200, 32, 32, &off, 0, 0, 1);
        DDFlushBatch();
        CHECK(s.At(2, 2) == c.corner);
        c.check(s, off);
    }
    DDReleaseSurface(&off);
}

TEST_CASE("a lock draws the queued blits first only when they draw into what it reads, or touch what it writes")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    BatchScene s;
    DDBeginBatch(0);
    DDBlt(&BackBuffer, 130, 60, 8, 8, &s.red, 0, 0, 1);
    const long queued = D3DDeviceDraws();
    {
        cSurfaceLock source;
        REQUIRE(source.Lock(&s.red, 32, true)); // read: no queued blit draws into it
        CHECK(D3DDeviceDraws() == queued);
    }
    CHECK(s.At(132, 62) == 0xFF0000); // the screen read: the blit is drawn first
    CHECK(D3DDeviceDraws() > queued);
    DDBlt(&BackBuffer, 140, 60, 8, 8, &s.red, 0, 0, 1);
    const long again = D3DDeviceDraws();
    {
        cSurfaceLock source;
        REQUIRE(source.Lock(&s.red, 32)); // written: a queued blit reads it
        CHECK(D3DDeviceDraws() > again);
    }
    DDFlushBatch();
    CHECK(s.At(142, 62) == 0xFF0000);
}

TEST_CASE("a lock of a record that stands for another draws first the queued blits that read the other")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    BatchScene s;
    DDSURFACEDATA work;
    REQUIRE(DDCreateSurface(&work, 16, 16, 1, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    DDFillRectRGB(&work, 0, 0, 16, 16, 0xFFFF0000);
    DDSURFACEDATA record = {};
    record.lpMirror = &work; // as the image table links a system copy to its device twin
    DDBeginBatch(0);
    DDBlt(&BackBuffer, 150, 60, 8, 8, &record, 0, 0, 1); // queued: reads the twin
    {
        cSurfaceLock lock;
        REQUIRE(lock.Lock(&record, 32));
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                *reinterpret_cast<uint32_t*>(lock.PixelAt(x, y)) = 0xFF0000FF;
    }
    DDBlt(&BackBuffer, 160, 60, 8, 8, &record, 0, 0, 1);
    DDFlushBatch();
    CHECK(s.At(152, 62) == 0xFF0000); // drawn before the lock wrote
    CHECK(s.At(162, 62) == 0x0000FF); // queued after it
    DDReleaseSurface(&work);
}

namespace {

// A 32 × 32 picture whose every dot differs from its neighbours, with a transparent corner;
// mirrored: the same turned left to right.
uint32_t EveryDotOwn(int x, int y)
{
    if (x < 3 && y < 3)
        return 0xFF00FFu;
    return static_cast<uint32_t>(x * 8) << 16 | static_cast<uint32_t>(y * 8) << 8 | ((x + y) % 2 ? 0x80u : 0x20u);
}

struct ScaledCase {
    int w, h; // the destination's size for the 32 × 32 source
};
const ScaledCase kScaledCases[] = {{38, 38}, {45, 21}, {64, 64}, {33, 31}, {17, 50}, {96, 40}};

// Each case drawn scaled at its own place (queued in a batch or at once), then the same from the
// mirrored picture; the screen's dots of the rows they cover.
std::vector<uint8_t> ScaledDots(bool bDevice, bool bQueued)
{
    WriteBmp24("dots.bmp", 32, 32, EveryDotOwn);
    WriteBmp24("turned.bmp", 32, 32, [](int x, int y) { return EveryDotOwn(31 - x, y); });
    DDSetTransmit(255, 0, 255);
    DDSURFACEDATA dots, turned;
    REQUIRE(DDCreateSurfaceFromFile(&dots, "dots.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurfaceFromFile(&turned, "turned.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    DDFillSurfaceRGB(&BackBuffer, 0xFF000000);
    if (bQueued)
        DDBeginBatch(0);
    int x = 0;
    for (const ScaledCase& c : kScaledCases) {
        DDBltEx(&BackBuffer, x, 0, c.w, c.h, &dots, 0, 0, 32, 32, 1);
        // The device draws a mirrored cell from the picture itself, backwards; the memory display
        // from the turned picture.
        if (bDevice)
            DDBltEx(&BackBuffer, x, 100, c.w, c.h, &dots, 32, 0, -32, 32, 1);
        else
            DDBltEx(&BackBuffer, x, 100, c.w, c.h, &turned, 0, 0, 32, 32, 1);
        x += c.w + 2;
    }
    if (bQueued)
        DDFlushBatch();
    std::vector<uint8_t> rgb = SurfaceRGB(&BackBuffer, 640, 200);
    DDReleaseSurface(&turned);
    DDReleaseSurface(&dots);
    return rgb;
}

} // namespace

TEST_CASE("a scaled blit on the device shows the source dots the memory display picks, mirrored or not")
{
    std::vector<uint8_t> memory;
    {
        DisplayTest t;
        REQUIRE(t.Start(TestBackEnd::Memory));
        memory = ScaledDots(false, false);
    }
    DisplayTest t;
    REQUIRE(t.Init(1));
    for (bool bQueued : {false, true}) {
        CAPTURE(bQueued);
        const std::vector<uint8_t> device = ScaledDots(true, bQueued);
        REQUIRE(device.size() == memory.size());
        size_t differing = 0;
        for (size_t k = 0; k < device.size(); k += 3)
            differing += std::memcmp(&device[k], &memory[k], 3) != 0;
        CHECK(differing == 0u);
    }
}

TEST_CASE("runs whose buffers cannot be made are retried from their second record and draw nothing")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    BatchScene s;
    SetBatchBufferFailure(true);
    DDBeginBatch(0);
    for (int i = 0; i < 3; ++i)
        DDBlt(&BackBuffer, 10 + 10 * i, 80, 8, 8, &s.red, 0, 0, 1);
    DDFlushBatch();
    SetBatchBufferFailure(false);
    CHECK(LastBatchRuns() == BatchRuns{{0, 3}, {1, 2}, {2, 1}});
    CHECK(s.At(12, 82) == 0);
    CHECK(s.At(32, 82) == 0);
    CHECK(t.Log().find("CreateVertexBuffer Err\n") != std::string::npos);
}

TEST_CASE("batches larger than the quad ring and quads between them draw every blit across frames")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    BatchScene s;
    // Each frame: one run of 1100 quads (more than the ring's first size), the last one at its
    // own place. The second frame no longer fits behind the first and starts the ring over.
    for (int frame = 0; frame < 3; ++frame) {
        DDSURFACEDATA* src = frame == 1 ? &s.blue : &s.red;
        DDBeginBatch(0);
        for (int i = 0; i < 1099; ++i)
            DDBlt(&BackBuffer, 200, 10, 8, 8, src, 0, 0, 1);
        DDBlt(&BackBuffer, 100 + 20 * frame, 120, 8, 8, src, 0, 0, 1);
        DDFlushBatch();
        CHECK(LastBatchRuns() == BatchRuns{{0, 1100}});
        DDBlt(&BackBuffer, 100 + 20 * frame, 140, 8, 8, &s.blue, 0, 0, 1); // a single device quad
    }
    CHECK(s.At(102, 122) == 0xFF0000);
    CHECK(s.At(122, 122) == 0x0000FF);
    CHECK(s.At(142, 122) == 0xFF0000);
    CHECK(s.At(202, 12) == 0xFF0000);
    for (int frame = 0; frame < 3; ++frame)
        CHECK(s.At(102 + 20 * frame, 142) == 0x0000FF);
    CHECK(s.At(100, 122) == 0); // the transparent column
}

TEST_CASE("a run longer than one indexed draw of 16-bit indices draws every quad")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    BatchScene s;
    DDBeginBatch(0);
    for (int i = 0; i < 16400; ++i)
        DDBlt(&BackBuffer, 300, 10, 8, 8, &s.red, 0, 0, 1);
    DDBlt(&BackBuffer, 320, 10, 8, 8, &s.red, 0, 0, 1); // quad 16401: in the second draw
    DDFlushBatch();
    CHECK(LastBatchRuns() == BatchRuns{{0, 16401}});
    CHECK(s.At(302, 12) == 0xFF0000);
    CHECK(s.At(322, 12) == 0xFF0000);
    CHECK(s.At(320, 12) == 0); // its transparent column
}

namespace {

// Something between two draws that changes the device's state or render target.
struct Interlude {
    const char* name;
    std::function<void(BatchScene&)> run;
};

FONTDESC TextFont()
{
    FONTDESC d = {};
    std::snprintf(d.szFace, sizeof d.szFace, "%s", "ＭＳ ゴシック");
    d.nHeight = 16;
    d.nColorIndex = 241;
    d.nFrameWidth = 1;
    d.nFrameColor = 240;
    return d;
}

// A half-transparent red blit: its pixel tells the colour and alpha operations, the draw colour
// and the texture the device drew with.
void HalfRed(BatchScene& s, int x, int y)
{
    DDSetDrawColor(0x80FFFFFF);
    DDSetAlphaOp(D3DTOP_MODULATE);
    DDBlt(&BackBuffer, x, y, 8, 8, &s.red, 0, 0, 1);
    DDResetAlphaOp();
    DDResetDrawColor();
}

} // namespace

TEST_CASE("a draw after text, another render target or a device reset draws as it did before")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    BatchScene s;
    g_DD.palSource[241] = {255, 255, 255, 0};
    g_DD.palSource[240] = {0, 255, 0, 0};
    DDSURFACEDATA target;
    REQUIRE(DDCreateSurface(&target, 16, 16, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    const Interlude interludes[] = {
        {"text drawn by a D3DX sprite", [](BatchScene&) {
             cFont font;
             REQUIRE(font.Create(TextFont(), 0, nullptr, nullptr));
             font.DrawText(&BackBuffer, 200, 300, "漢A");
         }},
        {"a blit into a render-target texture", [&](BatchScene& scene) {
             DDBlt(&target, 0, 0, 8, 8, &scene.blue, 0, 0, 1);
             CHECK((ReadPixel(&target, 2, 2) & 0xFFFFFF) == 0x0000FF);
         }},
        {"a fill of a render-target texture with the key colour", [&](BatchScene&) {
             DDFillRectRGB(&target, 0, 0, 16, 16, g_DD.lpDTCon->dwTransmit_32);
         }},
        {"a reset of the device", [](BatchScene&) {
             SetCooperativeLevelProbe([] { return D3DERR_DEVICENOTRESET; });
             REQUIRE(DDRestoreSurface() == 1);
             SetCooperativeLevelProbe(nullptr);
         }},
    };
    int y = 300;
    for (const Interlude& interlude : interludes) {
        CAPTURE(std::string(interlude.name));
        // A reset loses the back buffer's picture: the pixel drawn before is read before.
        HalfRed(s, 10, y);
        const uint32_t half = s.At(12, y + 2);
        CHECK(half != 0);
        CHECK(half != 0xFF0000);
        interlude.run(s);
        HalfRed(s, 50, y);
        DDFillRectRGB(&BackBuffer, 70, y, 4, 4, 0xFF00FF00);
        CHECK(s.At(52, y + 2) == half);
        CHECK(s.At(50, y + 2) == 0); // the transparent column
        CHECK(s.At(71, y + 1) == 0x00FF00);
        y += 20;
    }
    DDReleaseSurface(&target);
}

TEST_CASE("the rectangle batch queues render-target fills until it is flushed")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    BatchScene s;
    DDBeginRectBatch();
    DDFillRectRGB(&BackBuffer, -5, 100, 10, 10, 0xFF00FF00);
    DDFillRectRGB(&BackBuffer, 20, 100, 10, 10, 0xFFFFFFFF);
    CHECK(s.At(2, 102) == 0);
    DDFlushRectBatch();
    CHECK(s.At(2, 102) == 0x00FF00);
    CHECK(s.At(5, 102) == 0); // clipped before queueing
    CHECK(s.At(25, 105) == 0xFFFFFF);

    DDFillRectRGB(&BackBuffer, 40, 100, 4, 4, 0xFF0000FF); // closed again: drawn at once
    CHECK(s.At(41, 101) == 0x0000FF);
}
#endif

namespace {

void DrawsAtOnce(TestBackEnd, DisplayTest&)
{
    DDBeginBatch(1);
    DDBeginRectBatch();
    DDFillRectRGB(&BackBuffer, 0, 0, 4, 4, 0x00123456);
    CHECK((ReadPixel(&BackBuffer, 1, 1) & 0xFFFFFF) == 0x123456);
    CHECK(DDFlushBatch() == 0);
    DDFlushRectBatch();
    CHECK(LastBatchRuns().empty());
}

} // namespace

TEST_CASE("batches do nothing on the back ends of the DirectDraw forms: draws happen at once")
{
    OnEachStartedBackEnd(DirectDrawFormBackEnds(), DrawsAtOnce);
}
