// editor.exe run as a program on a copy of the shipped project, its character sheet worked as a
// user works it: Tab through every page with each drop-down list dropped and closed, a chosen row
// of 出現条件 clicked again, 挿入 with its picker cancelled and the entry buttons → and ← change no
// value, so 適用 stays off; after a real edit 適用 applies and the keyboard works on at once; 出現条件
// shows its rows on the screen when the sheet opens and when its page comes back after 適用.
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

namespace sheet_rows {

constexpr WORD kAppearanceList = 1044;
constexpr WORD kHitPointsEdit = 1061;  // the ability page's HP

// A list box's rows as the screen shows them, each row a band of its item height.
struct ShownRows {
    std::vector<ScreenPicture> bands;
};

ShownRows ReadRows(HWND list, int rows)
{
    RECT client = {};
    GetClientRect(list, &client);
    const int height = int(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0));
    ShownRows shown;
    for (int row = 0; row < rows; ++row)
        shown.bands.push_back(CaptureScreen(list, 0, row * height, client.right, height));
    return shown;
}

// Each band holds ink: dots in another colour than the band's own background, as a row's text
// draws them (a row not drawn shows one colour, or what the screen held there before).
bool EachRowInked(const ShownRows& shown)
{
    for (const ScreenPicture& band : shown.bands) {
        if (band.pixels.empty())
            return false;
        const COLORREF background = band.At(0, 0);
        std::size_t ink = 0;
        for (COLORREF dot : band.pixels)
            ink += dot != background;
        if (ink < 20)
            return false;
    }
    return !shown.bands.empty();
}

bool SameDots(const ShownRows& a, const ShownRows& b)
{
    if (a.bands.size() != b.bands.size())
        return false;
    for (std::size_t i = 0; i < a.bands.size(); ++i)
        if (a.bands[i].pixels != b.bands[i].pixels)
            return false;
    return true;
}

TEST_CASE("editor.exe: after 適用 on the ability page the basic page's 出現条件 shows its rows on the screen when it comes back")
{
    EditorOnShippedStage run([] { AddAppearanceConditions(2, 2); });
    HWND palette = run.CommonCharaPaletteInFront();
    REQUIRE(palette);
    // Entry 2, a computer character with appearance conditions.
    RightClickAt(GetDlgItem(palette, sheet_edits::kPaletteViewId), sheet_edits::kPaletteCellDots * 5 / 2,
                 sheet_edits::kPaletteCellDots / 2);
    HWND sheet = WindowInFront(*run.editor, "キャラデータ");
    REQUIRE(sheet);
    MouseTo(sheet, 0, 0);
    HWND basic = CurrentPageWindow(sheet);
    HWND list = GetDlgItem(basic, kAppearanceList);
    REQUIRE(list);
    const int rows = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
    REQUIRE(rows >= 2);
    ShownRows before;
    REQUIRE(PumpUntil([&] {
        before = ReadRows(list, rows);
        return EachRowInked(before);
    }, 10000));

    TypeKeys({VK_CONTROL, VK_TAB});
    TypeKeys({VK_CONTROL, VK_TAB});
    REQUIRE(PumpUntil([&] { return CurrentPage(sheet) == 2; }, 5000));
    HWND hitPoints = GetDlgItem(CurrentPageWindow(sheet), kHitPointsEdit);
    REQUIRE(hitPoints);
    ClickControl(hitPoints);
    REQUIRE(PumpUntil([&] { return EditorFocus(sheet) == hitPoints; }, 5000));
    TypeKeys({VK_END});
    TypeKeys({'1'});
    REQUIRE(PumpUntil([&] { return ApplyOffered(sheet); }, 5000));
    ClickControl(GetDlgItem(sheet, kApplyButton));
    REQUIRE(PumpUntil([&] { return !ApplyOffered(sheet); }, 10000));

    TypeKeys({VK_CONTROL, VK_SHIFT, VK_TAB});
    TypeKeys({VK_CONTROL, VK_SHIFT, VK_TAB});
    REQUIRE(PumpUntil([&] { return CurrentPage(sheet) == 0; }, 5000));
    CHECK(SendMessageA(list, LB_GETCOUNT, 0, 0) == rows);
    ShownRows after;
    const bool same = PumpUntil([&] {
        after = ReadRows(list, rows);
        return SameDots(after, before);
    }, 5000);
    CHECK(EachRowInked(after));
    CHECK(same);
}

} // namespace sheet_rows
