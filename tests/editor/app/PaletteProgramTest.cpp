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

// The palette's frame around the entry it took last: solid, two dots wide, white.
constexpr COLORREF kSelectionFrame = RGB(255, 255, 255);

// Entry n's selection frame shows on the screen, read in the corner of the cell that the entry's
// menu, opened at the cell's centre, leaves uncovered: the top edge along the cell's left half and
// the left edge along its top half, every dot. For an entry of the first row no other frame shares
// that top edge, and the clipboard's frame is dotted.
bool SelectionFrameOn(HWND view, int n)
{
    constexpr int kHalf = kPaletteCell / 2;
    const ScreenPicture corner = CaptureScreen(view, n % 8 * kPaletteCell, n / 8 * kPaletteCell, kHalf, kHalf);
    if (corner.pixels.empty())
        return false;
    for (int i = 2; i < kHalf; ++i)
        if (corner.At(i, 0) != kSelectionFrame || corner.At(0, i) != kSelectionFrame)
            return false;
    return true;
}

// The menu that a right click of the mouse at the centre of entry n's cell opened, through the
// system's input queue, once it stays open (half a second); null when none did. The palette
// takes the click by drawing the entry's selection frame, then opens the menu: the first click
// fails the test when the frame does not come, since the palette was settled in front and ready.
// A click taken without a menu that stays (none shown, or one that closed as it showed) is made
// again, as a user would, and the output says so; a few times at most.
HWND OpenMenuOn(const ProgramProcess& editor, HWND view, int n)
{
    const HWND palette = GetParent(view);
    const std::string entry = "entry " + std::to_string(n);
    INFO("the right click on " << entry);
    REQUIRE_FALSE(SelectionFrameOn(view, n));
    std::string why;
    for (int click = 0; click < 5; ++click) {
        if (click > 0)
            NoteRetry("right-clicked " + entry + " of the palette again", why);
        RightClickAt(view, n % 8 * kPaletteCell + kPaletteCell / 2, n / 8 * kPaletteCell + kPaletteCell / 2);
        HWND menu = nullptr;
        const auto shown = [&] { return (menu = ShownPopupMenu(editor)) != nullptr; };
        // The first click is seen taken: once its frame shows, the menu shows too, unless it has
        // ended already, which the editor back in its loop without one tells. A click made again
        // shows nothing new until its menu.
        bool answered = false;
        if (click == 0) {
            INFO("the palette took the click: the entry's selection frame shows");
            REQUIRE(PumpUntil([&] { return SelectionFrameOn(view, n); }, 10000));
            answered = PumpUntil(
                [&] { return shown() || (EditorAnswered(palette, 2000) && !InMenuMode(palette) && !shown()); }, 10000);
        } else {
            answered = PumpUntil(shown, 10000);
        }
        if (!menu) {
            why = answered ? "the palette took the click and showed no menu" : "no menu showed within 10 s";
            continue;
        }
        if (!PumpUntil([&] { return ShownPopupMenu(editor) == nullptr; }, 500))
            return menu;
        why = "its menu closed as soon as it showed";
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
    REQUIRE_MESSAGE(menu, "no menu stayed open after five right clicks on entry 1");
    choose(menu, 1);
    REQUIRE(PumpUntil([&] { return ShownPopupMenu(editor) == nullptr; }));

    menu = OpenMenuOn(editor, view, 2);
    REQUIRE_MESSAGE(menu, "no menu stayed open after five right clicks on entry 2");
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
    // The toolbar's "右クリックでメニュー", sent: the mode is set when the call returns.
    DWORD_PTR result = 0;
    REQUIRE(SendMessageTimeoutA(palette, WM_COMMAND, kRightClickMenuCommand, 0, SMTO_NORMAL, kProgramTimeoutMs, &result));

    SUBCASE("chosen with a click of the mouse") { CopyFirstOntoSecond(*run.editor, view, ChooseBetweenSeparators); }
    SUBCASE("chosen with Down to the item and Enter") { CopyFirstOntoSecond(*run.editor, view, ChooseWithKeys); }
}
