// The circle, ground, charge, homing, avoiding and stopping moves, the direction change and the
// jump under Wine: a new command's defaults and shared groups, the jump's mode and clamped heights,
// and a movement command without its movement record.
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
} // namespace

// Unlike the straight move, the circle has only time or speed to choose from and judges no
// distance, so a speed of 0 is a valid input here.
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
        // Row 0 gives the time and row 1 the speed, and just one of the two edits is usable at a
        // time. The test goes back to row 1 so that the speed can be typed.
        d.Select(1126, 0);
        CHECK(d.Enabled(1113));
        CHECK_FALSE(d.Enabled(1118));
        d.Select(1126, 1);
        // In the straight move a speed of 0 makes the ratio 0.00 and OK is refused. Here OK must
        // close with 1, open no message box and store the 0.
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
            // 1143 turns the inertia on, which opens the maximum speed 1139. Row 2 of 1126 then
            // brings up the ratio line, as it does in the straight move.
            d.Click(1143);
            CHECK(d.Enabled(1139));
            d.Select(1126, 2);
            CHECK(IsWindowVisible(d.Item(1440)));
        });
        // The callback typed nothing here and Drive cancelled, so the 200 was put in the record on
        // opening.
        CHECK(command.GetMove()->m_sMaxSpeed == 200);
    }
    // Disabling the movement shows only a time here but still carries a movement record, while a
    // wait has none. Code that calls GetMove has to allow for null on a wait.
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
    // The stored parameter is the index of the kind in FacingKindNames, so 5 matches the caption
    // checked above. It is there although Drive cancelled.
    CHECK(command.m_vParams == cCheckedVector<int32_t>{5});
}

TEST_CASE("an old movement command without its record gets one only when OK stores it")
{
    cWndManager manager;
    // The loop counts through the kinds, so it relies on the movement constants from straight to
    // disable being consecutive.
    for (int kind = CMD_MOVE_STRAIGHT; kind <= CMD_MOVE_DISABLE; ++kind) {
        CAPTURE(kind);
        cEdCommand command = Command(kind);
        // Both dialogs edit the same command with flag 0, an existing command. Cancel has to come
        // first: after OK the record exists and its absence could no longer be tested.
        std::unique_ptr<cCmdDlg> cancelled = MakeDialog(kind, Block(command, 0), &manager);
        CHECK(RunModal(*cancelled, [](DialogDriver& d) { d.Click(1001); }) == 0);
        CHECK(command.GetMove() == nullptr);
        std::unique_ptr<cCmdDlg> confirmed = MakeDialog(kind, Block(command, 0), &manager);
        CHECK(RunModal(*confirmed, [](DialogDriver& d) { d.Click(1000); }) == 1);
        REQUIRE(command.GetMove() != nullptr);
        // A default record, as the controls store it: the distance edit holds at least 1.
        cEdMove defaults;
        // The dialogs of the circle and of the disabling leave the distance at its default, so
        // only the other kinds expect the raised value.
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
    // Time 1 and the parallel flag belong to a new jump. The next test opens an existing one with
    // flag 0 and both stay 0 after OK.
    CHECK(command.m_sTime == 1);
    CHECK(command.m_bParallel == 1);
    // The slots are the mode 1178, then 1309, 1305, 1311 and 1307 in that order. The grey edits
    // are stored too, which gives 100, 0 and 4 here.
    CHECK(command.m_vParams == cCheckedVector<int32_t>{0, 100, 7, 0, 4});
}

TEST_CASE("the jump's mode switches the speed edits without changing them; heights are clamped")
{
    cWndManager manager;
    cEdCommand command = Command(CMD_JUMP);
    command.m_vParams = cCheckedVector<int32_t>{0, 120, 9, 30, 3};
    cCmdJumpDlg dialog(nullptr, nullptr, Block(command, 0), &manager);
    int result = RunModal(dialog, [](DialogDriver& d) {
        // Row 2 opens all four edits; row 1 leaves only the height 1305 usable. The grey edits
        // keep their texts, so switching modes loses nothing.
        d.Select(1178, 2);
        for (WORD id : {1309, 1305, 1311, 1307})
            CHECK(d.Enabled(id));
        d.Select(1178, 1);
        for (WORD id : {1309, 1311, 1307})
            CHECK_FALSE(d.Enabled(id));
        CHECK(d.Enabled(1305));
        CHECK(d.Text(1309) == "120");
        CHECK(d.Text(1311) == "30");
        // The limits are applied when the edit is left: 0 rises to 1 in 1305 and 25 falls to 20 in
        // 1307. The second edit is grey in this mode and is clamped and stored all the same.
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
