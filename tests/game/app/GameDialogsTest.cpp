// The game's own dialogs, built from the shipped resource script: the display-mode question with
// its radio group and Boot.dat, the choice of the back end at start-up, and the ranking-name entry.
#include "game/app/DisplayModeDialog.h"
#include "game/app/NameEntryDialog.h"

#include "base/ReportLog.h"
#include "common/WndManager.h"
#include "game/records/BootData.h"
#include "records/DataFile.h"
#include "tests/support/DialogHarness.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <filesystem>

namespace {

// The dialog's control ids. kStart and kStop serve a second time below as the answers handed to
// MessageBoxAnswerer.
enum : unsigned { kStart = 1000, kStop = 1001, kDirect3D = 1002, kDirectDraw = 1003, kHide = 1004 };

// Members are built in order and destroyed in reverse after the destructor body, so the directory
// outlives both the manager and the final ReportLogInit(nullptr) call. doctest builds a new
// fixture for every pass through a test case, so subcases share no files.
struct DialogFixture {
    TempDir dir;
    cWndManager manager;
    DialogFixture()
    {
        std::filesystem::create_directories("user_data");
        ReportLogInit("report.txt");
        SetDataVersion(668, 0);
    }
    ~DialogFixture() { ReportLogInit(nullptr); }
};

} // namespace

TEST_CASE_FIXTURE(DialogFixture, "the display-mode dialog: its group, its file and its two ends")
{
    cBootData boot;
    {
        // This dialog is never run. It exists only so that the ids its members bind can be
        // compared with the resource, and it is gone before the next one is built.
        DisplayModeDialog dialog(nullptr, &manager, boot, "テストゲーム");
        BoundIds ids;
        ids.Add(dialog.m_vRadios, "radio").Add(dialog.m_vChecks, "check").Add(kStart, "start").Add(kStop, "stop");
        CheckBoundIds(kDisplayModeDialog, ids);
    }

    DisplayModeDialog first(nullptr, &manager, boot, "テストゲーム");
    // The lambda drives the dialog while RunModal runs it. It first reads the state that a default
    // cBootData gives, then changes both settings, so the checks after it can't pass on defaults.
    const int started = RunModal(first, [](DialogDriver& d) {
        CHECK(d.CheckState(kDirect3D) == BST_CHECKED);
        CHECK(d.CheckState(kDirectDraw) == BST_UNCHECKED);
        CHECK(d.CheckState(kHide) == BST_UNCHECKED);
        char title[64] = {};
        GetWindowTextA(d.m_Dialog.m_hWnd, title, sizeof title);
        CHECK(std::string(title) == "テストゲーム");
        d.Click(kDirectDraw);
        d.Click(kHide);
        d.Click(kStart);
    });
    CHECK(started == IDOK);
    CHECK(boot.m_nDrawMode == 0);
    CHECK(boot.m_bHideDialog == 1);
    CHECK(ReadFileBytes("user_data\\Boot.dat").size() == 20);

    // A value that neither button stands for checks neither; stopping saves nothing.
    std::filesystem::remove("user_data/Boot.dat");
    // 5 is neither 1 (Direct3D) nor 0 (DirectDraw), so no radio button matches it.
    boot.m_nDrawMode = 5;
    DisplayModeDialog second(nullptr, &manager, boot, "");
    const int stopped = RunModal(second, [](DialogDriver& d) {
        CHECK(d.CheckState(kDirect3D) == BST_UNCHECKED);
        CHECK(d.CheckState(kDirectDraw) == BST_UNCHECKED);
        // Selecting a button before stopping shows that the selection is dropped: m_nDrawMode must
        // still be 5 afterwards.
        d.Click(kDirect3D);
        d.Click(kStop);
    });
    CHECK(stopped == 0);
    CHECK(boot.m_nDrawMode == 5);
    CHECK_FALSE(FileExists("user_data\\Boot.dat"));
}

TEST_CASE_FIXTURE(DialogFixture, "the back end chosen at start-up")
{
    // Saves through an object of its own, so the cBootData passed to ChooseDrawBackEnd still holds
    // its defaults and shows what the call loaded.
    auto writeBoot = [](int32_t mode, int32_t hide) {
        cBootData stored;
        stored.m_nDrawMode = mode;
        stored.m_bHideDialog = hide;
        REQUIRE(SaveBootFile(stored));
    };
    MessageBoxAnswerer answerer(kStart);
    // -1 is no valid result, so a check for 0 or 1 passes only if the call stored its choice.
    int direct3D = -1;

    SUBCASE("System.ini names the back end: Boot.dat is neither read nor written")
    {
        // The stored mode 0 differs from the default 1. Finding m_nDrawMode still 1 after the call
        // therefore shows that the file was not loaded, even when the ini value 0 selects
        // DirectDraw.
        writeBoot(0, 1);
        for (int ini : {0, 1}) {
            cBootData boot;
            CHECK(ChooseDrawBackEnd(ini, nullptr, &manager, boot, "", direct3D));
            CHECK(direct3D == ini);
            CHECK(boot.m_nDrawMode == 1);
        }
        CHECK(answerer.Boxes().empty());
    }
    SUBCASE("a stored choice not to be asked again is taken silently; 5 means DirectDraw")
    {
        writeBoot(5, 1);
        cBootData boot;
        // An ini value of 2, unlike 0 and 1, leaves the choice to Boot.dat; the first-start case
        // below does the same with 3.
        CHECK(ChooseDrawBackEnd(2, nullptr, &manager, boot, "", direct3D));
        CHECK(direct3D == 0);
        CHECK(answerer.Boxes().empty());
    }
    SUBCASE("the first start asks, and starting keeps Direct3D")
    {
        cBootData boot;
        CHECK(ChooseDrawBackEnd(3, nullptr, &manager, boot, "", direct3D));
        CHECK(direct3D == 1);
        CHECK(answerer.Boxes().size() == 1);
        CHECK(FileExists("user_data\\Boot.dat"));
    }
    SUBCASE("a damaged Boot.dat is reported and the question is asked")
    {
        // Six bytes, where the file saved in the first test case has 20.
        WriteFileBytes("user_data\\Boot.dat", Bytes{0x9C, 2, 0, 0, 2, 0});
        cBootData boot;
        CHECK(ChooseDrawBackEnd(2, nullptr, &manager, boot, "", direct3D));
        // The single box is the question; the damage itself is looked for in the report log.
        CHECK(answerer.Boxes().size() == 1);
        CHECK(ReadFileText("report.txt").find("Boot.dat") != std::string::npos);
    }
    SUBCASE("stopping in the question stops the start-up and writes nothing")
    {
        answerer.SetAnswer(kStop);
        cBootData boot;
        CHECK_FALSE(ChooseDrawBackEnd(2, nullptr, &manager, boot, "", direct3D));
        CHECK_FALSE(FileExists("user_data\\Boot.dat"));
    }
}

TEST_CASE_FIXTURE(DialogFixture, "the ranking name: typed and confirmed, closed, three double-byte characters")
{
    // The dialogs below share this string, so each one starts from what the previous one left:
    // "aaa", then "ABC", which closing keeps, then the wide name.
    std::string name = "aaa";
    {
        NameEntryDialog dialog(kNameEntryDialog, nullptr, 1, &manager, &name, false);
        BoundIds ids;
        ids.Add(dialog.m_vEdits, "name").Add(1000, "OK");
        CheckBoundIds(kNameEntryDialog, ids);
    }

    NameEntryDialog typed(kNameEntryDialog, nullptr, 1, &manager, &name, false);
    CHECK(RunModal(typed, [](DialogDriver& d) {
        CHECK(d.Text(1003) == "aaa");
        DWORD from = 0, to = 0;
        // A selection from 0 to 3 covers all of "aaa", so the first key typed would replace the
        // old name.
        SendMessageA(d.Item(1003), EM_GETSEL, WPARAM(&from), LPARAM(&to));
        CHECK(from == 0);
        CHECK(to == 3);
        RECT window;
        GetWindowRect(d.m_Dialog.m_hWnd, &window);
        CHECK(window.left == 240);
        CHECK(window.top == 220);
        d.SetText(1003, "ABC");
        d.Click(1000);
    }) == IDOK);
    CHECK(name == "ABC");

    NameEntryDialog closed(kNameEntryDialog, nullptr, 1, &manager, &name, false);
    CHECK(RunModal(closed, [](DialogDriver& d) {
        d.SetText(1003, "XYZ");
        SendMessageA(d.m_Dialog.m_hWnd, WM_CLOSE, 0, 0);
    }) == 0);
    CHECK(name == "ABC");

    NameEntryDialog wide(kNameEntryDialog, nullptr, 1, &manager, &name, false);
    RunModal(wide, [](DialogDriver& d) {
        d.SetText(1003, "あいう");
        d.Click(1000);
    });
    CHECK(name == "あいう");
    // Three characters of two bytes each; the size counts bytes, not characters.
    CHECK(name.size() == 6);

    // With no string to fill, confirming must still end the dialog with IDOK.
    NameEntryDialog unbound(kNameEntryDialog, nullptr, 1, &manager, nullptr, false);
    CHECK(RunModal(unbound, [](DialogDriver& d) { d.Click(1000); }) == IDOK);
}
