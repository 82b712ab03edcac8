// Message boxes over MessageBox or the game's full-screen box.
#include "common/MessageBoxes.h"

#include "base/ReportLog.h"
#include "common/WndClass.h"

#include <cstdarg>

namespace {
// Routes the message boxes through MesBox, which uses the installed full-screen function if there
// is one and MessageBoxA otherwise. The formatted variants pass their arguments to VErrorBox,
// which builds the text in a bounded stack buffer before showing it. This pointer is the state
// they share, read anew at each box.
FullScreenMesBoxFn g_fullScreenMesBox = nullptr;

int VErrorBox(HWND owner, bool useOwner, const char* format, va_list args)
{
    char text[kMessageBufferSize];
    FormatBounded(text, sizeof text, format, args);
    // A separate flag is needed because null is a valid owner: ErrorBoxOnF with null shows an
    // unowned box, while useOwner false picks the active window.
    return useOwner ? MesBox(owner, text, "エラー", MB_OK) : ErrorBox(text);
}
}

void SetFullScreenMesBox(FullScreenMesBoxFn fn) { g_fullScreenMesBox = fn; }

int MesBox(HWND owner, const char* text, const char* caption, UINT type)
{
    // The full-screen function takes no owner, so owner has no effect on this path.
    if (g_fullScreenMesBox)
        return g_fullScreenMesBox(text, caption, type);
    return MessageBoxA(owner, text, caption, type);
}

int MesBoxActive(const char* text, const char* caption, UINT type)
{
    // GetActiveWindow looks at the calling thread's windows and gives null if none is active; the
    // box then has no owner.
    return MesBox(GetActiveWindow(), text, caption, type);
}

int ErrorBox(const char* text) { return MesBoxActive(text, "エラー", MB_OK); }

int ErrorBoxF(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = VErrorBox(nullptr, false, format, args);
    va_end(args);
    return result;
}

int ErrorBoxOnF(HWND owner, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = VErrorBox(owner, true, format, args);
    va_end(args);
    return result;
}

int DebugErrorBoxF(const char* format, ...)
{
    // 0 is not the id of a button, so it differs from the IDOK of an answered box.
    if (!ECLogEnabled())
        return 0;
    va_list args;
    va_start(args, format);
    int result = VErrorBox(nullptr, false, format, args);
    va_end(args);
    return result;
}

void OutOfMemory()
{
    ErrorBox("メモリが不足しています！");
    // Runs after the box is dismissed, and then returns to the caller, which still has to cope
    // with the failed allocation.
    RequestMainWindowClose();
}

uint64_t GetAvailMemory()
{
    MEMORYSTATUSEX status;
    // GlobalMemoryStatusEx fails unless dwLength holds the structure's size; a failure is reported
    // as 0 bytes.
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return 0;
    return status.ullAvailPhys;
}
