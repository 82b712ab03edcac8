// ScrollState: extents of an axis, clamping to the scroll range, the range and automatic speed.
#include "game/records/GameGlobals.h"
#include "game/stage/ScrollState.h"

#include <doctest/doctest.h>

namespace {

// Axis 0 is the horizontal axis and axis 1 the vertical one. SetExtent also sets the scroll range
// to the whole stage, so a case that needs a narrower range calls SetRange afterwards.
ScrollState Axis(int axis, int cells)
{
    ScrollState state;
    state.SetExtent(axis, cells);
    return state;
}

} // namespace

TEST_CASE("extent of an axis: margins, padded size, pitch of the rows")
{
    // The margin is 10 cells of 32 dots on each side: 30 cells run from 320 to 320 + 960 = 1280,
    // and 30 + 20 = 50 padded cells make 1600 dots.
    ScrollState h = Axis(0, 30);
    CHECK(h.m_nStart == 320);
    CHECK(h.m_nEnd == 1280);
    CHECK(h.m_nPaddedSize == 1600);
    CHECK(h.m_nCells == 50);
    CHECK(h.m_nPitchBits == 6);  // 49 has six binary digits
    CHECK(h.m_nPitch == 64);
    CHECK(h.m_nMin == 320);
    CHECK(h.m_nMax == 1280);
    ScrollState v = Axis(1, 15);
    CHECK(v.m_nViewSize == 480);
    // The vertical axis has no shift: its pitch is just the padded count, 15 + 20 = 35.
    CHECK(v.m_nPitch == 35);
    CHECK(v.m_nPitchBits == 0);
    CHECK(Axis(0, 12).m_nPitchBits == 5);  // 31: five digits, a 32-cell row
    // 320 − 11 × 32 would be −32, so the end is held at 0.
    CHECK(Axis(0, -11).m_nEnd == 0);       // never negative
}

TEST_CASE("Clamp keeps the view inside the scroll range and reports meeting an end")
{
    struct Case {
        const char* name;
        double pos;
        double expected;
        int atEdge;
    };
    const Case cases[] = {
        {"before the range", 100, 320, 1},
        {"inside", 500, 500, 0},
        {"view reaches the end", 960, 960, 1},
        {"past the end", 1000, 960, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        ScrollState h = Axis(0, 50);
        // The last cell counts in full: 320 + 40 × 32 = 1600. The view is 640 wide, so the
        // furthest position is 960, and standing exactly there already reports the edge.
        h.SetRange(0, 39, 1, 1);  // [320, 1600)
        h.m_dPos = c.pos;
        h.Clamp();
        CHECK(h.m_dPos == c.expected);
        CHECK(h.m_bAtEdge == c.atEdge);
    }
}

TEST_CASE("a stage narrower than the view pins it to the start of the range on every pass")
{
    // Ten cells are 320 dots, half the view, so no position fits both ends and the start has to
    // win, even with a speed pushing on.
    ScrollState h = Axis(0, 10);
    h.m_dPos = 500;
    h.m_dSpeed = 3;
    for (int pass = 0; pass < 3; ++pass) {
        h.Step();
        CHECK(h.m_dPos == 320);
        CHECK(h.m_bAtEdge == 1);
    }
}

TEST_CASE("a last cell before the first cell gives an empty range; the view stays at its start")
{
    ScrollState h = Axis(0, 60);
    // Cell 5 starts at 320 + 160 = 480, but cell 2 ends at 416; the end is raised to the start.
    // With both switches off, the same cells are ignored and the stage's own ends return.
    h.SetRange(5, 2, 1, 1);
    CHECK(h.m_nMin == 480);
    CHECK(h.m_nMax == 480);
    h.m_dPos = 900;
    h.Clamp();
    CHECK(h.m_dPos == 480);
    h.SetRange(5, 2, 0, 0);
    CHECK(h.m_nMin == h.m_nStart);
    CHECK(h.m_nMax == h.m_nEnd);
}

TEST_CASE("automatic speed: tenths of a dot per frame shared over the passes of a frame")
{
    // Ten tenths are one dot a frame; four passes share it, 0.25 each. The level is global, so the
    // last line puts it back to 1 for later tests.
    g_StageLoadBuffer.SetHitLevel(4);
    ScrollState h = Axis(0, 60);
    h.SetSpeed(1, 10);
    CHECK(h.m_dSpeed == doctest::Approx(0.25));
    CHECK(h.m_bAuto == 1);
    h.m_dPos = 400;
    h.Step();
    CHECK(h.m_dPos == doctest::Approx(400.25));
    CHECK(h.IsScrolling());
    h.SetSpeed(0, 10);
    CHECK(h.m_dSpeed == 0);
    CHECK(h.m_bAuto == 0);
    g_StageLoadBuffer.SetHitLevel(1);
}
