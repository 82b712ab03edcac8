// Path helpers that ask Windows: relative and absolute paths against the current folder.
#include "common/Paths.h"

#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

std::string CurrentFolder()
{
    char current[MAX_PATH];
    GetCurrentDirectoryA(sizeof current, current);
    return current;
}

} // namespace

TEST_CASE("relative and absolute paths against the current folder")
{
    TempDir dir;
    std::filesystem::create_directory("bmp");
    // Read after the TempDir is made, so that the expected paths use the folder that is current
    // during the calls.
    const std::string here = CurrentFolder();

    char path[260];
    std::snprintf(path, sizeof path, "%s\\bmp\\back.bmp", here.c_str());
    CHECK(ToRelativePath(path));
    CHECK(std::string(path) == ".\\bmp\\back.bmp");

    CHECK(ToAbsolutePath(path));
    CHECK(std::string(path) == here + "\\bmp\\back.bmp");
    // A path that is already absolute comes back unchanged.
    CHECK(ToAbsolutePath(path));
    CHECK(std::string(path) == here + "\\bmp\\back.bmp");

    // A sibling of the current folder, reached through one "..". The test does not create it: the
    // conversion works without the file.
    std::string above = here.substr(0, here.rfind('\\')) + "\\other\\x.wav";
    CHECK(ToRelativePath(above));
    CHECK(above == "..\\other\\x.wav");

    // Already relative, so it is accepted as it is, with no ".\" put in front.
    std::string relative = "wave\\a.wav";
    CHECK(ToRelativePath(relative));
    CHECK(relative == "wave\\a.wav");
}

TEST_CASE("a path on another drive has no relative form and stays as it was")
{
    TempDir dir;
    // Q, or R when the current folder is itself on Q, so the drives differ; the drive need not
    // exist.
    std::string other = (CurrentFolder()[0] == 'Q' ? "R" : "Q") + std::string(":\\bgm\\x.mid");
    std::string path = other;
    CHECK_FALSE(ToRelativePath(path));
    CHECK(path == other);
}
