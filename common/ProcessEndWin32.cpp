// The Windows side of the process end: the process terminates itself, running no release, no
// static destructor and no library's detach (a thread left running may hold the loader's lock).
#include "common/ProcessEnd.h"

#include <windows.h>

void EndProcessNow(unsigned exitCode)
{
    TerminateProcess(GetCurrentProcess(), exitCode);
    for (;;)
        Sleep(INFINITE);
}
