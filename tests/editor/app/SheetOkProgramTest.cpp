// editor.exe run as a program on a copy of the shipped project: the database and the system
// settings opened, every page shown, and OK pressed leave every data file byte for byte as it was,
// or change only the file of the one value edited.
#include "tests/editor/app/SheetFocusFixture.h"

#include "editor/palettes/DatabasePage.h"
#include "editor/palettes/DatabaseWindow.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace sheet_ok {

using namespace sheet_focus;

// The game's title on the system settings' first page.
constexpr WORD kTitleEdit = 1317;

// Every file the programs read their data from: data\ with its folders, and System.ini.
std::map<std::string, Bytes> DataFiles()
{
    namespace fs = std::filesystem;
    std::map<std::string, Bytes> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator("data"))
        if (entry.is_regular_file())
            files[entry.path().string()] = ReadFileBytes(entry.path().string().c_str());
    files["System.ini"] = ReadFileBytes("System.ini");
    return files;
}

// The files whose bytes differ, or that came or went.
std::set<std::string> ChangedFiles(const std::map<std::string, Bytes>& before, const std::map<std::string, Bytes>& after)
{
    std::set<std::string> changed;
    for (const auto& [path, bytes] : before) {
        const auto found = after.find(path);
        if (found == after.end() || found->second != bytes)
            changed.insert(path);
    }
    for (const auto& [path, bytes] : after)
        if (!before.count(path))
            changed.insert(path);
    return changed;
}

// The sheet, an edit on one of its pages or none, and the files OK may change.
struct OkCase {
    const char* name;
    SheetKind kind;
    int page;     // -1: no edit
    WORD editBox;
    std::set<std::string> changed;
};

TEST_CASE("editor.exe: the database and the system settings with every page shown, OK leaves every data file as it was but the one edited")
{
    const OkCase cases[] = {
        {"the database, no edit", SheetKind::Database, -1, 0, {}},
        {"the system settings, no edit", SheetKind::System, -1, 0, {}},
        {"the database, an animation's name", SheetKind::Database, kDbAnimePage, kPageNameEdit,
         {"data\\database\\Anime.dat"}},
        {"the system settings, the title", SheetKind::System, 0, kTitleEdit, {"data\\System.dat"}},
    };
    for (const OkCase& c : cases) {
        CAPTURE(std::string(c.name));
        EditorWithSheet editor(c.kind);
        const std::map<std::string, Bytes> before = DataFiles();
        REQUIRE(before.size() > 10);
        if (c.page >= 0) {
            HWND edit = GetDlgItem(editor.pages[size_t(c.page)], c.editBox);
            editor.FocusOn({"the edited box", c.page, c.editBox});
            editor.Type({VK_END});
            editor.Type({'1'});
            REQUIRE(PumpUntil([&] { return ApplyOffered(editor.sheet); }, 5000));
            REQUIRE(EditorFocus(editor.sheet) == edit);
        }
        CHECK(ApplyOffered(editor.sheet) == (c.page >= 0));
        HWND ok = GetDlgItem(editor.sheet, IDOK);
        REQUIRE(ok);
        RECT rect = {};
        GetClientRect(ok, &rect);
        ClickAt(ok, rect.right / 2, rect.bottom / 2);
        const bool closed = PumpUntil([&] { return !IsWindow(editor.sheet); });
        CAPTURE(TextOf(EditorWindowInFront(*editor.run.editor)));
        REQUIRE(closed);
        // The saves are done once the sheet has gone and the stage edit window answers again.
        DWORD_PTR answer = 0;
        REQUIRE(SendMessageTimeoutA(editor.run.stageWindow, WM_NULL, 0, 0, SMTO_BLOCK, 10000, &answer));
        const std::set<std::string> changed = ChangedFiles(before, DataFiles());
        for (const std::string& path : changed) {
            CAPTURE(path);
            CHECK(c.changed.count(path) == 1);
        }
        for (const std::string& path : c.changed) {
            CAPTURE(path);
            CHECK(changed.count(path) == 1);
        }
    }
}

} // namespace sheet_ok
