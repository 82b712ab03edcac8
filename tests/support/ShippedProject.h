// The shipped sample project (project/ of the source tree) as a test under Wine reaches it,
// copies of it into a test's own folder, and its sample stage as a program shows it. Windows
// builds only.
#pragma once

#include "tests/support/ProgramProcess.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// The project folder; the test fails when the run names no source tree (KIT_SOURCE_DIR).
inline std::filesystem::path ShippedProjectFolder()
{
    const char* source = std::getenv("KIT_SOURCE_DIR");
    REQUIRE(source);
    return std::filesystem::path(WindowsPath(source)) / "project";
}

// Copies the project into the current folder; withData: data\ filled from default\ as well, as
// the editor's first start makes it (without: the editor offers to make it).
inline void CopyShippedProject(bool withData)
{
    namespace fs = std::filesystem;
    const auto options = fs::copy_options::recursive | fs::copy_options::overwrite_existing;
    fs::copy(ShippedProjectFolder(), ".", options);
    if (withData)
        fs::copy("default", "data", options);
}

// A sample stage's ground fills the bottom rows at the hero's start in tiles of 32 dots, under
// an empty sky: the window shows it once the stage is drawn.
struct StageView {
    COLORREF ground = 0, sky = 0;
    bool Shown(HWND window)
    {
        ground = ScreenPixel(window, 16, 470);
        sky = ScreenPixel(window, 600, 200);
        return ground == ScreenPixel(window, 80, 470) && ground != sky;
    }
};
