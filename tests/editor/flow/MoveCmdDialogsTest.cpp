// The wait, movement, direction-change and jump dialogs under Wine: their templates, and the
// straight move: its defaults, the distance/speed ratio judged on the typed texts, its enable rules
// and its absolute coordinates.
#include "editor/app/EditorGlobals.h"
#include "records/MoveShotNames.h"
#include "tests/editor/flow/MoveCmdFixture.h"
#include "tests/support/MessageBoxHook.h"

#include <doctest/doctest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace move_cmd;

// IsWindowVisible is true only when every parent is visible too, so a true result also needs the
// dialog itself to be on screen.
bool Visible(DialogDriver& d, WORD id) { return IsWindowVisible(d.Item(id)) != 0; }

// Compared whole with the text of the message box, so a change of wording in the dialog has to be
// made here too. Both limits belong to the accepted range: 0.10 and -0.10 pass.
const char* const kRatioRefused = "「距離÷速度」を0.10以上、または-0.10以下にして下さい！";

} // namespace

TEST_CASE("every bound id of the ten dialogs is in its template, and each has its caption")
{
    // One manager serves all ten dialogs and outlives them. MakeDialog gives the jump dialog for a
    // kind its switch does not list, so a movement kind forgotten there would show up here by the
    // wrong caption.
    cWndManager manager;
    const std::pair<int, const char*> kinds[] = {
        {CMD_WAIT, "ウエイト"},         {CMD_MOVE_STRAIGHT, "直線移動"},       {CMD_MOVE_GROUND, "地上折り返し移動"},
        {CMD_MOVE_CIRCLE, "円移動"},    {CMD_MOVE_CHARGE, "突撃移動"},         {CMD_MOVE_HOMING, "誘導移動"},
        {CMD_MOVE_AVOID, "画面外回避移動"}, {CMD_MOVE_DISABLE, "移動の無効化"}, {CMD_FACING, "向き変更"},
        {CMD_JUMP, "ジャンプ"},
    };
    for (const auto& kind : kinds) {
        CAPTURE(kind.first);
        // The command is declared before the dialog, so it is destroyed after it; the dialog is
        // built over a block made from this command.
        cEdCommand command = Command(kind.first);
        std::unique_ptr<cCmdDlg> dialog = MakeDialog(kind.first, Block(command, 1), &manager);
        CHECK(CheckKindTemplate(*dialog, kind.first) == kind.second);
    }
}

TEST_CASE("the distance over the speed, and when it is accepted")
{
    // The last argument is the unit: 1 takes the distance in dots, 1 / 10 = 0.1, and 0 takes it in
    // hbl of 16 dots, 1 * 16 / 10 = 1.6.
    CHECK(DistanceSpeedRatio(1, 10, 1) == doctest::Approx(0.1));
    CHECK(DistanceSpeedRatio(1, 10, 0) == doctest::Approx(1.6));
    // Speed 0 gives ratio 0 instead of a division by zero, and 0 is then refused like any other
    // ratio too close to zero.
    CHECK(DistanceSpeedRatio(64, 0, 0) == 0);
    CHECK(IsDistanceSpeedRatioValid(DistanceSpeedRatio(1, 10, 1)));
    CHECK(IsDistanceSpeedRatioValid(DistanceSpeedRatio(1, -10, 1)));
    CHECK(IsDistanceSpeedRatioValid(DistanceSpeedRatio(3, 30, 1)));
    // 1 / 11 is about 0.09, just under the limit. The sign of the speed does not matter to the
    // limit, only the size of the ratio.
    CHECK_FALSE(IsDistanceSpeedRatioValid(DistanceSpeedRatio(1, 11, 1)));
    CHECK_FALSE(IsDistanceSpeedRatioValid(0));
}

TEST_CASE("a new straight move opens with its defaults, the distance grey and the ratio hidden")
{
    cEdCommand command = Drive(CMD_MOVE_STRAIGHT, [](DialogDriver& d) {
        CHECK(d.Text(1113) == "1");
        CHECK(d.Text(1118) == "10");
        CHECK(d.Text(1139) == "200");
        CHECK(d.Text(1141) == "1.0");
        CHECK(d.Text(1126) == "時間と速度を指定");
        CHECK(d.Text(1127) == "方向で指定");
        CHECK(d.Text(1128) == "前");
        CHECK_FALSE(d.Enabled(1122));
        CHECK_FALSE(d.Enabled(11240));
        CHECK_FALSE(d.Enabled(1131));
        CHECK_FALSE(Visible(d, 1440));
        CHECK_FALSE(Visible(d, 1441));
    });
    // Cancelled: the new record stays on the command (the page drops the command).
    REQUIRE(command.GetMove());
    // Drive closes the dialog with 1001, so these values did not come from OK: they must already
    // be in the command once a new one has been opened.
    CHECK(command.GetMove()->m_sMaxSpeed == 200);
    CHECK(command.m_sTime == 1);
}

TEST_CASE("速度と距離を指定: the ratio line and OK judged on the typed texts")
{
    struct Case {
        const char* name;
        const char* distance;
        int unit;
        const char* speed;
        const char* shown;
        bool accepted;
    };
    // Unit 1 is dots and 0 is hbl. The shown text has two decimals: 1 / 11 = 0.0909 reads 0.09 and
    // is refused, 16 / 10 reads 1.60 and passes.
    const Case cases[] = {
        {"1 dot at speed 10", "1", 1, "10", "0.10", true},
        {"1 hbl at speed 10", "1", 0, "10", "1.60", true},
        {"speed 0", "1", 1, "0", "0.00", false},
        {"1 dot at speed 11", "1", 1, "11", "0.09", false},
        {"1 dot at speed -10", "1", 1, "-10", "-0.10", true},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cWndManager manager;
        cEdCommand command = Command(CMD_MOVE_STRAIGHT);
        // Judged by this 50, a distance of 1 dot would give 0.02 and be refused, so the accepted
        // rows can pass only if the typed speed is used.
        command.NewMove().m_sSpeed = 50;  // what the record holds is not what is judged
        cCmdStraightMoveDlg dialog(nullptr, nullptr, Block(command, 0), &manager);
        std::string line;
        std::vector<std::string> errors;
        bool open = false;
        int result = RunModal(dialog, [&](DialogDriver& d) {
            // Row 2 gives speed and distance, which greys the time edit 1113 and opens the
            // distance. It is chosen first because a new move starts with the distance grey.
            d.Select(1126, 2);
            CHECK_FALSE(d.Enabled(1113));
            CHECK_FALSE(d.Enabled(1115));
            CHECK(d.Enabled(1118));
            CHECK(d.Enabled(1122));
            CHECK(Visible(d, 1441));
            d.Select(1131, c.unit);
            d.SetText(1122, c.distance);
            d.SetText(1118, c.speed);
            // Read before OK is clicked, because an accepted OK closes the dialog and its controls
            // can no longer be asked.
            line = d.Text(1440);
            // The answerer has to exist before the click: a refused ratio opens a modal message
            // box, which would otherwise wait for a user. Its record of boxes then gives the error
            // texts.
            MessageBoxAnswerer answerer;
            d.Click(1000);
            DialogDriver::Pump();
            errors = ErrorTexts(answerer.Boxes());
            // Taken inside the callback, while a refused dialog is still up. The handle is tested
            // first, so IsWindowVisible is not asked about a null window.
            open = d.m_Dialog.m_hWnd && IsWindowVisible(d.m_Dialog.m_hWnd);
        });
        CHECK(line == std::string("距離(dot)÷速度　＝　") + c.shown + " (※分身は無視)");
        CHECK(result == (c.accepted ? 1 : 0));
        CHECK(open == !c.accepted);
        CHECK(errors == (c.accepted ? std::vector<std::string>{} : std::vector<std::string>{kRatioRefused}));
        // A refused OK must leave the record alone: the speed stays 50, not the typed 0 or 11.
        CHECK(command.GetMove()->m_sSpeed == (c.accepted ? std::stoi(c.speed) : 50));
    }
}

TEST_CASE("the straight move's enable rules")
{
    struct Case {
        const char* name;
        std::function<void(DialogDriver&)> act;
        std::vector<std::pair<WORD, bool>> enabled;
    };
    // Each row starts from a new move, so an empty action tests the state on opening and no row
    // depends on the one before. Only the listed ids are checked. Targets X and Y are independent:
    // unchecking 1397 greys 1135, 1137 and 1144 but leaves 1388 and 1145 usable, and unchecking
    // 1149 does the reverse.
    const Case cases[] = {
        {"時間と距離を指定", [](DialogDriver& d) { d.Select(1126, 1); },
         {{1113, true}, {1115, true}, {1118, false}, {1120, false}, {1122, true}, {11240, true}, {1131, true}}},
        {"方向で指定", [](DialogDriver&) {},
         {{1128, true}, {1398, true}, {1129, false}, {1397, false}, {1135, false}, {1137, false}, {1144, false},
          {1149, false}, {1388, false}, {1390, false}, {1145, false}, {1146, false}, {1147, false}, {1150, true},
          {1130, true}, {1133, true}, {1396, true}, {1148, true}, {1399, true}}},
        {"方向 入力方向", [](DialogDriver& d) { d.Select(1128, 12); }, {{1150, false}}},
        {"目標座標で指定, 配置位置からの相対座標", [](DialogDriver& d) { d.Select(1127, 1); },
         {{1128, false}, {1398, false}, {1129, true}, {1397, true}, {1149, true}, {1146, true}, {1147, true},
          {1135, true}, {1137, true}, {1144, true}, {1388, true}, {1390, true}, {1145, true}, {1150, true}}},
        {"目標座標で指定, 絶対座標", [](DialogDriver& d) { d.Select(1127, 1); d.Select(1129, 2); },
         {{1144, false}, {1145, false}, {1135, true}, {1388, true}}},
        {"目標X unchecked with 相対座標", [](DialogDriver& d) { d.Select(1127, 1); d.Select(1129, 1); d.Click(1397); },
         {{1135, false}, {1137, false}, {1144, false}, {1388, true}, {1145, true}}},
        {"目標Y unchecked", [](DialogDriver& d) { d.Select(1127, 1); d.Click(1149); },
         {{1388, false}, {1390, false}, {1145, false}, {1135, true}}},
        {"慣性 off", [](DialogDriver&) {}, {{1139, false}, {1141, false}, {1263, false}}},
        {"慣性 on", [](DialogDriver& d) { d.Click(1143); }, {{1139, true}, {1141, true}}},
        {"移動アニメにしない", [](DialogDriver& d) { d.Click(1400); }, {{1263, true}}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Drive(CMD_MOVE_STRAIGHT, [&](DialogDriver& d) {
            // The expectations are checked while the dialog is still open; Drive clicks cancel
            // only after this callback returns.
            c.act(d);
            for (const auto& expected : c.enabled) {
                CAPTURE(expected.first);
                CHECK(d.Enabled(expected.first) == expected.second);
            }
        });
    }
}

TEST_CASE("絶対座標 unchecks both flips, and OK stores it")
{
    cWndManager manager;
    cEdCommand command = Command(CMD_MOVE_STRAIGHT);
    cCmdStraightMoveDlg dialog(nullptr, nullptr, Block(command, 1), &manager);
    int result = RunModal(dialog, [](DialogDriver& d) {
        // The target mode comes first, since the coordinate combo 1129 is grey while the move is
        // given by direction. The chosen rows are stored as they are: 1 in m_cTargetSpec and 3 in
        // m_cCoordKind.
        d.Select(1127, 1);
        d.Select(1129, 3);
        d.Click(1000);
    });
    CHECK(result == 1);
    const cEdMove& move = *command.GetMove();
    CHECK(move.m_cTargetSpec == 1);
    CHECK(move.m_cCoordKind == 3);
    // Greying the flip checks would not be enough, as a grey check can still be set; the stored
    // values have to be 0.
    CHECK(move.m_bFlipX == 0);
    CHECK(move.m_bFlipY == 0);
}
