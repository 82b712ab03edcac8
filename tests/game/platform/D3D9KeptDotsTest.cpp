// Kept pictures of dots of the Direct3D back end: the same dots drawn again come from one kept
// texture, never other dots nor the same bytes in another shape, and a kept picture shows on the
// screen as its dots did when first drawn.
#include "tests/game/platform/DisplayFixture.h"

#include "game/platform/DrawBatch.h"
#include "game/platform/SurfaceBackEnd.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

#ifdef _WIN32
namespace {

// 32 dots, every one its own colour, with transparent dots (alpha 0) among them.
std::vector<uint32_t> Picture()
{
    std::vector<uint32_t> dots(32);
    for (size_t k = 0; k < dots.size(); ++k)
        dots[k] = k % 5 == 2 ? 0 : 0xFF000000u | static_cast<uint32_t>(k * 0x070503u);
    return dots;
}

} // namespace

TEST_CASE("the same dots drawn again come from one kept texture; other dots, another shape or other alphas never")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    const std::vector<uint32_t> dots = Picture();
    CHECK(D3DKeptDots(dots.data(), 8, 4) == nullptr); // seen once: drawn as new dots
    DDSURFACEDATA* kept = D3DKeptDots(dots.data(), 8, 4);
    REQUIRE(kept != nullptr);
    CHECK(D3DKeptDots(dots.data(), 8, 4) == kept);

    std::vector<uint32_t> changed = dots;
    changed[9] ^= 0x10;
    std::vector<uint32_t> halfSeen = dots;
    halfSeen[9] = 0x80FFFFFFu;
    struct Other {
        const char* name;
        const std::vector<uint32_t>& dots;
        int w, h;
        bool bKeptLater;
    } const others[] = {
        {"one dot changed", changed, 8, 4, true},
        {"the same bytes as 4 x 8", dots, 4, 8, true},
        {"a dot neither transparent nor opaque", halfSeen, 8, 4, false},
    };
    for (const Other& other : others) {
        const std::string name = other.name;
        CAPTURE(name);
        for (int time = 0; time < 3; ++time) {
            DDSURFACEDATA* got = D3DKeptDots(other.dots.data(), other.w, other.h);
            CHECK(got != kept);
            CHECK((got != nullptr) == (time > 0 && other.bKeptLater));
        }
    }
}

TEST_CASE("dots drawn again from their kept texture show as first drawn, the destination left where alpha is 0")
{
    DisplayTest t;
    REQUIRE(t.Init(1));
    const std::vector<uint32_t> dots = Picture();
    for (bool bQueued : {false, true}) {
        CAPTURE(bQueued);
        DDFillSurfaceRGB(&BackBuffer, 0xFF404040);
        if (bQueued)
            DDBeginBatch(0);
        for (int time = 0; time < 3; ++time)
            REQUIRE(SurfaceBackEnd().DrawDots(&BackBuffer, 20 * time, 10, 8, 4, dots.data()));
        if (bQueued)
            DDFlushBatch();
        for (int time = 0; time < 3; ++time) {
            CAPTURE(time);
            int wrong = 0;
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 8; ++c) {
                    const uint32_t dot = dots[static_cast<size_t>(r) * 8 + c];
                    const uint32_t expected = dot >> 24 ? dot & 0xFFFFFF : 0x404040;
                    wrong += (ReadPixel(&BackBuffer, 20 * time + c, 10 + r) & 0xFFFFFF) != expected;
                }
            CHECK(wrong == 0);
        }
    }
}
#endif
