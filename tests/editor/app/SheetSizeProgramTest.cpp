// editor.exe run as a program on a copy of the shipped project, each of its property sheets opened
// as a user opens it and every page shown in turn: every control the page shows lies wholly inside
// the page, the page inside the sheet's client area above the sheet's buttons, those buttons inside
// the sheet, and the sheet on the screen. A control that sticks out is cut off: the user cannot see
// it, nor press it.
#include "tests/editor/app/SheetFocusFixture.h"
#include "tests/support/SheetLayout.h"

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

// Every page of the sheet shown in turn, each checked as it lays out, and the sheet on the screen.
void CheckEveryPage(HWND sheet)
{
    RECT work = {};
    REQUIRE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0));
    const RECT frame = sheet_layout::WindowOnScreen(sheet);
    CHECK_MESSAGE(sheet_layout::Inside(frame, work), "the sheet at " << sheet_layout::Text(frame)
                                                                     << " is cut off by the screen's work area "
                                                                     << sheet_layout::Text(work));
    CHECK(sheet_layout::ShownButtons(sheet).size() == 3);
    const int pages = PageCount(sheet);
    REQUIRE(pages > 0);
    for (int index = 0; index < pages; ++index) {
        CAPTURE(index);
        Ask(sheet, PSM_SETCURSEL, WPARAM(index));
        REQUIRE(CurrentPage(sheet) == index);
        HWND page = CurrentPageWindow(sheet);
        REQUIRE(page);
        REQUIRE(IsWindowVisible(page));
        for (const std::string& cut : sheet_layout::CutOff(sheet, page))
            FAIL_CHECK(cut);
    }
}

// The window of that title once it is in front; the command that opens it is posted to `to`.
HWND OpenInFront(const EditorOnShippedStage& run, HWND to, UINT msg, WPARAM wParam, const char* title)
{
    PostMessageA(to, msg, wParam, 0);
    return WindowInFront(*run.editor, title);
}

// What stood in the way when the stage edit window did not settle in front: the window in front,
// and the editor's active window, thread flags (menu, move or size), mouse capture and popup menu.
std::string FrontState(const EditorOnShippedStage& run)
{
    const GUITHREADINFO thread = GuiThreadOf(run.stageWindow);
    HWND front = GetForegroundWindow();
    return "in front: \"" + TextOf(front) + "\"" + (front == run.stageWindow ? " (the stage edit window)" : "") +
           "; active: \"" + TextOf(thread.hwndActive) + "\"; flags " + std::to_string(thread.flags) +
           (thread.hwndCapture ? "; a capture" : "") + (ShownPopupMenu(*run.editor) ? "; a popup menu" : "") +
           (CaptionShownActive(run.stageWindow) ? "" : "; caption not drawn active") +
           (EditorAnswered(run.stageWindow, 2000) ? "" : "; no answer");
}

// キャンセル pressed: the sheet closes and the window it was opened from is in front again, ready
// for the next command.
void Cancel(const EditorOnShippedStage& run, HWND sheet, HWND opener)
{
    PostMessageA(GetDlgItem(sheet, IDCANCEL), BM_CLICK, 0, 0);
    REQUIRE(PumpUntil([&] { return !IsWindow(sheet) || !IsWindowVisible(sheet); }));
    REQUIRE(PumpUntil([&] { return EditorWindowInFront(*run.editor) == opener; }));
}

TEST_CASE("editor.exe on the shipped project: every page of every property sheet shows whole, its controls inside the page, the page inside the sheet above its buttons, the sheet on the screen")
{
    EditorOnShippedStage run;
    for (const SheetCase& sheetCase : kSheets) {
        CAPTURE(std::string(sheetCase.title));
        REQUIRE_MESSAGE(SettleInFront(*run.editor, run.stageWindow, "the stage edit window"), FrontState(run));
        if (!sheetCase.optionsButton) {
            HWND sheet = OpenInFront(run, run.stageWindow, WM_COMMAND, sheetCase.command, sheetCase.title);
            REQUIRE(sheet);
            CheckEveryPage(sheet);
            Cancel(run, sheet, run.stageWindow);
            continue;
        }
        HWND options = OpenInFront(run, run.stageWindow, WM_COMMAND, sheetCase.command, "プロジェクトオプション");
        REQUIRE(options);
        HWND button = GetDlgItem(CurrentPageWindow(options), sheetCase.optionsButton);
        REQUIRE(button);
        HWND sheet = OpenInFront(run, button, BM_CLICK, 0, sheetCase.title);
        REQUIRE(sheet);
        CheckEveryPage(sheet);
        Cancel(run, sheet, options);
        Cancel(run, options, run.stageWindow);
    }
}

} // namespace sheet_size
