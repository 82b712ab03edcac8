// editor.exe run as a program on a copy of the shipped project: with the palettes' right-click
// mode "右クリックでメニュー", a right click of the mouse on a character palette's entry opens the
// entry menu, and its copy and paste, chosen with the mouse or with the keys, act on the palette.
#include "tests/editor/app/EditorProgram.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace editor_program;

namespace {

constexpr int kPaletteCell = 32;
constexpr WORD kPaletteViewId = 1006;
// The palette's toolbar command "右クリックでメニュー".
constexpr WPARAM kRightClickMenuCommand = 40140;

// The colours inside entry n's cell (of the first rows) as the screen shows it, inset past the
// selection's and the clipboard's frames; row by row.
std::vector<COLORREF> EntryInside(HWND view, int n)
{
    constexpr int kInset = 3, kSide = kPaletteCell - 2 * kInset;
    return CaptureScreen(view, n % 8 * kPaletteCell + kInset, n / 8 * kPaletteCell + kInset, kSide, kSide).pixels;
}

// A right click of the mouse at the centre of entry n's cell, through the system's input queue;
// the menu it opened once it stays. Under Wine without a window manager, focus notices of the X
// server that the editor reads late (from windows shown before) may end a menu as soon as it
// shows: the user would click again, and so does the test, a few times at most.
HWND OpenMenuOn(const ProgramProcess& editor, HWND view, int n)
{
    for (int click = 0; click < 5; ++click) {
        RightClickAt(view, n % 8 * kPaletteCell + kPaletteCell / 2, n / 8 * kPaletteCell + kPaletteCell / 2);
        HWND menu = nullptr;
        if (!PumpUntil([&] { return (menu = ShownPopupMenu(editor)) != nullptr; }, 5000))
            return nullptr;
        if (!PumpUntil([&] { return ShownPopupMenu(editor) == nullptr; }, 500))
            return menu;
    }
    return nullptr;
}

// The rows of a shown popup menu's client area that its separators' lines cross (in most of
// their dots), one row per separator; the menu's own frame (its outer three dots) is no separator.
std::vector<int> SeparatorRows(HWND menu)
{
    RECT client = {};
    GetClientRect(menu, &client);
    const ScreenPicture picture = CaptureScreen(menu, 0, 0, client.right, client.bottom);
    const COLORREF line = GetSysColor(COLOR_BTNSHADOW);
    std::vector<int> rows;
    constexpr int kFrame = 3;
    for (int y = kFrame; y < picture.height - kFrame; ++y) {
        int dots = 0;
        for (int x = 0; x < picture.width; ++x)
            dots += picture.At(x, y) == line;
        if (dots * 4 >= picture.width * 3 && (rows.empty() || rows.back() < y - 1))
            rows.push_back(y);
    }
    return rows;
}

// A click of the left button, once the menu shows its two separators, on the item that is `item`
// (0 to 2) of the three between them: 切り取り, コピー, 貼り付け.
void ChooseBetweenSeparators(HWND menu, int item)
{
    std::vector<int> rows;
    REQUIRE(PumpUntil([&] {
        rows = SeparatorRows(menu);
        return rows.size() == 2;
    }));
    RECT client = {};
    GetClientRect(menu, &client);
    const int y = rows[0] + (rows[1] - rows[0]) * (2 * item + 1) / 6;
    MouseTo(menu, client.right / 2, y);
    INPUT clicks[2] = {};
    clicks[0].type = clicks[1].type = INPUT_MOUSE;
    clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, clicks, sizeof(INPUT));
}

// The same item chosen with the keyboard: Down from the menu's top (編集, then the three between
// the separators) to the item, then Enter.
void ChooseWithKeys(HWND, int item)
{
    for (int down = 0; down < item + 2; ++down) {
        TypeKeys({VK_DOWN});
        Sleep(200);  // as a hand types, each key after the menu took the one before
    }
    TypeKeys({VK_RETURN});
}

using ChooseItem = void (*)(HWND menu, int item);

// Entry 1's コピー, then entry 2's 貼り付け, each chosen in its menu by `choose`: the hero then
// stands in both cells.
void CopyFirstOntoSecond(const ProgramProcess& editor, HWND view, ChooseItem choose)
{
    // Entries 1 and 2 of the shipped palette are different characters: the hero and a slime.
    REQUIRE(PumpUntil([&] { return EntryInside(view, 1) != EntryInside(view, 2); }));
    const std::vector<COLORREF> first = EntryInside(view, 1);

    HWND menu = OpenMenuOn(editor, view, 1);
    REQUIRE(menu);
    choose(menu, 1);
    REQUIRE(PumpUntil([&] { return ShownPopupMenu(editor) == nullptr; }));

    menu = OpenMenuOn(editor, view, 2);
    REQUIRE(menu);
    choose(menu, 2);
    REQUIRE(PumpUntil([&] { return ShownPopupMenu(editor) == nullptr; }));
    CHECK(PumpUntil([&] { return EntryInside(view, 2) == first; }));
    CHECK(EntryInside(view, 1) == first);
}

} // namespace

TEST_CASE("editor.exe on the shipped project: a right click on a character palette's entry opens the entry menu, whose copy and paste act, chosen with the mouse or the keys")
{
    EditorOnShippedStage run;
    HWND palette = run.CommonCharaPaletteInFront();
    REQUIRE(palette);
    HWND view = GetDlgItem(palette, kPaletteViewId);
    REQUIRE(view);
    // The toolbar's "右クリックでメニュー".
    PostMessageA(palette, WM_COMMAND, kRightClickMenuCommand, 0);

    SUBCASE("chosen with a click of the mouse") { CopyFirstOntoSecond(*run.editor, view, ChooseBetweenSeparators); }
    SUBCASE("chosen with Down to the item and Enter") { CopyFirstOntoSecond(*run.editor, view, ChooseWithKeys); }
}
