// Frame clock on a test clock: pacing, the every-n-th counter, the frame-rate count, frame time.
#include "common/FrameClock.h"

#include <doctest/doctest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// Drives the frame clock with a time that stands still until a test moves it, so each expected
// millisecond can be worked out by hand. The tests set g_nNow, call the clock and compare what is
// due, counted or drawn; ClockFixture resets the shared time and the recorded text and connects
// the display functions. Starting values just below 2^32 take the unsigned time through its wrap
// in the middle of a run. The last test uses the shared clock behind the free functions and must
// detach the test time when done.
std::uint32_t g_nNow = 0;
std::uint32_t TestNow() { return g_nNow; }

bool g_bHasDirect3D = false;
std::vector<std::string> g_drawn;

bool TestHasDirect3D() { return g_bHasDirect3D; }

// The position and cell size are checked on each draw; only the text is kept for the tests to
// compare.
void TestDrawText(DDSURFACEDATA*, int x, int y, int w, int h, const char* text)
{
    CHECK(x == 0);
    CHECK(y == 16);
    CHECK(w == 8);
    CHECK(h == 16);
    g_drawn.push_back(text);
}

// A fresh clock reading the test time, with the test display installed.
struct ClockFixture {
    cFrameClock clock{TestNow};

    explicit ClockFixture(std::uint32_t nStart = 0, bool bDirect3D = true)
    {
        // The clock member is constructed before this body runs, so the start time is in place for
        // the test's first call but not for the constructor.
        g_nNow = nStart;
        g_bHasDirect3D = bDirect3D;
        g_drawn.clear();
        clock.SetDisplay({TestHasDirect3D, TestDrawText});
    }
};

// A stand-in for the font sheet; the clock only hands it on.
DDSURFACEDATA* FakeFont()
{
    static int sheet;
    return reinterpret_cast<DDSURFACEDATA*>(&sheet);
}

} // namespace

TEST_CASE("IsFrameDue paces by whole milliseconds from the moment a frame was found due")
{
    struct Case {
        const char* name;
        std::uint32_t nStart;
        int nRate;
        unsigned nStep;
        unsigned nDuration;
        std::vector<unsigned> due;  // offsets from nStart
    };
    // At 60 per second the step is 1000 / 60 = 16 whole ms, counted from the poll that found the
    // last frame due. Polling every 5 ms, the first poll at or after 16 is 20, then 36 gives 40
    // and 56 gives 60, so lost time is not made up. At 2000 the step is 0. In the last row the
    // clock reads 0 at offset 16.
    const Case cases[] = {
        {"60 per second polled every ms", 0, 60, 1, 50, {0, 16, 32, 48}},
        {"late polls push the next frame", 0, 60, 5, 60, {0, 20, 40, 60}},
        {"30 per second", 1000, 30, 1, 70, {0, 33, 66}},
        {"rate 0 is always due", 0, 0, 7, 21, {0, 7, 14, 21}},
        {"a rate above 1000 is always due", 0, 2000, 1, 3, {0, 1, 2, 3}},
        {"across the clock's wrap", 0xFFFFFFF0u, 60, 1, 40, {0, 16, 32}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        ClockFixture fixture(c.nStart);
        std::vector<unsigned> due;
        for (unsigned t = 0; t <= c.nDuration; t += c.nStep) {
            g_nNow = c.nStart + t;
            if (fixture.clock.IsFrameDue(c.nRate))
                due.push_back(t);
        }
        CHECK(due == c.due);
    }
}

TEST_CASE("TickEvery counts calls and fires on every n-th")
{
    struct Call {
        int nMode;
        unsigned n;
        bool bExpected;
    };
    struct Case {
        const char* name;
        std::vector<Call> calls;
    };
    // Mode 0 clears the count and returns false, mode 2 asks whether the count is 0, and other
    // modes count. With n = 3 the third call fires and resets, so mode 2 then sees true; one more
    // counted call turns that to false. The last row shows that mode 2 ignores n: after one
    // counted call it is false even for n = 1.
    const Case cases[] = {
        {"every third call, then mode 2 sees the reset",
         {{1, 3, false}, {1, 3, false}, {1, 3, true}, {2, 3, true},
          {1, 3, false}, {2, 3, false}, {1, 3, false}, {1, 3, true}}},
        {"mode 0 resets a half-counted run",
         {{1, 3, false}, {1, 3, false}, {0, 3, false}, {2, 3, true}, {1, 3, false}, {1, 3, false}, {1, 3, true}}},
        {"n of 1 and 0 fire on every call", {{1, 1, true}, {1, 1, true}, {1, 0, true}}},
        {"any mode but 0 and 2 counts", {{5, 2, false}, {-1, 2, true}}},
        {"mode 2 does not count", {{2, 1, true}, {2, 1, true}, {1, 2, false}, {2, 1, false}}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // A new clock for each case, because the count is kept from call to call.
        ClockFixture fixture;
        for (size_t i = 0; i < c.calls.size(); ++i) {
            CAPTURE(i);
            CHECK(fixture.clock.TickEvery(c.calls[i].nMode, c.calls[i].n) == c.calls[i].bExpected);
        }
    }
}

TEST_CASE("frame time is measured only when asked and starts at 1")
{
    ClockFixture fixture(0xFFFFFFFEu);
    CHECK(fixture.clock.GetFrameTime(0) == 1);
    CHECK(fixture.clock.StartFrameClock() == 0xFFFFFFFEu);
    g_nNow = 5;  // the clock wrapped during the frame
    CHECK(fixture.clock.GetFrameTime(0) == 1);
    // Unsigned subtraction carries over the wrap: from 0xFFFFFFFE to 5 is 7 ms. Argument 1
    // measures and stores, while 0 returns the stored value, which is why it still gives 7 at time
    // 50.
    CHECK(fixture.clock.GetFrameTime(1) == 7);
    g_nNow = 50;
    CHECK(fixture.clock.GetFrameTime(0) == 7);
}

TEST_CASE("CountFps publishes the frames of each whole second")
{
    SUBCASE("a steady 60 per second publishes 60, then 59 (the publishing call is not counted)")
    {
        ClockFixture fixture(500);
        std::vector<unsigned> published;  // value seen at the start of each second
        for (unsigned i = 0; i <= 180; ++i) {
            // Multiplying before dividing makes every 60th call fall exactly on a whole second;
            // the calls between are rounded down.
            g_nNow = 500 + i * 1000 / 60;
            const unsigned n = fixture.clock.CountFps(1);
            if (i % 60 == 0)
                published.push_back(n);
        }
        // Calls 0 to 59 are 60 counted frames. Call 60 publishes them without being counted, which
        // leaves calls 61 to 119, or 59, for the next second.
        CHECK(published == std::vector<unsigned>{0, 60, 59, 59});
    }
    SUBCASE("CountFps(0) starts the second and reads without counting")
    {
        ClockFixture fixture(100);
        CHECK(fixture.clock.CountFps(0) == 0);
        g_nNow = 600;
        fixture.clock.CountFps(1);
        fixture.clock.CountFps(0);
        fixture.clock.CountFps(1);
        g_nNow = 1099;
        // 999 ms after the start at 100 the second is still open, so the old value 0 is returned.
        // This is the third counted call; the one at 1100 publishes 3.
        CHECK(fixture.clock.CountFps(1) == 0);
        g_nNow = 1100;
        CHECK(fixture.clock.CountFps(1) == 3);
        CHECK(fixture.clock.CountFps(0) == 3);
    }
}

TEST_CASE("IsFrameDueSmoothed spreads n frames over each second")
{
    SUBCASE("without Direct3D or with rate 0 every poll is due and nothing is drawn")
    {
        // Show flag and font are both given, so the missing text comes from the absent Direct3D
        // and, further down, from rate 0.
        ClockFixture fixture(0, false);
        for (int i = 0; i < 5; ++i)
            CHECK(fixture.clock.IsFrameDueSmoothed(60, 1, FakeFont()));
        g_bHasDirect3D = true;
        CHECK(fixture.clock.IsFrameDueSmoothed(0, 1, FakeFont()));
        CHECK(fixture.clock.IsFrameDueSmoothed(0, 1, FakeFont()));
        CHECK(g_drawn.empty());
    }
    SUBCASE("the k-th frame is due k * 1000 / n ms into the second; the n-th restarts it")
    {
        ClockFixture fixture(0xFFFFFF00u);  // the second spans the clock's wrap
        std::vector<unsigned> due;
        for (unsigned t = 0; t <= 1100; ++t) {
            g_nNow = 0xFFFFFF00u + t;
            if (fixture.clock.IsFrameDueSmoothed(60, 0, nullptr))
                due.push_back(t);
        }
        // Guards the fixed indexes below, the highest being 61.
        REQUIRE(due.size() > 62);
        for (unsigned k = 0; k < 60; ++k) {
            CAPTURE(k);
            // Polls come at whole milliseconds, so a frame is seen at the first one not before its
            // exact time: frame 1 at 16.67 is seen at 17, frame 59 at 983.33 at 984.
            CHECK(due[k] == static_cast<unsigned>(std::ceil(1000.0 / 60 * k)));  // floating point, as paced
        }
        // The 60th frame came at 984 and restarted the second there: its frame 0 is due at once.
        CHECK(due[60] == 985);
        // Counted from the restart at 984, not from the poll at 985: 984 + 16.67 = 1000.67, seen
        // at 1001.
        CHECK(due[61] == 1001);
    }
    SUBCASE("statistics are drawn on due frames and averaged over 16 drawn frames")
    {
        // Frame times 3, 5, ..., 33 over the 16 drawn frames: their average is 288 / 16 = 18.
        ClockFixture fixture(1000);
        int nDue = 0;
        for (unsigned t = 0; nDue < 17; ++t) {
            g_nNow = 1000 + t;
            fixture.clock.StartFrameClock();
            const unsigned nFrameTime = 2 * nDue + 3;
            // Time runs ahead only while the frame time is measured and is then set back, so the
            // pacing still sees the poll's own millisecond.
            g_nNow += nFrameTime;
            fixture.clock.GetFrameTime(1);
            g_nNow -= nFrameTime;
            const size_t nDrawnBefore = g_drawn.size();
            if (fixture.clock.IsFrameDueSmoothed(60, 1, FakeFont()))
                ++nDue;
            // One text for each due frame and none for the other polls.
            CHECK(g_drawn.size() == static_cast<size_t>(nDue));
            if (g_drawn.size() == nDrawnBefore)
                continue;
            CAPTURE(nDue);
            const char* expected15 = "FPS-Ave 0(0)\ndwTime_OneSec 1000\nnFrameCt_OneSec 15";
            const char* expected16 = "FPS-Ave 0(18)\ndwTime_OneSec 1000\nnFrameCt_OneSec 16";
            if (nDue == 15)
                CHECK(g_drawn.back() == expected15);  // a sample per poll would have filled the ring
            // The average in brackets stays 0 until 16 samples are in, so it first appears with
            // the 16th drawn frame.
            if (nDue == 16)
                CHECK(g_drawn.back() == expected16);
        }
        CHECK(g_drawn.front() == "FPS-Ave 0(0)\ndwTime_OneSec 1000\nnFrameCt_OneSec 1");
    }
    SUBCASE("no statistics without show or without a font sheet")
    {
        ClockFixture fixture;
        for (unsigned t = 0; t < 100; ++t) {
            g_nNow = t;
            // Two calls in each millisecond, one lacking the show flag and one lacking the font,
            // with Direct3D present throughout.
            fixture.clock.IsFrameDueSmoothed(60, 0, FakeFont());
            fixture.clock.IsFrameDueSmoothed(60, 1, nullptr);
        }
        CHECK(g_drawn.empty());
    }
}

TEST_CASE("the module-wide functions read the installed clock")
{
    TheFrameClock().SetClock(TestNow);
    g_nNow = 40;
    CHECK(StartFrameClock() == 40);
    g_nNow = 52;
    CHECK(GetFrameTime(1) == 12);
    CHECK(IsFrameDue(60));
    // No time has passed since the call above found a frame due, and 60 per second needs 16 ms.
    CHECK_FALSE(IsFrameDue(60));
    CHECK(IsFrameDueSmoothed(60, 1, FakeFont()));  // no display installed: always due
    // The shared clock outlives this test, so the frozen test time must not stay installed. Rate 0
    // is due at any time, so the next check does not depend on the clock's reading.
    TheFrameClock().SetClock(nullptr);
    CHECK(IsFrameDue(0));
}
