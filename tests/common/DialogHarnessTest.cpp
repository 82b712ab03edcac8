// The dialog harness itself: a dialog that does not open fails the test that ran it, even one that
// ignores the result, and the failure tells what the process knows of its desktop.
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("the windowing state gives the error, the window station and a desktop that still has its window")
{
    const std::string state = WindowingState(ERROR_RESOURCE_NAME_NOT_FOUND);
    INFO(state);
    CHECK(state.find("GetLastError 1814;") != std::string::npos);
    CHECK(state.find("window station WinSta0,") != std::string::npos);
    CHECK(state.find("desktop Default,") != std::string::npos);
    CHECK(state.find("(gone)") == std::string::npos);
}

// The one expected failure is the harness's own report of the dialog that did not open.
TEST_CASE("a modal dialog without a template fails the test that ran it" * doctest::expected_failures(1))
{
    BindingTestPage missing(0x7FF0, nullptr, nullptr);
    bool driven = false;
    RunModal(missing, [&](DialogDriver&) { driven = true; });
    CHECK_FALSE(driven);
}
