// Recovery after a lost Direct3D device with injected cooperative-level results, and the
// DirectDraw restore when nothing was lost.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"
#include "game/platform/LostDevice.h"

#include <doctest/doctest.h>

namespace {

// Feeds DDRestoreSurface a chosen cooperative level through a probe and watches three surfaces: a
// blank render target, one from a file and one in system memory. The two counters are global
// because the font hooks are lambdas without captures; they tell how often fonts were let go and
// made again. The second test goes through the DirectDraw side, where nothing is lost.
int g_nFontsLost = 0, g_nFontsRestored = 0;

// Declared after DisplayTest in both tests, so it is destroyed first and takes the probe and hooks
// away before the display fixture goes.
struct RecoverySeams {
    RecoverySeams()
    {
        g_nFontsLost = g_nFontsRestored = 0;
        SetFontRecoveryHooks({[] { ++g_nFontsLost; }, [] { ++g_nFontsRestored; }});
    }
    ~RecoverySeams()
    {
        SetCooperativeLevelProbe(nullptr);
        SetFontRecoveryHooks({nullptr, nullptr});
    }
};

} // namespace

TEST_CASE("Direct3D recovery waits for a resettable device, then re-creates every surface")
{
    DisplayTest t;
    RecoverySeams seams;
    REQUIRE(t.Init(1));
    // Comes before the surfaces are made, since magenta is both the transparent colour of pic.bmp
    // and the fill of a new render target.
    DDSetTransmit(255, 0, 255);
    WriteBmp24("pic.bmp", 8, 8, [](int x, int) { return x < 4 ? 0x00FF00u : 0xFF00FFu; });
    DDSURFACEDATA blank, file, system;
    REQUIRE(DDCreateSurface(&blank, 16, 16, 0, 0, DTMEMORYTYPE_VIDEO_RT, 0, 0));
    REQUIRE(DDCreateSurfaceFromFile(&file, "pic.bmp", 1, 32, 0, 0, 0, 0, 0, 0, 0) == 0);
    REQUIRE(DDCreateSurface(&system, 4, 4, 0, 0, DTMEMORYTYPE_SYSTEM, 0, 0));
    DDFillSurfaceRGB(&blank, 0xFF123456);
    DDFillSurfaceRGB(&system, 0xFF654321);
    // Kept to show that the same texture object outlives both calls.
    IDirect3DTexture9* systemTexture = system.lpDT->lpTexture;

    SetCooperativeLevelProbe([] { return D3DERR_DEVICELOST; });
    // The attempt fails, yet the video memory textures are already let go, as a Direct3D 9 reset
    // requires.
    CHECK(DDRestoreSurface() == 0);
    CHECK(t.Trace().find("Restore In\n") != std::string::npos);
    CHECK(t.Trace().find("復旧失敗…リセット可能な状態ではありません…") != std::string::npos);
    CHECK(blank.lpDT->lpTexture == nullptr);
    CHECK(file.lpDT->lpTexture == nullptr);
    CHECK(system.lpDT->lpTexture == systemTexture); // system memory survives
    CHECK(g_nFontsLost == 1);

    SetCooperativeLevelProbe([] { return D3DERR_DEVICENOTRESET; });
    REQUIRE(DDRestoreSurface() == 1);
    CHECK(t.Trace().find("Restore Out\n") != std::string::npos);
    CHECK(t.Trace().find("lpSD->szSurfaceType = OffScreenFromFile lpSD->szFileName = pic.bmp Size = (8,8)") !=
          std::string::npos);
    // The lost hook runs again on the second try, while the restore hook runs just once, when the
    // device could be reset.
    CHECK(g_nFontsLost == 2);
    CHECK(g_nFontsRestored == 1);

    CHECK(blank.bLost == 1); // its content is gone: the owner draws it again
    CHECK(blank.lpDT->lpTexture != nullptr);
    CHECK(ReadPixel(&blank, 3, 3) == 0xFFFF00FF); // a new render target holds the key colour
    CHECK(file.bLost == 0);
    CHECK(ReadPixel(&file, 1, 1) == 0xFF00FF00); // the bitmap is back
    CHECK(ReadPixel(&file, 6, 1) == 0);          // with its transparent texels
    CHECK(system.lpDT->lpTexture == systemTexture);
    CHECK(ReadPixel(&system, 1, 1) == 0xFF654321);
    CHECK(VirBackBuffer.bLost == 1);

    // The device draws again.
    DDFillRectRGB(&BackBuffer, 0, 0, 640, 480, 0xFF0000FF);
    DDBlt(&BackBuffer, 10, 10, 8, 8, &file, 0, 0, 1);
    CHECK((ReadPixel(&BackBuffer, 11, 11) & 0xFFFFFF) == 0x00FF00);
    // Column 16 is texel 6, in the magenta half, so the blue fill shows through.
    CHECK((ReadPixel(&BackBuffer, 16, 11) & 0xFFFFFF) == 0x0000FF);
    CHECK(DDPresent(60, 0, 0) == 1);

    CHECK(DDRestore()); // DirectDraw only
    CHECK(t.Trace().find("D3DではDDRestoreは未対応") != std::string::npos);
    DDReleaseSurface(&blank);
    DDReleaseSurface(&file);
    DDReleaseSurface(&system);
}

TEST_CASE("DirectDraw restore does nothing when the primary is not lost")
{
    DisplayTest t;
    RecoverySeams seams;
    DDSURFACEDATA table[1];
    ImageDesc images[1] = {};
    std::snprintf(images[0].szPath, sizeof images[0].szPath, "E");
    images[0].nBlankWidth = images[0].nBlankHeight = 8;
    REQUIRE(DDInit(0, t.window.m_hWnd, 640, 480, 32, 0, 1, 1, 60, 0, table, images, 1));
    const int all[] = {0};
    REQUIRE(DDLoadImages(table, all, 1));
    CHECK(DDRestore());
    CHECK(table[0].bLost == 0);
    CHECK(g_nFontsRestored == 0);
    // DDRestore serves DirectDraw and this call Direct3D; on the other side each writes a trace
    // line and reports success.
    CHECK(DDRestoreSurface() == 1);
    CHECK(t.Trace().find("DDではDDRestoreSurfaceは未対応") != std::string::npos);
}
