// Reporting of a bad index into a checked container.
#include "base/CheckedAccess.h"

#include "base/ReportLog.h"

#include <cstdio>

namespace {
CloseRequestFn g_closeRequest = nullptr;
}

void SetCloseRequestHandler(CloseRequestFn handler) { g_closeRequest = handler; }

void ReportBadIndex(char kind, int index, int count, int elementSize)
{
    char text[64];
    // Three ints of at most 11 characters each give at most 48 characters, so the line fits. Index
    // 7 of 3 four-byte elements reads "err V[7] ( 3 , 4 )".
    std::snprintf(text, sizeof text, "err %c[%d] ( %d , %d )", kind, index, count, elementSize);
    ECLogWrite(text);
    ReportLogPrintf("%s", text);
    if (g_closeRequest)
        g_closeRequest();
}
