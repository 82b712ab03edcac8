// editor.exe run as a program on a copy of the shipped project: the font sample of the system
// settings' first page shows its text as soon as the page shows, without the mouse over it.
#include "tests/editor/app/EditorProgram.h"

#include <doctest/doctest.h>

#include <windows.h>
#include <prsht.h>

using namespace editor_program;

namespace {

constexpr WPARAM kSystemSettingsCommand = 40122;
constexpr WORD kFontSampleId = 1076;

// The sheet "システムの設定" once the editor shows it.
HWND OpenSystemSettings(const EditorOnShippedStage& run)
{
    PostMessageA(run.stageWindow, WM_COMMAND, kSystemSettingsCommand, 0);
    HWND sheet = nullptr;
    PumpUntil([&] {
        sheet = FindWindowA("#32770", "システムの設定");
        return sheet && IsWindowVisible(sheet);
    });
    return sheet;
}

// The font sample of the sheet's current page (the first page's only).
HWND FontSample(HWND sheet)
{
    HWND page = reinterpret_cast<HWND>(SendMessageA(sheet, PSM_GETCURRENTPAGEHWND, 0, 0));
    return page ? GetDlgItem(page, kFontSampleId) : nullptr;
}

// The sample as the screen shows it has white text on black: both colours in many dots.
bool SampleShown(HWND sample)
{
    RECT client = {};
    GetClientRect(sample, &client);
    const ScreenPicture picture = CaptureScreen(sample, 0, 0, client.right, client.bottom);
    int white = 0, black = 0;
    for (COLORREF dot : picture.pixels) {
        white += dot == RGB(255, 255, 255);
        black += dot == RGB(0, 0, 0);
    }
    return white > 50 && black > 50;
}

// The sample shows its text, and shows it again after the system asked the sample alone to paint
// itself anew, as it does when a window manager exposes the sheet it maps or uncovers.
bool SampleShownThroughRepaint(HWND sample)
{
    if (!PumpUntil([&] { return SampleShown(sample); }))
        return false;
    RedrawWindow(sample, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    if (!PumpUntil([&] { return !GetUpdateRect(sample, nullptr, FALSE); }))
        return false;
    return SampleShown(sample);
}

// The mouse rests outside the editor's windows, where no move of it draws a page again.
void MouseAway() { SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 4, GetSystemMetrics(SM_CYSCREEN) - 4); }

} // namespace

TEST_CASE("editor.exe on the shipped project: the font sample shows its text when the system settings open, after a page switch and when they open again")
{
    EditorOnShippedStage run;
    MouseAway();
    HWND sheet = OpenSystemSettings(run);
    REQUIRE(sheet);
    HWND sample = FontSample(sheet);
    REQUIRE(sample);
    CHECK(SampleShownThroughRepaint(sample));

    // To page 2 and back to page 1.
    PostMessageA(sheet, PSM_SETCURSEL, 1, 0);
    REQUIRE(PumpUntil([&] { return !IsWindowVisible(sample); }));
    PostMessageA(sheet, PSM_SETCURSEL, 0, 0);
    REQUIRE(PumpUntil([&] { return IsWindowVisible(sample) != 0; }));
    CHECK(SampleShownThroughRepaint(sample));

    // Closed and opened again.
    PostMessageA(sheet, WM_COMMAND, IDCANCEL, 0);
    REQUIRE(PumpUntil([&] { return !IsWindow(sheet); }));
    sheet = OpenSystemSettings(run);
    REQUIRE(sheet);
    sample = FontSample(sheet);
    REQUIRE(sample);
    CHECK(SampleShownThroughRepaint(sample));
}
