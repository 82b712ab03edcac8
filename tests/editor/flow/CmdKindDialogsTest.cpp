// The shot, sword, summon, flow and stage control, message, warp, target, status and item-gift
// dialogs together under Wine: their templates hold every id they bind, each has its kind's
// caption, a new command reads as it should in its list after OK, and an existing status operation
// opens its own dialog.
#include "editor/flow/CmdDialogs.h"
#include "editor/flow/FlowLists.h"
#include "tests/editor/flow/CmdKindsFixture.h"
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

#include <memory>
#include <string>
#include <vector>

// The command starts with no parameters and is opened as new. The caption compared here is read
// from the running window, because CheckKindTemplate runs the dialog modally and closes it with
// Cancel.
TEST_CASE("every bound id of the fourteen dialogs is in its template, and each has its kind's caption")
{
    cWndManager manager;
    for (int kind : kKinds) {
        CAPTURE(kind);
        cEdCommand command = Command(kind);
        std::unique_ptr<cCmdDlg> dialog = OpenKindDialog(kind, command, 1, manager);
        // Ends the case on a null dialog, since the next line dereferences it.
        REQUIRE(dialog);
        CHECK(CheckKindTemplate(*dialog, kind) == CommandKindNames[kind].name);
    }
}

TEST_CASE("a new command of each kind reads in its list as its defaults say after OK")
{
    // Must be alive before a dialog opens: the expected texts quote its names. In 「001 土」 the
    // number is the row in the palette, whose row 0 has an empty name.
    SmallProject project;
    struct Case {
        int kind;
        const char* text;
    };
    const Case cases[] = {
        {CMD_SHOT, "1 ◆ ショット ◆ 直進A 数1(0) 前 速20 威1 直進"},
        {CMD_SWORD, "1 ◆ ソード ◆ 剣 威10"},
        {CMD_SUMMON_BLOCK, "1 ◆ ブロック召喚 ◆ 「001 土」"},
        {CMD_SUMMON_CHARA, "1 ◆ キャラ召喚 ◆ 「001 スライム」"},
        {CMD_SUMMON_ITEM, "1 ◆ アイテム召喚 ◆ 「001 鍵」"},
        {CMD_FLOW_OP, "P-0 ◆ フローの操作 ◆ 開始 このフロー"},
        {CMD_STAGE_CLEAR, "0 ◆ ステージクリア ◆"},
        {CMD_GAME_WAIT, "20 ◆ ゲームウエイト ◆"},
        {CMD_MESSAGE, "? ◆ メッセージ ◆ "},
        {CMD_WARP, "P-0 ◆ ワープ ◆ 方向と距離で指定 前 距2"},
        {CMD_TARGET, "P-0 ◆ ターゲットの設定 ◆ 主人公"},
        {CMD_STATUS, "P-0 ◆ ステータスの操作 ◆ 自分 の 「1 キャラ変数-1」を ＝ 0"},
        {CMD_STATUS2, "P-0 ◆ ステータスの操作2 ◆ 自分 の 消滅 を ON にする"},
        {CMD_GET_ITEM, "P-0 ◆ アイテムの取得 ◆ 「001 鍵」"},
    };
    cWndManager manager;
    for (const Case& c : cases) {
        CAPTURE(c.kind);
        cEdCommand command = Command(c.kind);
        std::unique_ptr<cCmdDlg> dialog = OpenKindDialog(c.kind, command, 1, manager);
        // Button 1000 is OK and must end the dialog with 1. The block holds the address of
        // `command`, so the row rendered below shows what the dialog wrote back.
        CHECK(RunModal(*dialog, [](DialogDriver& d) { d.Click(1000); }) == 1);
        std::string text;
        RenderCommandRow(text, 0, &command);
        CHECK(text == c.text);
    }
}

TEST_CASE("an existing status operation opens its dialog without the palette ever visible; cancel keeps its text")
{
    cWndManager manager;
    std::vector<std::string> captions;
    MessageBoxAnswerer answerer;
    // The handler records each dialog's caption, marks a hidden one, and answers with 1001, the
    // Cancel button.
    answerer.SetDialogHandler([&](HWND dialog) {
        char caption[64] = {};
        GetWindowTextA(dialog, caption, sizeof caption);
        captions.push_back(std::string(caption) + (IsWindowVisible(dialog) ? "" : " (hidden)"));
        if (captions.size() == 1)
            SendMessageA(GetDlgItem(dialog, 11177), CB_SETCURSEL, 1, 0);  // a change that cancel drops
        return 1001;
    });
    // The 25 at index 7 is the amount in the expected row text, "＋ 25".
    cEdCommand command = Command(CMD_STATUS, {0, 0, 1, 0, 1, 1, 0, 25, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0});
    std::string before;
    RenderCommandRow(before, 0, &command);
    cCmdPaletteDlg palette(nullptr, 0, nullptr, Block(command, 0), &manager);
    CHECK(palette.DoModal(0) == 0);
    std::string after;
    RenderCommandRow(after, 0, &command);
    // This also requires the dialog to be visible, as a hidden one would carry the " (hidden)"
    // suffix.
    CHECK(captions.front() == "ステータスの操作");
    // A palette that exists but stays hidden is recorded as "コマンド (hidden)" and passes; only a
    // visible one matches the bare caption.
    for (const std::string& caption : captions)
        CHECK(caption != "コマンド");
    CHECK(after == before);
    // Pins the actual text, so the comparison above cannot pass on two empty rows.
    CHECK(before == "0 ◆ ステータスの操作 ◆ 自分 の HP を ＋ 25");
}
