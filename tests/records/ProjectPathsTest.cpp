// Project layout: the path table's pairs, the default stage lookup and folder creation.
#include "records/ProjectPaths.h"

#include "common/Paths.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <string>

namespace {

// The project writes '\'; the host build's folders use '/'.
bool IsFolder(std::string path)
{
#ifndef _WIN32
    for (char& c : path)
        if (c == '\\')
            c = '/';
#endif
    return std::filesystem::is_directory(path);
}

} // namespace

TEST_CASE("every default entry mirrors the data entry before it")
{
    for (int i = 6; i <= 36; i += 2) {
        CAPTURE(i);
        std::string data = ProjectPaths[i - 1];
        std::string copy = ProjectPaths[i];
        REQUIRE(data.rfind("data\\", 0) == 0);
        CHECK(copy == "default\\" + data.substr(5));
    }
    CHECK(std::string(ProjectPaths[0]) == "data\\");
    CHECK(std::string(ProjectPaths[1]) == "default\\");
    CHECK(std::string(ProjectPaths[4]) == "e_data\\EditConfig.dat");
    CHECK(std::string(ProjectPaths[37]) == "data\\stg4\\c");
    CHECK(std::string(ProjectPaths[46]) == "user_data\\Boot.dat");
    CHECK(std::string(ExtensionNames[1]) == "stg4");
    CHECK(std::string(InvincibleEffectNames[9]) == "4色");
    CHECK(std::string(InvincibleEffectNames[10]).empty());
}

#ifdef _WIN32
// Only Windows reads '\' as a separator, so the probe of the real entry runs there.
TEST_CASE("the default stage entry yields Default.stg4_999 down to _000")
{
    TempDir dir;
    CreateProjectFolders(false);
    char out[260];
    CHECK_FALSE(FindLastNumberedFile(out, ProjectPaths[11], ExtensionNames[1]));
    WriteFileBytes("data\\stg4\\Default.stg4_000", Bytes{0});
    CHECK(FindLastNumberedFile(out, ProjectPaths[11], ExtensionNames[1]));
    CHECK(std::string(out) == "data\\stg4\\Default.stg4_000");
    WriteFileBytes("data\\stg4\\Default.stg4_668", Bytes{0});
    CHECK(FindLastNumberedFile(out, ProjectPaths[11], ExtensionNames[1]));
    CHECK(std::string(out) == "data\\stg4\\Default.stg4_668");
}
#endif

TEST_CASE("folder creation makes every folder and passes over existing ones")
{
    TempDir dir;
    CreateProjectFolders(false);
    CHECK_FALSE(IsFolder("e_data"));
    for (const char* const* folder = ProjectFolders; *folder; ++folder) {
        CAPTURE(*folder);
        CHECK(IsFolder(*folder));
    }
    WriteFileBytes("e_bmp", Bytes{0});   // a file in the way is passed over silently
    CreateProjectFolders(true);
    CHECK(IsFolder("e_data"));
    CHECK_FALSE(IsFolder("e_bmp"));
    CHECK(IsFolder("data\\stg4\\old_ver"));
}
