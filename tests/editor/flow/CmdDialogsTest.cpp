// The command palette and the sound, music and code dialogs under Wine: the buttons the palette
// shows, what a kind button and an existing command open, the parameter sizing of the frame, the
// previews, and the code dialog refusing OK until its text passes the check.
#include "editor/app/EditorGlobals.h"
#include "editor/app/EntryEditState.h"
#include "editor/flow/CmdDialogs.h"
#include "records/GValInfo.h"
#include "records/PlayState.h"
#include "records/ProjectPaths.h"
#include "tests/editor/flow/ValInfoFixture.h"
#include "tests/support/TempDir.h"
#include "records/CommandNames.h"
#include "tests/editor/flow/CmdFixture.h"
#include "tests/support/DialogHarness.h"
#include "tests/support/MessageBoxHook.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {
// Records what the music dialog asks of the player.
class RecordingPreview : public cBgmPreview {
public:
    // Registers itself as the player for as long as it lives. The destructor takes it out again,
    // so that no dialog calls an object that is gone.
    RecordingPreview() { SetBgmPreview(this); }
    ~RecordingPreview() override { SetBgmPreview(nullptr); }
    bool Play(const std::string& path) override
    {
        // The path is logged and success reported without any sound, so the tests can compare the
        // exact order of calls.
        m_vCalls.push_back("play " + path);
        return true;
    }
    void Stop() override { m_vCalls.push_back("stop"); }

    std::vector<std::string> m_vCalls;
};

// Replaces the whole list and derives each path from the name, so boss becomes boss.ogg. The first
// name is entry 0, which the dialogs do not offer as a numbered row.
template <typename T>
void SetNames(cCheckedVector<T>& list, std::vector<std::string> names)
{
    list.clear();
    for (const std::string& name : names) {
        list.emplace_back();
        list.back().m_strName = name;
        list.back().m_strPath = name + ".ogg";
    }
}

// A bar follows every text, so one comparison shows number, order and wording; no texts at all
// give an empty string.
std::string Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += text + "|";
    return joined;
}

// An opener whose list the palette asks to redraw.
struct RedrawCounter : WND_CLASS {
    void RedrawList() override { ++m_nRedraws; }
    int m_nRedraws = 0;
};

}

TEST_CASE("the bound ids of the palette and the three dialogs are in their templates")
{
    cWndManager manager;
    cEdCommand command = Command(CMD_CODE);
    CommandEditBlock block = Block(command, 1);
    // None of the dialogs is opened here: their constructors already fill the binding lists, and
    // those ids are compared with the dialog templates.
    cCmdPaletteDlg palette(nullptr, 0, nullptr, block, &manager);
    CHECK(CheckBoundIds(kCmdPaletteDialog, BoundIds().Add(palette.m_vButtons, "kind button")) == 0);
    cCmdPlaySoundDlg sound(nullptr, nullptr, block, &manager);
    cCmdPlayBgmDlg bgm(nullptr, nullptr, block, &manager);
    cCmdRunCodeDlg code(nullptr, nullptr, block, &manager);
    // All three share the command dialog base, so one loop can gather the ids from the same set of
    // binding lists.
    for (cCmdDlg* dialog : std::vector<cCmdDlg*>{&sound, &bgm, &code}) {
        CAPTURE(dialog->m_wResId);
        BoundIds ids;
        ids.Add(dialog->m_vCombos, "combo").Add(dialog->m_vShortCombos, "short combo").Add(dialog->m_vChecks, "check")
            .Add(dialog->m_vIntChecks, "slot check").Add(dialog->m_vEdits, "edit");
        ids.Add(dialog->m_vButtons, "button");
        CHECK(CheckBoundIds(dialog->m_wResId, ids) == 0);
    }
}

TEST_CASE("a command dialog without a list to open over opens where the current sheet's command page is")
{
    // The current editor of a kind, with its command page as the window given.
    struct PageSheet : cEntrySheet {
        // Registers itself as the current sheet of the given kind and leaves again in the
        // destructor, so the second round of the loop starts without the first sheet.
        PageSheet(int kind, WND_CLASS* page) : m_lpPage(page) { SetCurSheet(kind, this); }
        ~PageSheet() override { ClearCurSheet(this); }
        int GetCurPage() override { return 0; }
        CTRL_CLASS* GetCondList() override { return nullptr; }
        WND_CLASS* GetCommandPage() override { return m_lpPage; }
        WND_CLASS* m_lpPage;
    };
    WND_CLASS page;
    // A real window at a known place is needed, because the dialog's position is compared with it
    // in screen coordinates. It has neither caption nor border, so its corner is exactly 240, 160.
    page.m_hWnd = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 240, 160, 100, 100, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    REQUIRE(page.m_hWnd);
    cWndManager manager;
    for (int kind : {int(kSheetChara), int(kSheetItem)}) {
        CAPTURE(kind);
        PageSheet sheet(kind, &page);
        cEdCommand command = Command(CMD_SOUND);
        // Both pointers that could name an opener are null, which leaves the current sheet's
        // command page as the source of the position.
        cCmdPlaySoundDlg dialog(nullptr, nullptr, Block(command, 1), &manager);
        RECT placed = {};
        RunModal(dialog, [&](DialogDriver& d) {
            // The rectangle has to be read while the dialog is running, since its window is gone
            // once the modal loop returns.
            GetWindowRect(d.m_Dialog.m_hWnd, &placed);
            d.Click(1001);
        });
        CHECK(placed.left == 240);
        CHECK(placed.top == 160);
    }
    DestroyWindow(page.m_hWnd);
    page.m_hWnd = nullptr;
}

TEST_CASE("the palette shows the 36 kinds and hides the nine buttons without one")
{
    cWndManager manager;
    cEdCommand command;
    cCmdPaletteDlg palette(nullptr, 0, nullptr, Block(command, 1), &manager);
    std::vector<std::string> shown;
    std::vector<unsigned> hiddenIds;
    RunModal(palette, [&](DialogDriver& d) {
        // Entry 0 is empty, so the walk starts at 1. The visible buttons give their captions and
        // the others their ids.
        for (int entry = 1; entry < kCmdPaletteEntries; ++entry) {
            HWND button = d.Item(CmdPaletteButtonId(entry));
            if (IsWindowVisible(button))
                shown.push_back(d.Text(CmdPaletteButtonId(entry)));
            else
                hiddenIds.push_back(CmdPaletteButtonId(entry));
        }
        d.Screenshot("cmd_palette");
    });
    REQUIRE(shown.size() == 36);
    // Kinds start at 1 and the collected captions at 0, so kind 1 is compared with shown[0]. This
    // also fixes the order of the buttons to the order of the kinds.
    for (int kind = 1; kind <= 36; ++kind)
        CHECK(shown[kind - 1] == CommandKindNames[kind].name);
    CHECK(hiddenIds == std::vector<unsigned>{1304, 1305, 1306, 1307, 1308, 1309, 1310, 1311, 1312});
    // Button ids are not one unbroken run: entry 32 has 1298 and entry 33 has 1300. An id must
    // therefore come from CmdPaletteButtonId, not from adding the entry to a base number.
    CHECK(CmdPaletteButtonId(32) == 1298);
    CHECK(CmdPaletteButtonId(33) == 1300);
}

TEST_CASE("a kind button sets the kind and runs its dialog; an existing command skips the palette")
{
    cWndManager manager;
    std::vector<std::string> captions;
    MessageBoxAnswerer answerer;
    // The handler runs for each dialog that is activated and returns the button to press. 1302 is
    // pressed only in the palette, the first dialog seen; anything later is cancelled with 1001.
    answerer.SetDialogHandler([&](HWND dialog) {
        bool visible = IsWindowVisible(dialog) != 0;
        captions.push_back(WindowText(dialog) + (visible ? "" : " (hidden)"));
        return captions.size() == 1 && captions.back() == "コマンド" ? 1302 : 1001;
    });

    cEdCommand inserted;
    // Starts at 1 so that the reset to family 0 by the kind button can be seen.
    inserted.m_cFamily = 1;
    cCmdPaletteDlg palette(nullptr, 0, nullptr, Block(inserted, 1), &manager);
    // Cancelling the kind dialog makes the palette return 0 as well, yet the command keeps its new
    // kind and its two parameters. A caller has to go by the result, not by the command's
    // contents.
    CHECK(palette.DoModal(0) == 0);
    CHECK(inserted.m_cFamily == 0);
    CHECK(inserted.m_cKind == CMD_BGM);
    CHECK(inserted.m_vParams.size() == 2);
    CHECK(Joined(captions) == "コマンド|BGMの再生|コマンド|");

    // Emptied because the handler takes the first caption for the palette. This time the first
    // dialog is the code dialog, so it is cancelled at once.
    captions.clear();
    cEdCommand existing = Command(CMD_CODE);
    existing.m_strText = "C1 = 1";
    cCmdPaletteDlg direct(nullptr, 0, nullptr, Block(existing, 0), &manager);
    CHECK(direct.DoModal(0) == 0);
    // The palette is activated again when the kind dialog closes, ended and never shown.
    CHECK(Joined(captions) == "コードの実行|コマンド (hidden)|");
    CHECK(existing.m_strText == "C1 = 1");
}

TEST_CASE("button 1274 makes a new command a character command of kind 8 and opens dialog 273")
{
    cWndManager manager;
    std::vector<std::string> captions;
    MessageBoxAnswerer answerer;
    answerer.SetDialogHandler([&](HWND dialog) {
        captions.push_back(WindowText(dialog));
        // Presses 1274 in the palette, then OK in the dialog it opens. The 0 for any later
        // activation presses nothing, as the palette has already ended by then.
        return captions.size() == 1 ? 1274 : captions.size() == 2 ? 1000 : 0;
    });
    cEdCommand inserted;
    inserted.m_cFamily = 1;
    cCmdPaletteDlg palette(nullptr, 0, nullptr, Block(inserted, 1), &manager);
    // OK in the kind dialog comes back as the palette's own result 1. The command has left family
    // 1, owns its move data and has a time of 1.
    CHECK(palette.DoModal(0) == 1);
    CHECK(inserted.m_cFamily == 0);
    CHECK(inserted.m_cKind == CMD_MOVE_DISABLE);
    CHECK(inserted.GetMove() != nullptr);
    CHECK(inserted.m_sTime == 1);
    // The palette is activated once more as the kind dialog closes, already ended.
    CHECK(Joined(captions) == "コマンド|移動の無効化|コマンド|");
}

TEST_CASE("an existing command of kind 0 leaves the palette open for a choice")
{
    cWndManager manager;
    cEdCommand command;
    // The block says the command exists, which normally skips the palette. Kind 0 has no dialog to
    // go to, so the palette must show itself and wait for a choice.
    cCmdPaletteDlg palette(nullptr, 0, nullptr, Block(command, 0), &manager);
    bool visible = false;
    int result = RunModal(palette, [&](DialogDriver& d) {
        visible = IsWindowVisible(d.m_Dialog.m_hWnd) != 0;
        SendMessageA(d.m_Dialog.m_hWnd, WM_CLOSE, 0, 0);
    });
    CHECK(visible);
    CHECK(result == 0);
    CHECK(command.m_cKind == 0);
}

TEST_CASE("the palette has its opener redraw its list after the kind dialog")
{
    cWndManager manager;
    RedrawCounter opener;
    MessageBoxAnswerer answerer;
    answerer.SetDialogHandler([](HWND) { return 1001; });
    cEdCommand existing = Command(CMD_SOUND, {1});
    cCmdPaletteDlg palette(nullptr, 0, &opener, Block(existing, 0), &manager);
    CHECK(palette.DoModal(0) == 0);
    // The kind dialog was cancelled and the redraw is still asked for. The number of redraws is
    // left open; one is enough.
    CHECK(opener.m_nRedraws > 0);
}

// The constructors do the sizing, so no dialog is run here and the command is already changed when
// its dialog object exists. Music takes two parameters: 4, 1, 7, 7, 7 is cut to 4, 1, and an
// existing command without parameters gets two zeros.
TEST_CASE("the frame pads or cuts the parameters to the kind's count")
{
    cWndManager manager;
    cEdCommand longer = Command(CMD_BGM, {4, 1, 7, 7, 7});
    cCmdPlayBgmDlg cut(nullptr, nullptr, Block(longer, 0), &manager);
    CHECK(longer.m_vParams == cCheckedVector<int32_t>{4, 1});
    cEdCommand shorter = Command(CMD_BGM);
    cCmdPlayBgmDlg padded(nullptr, nullptr, Block(shorter, 0), &manager);
    CHECK(shorter.m_vParams == cCheckedVector<int32_t>{0, 0});
    cEdCommand fresh = Command(CMD_SOUND);
    cCmdPlaySoundDlg sound(nullptr, nullptr, Block(fresh, 1), &manager);
    // A new command gets the kind's starting values instead of zeros: sound entry 1, and the
    // parallel flag set.
    CHECK(fresh.m_vParams == cCheckedVector<int32_t>{1});
    CHECK(fresh.m_bParallel == 1);
}

TEST_CASE("a sound preview of none or beyond the database plays nothing and says nothing")
{
    // Two entries make 2 the first index past the end. Together with 0 and -1 this covers the
    // values for which the preview returns 0 without a message box.
    SetNames(g_Database.m_vSounds, {"none", "ding"});
    MessageBoxAnswerer answerer;
    CHECK(PlaySoundEntryValue(nullptr, 0) == 0);
    CHECK(PlaySoundEntryValue(nullptr, 2) == 0);
    CHECK(PlaySoundEntryValue(nullptr, -1) == 0);
    CHECK(answerer.Boxes().empty());
}

TEST_CASE("choosing a sound plays it at once: a file that does not play is reported")
{
    TempDir dir;
    SetNames(g_Database.m_vSounds, {"none", "ding", "dong"});
    cWndManager manager;
    cEdCommand command = Command(CMD_SOUND);
    cCmdPlaySoundDlg dialog(nullptr, nullptr, Block(command, 1), &manager);
    std::vector<std::string> boxes;
    std::vector<std::string> rows;
    int result = RunModal(dialog, [&](DialogDriver& d) {
        MessageBoxAnswerer answerer;
        rows = d.Items(1131);
        // Rows leave out entry 0, so row 1 is entry 2, dong. Its file dong.ogg is not created by
        // this test, and the attempt to play it ends in the error message.
        d.Select(1131, 1);
        DialogDriver::Pump();
        // The messages are read before Cancel is pressed, which shows that the choice itself
        // started the sound.
        boxes = ErrorTexts(answerer.Boxes());
        d.Click(1001);
    });
    CHECK(result == 0);
    CHECK(rows == std::vector<std::string>{"001 ding", "002 dong"});
    CHECK(Joined(boxes) == "読み込み失敗！|");
    // The chosen entry 2 is not stored after a cancel; the 1 is the value a new sound command
    // starts with.
    CHECK(command.m_vParams == cCheckedVector<int32_t>{1});
}

TEST_CASE("the music preview plays the chosen entry looped and stops when the dialog closes by OK, cancel or close box")
{
    SetNames(g_Database.m_vBgms, {"none", "theme", "boss"});
    cWndManager manager;
    const WORD kCloseBox = 0;
    for (WORD closing : {WORD(1000), WORD(1001), kCloseBox}) {
        CAPTURE(closing);
        // A fresh recorder for each way of closing keeps the calls of the rounds apart. It is
        // declared outside the modal run so that it still receives the stop at closing.
        RecordingPreview preview;
        cEdCommand command = Command(CMD_BGM);
        cCmdPlayBgmDlg dialog(nullptr, nullptr, Block(command, 1), &manager);
        int result = RunModal(dialog, [&](DialogDriver& d) {
            CHECK(d.Items(11222) == std::vector<std::string>{"BGMの停止", "001 theme", "002 boss"});
            // Row 0 stops the music and names no file, so pressing the preview button on it adds
            // no call to the log.
            d.Select(11222, 0);
            d.Click(1309);
            d.Select(11222, 2);
            d.Click(1309);
            d.Click(1168);
            if (closing == kCloseBox)
                SendMessageA(d.m_Dialog.m_hWnd, WM_SYSCOMMAND, SC_CLOSE, 0);
            else
                d.Click(closing);
        });
        CHECK(result == (closing == 1000 ? 1 : 0));
        // One play and one stop are expected however the dialog is closed: a closing path without
        // the stop would leave the music running.
        CHECK(preview.m_vCalls == std::vector<std::string>{"play boss.ogg", "stop"});
        // OK stores entry 2 and the 1 from the click on 1168. Cancel and the close box leave 1, 0,
        // the values a new music command was given.
        CHECK(command.m_vParams == (closing == 1000 ? cCheckedVector<int32_t>{2, 1} : cCheckedVector<int32_t>{1, 0}));
    }
}

TEST_CASE("the code dialog keeps its text until the check passes")
{
    cWndManager manager;
    cEdCommand command = Command(CMD_CODE);
    command.m_strText = "C1 = 1";
    cCmdRunCodeDlg dialog(nullptr, nullptr, Block(command, 0), &manager);
    std::vector<std::string> boxes;
    bool openAfterRefusal = false;
    int result = RunModal(dialog, [&](DialogDriver& d) {
        MessageBoxAnswerer answerer;
        d.SetText(1377, "C1 = (1");
        d.Click(1000);
        // Pending messages are handled first; a dialog that had wrongly ended would be gone before
        // its visibility is read.
        DialogDriver::Pump();
        openAfterRefusal = IsWindowVisible(d.m_Dialog.m_hWnd) != 0;
        boxes = ErrorTexts(answerer.Boxes());
        // Checked between the two attempts: the refused text must not have reached the command,
        // which still holds what it had before the dialog opened.
        CHECK(command.m_strText == "C1 = 1");
        d.SetText(1377, "C1 = (1)");
        d.Click(1000);
    });
    CHECK(openAfterRefusal);
    CHECK(Joined(boxes) == "\")\"が見つかりません！|");
    CHECK(result == 1);
    CHECK(command.m_strText == "C1 = (1)");
}

TEST_CASE("the code text is limited to 100 bytes at a character boundary")
{
    cWndManager manager;
    cEdCommand command = Command(CMD_CODE);
    cCmdRunCodeDlg dialog(nullptr, nullptr, Block(command, 1), &manager);
    // 99 single bytes, then a double-byte character that would end at byte 101.
    std::string typed = "C1 = 1" + std::string(93, ' ') + "あ";
    std::vector<std::string> boxes;
    std::string shown;
    int result = RunModal(dialog, [&](DialogDriver& d) {
        MessageBoxAnswerer answerer;
        d.SetText(1377, typed);
        // Read before OK is pressed, which shows that the limit already applies in the edit field
        // and not only when the text is stored.
        shown = d.Text(1377);
        d.Click(1000);
        DialogDriver::Pump();
        boxes = ErrorTexts(answerer.Boxes());
    });
    CHECK(Joined(boxes) == "");
    CHECK(shown == typed.substr(0, 99));
    CHECK(result == 1);
    CHECK(command.m_strText == typed.substr(0, 99));
}

TEST_CASE("renaming a variable from the code dialog outlives a cancel")
{
    TempDir dir;
    // The renamed common variables are written to a file, and the folder has to exist for that.
    CreateDirectoryA("data", nullptr);
    // Entry 0 is unnamed and not listed, so row 1 in the dialog is entry 2, def.
    g_GValInfo = Names({"", "abc", "def"});
    g_Stage.m_vValInfos = Names({"", "st1"});
    cWndManager manager;
    cEdCommand command = Command(CMD_CODE);
    cCmdRunCodeDlg dialog(nullptr, nullptr, Block(command, 1), &manager);
    std::vector<std::string> common;
    std::vector<std::string> stage;
    int result = RunModal(dialog, [&](DialogDriver& d) {
        MessageBoxAnswerer answerer;
        answerer.SetDialogHandler([](HWND box) {
            // Control 1003 tells the rename dialog from a plain message box: without it the box is
            // answered with OK, with it the new name is filled in and confirmed.
            if (!GetDlgItem(box, 1003))
                return IDOK;
            SetDlgItemTextA(box, 1003, "新名");
            return 1000;
        });
        d.Select(1045, 1);
        d.Click(1378);
        common = d.Items(1045);
        d.Click(1051);
        stage = d.Items(1049);
        d.Click(1001);
    });
    // The dialog is cancelled, but both renames were carried out when their own dialog was
    // confirmed, so the cancel does not undo them.
    CHECK(result == 0);
    CHECK(common == std::vector<std::string>{"001 abc", "002 新名"});
    CHECK(stage == std::vector<std::string>{"001 新名"});
    CHECK(g_Stage.m_vValInfos[1].m_strName == "新名");
    cCheckedVector<cEdValInfo> saved;
    REQUIRE(LoadGValInfo(saved, ProjectPaths[kPathGValInfo]));
    // The file holds the full set of common variables although the list in memory had three
    // entries.
    REQUIRE(saved.size() == cPlayState::kCommonVarCount);
    CHECK(saved[2].m_strName == "新名");
    // Both lists are global and would otherwise carry these names into the tests that run
    // afterwards.
    g_GValInfo.clear();
    g_Stage.m_vValInfos.clear();
}
