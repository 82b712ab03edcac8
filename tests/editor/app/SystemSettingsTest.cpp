// The system settings sheet under Wine on the fixture project: the music lists of page 3 with the
// shipped names, Apply with every binding changed and System.dat read back, Cancel, and a save
// that fails.
#include "editor/app/FileAsk.h"
#include "records/Database.h"
#include "records/ProjectPaths.h"
#include "tests/editor/app/SystemSheetFixture.h"
#include "tests/editor/controls/ComboListCut.h"
#include "tests/support/ShippedProject.h"

#include <doctest/doctest.h>

#include <prsht.h>

#include <string>
#include <vector>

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
    // Moves each value to a limit of its own range, so the text stays in range and still differs:
    // in a range of 0 to 99, 0 becomes 99 and 5 becomes 0. This needs two different limits.
    for (auto& b : values) {
        const T now = *b.m_Param.m_pValue;
        d.SetText(b.m_Param.m_wId, std::to_string(int(now == b.m_Param.m_Min ? b.m_Param.m_Max : b.m_Param.m_Min)));
    }
}

// The bound member of every binding, read through the bindings.
std::vector<std::string> BoundValues(cSettingsPage& p)
{
    // Pictures and push buttons are left out. The order of the loops is fixed, so the same
    // position means the same binding in two lists taken from one page, which the Apply test
    // relies on.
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

// The system settings sheet over the shipped project's music: its database is read from
// project\default\ before the sheet opens, since the pages take the names as they are made.
struct ShippedMusicSheetFixture : SettingsSheetFixture {
    ShippedMusicSheetFixture()
    {
        const std::string folder = (ShippedProjectFolder() / "default").string() + "\\";
        std::vector<std::string> files;
        for (const char* path : DatabasePathsFrom(ProjectPaths.Data()))
            files.push_back(folder + (std::string(path).substr(std::string("data\\").size())));
        // The paths only point into the strings of files, so that vector must be complete first
        // and must outlive the load; a later push_back could move the strings.
        DatabasePaths paths = {};
        for (std::size_t i = 0; i < paths.size(); ++i)
            paths[i] = files[i].c_str();
        cEdDatabase shipped;
        REQUIRE(shipped.LoadDatabases(paths));
        REQUIRE(shipped.m_vBgms.size() > 1);
        g_Database.m_vBgms = shipped.m_vBgms;
        OpenBy(40122);
    }
    cPropSheet*& Slot() override { return editor.window->m_lpSystemSheet; }
};

} // namespace

TEST_CASE("page 3's music combos show every shipped name whole, closed and dropped, in the font they are drawn in")
{
    ShippedMusicSheetFixture f;
    f.Show(2);
    cSettingsPage& page = *static_cast<cSystemSettingsSheet*>(f.Slot())->m_lpPages[2];
    REQUIRE(page.m_hWnd);
    for (const SysMusicRow& row : kSysMusicRows) {
        CAPTURE(row.m_wCombo);
        HWND combo = GetDlgItem(page.m_hWnd, row.m_wCombo);
        REQUIRE(combo);
        CHECK(SendMessageA(combo, CB_GETCOUNT, 0, 0) == LRESULT(g_Database.m_vBgms.size()));
        CHECK(CutComboItems(combo) == "");
        CHECK(CutComboField(combo) == "");
    }
    f.Press(PSBTN_CANCEL);
}

TEST_CASE("Apply stores every binding of the six pages and writes System.dat, which reads back equal")
{
    SystemSheetFixture f;
    // The combos below switch between entries 0 and 1, so the music lists need more than one
    // record before the loop shows page 3.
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
        // Entry 1 goes to 0 and any other to 1, so a stored 2 also changes and two entries are
        // enough.
        for (auto& b : p.m_vCombos)
            d.Select(b.m_Param.m_wId, *b.m_Param.m_pValue == 1 ? 0 : 1);
        ToggleChecks(d, p.m_vChecks);
        ToggleChecks(d, p.m_vByteChecks);
    }
    f.Press(PSBTN_APPLYNOW);
    CHECK(f.BoxTexts().empty());
    for (int i = 0; i < cSystemSettingsSheet::kPageCount; ++i) {
        CAPTURE(i);
        // Apply leaves the sheet open, so the bindings can still be read. The page is fetched
        // without Page(i), as reading the members needs no page switch.
        const std::vector<std::string> after = BoundValues(*static_cast<cSystemSettingsSheet*>(f.Slot())->m_lpPages[i]);
        REQUIRE(after.size() == before[i].size());
        for (std::size_t k = 0; k < after.size(); ++k) {
            CAPTURE(k);
            CHECK(after[k] != before[i][k]);
        }
    }
    // A fresh record loaded from disk shows that the file holds the new values, which g_System
    // alone would not prove.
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
    // Answers the file request without a dialog, with a full path under the current folder. The
    // edit must then show it relative to that folder, as .\wave\new.wav. The asker stays set until
    // the nullptr call near the end.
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
    // The write time is compared beside the bytes, since saving identical contents would leave the
    // bytes equal.
    WIN32_FILE_ATTRIBUTE_DATA stamp{};
    GetFileAttributesExA(path, GetFileExInfoStandard, &stamp);
    {
        // The block ends the fixture before the file is looked at again, so a write while it
        // closes would show too.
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
    // Share mode 0 refuses other opens for reading, writing or deleting while the handle lives, so
    // the save cannot replace the file.
    HANDLE lock = CreateFileA(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    REQUIRE(lock != INVALID_HANDLE_VALUE);
    f.Press(PSBTN_OK);
    // The lock would also keep this test from reading the file below, so it goes first; the second
    // OK needs it gone as well.
    CloseHandle(lock);
    const std::vector<std::string> boxes = f.BoxTexts();
    REQUIRE(boxes.size() == 1);
    CHECK(boxes[0] == std::string(path) + " の保存に失敗しました！");
    REQUIRE(f.Slot());
    CHECK(d.Text(1317) == "新しい題");
    CHECK(ReadFileBytes(path) == file);
    // The same OK now succeeds with the title still in the control, so the failed save cost no
    // edits.
    f.Press(PSBTN_OK);
    CHECK_FALSE(f.Slot());
    cEdSystem saved;
    REQUIRE(saved.Load(path));
    CHECK(saved.m_strTitle == "新しい題");
}
