// The shot and sword dialogs under Wine: a new shot's defaults, the preview and the picker of shot
// graphics over a fixture sheet, the item a hit gives, a command without its shot record, an
// existing shot changed only by OK, and the sword's time from its positions.
#include "editor/app/EditorGlobals.h"
#include "editor/app/EditorPictures.h"
#include "editor/app/StageEditState.h"
#include "tests/editor/flow/ShotCmdFixture.h"
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {
// Shot graphic n of the fixture sheet is filled with a colour of its own.
COLORREF ShotColour(int n) { return RGB(n, 255 - n, 40); }

// A shot bitmap one column wider than the project's, so that graphic 120 has a cell, and the
// picker's sheet; released again at the end of the test.
struct ShotSheets {
    ShotSheets()
    {
        cDib& shots = g_EditorPictures[kShotSheetPicture];
        // Graphic 120 starts at x 128 and is 16 wide, so it ends at 144 and the sheet has to be
        // wider than 128. The height holds 30 cells of 16.
        shots.Create(160, 480, 32, false);
        // White is no graphic's colour, since ShotColour keeps its blue at 40. A pixel read
        // outside a filled cell therefore fails the comparison instead of matching by chance.
        shots.Clear(RGB(255, 255, 255));
        for (int n = 0; n <= 120; ++n) {
            ShotCell cell = ShotGraphicCell(n);
            shots.FillRect(cell.x, cell.y, 16, 16, ShotColour(n));
        }
        // The picker's sheet must have its size, and the shots must be filled in, before the
        // sheets are composed.
        g_EditorPictures[kComposedShots].Create(256, 480, 32, false);
        ComposeEditorPictures(g_EditorPictures);
    }
    ~ShotSheets()
    {
        g_EditorPictures[kShotSheetPicture].Release();
        g_EditorPictures[kComposedShots].Release();
    }
};

// Reads the bitmap of the dialog's first picture control and not the screen, so what covers the
// window does not matter.
COLORREF PreviewPixel(cCmdDlg& dialog, int x, int y)
{
    return GetPixel(dialog.m_vPictures.At(0).m_Ctrl.m_Dib.GetDC(), x, y);
}

// What the fake picker saw and answers.
struct PickerScript {
    int answer = -1;          // the cell clicked; -1 closes the picker
    int sheet = -1;
    COLORREF firstCell = 0;   // the centre of the sheet's first cell during the pick
};
PickerScript g_Script;

// The picker is a plain function without a context argument, so script and findings pass through
// g_Script. The first cell is read during the call because the sheet is laid out differently only
// while the picker is open. Closing returns 0 and leaves the cell untouched.
int FakePicker(int16_t* cell, int sheet, WND_CLASS*, CTRL_CLASS*)
{
    g_Script.sheet = sheet;
    g_Script.firstCell = GetPixel(g_EditorPictures[kComposedShots].GetDC(), 16, 16);
    if (g_Script.answer < 0)
        return 0;
    *cell = int16_t(g_Script.answer);
    return 1;
}

} // namespace

TEST_CASE("a new shot opens with its defaults, graphic 1 previewed and only the parameters it has usable")
{
    ShotSheets sheets;
    cWndManager manager;
    cEdCommand command = Command(CMD_SHOT);
    cCmdShotDlg dialog(nullptr, nullptr, Block(command, 1), &manager);
    RunModal(dialog, [&](DialogDriver& d) {
        CHECK(d.Text(1036) == "1");
        CHECK(d.Text(1118) == "20");
        CHECK(d.Text(1065) == "1");
        CHECK(d.Text(1256) == "3");
        CHECK(d.Text(1069) == "1");
        CHECK(d.CheckState(1149) == BST_CHECKED);
        CHECK(d.Text(12641) == "直進A");
        CHECK(d.Text(1151) == "間隔(hbl)");
        // The formation a new shot opens with has one parameter, so of the three edits only 1041
        // is usable.
        CHECK(d.Enabled(1041));
        CHECK_FALSE(d.Enabled(1042));
        CHECK_FALSE(d.Enabled(1043));
        CHECK(d.Text(1265) == "直進");
        for (WORD id : {1044, 1058, 1060})
            CHECK_FALSE(d.Enabled(id));
        CHECK(PreviewPixel(dialog, 8, 8) == ShotColour(1));
        d.Click(1001);
    });
    // Cancelled: the new record stays (the list drops the command).
    REQUIRE(command.GetShot());
    CHECK(command.GetShot()->m_sGraphic == 1);
    CHECK(command.m_sAnime == 1);
    CHECK(command.m_sSound == 1);
    CHECK(command.GetShot()->m_sEffect == 1);
}

TEST_CASE("the preview follows the graphic edit: the cells of graphics 1, 30 and 120")
{
    ShotSheets sheets;
    cWndManager manager;
    cEdCommand command = ShotWith(0, 0);
    cCmdShotDlg dialog(nullptr, nullptr, Block(command, 0), &manager);
    std::vector<std::pair<int, COLORREF>> seen;
    RunModal(dialog, [&](DialogDriver& d) {
        for (int n : {1, 30, 120}) {
            // Setting the text is enough to change the preview; the edit does not have to be left.
            // The pixel at 15, 15 is the last of the cell and the one at 0, 0 below the first, so
            // a cell shifted in either direction is noticed.
            d.SetText(1036, std::to_string(n));
            seen.push_back({n, PreviewPixel(dialog, 15, 15)});
        }
        d.SetText(1036, "500");  // clamped to 120
        seen.push_back({120, PreviewPixel(dialog, 0, 0)});
        d.Click(1001);
    });
    for (const auto& shot : seen) {
        CAPTURE(shot.first);
        CHECK(shot.second == ShotColour(shot.first));
    }
    // A column holds 30 graphics, 16 dots apart, and columns are 32 apart. Graphic 30 is thus the
    // top of the second column at x 32, and 120 = 4 * 30 the top of the fifth at x 128.
    CHECK(ShotGraphicCell(1).x == 0);
    CHECK(ShotGraphicCell(1).y == 16);
    CHECK(ShotGraphicCell(30).x == 32);
    CHECK(ShotGraphicCell(30).y == 0);
    CHECK(ShotGraphicCell(120).x == 128);
    CHECK(ShotGraphicCell(120).y == 0);
}

TEST_CASE("the picker shows shot n in cell n - 1 and gives the number the cell shows")
{
    ShotSheets sheets;
    // The picker is global and is set back to null at the end, or later tests would be answered by
    // the fake one.
    SetGraphicPicker(FakePicker);
    struct Case {
        const char* name;
        int answer;
        const char* shown;
    };
    const Case cases[] = {
        {"the first cell is shot 1", 0, "1"},
        {"the last cell is shot 120", 119, "120"},
        {"cell 29 is shot 30", 29, "30"},
        {"closing the picker keeps the graphic", -1, "7"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // Reset for each case, so that the sheet and colour checked below come from this pick and
        // not from the one before.
        g_Script = PickerScript();
        g_Script.answer = c.answer;
        cEdCommand command = ShotWith(0, 0);
        // A graphic that no answer of the table gives, so the last case shows that closing the
        // picker kept it.
        command.GetShot()->m_sGraphic = 7;
        std::string shown;
        cEdCommand result = DriveShot(command, 0, [&](DialogDriver& d) {
            d.Click(1446);
            shown = d.Text(1036);
        }, 1000);
        CHECK(g_Script.sheet == 3);
        // The cell at 16, 16 shows shot 1 during the pick, and the number is the cell plus one:
        // cell 29 gives 30. After the pick the same place shows shot 0 again.
        CHECK(g_Script.firstCell == ShotColour(1));
        CHECK(shown == c.shown);
        CHECK(result.GetShot()->m_sGraphic == std::stoi(c.shown));
    }
    // The sheet the stage view and the entry editors use is laid out again as before.
    CHECK(GetPixel(g_EditorPictures[kComposedShots].GetDC(), 16, 16) == ShotColour(0));
    SetGraphicPicker(nullptr);
}

TEST_CASE("the item a hit gives: the rows by palette, only the common palette while a common entry is edited")
{
    SetRecordNames(g_CommonPalette.m_vItemPalette, {"", "鍵", "剣"});
    SetRecordNames(g_Stage.m_vItemPalette, {"", "星"});
    for (int source : {kEditStagePaletteEntry, kEditCommonPaletteEntry}) {
        CAPTURE(source);
        // Set before the dialog is opened, as it decides whether the stage palette is offered at
        // all.
        g_EditState.m_nEntryEditSource = source;
        std::vector<std::string> palettes, common, stage;
        cEdCommand result = DriveShot(Command(CMD_SHOT), 1, [&](DialogDriver& d) {
            palettes = d.Items(1270);
            d.Select(1270, 1);
            common = d.Items(12640);
            d.Select(12640, 1);
            // Row 2 exists only when the stage palette is offered. No item is picked after
            // changing to it, so the stored index 1 is that palette's first row; with the common
            // palette, row 1 is entry 2.
            if (palettes.size() == 3) {
                d.Select(1270, 2);
                stage = d.Items(12640);
            }
        }, 1000);
        CHECK(common == std::vector<std::string>{"001 鍵", "002 剣"});
        if (source == kEditCommonPaletteEntry) {
            CHECK(palettes == std::vector<std::string>{"なし", "コモンパレット"});
            CHECK(result.GetShot()->m_cItemPalette == 1);
            CHECK(result.GetShot()->m_sItemIndex == 2);
        } else {
            CHECK(palettes == std::vector<std::string>{"なし", "コモンパレット", "ステージパレット"});
            CHECK(stage == std::vector<std::string>{"001 星"});
            CHECK(result.GetShot()->m_cItemPalette == 2);
            CHECK(result.GetShot()->m_sItemIndex == 1);
        }
    }
    // The edit source and both palettes are global, so they are put back for the tests that
    // follow.
    g_EditState.m_nEntryEditSource = 0;
    g_CommonPalette.m_vItemPalette.clear();
    g_Stage.m_vItemPalette.clear();
}

TEST_CASE("a shot without its shot record: cancel leaves it without one, OK gives it the dialog's")
{
    for (WORD closing : {WORD(1001), WORD(1000)}) {
        CAPTURE(closing);
        cEdCommand command = Command(CMD_SHOT);
        std::string graphic;
        // The dialog shows the defaults even though the command has no record, and the speed is
        // typed in both runs. Only OK may turn them into a record; after cancel GetShot is still
        // null.
        cEdCommand result = DriveShot(command, 0, [&](DialogDriver& d) {
            graphic = d.Text(1036);
            d.SetText(1118, "55");
        }, closing);
        CHECK(graphic == "1");
        if (closing == 1001) {
            CHECK(result.GetShot() == nullptr);
        } else {
            REQUIRE(result.GetShot());
            CHECK(result.GetShot()->m_sSpeed == 55);
            CHECK(result.GetShot()->m_sGraphic == 1);
        }
    }
}

TEST_CASE("an existing shot is changed only by OK")
{
    cEdCommand stored = ShotWith(0, 3);
    stored.GetShot()->m_sSpeed = 9;
    // Both the speed and the formation are changed, so a dialog that wrote any control into the
    // record at once would show in one of the two checks.
    cEdCommand cancelled = DriveShot(stored, 0, [](DialogDriver& d) {
        d.SetText(1118, "77");
        d.Select(12641, 3);
    });
    CHECK(cancelled.GetShot()->m_sSpeed == 9);
    CHECK(cancelled.GetShot()->m_cFormation == 0);
    cEdCommand confirmed = DriveShot(stored, 0, [](DialogDriver& d) { d.SetText(1118, "77"); }, 1000);
    CHECK(confirmed.GetShot()->m_sSpeed == 77);
}

TEST_CASE("the sword's time is its type's positions summed, at most 9999; neither its edit nor its spin takes input")
{
    g_Database.m_vSwordTypes.clear();
    // The first type sums to 5 + 10 + 15 = 30. The second sums to 9000 + 900 + 200 = 10100 and is
    // cut to 9999.
    for (const std::vector<int32_t>& times : {std::vector<int32_t>{5, 10, 15}, std::vector<int32_t>{9000, 900, 200}}) {
        g_Database.m_vSwordTypes.emplace_back();
        g_Database.m_vSwordTypes.back().m_strName = "剣";
        // Emptied first, so that only the times listed here count in the sum.
        g_Database.m_vSwordTypes.back().m_vPositions.clear();
        for (int32_t time : times) {
            g_Database.m_vSwordTypes.back().m_vPositions.emplace_back();
            g_Database.m_vSwordTypes.back().m_vPositions.back().m_nTime = time;
        }
    }
    cWndManager manager;
    cEdCommand command = Command(CMD_SWORD);
    cCmdSwordDlg dialog(nullptr, nullptr, Block(command, 1), &manager);
    std::vector<std::string> times;
    // Both start as true, so the checks for false also fail if the callback did not read the
    // controls.
    bool timeEnabled = true;
    bool spinEnabled = true;
    RunModal(dialog, [&](DialogDriver& d) {
        times.push_back(d.Text(1113));
        timeEnabled = d.Enabled(1113);
        spinEnabled = d.Enabled(1114);
        // Going to the second type and back shows that the time is worked out anew at each choice.
        // The 30 of the last choice is what OK stores.
        d.Select(1221, 1);
        times.push_back(d.Text(1113));
        d.Select(1221, 0);
        times.push_back(d.Text(1113));
        CHECK(d.Text(1065) == "10");
        d.Click(1000);
    });
    CHECK(times == std::vector<std::string>{"30", "9999", "30"});
    CHECK_FALSE(timeEnabled);
    CHECK_FALSE(spinEnabled);
    CHECK(command.m_sTime == 30);
    REQUIRE(command.GetShot());
    CHECK(command.GetShot()->m_bPierceBlocks == 1);
    CHECK(command.GetShot()->m_bPierceCharas == 1);
    CHECK(command.GetShot()->m_nPower == 10);
    g_Database.m_vSwordTypes.clear();
}
