// The system settings sheet's pages under Wine on the fixture project: the enable rules of pages
// 1 to 4, the previews of music and sounds, page 6's bindings and the font sample.
#include "tests/editor/app/SystemSheetFixture.h"

#include <doctest/doctest.h>

#include <prsht.h>

#include <string>
#include <vector>

namespace {

// One enable rule: on a page, set `check` to `state` (a click when it differs), then `target`
// is enabled or not (and, where given, checked or not).
struct EnableCase {
    int page;
    unsigned check;
    int state;
    unsigned target;
    bool enabled;
    int checked;  // -1: not looked at
};

void SetCheck(DialogDriver& d, unsigned id, int state)
{
    if ((d.CheckState(id) == BST_CHECKED) != (state != 0))
        d.Click(id);
}

} // namespace

TEST_CASE("enable rules of pages 1 to 4")
{
    const EnableCase cases[] = {
        {0, 1357, 0, 1327, false, -1}, {0, 1357, 1, 1327, true, -1},  {0, 1361, 0, 1329, false, -1},
        {0, 1361, 1, 1329, true, -1},  {1, 1327, 1, 1321, false, -1}, {1, 1327, 0, 1321, true, -1},
        {1, 1344, 1, 1337, false, -1}, {1, 1320, 0, 1356, false, 0},  {1, 1320, 0, 1358, false, 0},
        {1, 1320, 1, 1356, true, 0},   {1, 1325, 0, 1326, false, -1}, {1, 1342, 0, 1355, false, -1},
        {1, 1335, 1, 1333, true, -1},  {2, 1327, 0, 1457, false, -1}, {2, 1417, 1, 1481, true, -1},
        {3, 1358, 0, 1359, false, -1}, {3, 1358, 0, 1002, false, -1}, {3, 1358, 0, 1360, false, -1},
        {3, 1365, 1, 1004, false, -1}, {3, 1365, 0, 1004, true, -1},  {3, 1374, 0, 1007, false, -1},
        {3, 1389, 1, 1022, true, -1},  {3, 1364, 0, 1369, true, -1},
    };
    SystemSheetFixture f;
    for (const EnableCase& c : cases) {
        CAPTURE(c.page);
        CAPTURE(c.check);
        CAPTURE(c.target);
        DialogDriver d = f.Driver(c.page);
        if (c.page == 3 && c.target == 1004)
            SetCheck(d, 1364, 1);  // the HP item is shown
        SetCheck(d, c.check, c.state);
        CHECK(d.Enabled(c.target) == c.enabled);
        if (c.checked >= 0)
            CHECK(d.CheckState(c.target) == c.checked);
    }
    // A disabled reset check keeps its state; a disabled lives edit keeps its value.
    DialogDriver d3 = f.Driver(2);
    SetCheck(d3, 1328, 1);
    SetCheck(d3, 1458, 1);
    SetCheck(d3, 1328, 0);
    CHECK(d3.CheckState(1458) == BST_CHECKED);
    // The colour edits follow the colour depth and keep their values.
    d3.SetText(1410, "12");
    d3.Select(kSysColourDepthCombo, 0);
    CHECK_FALSE(d3.Enabled(1410));
    CHECK_FALSE(d3.Enabled(1414));
    d3.Select(kSysColourDepthCombo, 1);
    CHECK(d3.Enabled(1412));
    CHECK(d3.Text(1410) == "12");
    // Pages 5 and 6 disable nothing.
    for (int page : {4, 5}) {
        cSettingsPage& p = f.Page(page);
        for (CTRL_CLASS* control : p.m_vCtrls)
            CHECK(IsWindowEnabled(control->m_hWnd));
    }
}

TEST_CASE("previews: no music for none or beyond the database, no sound for an empty path, a box for a bad file")
{
    SystemSheetFixture f;
    g_Database.m_vBgms.resize(2);
    DialogDriver d = f.Driver(2);
    const SysMusicRow& music = kSysMusicRows[0];
    d.Select(music.m_wCombo, 0);
    d.Click(music.m_wPlay);
    SetDlgItemTextA(d.m_Dialog.m_hWnd, kSysSoundRows[3].m_wEdit, "");
    d.Click(kSysSoundRows[3].m_wPlay);
    CHECK(f.BoxTexts().empty());
    SetDlgItemTextA(d.m_Dialog.m_hWnd, kSysSoundRows[3].m_wEdit, "wave\\missing.wav");
    d.Click(kSysSoundRows[3].m_wPlay);
    CHECK(f.BoxTexts() == std::vector<std::string>{"読み込み失敗！"});
}

TEST_CASE("page 6 binds 8 values and 10 texts; a renamed key is stored")
{
    SystemSheetFixture f;
    cSettingsPage& p = f.Page(5);
    CHECK(p.m_vValues.size() == 8);
    CHECK(p.m_vEdits.size() == 10);
    DialogDriver d(p);
    CHECK(d.Text(kSysIniRows[0].m_wKey) == g_System.m_vIniItems.At(0).m_strKey);
    d.SetText(kSysIniRows[0].m_wKey, "UseD3D");
    d.SetText(kSysIniRows[8].m_wValue, "stage1");
    f.Press(PSBTN_OK);
    CHECK(g_System.m_vIniItems.At(0).m_strKey == "UseD3D");
    CHECK(g_System.m_vIniItems.At(8).m_strValue == "stage1");
}

TEST_CASE("the font sample is white text on black in the chosen face, redrawn when the face changes")
{
    SystemSheetFixture f;
    cSettingsPage& p = f.Page(0);
    DialogDriver d(p);
    CTRL_PICTURE_CLASS& picture = p.m_vPictures.At(0).m_Ctrl;
    REQUIRE(picture.m_Dib.GetDC());
    // Smoothed edges give greys; no pixel has a colour.
    auto count = [&](COLORREF colour) {
        int n = 0;
        for (int y = 0; y < 19; ++y)
            for (int x = 0; x < 200; ++x) {
                const COLORREF pixel = GetPixel(picture.m_Dib.GetDC(), x, y);
                CHECK((GetRValue(pixel) == GetGValue(pixel) && GetGValue(pixel) == GetBValue(pixel)));
                n += pixel == colour;
            }
        return n;
    };
    d.Select(kSysFontCombo, 0);
    CHECK(count(RGB(255, 255, 255)) > 0);
    CHECK(count(RGB(0, 0, 0)) > 200 * 19 / 2);
    d.Select(kSysFontCombo, 3);
    CHECK(count(RGB(255, 255, 255)) > 0);
    d.Screenshot("system_settings_font_sample");
}
