// A limit on the size of the files this process writes, where the system has one.
#pragma once

#include <cstdint>

// POSIX: RLIMIT_FSIZE, with the signal that the system sends at the limit ignored, so that the
// write fails instead of ending the process. Windows has no such limit: nothing is set and
// IsReal gives false (tests then limit through cFileSystemDouble). Lifted on destruction.
class cFileSizeLimit {
public:
    explicit cFileSizeLimit(uint64_t bytes);
    ~cFileSizeLimit();
    cFileSizeLimit(const cFileSizeLimit&) = delete;
    cFileSizeLimit& operator=(const cFileSizeLimit&) = delete;

    bool IsReal() const { return m_bReal; }

private:
    bool m_bReal = false;
    uint64_t m_nPreviousSoft = 0;
    uint64_t m_nPreviousHard = 0;
    void (*m_pfnPreviousSignal)(int) = nullptr;
};
