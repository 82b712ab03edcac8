// cHook: the thread's keyboard hook that lets the active dialog see the keys typed into its
// controls; navigation keys arrive as WM_HOOK_KEYDOWN, other keys as WM_KEYDOWN/WM_KEYUP.
#pragma once

#include "common/HookKeys.h"

#include <windows.h>

// How the hook learns whether an IME composition is in progress in a window (kImeNoContext,
// kImeIdle or kImeComposing). Tests replace it; null restores the input-method query.
using ImeCompositionQuery = int (*)(HWND window);
void SetImeCompositionQuery(ImeCompositionQuery query);

// One per dialog, bound to its window by the property "cHook"; the hook itself is shared by
// every dialog of the thread and stays until Unhook.
class cHook {
public:
    // Gives 0 only when the hook could not be installed.
    int Attach(HWND window, int modeless);
    static void Unhook();
    // The thread's Ctrl-held flag, passed by dialogs to their controls' OnKey.
    static int IsCtrlHeld();

    HWND m_hWnd = nullptr;
    int m_bModeless = 0;

private:
    static LRESULT CALLBACK HookProc(int code, WPARAM wParam, LPARAM lParam);
};
