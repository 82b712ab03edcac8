// The test program of EndLineTest.sh: each case ends as a test program can end, one case a run
// (--test-case), with the runner's real main. A run whose filter matches no case is a case too.
#include <doctest/doctest.h>

#include <cstdio>
#include <cstdlib>

TEST_CASE("passes")
{
    CHECK(1 + 1 == 2);
}

TEST_CASE("fails")
{
    CHECK(1 + 1 == 3);
}

// As a process end inside the code under test does: the program is gone with status 0, its later
// cases never run.
TEST_CASE("ends early")
{
    std::puts("a line before the end");
    std::_Exit(0);
}

TEST_CASE("crashes")
{
    std::puts("a line before the crash");
    std::abort();
}

TEST_CASE("skips")
{
    MESSAGE("skipped: no such device here");
}

TEST_CASE("skips and then ends early")
{
    MESSAGE("skipped: no such device here");
    std::_Exit(0);
}

TEST_CASE("skips and then fails")
{
    MESSAGE("skipped: no such device here");
    CHECK(1 + 1 == 3);
}

// A Windows test program ends itself after its end line (TerminateProcess in the runner's main): no
// exit handler runs there, so these two ends come only on the host.
#ifndef _WIN32
// As a sanitizer's report at the program's exit comes after everything main printed.
TEST_CASE("prints after its end")
{
    std::atexit([] { std::puts("a report at the exit"); });
}

// As an exit handler or a static object's destructor that ends the process with a status of its
// own: nothing is printed after the passing end line.
TEST_CASE("ends with status 1 after its end")
{
    std::atexit([] { std::_Exit(1); });
}
#endif
