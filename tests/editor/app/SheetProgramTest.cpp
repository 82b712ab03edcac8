// editor.exe run as a program on a copy of the shipped project, its property sheets worked with
// the keyboard: Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp change a sheet's page and
// no value (適用 stays off), and a sheet that closes leaves the window it was opened from active:
// the palette for a character sheet, the stage edit window for the system settings and the
// database opened from its menu ツール.
#include "tests/editor/app/SheetWalk.h"

#include <doctest/doctest.h>

#include <windows.h>
#include <prsht.h>

#include <initializer_list>
#include <string>
#include <vector>

using namespace editor_program;

namespace sheet_program {

using namespace sheet_walk;

constexpr int kPaletteCellDots = 32;
constexpr WORD kPaletteViewId = 1006;
// The basic page's list 出現条件.
constexpr WORD kAppearanceList = 1044;
// A key chord and the page it leads to.
struct PageKey {
    const char* name;
    std::initializer_list<WORD> keys;
    int page;
};

// Which rows of a list box are selected, and its caret row.
struct ListSelection {
    std::vector<bool> rows;
    int caret = -1;
    bool operator==(const ListSelection& other) const { return rows == other.rows && caret == other.caret; }
};

ListSelection SelectionOf(HWND list)
{
    ListSelection selection;
    const int count = int(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i)
        selection.rows.push_back(SendMessageA(list, LB_GETSEL, WPARAM(i), 0) > 0);
    selection.caret = int(SendMessageA(list, LB_GETCARETINDEX, 0, 0));
    return selection;
}

doctest::String toString(const ListSelection& selection)
{
    std::string text = "rows ";
    for (bool selected : selection.rows)
        text += selected ? '1' : '0';
    return (text + ", caret " + std::to_string(selection.caret)).c_str();
}

// Each chord typed in turn: the sheet shows the page it leads to, 適用 stays off, and `unchanged`
// still holds.
template <typename Unchanged>
void TypePageKeys(HWND sheet, std::initializer_list<PageKey> chords, Unchanged unchanged)
{
    for (const PageKey& chord : chords) {
        CAPTURE(std::string(chord.name));
        TypeKeys(chord.keys);
        const bool shown = PumpUntil([&] { return CurrentPage(sheet) == chord.page; }, 5000);
        CHECK(shown);
        CHECK_FALSE(ApplyOffered(sheet));
        unchanged();
        if (!shown)
            return;  // the next chords would start from another page
    }
}

// How long a closed sheet's opener is given to come in front.
constexpr DWORD kReturnMs = 15000;

// The stage edit window is the editor's active window again: in front, its caption drawn active.
void StageWindowActive(const EditorOnShippedStage& run)
{
    PumpUntil([&] { return EditorWindowInFront(*run.editor) == run.stageWindow && CaptionShownActive(run.stageWindow); },
              kReturnMs);
    CHECK(EditorWindowInFront(*run.editor) == run.stageWindow);
    CHECK(CaptionShownActive(run.stageWindow));
}

TEST_CASE("editor.exe on the shipped project: in the character sheet Ctrl+Tab and Ctrl+PageDown go to the next page, Ctrl+Shift+Tab and Ctrl+PageUp to the one before, Tab walks the page, and none changes a value")
{
    EditorOnShippedStage run;
    HWND palette = run.CommonCharaPaletteInFront();
    REQUIRE(palette);
    // Entry 1 (the hero) opened with a right click, as the palette's right-click mode does.
    RightClickAt(GetDlgItem(palette, kPaletteViewId), kPaletteCellDots * 3 / 2, kPaletteCellDots / 2);
    HWND sheet = WindowInFront(*run.editor, "キャラデータ");
    REQUIRE(sheet);
    REQUIRE(CurrentPage(sheet) == 0);
    HWND conditions = GetDlgItem(reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0)),
                                 kAppearanceList);
    REQUIRE(conditions);
    REQUIRE_FALSE(ApplyOffered(sheet));
    const ListSelection opened = SelectionOf(conditions);

    TypePageKeys(sheet,
                 {{"Tab to the next button", {VK_TAB}, 0},
                  {"Tab into the name box", {VK_TAB}, 0},
                  {"Tab into the operation choice", {VK_TAB}, 0},
                  {"Ctrl+Tab", {VK_CONTROL, VK_TAB}, 1},
                  {"Ctrl+Tab", {VK_CONTROL, VK_TAB}, 2},
                  {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT, VK_TAB}, 1},
                  {"Ctrl+PageDown", {VK_CONTROL, VK_NEXT}, 2},
                  {"Ctrl+PageDown", {VK_CONTROL, VK_NEXT}, 3},
                  {"Ctrl+Tab past the last page", {VK_CONTROL, VK_TAB}, 0},
                  {"Ctrl+PageUp before the first page", {VK_CONTROL, VK_PRIOR}, 3},
                  {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT, VK_TAB}, 2}},
                 [&] { CHECK(SelectionOf(conditions) == opened); });

    // Closed, the sheet leaves the palette it was opened from in front.
    TypeKeys({VK_ESCAPE});
    REQUIRE(PumpUntil([&] { return !IsWindow(sheet); }));
    CHECK(PumpUntil([&] { return EditorWindowInFront(*run.editor) == palette; }, kReturnMs));
}

TEST_CASE("editor.exe on the shipped project: the system settings from the tools menu change their page with the page keys, leaving Apply off, and Escape leaves the stage edit window active")
{
    EditorOnShippedStage run;
    HWND sheet = run.OpenToolsItem('Y', "システムの設定");
    REQUIRE(sheet);
    REQUIRE(CurrentPage(sheet) == 0);
    TypePageKeys(sheet,
                 {{"Ctrl+Tab", {VK_CONTROL, VK_TAB}, 1},
                  {"Ctrl+PageDown", {VK_CONTROL, VK_NEXT}, 2},
                  {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT, VK_TAB}, 1},
                  {"Ctrl+PageUp", {VK_CONTROL, VK_PRIOR}, 0},
                  {"Ctrl+Shift+Tab before the first page", {VK_CONTROL, VK_SHIFT, VK_TAB}, 5}},
                 [] {});

    TypeKeys({VK_ESCAPE});
    REQUIRE(PumpUntil([&] { return !IsWindow(sheet); }));
    StageWindowActive(run);
}

TEST_CASE("editor.exe on the shipped project: the database from the tools menu changes its page with Ctrl+Tab and back, leaving Apply off, and its cancel button leaves the stage edit window active")
{
    EditorOnShippedStage run;
    HWND sheet = run.OpenToolsItem('D', "データベース");
    REQUIRE(sheet);
    TypePageKeys(sheet, {{"Ctrl+Tab", {VK_CONTROL, VK_TAB}, 1}, {"Ctrl+Shift+Tab", {VK_CONTROL, VK_SHIFT, VK_TAB}, 0}},
                 [] {});
    HWND cancel = GetDlgItem(sheet, IDCANCEL);
    REQUIRE(cancel);
    RECT button = {};
    GetClientRect(cancel, &button);
    ClickAt(cancel, button.right / 2, button.bottom / 2);
    REQUIRE(PumpUntil([&] { return !IsWindow(sheet); }));
    StageWindowActive(run);
}

} // namespace sheet_program
