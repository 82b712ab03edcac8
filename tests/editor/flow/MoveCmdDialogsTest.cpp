// The wait, movement, direction-change and jump dialogs under Wine: their templates, the defaults
// of a new command, the distance/speed ratio judged on the typed texts, the enable rules, and a
// movement command without its movement record.
#include "editor/app/EditorGlobals.h"
#include "editor/flow/JumpCmdDlg.h"
#include "editor/flow/MoveCmdDialogs.h"
#include "records/CommandNames.h"
#include "records/MoveShotNames.h"
#include "tests/editor/flow/CmdFixture.h"
#include "tests/support/DialogHarness.h"
#include "tests/support/MessageBoxHook.h"

#include <doctest/doctest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
std::unique_ptr<cCmdDlg> MakeDialog(int kind, const CommandEditBlock& block, cWndManager* manager)
{
    switch (kind) {
    case CMD_WAIT: return std::make_unique<cCmdWaitDlg>(nullptr, nullptr, block, manager);
    case CMD_MOVE_STRAIGHT: return std::make_unique<cCmdStraightMoveDlg>(nullptr, nullptr, block, manager);
    case CMD_MOVE_GROUND: return std::make_unique<cCmdGroundMoveDlg>(nullptr, nullptr, block, manager);
    case CMD_MOVE_CIRCLE: return std::make_unique<cCmdCircleMoveDlg>(nullptr, nullptr, block, manager);
    case CMD_MOVE_CHARGE: return std::make_unique<cCmdChargeMoveDlg>(nullptr, nullptr, block, manager);
    case CMD_MOVE_HOMING: return std::make_unique<cCmdHomingMoveDlg>(nullptr, nullptr, block, manager);
    case CMD_MOVE_AVOID: return std::make_unique<cCmdAvoidMoveDlg>(nullptr, nullptr, block, manager);
    case CMD_MOVE_DISABLE: return std::make_unique<cCmdDisableMoveDlg>(nullptr, nullptr, block, manager);
    case CMD_FACING: return std::make_unique<cCmdChangeDirDlg>(nullptr, nullptr, block, manager);
    default: return std::make_unique<cCmdJumpDlg>(nullptr, nullptr, block, manager);
    }
}


bool Visible(DialogDriver& d, WORD id) { return IsWindowVisible(d.Item(id)) != 0; }

// Opens a new command of the kind, runs `drive` on it and cancels; gives the command.
cEdCommand Drive(int kind, const std::function<void(DialogDriver&)>& drive)
{
    cWndManager manager;
    cEdCommand command = Command(kind);
    std::unique_ptr<cCmdDlg> dialog = MakeDialog(kind, Block(command, 1), &manager);
    RunModal(*dialog, [&](DialogDriver& d) {
        drive(d);
        d.Click(1001);
    });
    return command;
}

const char* const kRatioRefused = "「距離÷速度」を0.10以上、または-0.10以下にして下さい！";
} // namespace

TEST_CASE("every bound id of the ten dialogs is in its template, and each has its caption")
{
    cWndManager manager;
    const std::pair<int, const char*> kinds[] = {
        {CMD_WAIT, "ウエイト"},         {CMD_MOVE_STRAIGHT, "直線移動"},       {CMD_MOVE_GROUND, "地上折り返し移動"},
        {CMD_MOVE_CIRCLE, "円移動"},    {CMD_MOVE_CHARGE, "突撃移動"},         {CMD_MOVE_HOMING, "誘導移動"},
        {CMD_MOVE_AVOID, "画面外回避移動"}, {CMD_MOVE_DISABLE, "移動の無効化"}, {CMD_FACING, "向き変更"},
        {CMD_JUMP, "ジャンプ"},
    };
    for (const auto& kind : kinds) {
        CAPTURE(kind.first);
        cEdCommand command = Command(kind.first);
        std::unique_ptr<cCmdDlg> dialog = MakeDialog(kind.first, Block(command, 1), &manager);
        CHECK(CheckKindTemplate(*dialog, kind.first) == kind.second);
    }
}

TEST_CASE("the distance over the speed, and when it is accepted")
{
    CHECK(DistanceSpeedRatio(1, 10, 1) == doctest::Approx(0.1));
    CHECK(DistanceSpeedRatio(1, 10, 0) == doctest::Approx(1.6));
    CHECK(DistanceSpeedRatio(64, 0, 0) == 0);
    CHECK(IsDistanceSpeedRatioValid(DistanceSpeedRatio(1, 10, 1)));
    CHECK(IsDistanceSpeedRatioValid(DistanceSpeedRatio(1, -10, 1)));
    CHECK(IsDistanceSpeedRatioValid(DistanceSpeedRatio(3, 30, 1)));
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
        command.NewMove().m_sSpeed = 50;  // what the record holds is not what is judged
        cCmdStraightMoveDlg dialog(nullptr, nullptr, Block(command, 0), &manager);
        std::string line;
        std::vector<std::string> errors;
        bool open = false;
        int result = RunModal(dialog, [&](DialogDriver& d) {
            d.Select(1126, 2);
            CHECK_FALSE(d.Enabled(1113));
            CHECK_FALSE(d.Enabled(1115));
            CHECK(d.Enabled(1118));
            CHECK(d.Enabled(1122));
            CHECK(Visible(d, 1441));
            d.Select(1131, c.unit);
            d.SetText(1122, c.distance);
            d.SetText(1118, c.speed);
            line = d.Text(1440);
            MessageBoxAnswerer answerer;
            d.Click(1000);
            DialogDriver::Pump();
            errors = ErrorTexts(answerer.Boxes());
            open = d.m_Dialog.m_hWnd && IsWindowVisible(d.m_Dialog.m_hWnd);
        });
        CHECK(line == std::string("距離(dot)÷速度　＝　") + c.shown + " (※分身は無視)");
        CHECK(result == (c.accepted ? 1 : 0));
        CHECK(open == !c.accepted);
        CHECK(errors == (c.accepted ? std::vector<std::string>{} : std::vector<std::string>{kRatioRefused}));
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
        d.Select(1127, 1);
        d.Select(1129, 3);
        d.Click(1000);
    });
    CHECK(result == 1);
    const cEdMove& move = *command.GetMove();
    CHECK(move.m_cTargetSpec == 1);
    CHECK(move.m_cCoordKind == 3);
    CHECK(move.m_bFlipX == 0);
    CHECK(move.m_bFlipY == 0);
}

TEST_CASE("a new circle move: its defaults, time or speed, and never the ratio message")
{
    cWndManager manager;
    cEdCommand command = Command(CMD_MOVE_CIRCLE);
    cCmdCircleMoveDlg dialog(nullptr, nullptr, Block(command, 1), &manager);
    std::vector<std::string> errors;
    int result = RunModal(dialog, [&](DialogDriver& d) {
        CHECK(d.Text(1126) == "速度を指定");
        CHECK(d.Text(1118) == "20");
        CHECK(d.Text(1382) == "0");
        CHECK(d.Text(1124) == "360");
        CHECK(d.Text(1183) == "6");
        CHECK_FALSE(d.Enabled(1113));
        CHECK(d.Enabled(1118));
        d.Select(1126, 0);
        CHECK(d.Enabled(1113));
        CHECK_FALSE(d.Enabled(1118));
        d.Select(1126, 1);
        d.SetText(1118, "0");
        MessageBoxAnswerer answerer;
        d.Click(1000);
        DialogDriver::Pump();
        errors = ErrorTexts(answerer.Boxes());
    });
    CHECK(result == 1);
    CHECK(errors.empty());
    CHECK(command.GetMove()->m_sSpeed == 0);
    CHECK(command.GetMove()->m_sRadius == 6);
}

TEST_CASE("the other movement kinds: new defaults and the shared groups")
{
    for (int kind : {CMD_MOVE_GROUND, CMD_MOVE_CHARGE, CMD_MOVE_HOMING, CMD_MOVE_AVOID}) {
        CAPTURE(kind);
        cEdCommand command = Drive(kind, [](DialogDriver& d) {
            CHECK(d.Text(1113) == "1");
            CHECK(d.Text(1139) == "200");
            CHECK_FALSE(d.Enabled(1139));
            d.Click(1143);
            CHECK(d.Enabled(1139));
            d.Select(1126, 2);
            CHECK(IsWindowVisible(d.Item(1440)));
        });
        CHECK(command.GetMove()->m_sMaxSpeed == 200);
    }
    cEdCommand disabled = Drive(CMD_MOVE_DISABLE, [](DialogDriver& d) { CHECK(d.Text(1113) == "1"); });
    CHECK(disabled.GetMove() != nullptr);
    cEdCommand wait = Drive(CMD_WAIT, [](DialogDriver& d) { CHECK(d.Text(1113) == "1"); });
    CHECK(wait.GetMove() == nullptr);
}

TEST_CASE("a new direction change opens on 最後にブロックが当たった方の逆を向く")
{
    cEdCommand command = Drive(CMD_FACING, [](DialogDriver& d) {
        CHECK(d.Text(1127) == FacingKindNames[5]);
        CHECK(d.Enabled(1263));
    });
    CHECK(command.m_vParams == cCheckedVector<int32_t>{5});
}

TEST_CASE("an old movement command without its record gets one only when OK stores it")
{
    cWndManager manager;
    for (int kind = CMD_MOVE_STRAIGHT; kind <= CMD_MOVE_DISABLE; ++kind) {
        CAPTURE(kind);
        cEdCommand command = Command(kind);
        std::unique_ptr<cCmdDlg> cancelled = MakeDialog(kind, Block(command, 0), &manager);
        CHECK(RunModal(*cancelled, [](DialogDriver& d) { d.Click(1001); }) == 0);
        CHECK(command.GetMove() == nullptr);
        std::unique_ptr<cCmdDlg> confirmed = MakeDialog(kind, Block(command, 0), &manager);
        CHECK(RunModal(*confirmed, [](DialogDriver& d) { d.Click(1000); }) == 1);
        REQUIRE(command.GetMove() != nullptr);
        // A default record, as the controls store it: the distance edit holds at least 1.
        cEdMove defaults;
        if (kind != CMD_MOVE_CIRCLE && kind != CMD_MOVE_DISABLE)
            defaults.m_sDistance = 1;
        CHECK(Equals(*command.GetMove(), defaults));
    }
}

TEST_CASE("a new jump: its slots, only the height enabled, time 1 and run-with-next after OK")
{
    cWndManager manager;
    cEdCommand command = Command(CMD_JUMP);
    cCmdJumpDlg dialog(nullptr, nullptr, Block(command, 1), &manager);
    int result = RunModal(dialog, [](DialogDriver& d) {
        CHECK(d.Text(1178) == "高さがキーで調節できない");
        CHECK(d.Text(1309) == "100");
        CHECK(d.Text(1305) == "7");
        CHECK(d.Text(1311) == "0");
        CHECK(d.Text(1307) == "4");
        CHECK(d.Enabled(1305));
        CHECK_FALSE(d.Enabled(1309));
        CHECK_FALSE(d.Enabled(1311));
        CHECK_FALSE(d.Enabled(1307));
        d.Click(1000);
    });
    CHECK(result == 1);
    CHECK(command.m_sTime == 1);
    CHECK(command.m_bParallel == 1);
    CHECK(command.m_vParams == cCheckedVector<int32_t>{0, 100, 7, 0, 4});
}

TEST_CASE("the jump's mode switches the speed edits without changing them; heights are clamped")
{
    cWndManager manager;
    cEdCommand command = Command(CMD_JUMP);
    command.m_vParams = cCheckedVector<int32_t>{0, 120, 9, 30, 3};
    cCmdJumpDlg dialog(nullptr, nullptr, Block(command, 0), &manager);
    int result = RunModal(dialog, [](DialogDriver& d) {
        d.Select(1178, 2);
        for (WORD id : {1309, 1305, 1311, 1307})
            CHECK(d.Enabled(id));
        d.Select(1178, 1);
        for (WORD id : {1309, 1311, 1307})
            CHECK_FALSE(d.Enabled(id));
        CHECK(d.Enabled(1305));
        CHECK(d.Text(1309) == "120");
        CHECK(d.Text(1311) == "30");
        d.SetText(1305, "0");
        d.LeaveEdit(1305);
        d.SetText(1307, "25");
        d.LeaveEdit(1307);
        d.Click(1000);
    });
    CHECK(result == 1);
    CHECK(command.m_vParams == cCheckedVector<int32_t>{1, 120, 1, 30, 20});
    CHECK(command.m_sTime == 0);
    CHECK(command.m_bParallel == 0);
}
