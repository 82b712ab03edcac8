// Project layout: the path table's named positions and pairs, the default stage lookup and
// folder creation.
#include "records/ProjectPaths.h"

#include "common/FileSystem.h"
#include "common/Paths.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <string>

namespace {

// Ties the project's path table to fixed numbers and texts, then uses it on a real folder. The
// first two tests only read the tables: positions must keep their numbers, and each data entry
// must be followed by its default twin. The other two work in a temporary folder, where the
// project folders are created first and the numbered default stage is looked up in them.
bool IsFolder(const char* path) { return FileSystem().Kind(path) == PathKind::Folder; }

} // namespace

TEST_CASE("named positions keep the numbers files and other programs rely on")
{
    struct Case {
        ProjectPath position;
        int number;
        const char* path;
    };
    // The numbers are written out on purpose: inserting a path in the middle of the table would
    // shift those behind it and fail here.
    const Case cases[] = {
        {kPathDataFolder, 0, "data\\"},
        {kPathShippedFolder, 1, "default\\"},
        {kPathStageBackupFolder, 3, "data\\work\\"},
        {kPathEditConfig, 4, "e_data\\EditConfig.dat"},
        {kPathDefaultStage, 11, "data\\stg4\\Default.stg4_***"},
        {kPathAnimeSetDatabase, 15, "data\\database\\AnimeSet.dat"},
        {kPathBgmDatabase, 33, "data\\database\\Bgm.dat"},
        {kPathSystem, 35, "data\\System.dat"},
        {kPathStageSelectStem, 37, "data\\stg4\\c"},
        {kPathKeyConfig, 45, "user_data\\KeyConfig.dat"},
        {kPathBoot, 46, "user_data\\Boot.dat"},
    };
    for (const Case& c : cases) {
        CAPTURE(c.number);
        CHECK(static_cast<int>(c.position) == c.number);
        CHECK(std::string(ProjectPaths[c.position]) == c.path);
    }
    CHECK(ProjectPaths.Size() == 47);
    CHECK(std::string(ExtensionNames[kExtStage]) == "stg4");
    CHECK(std::string(ExtensionNames[kExtRanking]) == "rkg");
    CHECK(std::string(InvincibleEffectNames[9]) == "4色");
    // The entry behind the last name is an empty text, not a null pointer.
    CHECK(std::string(InvincibleEffectNames[10]).empty());
}

TEST_CASE("every default entry mirrors the data entry before it")
{
    // Entries alternate between data and default, so the step is 2 and the twin stands at i + 1:
    // "data\System.dat" at 35 has "default\System.dat" at 36.
    for (int i = kPathPrjOption; i <= kPathSystem; i += 2) {
        CAPTURE(i);
        const std::string data = ProjectPaths[static_cast<ProjectPath>(i)];
        const std::string copy = ProjectPaths[static_cast<ProjectPath>(i + 1)];
        // Must hold before the next line, which drops the first 5 characters as the "data\"
        // prefix.
        REQUIRE(data.rfind("data\\", 0) == 0);
        CHECK(copy == "default\\" + data.substr(5));
    }
}

TEST_CASE("the default stage entry yields Default.stg4_999 down to _000")
{
    TempDir dir;
    CreateProjectFolders(false);
    const char* entry = ProjectPaths[kPathDefaultStage];
    char out[260];
    CHECK_FALSE(FindLastNumberedFile(out, entry, ExtensionNames[kExtStage]));
    // 000 is the last number of the search, so it shows that the range includes its end.
    WriteFileBytes("data\\stg4\\Default.stg4_000", Bytes{0});
    CHECK(FindLastNumberedFile(out, entry, ExtensionNames[kExtStage]));
    CHECK(std::string(out) == "data\\stg4\\Default.stg4_000");
    // With 000 still there, 668 must win, because the highest number is taken.
    WriteFileBytes("data\\stg4\\Default.stg4_668", Bytes{0});
    CHECK(FindLastNumberedFile(out, entry, ExtensionNames[kExtStage]));
    CHECK(std::string(out) == "data\\stg4\\Default.stg4_668");
}

TEST_CASE("folder creation makes every folder and passes over existing ones")
{
    TempDir dir;
    CreateProjectFolders(false);
    CHECK_FALSE(IsFolder("e_data"));
    // The list ends with a null pointer.
    for (const char* const* folder = ProjectFolders; *folder; ++folder) {
        CAPTURE(*folder);
        CHECK(IsFolder(*folder));
    }
    WriteFileBytes("e_bmp", Bytes{0});   // a file in the way is passed over silently
    // This second call meets folders that exist and a file in the place of one, and must still
    // create the editor's folders.
    CreateProjectFolders(true);
    CHECK(IsFolder("e_data"));
    CHECK_FALSE(IsFolder("e_bmp"));
    CHECK(IsFolder("data\\stg4\\old_ver"));
}
