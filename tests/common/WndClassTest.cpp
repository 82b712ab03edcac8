// The window base class with real windows: frame metrics, placement, command guard, close path.
#include "base/CheckedVector.h"
#include "common/MessageBoxes.h"
#include "common/WndClass.h"
#include "tests/support/MessageBoxHook.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {
// A plain window whose own handler hands everything to the common step.
class TestWindow : public WND_CLASS {
public:
    using WND_CLASS::WND_CLASS;
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        return ProcStep(hwnd, msg, wParam, lParam);
    }
    void OnCommand(WPARAM wParam, LPARAM) override
    {
        // The id is stored before the nested send, and SendMessageA returns only after the handler
        // is done, so a 200 let through would show up in the list right after 100.
        m_vCommands.push_back(LOWORD(wParam));
        if (LOWORD(wParam) == 100)
            SendMessageA(m_hWnd, WM_COMMAND, 200, 0);  // nested: must be dropped
    }
    void OnCreate(WPARAM, LPARAM) override { m_bCreated = 1; }

    // SetCreateParams must run before CreateWindowExA because it works out m_WndSize, the outer
    // size that goes with the wanted client size. Passing this as the creation parameter gives the
    // window procedure the object to tie to the new handle.
    HWND Open(DWORD style, int clientW, int clientH, DWORD exStyle = 0)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = CommonWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "WndClassTest";
        // Each test registers the class again. From the second time on the call fails because the
        // name is taken, and the first registration goes on serving, so the result is ignored.
        RegisterClassA(&wc);
        SetCreateParams(clientW, clientH, 10, 10, 2000, 2000, style, 0, 0, 0, 0, 0);
        return CreateWindowExA(exStyle, "WndClassTest", "test", style, 50, 60, m_WndSize.cx, m_WndSize.cy, nullptr,
                               nullptr, wc.hInstance, this);
    }

    std::vector<int> m_vCommands;
    int m_bCreated = 0;
};

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

RECT WorkArea()
{
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// Takes every posted message for the window off its queue and tells whether a WM_CLOSE was among
// them. The loop goes on after a match, so the next call reports only closes posted since this
// one.
bool HasQueuedClose(HWND window)
{
    MSG msg;
    bool found = false;
    while (PeekMessageA(&msg, window, 0, 0, PM_REMOVE))
        found = found || msg.message == WM_CLOSE;
    return found;
}
}

TEST_CASE("the frame computed for a client size matches the real window")
{
    struct Case {
        const char* name;
        DWORD style;
    } cases[] = {
        {"overlapped window", WS_OVERLAPPEDWINDOW},
        {"dialog frame", WS_POPUP | WS_CAPTION | WS_SYSMENU},
        {"resizable popup", WS_POPUP | WS_CAPTION | WS_THICKFRAME},
        {"with scroll bars", WS_OVERLAPPEDWINDOW | WS_HSCROLL | WS_VSCROLL},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        TestWindow w;
        HWND hwnd = w.Open(c.style, 320, 200);
        REQUIRE(hwnd);
        // CreateWindowExA sends WM_CREATE before it returns, so OnCreate must have run by now.
        CHECK(w.m_bCreated == 1);
        CHECK(WND_CLASS::FromWindow(hwnd) == &w);
        RECT window, client;
        GetWindowRect(hwnd, &window);
        GetClientRect(hwnd, &client);
        CHECK(Width(client) == 320);
        CHECK(Height(client) == 200);
        CHECK(Width(window) == w.m_WndSize.cx);
        CHECK(Height(window) == w.m_WndSize.cy);

        // The same frame must also hold for a resize: the client size is asked for and the outer
        // size follows from it.
        w.SetClientSize(200, 150);
        GetClientRect(hwnd, &client);
        CHECK(Width(client) == 200);
        CHECK(Height(client) == 150);
        DestroyWindow(hwnd);
        // Destroying the window must clear the handle in the object, which outlives it here.
        CHECK(w.m_hWnd == nullptr);
    }
}

TEST_CASE("a window sized after it is made gets its client size whatever its frame: a tool window's small caption")
{
    TestWindow w;
    HWND hwnd = w.Open(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 320, 200, WS_EX_TOOLWINDOW);
    REQUIRE(hwnd);
    // WS_EX_TOOLWINDOW gives the window the small caption, which can differ in height from the
    // normal one. Both heights are captured so that a failure shows the difference.
    CAPTURE(GetSystemMetrics(SM_CYCAPTION));
    CAPTURE(GetSystemMetrics(SM_CYSMCAPTION));
    w.UpdateMetrics();
    w.SetClientSize(200, 150);
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    CHECK(Width(client) == 200);
    CHECK(Height(client) == 150);
    CHECK(Height(window) == w.m_WndSize.cy);

    // The largest window it may be dragged to holds the largest client of its creation, 2000 tall.
    MINMAXINFO info = {};
    SendMessageA(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // Both heights include the same frame, so subtracting them cancels it and leaves the clients:
    // 2000 - 150 = 1850.
    CHECK(info.ptMaxTrackSize.y - Height(window) == 2000 - 150);
    DestroyWindow(hwnd);
}

TEST_CASE("the view lies below the toolbar rows and beside the built-in bars")
{
    TestWindow w;
    // No window is created here; SetCreateParams alone fills m_View and m_Frame from the style and
    // bars.
    w.SetCreateParams(300, 200, 0, 0, 0, 0, WS_OVERLAPPEDWINDOW, 0, 1, 1, 0, kBuiltInHBar | kBuiltInVBar);
    CHECK(w.m_View.top == g_nToolbarRowHeight);
    CHECK(w.m_View.width == 300);
    CHECK(w.m_View.height == 200);
    MINMAXINFO info = {};
    w.GetMinMaxInfo(&info);
    // With a minimum client width of 0, what remains is the vertical bar and the two side frames.
    CHECK(info.ptMinTrackSize.x == GetSystemMetrics(SM_CXVSCROLL) + w.m_Frame.left + w.m_Frame.right);
}

TEST_CASE("placement clamps into the work area; -1000 leaves the window alone")
{
    RECT work = WorkArea();
    struct Case {
        const char* name;
        int x, y;
        bool movesX;
    } cases[] = {
        {"past the right and bottom edges", int(work.right) + 50, int(work.bottom) - 5, true},
        {"left of the screen", -300, 10, true},
        {"unset x", WND_CLASS::kUnsetPos, 10, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // The wished position goes to the constructor, while Open creates the window at 50, 60.
        // Only Place moves it, so before and after can be compared.
        TestWindow w(c.x, c.y);
        HWND hwnd = w.Open(WS_POPUP | WS_CAPTION, 200, 100);
        REQUIRE(hwnd);
        RECT before;
        GetWindowRect(hwnd, &before);
        w.Place();
        RECT after;
        GetWindowRect(hwnd, &after);
        // An unset x calls off the whole placement: y is 10 in this case, yet the top edge must
        // stay too.
        if (!c.movesX) {
            CHECK(after.left == before.left);
            CHECK(after.top == before.top);
        } else if (c.x < 0) {
            // Only x is out of range, so -300 becomes 0 while y stays 10. The clamped value is
            // also written back to m_nPosX.
            CHECK(after.left == 0);
            CHECK(after.top == c.y);
            CHECK(w.m_nPosX == 0);
        } else {
            // Both coordinates are pulled back until the window ends at the edge: with a work area
            // ending at 1920, a window 200 wide would land at 1720.
            CHECK(after.right == work.right);
            CHECK(after.bottom == work.bottom);
            CHECK(w.m_nPosX == work.right - Width(after));
        }
        DestroyWindow(hwnd);
    }
}

TEST_CASE("placement centred on another window")
{
    TestWindow owner(100, 100);
    HWND ownerWnd = owner.Open(WS_POPUP, 400, 300);
    // The owner must be placed first, since the child is centred on where the owner stands. A bare
    // WS_POPUP has no frame, so outer and client sizes agree and the child lands at 250, 225.
    owner.Place();
    TestWindow child(&owner, 1);
    HWND childWnd = child.Open(WS_POPUP, 100, 50);
    child.Place();
    RECT r;
    GetWindowRect(childWnd, &r);
    CHECK(r.left == 100 + 200 - 50);
    CHECK(r.top == 100 + 150 - 25);
    DestroyWindow(childWnd);
    DestroyWindow(ownerWnd);
}

TEST_CASE("a WM_COMMAND sent from inside a command handler is dropped")
{
    TestWindow w;
    HWND hwnd = w.Open(WS_OVERLAPPEDWINDOW, 100, 100);
    SendMessageA(hwnd, WM_COMMAND, 100, 0);
    SendMessageA(hwnd, WM_COMMAND, 300, 0);  // the guard is cleared after each command
    CHECK(w.m_vCommands == std::vector<int>{100, 300});
    DestroyWindow(hwnd);
}

TEST_CASE("message names: table rows and decimal fallback")
{
    CHECK(std::string(WND_CLASS::GetMessageName(WM_NULL)) == "WM_NULL");
    CHECK(std::string(WND_CLASS::GetMessageName(WM_COMMAND)) == "WM_COMMAND");
    CHECK(std::string(WND_CLASS::GetMessageName(WM_USER)) == "WM_USER");
    // 0x7777 is 30583 in decimal, the text given when the table has no row for a message.
    CHECK(std::string(WND_CLASS::GetMessageName(0x7777)) == "30583");
}

TEST_CASE("fatal reports close the program through its main window's close path")
{
    TestWindow main;
    HWND hwnd = main.Open(WS_OVERLAPPEDWINDOW, 100, 100);
    SetMainWindow(hwnd);
    // Empties the queue first, so that a close found later can only come from a report.
    HasQueuedClose(hwnd);

    cCheckedVector<int> values(2, 7);
    // Both elements are 7, so this check doesn't tell which one an index past the end gives back.
    // The queued close is the sign that the bad index was reported.
    CHECK(values.At(5) == 7);
    CHECK(HasQueuedClose(hwnd));
    CHECK(IsWindow(hwnd));  // not destroyed: the close handler may still ask to save

    MessageBoxAnswerer answerer(IDOK);
    OutOfMemory();
    // The count is required before the box is read by index.
    REQUIRE(answerer.Boxes().size() == 1);
    CHECK(answerer.Boxes()[0].caption == "エラー");
    CHECK(answerer.Boxes()[0].text == "メモリが不足しています！");
    CHECK(HasQueuedClose(hwnd));

    WND_CLASS::ReportNoResources();  // debug box stays silent
    CHECK(answerer.Boxes().size() == 1);
    CHECK(HasQueuedClose(hwnd));

    // The main window is cleared before its handle dies, so a report in a later test has no dead
    // window to close.
    SetMainWindow(nullptr);
    DestroyWindow(hwnd);
}

TEST_CASE("IsMouseReady: once per right-button release over the active window")
{
    TestWindow w;
    HWND hwnd = w.Open(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100);
    SetActiveWindow(hwnd);
    // The latches are reset through the class, not through one window's mouse, so presses from an
    // earlier test could otherwise leak in.
    cMouseState::ResetLatches();
    // The call before m_bInitialized is set must not arm anything; the next one arms but still
    // answers no.
    CHECK_FALSE(w.IsMouseReady());  // not initialised
    w.m_bInitialized = 1;
    CHECK_FALSE(w.IsMouseReady());  // arms (right button up), not yet ready
    CHECK(w.m_bMouseArmed == 1);

    struct Step {
        bool left, right, ready;
    } steps[] = {
        {false, true, false}, {false, false, true}, {false, false, false},  // a click
        {false, true, false}, {false, false, true},                        // another click
        {true, true, false},  {true, false, false},                         // released while left held
    };
    // The steps build on each other in the same window. A release gives one ready answer and the
    // following check is false again; a release with the left button held gives none.
    for (const Step& s : steps) {
        w.m_Mouse.UpdateButtons(kMouseAll, s.left, s.right);
        CHECK(w.IsMouseReady() == int(s.ready));
    }
    // This is a full click that would count as ready, so only the missing active window can
    // explain the refusal below.
    w.m_Mouse.UpdateButtons(kMouseAll, false, true);
    w.m_Mouse.UpdateButtons(kMouseAll, false, false);
    SetActiveWindow(nullptr);
    CHECK_FALSE(w.IsMouseReady());  // not over the active window
    DestroyWindow(hwnd);
}

TEST_CASE("IsMouseReady: a right click is ready after its release message, whatever messages come between")
{
    // The buttons as the messages carry them; the system's state of the buttons stays up the
    // whole time, as when a quick click is down and up there before its press is handled.
    struct Message {
        UINT msg;
        WPARAM buttons;
    };
    struct Case {
        const char* name;
        std::vector<Message> messages;
        bool ready;
    } cases[] = {
        {"hit test and cursor shape around the click",
         {{WM_NCHITTEST, 0}, {WM_SETCURSOR, 0}, {WM_RBUTTONDOWN, MK_RBUTTON}, {WM_NCHITTEST, 0}, {WM_SETCURSOR, 0},
          {WM_MOUSEMOVE, MK_RBUTTON}, {WM_NCHITTEST, 0}, {WM_RBUTTONUP, 0}},
         true},
        {"moves and paints after the release, before the check",
         {{WM_RBUTTONDOWN, MK_RBUTTON}, {WM_RBUTTONUP, 0}, {WM_MOUSEMOVE, 0}, {WM_PAINT, 0}, {WM_TIMER, 0}},
         true},
        {"released while the left button is held", {{WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON}, {WM_RBUTTONUP, MK_LBUTTON}},
         false},
        {"a release whose press this window never had", {{WM_MOUSEMOVE, 0}, {WM_RBUTTONUP, 0}}, false},
        {"a press not yet released", {{WM_RBUTTONDOWN, MK_RBUTTON}, {WM_MOUSEMOVE, MK_RBUTTON}}, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        TestWindow w;
        HWND hwnd = w.Open(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100);
        SetActiveWindow(hwnd);
        cMouseState::ResetLatches();
        w.m_bInitialized = 1;
        // Without this call the check after the messages would merely arm and answer no, even for
        // a good click.
        w.IsMouseReady();  // arms
        for (const Message& m : c.messages)
            w.WndProc(hwnd, m.msg, m.buttons, 0);
        CHECK(w.IsMouseReady() == int(c.ready));
        CHECK_FALSE(w.IsMouseReady());  // a click is acted on once
        DestroyWindow(hwnd);
    }
}

namespace {
// Carries the owner looked for and the running count through the single LPARAM of the enumeration
// callback.
struct TooltipSearch {
    HWND owner;
    int count;
};

BOOL CALLBACK CountTooltip(HWND window, LPARAM data)
{
    auto* search = reinterpret_cast<TooltipSearch*>(data);
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    // Tooltips are popups that are owned, not child windows, so they are matched by owner and
    // class name. Returning TRUE below keeps the enumeration going.
    if (lstrcmpiA(name, TOOLTIPS_CLASSA) == 0 && GetWindow(window, GW_OWNER) == search->owner)
        ++search->count;
    return TRUE;
}

int CountTooltipsOf(HWND owner)
{
    TooltipSearch search = {owner, 0};
    EnumThreadWindows(GetCurrentThreadId(), CountTooltip, reinterpret_cast<LPARAM>(&search));
    return search.count;
}
}

TEST_CASE("toolbar buttons take the standard bitmaps and one tooltip each")
{
    INITCOMMONCONTROLSEX init = {sizeof init, ICC_BAR_CLASSES};
    InitCommonControlsEx(&init);
    TestWindow w;
    HWND hwnd = w.Open(WS_OVERLAPPEDWINDOW, 300, 100);
    w.m_hToolbar = CreateWindowExA(0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | WS_VISIBLE | TBSTYLE_TOOLTIPS, 0, 0, 0,
                                   0, hwnd, nullptr, GetModuleHandleA(nullptr), nullptr);
    REQUIRE(w.m_hToolbar);
    // A toolbar made with CreateWindowExA must be told the size of TBBUTTON before buttons are
    // added, as the control uses it to know which layout the caller has.
    SendMessageA(w.m_hToolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    ToolbarButton buttons[3];
    buttons[0].Init(STD_FILENEW, 100, TBSTATE_ENABLED, TBSTYLE_BUTTON, "新規作成");
    buttons[1].Init(0, 0, 0, TBSTYLE_SEP, "");
    buttons[2].Init(STD_FILEOPEN, 101, TBSTATE_ENABLED, TBSTYLE_BUTTON, "開く");
    // The toolbar's own TBSTYLE_TOOLTIPS window may already count here, so the test compares the
    // difference: three more for three entries, the separator included.
    int tipsBefore = CountTooltipsOf(hwnd);
    w.AddToolButtons(buttons, 3);
    CHECK(SendMessageA(w.m_hToolbar, TB_BUTTONCOUNT, 0, 0) == 3);
    CHECK(buttons[1].m_Button.iBitmap == 0);  // separators keep their index
    // Bitmaps may start at some offset in the toolbar's image list. Subtracting two indexes
    // cancels it and leaves the distance between the standard images.
    CHECK(buttons[2].m_Button.iBitmap - buttons[0].m_Button.iBitmap == STD_FILEOPEN - STD_FILENEW);
    CHECK(CountTooltipsOf(hwnd) - tipsBefore == 3);

    ToolbarButton more[1];
    more[0].Init(0, 102, TBSTATE_ENABLED, TBSTYLE_BUTTON, "なし");
    w.AddToolButtonsFromFile(more, 1, "no-such-toolbar.bmp");  // adds nothing, silently
    CHECK(SendMessageA(w.m_hToolbar, TB_BUTTONCOUNT, 0, 0) == 3);
    DestroyWindow(hwnd);
}
