// Entry point of every test executable.
#define DOCTEST_CONFIG_IMPLEMENT
#include <doctest/doctest.h>

#include <cstdio>
#include <iostream>

#ifdef _WIN32
#include <windows.h>
#endif

int main(int argc, char** argv)
{
    // Unbuffered, so a program that ends early (a crash, a kill, an exit inside the code under
    // test) still shows everything it printed up to there.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    doctest::Context context(argc, argv);
    const int result = context.run();
    std::cout.flush();
    std::fflush(nullptr);
#ifdef _WIN32
    // Returning from main would run the host side's exit handlers under Wine (the OpenGL driver
    // joins its threads there) after the Wine server already counts the process as ended; the
    // server kills a process that is still there half a second later, as a loaded machine makes
    // it, and the run then ends by SIGKILL (status 137) after a passing summary. Ending the
    // process itself leaves the host side at once, with the tests' result as its exit code.
    TerminateProcess(GetCurrentProcess(), UINT(result));
#endif
    return result;
}
