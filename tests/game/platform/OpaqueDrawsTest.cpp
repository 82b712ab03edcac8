// Direct3D blits from textures whose alpha is only 0 or full draw without blending (alpha test,
// or plain writes), and give the very pixels the blended draws give; every back end tells a
// picture without a transparent pixel, until a draw into it.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/DrawBatch.h"

#include <doctest/doctest.h>

#ifdef _WIN32
namespace {

// Three 16 × 16 sources over one bitmap of a magenta (transparent) frame around red and blue
// halves: keyed, keyed without any magenta, and plain.
struct OpaqueDrawScene {
    OpaqueDrawScene()
    {
        g_DD.palSource[1] = {255, 0, 0, 0};
        g_DD.palSource[5] = {0x20, 0x20, 0x20, 0};
        DDSetTransmit(255, 0, 255);
        WriteBmp24("framed.bmp", 16, 16, [](int x, int y) {
            if (x < 2 || y < 2 || x > 13 || y > 13)
                return 0xFF00FFu;
            return x < 8 ? 0xFF0000u : 0x0000FFu;
        });
        WriteBmp24("solid.bmp", 16, 16, [](int x, int y) { return static_cast<uint32_t>(x * 16 << 8 | y * 16); });
        REQUIRE(DDCreateSurfaceFromFile(&framed, "framed.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
        REQUIRE(DDCreateSurfaceFromFile(&solid, "solid.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
        REQUIRE(DDCreateSurfaceFromFile(&plain, "framed.bmp", 0, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
        REQUIRE(DDCreateSurface(&target, 32, 32, 1, 0, 0, 0, 0));
    }
    ~OpaqueDrawScene()
    {
        for (DDSURFACEDATA* sd : {&framed, &solid, &plain, &target})
            DDReleaseSurface(sd);
        DDResetDrawColor();
        DDResetAlphaOp();
        SetBlendedBlitsOnly(false);
    }

    // Every kind of blit, single and batched, whole and cut at the screen's edges, opaque and
    // keyed, with a translucent draw colour and through a render-target texture; the back buffer.
    std::vector<uint8_t> Draw(bool bBlendedOnly)
    {
        SetBlendedBlitsOnly(bBlendedOnly);
        DDFillRect(&BackBuffer, 0, 0, 640, 480, 5);
        DDFillRect(&BackBuffer, 0, 0, 320, 240, 1);
        int x = -6;
        for (DDSURFACEDATA* src : {&framed, &solid, &plain})
            for (int flags : {0, 1}) {
                DDBlt(&BackBuffer, x, -5, 16, 16, src, 0, 0, flags);
                DDBlt(&BackBuffer, x, 470, 16, 16, src, 0, 0, flags);
                DDBltEx(&BackBuffer, x, 100, 32, 24, src, 0, 0, 16, 16, flags);
                x += 40;
            }
        DDBeginBatch(0);
        for (int k = 0; k < 12; ++k)
            DDBlt(&BackBuffer, 620 - 9 * k, 200 + 3 * k, 16, 16, k % 2 ? &framed : &solid, 0, 0, k / 6);
        DDFlushBatch();
        DDSetDrawColor(0x80FFFFFF);
        DDSetAlphaOp(D3DTOP_MODULATE);
        DDBlt(&BackBuffer, 300, 230, 16, 16, &framed, 0, 0, 1);
        DDBlt(&BackBuffer, 330, 230, 16, 16, &solid, 0, 0, 0);
        DDResetDrawColor();
        DDResetAlphaOp();
        DDBlt(&target, 3, 3, 16, 16, &framed, 0, 0, 1);
        DDBlt(&BackBuffer, 400, 300, 32, 32, &target, 0, 0, 1);
        DDBlt(&BackBuffer, 450, 300, 32, 32, &target, 0, 0, 0);
        return SurfaceRGB(&BackBuffer, 640, 480);
    }

    DDSURFACEDATA framed, solid, plain, target;
};

} // namespace

TEST_CASE("Direct3D: the pixel test of a blit follows its source's alpha, the draw colour and the alpha operation")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    OpaqueDrawScene scene;
    struct Case {
        const char* name;
        DDSURFACEDATA* src;
        DWORD colour;
        int alphaOp;
        int expected;
    };
    const Case cases[] = {
        {"keyed with transparent texels: alpha test", &scene.framed, 0xFFFFFFFF, D3DTOP_SELECTARG1, D3DPIXELS_ALPHATEST},
        {"keyed without transparent texels: plain writes", &scene.solid, 0xFFFFFFFF, D3DTOP_SELECTARG1, D3DPIXELS_OPAQUE},
        {"not keyed: plain writes", &scene.plain, 0xFFFFFFFF, D3DTOP_SELECTARG1, D3DPIXELS_OPAQUE},
        {"a full draw colour times the texel", &scene.framed, 0xFFFFFFFF, D3DTOP_MODULATE, D3DPIXELS_ALPHATEST},
        {"a translucent draw colour times the texel blends", &scene.solid, 0x80FFFFFF, D3DTOP_MODULATE, D3DPIXELS_BLEND},
        {"a translucent draw colour not taken", &scene.solid, 0x80FFFFFF, D3DTOP_SELECTARG1, D3DPIXELS_OPAQUE},
        {"another alpha operation blends", &scene.solid, 0xFFFFFFFF, D3DTOP_ADD, D3DPIXELS_BLEND},
        {"a render target's texels may hold any alpha", &scene.target, 0xFFFFFFFF, D3DTOP_SELECTARG1, D3DPIXELS_BLEND},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK(D3DBlitPixelTest(c.src, c.colour, c.alphaOp) == c.expected);
    }
    {
        cSurfaceLock lock;
        REQUIRE(lock.Lock(&scene.solid, 32));
    }
    CHECK(D3DBlitPixelTest(&scene.solid, 0xFFFFFFFF, D3DTOP_SELECTARG1) == D3DPIXELS_BLEND);  // locked: unknown alpha
    SetBlendedBlitsOnly(true);
    CHECK(D3DBlitPixelTest(&scene.framed, 0xFFFFFFFF, D3DTOP_SELECTARG1) == D3DPIXELS_BLEND);
}

TEST_CASE("Direct3D: blits without blending give the pixels of blended blits")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    OpaqueDrawScene scene;
    const std::vector<uint8_t> blended = scene.Draw(true);
    const std::vector<uint8_t> chosen = scene.Draw(false);
    CHECK(chosen == blended);
    // The scene drew: an opaque blit of the framed source shows the transparent colour in its
    // frame and red inside, a keyed one leaves the fill under its frame.
    const auto rgb = [&](int x, int y) {
        const uint8_t* p = &chosen[(static_cast<size_t>(y) * 640 + x) * 3];
        return static_cast<uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
    };
    CHECK(rgb(0, 470) == 0xFF00FF);
    CHECK(rgb(0, 474) == 0xFF0000);
    CHECK(rgb(34, 470) == 0x202020);
    CHECK(rgb(38, 474) == 0xFF0000);
}

TEST_CASE("each back end tells a picture without a transparent pixel, and forgets it when the picture is drawn into")
{
    OnEachStartedBackEnd(DrawingBackEnds(), [](TestBackEnd, DisplayTest&) {
        OpaqueDrawScene scene;
        CHECK_FALSE(DDIsOpaque(&scene.framed));
        CHECK(DDIsOpaque(&scene.solid));
        CHECK(DDIsOpaque(&scene.solid));  // as known before
        CHECK(DDIsOpaque(&scene.plain));  // a keyed blit from it copies every pixel
        DDFillRectRGB(&scene.solid, 3, 3, 1, 1, 0xFF00FF);
        CHECK_FALSE(DDIsOpaque(&scene.solid));
    });
}
#endif
