// The shot dialog's formation and trajectory parameters under Wine: relabelled and refitted to
// the formation, a stored parameter clamped to its limits, and the trajectory's defaults.
#include "tests/editor/flow/ShotCmdFixture.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

// Every case opens the same stored shot, formation 0 with first parameter 12, and then switches
// the formation. No expected row contains 12, so a value carried over from the old formation would
// fail the comparison.
TEST_CASE("the formation relabels and refits its parameters; the aiming check follows it")
{
    struct Case {
        const char* name;
        int formation;
        std::vector<std::string> labels;
        std::vector<std::string> values;
        std::vector<bool> enabled;
        bool aimEnabled;
        // Holds a BST_ value, compared apart from aimEnabled because a greyed check can still be
        // ticked: 包囲 expects it disabled and checked, 爆発 disabled and unchecked.
        int aimChecked;
        bool angleShiftEnabled;
    };
    const Case cases[] = {
        {"落雷", 3, {"間隔(hbl)", "列の数", "列の間隔(hbl)"}, {"0", "1", "0"}, {true, true, true}, false, BST_CHECKED, false},
        {"爆発", 4, {"", "", ""}, {"0", "0", "0"}, {false, false, false}, false, BST_UNCHECKED, false},
        {"包囲", 5, {"距離(hbl)", "", ""}, {"6", "0", "0"}, {true, false, false}, false, BST_CHECKED, false},
        {"拡散", 2, {"角度", "", ""}, {"30", "0", "0"}, {true, false, false}, true, BST_UNCHECKED, true},
        {"直進B", 1, {"間隔(hbl)", "", ""}, {"0", "0", "0"}, {true, false, false}, true, BST_UNCHECKED, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        std::vector<std::string> labels, values;
        std::vector<bool> enabled;
        bool aimEnabled = false, angleShift = false;
        // -1 is neither BST_CHECKED nor BST_UNCHECKED, so a check state that was not read cannot
        // match a case.
        int aim = -1;
        cEdCommand command = ShotWith(0, 12);
        // The controls are read while the dialog is open and compared after it has closed. The run
        // ends with Cancel and its returned command is not used.
        DriveShot(command, 0, [&](DialogDriver& d) {
            d.Select(12641, c.formation);
            for (WORD id : {1151, 1152, 1153})
                labels.push_back(d.Text(id));
            for (WORD id : {1041, 1042, 1043}) {
                values.push_back(d.Text(id));
                enabled.push_back(d.Enabled(id));
            }
            aimEnabled = d.Enabled(1063);
            aim = d.CheckState(1063);
            angleShift = d.Enabled(1062);
        });
        CHECK(labels == c.labels);
        CHECK(values == c.values);
        CHECK(enabled == c.enabled);
        CHECK(aimEnabled == c.aimEnabled);
        CHECK(aim == c.aimChecked);
        CHECK(angleShift == c.angleShiftEnabled);
    }
}

TEST_CASE("a stored parameter opens clamped to its formation's limits, not reset to the default")
{
    std::string shown;
    cEdCommand stored = ShotWith(0, 50);
    // The drive only reads the edit, and button 1000 then stores the dialog. The 50 is cut to 40
    // on opening, and that 40 is what reaches the record.
    cEdCommand result = DriveShot(stored, 0, [&](DialogDriver& d) { shown = d.Text(1041); }, 1000);
    CHECK(shown == "40");
    CHECK(result.GetShot()->m_sFormationParam[0] == 40);
    // 12 lies within the limits of 拡散 and differs from the 30 that choosing this formation loads,
    // so seeing 12 proves that the stored value was kept.
    cEdCommand spread = ShotWith(2, 12);
    DriveShot(spread, 0, [&](DialogDriver& d) { shown = d.Text(1041); });
    CHECK(shown == "12");
}

TEST_CASE("the trajectory ウェーブ loads its defaults and limits")
{
    std::vector<std::string> labels, defaults, clamped;
    DriveShot(ShotWith(0, 0), 0, [&](DialogDriver& d) {
        d.Select(1265, 8);
        for (WORD id : {1154, 1155, 1156})
            labels.push_back(d.Text(id));
        for (WORD id : {1044, 1058, 1060}) {
            // The default has to be read before 999 overwrites it. 999 is above all three limits,
            // so reading the edit back gives the limit itself: 100, 100 and 359.
            defaults.push_back(d.Text(id));
            d.SetText(id, "999");
            clamped.push_back(d.Text(id));
        }
    });
    CHECK(labels == std::vector<std::string>{"波の最大(hbl)", "波の速度", "開始角度"});
    CHECK(defaults == std::vector<std::string>{"4", "4", "0"});
    CHECK(clamped == std::vector<std::string>{"100", "100", "359"});
}
