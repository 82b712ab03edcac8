// Scaled blits from a render target on a 16-bit Direct3D display: the gather is checked at that
// depth, found right and draws them in one quad with the dots the memory display's rule picks. Xvfb cannot give
// that depth, so outside a Wine virtual desktop the test starts this same file again inside one
// (full screen, R5G6B5) and checks that run's result; the display case itself runs only there.
#include "tests/game/platform/DisplayFixture.h"
#include "tests/game/platform/VirtualDesktop.h"

#include "game/platform/Blit.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Every dot differs from its neighbours in 5 bits a channel, which 16-bit dots keep.
uint32_t Dot16(int x, int y)
{
    return static_cast<uint32_t>(x & 31) << 19 | static_cast<uint32_t>(y & 31) << 11 |
           static_cast<uint32_t>((x >> 5 ^ y >> 5) & 31) << 3;
}

struct Blit16 {
    const char* name;
    int x, y, w, h, sx, sy, sw, sh;
};

// The screen zoom's blits enlarging and shrinking, and one over the screen's left and top edges.
const Blit16 kBlits[] = {
    {"zoom width 1280", 0, 0, 640, 480, 160, 120, 320, 240},
    {"zoom width 641", 0, 0, 640, 480, 1, 1, 639, 479},
    {"zoom width 600, shrinking", 20, 15, 600, 450, 0, 0, 640, 480},
    {"over the left and top edges, enlarging by an odd ratio", -37, -23, 900, 650, 3, 5, 611, 457},
};

// The screen's 16-bit dots.
std::vector<uint16_t> ScreenDots16()
{
    std::vector<uint16_t> dots;
    cSurfaceLock lock;
    REQUIRE(lock.Lock(&BackBuffer, 16));
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x)
            dots.push_back(*reinterpret_cast<const uint16_t*>(lock.PixelAt(x, y)));
    return dots;
}

// Each blit onto a black screen from the picture's kept copy (scaled in memory by the memory
// display's rule) and from a render target (of targetFormat where it is set) holding its texels:
// the screens after each, and the quads the device drew for the latter after the first (which
// checks the gather).
struct Blits16 {
    std::vector<std::vector<uint16_t>> fromCopy, fromTarget;
    long nMostQuads = 0;
};

Blits16 DrawBlits(D3DFORMAT targetFormat)
{
    WriteBmp24("dots.bmp", 640, 480, Dot16);
    DDSURFACEDATA picture, target;
    REQUIRE(DDCreateSurfaceFromFile(&picture, "dots.bmp", 0, 16, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurface(&target, 640, 480, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    REQUIRE(target.lpDT->bRenderTarget);
    if (targetFormat != D3DFMT_UNKNOWN)
        REQUIRE(target.lpDT->desc.Format == targetFormat);
    DDBlt(&target, 0, 0, 640, 480, &picture, 0, 0, 0);
    Blits16 out;
    for (const Blit16& b : kBlits) {
        DDFillSurfaceRGB(&BackBuffer, 0xFF000000);
        DDBltEx(&BackBuffer, b.x, b.y, b.w, b.h, &picture, b.sx, b.sy, b.sw, b.sh, 0);
        out.fromCopy.push_back(ScreenDots16());
        DDFillSurfaceRGB(&BackBuffer, 0xFF000000);
        const long quads = D3DDeviceQuads();
        DDBltEx(&BackBuffer, b.x, b.y, b.w, b.h, &target, b.sx, b.sy, b.sw, b.sh, 0);
        if (&b != kBlits)
            out.nMostQuads = std::max(out.nMostQuads, D3DDeviceQuads() - quads);
        out.fromTarget.push_back(ScreenDots16());
    }
    DDReleaseSurface(&target);
    DDReleaseSurface(&picture);
    return out;
}

} // namespace

TEST_CASE("scaled blits on a 16-bit Direct3D display, inside a virtual desktop" * doctest::skip(InVirtualDesktop()))
{
    RunInsideVirtualDesktop("D3D9ScaledGather16BitTest", 1);
}

namespace {

// The render targets' formats of a 16-bit display: as D3DX makes them for the textures' A1R5G5B5
// (Wine's A8R8G8B8), and 16-bit ones, as a driver that has them makes them.
struct TargetFormat {
    const char* name;
    D3DFORMAT format;
};

const TargetFormat kTargetFormats[] = {
    {"as D3DX makes them", D3DFMT_UNKNOWN},
    {"R5G6B5", D3DFMT_R5G6B5},
    {"X1R5G5B5", D3DFMT_X1R5G5B5},
};

// The render targets made of the format while it lives.
struct TargetFormatScope {
    explicit TargetFormatScope(D3DFORMAT format) { SetRenderTargetFormat(format); }
    ~TargetFormatScope() { SetRenderTargetFormat(D3DFMT_UNKNOWN); }
    TargetFormatScope(const TargetFormatScope&) = delete;
    TargetFormatScope& operator=(const TargetFormatScope&) = delete;
};

} // namespace

TEST_CASE("a scaled blit from a render target on a 16-bit Direct3D display is gathered in one quad, its check found "
          "right at the render targets' depth, with the dots of the memory display's rule"
          * doctest::skip(!InVirtualDesktop()))
{
    for (const TargetFormat& targets : kTargetFormats) {
        const std::string formatName = targets.name;
        CAPTURE(formatName);
        TargetFormatScope scope(targets.format);
        DisplayTest t;
        REQUIRE(t.Init(1, 16, 0));
        REQUIRE(g_DD.lpDTCon->fmtBackBuffer == D3DFMT_R5G6B5);
        const Blits16 blits = DrawBlits(targets.format);
        for (size_t i = 0; i < std::size(kBlits); ++i) {
            const std::string name = kBlits[i].name;
            CAPTURE(name);
            const std::vector<uint16_t>& copy = blits.fromCopy[i];
            const std::vector<uint16_t>& gathered = blits.fromTarget[i];
            size_t differing = 0, first = 0;
            for (size_t k = 0; k < copy.size(); ++k)
                if (gathered[k] != copy[k] && differing++ == 0)
                    first = k;
            CHECK_MESSAGE(differing == 0u, "first at (" << first % 640 << ", " << first / 640
                                                         << "): " << gathered[first] << " for " << copy[first]);
        }
        INFO("report log: " << t.Log());
        CHECK(t.LogLines("ScaledGather : ○") == 1);
        CHECK(t.LogLines("ScaledGather : ×") == 0);
        // One quad, gathered through the maps.
        CHECK(blits.nMostQuads == 1);
    }
}
