// The game's error box over the report log, and the fatal error-capture line.
#include "common/ErrorReports.h"

#include "base/ReportLog.h"

#include <cstdarg>

int ReportErrorBox(const char* format, ...)
{
    char line[1024];
    va_list args;
    va_start(args, format);
    int written = ReportLogVPrintfEC(line, sizeof line, format, args);
    va_end(args);
    if (!written)
        return 0;
    // The box comes after the log is closed again, so a thread that logs meanwhile never waits
    // on a box that nobody has answered yet.
    MessageBoxA(GetActiveWindow(), line, "エラー", MB_OK);
    return 1;
}

void ECLogFatal(HWND window, const char* format, ...)
{
    if (ECLogEnabled()) {
        char line[5120];
        va_list args;
        va_start(args, format);
        FormatBounded(line, sizeof line, format, args);
        va_end(args);
        ECLogWrite(line);
    }
    PostMessageA(window, WM_CLOSE, 0, 0);
}
