/*
 * Resolves the log path against the current folder before opening the log; the version line and
 * system report follow only once it is open.
 */
#include "common/ProgramStart.h"

#include "base/ReportLog.h"
#include "common/Paths.h"
#include "common/SystemInfo.h"

#include <cstdio>

bool OpenProgramReportLog(const char* path, unsigned version)
{
    char absolute[kMaxPath];
    std::snprintf(absolute, sizeof absolute, "%s", path);
    if (!ToAbsolutePath(absolute) || !ReportLogInit(absolute))
        return false;
    ReportLogPrintf("App : ver %u", version);
    SystemInfoDump();
    return true;
}
