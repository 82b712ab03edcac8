// Property sheets under Wine: pages, current page, page accelerators, the page keys typed on the
// keyboard and where they leave the focus, closing through the window manager and the window that
// is active afterwards, a sheet that cannot open, and the keyboard focus once 適用 has applied.
#include "common/PropSheet.h"
#include "common/Dlg.h"
#include "common/WndManager.h"
#include "tests/support/KeyInput.h"
#include "tests/support/ManagerLoop.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/RoutedDialog.h"
#include "tests/support/SheetLayout.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace {
std::vector<int> g_draws;
std::vector<int> g_commands;
// What the first page's end does, as the editor's first pages show again the windows their sheet
// hid.
std::function<void()> g_onFirstPageEnd;
// What the first page does when the sheet applies.
std::function<void()> g_onFirstPageApply;
// The page that answers PSN_KILLACTIVE with TRUE, refusing to be left (0: none).
int g_refusingPage = 0;

template <int Id>
class TestPage : public cRoutedDialog<TestPage<Id>> {
public:
    TestPage(WND_CLASS* owner, cWndManager* manager)
        : cRoutedDialog<TestPage<Id>>(WORD(Id), owner, kWndKindSheetPage, manager)
    {
    }
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == WM_DESTROY && Id == 301 && g_onFirstPageEnd)
            g_onFirstPageEnd();
        if (msg == WM_NOTIFY && Id == 301 && reinterpret_cast<NMHDR*>(lParam)->code == UINT(PSN_APPLY) &&
            g_onFirstPageApply)
            g_onFirstPageApply();
        const bool leaving = msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UINT(PSN_KILLACTIVE);
        if (leaving && g_refusingPage == Id) {
            SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, TRUE);
            return TRUE;
        }
        return this->WndProc(hwnd, msg, wParam, lParam);
    }
    void OnCreate(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnCreate(wParam, lParam);
        this->AddAccelerator(this->m_hWnd, 200);
        this->m_bInitialized = 1;
    }
    void OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        DLG_CLASS::OnCommand(wParam, lParam);
        if (HIWORD(wParam) == 1)
            g_commands.push_back(Id);
        this->NoteCommand(wParam, lParam);
    }
    void Draw() override { g_draws.push_back(Id); }
};

// The owning object of a sheet: registers itself and owns its pages.
class TestSheet : public cPropSheet {
public:
    TestSheet(cWndManager* manager, TestSheet** holder, int firstPage = 301, WND_CLASS* owner = nullptr)
        : cPropSheet(1, owner, manager)
    {
        m_lpRegistered = this;
        manager->AddSheet(this, reinterpret_cast<cPropSheet**>(holder));
        if (firstPage == 301)
            m_vPages.push_back(new TestPage<301>(owner, manager));
        else
            m_vPages.push_back(new TestPage<399>(owner, manager));
        m_vPages.push_back(new TestPage<302>(owner, manager));
        m_vPages.push_back(new TestPage<303>(owner, manager));
    }
    ~TestSheet() override
    {
        Destroy();
        for (DLG_CLASS* page : m_vPages)
            delete page;
    }
};

// A sheet whose first page is small and whose later pages, made only when shown, are wider (a
// plain template) and taller (an extended one) than the sheet's own font would make room for.
class LargePagesSheet : public cPropSheet {
public:
    LargePagesSheet(cWndManager* manager, LargePagesSheet** holder) : cPropSheet(1, nullptr, manager)
    {
        m_lpRegistered = this;
        manager->AddSheet(this, reinterpret_cast<cPropSheet**>(holder));
        m_vPages.push_back(new TestPage<301>(nullptr, manager));
        m_vPages.push_back(new TestPage<305>(nullptr, manager));
        m_vPages.push_back(new TestPage<306>(nullptr, manager));
    }
    ~LargePagesSheet() override
    {
        Destroy();
        for (DLG_CLASS* page : m_vPages)
            delete page;
    }
};

// The loop run until the condition holds; false after about five seconds.
template <typename Done>
bool RunLoopUntil(cWndManager& manager, Done done)
{
    for (int round = 0; round < 1000; ++round) {
        RunManagerLoop(manager, 1);
        if (done())
            return true;
    }
    return false;
}

// A plain top-level window with a caption, as the editor's stage edit window or a palette is.
class SheetTestWindow : public WND_CLASS {
public:
    SheetTestWindow(const char* title, int x)
    {
        m_hWnd = CreateWindowExA(0, "STATIC", title, WS_POPUP | WS_CAPTION | WS_VISIBLE, x, 40, 220, 120, nullptr,
                                 nullptr, GetModuleHandleA(nullptr), nullptr);
    }
    ~SheetTestWindow() override { DestroyWindow(m_hWnd); }
};

MSG F5Down(HWND target)
{
    MSG msg = {};
    msg.hwnd = target;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F5;
    msg.lParam = 1 | (0x3F << 16);
    return msg;
}
}

TEST_CASE("a sheet shows its pages, switches the current page and has no help button")
{
    cWndManager manager;
    TestSheet* sheet = nullptr;
    sheet = new TestSheet(&manager, &sheet);
    REQUIRE(sheet->Create());
    REQUIRE(sheet->m_hWnd);
    RunManagerLoop(manager, 5);
    CHECK((GetWindowLongA(sheet->m_hWnd, GWL_EXSTYLE) & WS_EX_CONTEXTHELP) == 0);
    CHECK_FALSE(IsWindowUnicode(sheet->m_hWnd));  // its subclass converts no message
    CHECK(sheet->GetCurPage() == 0);
    CHECK(sheet->m_vPages.At(0)->m_hPropSheet == sheet->m_hWnd);
    CHECK(sheet->m_vPages.At(0)->m_bModeless == 1);

    sheet->SetCurPage(2);
    RunManagerLoop(manager, 5);
    CHECK(sheet->GetCurPage() == 2);
    g_draws.clear();
    sheet->DrawCurPage();
    CHECK(g_draws == std::vector<int>{303});
    if (const char* hold = std::getenv("KIT_SCREENSHOT_HOLD_MS")) {
        sheet->SetCurPage(0);
        DWORD until = GetTickCount() + DWORD(std::atoi(hold));
        while (GetTickCount() < until)
            RunManagerLoop(manager, 1);
    }
    delete sheet;
    CHECK(manager.Sheets().empty());
    CHECK(manager.Windows().empty());
    cHook::Unhook();
}

TEST_CASE("a sheet holds each of its pages whole, a wide plain template and a tall extended one made only when shown, with its buttons below")
{
    cWndManager manager;
    LargePagesSheet* sheet = nullptr;
    sheet = new LargePagesSheet(&manager, &sheet);
    REQUIRE(sheet->Create());
    RunManagerLoop(manager, 5);
    CHECK(sheet_layout::ShownButtons(sheet->m_hWnd).size() == 3);
    for (int page = 0; page < 3; ++page) {
        CAPTURE(page);
        sheet->SetCurPage(page);
        RunManagerLoop(manager, 5);
        REQUIRE(sheet->GetCurPage() == page);
        HWND window = reinterpret_cast<HWND>(SendMessageA(sheet->m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
        REQUIRE(window);
        for (const std::string& cut : sheet_layout::CutOff(sheet->m_hWnd, window))
            FAIL_CHECK(cut);
    }
    delete sheet;
    CHECK(manager.Sheets().empty());
    cHook::Unhook();
}

TEST_CASE("a page's accelerator acts only while it is the current page of the active sheet")
{
    cWndManager manager;
    TestSheet* sheet = nullptr;
    sheet = new TestSheet(&manager, &sheet);
    REQUIRE(sheet->Create());
    RunManagerLoop(manager, 5);
    SetForegroundWindow(sheet->m_hWnd);
    SetActiveWindow(sheet->m_hWnd);
    HWND page0 = sheet->m_vPages.At(0)->m_hWnd;
    REQUIRE(page0);
    g_commands.clear();
    MSG msg = F5Down(page0);
    CHECK(manager.PreTranslate(&msg));
    CHECK(g_commands == std::vector<int>{301});

    sheet->SetCurPage(1);  // page 0 keeps its window but is no longer current
    RunManagerLoop(manager, 5);
    SetActiveWindow(sheet->m_hWnd);
    msg = F5Down(sheet->m_vPages.At(1)->m_hWnd);
    CHECK(manager.PreTranslate(&msg));
    CHECK(g_commands == std::vector<int>{301, 302});  // the new current page's, not page 0's
    delete sheet;
    cHook::Unhook();
}

TEST_CASE("a sheet closed by the user is destroyed and deleted by the next pre-translation")
{
    cWndManager manager;
    TestSheet* sheet = nullptr;
    sheet = new TestSheet(&manager, &sheet);
    REQUIRE(sheet->Create());
    RunManagerLoop(manager, 5);
    CHECK(manager.Windows().size() == 1);  // the first page, registered by its OnCreate
    HWND window = sheet->m_hWnd;
    PostMessageA(window, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    RunManagerLoop(manager, 10);
    // The next message of the loop finds the sheet without a current page and is consumed.
    MSG next = {};
    next.hwnd = window;
    next.message = WM_NULL;
    CHECK(manager.PreTranslate(&next));
    CHECK_FALSE(IsWindow(window));
    CHECK(sheet == nullptr);
    CHECK(manager.Sheets().empty());
    CHECK(manager.Windows().empty());
    cHook::Unhook();
}

TEST_CASE("a sheet that cannot open reports it and leaves the program running")
{
    MessageBoxAnswerer answerer(IDOK);
    cWndManager manager;
    TestSheet* sheet = nullptr;
    sheet = new TestSheet(&manager, &sheet);
    sheet->m_hOwner = reinterpret_cast<HWND>(0x7FFF0);  // an owner window that is gone
    CHECK_FALSE(sheet->Create());
    CHECK(sheet->m_hWnd == nullptr);
    REQUIRE(answerer.Boxes().size() == 1);
    CHECK(answerer.Boxes()[0].caption == "エラー");
    CHECK(answerer.Boxes()[0].text == "ウインドウの生成に失敗！");
    delete sheet;
    CHECK(answerer.Boxes().size() == 1);
    CHECK(manager.Sheets().empty());
}

TEST_CASE("Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageDown and Ctrl+PageUp typed in a page's text box change the sheet's page")
{
    cWndManager manager;
    TestSheet* sheet = nullptr;
    sheet = new TestSheet(&manager, &sheet);
    REQUIRE(sheet->Create());
    RunManagerLoop(manager, 5);
    SetForegroundWindow(sheet->m_hWnd);
    REQUIRE(RunLoopUntil(manager, [&] { return GetForegroundWindow() == sheet->m_hWnd; }));
    // The page's text box has the focus, where Tab would take it to the next control.
    SetFocus(GetDlgItem(sheet->m_vPages.At(0)->m_hWnd, 1003));
    const struct {
        const char* name;
        std::initializer_list<WORD> keys;
        int page;
    } chords[] = {
        {"Ctrl+Tab", {VK_CONTROL, VK_TAB}, 1},
        {"Ctrl+PageDown", {VK_CONTROL, VK_NEXT}, 2},
        {"Ctrl+Tab past the last page", {VK_CONTROL, VK_TAB}, 0},
        {"Ctrl+Shift+Tab before the first page", {VK_CONTROL, VK_SHIFT, VK_TAB}, 2},
        {"Ctrl+PageUp", {VK_CONTROL, VK_PRIOR}, 1},
    };
    for (const auto& chord : chords) {
        CAPTURE(std::string(chord.name));
        TypeKeys(chord.keys);
        const bool shown = RunLoopUntil(manager, [&] { return sheet->GetCurPage() == chord.page; });
        CHECK(shown);
        if (!shown)
            break;  // the next chords would start from another page
    }
    delete sheet;
    cHook::Unhook();
}

TEST_CASE("a sheet closed with Escape leaves its opener active, shown again only as the sheet goes, and not another window")
{
    cWndManager manager;
    SheetTestWindow opener("opener", 40), other("other", 300);
    manager.AddWindow(&opener);
    SetForegroundWindow(opener.m_hWnd);
    // The opener hides and disables the registered windows while its sheet is up; the sheet's
    // first page shows and enables them again when it ends.
    manager.ShowAll(0);
    manager.EnableAll(0);
    g_onFirstPageEnd = [&manager] {
        manager.ShowAll(1);
        manager.EnableAll(1);
    };
    TestSheet* sheet = nullptr;
    sheet = new TestSheet(&manager, &sheet, 301, &opener);
    REQUIRE(sheet->Create());
    HWND window = sheet->m_hWnd;
    REQUIRE(RunLoopUntil(manager, [&] { return GetForegroundWindow() == window; }));

    TypeKeys({VK_ESCAPE});
    REQUIRE(RunLoopUntil(manager, [&] { return sheet == nullptr; }));
    CHECK(IsWindowVisible(opener.m_hWnd));
    CHECK(GetActiveWindow() == opener.m_hWnd);
    CHECK(GetForegroundWindow() == opener.m_hWnd);
    g_onFirstPageEnd = nullptr;
    manager.RemoveWindow(&opener);
    cHook::Unhook();
}

namespace {

// The sheet up and in front, its first page's text box 1003 given a letter, so that 適用 is on.
struct AppliedSheet {
    AppliedSheet()
    {
        sheet = new TestSheet(&manager, &sheet);
        REQUIRE(sheet->Create());
        RunManagerLoop(manager, 5);
        SetForegroundWindow(sheet->m_hWnd);
        REQUIRE(RunLoopUntil(manager, [&] { return GetForegroundWindow() == sheet->m_hWnd; }));
        page = sheet->m_vPages.At(0)->m_hWnd;
        text = GetDlgItem(page, 1003);
        apply = GetDlgItem(sheet->m_hWnd, 0x3021);
        SendMessageA(sheet->m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(text), TRUE);
        TypeKeys({'A'});
        REQUIRE(RunLoopUntil(manager, [&] { return IsWindowEnabled(apply) != 0; }));
    }
    ~AppliedSheet()
    {
        delete sheet;
        cHook::Unhook();
    }
    AppliedSheet(const AppliedSheet&) = delete;
    AppliedSheet& operator=(const AppliedSheet&) = delete;

    cWndManager manager;
    TestSheet* sheet = nullptr;
    HWND page = nullptr;
    HWND text = nullptr;
    HWND apply = nullptr;
};

} // namespace

TEST_CASE("after 適用, clicked or typed with Alt+A, the focus is back in the text box it left and Tab moves it on")
{
    const struct {
        const char* name;
        bool click;
    } ways[] = {{"a click on 適用", true}, {"Alt+A", false}};
    for (const auto& way : ways) {
        CAPTURE(std::string(way.name));
        AppliedSheet s;
        if (way.click) {
            RECT rect = {};
            GetWindowRect(s.apply, &rect);
            SetCursorPos((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
            INPUT clicks[2] = {};
            clicks[0].type = clicks[1].type = INPUT_MOUSE;
            clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
            clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
            SendInput(2, clicks, sizeof(INPUT));
        } else {
            TypeKeys({VK_MENU, 'A'});
        }
        CHECK(RunLoopUntil(s.manager, [&] { return !IsWindowEnabled(s.apply); }));
        RunManagerLoop(s.manager, 10);
        CHECK(GetFocus() == s.text);

        TypeKeys({VK_TAB});
        CHECK(RunLoopUntil(s.manager, [&] { return GetFocus() && GetFocus() != s.text; }));
        CHECK(IsChild(s.sheet->m_hWnd, GetFocus()));
    }
}

TEST_CASE("after 適用, when the text box the focus left can take it no more, the focus goes to the page's first tab stop that can")
{
    AppliedSheet s;
    HWND text = s.text;
    g_onFirstPageApply = [text] { EnableWindow(text, FALSE); };
    TypeKeys({VK_MENU, 'A'});
    CHECK(RunLoopUntil(s.manager, [&] { return !IsWindowEnabled(s.apply); }));
    RunManagerLoop(s.manager, 10);
    g_onFirstPageApply = nullptr;
    CHECK(GetFocus() == GetDlgItem(s.page, 1004));
}

namespace {

// A sheet whose three pages are made, in front, each page's text box empty.
struct FocusSheet {
    FocusSheet()
    {
        sheet = new TestSheet(&manager, &sheet);
        REQUIRE(sheet->Create());
        for (int page : {2, 1, 0})
            sheet->SetCurPage(page);
        SetForegroundWindow(sheet->m_hWnd);
        REQUIRE(RunLoopUntil(manager, [&] { return GetForegroundWindow() == sheet->m_hWnd; }));
        for (int page = 0; page < 3; ++page) {
            REQUIRE(Box(page));
            SetWindowTextA(Box(page), "");
        }
    }
    ~FocusSheet()
    {
        delete sheet;
        g_refusingPage = 0;
        cHook::Unhook();
    }
    FocusSheet(const FocusSheet&) = delete;
    FocusSheet& operator=(const FocusSheet&) = delete;

    HWND Box(int page) { return GetDlgItem(sheet->m_vPages.At(page)->m_hWnd, 1003); }
    HWND Tabs() { return reinterpret_cast<HWND>(SendMessageA(sheet->m_hWnd, PSM_GETTABCONTROL, 0, 0)); }
    std::string Text(int page)
    {
        char text[32] = "";
        GetWindowTextA(Box(page), text, sizeof text);
        return text;
    }
    // X typed and taken: the text box of `page` alone holds it.
    void TypeXInto(int page)
    {
        TypeKeys({'X'});
        CHECK(RunLoopUntil(manager, [&] { return Text(page) == "x"; }));
        for (int other = 0; other < 3; ++other)
            if (other != page)
                CHECK(Text(other).empty());
    }

    cWndManager manager;
    TestSheet* sheet = nullptr;
};

} // namespace

TEST_CASE("a page change leaves the focus on the page shown: its first tab stop, the tab strip that had it, or where it was when the page refuses to be left")
{
    const struct {
        const char* name;
        bool fromTabStrip;
        int refusingPage;
        std::initializer_list<WORD> keys;  // none: the program chooses page 2
        int page;
    } cases[] = {
        {"Ctrl+Tab", false, 0, {VK_CONTROL, VK_TAB}, 1},
        {"Ctrl+PageUp before the first page", false, 0, {VK_CONTROL, VK_PRIOR}, 2},
        {"a page chosen by the program", false, 0, {}, 2},
        {"Ctrl+Tab from the tab strip", true, 0, {VK_CONTROL, VK_TAB}, 1},
        {"Ctrl+Tab from a page that refuses to be left", false, 301, {VK_CONTROL, VK_TAB}, 0},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        FocusSheet f;
        g_refusingPage = c.refusingPage;
        SetFocus(c.fromTabStrip ? f.Tabs() : f.Box(0));
        if (c.keys.size() == 0)
            f.sheet->SetCurPage(c.page);
        else
            TypeKeys(c.keys);
        CHECK(RunLoopUntil(f.manager, [&] { return f.sheet->GetCurPage() == c.page; }));
        RunManagerLoop(f.manager, 5);
        CHECK(GetFocus() == (c.fromTabStrip ? f.Tabs() : f.Box(c.page)));
        if (!c.fromTabStrip)
            f.TypeXInto(c.page);
    }
}

TEST_CASE("a key for a control of a page no longer shown mends the focus and is dropped; Tab moves on from the mended focus")
{
    const struct {
        const char* name;
        std::initializer_list<WORD> keys;
        bool passes;
    } cases[] = {
        {"a letter", {'X'}, false},
        {"Space", {VK_SPACE}, false},
        {"Tab", {VK_TAB}, true},
    };
    for (const auto& c : cases) {
        CAPTURE(std::string(c.name));
        FocusSheet f;
        f.sheet->SetCurPage(1);
        RunManagerLoop(f.manager, 5);
        // The focus put on page 0's box behind the sheet's back, as a page that hides itself could.
        SetFocus(f.Box(0));
        TypeKeys(c.keys);
        RunManagerLoop(f.manager, 20);
        for (int page = 0; page < 3; ++page)
            CHECK(f.Text(page).empty());
        CHECK(GetFocus() != f.Box(0));
        CHECK((GetFocus() == f.Box(1)) == !c.passes);
        if (!c.passes)
            f.TypeXInto(1);  // the next key is the shown box's
    }
}
