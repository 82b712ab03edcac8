// The flow-operation, stage-clear, game-wait, message, warp and target dialogs under Wine: new
// commands' defaults, the enable rules, the message's run-along flag and text limits, its
// variable renaming with the common names written at once (and a failed write reported), and a
// warp without its movement record.
#include "editor/app/EditorGlobals.h"
#include "editor/flow/FlowControlCmdDialogs.h"
#include "records/CommandNames.h"
#include "records/GValInfo.h"
#include "records/PlayState.h"
#include "records/ProjectPaths.h"
#include "tests/editor/flow/CmdFixture.h"
#include "tests/editor/flow/ValInfoFixture.h"
#include "tests/support/DialogHarness.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {
// Opens each command dialog modally on a copy of a command, works its controls from a lambda and
// checks the control states while it is open or the command once it has closed. Make picks the
// dialog by kind, and a kind without a case gets the target dialog. Drive hands its own by-value
// command to the dialog and returns it, so callers see exactly what the dialog stored. It closes
// by clicking 1001 (cancel) unless told to click 1000 (OK). CheckEnables runs a table of enable
// rules through Drive. Tests that rename variables fill the global name lists first and clear them
// at the end.
std::unique_ptr<cCmdDlg> Make(int kind, const CommandEditBlock& block, cWndManager* manager)
{
    switch (kind) {
    case CMD_FLOW_OP: return std::make_unique<cCmdFlowOpDlg>(nullptr, nullptr, block, manager);
    case CMD_STAGE_CLEAR: return std::make_unique<cCmdStageClearDlg>(nullptr, nullptr, block, manager);
    case CMD_GAME_WAIT: return std::make_unique<cCmdGameWaitDlg>(nullptr, nullptr, block, manager);
    case CMD_MESSAGE: return std::make_unique<cCmdMessageDlg>(nullptr, nullptr, block, manager);
    case CMD_WARP: return std::make_unique<cCmdWarpDlg>(nullptr, nullptr, block, manager);
    default: return std::make_unique<cCmdSetTargetDlg>(nullptr, nullptr, block, manager);
    }
}

// The drive script runs first and the closing click follows it, so a script only has to bring the
// dialog into the wanted state. Pass result to get the value the modal dialog ended with.
cEdCommand Drive(int kind, cEdCommand command, int isNew, const std::function<void(DialogDriver&)>& drive,
                 WORD closing = 1001, int* result = nullptr)
{
    // Declared before the dialog, so it is destroyed after the dialog that was given its address.
    cWndManager manager;
    std::unique_ptr<cCmdDlg> dialog = Make(kind, Block(command, isNew), &manager);
    int ended = RunModal(*dialog, [&](DialogDriver& d) {
        drive(d);
        d.Click(closing);
    });
    if (result)
        *result = ended;
    return command;
}

// One state of a dialog: act brings it about, and enabled lists only the controls that matter to
// that state; others are not looked at.
struct EnableCase {
    const char* name;
    std::function<void(DialogDriver&)> act;
    std::vector<std::pair<WORD, bool>> enabled;
};

// Opens a new dialog on a new command for each case, so clicks of one case cannot carry over into
// the next. Drive closes it with cancel.
void CheckEnables(int kind, const std::vector<EnableCase>& cases)
{
    for (const EnableCase& c : cases) {
        CAPTURE(c.name);
        // The states have to be read while the window exists. They are gathered in the order of
        // the expected list, so the two vectors can be compared directly.
        std::vector<std::pair<WORD, bool>> seen;
        Drive(kind, Command(kind), 1, [&](DialogDriver& d) {
            c.act(d);
            for (const auto& expected : c.enabled)
                seen.push_back({expected.first, d.Enabled(expected.first)});
        });
        CHECK(seen == c.enabled);
    }
}
} // namespace

TEST_CASE("new commands of kinds 16 to 21 take no time; which of them run along with the next")
{
    struct Case {
        int kind;
        int parallel;
        std::vector<int32_t> params;
    };
    const Case cases[] = {
        {CMD_FLOW_OP, 1, {0, 0, 0}},
        {CMD_STAGE_CLEAR, 0, {0, 1, 0, 0, 0}},
        {CMD_GAME_WAIT, 0, {20}},
        {CMD_TARGET, 1, {0, 0, 0, 0, 1, 0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.kind);
        cEdCommand command = Command(c.kind);
        // A nonzero time beforehand, so the 0 checked below proves that the dialog reset it.
        command.m_sTime = 9;
        // Closes with cancel, so the defaults must already be in a new command without OK being
        // pressed.
        cEdCommand result = Drive(c.kind, command, 1, [](DialogDriver&) {});
        CHECK(result.m_sTime == 0);
        CHECK(result.m_bParallel == c.parallel);
        CHECK(std::vector<int32_t>(result.m_vParams.begin(), result.m_vParams.end()) == c.params);
    }
    // The warp is checked apart from the table because its defaults sit in the movement record,
    // which the dialog has to create for a new command.
    cEdCommand warp = Drive(CMD_WARP, Command(CMD_WARP), 1, [](DialogDriver&) {});
    // Stops the test here if there is no record, since the next checks go through the pointer.
    REQUIRE(warp.GetMove());
    CHECK(warp.GetMove()->m_sDistance == 2);
    CHECK(warp.GetMove()->m_bFlipX == 0);
    CHECK(warp.m_bParallel == 1);
}

TEST_CASE("the flow ID only for IDで指定; the stage number and the world coordinates when asked")
{
    CheckEnables(CMD_FLOW_OP, {
        {"このフロー", [](DialogDriver&) {}, {{1096, false}}},
        {"このフロー以外全て", [](DialogDriver& d) { d.Select(11175, 1); }, {{1096, false}}},
        {"IDで指定", [](DialogDriver& d) { d.Select(11175, 2); }, {{1096, true}}},
    });
    // The stage number depends on the choice in 1313, while both world coordinates depend on the
    // check box 1437 alone.
    CheckEnables(CMD_STAGE_CLEAR, {
        {"次のステージへ", [](DialogDriver&) {}, {{1314, false}, {1316, false}, {1318, false}}},
        {"番号で指定", [](DialogDriver& d) { d.Select(1313, 1); }, {{1314, true}}},
        {"ワールドマップ上のワープ", [](DialogDriver& d) { d.Click(1437); }, {{1316, true}, {1318, true}}},
    });
}

TEST_CASE("the message's enable chain")
{
    const std::vector<WORD> display = {1002, 1235, 1238, 1232, 1040, 1048, 1234, 1233};
    // The chain has two levels: 1235 enables 1236, and 1236 in turn enables 1115. Duration 1
    // enables 1456 but not 1113 and 1231, which need duration 2. Ticking 1237 overrides the rest:
    // 1236 goes off although 1235 was ticked just before, and only 1457 is left to open 1458.
    CheckEnables(CMD_MESSAGE, {
        {"new: until the key", [](DialogDriver&) {},
         {{1002, true}, {1236, false}, {1115, false}, {1206, false}, {1210, false}, {1456, false}, {1113, false},
          {1231, false}, {1458, false}}},
        {"variables shown", [](DialogDriver& d) { d.Click(1235); }, {{1236, true}, {1115, false}}},
        {"variables updated", [](DialogDriver& d) { d.Click(1235); d.Click(1236); }, {{1115, true}}},
        {"screen coordinates", [](DialogDriver& d) { d.Select(1232, 7); }, {{1206, true}, {1210, true}}},
        {"stage coordinates", [](DialogDriver& d) { d.Select(1232, 8); }, {{1206, true}, {1210, true}}},
        {"above the hero", [](DialogDriver& d) { d.Select(1232, 4); }, {{1206, false}, {1210, false}}},
        {"until the stage ends", [](DialogDriver& d) { d.Select(1233, 1); }, {{1456, true}, {1113, false}, {1231, false}}},
        {"for a time", [](DialogDriver& d) { d.Select(1233, 2); }, {{1456, true}, {1113, true}, {1231, true}}},
        {"erasing", [](DialogDriver& d) { d.Click(1235); d.Click(1237); },
         {{1002, false}, {1235, false}, {1236, false}, {1238, false}, {1232, false}, {1040, false}, {1048, false},
          {1234, false}, {1456, false}, {1233, false}, {1113, false}, {1231, false}, {1457, true}, {1458, false}}},
        {"erasing by ID", [](DialogDriver& d) { d.Click(1237); d.Click(1457); }, {{1457, true}, {1458, true}}},
    });
}

TEST_CASE("after OK a message that pauses its flow does not run along, one that does not pause does")
{
    struct Case {
        const char* name;
        int duration;
        int pause;      // the check's state shown
        int parallel;   // after OK
    };
    const Case cases[] = {
        {"until the key: paused", 0, BST_CHECKED, 0},
        {"until the stage ends: not paused", 1, BST_UNCHECKED, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cEdCommand command = Command(CMD_MESSAGE);
        // Starts from the opposite of the expected flag, 1 where 0 is expected and the other way
        // round, so a dialog that left the flag alone would fail.
        command.m_bParallel = uint8_t(1 - c.parallel);
        int shown = -1;
        cEdCommand result = Drive(CMD_MESSAGE, command, 1, [&](DialogDriver& d) {
            d.Select(1233, c.duration);
            // Choosing the duration sets the pause check by itself; the script never clicks it
            // here.
            shown = d.CheckState(1231);
        }, 1000);
        CHECK(shown == c.pause);
        CHECK(result.m_bParallel == c.parallel);
        CHECK(result.m_vParams.At(MESSAGE_PAUSE) == (c.pause == BST_CHECKED ? 1 : 0));
    }
    // For a timed message the pause check is open to the user: one click on 1231 leaves the
    // message not pausing, so it runs along after OK.
    cEdCommand timed = Drive(CMD_MESSAGE, Command(CMD_MESSAGE), 1, [](DialogDriver& d) {
        d.Select(1233, 2);
        d.Click(1231);
    }, 1000);
    CHECK(timed.m_bParallel == 1);
}

TEST_CASE("the message text refuses a 30th line and breaks at the 40th character")
{
    // Setting both ends of the selection to the text length puts the caret at the end with nothing
    // selected, so the replacement inserts as typing would.
    auto typeAtEnd = [](DialogDriver& d, const char* typed) {
        HWND edit = d.Item(1002);
        int end = GetWindowTextLengthA(edit);
        SendMessageA(edit, EM_SETSEL, WPARAM(end), LPARAM(end));
        SendMessageA(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(typed));
    };
    std::string lines = "あ";
    // Counts from 1 because the first line is already there: the text gets exactly kLines lines,
    // and one more break would start a line too many.
    for (int i = 1; i < cCmdMessageDlg::kLines; ++i)
        lines += "\r\nあ";
    cEdCommand full = Command(CMD_MESSAGE);
    full.m_strText = lines;
    std::string refused, broken;
    Drive(CMD_MESSAGE, full, 0, [&](DialogDriver& d) {
        typeAtEnd(d, "\r\n");
        // Read while the dialog is open, because Drive cancels and the typed text never reaches
        // the command.
        refused = d.Text(1002);
    });
    cEdCommand line = Command(CMD_MESSAGE);
    // A line filled to the limit. The expected text has 39 letters before the break, so the typed
    // b would be the 40th character and moves to a new line.
    line.m_strText = std::string(cCmdMessageDlg::kLineChars, 'a');
    Drive(CMD_MESSAGE, line, 0, [&](DialogDriver& d) {
        typeAtEnd(d, "b");
        broken = d.Text(1002);
    });
    CHECK(refused == lines);
    CHECK(broken == std::string(39, 'a') + "\r\nb");
}

TEST_CASE("renaming a common variable in the message dialog writes data\\GValInfo.dat at once; cancel keeps the command")
{
    TempDir dir;
    // The write needs this folder; the next test leaves it out to make the write fail.
    CreateDirectoryA("data", nullptr);
    g_GValInfo = Names({"", "abc", "def"});
    g_Stage.m_vValInfos = Names({"", "st1"});
    cEdCommand command = Command(CMD_MESSAGE, {0, 0, 0, 0, 0, 1, 0, 30, 1, 0, 0, 0, 0, 0, 1, 0, 1});
    command.m_strText = "こんにちは";
    std::vector<std::string> common, stage;
    int result = -1;
    cEdCommand after = Drive(CMD_MESSAGE, command, 0, [&](DialogDriver& d) {
        // Has to be in place before the clicks below, which open boxes that wait for an answer.
        MessageBoxAnswerer answerer;
        answerer.SetDialogHandler([](HWND box) {
            // Only the rename box has the control 1003. Other boxes are simply answered with OK.
            if (!GetDlgItem(box, 1003))
                return IDOK;
            SetDlgItemTextA(box, 1003, "十二文字の変数名ですよね");
            return 1000;
        });
        d.SetText(1002, "変えた");
        // The combo leaves out variable 0, so position 1 is variable 2: def gets the new name and
        // abc stays.
        d.Select(1046, 1);
        d.Click(1378);
        common = d.Items(1046);
        // Renames the stage variable in its own list. The name shows in the combo 1050, and the
        // file checked below holds only the common ones.
        d.Click(1051);
        stage = d.Items(1050);
    }, 1001, &result);
    CHECK(result == 0);
    CHECK(common == std::vector<std::string>{"001 abc", "002 十二文字の変数名ですよね"});
    CHECK(stage == std::vector<std::string>{"001 十二文字の変数名ですよね"});
    // Cancel drops the typed text, but the renames are not undone by it: they belong to the shared
    // lists, not to the command.
    CHECK(after.m_strText == "こんにちは");
    cCheckedVector<cEdValInfo> saved;
    REQUIRE(LoadGValInfo(saved, ProjectPaths[kPathGValInfo]));
    // The file read back holds the full number of common variables although the list in memory had
    // only three entries.
    REQUIRE(saved.size() == cPlayState::kCommonVarCount);
    CHECK(saved[2].m_strName == "十二文字の変数名ですよね");
    CHECK(saved[1].m_strName == "abc");
    // The lists are global and outlive this test, so they are emptied for the tests that follow.
    g_GValInfo.clear();
    g_Stage.m_vValInfos.clear();
}

TEST_CASE("a common variable name that cannot be written is reported in an エラー box")
{
    TempDir dir;  // no data folder: the file cannot be made
    g_GValInfo = Names({"", "abc"});
    std::vector<std::string> errors;
    Drive(CMD_MESSAGE, Command(CMD_MESSAGE), 1, [&](DialogDriver& d) {
        MessageBoxAnswerer answerer;
        answerer.SetDialogHandler([](HWND box) {
            // The error box has no control 1003 either, so this branch also closes it and the
            // script can go on.
            if (!GetDlgItem(box, 1003))
                return IDOK;
            SetDlgItemTextA(box, 1003, "新名");
            return 1000;
        });
        d.Click(1378);
        // Lets pending messages run first, so the error box has been shown and answered before the
        // boxes are read.
        DialogDriver::Pump();
        errors = ErrorTexts(answerer.Boxes());
    });
    REQUIRE(errors.size() == 1);
    CHECK(errors[0].find("GValInfo.dat") != std::string::npos);
    CHECK(g_GValInfo[1].m_strName == "新名");  // kept in memory, written again at shutdown
    g_GValInfo.clear();
}

TEST_CASE("variable 0 is never renamed")
{
    // The list holds nothing but variable 0, which the combo does not offer, so there is no
    // variable to rename.
    g_GValInfo = Names({"x"});
    int boxes = 0;
    Drive(CMD_MESSAGE, Command(CMD_MESSAGE), 1, [&](DialogDriver& d) {
        MessageBoxAnswerer answerer;
        d.Click(1378);
        // Gives a box the chance to appear before counting; without it, zero boxes would prove
        // little.
        DialogDriver::Pump();
        boxes = int(answerer.Boxes().size());
    });
    CHECK(boxes == 0);
    CHECK(g_GValInfo[0].m_strName == "x");
    g_GValInfo.clear();
}

TEST_CASE("the warp's enable rules; absolute coordinates clear both flips")
{
    // 1127 picks the way the target is given. Choices 0 and 1 use direction and distance, choice 2
    // the coordinates with their kind in 1129. Within choice 2, screen coordinates (1129 at 2)
    // close the two flip checks 1144 and 1145 again while the coordinates stay open.
    CheckEnables(CMD_WARP, {
        {"方向と距離で指定", [](DialogDriver&) {},
         {{1128, true}, {1122, true}, {11240, true}, {1135, false}, {1137, false}, {1144, false}, {1388, false},
          {1390, false}, {1145, false}, {1129, false}}},
        {"ターゲットからの方向と距離で指定", [](DialogDriver& d) { d.Select(1127, 1); }, {{1128, true}, {1129, false}}},
        {"目標座標で指定 相対座標", [](DialogDriver& d) { d.Select(1127, 2); },
         {{1128, false}, {1122, false}, {11240, false}, {1135, true}, {1137, true}, {1144, true}, {1388, true},
          {1390, true}, {1145, true}, {1129, true}}},
        {"目標座標で指定 画面座標", [](DialogDriver& d) { d.Select(1127, 2); d.Select(1129, 2); },
         {{1144, false}, {1145, false}, {1135, true}}},
    });
    // Both flips are stored as set and the command is opened as an existing one, so the cleared
    // values below can only come from choosing the coordinate kind.
    cEdCommand stored = Command(CMD_WARP);
    cEdMove& move = stored.NewMove();
    move.m_bFlipX = 1;
    move.m_bFlipY = 1;
    std::vector<int> checks;
    cEdCommand result = Drive(CMD_WARP, stored, 0, [&](DialogDriver& d) {
        d.Select(1127, 2);
        d.Select(1129, 1);
        // Read before OK: the checks must go blank as soon as the kind is chosen, not just in the
        // stored record.
        checks = {d.CheckState(1144), d.CheckState(1145)};
    }, 1000);
    CHECK(checks == std::vector<int>{BST_UNCHECKED, BST_UNCHECKED});
    CHECK(result.GetMove()->m_bFlipX == 0);
    CHECK(result.GetMove()->m_bFlipY == 0);
    CHECK(result.GetMove()->m_cCoordKind == 1);
}

TEST_CASE("a warp without its movement record: cancel leaves it without one, OK gives it one")
{
    // Both ways of closing run the same edit of the distance to 9, so the closing click alone
    // decides whether a record exists afterwards.
    for (WORD closing : {WORD(1001), WORD(1000)}) {
        CAPTURE(closing);
        // Opened as an existing command, so it is not given the record that a new warp gets on
        // opening. The dialog must still show and take edits without one.
        cEdCommand result = Drive(CMD_WARP, Command(CMD_WARP), 0, [](DialogDriver& d) { d.SetText(1122, "9"); }, closing);
        if (closing == 1001) {
            CHECK(result.GetMove() == nullptr);
        } else {
            REQUIRE(result.GetMove());
            CHECK(result.GetMove()->m_sDistance == 9);
        }
    }
}

TEST_CASE("the target's enable table; the checks keep their states through 自分")
{
    const std::vector<WORD> others = {1391, 1261, 1397, 1395, 1263, 1392, 1393, 1396, 1394};
    // Builds the expected list for choices that give all these controls the same state.
    auto all = [&](bool flag) {
        std::vector<std::pair<WORD, bool>> out;
        for (WORD id : others)
            out.push_back({id, flag});
        return out;
    };
    // 1261 and 1263 depend on the checks as well as on the choice in 1390: in the last case,
    // clicking 1397 and 1395 closes 1261 and opens 1263.
    CheckEnables(CMD_TARGET, {
        {"主人公", [](DialogDriver&) {}, all(false)},
        {"自分", [](DialogDriver& d) { d.Select(1390, 1); }, all(false)},
        {"最も近いキャラ", [](DialogDriver& d) { d.Select(1390, 2); },
         {{1391, true}, {1261, true}, {1397, true}, {1395, true}, {1263, false}, {1392, true}, {1393, true},
          {1396, true}, {1394, true}}},
        {"キャラ(キャラIDで指定)", [](DialogDriver& d) { d.Select(1390, 3); },
         {{1391, false}, {1261, true}, {1397, true}, {1395, true}, {1263, false}}},
        {"全勢力 and a character ID", [](DialogDriver& d) { d.Select(1390, 2); d.Click(1397); d.Click(1395); },
         {{1261, false}, {1263, true}}},
    });
    std::vector<int> before, after;
    Drive(CMD_TARGET, Command(CMD_TARGET), 1, [&](DialogDriver& d) {
        d.Select(1390, 2);
        // Moves one check away from its state in a new command. If going through 自分 reset the
        // checks to their defaults, the comparison at the end would fail.
        d.Click(1393);
        for (WORD id : {1392, 1393, 1396, 1394})
            before.push_back(d.CheckState(id));
        // 自分 disables the checks and the next choice enables them again; only their enabled state
        // may change on the way.
        d.Select(1390, 1);
        d.Select(1390, 2);
        for (WORD id : {1392, 1393, 1396, 1394})
            after.push_back(d.CheckState(id));
    });
    CHECK(before == std::vector<int>{BST_CHECKED, BST_CHECKED, BST_CHECKED, BST_UNCHECKED});
    CHECK(after == before);
}
