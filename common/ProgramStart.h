// What both programs do first: keep a second copy of themselves out through a named mutex, and open
// their report log with the version line and the system report.
#pragma once

#include <windows.h>

// The mutex, held for the whole run; AnotherRuns when a program holding the same name was first.
class cSingleInstance {
public:
    explicit cSingleInstance(const char* name)
        : m_hMutex(CreateMutexA(nullptr, FALSE, name)), m_bOther(GetLastError() == ERROR_ALREADY_EXISTS)
    {
    }
    ~cSingleInstance()
    {
        if (m_hMutex)
            CloseHandle(m_hMutex);
    }
    cSingleInstance(const cSingleInstance&) = delete;
    cSingleInstance& operator=(const cSingleInstance&) = delete;
    bool AnotherRuns() const { return m_bOther; }

private:
    HANDLE m_hMutex;
    bool m_bOther;
};

// Opens the report log at `path` (relative to the working folder), writes "App : ver <version>"
// and the system report. False when the log cannot be opened.
bool OpenProgramReportLog(const char* path, unsigned version);
