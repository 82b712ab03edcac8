// The shot dialog's enable rules under Wine: which controls a shot's settings leave usable.
#include "tests/editor/flow/ShotCmdFixture.h"

#include <doctest/doctest.h>

#include <functional>
#include <utility>
#include <vector>

// Each case opens a new shot in its own dialog, so the effect of one act cannot leak into the
// next.
TEST_CASE("the shot's enable rules")
{
    struct Case {
        const char* name;
        std::function<void(DialogDriver&)> act;
        std::vector<std::pair<WORD, bool>> enabled;
    };
    // The first case acts on nothing and expects ten controls greyed. The six others each perform
    // one act and expect some of those ten to be usable, and together they cover all ten.
    const Case cases[] = {
        {"new", [](DialogDriver&) {},
         {{1261, false}, {1126, false}, {1129, false}, {1122, false}, {11240, false}, {1157, false}, {1394, false},
          {11241, false}, {1124, false}, {12640, false}}},
        {"使用者と同じ unchecked", [](DialogDriver& d) { d.Click(1148); }, {{1261, true}}},
        {"加速度", [](DialogDriver& d) { d.Click(1177); }, {{1126, true}, {1129, true}}},
        {"飛距離", [](DialogDriver& d) { d.Click(1176); }, {{1122, true}, {11240, true}, {1157, true}}},
        {"存在時間", [](DialogDriver& d) { d.Click(1393); }, {{1394, true}, {11241, true}}},
        {"ショットに当たると消滅", [](DialogDriver& d) { d.Click(1146); }, {{1124, true}}},
        {"取得アイテム コモンパレット", [](DialogDriver& d) { d.Select(1270, 1); }, {{12640, true}}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        std::vector<std::pair<WORD, bool>> seen;
        DriveShot(Command(CMD_SHOT), 1, [&](DialogDriver& d) {
            c.act(d);
            // The ids are taken from the expectation in its own order, so the two lists can differ
            // only in their enabled flags.
            for (const auto& expected : c.enabled)
                seen.push_back({expected.first, d.Enabled(expected.first)});
        });
        CHECK(seen == c.enabled);
    }
}
