// The file size limit of the host: RLIMIT_FSIZE.
#include "tests/support/FileSizeLimit.h"

#include <sys/resource.h>

#include <csignal>

// Lowers the soft RLIMIT_FSIZE and ignores SIGXFSZ, saving the earlier values for the destructor
// to put back; when either limit call fails, nothing changes and IsReal stays false.
cFileSizeLimit::cFileSizeLimit(uint64_t bytes)
{
    rlimit previous;
    if (getrlimit(RLIMIT_FSIZE, &previous) != 0)
        return;
    rlimit limit = previous;
    // The hard limit stays, since an unprivileged process could not raise it again.
    limit.rlim_cur = bytes;
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    m_bReal = true;
    m_nPreviousSoft = previous.rlim_cur;
    m_nPreviousHard = previous.rlim_max;
    m_pfnPreviousSignal = std::signal(SIGXFSZ, SIG_IGN);
}

cFileSizeLimit::~cFileSizeLimit()
{
    if (!m_bReal)
        return;
    rlimit previous;
    previous.rlim_cur = m_nPreviousSoft;
    previous.rlim_max = m_nPreviousHard;
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, m_pfnPreviousSignal);
}
