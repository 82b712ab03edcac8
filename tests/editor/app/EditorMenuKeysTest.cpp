// editor.exe run as a program on a copy of the shipped project: Alt and a letter typed on the
// keyboard drop that menu of the window's menu bar, on the stage edit window and on a palette
// window, and leave it open for the user's choice; nothing of the menu runs by itself and Escape
// closes it again.
#include "tests/editor/app/EditorProgram.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <string>

using namespace editor_program;

namespace menu_keys {

// How long an open menu is watched for something that runs by itself.
constexpr DWORD kMenuWatchMs = 1500;

// A shown window of the editor with that title.
bool EditorWindowShown(const ProgramProcess& editor, const char* title)
{
    HWND window = FindWindowA(nullptr, title);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return window && process == editor.Id() && IsWindowVisible(window);
}

// Alt and the letter typed, then whether the menu they dropped stays open with none of its items
// run. A menu that did not show, or closed as soon as it showed, running nothing, is asked for
// again with the same keys, as the user would, and the output says so; a few times at most.
template <typename Ran>
bool DropMenu(const ProgramProcess& editor, const std::string& keys, WORD letter, Ran firstItemRan)
{
    std::string why;
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (attempt > 0)
            NoteRetry("typed " + keys + " again", why);
        TypeKeys({VK_MENU, letter});
        if (!PumpUntil([&] { return ShownPopupMenu(editor) || firstItemRan(); }))
            return false;
        if (!PumpUntil([&] { return !ShownPopupMenu(editor) || firstItemRan(); }, kMenuWatchMs))
            return true;
        if (firstItemRan())
            return false;
        why = "its menu closed as soon as it showed";
    }
    return false;
}

// One Alt+letter on a window with a menu bar, and what its menu's first item would show had it
// run: a window of that title, or (null) the stroke undone.
struct MenuKey {
    const char* name;
    HWND window;
    WORD letter;
    const char* firstItemWindow;
};

TEST_CASE("editor.exe on the shipped project: Alt+letter drops that menu of the stage edit window and of a palette window, runs none of its items, and Escape closes it")
{
    EditorOnShippedStage run;
    const EditorProcess& editor = *run.editor;
    // One stroke of the pen puts a step into the history, which 元に戻す would take back.
    REQUIRE(run.StrokePen(48, 48));
    HWND palette = run.CommonCharaPaletteInFront();
    REQUIRE(palette);

    const MenuKey cases[] = {
        {"Alt+F on the stage edit window (ファイル)", run.stageWindow, 'F', "ステージの新規作成"},
        {"Alt+E on the stage edit window (編集)", run.stageWindow, 'E', nullptr},
        {"Alt+T on the stage edit window (ツール)", run.stageWindow, 'T', "データベース"},
        {"Alt+E on the character palette (編集)", palette, 'E', "データ数"},
    };
    for (const MenuKey& c : cases) {
        CAPTURE(std::string(c.name));
        // The case's name without the menu's own title, for the output's lines.
        const std::string keys = std::string(c.name).substr(0, std::string(c.name).find(" ("));
        REQUIRE(SettleInFront(editor, c.window, c.window == palette ? "the character palette" : "the stage edit window"));
        auto firstItemRan = [&] {
            return c.firstItemWindow ? EditorWindowShown(editor, c.firstItemWindow) : RedoOffered(run.stageWindow);
        };

        // The menu stays open, waiting for the choice, over its window still in front.
        CHECK(DropMenu(editor, keys, c.letter, firstItemRan));
        CHECK(InMenuMode(c.window));
        CHECK(EditorWindowInFront(editor) == c.window);

        // Escape closes the dropped menu and leaves its title chosen on the bar; a second Escape
        // leaves the bar.
        TypeKeys({VK_ESCAPE});
        CHECK(PumpUntil([&] { return !ShownPopupMenu(editor); }));
        CHECK(InMenuMode(c.window));
        TypeKeys({VK_ESCAPE});
        CHECK(PumpUntil([&] { return !InMenuMode(c.window); }));
        CHECK_FALSE(firstItemRan());
    }
    // The stroke is still the stage's: its step is in the history and nothing was taken back.
    CHECK(UndoOffered(run.stageWindow));
    CHECK_FALSE(RedoOffered(run.stageWindow));
}

} // namespace menu_keys
