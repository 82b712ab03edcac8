// Full-screen displays, and DirectDraw in a 16-bit window. Xvfb cannot change display modes or
// depths, so outside a Wine virtual desktop the test starts this same file again inside one and
// checks that run's result; the display cases themselves run only there.
#include "tests/game/platform/DisplayFixture.h"
#include "tests/game/platform/PaletteFormCases.h"
#include "tests/game/platform/VirtualDesktop.h"

#include "game/platform/Bitmaps.h"
#include "game/platform/Blit.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// Returns the cursor's display count unchanged: ShowCursor returns the count after its step, so
// going up one and down one ends on the value it had. Windows shows the cursor at 0 and above, so
// a negative result means hidden.
int CursorCount()
{
    ShowCursor(TRUE);
    return ShowCursor(FALSE);
}

} // namespace

// The skip condition is the reverse of the one on the display cases below. Inside the virtual
// desktop this case doesn't run, which keeps the inner run from starting another one.
TEST_CASE("full-screen displays inside a virtual desktop" * doctest::skip(InVirtualDesktop()))
{
    RunInsideVirtualDesktop("FullScreenTest", 5);
}

TEST_CASE("Direct3D full screen: R5G6B5 or X8R8G8B8, hidden cursor and dialog mode"
          * doctest::skip(!InVirtualDesktop()))
{
    // doctest runs the whole case once per SUBCASE, so the display is set up anew each time and
    // everything after the two blocks is checked at both depths.
    DisplayTest t;
    SUBCASE("32-bit")
    {
        REQUIRE(t.Init(1, 32, 0));
        CHECK(g_DD.lpDTCon->fmtBackBuffer == D3DFMT_X8R8G8B8);
        CHECK(g_DD.lpDTCon->d3dpp.Windowed == FALSE);
        CHECK(g_DD.lpDTCon->d3dpp.BackBufferWidth == 640);
    }
    SUBCASE("16-bit")
    {
        REQUIRE(t.Init(1, 16, 0));
        CHECK(g_DD.lpDTCon->fmtBackBuffer == D3DFMT_R5G6B5);
        CHECK(g_DD.lpDTCon->fmtTexture == D3DFMT_A1R5G5B5);
        // In R5G6B5 red takes bits 11 to 15, and green has 6 bits, so its maximum is 63. The
        // texture format above has only 5 bits of green.
        CHECK(g_DD.chBackBuffer.nShift[CH_R] == 11);
        CHECK(g_DD.chBackBuffer.nMax[CH_G] == 63);
        CHECK(t.Log().find("R5G6B5\n") != std::string::npos);
    }
    CHECK(CursorCount() < 0);
    CHECK(DDPresent(60, 0, 0) == 1);

    REQUIRE(DDSetDialogMode(1) == 1);
    // Two extra steps up, as a dialog might leave them: leaving dialog mode has to bring the count
    // below zero again, not just undo one step.
    ShowCursor(TRUE);
    ShowCursor(TRUE);
    CHECK(DDSetDialogMode(0) == 1);
    CHECK(CursorCount() < 0);

    CHECK(DDMesBox("本文", "警告", MB_OK) == 1);
    REQUIRE(ShownBoxes().size() == 1);
    CHECK(ShownBoxes()[0].caption == "警告");
    CHECK(CursorCount() < 0);

    DDErrorBox("エラー本文"); // the common error box goes over the device as well
    // Boxes are recorded in the order shown, so the error box is the second entry; REQUIRE guards
    // the index.
    REQUIRE(ShownBoxes().size() == 2);
    CHECK(ShownBoxes()[1].caption == "エラー");
    CHECK(DDPresent(60, 0, 0) == 1);

    if (g_DD.nBpp == 16) {
        // System-memory texels into the R5G6B5 back buffer: green doubled, alpha dropped.
        DDSURFACEDATA texels;
        REQUIRE(DDCreateSurface(&texels, 2, 1, 0, 0, DTMEMORYTYPE_SYSTEM, 0, 0));
        {
            // The lock lives in a block of its own so that it is gone before the blit reads the
            // surface.
            cSurfaceLock lock;
            REQUIRE(lock.Lock(&texels, 16));
            reinterpret_cast<WORD*>(lock.PixelAt(0, 0))[0] = 0x83E0;
            reinterpret_cast<WORD*>(lock.PixelAt(0, 0))[1] = 0xFC1F;
        }
        DDBlt(&BackBuffer, 0, 0, 2, 1, &texels, 0, 0, 0);
        // 0x83E0 is alpha 1 with green 31 of 31. Doubled to 62 and moved to bit 5 it gives 0x07C0,
        // so the lowest green bit stays 0. 0xFC1F, full red and blue, becomes 0xF81F.
        CHECK(ReadPixel(&BackBuffer, 0, 0) == 0x07C0);
        CHECK(ReadPixel(&BackBuffer, 1, 0) == 0xF81F);
        DDReleaseSurface(&texels);
    }
}

TEST_CASE("DirectDraw full screen: flipping primary with an attached back buffer"
          * doctest::skip(!InVirtualDesktop()))
{
    DisplayTest t;
    REQUIRE(t.Init(0, 32, 0));
    CHECK(PrimarySD.lpDD->lpSurface != nullptr);
    CHECK(BackBuffer.lpDD->lpSurface != nullptr);
    CHECK(FadeSD.nDDMemType == 1);
    CHECK(FadeSD.nWidth == 640);
    // Red starts at bit 16, as in 0xRRGGBB.
    CHECK(g_DD.chTexture.nShift[CH_R] == 16);
    CHECK((GetWindowLongPtrA(t.window.m_hWnd, GWL_STYLE) & WS_POPUP) != 0);
    CHECK(CursorCount() < 0);
    CHECK(DDMesBox("本文", "エラー", MB_OK) == 1);
    CHECK(ShownBoxes().size() == 1);
    CHECK(CursorCount() < 0);
}

TEST_CASE("DirectDraw full screen in 8 bits per pixel sets its palette on the primary"
          * doctest::skip(!InVirtualDesktop()))
{
    DisplayTest t;
    REQUIRE(t.Init(0, 8, 0));
    IDirectDrawPalette* palette = nullptr;
    // GetPalette fails when no palette is attached to the primary, and REQUIRE then stops before
    // the null pointer is used. On success it adds a reference, which the Release below gives
    // back.
    REQUIRE(SUCCEEDED(PrimarySD.lpDD->lpSurface->GetPalette(&palette)));
    PALETTEENTRY entries[256];
    palette->GetEntries(0, 0, 256, entries);
    CHECK(entries[0].peBlue == 255);
    CHECK(entries[7].peRed == 7);
    CHECK(entries[7].peGreen == 7);
    CHECK(entries[7].peBlue == 0);
    palette->Release();

    CheckIndexCopies8(t);
}

TEST_CASE("DirectDraw 16-bit full screen: colour key, key collisions, palette-index map and colour numbers"
          * doctest::skip(!InVirtualDesktop()))
{
    DisplayTest t;
    REQUIRE(t.Init(0, 16, 0));
    REQUIRE(t.Init(0, 16, 0)); // a second start gives the same table
    CheckKeysAndPaletteMap16();
    CheckPaletteNumbers16();
}

TEST_CASE("DirectDraw in a 16-bit window: colour numbers as the palette picture shows them"
          * doctest::skip(!InVirtualDesktop()))
{
    DisplayTest t;
    // Where DirectDraw can't be started in a 16-bit window, the case ends here without a failure.
    if (!t.StartDirectDraw(16))
        return;
    // A window shares the desktop's pixel format, so the colour numbers are 16-bit ones only if
    // the desktop itself is at that depth.
    CHECK(g_DD.nDesktopBpp == 16);
    CheckPaletteNumbers16();
}
