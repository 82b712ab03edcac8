// The keyboard hook: forwarding the keys of a dialog's controls to the dialog.
#include "common/Hook.h"

#include "common/MessageBoxes.h"

#include <imm.h>

namespace {
const char kHookProperty[] = "cHook";
HHOOK g_hHook = nullptr;
HHOOK g_hHook2 = nullptr;  // never installed; cleared with the other
bool g_bCtrlHeld = false;

int QueryImm(HWND window)
{
    HIMC context = ImmGetContext(window);
    if (!context)
        return kImeNoContext;
    LONG length = ImmGetCompositionStringA(context, GCS_COMPSTR, nullptr, 0);
    ImmReleaseContext(window, context);
    return length > 0 ? kImeComposing : kImeIdle;
}

ImeCompositionQuery g_imeQuery = QueryImm;

// While a menu of the thread runs its modal loop, the keys are the menu's. A copy posted to the
// active window would act there besides: the arrows that walk the menu would move or scroll the
// window's own controls under it, and the Enter that chooses an item would reach a dialog as OK.
bool InMenuLoop()
{
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE));
}
}

void SetImeCompositionQuery(ImeCompositionQuery query) { g_imeQuery = query ? query : QueryImm; }

int cHook::Attach(HWND window, int modeless)
{
    m_hWnd = window;
    m_bModeless = modeless;
    SetPropA(window, kHookProperty, this);
    if (!g_hHook)
        g_hHook = SetWindowsHookExA(WH_KEYBOARD, HookProc, nullptr, GetCurrentThreadId());
    return g_hHook ? 1 : 0;
}

void cHook::Unhook()
{
    if (g_hHook)
        UnhookWindowsHookEx(g_hHook);
    if (g_hHook2)
        UnhookWindowsHookEx(g_hHook2);
    g_hHook = g_hHook2 = nullptr;
}

int cHook::IsCtrlHeld() { return g_bCtrlHeld ? 1 : 0; }

LRESULT CALLBACK cHook::HookProc(int code, WPARAM wParam, LPARAM lParam)
{
    HWND active = GetActiveWindow();
    auto* hook = active ? static_cast<cHook*>(GetPropA(active, kHookProperty)) : nullptr;
    if (code >= 0 && code != HC_NOREMOVE && hook && hook->m_hWnd == active) {
        auto ime = [active]() {
            int state = g_imeQuery(active);
            if (state == kImeNoContext)
                DebugErrorBoxF("Err ImmGetContext");
            return state;
        };
        // Decided even in a menu, so that the Ctrl-held flag follows the key.
        std::vector<HookPost> posts =
            DecideHookPosts(unsigned(wParam), unsigned(lParam), !hook->m_bModeless, g_bCtrlHeld, ime);
        if (InMenuLoop())
            posts.clear();
        for (HookPost post : posts) {
            UINT message = post == HookPost::HookKeyDown ? WM_HOOK_KEYDOWN
                           : post == HookPost::KeyUp     ? WM_KEYUP
                                                         : WM_KEYDOWN;
            PostMessageA(active, message, wParam, lParam);
        }
    }
    return CallNextHookEx(g_hHook, code, wParam, lParam);
}
