// The POSIX side of the process end, for the host build: _Exit runs no release and no handler.
#include "common/ProcessEnd.h"

#include <cstdlib>

void EndProcessNow(unsigned exitCode)
{
    std::_Exit(static_cast<int>(exitCode));
}
