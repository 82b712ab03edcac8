// The dialog class driven by messages: routing to controls, list redraw, scroll keys and bars.
#include "common/Dlg.h"
#include "common/EditBox.h"
#include "common/WndManager.h"
#include "tests/support/DialogHarness.h"
#include "tests/support/KeyInput.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/RoutedDialog.h"

#include <doctest/doctest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {
// Shared log of the recording controls, in call order. Creating the dialog can write to it too, so
// a test clears it just before the action it wants to check.
std::vector<std::string> g_dlgCalls;

// A control that records which of its slots the dialog calls.
class RecordingCtrl : public CTRL_CLASS {
public:
    // The type decides which notification codes the dialog passes on, so one recorder class can
    // stand for an edit box, list, combo or button.
    RecordingCtrl(int type, const char* name) : m_name(name) { m_nType = type; }
    void OnChange() override { g_dlgCalls.push_back(m_name + ".OnChange"); }
    void OnKillFocus() override { g_dlgCalls.push_back(m_name + ".OnKillFocus"); }
    void Refresh() override { g_dlgCalls.push_back(m_name + ".Refresh"); }
    int OnScroll(WPARAM, LPARAM) override
    {
        g_dlgCalls.push_back(m_name + ".OnScroll");
        return 0;
    }
    // The key code becomes part of the entry: 'A' is 65, so edit1 logs "edit1.OnKey65".
    void OnKey(WPARAM key, LPARAM, int) override { g_dlgCalls.push_back(m_name + ".OnKey" + std::to_string(key)); }
    std::string m_name;
};

std::vector<WPARAM> g_redraws;
WNDPROC g_listProc = nullptr;
// Notes the flag of each WM_SETREDRAW and hands every message on to the procedure it replaced, so
// the list keeps working. g_listProc must hold that procedure before a message arrives here.
LRESULT CALLBACK ListSpy(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_SETREDRAW)
        g_redraws.push_back(wParam);
    return CallWindowProcA(g_listProc, hwnd, msg, wParam, lParam);
}

// A dialog with five recording controls on real child windows and both built-in scroll bars. Its
// drawing is only counted, so a test can tell whether an action caused a redraw.
class TestDialog : public cRoutedDialog<TestDialog> {
public:
    explicit TestDialog(cWndManager* manager, WORD resourceId = 300, WND_CLASS* owner = nullptr)
        : cRoutedDialog(10, 10, resourceId, owner, 0, manager)
    {
    }
    void OnCreate(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnCreate(wParam, lParam);
        // The controls are added in this order, and the key test relies on it by expecting edit1
        // first. Both edits are attached to id 1003 on purpose, so that a command for 1003 has two
        // candidates.
        for (RecordingCtrl* c : {&m_edit1, &m_edit2, &m_list, &m_combo, &m_button}) {
            c->Attach(this, c == &m_edit1 || c == &m_edit2 ? 1003
                            : c == &m_list                 ? 1010
                            : c == &m_combo                ? 1012
                                                           : 1013);
            AddCtrl(c);
        }
        // With a page set, the system stops a bar at maximum - page + 1: the vertical bar ends at
        // 50 - 10 + 1 = 41 and the horizontal one at 20 - 10 + 1 = 11. The positions expected in
        // the tests come from these numbers.
        m_VScroll.SetRange(0, 50);
        m_VScroll.SetPage(10);
        m_HScroll.SetRange(0, 20);
        m_HScroll.SetPage(10);
        // Set last, when the controls are attached and the bars have their ranges.
        m_bInitialized = 1;
    }
    void Draw() override { ++m_draws; }

    RecordingCtrl m_edit1{kCtrlEditBox, "edit1"};
    RecordingCtrl m_edit2{kCtrlValueEdit, "edit2"};
    RecordingCtrl m_list{kCtrlList, "list"};
    RecordingCtrl m_combo{kCtrlCombo, "combo"};
    RecordingCtrl m_button{kCtrlButton, "button"};
    int m_draws = 0;
};

// Serves what is queued now and returns as soon as the queue is empty; it does not wait for input
// that is still on its way.
void Pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// Dialog 320, its OK and cancel ending it as the programs' dialogs do; its list holds three rows.
class OkCancelDialog : public BindingTestPage {
public:
    explicit OkCancelDialog(cWndManager* manager) : BindingTestPage(320, manager, FillList) {}
    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnCommand(wParam, lParam);
        // Other notifications, such as a combo's selection change, come through WM_COMMAND as well
        // and must not end the dialog. BN_CLICKED is 0, which is also the high word when Enter or
        // Escape is turned into IDOK or IDCANCEL, so keys and clicks both pass this test.
        if (HIWORD(wParam) == BN_CLICKED)
            EndOnOkCancel(wParam, 1);
    }

private:
    static void FillList(DLG_CLASS& dialog)
    {
        for (const char* row : {"a", "b", "c"})
            SendDlgItemMessageA(dialog.m_hWnd, 1012, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        // Adding rows selects none, so the first is chosen here and the closed list starts with a
        // selection.
        SendDlgItemMessageA(dialog.m_hWnd, 1012, CB_SETCURSEL, 0, 0);
    }
};

// Dialog 321, ended by either of its two push buttons with that button's id.
class ButtonsDialog : public BindingTestPage {
public:
    explicit ButtonsDialog(cWndManager* manager) : BindingTestPage(321, manager, [](DLG_CLASS&) {}) {}
    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnCommand(wParam, lParam);
        // The id itself becomes the dialog's result, which tells the test which of the two buttons
        // was pressed.
        if (HIWORD(wParam) == BN_CLICKED && (LOWORD(wParam) == 1013 || LOWORD(wParam) == 1014))
            End(LOWORD(wParam));
    }
};

// Keys typed on the keyboard into the running dialog (pressed in order, released in reverse),
// then the thread's messages served as the dialog's own loop serves them, with the keyboard
// hook's copies among them.
void TypeKeys(HWND dialog, std::initializer_list<WORD> keys)
{
    ::TypeKeys(keys);
    // Keyboard input reaches the thread's queue some time after it is sent, so a single pass could
    // find nothing. Twenty rounds with 5 ms pauses give it about a tenth of a second or more.
    for (int i = 0; i < 20; ++i) {
        DialogDriver::PumpDialog(dialog);
        Sleep(5);
    }
}

// An open modeless TestDialog for one test. The manager is declared before the dialog because the
// dialog is built with its address, and members are destroyed in reverse order, so the manager
// outlives the dialog.
struct OpenListDialog {
    cWndManager manager;
    TestDialog dialog{&manager};
    explicit OpenListDialog(int bars = kBuiltInHBar | kBuiltInVBar)
    {
        // The bar ids and the choice of bars are both in place before Create runs.
        DLG_CLASS::SetBuiltInScrollIds(1008, 1009);
        dialog.m_nBuiltInBars = bars;
        dialog.Create(0, 1);
        REQUIRE(dialog.m_hWnd);
        Pump();
        // Drops whatever creation and the first messages logged, so a test starts with an empty
        // log.
        g_dlgCalls.clear();
    }
    ~OpenListDialog()
    {
        // The window goes while the dialog object and its controls are still whole, since its
        // messages are handled by them.
        dialog.Destroy();
        cHook::Unhook();
    }
    // The lParam is 0 instead of a control's handle, so routing has only the id and the code to go
    // by. SendMessageA returns after the dialog has handled the command, so the log is complete by
    // then.
    void Command(WORD id, WORD code) { SendMessageA(dialog.m_hWnd, WM_COMMAND, MAKEWPARAM(id, code), 0); }
};
}

TEST_CASE("commands reach the first control of that id whose kind takes the notification")
{
    OpenListDialog d;
    struct Case {
        WORD id, code;
        std::vector<std::string> expected;
    } cases[] = {
        {1003, EN_UPDATE, {"edit1.OnChange", "list.Refresh"}},  // edit2 (same id) is not reached
        {1003, EN_CHANGE, {"list.Refresh"}},
        {1003, EN_KILLFOCUS, {"edit1.OnKillFocus", "list.Refresh"}},
        {1010, LBN_SELCHANGE, {"list.OnChange", "list.Refresh"}},
        {1010, LBN_KILLFOCUS, {"list.OnKillFocus", "list.Refresh"}},
        {1012, CBN_SELCHANGE, {"combo.OnChange", "list.Refresh"}},
        {1012, CBN_DROPDOWN, {"list.Refresh"}},
        {1013, BN_CLICKED, {"list.Refresh"}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.id);
        CAPTURE(c.code);
        g_dlgCalls.clear();
        d.Command(c.id, c.code);
        // The whole log is compared, so an extra call or another order fails too. The list is
        // refreshed after each of these commands, even where no control takes the code, as with
        // CBN_DROPDOWN.
        CHECK(g_dlgCalls == c.expected);
    }
}

TEST_CASE("after any command every list has its drawing turned off")
{
    OpenListDialog d;
    g_listProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(d.dialog.m_list.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ListSpy)));
    g_redraws.clear();
    d.Command(1013, BN_CLICKED);
    // Exactly one message, carrying FALSE: handling the command turns drawing off once and does
    // not turn it on again.
    CHECK(g_redraws == std::vector<WPARAM>{FALSE});
    // The list gets its own procedure back before d is destroyed, so its last messages no longer
    // pass through the spy.
    SetWindowLongPtrA(d.dialog.m_list.m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_listProc));
}

TEST_CASE("GetCtrlIdOfCommand accepts each kind's change notification only")
{
    OpenListDialog d;
    struct Case {
        WORD id, code, expected;
    } cases[] = {
        {1013, BN_CLICKED, 1013}, {1013, 5, 0},     {1003, EN_UPDATE, 1003}, {1003, EN_CHANGE, 0},
        {1012, CBN_SELCHANGE, 1012}, {1012, CBN_DROPDOWN, 0}, {1010, LBN_SELCHANGE, 0}, {1999, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.id);
        // The result is the id or 0. A list's LBN_SELCHANGE gives 0 here although the same command
        // does reach the list's OnChange, and an id without a control gives 0 even with code 0,
        // which equals BN_CLICKED.
        CHECK(d.dialog.GetCtrlIdOfCommand(MAKEWPARAM(c.id, c.code)) == c.expected);
    }
}

TEST_CASE("scroll keys move the built-in bars and redraw; other bars are only offered to controls")
{
    OpenListDialog d;
    struct Case {
        WPARAM key;
        int v, h;
    } cases[] = {
        {VK_NEXT, 10, 0}, {VK_DOWN, 11, 0}, {VK_PRIOR, 1, 0}, {VK_UP, 0, 0}, {VK_UP, 0, 0},
        {VK_RIGHT, 0, 1}, {VK_END, 0, 11}, {VK_LEFT, 0, 10}, {VK_HOME, 0, 0},
    };
    // The cases share one dialog and build on each other, so their order matters. Vertically, Page
    // Down goes from 0 to 10, Down to 11, Page Up back to 1 and Up to 0, where the second Up
    // stays. Right, End, Left and Home move the horizontal bar to 1, 11, 10 and 0.
    for (const Case& c : cases) {
        CAPTURE(c.key);
        SendMessageA(d.dialog.m_hWnd, WM_KEYDOWN, c.key, 0);
        Pump();
        CHECK(d.dialog.m_VScroll.GetPos() == c.v);
        CHECK(d.dialog.m_HScroll.GetPos() == c.h);
    }
    // Up at the top changed nothing: no redraw for it.
    int draws = d.dialog.m_draws;
    SendMessageA(d.dialog.m_hWnd, WM_VSCROLL, SB_LINEUP, reinterpret_cast<LPARAM>(d.dialog.m_VScroll.m_hWnd));
    CHECK(d.dialog.m_draws == draws);
    SendMessageA(d.dialog.m_hWnd, WM_VSCROLL, SB_BOTTOM, reinterpret_cast<LPARAM>(d.dialog.m_VScroll.m_hWnd));
    CHECK(d.dialog.m_draws == draws + 1);
    CHECK(d.dialog.m_VScroll.GetPos() == 41);  // maximum - page + 1: clamped by the system

    g_dlgCalls.clear();
    // The lParam names the list and not a built-in bar, so SB_TOP must neither move the vertical
    // bar from 41 nor cause a redraw.
    SendMessageA(d.dialog.m_hWnd, WM_VSCROLL, SB_TOP, reinterpret_cast<LPARAM>(d.dialog.m_list.m_hWnd));
    CHECK(d.dialog.m_VScroll.GetPos() == 41);
    CHECK(d.dialog.m_draws == draws + 1);
    CHECK(g_dlgCalls.size() == 5);  // still offered to every control
}

TEST_CASE("WM_HOOK_KEYDOWN becomes WM_KEYDOWN; modal dialogs pass keys to their controls")
{
    OpenListDialog d;
    // Picks the key entries out of the log, since scrolling and other calls are recorded there as
    // well.
    auto keys = [] {
        std::vector<std::string> seen;
        for (const std::string& call : g_dlgCalls)
            if (call.find("OnKey") != std::string::npos)
                seen.push_back(call);
        return seen;
    };
    SendMessageA(d.dialog.m_hWnd, WM_HOOK_KEYDOWN, VK_DOWN, 0);
    Pump();
    CHECK(d.dialog.m_VScroll.GetPos() == 1);
    CHECK(keys().empty());  // modeless: controls hear no keys
    // Makes the open dialog pass for a modal one during a single message.
    d.dialog.m_bModeless = 0;
    SendMessageA(d.dialog.m_hWnd, WM_KEYDOWN, 'A', 0);
    // Put back before the REQUIRE, which may leave the test, so that the fixture destroys the
    // dialog in the modeless state it was created in.
    d.dialog.m_bModeless = 1;
    REQUIRE(keys().size() == 5);
    // All five controls hear the key, and the control added first hears it first.
    CHECK(keys()[0] == "edit1.OnKey65");
}

TEST_CASE("the built-in bars sit around the view; a right-button release on them does nothing")
{
    OpenListDialog d;
    ViewRect v = d.dialog.m_View;
    RECT bar;
    GetWindowRect(d.dialog.m_VScroll.m_hWnd, &bar);
    // A RECT is two points in a row, so a count of 2 converts both corners from screen to client
    // coordinates, the ones m_View is compared in.
    MapWindowPoints(nullptr, d.dialog.m_hWnd, reinterpret_cast<POINT*>(&bar), 2);
    CHECK(bar.left == v.left + v.width);
    CHECK(bar.bottom - bar.top == v.height);
    CHECK(LRESULT(0) == SendMessageA(d.dialog.m_VScroll.m_hWnd, WM_RBUTTONUP, 0, 0));
    // Step returns the position it reached, so a step far too long shows both ends of the range:
    // 41 and 0.
    CHECK(d.dialog.m_VScroll.Step(1000) == 41);
    CHECK(d.dialog.m_VScroll.Step(-1000) == 0);

    // HitTest includes the right and bottom edges.
    GetWindowRect(d.dialog.m_VScroll.m_hWnd, &bar);
    // HitTest takes screen coordinates, so the rectangle was read afresh after its conversion to
    // client ones. A RECT's right and bottom usually lie just outside it, as for PtInRect; here
    // they still count as a hit.
    CHECK(d.dialog.m_VScroll.HitTest({bar.right, bar.bottom}));
    CHECK_FALSE(d.dialog.m_VScroll.HitTest({bar.right + 1, bar.bottom}));
}

TEST_CASE("auto-scroll: far beyond the view every call, near it every 8th call")
{
    OpenListDialog d;
    // The pointer of the display is kept off the dialog: a mouse message over the view would take
    // its real position in place of the one the test sets.
    SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
    Pump();
    // The counters are reached through the class and not through one dialog, so a count left by an
    // earlier test could shift the step expected on the eighth call.
    DLG_CLASS::Counters() = AutoScrollCounters();
    // Starts away from 0, since a bar already at its left end could not show a step to the left.
    d.dialog.m_HScroll.SetPos(10);
    d.dialog.m_Mouse.m_nX = -40;
    d.dialog.m_Mouse.m_nY = 5;
    // The value -1 is no position of these bars. AutoScroll writes only the axis that moved, so y
    // still being -1 shows that the vertical one was left alone.
    int x = -1, y = -1;
    d.dialog.AutoScroll(&x, &y);
    CHECK(x == 9);
    d.dialog.AutoScroll(&x, &y);
    CHECK(x == 8);
    CHECK(y == -1);
    // Now near the edge: seven calls leave x at 8 and the eighth moves it to 7. The two far calls
    // before have not advanced the count.
    d.dialog.m_Mouse.m_nX = -10;
    for (int i = 0; i < 7; ++i)
        d.dialog.AutoScroll(&x, &y);
    CHECK(x == 8);
    d.dialog.AutoScroll(&x, &y);
    CHECK(x == 7);
}

TEST_CASE("a modeless dialog is registered while it lives; Destroy of an unregistered one reports")
{
    // Answers message boxes with OK while it lives; without it the error box would wait for a user
    // and stop the test.
    MessageBoxAnswerer answerer(IDOK);
    {
        OpenListDialog d;
        CHECK(d.manager.Windows().size() == 1);
        d.dialog.Destroy();
        CHECK(d.manager.Windows().empty());
        CHECK(d.dialog.m_hWnd == nullptr);
        // The same object can be created again after Destroy, and this registers it anew.
        d.dialog.Create(0, 1);
        // Taken out by hand, so that the next Destroy finds no registration and reports it.
        d.manager.RemoveWindow(&d.dialog);
        d.dialog.Destroy();
    }
    // The answerer also sees the test dialog itself (same window class): count the error boxes.
    std::vector<std::string> errors;
    for (const AnsweredBox& box : answerer.Boxes())
        if (box.caption == "エラー")
            errors.push_back(box.text);
    // Exactly one box: neither the first Destroy nor the one in the fixture's destructor adds
    // another.
    CHECK(errors == std::vector<std::string>{"ウインドウの破棄に失敗！"});
}

TEST_CASE("a modeless dialog that cannot be created enables the others again and asks the program to close")
{
    cWndManager manager;
    WND_CLASS other;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "DlgTestOther";
    RegisterClassA(&wc);
    other.m_hWnd = CreateWindowExA(0, "DlgTestOther", "main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                   wc.hInstance, nullptr);
    // Registered so that it is among the windows kRunDisableOthers applies to; as the main window
    // it is also the one asked to close.
    manager.AddWindow(&other);
    SetMainWindow(other.m_hWnd);

    TestDialog missing(&manager, 999);  // no such dialog resource
    missing.Create(kRunDisableOthers, 1);
    CHECK(missing.m_hWnd == nullptr);
    CHECK(IsWindowEnabled(other.m_hWnd));
    MSG msg;
    bool closeQueued = false;
    // The messages are taken out but not dispatched. DefWindowProc would answer WM_CLOSE by
    // destroying the window, which is still needed below.
    while (PeekMessageA(&msg, other.m_hWnd, 0, 0, PM_REMOVE))
        closeQueued = closeQueued || msg.message == WM_CLOSE;
    CHECK(closeQueued);
    // Cleared before the window is destroyed, so that no dead handle stays behind as the main
    // window for later tests.
    SetMainWindow(nullptr);
    DestroyWindow(other.m_hWnd);
}

TEST_CASE("a modeless dialog that cannot be created shows the windows it hid again and leaves its opener active")
{
    cWndManager manager;
    WND_CLASS opener;
    const DWORD style = WS_POPUP | WS_CAPTION | WS_VISIBLE;
    opener.m_hWnd = CreateWindowExA(0, "STATIC", "opener", style, 40, 40, 220, 120, nullptr, nullptr,
                                    GetModuleHandleA(nullptr), nullptr);
    // A window the dialog does not hide, which Windows makes active while the opener is hidden.
    HWND bystander = CreateWindowExA(0, "STATIC", "bystander", style, 300, 40, 220, 120, nullptr, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
    manager.AddWindow(&opener);
    SetForegroundWindow(opener.m_hWnd);
    // Without this the final check would prove nothing, as the opener must be active before it can
    // be left active.
    REQUIRE(GetActiveWindow() == opener.m_hWnd);

    TestDialog missing(&manager, 999, &opener);  // no such dialog resource
    // Both flags are given, so a failed creation has two things to undo: the opener must be
    // visible again and also enabled.
    missing.Create(kRunHideOthers | kRunDisableOthers, 1);
    CHECK(missing.m_hWnd == nullptr);
    CHECK(IsWindowVisible(opener.m_hWnd));
    CHECK(IsWindowEnabled(opener.m_hWnd));
    // Being shown again is not enough: the bystander may have become active meanwhile, so
    // activation has to be handed back to the opener.
    CHECK(GetActiveWindow() == opener.m_hWnd);
    manager.RemoveWindow(&opener);
    DestroyWindow(bystander);
    DestroyWindow(opener.m_hWnd);
}

TEST_CASE("typed Enter and Escape: the control that wants them keeps them, elsewhere they are OK and cancel")
{
    // The column "result" is 1 for OK and 0 for cancel. A dialog the keys did not end also gives
    // 0, which is why "ends" is a column of its own.
    constexpr WORD kText = 1003, kList = 1012, kNumber = 1101;
    const struct {
        const char* what;
        WORD focus;
        bool dropped;
        std::vector<WORD> keys;
        bool ends;
        int result;
        const char* text;  // the text box's text afterwards
    } cases[] = {
        {"Enter in the text box that keeps returns", kText, false, {VK_RETURN}, false, 0, "\r\n"},
        {"Ctrl+Enter in that text box", kText, false, {VK_CONTROL, VK_RETURN}, false, 0, "\r\n"},
        {"Enter on the dropped-down list", kList, true, {VK_RETURN}, false, 0, ""},
        {"Escape on the dropped-down list", kList, true, {VK_ESCAPE}, false, 0, ""},
        {"Escape in the text box", kText, false, {VK_ESCAPE}, true, 0, ""},
        {"Enter on the closed list", kList, false, {VK_RETURN}, true, 1, ""},
        {"Escape on the closed list", kList, false, {VK_ESCAPE}, true, 0, ""},
        {"Enter in the number box", kNumber, false, {VK_RETURN}, true, 1, ""},
        {"Escape in the number box", kNumber, false, {VK_ESCAPE}, true, 0, ""},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.what));
        cWndManager manager;
        OkCancelDialog dialog(&manager);
        // These are filled while the dialog's windows still exist and checked after RunModal has
        // returned, when they can no longer be asked.
        bool ended = false;
        bool stillDropped = false;
        std::string text;
        const int result = RunModal(dialog, [&](DialogDriver& d) {
            HWND window = d.m_Dialog.m_hWnd;
            // Typed keys go to the focused control of the foreground window, so both have to be
            // set before typing.
            SetForegroundWindow(window);
            SetFocus(d.Item(c.focus));
            if (c.dropped) {
                // F4 drops a combo box's list down. The REQUIRE makes sure it is open, as
                // otherwise Enter and Escape would test the closed list.
                TypeKeys(window, {VK_F4});
                REQUIRE(SendMessageA(d.Item(kList), CB_GETDROPPEDSTATE, 0, 0));
            }
            // An initializer_list cannot be made from a vector at run time, so the lengths are
            // written out. Only one or two keys work: a case with three would type just its first.
            if (c.keys.size() == 2)
                TypeKeys(window, {c.keys[0], c.keys[1]});
            else
                TypeKeys(window, {c.keys[0]});
            // EndDialog hides the dialog; one still shown was not ended by the keys.
            ended = !IsWindowVisible(window);
            stillDropped = SendMessageA(d.Item(kList), CB_GETDROPPEDSTATE, 0, 0) != 0;
            text = d.Text(kText);
        });
        CHECK(ended == c.ends);
        CHECK(result == c.result);
        // Holds for all cases: where the list was open, Enter or Escape has closed it, although
        // the dialog itself stayed.
        CHECK_FALSE(stillDropped);
        CHECK(text == c.text);
    }
}

TEST_CASE("typed Enter presses the push button that the dialog gave its first focus, and after Tab the one Tab reached")
{
    const struct {
        const char* what;
        std::vector<WORD> keys;
        int pressed;
    } cases[] = {
        {"Enter at once", {VK_RETURN}, 1013},
        {"Tab, then Enter", {VK_TAB, VK_RETURN}, 1014},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.what));
        cWndManager manager;
        ButtonsDialog dialog(&manager);
        const int result = RunModal(dialog, [&](DialogDriver& d) {
            HWND window = d.m_Dialog.m_hWnd;
            SetForegroundWindow(window);
            // Activated, the dialog hands its focus to its first button by itself.
            for (int i = 0; i < 100 && GetFocus() != d.Item(1013); ++i) {
                // The focus arrives through messages, so they are served for up to 100 rounds of 5
                // ms each until the button has it.
                DialogDriver::PumpDialog(window);
                Sleep(5);
            }
            REQUIRE(GetFocus() == d.Item(1013));
            // Each key is pressed, released and served before the next, so Tab has moved the focus
            // by the time Enter comes. One call with both keys would hold Tab down during Enter.
            for (WORD key : c.keys)
                TypeKeys(window, {key});
        });
        // ButtonsDialog ends with the id of the pressed button, so the result names it.
        CHECK(result == c.pressed);
    }
}
