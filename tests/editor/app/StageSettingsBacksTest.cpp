// The stage settings sheet's backgrounds under Wine on the fixture stage: the rows of the
// background list, the list's insert, edit and delete with its limit of eight, and the background
// dialog with its enable rules, clamped colour, preview and file chooser.
#include "editor/app/StageBackDlg.h"
#include "editor/app/FileAsk.h"
#include "editor/controls/BackgroundList.h"
#include "tests/editor/app/StageSheetFixture.h"

#include <doctest/doctest.h>

#include <prsht.h>

#include <string>

namespace {

// Checks the background feature from the row text through the list's buttons to the dialog that
// edits one record. The list test runs on the page's own copy, which reaches g_Stage only when
// Apply or OK is pressed. The dialog behind the list buttons is answered by the fixture's
// backAnswer, while the last test drives a dialog of its own. The counter here is raised by the
// beep callback, so a refused insert can be noticed without sound.
int s_beeps = 0;
void CountBeep() { ++s_beeps; }

} // namespace

TEST_CASE("background rows: shown or not, colour number or picture path")
{
    struct Case {
        int shown, colour, number;
        const char* file;
        const char* text;
    } cases[] = {
        {1, 1, 16, "", "○ 色番号16"},
        {0, 0, 16, "bmp\\back\\sky.bmp", "‐ bmp\\back\\sky.bmp"},
    };
    for (const Case& c : cases) {
        cEdStageBack back;
        back.m_bShowFromStart = c.shown;
        back.m_bUseColor = c.colour;
        back.m_nColor = c.number;
        back.m_strFile = c.file;
        std::string text;
        BackgroundRowText(text, 0, &back);
        CHECK(text == c.text);
    }
}

TEST_CASE("the background list: at most eight, insert and Cancel leaves it, insert and OK goes on below, all can go")
{
    g_Stage.m_vBacks.clear();
    StageSheetFixture f;
    CTRL_LIST_CLASS<cEdStageBack>& list = f.List();
    list.m_ListBox.m_fnBeep = CountBeep;
    DialogDriver b = f.Basic();
    REQUIRE(list.Size() == 1);
    CHECK(b.Items(kBackgroundListId)[0] == "1 ○ 色番号16");

    // 1001 is Cancel: the dialog does come up, but the row count stays at one.
    f.backAnswer = 1001;
    b.Click(kStageBackInsert);
    CHECK(f.backDialogs == 1);
    CHECK(list.Size() == 1);

    f.backAnswer = 1000;
    // Inserting with row 0 selected leaves the selection on row 1, so repeated inserts go on
    // downwards.
    list.SetCurSel(0, 1);
    b.Click(kStageBackInsert);
    CHECK(list.Size() == 2);
    CHECK(list.GetCurSel() == 1);

    // The index equal to Size() is the blank row after the last background, which has no record
    // for Edit to open.
    list.SetCurSel(list.Size(), 0);
    const int before = f.backDialogs;
    b.Click(kStageBackEdit);
    CHECK(f.backDialogs == before);

    // backAnswer is still 1000 here; with Cancel the list would not grow and the loop would not
    // end.
    while (list.Size() < kMaxBackgrounds)
        b.Click(kStageBackInsert);
    s_beeps = 0;
    b.Click(kStageBackInsert);
    CHECK(s_beeps == 1);
    CHECK(list.Size() == kMaxBackgrounds);
    // Apply stores the list while the sheet stays open, so the deletion below can go on in the
    // same sheet.
    f.Press(PSBTN_APPLYNOW);
    CHECK(g_Stage.m_vBacks.size() == std::size_t(kMaxBackgrounds));

    // Every background can go; the blank row stays.
    for (int row = 0; row < kMaxBackgrounds; ++row)
        list.m_vSel.At(row) = 1;
    b.Click(kStageBackDelete);
    CHECK(list.Size() == 0);
    CHECK(b.Items(kBackgroundListId).size() == 1);
    f.Press(PSBTN_OK);
    CHECK(g_Stage.m_vBacks.empty());
}

TEST_CASE("the background dialog: the colour check's enables, the clamped colour and its preview, the chooser")
{
    // The asker lambda captures nothing, so the path has to reach it through a static.
    static std::string s_chosen;
    SetFileAsker([](HWND, const FileRequest& request, std::string& chosen) {
        CHECK(request.m_strFolder == "bmp\\back\\");
        chosen = s_chosen;
        return true;
    });
    StageSheetFixture f;
    // With 0 the fixture's handler leaves the background dialog alone, and the driver given to
    // RunModal can work it.
    f.backAnswer = 0;
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(MAX_PATH, folder);
    // The chooser hands back a full path; the edit must show it relative to the current folder, as
    // .\bmp\back\sky.bmp.
    s_chosen = std::string(folder) + "\\bmp\\back\\sky.bmp";
    cStageBasicPage& page = *cStageBasicPage::s_lpInstance;
    f.List().SetCurSel(0, 1);
    cEdStageBack& back = page.m_vBacks.At(0);
    back.m_bUseColor = 0;
    back.m_strFile = "bmp\\back\\old.bmp";
    // Cancel goes first: it must leave the record untouched, so the OK pass starts from the same
    // path and unchecked colour.
    for (int ok : {0, 1}) {
        CAPTURE(ok);
        cStageBackDlg dialog(nullptr, 0, kStageBackDialogId, &page, 1, &g_WndManager);
        RunModal(dialog, [&](DialogDriver& d) {
            CHECK_FALSE(d.Enabled(kBackColourEdit));
            CHECK(d.Enabled(kBackPathEdit));
            d.Click(kBackBrowse);
            CHECK(d.Text(kBackPathEdit) == ".\\bmp\\back\\sky.bmp");
            d.Click(kBackColourCheck);
            CHECK(d.Enabled(kBackColourEdit));
            CHECK_FALSE(d.Enabled(kBackPathEdit));
            CHECK_FALSE(d.Enabled(kBackBrowse));
            CHECK_FALSE(d.Enabled(kBackSpeedXEdit));
            CHECK_FALSE(d.Enabled(kBackAutoYCheck));
            CHECK(d.Enabled(kBackShownCheck));
            CHECK(d.Enabled(kBackFrontCheck));
            d.SetText(kBackColourEdit, "300");
            // Drawing comes before the pixel is read, so that the preview holds the colour of the
            // clamped 300.
            d.m_Dialog.Draw();
            HDC canvas = dialog.m_vPictures.At(0).m_Ctrl.m_Dib.GetDC();
            CHECK(GetPixel(canvas, 3, 3) == ProjectColour(kBackLastColour));
            d.SetText(kBackSpeedXEdit, "1000");
            d.Click(ok ? 1000 : 1001);
        });
        if (!ok) {
            CHECK(back.m_strFile == "bmp\\back\\old.bmp");
            CHECK(back.m_bUseColor == 0);
            continue;
        }
        CHECK(back.m_strFile == ".\\bmp\\back\\sky.bmp");
        CHECK(back.m_bUseColor == 1);
        CHECK(back.m_nColor == kBackLastColour);
    }
    // The asker outlives the fixture, so it is taken out again before other tests run.
    SetFileAsker(nullptr);
}
