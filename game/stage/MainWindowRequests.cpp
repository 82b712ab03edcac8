// The request seam: SendMessage to the main window unless a test installed its own sender.
#include "game/stage/MainWindowRequests.h"

#include "common/WndClass.h"

#include <windows.h>

namespace {

intptr_t SendToMainWindow(unsigned message, uintptr_t wParam, intptr_t lParam)
{
    HWND window = g_hMainWnd;
    if (!window)
        return 0;
    return SendMessage(window, message, wParam, lParam);
}

RequestSender g_fnSender = nullptr;

} // namespace

void SetRequestSender(RequestSender sender)
{
    g_fnSender = sender;
}

intptr_t SendMainWindowRequest(unsigned message, uintptr_t wParam, intptr_t lParam)
{
    return (g_fnSender ? g_fnSender : SendToMainWindow)(message, wParam, lParam);
}

void PostMainWindowClose()
{
    if (g_hMainWnd)
        PostMessageA(g_hMainWnd, WM_CLOSE, 0, 0);
}
