// The request seam: SendMessage to the main window unless a test installed its own sender.
#include "game/stage/MainWindowRequests.h"

#include "base/ReportLog.h"
#include "common/WndClass.h"

#include <windows.h>

namespace {

// How long a game thread waits for a sound or music request. Those are sent and forgotten, and
// the main thread can hang in a device open (a MIDI device that never answers): the frame loop
// then goes on instead of freezing with it.
constexpr UINT kPlayRequestWaitMs = 2000;

const char* PlayRequestName(unsigned message)
{
    switch (message) {
    case UM_PLAYSOUND:
        return "効果音";
    case UM_PLAYBGM:
        return "BGM";
    default:
        return nullptr;
    }
}

intptr_t SendPlayRequest(HWND window, const char* name, unsigned message, uintptr_t wParam, intptr_t lParam)
{
    DWORD_PTR result = 0;
    if (SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL | SMTO_ABORTIFHUNG, kPlayRequestWaitMs,
                            &result))
        return intptr_t(result);
    ReportLogPrintf("%sの再生要求（スロット%u, %d）が%ums以内に終わらないため、待たずに続けます。", name,
                    unsigned(wParam), int(lParam), kPlayRequestWaitMs);
    return 0;
}

intptr_t SendToMainWindow(unsigned message, uintptr_t wParam, intptr_t lParam)
{
    HWND window = g_hMainWnd;
    if (!window)
        return 0;
    if (const char* name = PlayRequestName(message))
        return SendPlayRequest(window, name, message, wParam, lParam);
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
