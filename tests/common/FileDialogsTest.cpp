// The common dialogs, answered headlessly: a name is typed into the file dialog and confirmed.
#include "common/FileDialogs.h"

#include "tests/support/FileDialogUser.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

// Runs the file, save, folder and exit dialogs without a person: a FileDialogUser types a name and
// confirms, and a MessageBoxAnswerer gives a fixed answer to whatever box appears. The tests
// compare the return value, the path left in the caller's buffer and the boxes recorded on the
// way. DialogFixture supplies small files to choose from and resets the display hooks afterwards,
// because SetDialogDisplayHooks keeps them beyond a single test.
const char kBitmapFilter[] = "BitmapFile ( *.bmp )\0*.bmp\0";
// A filter is a list of label and pattern strings, each ended by a NUL. The literal's own
// terminator adds the second NUL that closes the list, so the written \0 at the end must stay.
const char kStageFilter[] = "StageFile ( *.stg4_668 )\0*.stg4_668\0";

std::string CurrentFolder()
{
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    return current;
}

struct DialogFixture {
    TempDir dir;
    // Declared after dir, so the folder is read once TempDir has been constructed; the expected
    // absolute paths are built from it.
    std::string here = CurrentFolder();
    DialogFixture()
    {
        std::filesystem::create_directories("bmp\\back");
        std::filesystem::create_directories("data\\stg4");
        for (const char* name : {"bmp\\back\\a.bmp", "bmp\\back\\b.bmp", "data\\stg4\\Stage1.stg4_668"})
            WriteFileBytes(name, Bytes{0});
    }
    ~DialogFixture() { SetDialogDisplayHooks(DialogDisplayHooks()); }
};

// Kept at namespace scope because the hook lambdas below capture nothing.
int g_before = 0;
int g_after = 0;
bool g_direct3D = false;

} // namespace

TEST_CASE_FIXTURE(DialogFixture, "the open dialog gives the chosen path from the initial folder")
{
    FileDialogUser user;
    user.name = "a.bmp";
    char buffer[260] = "stale";
    CHECK(FileDialog(nullptr, buffer, sizeof buffer, "bmp\\back\\", "ビットマップの選択", kBitmapFilter, "bmp", false,
                     nullptr));
    CHECK(std::string(buffer) == here + "\\bmp\\back\\a.bmp");
    // The answerer records the file dialog itself as a box, so a count of 1 means that no further
    // message appeared.
    REQUIRE(user.answerer.Boxes().size() == 1);
    CHECK(user.answerer.Boxes()[0].caption == "ビットマップの選択");
    // The Windows file dialogs can change the process's current folder while the user browses,
    // which would break every relative path used later.
    CHECK(CurrentFolder() == here);
}

TEST_CASE_FIXTURE(DialogFixture, "the open dialog refuses a file that does not exist")
{
    FileDialogUser user;
    user.name = "missing.bmp";
    char buffer[260];
    CHECK_FALSE(FileDialog(nullptr, buffer, sizeof buffer, "bmp\\back\\", "t", kBitmapFilter, "bmp", false, nullptr));
    CHECK(user.OtherBoxes() >= 1);
}

TEST_CASE_FIXTURE(DialogFixture, "cancelling the open dialog gives false and an empty buffer")
{
    // Answers the file dialog itself with Cancel. The buffer starts as "stale" to show that old
    // contents are cleared and not handed back as a choice.
    MessageBoxAnswerer answerer(IDCANCEL);
    char buffer[260] = "stale";
    std::vector<std::string> list;
    CHECK_FALSE(FileDialog(nullptr, buffer, sizeof buffer, "bmp\\", "t", kBitmapFilter, "bmp", true, &list));
    CHECK(std::string(buffer).empty());
    CHECK(list.empty());
}

TEST_CASE_FIXTURE(DialogFixture, "multiple selection lists full paths, one chosen file once")
{
    struct Case { const char* typed; std::vector<std::string> expected; };
    const std::string folder = here + "\\bmp\\back\\";
    // With several files chosen, Windows returns the folder once and then the bare names; with one
    // file it returns a single full path. Both forms must end up as full paths in the list.
    const Case cases[] = {
        {"\"a.bmp\" \"b.bmp\"", {folder + "a.bmp", folder + "b.bmp"}},
        {"b.bmp", {folder + "b.bmp"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.typed);
        FileDialogUser user;
        user.name = c.typed;
        // Multiple selection needs room for many names, and this size belongs on the heap rather
        // than the stack.
        std::vector<char> buffer(260000);
        std::vector<std::string> list;
        CHECK(FileDialog(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()), "bmp\\back\\", "bmpの選択",
                         kBitmapFilter, "bmp", true, &list));
        // The order in which the dialog returns the names is not part of the check.
        std::sort(list.begin(), list.end());
        CHECK(list == c.expected);
    }
}

TEST_CASE_FIXTURE(DialogFixture, "the save dialog takes a new name and asks before overwriting")
{
    SUBCASE("a new name is accepted without any question")
    {
        FileDialogUser user;
        user.name = "Stage2.stg4_668";
        char buffer[260];
        CHECK(SaveFileDialog(nullptr, buffer, "data\\stg4\\", "保存先のファイルの選択", kStageFilter, "stg4_668", false));
        CHECK(std::string(buffer) == here + "\\data\\stg4\\Stage2.stg4_668");
        CHECK(user.fileDialogs == 1);
        CHECK(user.OtherBoxes() == 0);
    }
    SUBCASE("an existing name is asked about; No keeps the dialog open")
    {
        FileDialogUser user;
        user.name = "Stage1.stg4_668";
        char buffer[260];
        CHECK(SaveFileDialog(nullptr, buffer, "data\\stg4\\", "t", kStageFilter, "stg4_668", false));
        CHECK(user.OtherBoxes() == 1);

        // The same existing name, but the overwrite question is now answered No, so the call has
        // to end in false.
        FileDialogUser refusing;
        refusing.name = "Stage1.stg4_668";
        refusing.otherAnswer = IDNO;
        CHECK_FALSE(SaveFileDialog(nullptr, buffer, "data\\stg4\\", "t", kStageFilter, "stg4_668", false));
    }
    SUBCASE("a kept name stands as the proposal")
    {
        FileDialogUser user;
        char buffer[260];
        // No name is typed here. The last argument, true, makes the dialog propose what the buffer
        // already holds; the other subcases pass false with an uninitialised buffer, so its
        // contents must not matter there.
        std::snprintf(buffer, sizeof buffer, "%s\\data\\stg4\\Kept.stg4_668", here.c_str());
        CHECK(SaveFileDialog(nullptr, buffer, "data\\stg4\\", "t", kStageFilter, "stg4_668", true));
        CHECK(std::string(buffer) == here + "\\data\\stg4\\Kept.stg4_668");
    }
}

TEST_CASE_FIXTURE(DialogFixture, "the display hooks wrap every dialog; Direct3D drops the overwrite question")
{
    DialogDisplayHooks hooks;
    hooks.pfnBeforeDialog = [] { ++g_before; };
    hooks.pfnAfterDialog = [] { ++g_after; };
    hooks.pfnDirect3DInUse = [] { return g_direct3D; };
    hooks.bEmptyHook = true;
    SetDialogDisplayHooks(hooks);
    // Cleared after the hooks are installed, so the counters cover just the two dialogs that
    // follow.
    g_before = g_after = 0;
    g_direct3D = true;

    FileDialogUser user;
    user.name = "Stage1.stg4_668";
    char buffer[260];
    // Stage1 exists, and without Direct3D this call raises one question; here it succeeds with
    // none.
    CHECK(SaveFileDialog(nullptr, buffer, "data\\stg4\\", "t", kStageFilter, "stg4_668", false));
    CHECK(user.OtherBoxes() == 0);
    user.name = "a.bmp";
    user.fileDialogs = 0;
    CHECK(FileDialog(nullptr, buffer, sizeof buffer, "bmp\\back\\", "t", kBitmapFilter, "bmp", false, nullptr));
    CHECK(std::string(buffer) == here + "\\bmp\\back\\a.bmp");
    // One save dialog and one open dialog, with each hook called once for either.
    CHECK(g_before == 2);
    CHECK(g_after == 2);
}

// Wine's folder tree selects only folders it has listed before (the system folders), so the
// start folder here is a system one, given relative to the current folder.
TEST_CASE("the folder dialog opens on the start folder made absolute")
{
    char previous[MAX_PATH];
    GetCurrentDirectoryA(sizeof previous, previous);
    char system[MAX_PATH];
    GetSystemDirectoryA(system, sizeof system);
    // "drivers" below is relative, so it only names a real folder while the system folder is
    // current; going on without this change would test nothing.
    REQUIRE(SetCurrentDirectoryA(system));

    MessageBoxAnswerer answerer(IDOK);
    char out[260] = "stale";
    CHECK(BrowseFolder(nullptr, out, "drivers", "出力先のパス指定"));
    CHECK(std::string(out) == std::string(system) + "\\drivers");

    answerer.SetAnswer(IDCANCEL);
    CHECK_FALSE(BrowseFolder(nullptr, out, "drivers", "出力先のパス指定"));
    // Cancelling wipes the path left by the successful call above.
    CHECK(std::string(out).empty());
    // The current folder belongs to the whole process, so later tests would otherwise resolve
    // their relative names in the system folder.
    SetCurrentDirectoryA(previous);
}

TEST_CASE("the exit question and the cursors")
{
    MessageBoxAnswerer answerer(IDYES);
    CHECK(ConfirmExit(nullptr));
    answerer.SetAnswer(IDNO);
    CHECK_FALSE(ConfirmExit(nullptr));
    REQUIRE(answerer.Boxes().size() == 2);
    CHECK(answerer.Boxes()[0].caption == "終了確認");
    CHECK(answerer.Boxes()[0].text == "終了しますか？\n");

    WaitCursor();
    // Handles can be compared because LoadCursor returns the same shared handle each time for a
    // predefined cursor.
    CHECK(GetCursor() == LoadCursor(nullptr, IDC_WAIT));
    ArrowCursor();
    CHECK(GetCursor() == LoadCursor(nullptr, IDC_ARROW));
}
