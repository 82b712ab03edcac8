// editor.exe run as a program on a copy of the shipped project, watched across its windows: the
// stage edit window keeps its size over a restart and a rebuild, the view shows an undone and a
// redone stroke without the mouse moving, and Escape out of a sheet opened from another sheet
// leaves the keyboard with the sheet below instead of the hidden frame.
#include "editor/app/StageEditWindow.h"

#include "tests/editor/app/EditorProgram.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <string>
#include <vector>

using namespace editor_program;

namespace {

constexpr int kViewCellDots = 32;
// Items of the stage edit window's menu.
constexpr WPARAM kCloseStageCommand = 40130;
constexpr WPARAM kProjectOptionsCommand = 40062;

// Dots of a window's outer rectangle and of its client area.
struct ShownSize {
    int windowWidth = 0, windowHeight = 0;
    int viewWidth = 0, viewHeight = 0;
};

bool operator==(const ShownSize& a, const ShownSize& b)
{
    return a.windowWidth == b.windowWidth && a.windowHeight == b.windowHeight && a.viewWidth == b.viewWidth &&
           a.viewHeight == b.viewHeight;
}

doctest::String toString(const ShownSize& size)
{
    const std::string text = "window " + std::to_string(size.windowWidth) + "x" + std::to_string(size.windowHeight) +
                             ", view " + std::to_string(size.viewWidth) + "x" + std::to_string(size.viewHeight);
    return text.c_str();
}

// The stage edit window and its view as the screen shows them.
ShownSize StageWindowShownSize(HWND stageWindow)
{
    RECT window = {}, view = {};
    GetWindowRect(stageWindow, &window);
    GetClientRect(GetDlgItem(stageWindow, kStageViewId), &view);
    return {window.right - window.left, window.bottom - window.top, view.right, view.bottom};
}

// The colours inside one cell of the view as the screen shows it, inset past the grid and the
// cursor's frame; row by row.
std::vector<COLORREF> CellInside(HWND view, int column, int row)
{
    constexpr int kInset = 4, kSide = kViewCellDots - 2 * kInset;
    return CaptureScreen(view, column * kViewCellDots + kInset, row * kViewCellDots + kInset, kSide, kSide).pixels;
}

// The left button pressed (down) or let go where the mouse is.
void LeftButton(bool down)
{
    INPUT click = {};
    click.type = INPUT_MOUSE;
    click.mi.dwFlags = down ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    SendInput(1, &click, sizeof(INPUT));
}

// Waits until what `look` reads has stayed the same for half a second, over ten looks at least,
// the editor's thread serving a message between them (so that what it was to draw is drawn);
// false when it did not hold still within the program wait.
template <typename Look>
bool HeldStill(HWND editorWindow, Look look)
{
    constexpr DWORD kStillMs = 500;
    auto last = look();
    ULONGLONG since = GetTickCount64();
    int looks = 0;
    return PumpUntil([&] {
        if (!EditorAnswered(editorWindow, 2000))
            return false;
        const auto now = look();
        if (now != last) {
            last = now;
            since = GetTickCount64();
            looks = 0;
            return false;
        }
        return ++looks >= 10 && GetTickCount64() - since >= kStillMs;
    });
}

// The editor's window of that title, while one is up.
HWND EditorWindowTitled(const ProgramProcess& editor, const char* title)
{
    HWND window = FindWindowA("#32770", title);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return window && process == editor.Id() && IsWindowVisible(window) ? window : nullptr;
}

} // namespace

TEST_CASE("editor.exe on the shipped project: the stage edit window keeps its size over a restart and a rebuild")
{
    EditorOnShippedStage run;
    // The first start has no stored size: the view is its designed 20 × 15 cells.
    const ShownSize first = StageWindowShownSize(run.stageWindow);
    CHECK(first.viewWidth == 20 * kViewCellDots);
    CHECK(first.viewHeight == 15 * kViewCellDots);

    // The size stored at the end comes back at the next start.
    REQUIRE(run.editor->Close(run.stageWindow) == 0);
    run.Start();
    CHECK(StageWindowShownSize(run.stageWindow) == first);

    // ファイル → 閉じる rebuilds the stage edit window, which keeps its size.
    HWND closedStage = run.stageWindow;
    PostMessageA(closedStage, WM_COMMAND, kCloseStageCommand, 0);
    HWND rebuilt = nullptr;
    REQUIRE(PumpUntil([&] {
        rebuilt = EditorWindowTitled(*run.editor, "Tarvell4");
        return !IsWindow(closedStage) && rebuilt;
    }));
    CHECK(StageWindowShownSize(rebuilt) == first);

    CHECK(run.editor->Close(rebuilt) == 0);
}

TEST_CASE("editor.exe on the shipped project: Ctrl+Z and Ctrl+Y show the stage undone and redone while the mouse rests outside it")
{
    EditorOnShippedStage run;
    HWND view = GetDlgItem(run.stageWindow, kStageViewId);
    const std::vector<COLORREF> before = CellInside(view, 1, 1);

    // The common palette's block 1 picked, then one stroke of the pen in cell (1, 1).
    HWND palette = WaitWindow(*run.editor, "#32770", "[コモン]ブロックパレット");
    REQUIRE(palette);
    REQUIRE(PumpUntil([&] { return IsWindowVisible(palette) != 0; }));
    ClickAt(GetDlgItem(palette, kStageViewId), kViewCellDots + kViewCellDots / 2, kViewCellDots / 2);
    REQUIRE(PumpUntil([&] { return GetForegroundWindow() == palette; }));
    REQUIRE(SettleInFront(*run.editor, run.stageWindow, "the stage edit window"));
    // The view frames the cell under the pointer, and keeps the frame where the pointer left the
    // view: an earlier test on the same display may have left it over cell (1, 1). So the pointer
    // goes to another cell first, and cell (1, 1)'s edge is read once it has held still.
    constexpr int kCentre = kViewCellDots + kViewCellDots / 2;
    MouseTo(view, kCentre + 4 * kViewCellDots, kCentre + 4 * kViewCellDots);
    COLORREF unframed = 0;
    REQUIRE(HeldStill(run.stageWindow, [&] { return unframed = ScreenPixel(view, kCentre, kViewCellDots); }));
    // The mouse comes to the cell first: the view frames it once it has seen the move (a press
    // that came with the move would paint before the stroke's undo step is taken).
    MouseTo(view, kCentre, kCentre);
    REQUIRE(PumpUntil([&] { return ScreenPixel(view, kCentre, kViewCellDots) != unframed; }));
    // The press takes the stroke's undo step; a move with the button held paints the cell.
    LeftButton(true);
    REQUIRE(PumpUntil([&] { return UndoOffered(run.stageWindow); }));
    // Under load one move has not always reached the view as a move with the button held: the
    // pointer goes on moving inside the cell, as a hand would, until the paint shows (the output
    // says so for each move after the first).
    std::vector<COLORREF> painted;
    int moves = 0;
    REQUIRE(PumpUntil([&] {
        if (moves > 0 && moves % 10 == 0)
            NoteRetry("moved the pointer again inside cell (1, 1) with the button held",
                      "the cell was not painted after the move before");
        if (moves++ % 10 == 0)
            MouseTo(view, kCentre + 2 + moves / 10 % 2, kCentre + 2);
        painted = CellInside(view, 1, 1);
        return painted != before;
    }));
    LeftButton(false);
    // The mouse then rests outside the editor's windows, where no move draws the view again.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 4, GetSystemMetrics(SM_CYSCREEN) - 4);

    TypeKeys({VK_CONTROL, 'Z'});
    REQUIRE(PumpUntil([&] { return RedoOffered(run.stageWindow); }));
    CHECK(PumpUntil([&] { return CellInside(view, 1, 1) == before; }));

    TypeKeys({VK_CONTROL, 'Y'});
    REQUIRE(PumpUntil([&] { return !RedoOffered(run.stageWindow); }));
    CHECK(PumpUntil([&] { return CellInside(view, 1, 1) == painted; }));
}

TEST_CASE("editor.exe on the shipped project: Escape out of the character sheet of the project options goes back to that sheet, and the next Escape closes it without the quit question")
{
    EditorOnShippedStage run;
    const EditorProcess& editor = *run.editor;

    // ツール → プロジェクトオプション.
    PostMessageA(run.stageWindow, WM_COMMAND, kProjectOptionsCommand, 0);
    HWND options = nullptr;
    REQUIRE(PumpUntil([&] { return (options = EditorWindowTitled(editor, "プロジェクトオプション")) != nullptr; }));
    REQUIRE(PumpUntil([&] { return EditorWindowInFront(editor) == options; }));

    // Its button キャラ opens the project's default character in a sheet of its own.
    HWND page = FindWindowExA(options, nullptr, "#32770", nullptr);
    REQUIRE(page);
    HWND charaButton = GetDlgItem(page, 1431);
    REQUIRE(charaButton);
    PostMessageA(charaButton, BM_CLICK, 0, 0);
    HWND chara = nullptr;
    REQUIRE(PumpUntil([&] { return (chara = EditorWindowTitled(editor, "キャラデータ")) != nullptr; }));
    REQUIRE(PumpUntil([&] { return EditorWindowInFront(editor) == chara; }));

    TypeKeys({VK_ESCAPE});
    REQUIRE(PumpUntil([&] { return !IsWindow(chara) || !IsWindowVisible(chara); }));
    CHECK(PumpUntil([&] { return EditorWindowInFront(editor) == options; }));

    TypeKeys({VK_ESCAPE});
    CHECK(PumpUntil([&] { return !IsWindow(options); }));
    HWND quitQuestion = nullptr;
    PumpUntil([&] {
        quitQuestion = EditorWindowTitled(editor, "終了確認");
        return quitQuestion || EditorWindowInFront(editor) == run.stageWindow;
    });
    CHECK_FALSE(quitQuestion);
    CHECK(EditorWindowInFront(editor) == run.stageWindow);
    CHECK(editor.ExitCode() == -1);
}
