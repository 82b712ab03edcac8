// The 16.16 rule of a scaled blit's axis: the source dot each destination dot shows, enlarging,
// shrinking and mirrored, written out by hand; on long spans the step's truncation, where the rule
// shows another dot than the exact ratio would (a display computing i × source / length instead
// shows the wrong dots there).
#include "game/platform/ScaledAxis.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

struct WholeSpan {
    const char* name;
    int length, source;
    std::vector<int> offsets; // of destination offsets 0, 1, ...
};

struct Probe {
    const char* name;
    int length, source;
    int i, offset;
};

// The offsets as text, "0 0 1", so that a failure shows them.
std::string Listed(const std::vector<int>& offsets)
{
    std::string text;
    for (int offset : offsets)
        text += (text.empty() ? "" : " ") + std::to_string(offset);
    return text;
}

} // namespace

TEST_CASE("each destination dot of a scaled axis shows the source dot of the 16.16 rule, mirrored too")
{
    const WholeSpan spans[] = {
        {"unscaled", 4, 4, {0, 1, 2, 3}},
        {"doubled", 6, 3, {0, 0, 1, 1, 2, 2}},
        {"enlarged by 7/3", 7, 3, {0, 0, 0, 1, 1, 2, 2}},
        {"halved", 4, 8, {0, 2, 4, 6}},
        {"shrunk by 3/5", 3, 5, {0, 1, 3}},
        {"one source dot over five", 5, 1, {0, 0, 0, 0, 0}},
        {"mirrored, unscaled: the dot before the start, then backwards", 4, -4, {-1, -2, -3, -4}},
        {"mirrored, doubled", 6, -3, {-1, -1, -2, -2, -3, -3}},
        {"mirrored, halved", 4, -8, {-1, -3, -5, -7}},
        {"mirrored, shrunk by 5/7", 5, -7, {-1, -2, -3, -5, -6}},
    };
    for (const WholeSpan& s : spans) {
        const std::string name = s.name;
        CAPTURE(name);
        const ScaledAxis axis(s.length, s.source);
        std::vector<int> offsets;
        for (int i = 0; i < s.length; ++i)
            offsets.push_back(axis.Offset(i));
        CHECK(Listed(offsets) == Listed(s.offsets));
    }
    const Probe probes[] = {
        {"639 over 640: the last dot shows 637 (exactly 638.0)", 640, 639, 639, 637},
        {"639 over 640: 638 shows 636 (exactly 637.0)", 640, 639, 638, 636},
        {"639 over 640: 1 shows 0", 640, 639, 1, 0},
        {"64 over 640: 10 still shows 0 (exactly 1.0)", 640, 64, 10, 0},
        {"64 over 640: 11 shows 1", 640, 64, 11, 1},
        {"64 over 640: the last dot", 640, 64, 639, 63},
        {"320 over 640: the last dot", 640, 320, 639, 319},
        {"640 over 600: the last dot", 600, 640, 599, 638},
        {"640 over 64: every tenth dot", 64, 640, 63, 630},
        {"mirrored 639 over 640: the last dot", 640, -639, 639, -638},
        {"mirrored 640 over 960: the last dot", 960, -640, 959, -640},
    };
    for (const Probe& p : probes) {
        const std::string name = p.name;
        CAPTURE(name);
        CHECK(ScaledAxis(p.length, p.source).Offset(p.i) == p.offset);
    }
}
