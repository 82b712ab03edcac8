// Display cases that need display modes or depths Xvfb cannot give (full screen, a 16- or 8-bit
// desktop): outside a Wine virtual desktop a test file starts itself again inside one and checks
// that run's result; those cases run only there (doctest::skip(!InVirtualDesktop())).
#pragma once

#include "tests/game/platform/DisplayFixture.h"
#include "tests/support/ProgramProcess.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <regex>
#include <string>

inline bool InVirtualDesktop() { return std::getenv("KIT_VIRTUAL_DESKTOP") != nullptr; }

// Runs the cases of the test file named `stem` (FullScreenTest) inside a virtual desktop and
// checks that all nCases of them passed; a desktop that cannot be started is reported.
inline void RunInsideVirtualDesktop(const std::string& stem, int nCases)
{
    char exe[MAX_PATH];
    GetModuleFileNameA(nullptr, exe, MAX_PATH);
    const std::string out = stem + "_run.txt";
    DeleteFileA(out.c_str());
    const std::string arguments = "/desktop=kit_" + stem + ",1024x768 \"" + exe + "\" --source-file=*/" + stem +
                                  ".cpp --no-version --out=" + out;
    SetEnvironmentVariableA("KIT_VIRTUAL_DESKTOP", "1");
    ProgramProcess desktop("explorer.exe", arguments, std::nullopt);
    SetEnvironmentVariableA("KIT_VIRTUAL_DESKTOP", nullptr);
    if (!CanRunHere(desktop.Started(), "no Wine virtual desktop (explorer.exe /desktop could not be started)"))
        return;
    REQUIRE(desktop.WaitExit(100000) != -1);
    // The run inside closes its output once its summary is written, before its desktop ends.
    std::string result;
    PumpUntil([&] {
        result = FileExists(out) ? ReadTextFile(out) : "";
        return result.find("[doctest] Status:") != std::string::npos;
    }, 5000);
    INFO(result);
    CHECK(result.find("Status: SUCCESS!") != std::string::npos);
    const std::string count = std::to_string(nCases);
    CHECK(std::regex_search(result, std::regex("test cases: +" + count + " \\| +" + count + " passed")));
}
