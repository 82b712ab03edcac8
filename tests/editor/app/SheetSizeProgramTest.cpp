// editor.exe run as a program on a copy of the shipped project, each of its property sheets opened
// as a user opens it and every page shown in turn: every control the page shows lies wholly inside
// the page, the page inside the sheet's client area above the sheet's buttons, those buttons inside
// the sheet, and the sheet on the screen. A control that sticks out is cut off: the user cannot see
// it, nor press it.
#include "tests/editor/app/SheetFocusFixture.h"

#include <doctest/doctest.h>

#include <windows.h>
#include <prsht.h>

#include <string>

namespace sheet_size {

using namespace sheet_focus;

// The stage edit window's menu commands that open a sheet.
constexpr WPARAM kSystemSettingsCommand = 40122;
constexpr WPARAM kDatabaseCommand = 40063;
constexpr WPARAM kStageSettingsCommand = 40013;
constexpr WPARAM kProjectOptionsCommand = 40062;
// The project options' buttons that open the project's default entry of a palette in its sheet.
constexpr WORD kDefaultBlockButton = 1430;
constexpr WORD kDefaultCharaButton = 1431;
constexpr WORD kDefaultItemButton = 1432;

// A sheet and how the user opens it: a command of the stage edit window's menu, then, for an entry
// sheet, a button of the project options' first page (0: none).
struct SheetCase {
    const char* title;
    WPARAM command;
    WORD optionsButton;
};

constexpr SheetCase kSheets[] = {
    {"システムの設定", kSystemSettingsCommand, 0},
    {"データベース", kDatabaseCommand, 0},
    {"ステージの設定", kStageSettingsCommand, 0},
    {"プロジェクトオプション", kProjectOptionsCommand, 0},
    {"ブロックデータ", kProjectOptionsCommand, kDefaultBlockButton},
    {"キャラデータ", kProjectOptionsCommand, kDefaultCharaButton},
    {"アイテムデータ", kProjectOptionsCommand, kDefaultItemButton},
};

std::string Text(const RECT& rect)
{
    return "(" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ")-(" + std::to_string(rect.right) +
           ", " + std::to_string(rect.bottom) + ")";
}

bool Inside(const RECT& inner, const RECT& outer)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// A window's client area in screen co-ordinates.
RECT ClientOnScreen(HWND window)
{
    RECT rect = {};
    GetClientRect(window, &rect);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

RECT WindowOnScreen(HWND window)
{
    RECT rect = {};
    GetWindowRect(window, &rect);
    return rect;
}

// A control as a failure names it: id, class and text.
std::string Named(HWND control)
{
    return "control " + std::to_string(GetDlgCtrlID(control)) + " (" + ClassOf(control) + " \"" + TextOf(control) +
           "\")";
}

// Every control shown within `window`, at any depth, lies wholly inside the page's client area.
void CheckControlsInside(HWND window, const RECT& page)
{
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child))
            continue;
        const RECT rect = WindowOnScreen(child);
        CHECK_MESSAGE(Inside(rect, page), Named(child) << " at " << Text(rect) << " is cut off by its page's client area "
                                                       << Text(page));
        CheckControlsInside(child, page);
    }
}

// The sheet's own buttons that show (OK, キャンセル, 適用) lie inside the sheet's client area, below the page.
void CheckButtons(HWND sheet, const RECT& client, const RECT& page)
{
    int buttons = 0;
    for (HWND child = GetWindow(sheet, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child) || ClassOf(child) != "Button")
            continue;
        ++buttons;
        const RECT rect = WindowOnScreen(child);
        CHECK_MESSAGE(Inside(rect, client), "the sheet's " << Named(child) << " at " << Text(rect)
                                                           << " is cut off by the sheet's client area " << Text(client));
        CHECK_MESSAGE(rect.top >= page.bottom, "the sheet's " << Named(child) << " at " << Text(rect)
                                                              << " covers the page " << Text(page));
    }
    CHECK(buttons == 3);
}

// Every page of the sheet shown in turn, each checked as it lays out.
void CheckEveryPage(HWND sheet)
{
    RECT work = {};
    REQUIRE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    const RECT frame = WindowOnScreen(sheet);
    CHECK_MESSAGE(Inside(frame, work), "the sheet at " << Text(frame) << " is cut off by the screen's work area "
                                                       << Text(work));
    const RECT client = ClientOnScreen(sheet);
    const int pages = PageCount(sheet);
    REQUIRE(pages > 0);
    for (int index = 0; index < pages; ++index) {
        CAPTURE(index);
        Ask(sheet, PSM_SETCURSEL, WPARAM(index));
        REQUIRE(CurrentPage(sheet) == index);
        HWND page = CurrentPageWindow(sheet);
        REQUIRE(page);
        REQUIRE(IsWindowVisible(page));
        const RECT pageRect = WindowOnScreen(page);
        CHECK_MESSAGE(Inside(pageRect, client), "the page at " << Text(pageRect)
                                                               << " is cut off by the sheet's client area " << Text(client));
        CheckControlsInside(page, ClientOnScreen(page));
        CheckButtons(sheet, client, pageRect);
    }
}

// The window of that title once it is in front; the command that opens it is posted to `to`.
HWND OpenInFront(const EditorOnShippedStage& run, HWND to, UINT msg, WPARAM wParam, const char* title)
{
    PostMessageA(to, msg, wParam, 0);
    return WindowInFront(*run.editor, title);
}

// キャンセル pressed: the sheet closes.
void Cancel(HWND sheet)
{
    PostMessageA(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    CHECK(PumpUntil([&] { return !IsWindow(sheet) || !IsWindowVisible(sheet); }));
}

TEST_CASE("editor.exe on the shipped project: every page of every property sheet shows whole, its controls inside the page, the page inside the sheet above its buttons, the sheet on the screen")
{
    EditorOnShippedStage run;
    for (const SheetCase& sheetCase : kSheets) {
        CAPTURE(std::string(sheetCase.title));
        REQUIRE(SettleInFront(*run.editor, run.stageWindow, "the stage edit window"));
        if (!sheetCase.optionsButton) {
            HWND sheet = OpenInFront(run, run.stageWindow, WM_COMMAND, sheetCase.command, sheetCase.title);
            REQUIRE(sheet);
            CheckEveryPage(sheet);
            Cancel(sheet);
            continue;
        }
        HWND options = OpenInFront(run, run.stageWindow, WM_COMMAND, sheetCase.command, "プロジェクトオプション");
        REQUIRE(options);
        HWND button = GetDlgItem(CurrentPageWindow(options), sheetCase.optionsButton);
        REQUIRE(button);
        HWND sheet = OpenInFront(run, button, BM_CLICK, 0, sheetCase.title);
        REQUIRE(sheet);
        CheckEveryPage(sheet);
        Cancel(sheet);
        REQUIRE(PumpUntil([&] { return EditorWindowInFront(*run.editor) == options; }));
        Cancel(options);
    }
}

} // namespace sheet_size
