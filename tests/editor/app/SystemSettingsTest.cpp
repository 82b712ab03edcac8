// The system settings sheet under Wine on the fixture project: the controls of its six dialogs
// against the pages' tables, Apply with every binding changed and the file read back, Cancel,
// a save that fails, the enable rules, the previews and the font sample.
#include "editor/app/SysSettingsPages.h"
#include "editor/app/SystemSettingsSheet.h"

#include "editor/app/FileAsk.h"
#include "records/ProjectPaths.h"
#include "tests/editor/app/SheetFixture.h"
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

#include <prsht.h>

#include <string>
#include <vector>

namespace {

const WORD kDialogs[cSystemSettingsSheet::kPageCount] = {kSysGameDialogId,   kSysModeDialogId,  kSysSoundDialogId,
                                                         kSysStatusDialogId, kSysTermsDialogId, kSysIniDialogId};

// The editor with the sheet opened by its command; error boxes are answered with OK.
struct SystemSheetFixture : SettingsSheetFixture {
    SystemSheetFixture() { OpenBy(40122); }
    cPropSheet*& Slot() override { return editor.window->m_lpSystemSheet; }
    cSettingsPage& Page(int page)
    {
        Show(page);
        return *static_cast<cSystemSettingsSheet*>(Slot())->m_lpPages[page];
    }
    DialogDriver Driver(int page) { return DialogDriver(Page(page)); }
};

// Every binding's control has the kind of its binding, and a value edit's up-down the range.
template <typename C>
void CheckKind(DialogDriver& d, cCheckedVector<CtrlBinding<C>>& bindings, const char* kind)
{
    for (CtrlBinding<C>& b : bindings) {
        CAPTURE(b.m_Param.m_wId);
        HWND item = d.Item(b.m_Param.m_wId);
        REQUIRE(item);
        CHECK(ClassOf(item) == kind);
    }
}
template <typename T>
void CheckValues(DialogDriver& d, cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<T>>>& bindings)
{
    CheckKind(d, bindings, "Edit");
    for (auto& b : bindings) {
        CAPTURE(b.m_Param.m_wId);
        HWND spin = d.Item(b.m_Param.m_wSpinId);
        REQUIRE(spin);
        int low = -1, high = -1;
        SendMessageA(spin, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
        CHECK(low == int(b.m_Param.m_Min));
        CHECK(high == int(b.m_Param.m_Max));
    }
}

std::size_t Bindings(cSettingsPage& p)
{
    return p.m_vValues.size() + p.m_vByteValues.size() + p.m_vEdits.size() + p.m_vChecks.size() +
           p.m_vByteChecks.size() + p.m_vCombos.size() + p.m_vPictures.size() + p.m_vButtons.size();
}

} // namespace

TEST_CASE("the six dialogs have every bound control with its kind and range, and the Part's counts")
{
    SystemSheetFixture f;
    const std::size_t counts[] = {19, 39, 117, 59, 28, 18};
    const char* names[] = {"system_settings_1", "system_settings_2", "system_settings_3",
                           "system_settings_4", "system_settings_5", "system_settings_6"};
    for (int i = 0; i < cSystemSettingsSheet::kPageCount; ++i) {
        CAPTURE(i);
        cSettingsPage& p = f.Page(i);
        BoundIds ids;
        ids.Add(p.m_vValues, "value").Add(p.m_vByteValues, "byte value").Add(p.m_vEdits, "edit")
            .Add(p.m_vChecks, "check").Add(p.m_vByteChecks, "byte check").Add(p.m_vCombos, "combo")
            .Add(p.m_vPictures, "picture").Add(p.m_vButtons, "button");
        CheckBoundIds(kDialogs[i], ids);
        DialogDriver d(p);
        CheckValues(d, p.m_vValues);
        CheckValues(d, p.m_vByteValues);
        CheckKind(d, p.m_vEdits, "Edit");
        CheckKind(d, p.m_vChecks, "Button");
        CheckKind(d, p.m_vByteChecks, "Button");
        CheckKind(d, p.m_vCombos, "ComboBox");
        CheckKind(d, p.m_vPictures, "Static");
        CheckKind(d, p.m_vButtons, "Button");
        CHECK(Bindings(p) == counts[i]);
        d.Screenshot(names[i]);
    }
    // Page 3's rows as the Part gives them: the pairs, the sound rows, the music rows.
    DialogDriver d = f.Driver(2);
    CHECK(kSysStockRows[0].m_wStock == 1327);
    CHECK(kSysStockRows[kStockTargetCount - 1].m_wReset == 1481);
    for (const SysStockRow& row : kSysStockRows) {
        CHECK(ClassOf(d.Item(row.m_wStock)) == "Button");
        CHECK(d.Text(row.m_wReset) == "死亡後にリセット");
    }
    for (const SysSoundRow& row : kSysSoundRows) {
        CHECK(ClassOf(d.Item(row.m_wEdit)) == "Edit");
        CHECK(d.Text(row.m_wBrowse) == "参照");
        CHECK(d.Text(row.m_wPlay) == "再生");
    }
    for (const SysMusicRow& row : kSysMusicRows) {
        CHECK(d.Items(row.m_wCombo).at(0) == "なし");
        CHECK(d.Text(row.m_wLoop) == "ループ再生");
        CHECK(ClassOf(d.Item(row.m_wPlay)) == "Button");
    }
    CHECK(d.Items(kSysColourDepthCombo) ==
          std::vector<std::string>{"256色(8bit) カラーパレットあり", "1677万色(24bit) カラーパレットなし"});
}

namespace {

// Changes what a control shows without its notification, so that no enable rule runs after.
template <typename T>
void ToggleChecks(DialogDriver& d, cCheckedVector<CtrlBinding<CTRL_CHECK_CLASS<T>>>& checks)
{
    for (auto& b : checks)
        CheckDlgButton(d.m_Dialog.m_hWnd, b.m_Param.m_wId, *b.m_Param.m_pValue ? BST_UNCHECKED : BST_CHECKED);
}
template <typename T>
void ChangeValues(DialogDriver& d, cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<T>>>& values)
{
    for (auto& b : values) {
        const T now = *b.m_Param.m_pValue;
        d.SetText(b.m_Param.m_wId, std::to_string(int(now == b.m_Param.m_Min ? b.m_Param.m_Max : b.m_Param.m_Min)));
    }
}

// The bound member of every binding, read through the bindings.
std::vector<std::string> BoundValues(cSettingsPage& p)
{
    std::vector<std::string> v;
    for (auto& b : p.m_vValues)
        v.push_back(std::to_string(*b.m_Param.m_pValue));
    for (auto& b : p.m_vByteValues)
        v.push_back(std::to_string(*b.m_Param.m_pValue));
    for (auto& b : p.m_vEdits)
        v.push_back(*b.m_Param.m_pText);
    for (auto& b : p.m_vChecks)
        v.push_back(std::to_string(*b.m_Param.m_pValue));
    for (auto& b : p.m_vByteChecks)
        v.push_back(std::to_string(*b.m_Param.m_pValue));
    for (auto& b : p.m_vCombos)
        v.push_back(std::to_string(*b.m_Param.m_pValue));
    return v;
}

} // namespace

TEST_CASE("Apply stores every binding of the six pages and writes System.dat, which reads back equal")
{
    SystemSheetFixture f;
    g_Database.m_vBgms.resize(3);
    std::vector<std::vector<std::string>> before;
    for (int i = 0; i < cSystemSettingsSheet::kPageCount; ++i) {
        cSettingsPage& p = f.Page(i);
        before.push_back(BoundValues(p));
        DialogDriver d(p);
        ChangeValues(d, p.m_vValues);
        ChangeValues(d, p.m_vByteValues);
        int n = 0;
        for (auto& b : p.m_vEdits)
            d.SetText(b.m_Param.m_wId, "T" + std::to_string(n++));
        for (auto& b : p.m_vCombos)
            d.Select(b.m_Param.m_wId, *b.m_Param.m_pValue == 1 ? 0 : 1);
        ToggleChecks(d, p.m_vChecks);
        ToggleChecks(d, p.m_vByteChecks);
    }
    f.Press(PSBTN_APPLYNOW);
    CHECK(f.BoxTexts().empty());
    for (int i = 0; i < cSystemSettingsSheet::kPageCount; ++i) {
        CAPTURE(i);
        const std::vector<std::string> after = BoundValues(*static_cast<cSystemSettingsSheet*>(f.Slot())->m_lpPages[i]);
        REQUIRE(after.size() == before[i].size());
        for (std::size_t k = 0; k < after.size(); ++k) {
            CAPTURE(k);
            CHECK(after[k] != before[i][k]);
        }
    }
    cEdSystem saved;
    REQUIRE(saved.Load(ProjectPaths[kPathSystem]));
    CHECK(Equals(saved, g_System));
    f.Press(PSBTN_OK);
    CHECK_FALSE(f.Slot());
    CHECK(IsWindowEnabled(f.editor.window->m_hWnd));
    CHECK(IsWindowVisible(f.editor.window->m_hWnd));
}

TEST_CASE("Cancel discards every edit, a chosen sound among them, and leaves System.dat untouched")
{
    SetFileAsker([](HWND, const FileRequest& request, std::string& chosen) {
        CHECK(request.m_strFolder == "wave\\");
        CHECK(request.m_strTitle == "効果音の選択");
        char folder[MAX_PATH] = "";
        GetCurrentDirectoryA(MAX_PATH, folder);
        chosen = std::string(folder) + "\\wave\\new.wav";
        return true;
    });
    const char* path = ProjectPaths[kPathSystem];
    const std::vector<uint8_t> file = ReadFileBytes(path);
    WIN32_FILE_ATTRIBUTE_DATA stamp{};
    GetFileAttributesExA(path, GetFileExInfoStandard, &stamp);
    {
        SystemSheetFixture f;
        const std::string title = g_System.m_strTitle;
        const std::string sound = g_System.m_vSoundFiles.At(0);
        DialogDriver d1 = f.Driver(0);
        d1.SetText(1317, "新しい題");
        DialogDriver d3 = f.Driver(2);
        d3.Click(kSysSoundRows[0].m_wBrowse);
        CHECK(d3.Text(kSysSoundRows[0].m_wEdit) == ".\\wave\\new.wav");
        f.Press(PSBTN_CANCEL);
        CHECK_FALSE(f.Slot());
        CHECK(g_System.m_strTitle == title);
        CHECK(g_System.m_vSoundFiles.At(0) == sound);
    }
    SetFileAsker(nullptr);
    WIN32_FILE_ATTRIBUTE_DATA after{};
    GetFileAttributesExA(path, GetFileExInfoStandard, &after);
    CHECK(CompareFileTime(&stamp.ftLastWriteTime, &after.ftLastWriteTime) == 0);
    CHECK(ReadFileBytes(path) == file);
}

TEST_CASE("a System.dat that cannot be replaced is told, the sheet stays open and the old file stays")
{
    SystemSheetFixture f;
    const char* path = ProjectPaths[kPathSystem];
    const std::vector<uint8_t> file = ReadFileBytes(path);
    REQUIRE_FALSE(file.empty());
    DialogDriver d = f.Driver(0);
    d.SetText(1317, "新しい題");
    HANDLE lock = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(lock != INVALID_HANDLE_VALUE);
    f.Press(PSBTN_OK);
    CloseHandle(lock);
    const std::vector<std::string> boxes = f.BoxTexts();
    REQUIRE(boxes.size() == 1);
    CHECK(boxes[0] == std::string(path) + " の保存に失敗しました！");
    REQUIRE(f.Slot());
    CHECK(d.Text(1317) == "新しい題");
    CHECK(ReadFileBytes(path) == file);
    f.Press(PSBTN_OK);
    CHECK_FALSE(f.Slot());
    cEdSystem saved;
    REQUIRE(saved.Load(path));
    CHECK(saved.m_strTitle == "新しい題");
}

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
