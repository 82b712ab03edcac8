// The keyboard hook under a real window: injected keys reach the active hooked window, but not
// while a menu runs.
#include "common/Hook.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {
struct Seen {
    UINT message;
    WPARAM key;
};
// Global because a window procedure gets no pointer to the test. It outlives each window, so
// HookedWindow empties it at the end of its construction.
std::vector<Seen> g_seen;
int g_imeState = kImeIdle;

int FakeIme(HWND) { return g_imeState; }

// The focus is in the edit control, so Windows dispatches the real key messages there. What is
// recorded here are the copies the hook posts to the top-level window.
LRESULT CALLBACK RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_HOOK_KEYDOWN)
        g_seen.push_back({msg, wParam});
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// A top-level window with an edit control holding the focus, as in a dialog.
struct HookedWindow {
    HWND window = nullptr;
    HWND edit = nullptr;
    cHook hook;

    explicit HookedWindow(int modeless)
    {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "HookTestWindow";
        // The second and later windows find the class already registered. The call then fails
        // without harm, since the first registration has the same procedure and stays valid.
        RegisterClassA(&wc);
        window = CreateWindowExA(0, "HookTestWindow", "hook", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                                 nullptr, nullptr, wc.hInstance, nullptr);
        edit = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 200, 24, window, nullptr,
                               wc.hInstance, nullptr);
        // Injected input goes to the focus window of the foreground thread. Without these three
        // calls the keys could land in another window.
        SetForegroundWindow(window);
        SetActiveWindow(window);
        SetFocus(edit);
        REQUIRE(hook.Attach(window, modeless));
        // Creating and activating the window queues messages of its own. They are drained before
        // the record is cleared, so a test starts from an empty list.
        Pump();
        g_seen.clear();
    }
    ~HookedWindow()
    {
        // The window is destroyed in this body, while the hook member still exists: members are
        // destroyed only after it.
        DestroyWindow(window);
        cHook::Unhook();
    }
    void Pump()
    {
        MSG msg;
        // Injected keys arrive asynchronously and the hook's posts come after them, so one pass
        // over the queue could stop too early. Twenty rounds with 5 ms pauses wait about 100 ms.
        for (int i = 0; i < 20; ++i) {
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            Sleep(5);
        }
    }
    // Pumps after every single transition, so a Ctrl pressed here has been handled before the next
    // key is injected.
    void Type(WORD key, bool down)
    {
        INPUT input = {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
        SendInput(1, &input, sizeof input);
        Pump();
    }
    void Press(WORD key)
    {
        Type(key, true);
        Type(key, false);
    }
    int Count(UINT message, WPARAM key)
    {
        int n = 0;
        for (const Seen& s : g_seen)
            n += s.message == message && s.key == key;
        return n;
    }
};
}

TEST_CASE("an injected Down arrow reaches the window as WM_HOOK_KEYDOWN, Tab as nothing")
{
    SetImeCompositionQuery(FakeIme);
    g_imeState = kImeIdle;
    HookedWindow w(0);
    w.Press(VK_DOWN);
    CHECK(w.Count(WM_HOOK_KEYDOWN, VK_DOWN) == 1);
    CHECK(w.Count(WM_KEYDOWN, VK_DOWN) == 0);
    CHECK(w.Count(WM_KEYUP, VK_DOWN) == 1);  // key-ups of a modal dialog are posted

    // Count looks at the whole record, so it is emptied before each new key.
    g_seen.clear();
    w.Press(VK_TAB);
    CHECK(w.Count(WM_KEYDOWN, VK_TAB) == 0);
    CHECK(w.Count(WM_HOOK_KEYDOWN, VK_TAB) == 0);

    g_seen.clear();
    w.Press('A');
    CHECK(w.Count(WM_KEYDOWN, 'A') == 1);
    CHECK(w.Count(WM_KEYUP, 'A') == 1);
    char text[16] = "";
    // The text is a lower-case "a" because no Shift is held. It also shows that the Down and Tab
    // typed before left no character in the control.
    GetWindowTextA(w.edit, text, sizeof text);
    CHECK(std::string(text) == "a");  // the control still gets its key

    // During a composition the arrow belongs to the IME: a plain WM_KEYDOWN, no hook message.
    g_imeState = kImeComposing;
    g_seen.clear();
    w.Press(VK_DOWN);
    CHECK(w.Count(WM_HOOK_KEYDOWN, VK_DOWN) == 0);
    CHECK(w.Count(WM_KEYDOWN, VK_DOWN) == 1);
    g_seen.clear();
    // Enter differs from the arrow during a composition: the arrow is still posted as a plain
    // key-down, Enter is not posted at all.
    w.Press(VK_RETURN);
    CHECK(w.Count(WM_KEYDOWN, VK_RETURN) == 0);
    SetImeCompositionQuery(nullptr);
}

TEST_CASE("a modeless window hears no key while Ctrl is held, but the Ctrl key-down itself")
{
    SetImeCompositionQuery(FakeIme);
    g_imeState = kImeIdle;
    HookedWindow w(1);
    w.Type(VK_CONTROL, true);
    CHECK(cHook::IsCtrlHeld() == 1);
    w.Press('C');
    w.Type(VK_CONTROL, false);
    CHECK(cHook::IsCtrlHeld() == 0);
    // Ctrl's own key-down is decided while the flag is still clear and sets it only afterwards, so
    // it gets through. Both halves of C fall while the flag is set.
    CHECK(w.Count(WM_KEYDOWN, VK_CONTROL) == 1);
    CHECK(w.Count(WM_KEYDOWN, 'C') == 0);
    CHECK(w.Count(WM_KEYUP, 'C') == 0);
    CHECK(w.Count(WM_KEYUP, VK_CONTROL) == 1);  // the flag is clear again by then
    SetImeCompositionQuery(nullptr);
}

TEST_CASE("a window without the hook's property hears nothing")
{
    SetImeCompositionQuery(FakeIme);
    HookedWindow w(0);
    // The property is removed after Attach has succeeded, so the hook is still installed and only
    // its link to this window is missing.
    RemovePropA(w.window, "cHook");
    w.Press(VK_DOWN);
    w.Press('A');
    CHECK(g_seen.size() == 0);
    SetImeCompositionQuery(nullptr);
}

TEST_CASE("while a popup menu runs, its keys reach the menu and no copy reaches the window")
{
    SetImeCompositionQuery(FakeIme);
    g_imeState = kImeIdle;
    HookedWindow w(0);
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 101, "first");
    AppendMenuA(menu, MF_STRING, 102, "second");
    // Queued before the menu opens: its loop is the one that takes them.
    INPUT keys[6] = {};
    const WORD typed[3] = {VK_DOWN, VK_DOWN, VK_RETURN};
    // Each key fills two neighbouring entries, the press at 2i and the release at 2i + 1: the
    // second Down takes entries 2 and 3.
    for (int i = 0; i < 3; ++i) {
        keys[2 * i].type = keys[2 * i + 1].type = INPUT_KEYBOARD;
        keys[2 * i].ki.wVk = keys[2 * i + 1].ki.wVk = typed[i];
        keys[2 * i + 1].ki.dwFlags = KEYEVENTF_KEYUP;
    }
    REQUIRE(SendInput(6, keys, sizeof(INPUT)) == 6);
    // This call runs its own message loop and returns only when the menu has closed. TPM_RETURNCMD
    // makes it return the chosen id instead of sending a command to the window.
    const int chosen = TrackPopupMenu(menu, TPM_RETURNCMD | TPM_NONOTIFY, 120, 120, 0, w.window, nullptr);
    DestroyMenu(menu);
    // Copies posted during the menu would still be waiting in the queue, so they get time to
    // arrive before the counts are checked.
    w.Pump();
    // The first Down selects 101, the second 102, and Enter takes it. A lost Down would have given
    // 101.
    CHECK(chosen == 102);
    CHECK(w.Count(WM_HOOK_KEYDOWN, VK_DOWN) == 0);
    CHECK(w.Count(WM_KEYUP, VK_DOWN) == 0);
    CHECK(w.Count(WM_KEYDOWN, VK_RETURN) == 0);

    // Once the menu is gone, the window hears the keys again.
    g_seen.clear();
    w.Press(VK_DOWN);
    CHECK(w.Count(WM_HOOK_KEYDOWN, VK_DOWN) == 1);
    SetImeCompositionQuery(nullptr);
}
