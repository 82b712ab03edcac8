// The graphic, animation, effect, picture, screen-colour and background dialogs under Wine: their
// templates hold every id they bind, a new command of each kind stores its defaults, the erase
// rows and the checks grey what they should, the graphic ranges follow the sheet (an own bitmap
// database of one entry leaves nothing to choose), and the colour trackbars drive their buddies,
// the preview and the stored values.
#include "editor/app/EditorGlobals.h"
#include "editor/flow/PresentCmdDialogs.h"
#include "records/CommandNames.h"
#include "tests/editor/flow/CmdFixture.h"
#include "tests/support/DialogHarness.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {
// Each kind is also used as an index into CommandKindNames, and the list is what the combo test at
// the end walks through. A new dialog of this group has to be added here to be covered by both.
const int kPresentCmdDialogsKinds[] = {CMD_GRAPHIC,    CMD_ANIMESET, CMD_ANIME,        CMD_EFFECT,    CMD_CHARA_EFFECT,
                      CMD_SCR_EFFECT, CMD_PICTURE,  CMD_SCREEN_COLOR, CMD_BACKGROUND};

// Databases with an entry or two each, and `charaExcs` own bitmaps.
struct PresentProject {
    explicit PresentProject(int charaExcs = 5)
    {
        // The animation sets are named from entry 0, which the user can choose. The other lists
        // leave entry 0 without a name, because their first choosable entry is 1.
        SetRecordNames(g_Database.m_vAnimeSets, {"基本", "飛行", "泳ぎ"});
        SetRecordNames(g_Database.m_vAnimes, {"", "歩き"});
        SetRecordNames(g_Database.m_vEffects, {"", "爆発"});
        SetRecordNames(g_Database.m_vCharaEffects, {"", "点滅"});
        SetRecordNames(g_Database.m_vScrEffects, {"", "揺れ"});
        SetRecordNames(g_Database.m_vPictures, {"", "看板"});
        // The round brackets pick the constructor that takes a count and a value. A count of 0
        // gives an empty list, which one of the graphic range cases needs.
        SetRecordNames(g_Database.m_vBmpCharaExcs, std::vector<std::string>(std::size_t(charaExcs), "専用"));
    }
    // g_Database is global, so entries left behind would change the combos and ranges of later
    // tests. Tests declare the project before their dialogs, so the lists are cleared only after
    // the dialogs are gone.
    ~PresentProject()
    {
        g_Database.m_vAnimeSets.clear();
        g_Database.m_vAnimes.clear();
        g_Database.m_vEffects.clear();
        g_Database.m_vCharaEffects.clear();
        g_Database.m_vScrEffects.clear();
        g_Database.m_vPictures.clear();
        g_Database.m_vBmpCharaExcs.clear();
    }
};

// Copies the checked vector into a plain one, so that it can be compared with the tables of
// expected values.
std::vector<int32_t> Params(const cEdCommand& command)
{
    return std::vector<int32_t>(command.m_vParams.begin(), command.m_vParams.end());
}
} // namespace

TEST_CASE("every bound id of the nine dialogs is in its template, each has its kind's caption, and an item "
          "command of the same kind opens the same dialog")
{
    PresentProject project;
    cWndManager manager;
    for (int kind : kPresentCmdDialogsKinds) {
        CAPTURE(kind);
        cEdCommand command = Command(kind);
        std::unique_ptr<cCmdDlg> dialog = OpenKindDialog(kind, command, 1, manager);
        REQUIRE(dialog);
        CHECK(CheckKindTemplate(*dialog, kind) == CommandKindNames[kind].name);

        // The item's kind is the character's kind less the offset, and the family is 1, but the
        // dialog is asked for by the character's kind. After OK the item must have as many
        // parameters as the character's command.
        cEdCommand item = Command(kind - kItemKindOffset);
        item.m_cFamily = 1;
        std::unique_ptr<cCmdDlg> itemDialog = OpenKindDialog(kind, item, 1, manager);
        CHECK(RunModal(*itemDialog, [](DialogDriver& d) { d.Click(1000); }) == 1);
        CHECK(item.m_vParams.size() == command.m_vParams.size());
    }
}

TEST_CASE("a new command of each kind stores its defaults with OK")
{
    PresentProject project;
    struct Case {
        int kind;
        std::vector<int32_t> params;
        int parallel;
    };
    // A new animation set stores 0 and a new animation 1, since animations start at entry 1. Of
    // these kinds only the picture stores 0 as its parallel flag, because its pause makes the flow
    // wait.
    const Case cases[] = {
        {CMD_GRAPHIC, {1, 1, 0}, 1},
        {CMD_ANIMESET, {0}, 1},
        {CMD_ANIME, {1}, 1},
        {CMD_EFFECT, {1, 0, 0, 0, 0, 0, 100, 0}, 1},
        {CMD_CHARA_EFFECT, {1, 0, 0}, 1},
        {CMD_SCR_EFFECT, {1, 0, 0}, 1},
        // Shown until a key is pressed: the pause is forced on, so the flow waits.
        {CMD_PICTURE, {1, 0, 0, 0, 0, 0, 1, 100, 0, 10, 1, 0, 0, 0}, 0},
        // The flash count edit never shows less than 1.
        {CMD_SCREEN_COLOR, {0, 0, 0, 0, 0, 0, 0, 1}, 1},
        {CMD_BACKGROUND, {1, 0}, 1},
    };
    cWndManager manager;
    for (const Case& c : cases) {
        CAPTURE(c.kind);
        cEdCommand command = Command(c.kind);
        // A time other than 0 beforehand, so that the 0 checked below is known to be written by
        // OK.
        command.m_sTime = 7;
        std::unique_ptr<cCmdDlg> dialog = OpenKindDialog(c.kind, command, 1, manager);
        CHECK(RunModal(*dialog, [](DialogDriver& d) { d.Click(1000); }) == 1);
        CHECK(Params(command) == c.params);
        CHECK(command.m_sTime == 0);
        CHECK(command.m_bParallel == c.parallel);
    }
}

TEST_CASE("cancel leaves an existing command as it was")
{
    PresentProject project;
    cWndManager manager;
    // The values differ from a new effect's defaults, and the parallel flag is 0 where a new
    // effect stores 1. A cancel that wrote either the defaults or the edited controls would show.
    cEdCommand command = Command(CMD_EFFECT, {1, 3, 4, 5, 6, 7, 150, 1});
    command.m_bParallel = 0;
    const cEdCommand before = command;
    std::unique_ptr<cCmdDlg> dialog = OpenKindDialog(CMD_EFFECT, command, 0, manager);
    RunModal(*dialog, [](DialogDriver& d) {
        d.Select(1230, 0);
        d.Click(1231);
        d.Click(1001);
    });
    CHECK(Params(command) == Params(before));
    CHECK(command.m_bParallel == 0);
}

TEST_CASE("enable rules of the graphic, effect, picture and screen-colour dialogs")
{
    struct Case {
        const char* name;
        int kind;
        std::vector<int32_t> params;  // empty: a new command
        std::function<void(DialogDriver&)> act;
        std::vector<unsigned> enabled;
        std::vector<unsigned> disabled;
    };
    // An empty parameter list opens a new command and a null action checks the dialog as it opens.
    // The picture's duration 1233 has row 0 until a key, 1 until the stage ends and 2 for a time.
    // Ids in neither list of a row are not checked.
    const Case cases[] = {
        {"a new graphic change is a character's: shift and 一覧 usable", CMD_GRAPHIC, {}, nullptr, {1036, 1038, 1446}, {}},
        {"on the block sheet the shift is greyed", CMD_GRAPHIC, {}, [](DialogDriver& d) { d.Select(1254, 0); },
         {1036, 1446}, {1038}},
        {"an own bitmap greys 一覧", CMD_GRAPHIC, {}, [](DialogDriver& d) { d.Select(1254, 4); }, {1036, 1038}, {1446}},
        {"the effect's erase row greys every other control", CMD_EFFECT, {},
         [](DialogDriver& d) { d.Select(1230, 0); }, {1230}, {1232, 1206, 1210, 1040, 1048, 1208, 1231}},
        {"an effect at the screen centre has no cell", CMD_EFFECT, {}, nullptr, {1232, 1040, 1048, 1208, 1231},
         {1206, 1210}},
        {"an effect at stage coordinates takes cells", CMD_EFFECT, {}, [](DialogDriver& d) { d.Select(1232, 4); },
         {1206, 1210}, {}},
        {"the picture's erase row greys every other control but the id", CMD_PICTURE, {},
         [](DialogDriver& d) { d.Select(1234, 0); }, {1234, 1460},
         {1232, 1206, 1210, 1040, 1048, 1181, 1456, 1208, 1233, 1113, 1231, 1461}},
        {"a picture until a key greys the pause, the time and the follow check", CMD_PICTURE, {}, nullptr,
         {1232, 1181, 1208, 1233}, {1456, 1113, 1231, 1461}},
        {"a picture until the stage ends follows the screen but has no time", CMD_PICTURE, {},
         [](DialogDriver& d) { d.Select(1233, 1); }, {1456}, {1113, 1231}},
        {"a picture for a time has every control", CMD_PICTURE, {},
         [](DialogDriver& d) {
             // The duration alone does not open everything: 1461 is grey in a new picture, so 1460
             // is clicked as well before it is expected to be usable.
             d.Select(1233, 2);
             d.Click(1460);
         },
         {1456, 1113, 1231, 1461}, {}},
        {"returning to the own colours greys the trackbars and the flash", CMD_SCREEN_COLOR, {},
         [](DialogDriver& d) {
             // The flash is checked first, which by itself opens the count 1208, as the next row
             // shows. That the count is grey at the end is therefore the work of 1241.
             d.Click(1248);
             d.Click(1241);
         },
         {1113}, {1245, 1246, 1247, 1251, 1248, 1208}},
        {"the flash count follows the flash check", CMD_SCREEN_COLOR, {}, [](DialogDriver& d) { d.Click(1248); },
         {1245, 1248, 1208}, {}},
    };
    PresentProject project;
    cWndManager manager;
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cEdCommand command = Command(c.kind, c.params);
        // The flag is 1 for a new command and 0 for an existing one. A row given parameters of its
        // own would be opened as existing and keep them.
        std::unique_ptr<cCmdDlg> dialog = OpenKindDialog(c.kind, command, c.params.empty() ? 1 : 0, manager);
        RunModal(*dialog, [&](DialogDriver& d) {
            // Rows without an action hold an empty std::function, and calling one would throw.
            if (c.act)
                c.act(d);
            for (unsigned id : c.enabled) {
                CAPTURE(id);
                CHECK(d.Enabled(id));
            }
            for (unsigned id : c.disabled) {
                CAPTURE(id);
                CHECK_FALSE(d.Enabled(id));
            }
            d.Click(1001);
        });
    }
}

TEST_CASE("the new picture's pause is checked; the stage-end duration unchecks it and OK runs the flow on")
{
    PresentProject project;
    cWndManager manager;
    cEdCommand command = Command(CMD_PICTURE);
    std::unique_ptr<cCmdDlg> dialog = OpenKindDialog(CMD_PICTURE, command, 1, manager);
    RunModal(*dialog, [](DialogDriver& d) {
        CHECK(d.CheckState(1231) == BST_CHECKED);
        // The pause is forced on only for the duration until a key. Choosing the stage end takes
        // the check away, not only the use of the control.
        d.Select(1233, 1);
        CHECK(d.CheckState(1231) == BST_UNCHECKED);
        d.Click(1000);
    });
    CHECK(command.m_vParams[SHOWPICTURE_PAUSE] == 0);
    // The parallel flag is the opposite of the pause: with the default pause of 1 a new picture
    // stores 0, and here, with the pause at 0, it stores 1.
    CHECK(command.m_bParallel == 1);
}

TEST_CASE("the graphic number's range follows the sheet and clamps the shown values")
{
    struct Case {
        const char* name;
        int charaExcs;
        int sheet;
        const char* typedNumber;
        const char* typedShift;
        int numberEnabled;
        int32_t number;
        int32_t shift;
    };
    // The highest own bitmap number is the count less one, so five leave 1 to 4 and the typed 9
    // becomes 4. With one or none no number from 1 up is left; the edit is greyed and the typed 3
    // or 2 stays unclamped.
    const Case cases[] = {
        {"five own bitmaps: numbers 1 to 4, shift ±239", 5, 4, "9", "-15", 1, 4, -15},
        {"a character: numbers to 119, shift ±19", 5, 1, "150", "25", 1, 119, 19},
        {"one own bitmap leaves no number: the edit is greyed", 1, 4, "3", "0", 0, 3, 0},
        {"no own bitmap at all: the same", 0, 4, "2", "0", 0, 2, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // Built anew for each case and before the dialog, because the number of own bitmaps
        // decides the range.
        PresentProject project(c.charaExcs);
        cWndManager manager;
        cEdCommand command = Command(CMD_GRAPHIC);
        std::unique_ptr<cCmdDlg> dialog = OpenKindDialog(CMD_GRAPHIC, command, 1, manager);
        RunModal(*dialog, [&](DialogDriver& d) {
            // The values are typed under sheet 1, which allows numbers to 119 and shifts of 19
            // either way. The 9 and -15 of the first case fit there, so the 4 can come only from
            // the change to sheet 4; 150 and 25 are cut to 119 and 19.
            d.Select(1254, 1);
            d.SetText(1036, c.typedNumber);
            d.SetText(1038, c.typedShift);
            d.Select(1254, c.sheet);
            CHECK(int(d.Enabled(1036)) == c.numberEnabled);
            d.Click(1000);
        });
        CHECK(command.m_vParams[CHANGEGRAPHIC_KIND] == c.sheet);
        CHECK(command.m_vParams[CHANGEGRAPHIC_NO] == c.number);
        CHECK(command.m_vParams[CHANGEGRAPHIC_OFFSET] == c.shift);
    }
}

TEST_CASE("a colour trackbar drag shows in its buddy at once, the preview is that colour whatever the strength, "
          "and OK stores the positions")
{
    cWndManager manager;
    cEdCommand command = Command(CMD_SCREEN_COLOR);
    std::unique_ptr<cCmdDlg> dialog = OpenKindDialog(CMD_SCREEN_COLOR, command, 1, manager);
    // Starts as a value that is no colour, so the check after the dialog fails if the callback did
    // not get as far as reading the pixel.
    COLORREF centre = CLR_INVALID;
    RunModal(*dialog, [&](DialogDriver& d) {
        d.Slide(1245, 255);
        d.Slide(1251, 40);
        CHECK(d.Text(1242) == "255");
        CHECK(d.Text(1250) == "40");
        // Lets the waiting messages run before the preview is read, so that a repaint caused by
        // the drag is done.
        d.Pump();
        CTRL_PICTURE_CLASS* picture = FindCtrl(dialog->m_vPictures, 1249);
        REQUIRE(picture);
        centre = GetPixel(picture->m_Dib.GetDC(), 16, 16);
        d.Screenshot("cmd_screen_color_red");
        d.Click(1000);
    });
    // Pure red although the strength is 40: the preview shows the three colour positions alone,
    // and the strength is only stored.
    CHECK(centre == RGB(255, 0, 0));
    CHECK(command.m_vParams[SCREENCOLOR_R] == 255);
    CHECK(command.m_vParams[SCREENCOLOR_G] == 0);
    CHECK(command.m_vParams[SCREENCOLOR_PERCENT] == 40);
}

TEST_CASE("database combos: three animation sets read 001 to 003 and store 0 to 2; the effect lists start "
          "with their own first row")
{
    PresentProject project;
    cWndManager manager;
    cEdCommand set = Command(CMD_ANIMESET);
    std::unique_ptr<cCmdDlg> setDialog = OpenKindDialog(CMD_ANIMESET, set, 1, manager);
    RunModal(*setDialog, [](DialogDriver& d) {
        // The labels count from 001 but the set is stored from 0, so row 2, labelled 003, is
        // stored as 2.
        CHECK(d.Items(1223) == std::vector<std::string>{"001 基本", "002 飛行", "003 泳ぎ"});
        d.Select(1223, 2);
        d.Click(1000);
    });
    CHECK(set.m_vParams[CHANGEANIMESET_SET] == 2);

    struct Case {
        int kind;
        unsigned combo;
        std::vector<std::string> rows;
    };
    // An animation list begins directly with entry 1. The others put a row of their own first, for
    // erasing or for none, so there the row number equals the entry number.
    const Case cases[] = {
        {CMD_ANIME, 1263, {"001 歩き"}},
        {CMD_EFFECT, 1230, {"エフェクトの消去", "001 爆発"}},
        {CMD_CHARA_EFFECT, 1264, {"なし", "001 点滅"}},
        {CMD_SCR_EFFECT, 1235, {"なし", "001 揺れ"}},
        {CMD_PICTURE, 1234, {"ピクチャーの消去(ID非設定なら全消去)", "001 看板"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.kind);
        cEdCommand command = Command(c.kind);
        std::unique_ptr<cCmdDlg> dialog = OpenKindDialog(c.kind, command, 1, manager);
        RunModal(*dialog, [&](DialogDriver& d) {
            CHECK(d.Items(c.combo) == c.rows);
            d.Click(1001);
        });
    }
}

TEST_CASE("choosing every row of every combo of the nine dialogs and OK writes no element error to the report log")
{
    PresentProject project;
    TempDir dir;
    // Only the marker of an element error is searched for, so other lines in the report do not
    // fail the test. The project has to exist here, as the database combos take their rows from
    // it.
    CHECK(ReportOfEveryComboRow(kPresentCmdDialogsKinds).find("err V[") == std::string::npos);
}
