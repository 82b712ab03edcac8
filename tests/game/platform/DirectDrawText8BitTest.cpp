// DirectDraw text in 8-bit full screen: dot for dot as GDI draws it through the work surface. Xvfb
// cannot give that depth, so outside a Wine virtual desktop the test starts this same file again
// inside one and checks that run's result; the display case itself runs only there.
#include "tests/game/platform/DirectDrawTextFixture.h"
#include "tests/game/platform/VirtualDesktop.h"

#include <doctest/doctest.h>

TEST_CASE("DirectDraw text at 8 bits, inside a virtual desktop" * doctest::skip(InVirtualDesktop()))
{
    RunInsideVirtualDesktop("DirectDrawText8BitTest", 1);
}

TEST_CASE("DirectDraw text in 8-bit full screen has the dots GDI draws through the work surface"
          * doctest::skip(!InVirtualDesktop()))
{
    DisplayTest t;
    REQUIRE(t.Init(0, 8, 0));
    CheckTextDots(true);
}
