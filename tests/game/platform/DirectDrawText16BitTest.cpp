// DirectDraw text in a 16-bit window: dot for dot as GDI draws it through the work surface. Xvfb
// cannot give that depth, so outside a Wine virtual desktop the test starts this same file again
// inside one and checks that run's result; the display case itself runs only there.
#include "tests/game/platform/DirectDrawTextFixture.h"
#include "tests/game/platform/VirtualDesktop.h"

#include <doctest/doctest.h>

TEST_CASE("DirectDraw text at 16 bits, inside a virtual desktop" * doctest::skip(InVirtualDesktop()))
{
    RunInsideVirtualDesktop("DirectDrawText16BitTest", 1);
}

TEST_CASE("DirectDraw text in a 16-bit window has the dots GDI draws through the work surface"
          * doctest::skip(!InVirtualDesktop()))
{
    DisplayTest t;
    if (t.StartDirectDraw(16))
        CheckTextDots(true);
}
