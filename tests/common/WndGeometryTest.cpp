// Window geometry arithmetic: frames by style, views beside bars, creation sizes, placement clamps.
#include "common/WndGeometry.h"

#include <doctest/doctest.h>

#include <initializer_list>

namespace {
SystemFrameMetrics Metrics()
{
    SystemFrameMetrics m;
    m.captionHeight = 19;
    m.frameWidth = 4;
    m.frameHeight = 5;
    m.dlgFrameWidth = 3;
    m.dlgFrameHeight = 2;
    m.hScrollHeight = 16;
    m.vScrollWidth = 17;
    m.menuHeight = 18;
    return m;
}
}

TEST_CASE("frame sizes by style")
{
    struct Case {
        const char* name;
        uint32_t style;
        bool menu;
        FrameSize expected;
    } cases[] = {
        {"no frame", 0, false, {0, 0, 0, 0}},
        {"caption and thick frame", kStyleCaption | kStyleThickFrame, false, {4, 4, 19 + 5, 5}},
        {"dialog frame with caption", kStyleCaption, false, {3, 3, 19 + 2, 2}},
        {"border alone still counts a caption", kStyleBorder, false, {0, 0, 19, 0}},
        {"thick frame wins over dialog frame", kStyleDlgFrame | kStyleThickFrame, false, {4, 4, 19 + 5, 5}},
        {"scroll bars and menu", kStyleCaption | kStyleHScroll | kStyleVScroll, true, {3, 3 + 17, 19 + 2 + 18, 2 + 16}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        FrameSize f = CalcFrameSize(c.style, c.menu, Metrics());
        CHECK(f.left == c.expected.left);
        CHECK(f.right == c.expected.right);
        CHECK(f.top == c.expected.top);
        CHECK(f.bottom == c.expected.bottom);
    }
}

TEST_CASE("client size for a view and the view inside a client")
{
    BarLayout bars;
    bars.toolbarRows = 2;
    bars.toolbarRowHeight = 28;
    bars.statusHeight = 20;
    bars.builtInBars = kBuiltInHBar | kBuiltInVBar;
    for (int kind : {0, 1, 2}) {
        CAPTURE(kind);
        bars.statusKind = kind;
        SizeWH client = ClientForView(320, 240, bars, Metrics());
        CHECK(client.cx == 320 + 17);
        CHECK(client.cy == 240 + 16 + 56 + (kind ? 20 : 0));
        ViewRect view = CalcView(client, bars, Metrics());
        CHECK(view.left == 0);
        CHECK(view.top == 56);
        CHECK(view.width == 320);
        // Kind 2 reserves the status bar's room but lets the view reach under it.
        CHECK(view.height == (kind == 2 ? 260 : 240));
    }
}

TEST_CASE("placement clamps into the work area, left edge first")
{
    struct Case {
        int pos, size, end, expected;
    } cases[] = {
        {-5, 100, 1024, 0},
        {0, 100, 1024, 0},
        {924, 100, 1024, 924},   // ends exactly at the edge: pulled back to the same place
        {923, 100, 1024, 923},
        {1000, 100, 1024, 924},
        {10, 2000, 1024, -976},  // wider than the area: ends flush right at a negative position
        {-10, 2000, 1024, 0},    // the left clamp is not tested again
    };
    for (const Case& c : cases) {
        CAPTURE(c.pos);
        CHECK(ClampIntoArea(c.pos, c.size, c.end) == c.expected);
    }
    CHECK(HalfOf(-7) == -3);
}
