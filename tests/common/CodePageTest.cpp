// The test runner runs in code page 932, and Japanese resource texts reach the program as
// Shift-JIS through the ANSI functions.
#include <doctest/doctest.h>

#include <windows.h>

#include <string>

namespace {

// Dialog 901 of CodePageTest.rc (the input dialogs of the library hold 101, 102 and 132).
constexpr int kJapaneseDialog = 901;
constexpr int kJapaneseText = 1000;

INT_PTR CALLBACK QuietDialogProc(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

} // namespace

TEST_CASE("the ANSI code page is 932")
{
    CHECK(GetACP() == 932);
}

TEST_CASE("a dialog with a Japanese caption loads from the resources as Shift-JIS")
{
    HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kJapaneseDialog), nullptr,
                                     QuietDialogProc, 0);
    REQUIRE(dialog != nullptr);
    char text[256] = "";
    GetWindowTextA(dialog, text, sizeof text);
    CHECK(std::string(text) == "\x83\x47\x83\x89\x81\x5B");   // エラー
    GetDlgItemTextA(dialog, kJapaneseText, text, sizeof text);
    CHECK(std::string(text) == "データが存在しません！");
    DestroyWindow(dialog);
}
