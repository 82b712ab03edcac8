// Holds a critical section for one scope.
#pragma once

#include <windows.h>

// Enters the given critical section on construction and leaves it on destruction, so every way out
// of the scope releases it.
class cSectionLock {
public:
    explicit cSectionLock(CRITICAL_SECTION& lock) : m_Lock(lock) { EnterCriticalSection(&m_Lock); }
    ~cSectionLock() { LeaveCriticalSection(&m_Lock); }
    cSectionLock(const cSectionLock&) = delete;
    cSectionLock& operator=(const cSectionLock&) = delete;

private:
    CRITICAL_SECTION& m_Lock;
};
