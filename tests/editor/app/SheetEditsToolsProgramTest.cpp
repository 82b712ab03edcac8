// editor.exe run as a program on a copy of the shipped project, the two sheets of its menu ツール
// worked as a user works them: Tab through every page of the system settings and of the database
// with each drop-down list dropped and closed leaves 適用 off; after a real edit Alt+A applies and
// the keyboard works on at once.
#include "tests/editor/app/SheetWalk.h"

#include <doctest/doctest.h>

#include <windows.h>

using namespace sheet_walk;

namespace sheet_edits_tools {

constexpr int kSettingsPages = 6;
constexpr int kDatabasePages = 10;
// The game title on the first page of the system settings.
constexpr WORD kGameTitleEdit = 1317;

// The sheet of an item of the menu ツール, up and in front on its first page with 適用 off.
HWND OpenToolsSheet(EditorOnShippedStage& run, WORD letter, const char* title)
{
    HWND sheet = run.OpenToolsItem(letter, title);
    REQUIRE(sheet);
    REQUIRE(CurrentPage(sheet) == 0);
    REQUIRE_FALSE(ApplyOffered(sheet));
    return sheet;
}

TEST_CASE("editor.exe on the shipped project: walking the system settings and dropping and closing their lists leave 適用 off; Alt+A after an edit leaves the keyboard working")
{
    EditorOnShippedStage run;
    HWND sheet = OpenToolsSheet(run, 'Y', "システムの設定");
    WalkEveryPage(sheet, kSettingsPages);
    TypeKeys({VK_CONTROL, VK_TAB});
    REQUIRE(PumpUntil([&] { return CurrentPage(sheet) == 0; }, 5000));

    HWND title = GetDlgItem(CurrentPageWindow(sheet), kGameTitleEdit);
    CAPTURE(Describe(title));
    ClickControl(title);
    REQUIRE(PumpUntil([&] { return EditorFocus(sheet) == title; }, 3000));
    TypeKeys({VK_END});
    TypeKeys({'A'});
    REQUIRE(PumpUntil([&] { return ApplyOffered(sheet); }, 5000));
    TypeKeys({VK_MENU, 'A'});
    REQUIRE(PumpUntil([&] { return !ApplyOffered(sheet); }, 10000));
    CHECK(PumpUntil([&] { return EditorFocus(sheet) == title; }, 3000));
    TypeKeys({VK_TAB});
    CHECK(PumpUntil([&] { return EditorFocus(sheet) && EditorFocus(sheet) != title; }, 3000));
}

TEST_CASE("editor.exe on the shipped project: walking the database and dropping and closing its lists leave 適用 off")
{
    EditorOnShippedStage run;
    HWND sheet = OpenToolsSheet(run, 'D', "データベース");
    WalkEveryPage(sheet, kDatabasePages);
    CHECK_FALSE(ApplyOffered(sheet));
}

} // namespace sheet_edits_tools
