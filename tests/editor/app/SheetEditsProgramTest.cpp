// editor.exe run as a program on a copy of the shipped project, its character sheet worked as a
// user works it: Tab through every page with each drop-down list dropped and closed, a chosen row
// of 出現条件 clicked again, 挿入 with its picker cancelled and the entry buttons → and ← change no
// value, so 適用 stays off; after a real edit 適用 applies and the keyboard works on at once.
#include "tests/editor/app/SheetWalk.h"

#include <doctest/doctest.h>

#include <windows.h>

using namespace sheet_walk;

namespace sheet_edits {

constexpr int kPaletteCellDots = 32;
constexpr WORD kPaletteViewId = 1006;
constexpr int kCharaPages = 4;
// The basic page's controls: the name box, 出現条件 with its 挿入, and the entry buttons.
constexpr WORD kNameEdit = 1002;
constexpr WORD kAppearanceList = 1044;
constexpr WORD kInsertCondition = 1041;
constexpr WORD kPrevEntry = 1021;
constexpr WORD kNextEntry = 1022;

// A click on the first row of a list box (the row height asked of the list).
void ClickFirstRow(HWND list)
{
    const int rowHeight = int(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    ClickAt(list, 8, rowHeight / 2);
}

TEST_CASE("editor.exe on the shipped project: walking the character sheet, dropping and closing its lists, a chosen row clicked again, 挿入 cancelled and → ← leave 適用 off; 適用 after an edit leaves the keyboard working")
{
    EditorOnShippedStage run;
    HWND palette = run.CommonCharaPaletteInFront();
    REQUIRE(palette);
    // Entry 2 (a computer character, which has appearance conditions) opened with a right click,
    // as the palette's right-click mode does.
    RightClickAt(GetDlgItem(palette, kPaletteViewId), kPaletteCellDots * 5 / 2, kPaletteCellDots / 2);
    HWND sheet = WindowInFront(*run.editor, "キャラデータ");
    REQUIRE(sheet);
    REQUIRE_FALSE(ApplyOffered(sheet));

    WalkEveryPage(sheet, kCharaPages);
    TypeKeys({VK_CONTROL, VK_TAB});
    REQUIRE(PumpUntil([&] { return CurrentPage(sheet) == 0; }, 5000));
    HWND basic = CurrentPageWindow(sheet);

    HWND list = GetDlgItem(basic, kAppearanceList);
    REQUIRE(list);
    ClickFirstRow(list);
    PumpUntil([&] { return EditorFocus(sheet) == list; }, 3000);
    Sleep(600);  // two clicks, not a double click
    ClickFirstRow(list);
    PumpUntil([] { return false; }, 300);
    CHECK_FALSE(ApplyOffered(sheet));

    HWND insert = GetDlgItem(basic, kInsertCondition);
    ClickControl(insert);
    REQUIRE(PumpUntil([&] { HWND front = EditorWindowInFront(*run.editor); return front && front != sheet; }, 10000));
    TypeKeys({VK_ESCAPE});
    REQUIRE(PumpUntil([&] { return EditorWindowInFront(*run.editor) == sheet; }, 10000));
    CHECK_FALSE(ApplyOffered(sheet));

    for (WORD button : {kNextEntry, kPrevEntry}) {
        CAPTURE(button);
        ClickControl(GetDlgItem(basic, button));
        PumpUntil([] { return false; }, 500);
        CHECK_FALSE(ApplyOffered(sheet));
    }

    HWND name = GetDlgItem(basic, kNameEdit);
    EditApplyAndTab(sheet, name, [&] {
        ClickControl(name);
        PumpUntil([&] { return EditorFocus(sheet) == name; }, 3000);
        TypeKeys({VK_END});
        TypeKeys({'A'});
    });
}

} // namespace sheet_edits
