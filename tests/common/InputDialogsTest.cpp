// The input dialogs run modally under Wine and are answered from a timer, as a user would.
#include "common/InputDialogs.h"
#include "common/WndManager.h"
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <string>

namespace {
// What the timer does once the dialog is up.
struct Script {
    const char* typed = nullptr;  // put into the text field (null: leave it)
    UINT message = WM_COMMAND;    // WM_COMMAND or WM_CLOSE
    WORD command = 1000;          // 1000 OK, 1001 Cancel
    // Seen when the dialog opened.
    std::string title;
    // Start values that no case expects, so a query that did not run cannot pass for a selection
    // starting at 0 or a text of length 1.
    DWORD selStart = 99, selEnd = 99;
    int textLength = -1;
};
// The script is global because a timer callback has no parameter for user data. Prepare fills it
// in and Answer writes its findings back into it.
Script g_script;

// Keeps the dialog up for a screenshot when KIT_SCREENSHOT_HOLD_MS is set.
void HoldForScreenshot(HWND dialog)
{
    const char* hold = std::getenv("KIT_SCREENSHOT_HOLD_MS");
    // Without the variable the tests run through at once. A value that is not a number counts as 0
    // and does not hold the dialog either.
    if (!hold)
        return;
    ShowWindow(dialog, SW_SHOW);  // a modal dialog is shown only once its loop first idles
    DWORD until = GetTickCount() + DWORD(std::atoi(hold));
    // The wait happens inside the timer callback, where the dialog's own loop stands still.
    // Messages are therefore dispatched here, or the dialog would not be painted.
    while (GetTickCount() < until) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
}

// The timer belongs to no window, so the modal loop of the open dialog dispatches it. That is how
// this code gets to run while InputValue or InputString has not yet returned.
void CALLBACK Answer(HWND, UINT, UINT_PTR id, DWORD)
{
    // The value dialog is taken if it has a window, otherwise the string dialog, whose pointer may
    // still be null.
    DLG_CLASS* dialog = ValueInputDialog::s_lpInstance && ValueInputDialog::s_lpInstance->m_hWnd
                            ? static_cast<DLG_CLASS*>(ValueInputDialog::s_lpInstance)
                            : static_cast<DLG_CLASS*>(StringInputDialog::s_lpInstance);
    // The dialog is not up yet. The timer is left running, so the next tick tries again.
    if (!dialog || !dialog->m_hWnd)
        return;
    // Stopped before anything else is done: the loop in HoldForScreenshot dispatches timers too
    // and would enter this function a second time.
    KillTimer(nullptr, id);
    HWND hwnd = dialog->m_hWnd;
    char title[64] = "";
    GetWindowTextA(hwnd, title, sizeof title);
    g_script.title = title;
    // The selection and length are read before the typing below changes both.
    SendDlgItemMessageA(hwnd, 1003, EM_GETSEL, reinterpret_cast<WPARAM>(&g_script.selStart),
                        reinterpret_cast<LPARAM>(&g_script.selEnd));
    g_script.textLength = GetWindowTextLengthA(GetDlgItem(hwnd, 1003));
    HoldForScreenshot(hwnd);
    if (g_script.typed) {
        // Typed over the selected text, as a user would.
        SendDlgItemMessageA(hwnd, 1003, EM_SETSEL, 0, -1);
        SendDlgItemMessageA(hwnd, 1003, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(g_script.typed));
    }
    // Posted, not sent, so this callback returns first and the dialog closes from its own loop.
    // WM_CLOSE takes no parameters, so the script's command is unused then.
    PostMessageA(hwnd, g_script.message, g_script.message == WM_COMMAND ? MAKEWPARAM(g_script.command, BN_CLICKED) : 0, 0);
}

// Call this directly before opening a dialog: it resets the script and starts the timer that will
// answer it.
void Prepare(const char* typed, UINT message, WORD command)
{
    g_script = Script();
    g_script.typed = typed;
    g_script.message = message;
    g_script.command = command;
    // Answer looks at m_hWnd through these pointers, so none may be left over from a dialog of an
    // earlier case.
    ValueInputDialog::s_lpInstance = nullptr;
    StringInputDialog::s_lpInstance = nullptr;
    // With no window, Windows chooses the timer id itself. Answer receives it as a parameter and
    // uses it to stop the timer.
    SetTimer(nullptr, 0, 30, Answer);
}
}

TEST_CASE("InputValue: OK stores the clamped value, Cancel and closing leave it")
{
    cWndManager manager;
    struct Case {
        const char* name;
        const char* typed;
        UINT message;
        WORD command;
        int result, value;
    } cases[] = {
        {"OK above the maximum", "999", WM_COMMAND, 1000, 1, 100},
        {"OK below the minimum", "-5", WM_COMMAND, 1000, 1, 1},
        {"OK within the range", "42", WM_COMMAND, 1000, 1, 42},
        {"Cancel", "42", WM_COMMAND, 1001, 0, 7},
        {"close box", "42", WM_CLOSE, 0, 0, 7},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // 7 lies within 1 to 100 and is no result of an OK row, so finding it again proves that
        // Cancel and the close box stored nothing. With OK, 999 becomes 100 and -5 becomes 1.
        int value = 7;
        Prepare(c.typed, c.message, c.command);
        CHECK(InputValue(nullptr, &manager, &value, 1, 100, "敵の数", 100, 100) == c.result);
        CHECK(value == c.value);
        CHECK(g_script.title == "敵の数");
        // The whole text is selected at opening, so typing replaces it.
        CHECK(g_script.selStart == 0);
        CHECK(int(g_script.selEnd) == g_script.textLength);
        // The field opens with "7", one character, so the selection must run from 0 to 1.
        CHECK(g_script.textLength == 1);
    }
    // The Ctrl flag is static and outlasts the dialogs. Left set, it would affect the next hooked
    // window.
    CHECK(cHook::IsCtrlHeld() == 0);
    cHook::Unhook();
}

TEST_CASE("InputString: OK stores the text within its limit, Cancel leaves it")
{
    cWndManager manager;
    std::string text = "スライム";
    Prepare("ドラゴン", WM_COMMAND, 1000);
    CHECK(InputString(nullptr, &manager, &text, 16, 1, "名前の入力", 100, 100) == 1);
    CHECK(text == "ドラゴン");
    CHECK(g_script.title == "名前の入力");
    CHECK(g_script.selStart == 0);

    // This run starts from the text the first one stored, so an unchanged "ドラゴン" shows that the
    // typed name was dropped.
    Prepare("ゴーレム", WM_COMMAND, 1001);
    CHECK(InputString(nullptr, &manager, &text, 16, 1, "名前の入力", 100, 100) == 0);
    CHECK(text == "ドラゴン");

    // Six characters typed into a field of four keep the first four whole characters.
    Prepare("あいうえおか", WM_COMMAND, 1000);
    // The limit counts characters, not bytes. Each of these takes at least two bytes, so a limit
    // of 4 bytes would have kept two of them at most.
    CHECK(InputString(nullptr, &manager, &text, 4, 1, "短い名前", 100, 100) == 1);
    CHECK(text == "あいうえ");
    cHook::Unhook();
}

TEST_CASE("the busy popup shows, disables the other windows, is replaced and hides")
{
    cWndManager manager;
    WND_CLASS other;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "BusyOther";
    RegisterClassA(&wc);
    other.m_hWnd = CreateWindowExA(0, "BusyOther", "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                                   nullptr, nullptr, wc.hInstance, nullptr);
    manager.AddWindow(&other);

    // The popup is not modal: the call returns while it is still showing, so this test needs no
    // timer to answer it.
    ShowBusyPopup(nullptr, &manager, "ステージを保存しています", "保存中", 100, 100, 1);
    BusyPopup* first = CurrentBusyPopup();
    REQUIRE(first);
    // The handle is copied because the next ShowBusyPopup replaces the popup. After that only the
    // handle is tested, never the object.
    HWND firstWindow = first->m_hWnd;
    REQUIRE(firstWindow);
    CHECK(IsWindowVisible(firstWindow));
    CHECK_FALSE(IsWindowEnabled(other.m_hWnd));
    char text[64] = "";
    GetDlgItemTextA(firstWindow, 1017, text, sizeof text);
    CHECK(std::string(text) == "ステージを保存しています");
    GetWindowTextA(firstWindow, text, sizeof text);
    CHECK(std::string(text) == "保存中");
    // The two entries are the other window and the popup, which the manager holds as well.
    CHECK(manager.Windows().size() == 2);

    ShowBusyPopup(nullptr, &manager, "読み込んでいます", "読込中", 100, 100, 0);
    // The new popup takes the place of the old one: its window is gone, the manager still counts
    // two, and the other window has not been enabled in between.
    CHECK_FALSE(IsWindow(firstWindow));
    REQUIRE(CurrentBusyPopup());
    CHECK(manager.Windows().size() == 2);
    CHECK_FALSE(IsWindowEnabled(other.m_hWnd));

    CloseBusyPopup();
    CHECK(CurrentBusyPopup() == nullptr);
    CHECK(IsWindowEnabled(other.m_hWnd));
    CHECK(manager.Windows().size() == 1);
    DestroyWindow(other.m_hWnd);
    cHook::Unhook();
}

TEST_CASE("the value dialog from its real resource: bound ids, spin, typing, OK")
{
    cWndManager manager;
    int value = 7;
    ValueInputDialog dialog(100, 100, nullptr, &manager, &value, 1, 20, "回数");
    BoundIds ids;
    ids.Add(dialog.m_vValue, "value edit");
    CHECK(CheckBoundIds(101, ids) == 0);
    // Compared as a list, so the order of the controls in the template counts too, not only which
    // ids it has.
    CHECK(DialogTemplateIds(101) == std::vector<unsigned>{1075, 1003, 1011, 1000, 1001});

    // The lambda runs while the dialog is open, and RunModal returns the dialog's result once the
    // click on OK has closed it.
    int result = RunModal(dialog, [](DialogDriver& d) {
        CHECK(d.Text(1003) == "7");
        d.Spin(1011, 1);
        CHECK(d.Text(1003) == "8");
        d.SetText(1003, "25");
        // 25 is cut to the maximum of 20 in the field itself, before OK is clicked.
        CHECK(d.Text(1003) == "20");
        d.Screenshot("value-input-dialog");
        d.Click(1000);
    });
    CHECK(result == IDOK);
    CHECK(value == 20);
}

// should_fail turns the outcome round: the test passes only if a check inside it fails, and that
// failure is the one CheckBoundIds reports.
TEST_CASE("a binding whose id its template lacks fails by name" * doctest::should_fail())
{
    int value = 0;
    cCheckedVector<CtrlBinding<CTRL_EDITVAL_CLASS<int>>> edits;
    edits.Resize(1, CtrlBinding<CTRL_EDITVAL_CLASS<int>>());
    // 1003 is in template 101 and 1099 is not, so exactly one id is missing.
    edits.At(0).m_Param.Set(1003, &value, 0, 10, 1099, 1);
    BoundIds ids;
    ids.Add(edits, "count edit");
    // Fails: "dialog 101: count edit [0] (its spin) binds control id 1099, which its template lacks".
    CHECK(CheckBoundIds(101, ids) == 1);
}
