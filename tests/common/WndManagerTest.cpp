// The window manager: accelerators of the current window only, showing and enabling all.
#include "common/WndClass.h"
#include "common/WndManager.h"

#include <doctest/doctest.h>

#include <vector>

namespace {
// Opens real windows, registers them with a cWndManager and feeds it hand-made F5 key messages, so
// no keyboard input is needed. PreTranslate turns a matching key into a WM_COMMAND, which
// OnCommand records in m_vCommands for the tests to compare. Which window is active and which
// control has the focus decide the outcome, so both are set before each message is built.
class CommandWindow : public WND_CLASS {
public:
    int DlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        return ProcStep(hwnd, msg, wParam, lParam);
    }
    // Records accelerator commands only (not the edit control's notifications).
    void OnCommand(WPARAM wParam, LPARAM) override
    {
        if (HIWORD(wParam) == 1)
            m_vCommands.push_back(LOWORD(wParam));
    }

    void Open(int x)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = CommonWndProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "WndManagerTest";
        RegisterClassA(&wc);
        Init(0, nullptr, nullptr);
        CreateWindowExA(0, "WndManagerTest", "w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, 50, 200, 150, nullptr,
                        nullptr, wc.hInstance, this);
        // The edit control needs m_hWnd as its parent, so it can only be made after the main
        // window exists.
        m_hEdit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 5, 5, 100, 20, m_hWnd, nullptr,
                                  wc.hInstance, nullptr);
    }
    ~CommandWindow() override
    {
        // Destroying the window here, while the derived part of the object is still alive, lets
        // its last messages reach the overrides. A test that has destroyed it already leaves
        // m_hWnd null.
        if (m_hWnd)
            DestroyWindow(m_hWnd);
    }

    HWND m_hEdit = nullptr;
    std::vector<int> m_vCommands;
};

MSG F5Down(HWND target)
{
    MSG msg = {};
    msg.hwnd = target;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_F5;
    // A WM_KEYDOWN carries the repeat count, here 1, in the low word and the scan code from bit 16
    // up.
    msg.lParam = 1 | (0x3F << 16);
    return msg;
}

void Activate(HWND window)
{
    SetForegroundWindow(window);
    SetActiveWindow(window);
}
}

TEST_CASE("an accelerator acts only for the active window")
{
    cWndManager manager;
    CommandWindow a, b;
    a.Open(50);
    b.Open(300);
    manager.AddWindow(&a);
    manager.AddWindow(&b);
    a.AddAccelerator(a.m_hWnd, 200);
    // Both windows register the same code, so only the active window can decide who gets command
    // 500.
    CHECK(b.AddAccelerator(b.m_hWnd, 200) == 1);

    Activate(b.m_hWnd);
    MSG msg = F5Down(b.m_hWnd);
    CHECK(manager.PreTranslate(&msg));
    CHECK(a.m_vCommands.empty());
    CHECK(b.m_vCommands == std::vector<int>{500});

    Activate(a.m_hWnd);
    msg = F5Down(a.m_hWnd);
    CHECK(manager.PreTranslate(&msg));
    CHECK(a.m_vCommands == std::vector<int>{500});
    CHECK(b.m_vCommands.size() == 1);

    // An inactive window's table never translates, even for a message addressed to it.
    manager.RemoveWindow(&a);
    // Window a is still active but no longer registered; b is registered but inactive. Neither may
    // act, so b's count stays at 1.
    msg = F5Down(b.m_hWnd);
    manager.PreTranslate(&msg);
    CHECK(b.m_vCommands.size() == 1);
}

TEST_CASE("an accelerator aimed at a control acts only while that control has the focus")
{
    cWndManager manager;
    CommandWindow a;
    a.Open(50);
    manager.AddWindow(&a);
    a.AddAccelerator(a.m_hEdit, 200);
    Activate(a.m_hWnd);
    // The window is active but the focus is on the window itself, not on the edit control, so the
    // key must produce nothing.
    SetFocus(a.m_hWnd);
    MSG msg = F5Down(a.m_hWnd);
    manager.PreTranslate(&msg);
    CHECK(a.m_vCommands.empty());
    SetFocus(a.m_hEdit);
    msg = F5Down(a.m_hEdit);
    CHECK(manager.PreTranslate(&msg));
    CHECK(a.m_vCommands == std::vector<int>{500});
}

TEST_CASE("ShowAll and EnableAll reach every registered window")
{
    cWndManager manager;
    CommandWindow a, b;
    a.Open(50);
    b.Open(300);
    manager.AddWindow(&a);
    manager.AddWindow(&b);
    manager.EnableAll(0);
    CHECK_FALSE(IsWindowEnabled(a.m_hWnd));
    CHECK_FALSE(IsWindowEnabled(b.m_hWnd));
    manager.EnableAll(1);
    CHECK(IsWindowEnabled(b.m_hWnd));
    manager.ShowAll(0);
    CHECK_FALSE(IsWindowVisible(a.m_hWnd));
    manager.ShowAll(1);
    CHECK(IsWindowVisible(a.m_hWnd));
    CHECK(manager.RemoveWindow(&a));
    // The result tells whether the window was registered, so a second removal fails.
    CHECK_FALSE(manager.RemoveWindow(&a));
}
