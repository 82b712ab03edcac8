// The native side of the file-system seam: the same answers on Windows and on POSIX for every
// operation, with '\' separators and double-byte names; on Windows, how a move refused because a
// reader holds the target open is told from other failures.
#include "common/FileSystem.h"

#include "common/Paths.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// "表" is 95 5C in Shift-JIS: its trail byte is a backslash that must not split the path.
#define SJIS_HYOU "\x95\x5C"

// Exercises the native file system on real files, reached through Files() in every test.
// WriteFileBytes and ReadFileBytes set up and inspect contents independently of the operation
// being checked, and each test keeps its files in its own TempDir. Refused operations are followed
// by a look at the files involved, since a failure must leave source and target as they were.
// Names containing the Shift-JIS character with a backslash as trail byte run through the kind,
// copy, removal and stream checks.
cFileSystem& Files() { return NativeFileSystem(); }

// Adds or removes just the three write bits and leaves the other permissions alone. On Windows the
// standard library maps these bits to the read-only attribute, so the same helper serves both
// platforms.
void SetReadOnly(const char* path, bool readOnly)
{
    namespace fs = std::filesystem;
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(NativePath(path), write, readOnly ? fs::perm_options::remove : fs::perm_options::add);
}

} // namespace

TEST_CASE("kinds, read-only files, folders and removal")
{
    TempDir dir;
    CHECK(Files().Kind("none") == PathKind::Missing);
    CHECK(Files().MakeFolder("sub"));
    // Making a folder that already exists reports false, so the result tells whether this call
    // created it.
    CHECK_FALSE(Files().MakeFolder("sub"));
    // If the trail byte were taken for a separator, this would ask for a nameless entry inside a
    // folder called "\x95".
    CHECK(Files().MakeFolder("sub\\" SJIS_HYOU));
    WriteFileBytes("sub\\" SJIS_HYOU "\\a.dat", Bytes{1});
    CHECK(Files().Kind("sub") == PathKind::Folder);
    CHECK(Files().Kind("sub\\" SJIS_HYOU "\\a.dat") == PathKind::File);

    // std::filesystem takes no Shift-JIS names on Windows: the read-only file has a plain one.
    WriteFileBytes("sub\\plain.dat", Bytes{1});
    CHECK_FALSE(Files().IsReadOnly("sub\\plain.dat"));
    SetReadOnly("sub\\plain.dat", true);
    CHECK(Files().IsReadOnly("sub\\plain.dat"));
    // Windows refuses to delete a read-only file, so leaving the attribute set could get in the
    // way of clearing the folder.
    SetReadOnly("sub\\plain.dat", false);
    // A folder and a missing path both answer false, so false does not mean that a writable file
    // exists.
    CHECK_FALSE(Files().IsReadOnly("sub"));
    CHECK_FALSE(Files().IsReadOnly("none"));

    CHECK_FALSE(Files().RemoveFile("sub\\" SJIS_HYOU));  // never a folder
    CHECK(Files().Kind("sub\\" SJIS_HYOU) == PathKind::Folder);
    CHECK(Files().RemoveFile("sub\\" SJIS_HYOU "\\a.dat"));
    CHECK(Files().Kind("sub\\" SJIS_HYOU "\\a.dat") == PathKind::Missing);
    CHECK_FALSE(Files().RemoveFile("none"));
}

TEST_CASE("a move replaces a file in one step and refuses a folder")
{
    TempDir dir;
    WriteFileBytes("new.dat", Bytes{2, 2});
    // Shorter than its replacement, so a partly replaced file would show up in the comparison
    // below.
    WriteFileBytes("old.dat", Bytes{1});
    CHECK(Files().MoveReplacing("new.dat", "old.dat") == MoveResult::Moved);
    CHECK(ReadFileBytes("old.dat") == Bytes{2, 2});
    CHECK(Files().Kind("new.dat") == PathKind::Missing);

    Files().MakeFolder("box");
    WriteFileBytes("box\\inside.dat", Bytes{3});
    WriteFileBytes("new.dat", Bytes{4});
    // A folder as target must neither be replaced nor receive the file: the source stays and the
    // folder keeps its contents.
    CHECK(Files().MoveReplacing("new.dat", "box") == MoveResult::Failed);
    CHECK(ReadFileBytes("new.dat") == Bytes{4});
    CHECK(ReadFileBytes("box\\inside.dat") == Bytes{3});
    // A missing source must be noticed before the target is touched, or old.dat would be lost for
    // nothing.
    CHECK(Files().MoveReplacing("none.dat", "old.dat") == MoveResult::Failed);
    CHECK(ReadFileBytes("old.dat") == Bytes{2, 2});

    // The target need not exist, and it may lie in another folder.
    CHECK(Files().MoveReplacing("new.dat", "box\\moved.dat") == MoveResult::Moved);
    CHECK(ReadFileBytes("box\\moved.dat") == Bytes{4});
}

#ifdef _WIN32
TEST_CASE("a move onto a file that a reader holds open says so and changes neither file")
{
    TempDir dir;
    WriteFileBytes("held.dat", Bytes{1});
    WriteFileBytes("new.dat", Bytes{9});
    FILE* reader = std::fopen("held.dat", "rb");  // as the C library's readers hold a file
    REQUIRE(reader);
    // fopen opens the file without sharing delete access, so Windows refuses to replace it while
    // the stream is open.
    CHECK(Files().MoveReplacingOnce("new.dat", "held.dat") == MoveResult::HeldOpen);
    std::fclose(reader);
    CHECK(ReadFileBytes("held.dat") == Bytes{1});
    CHECK(ReadFileBytes("new.dat") == Bytes{9});
    // The same move works once the reader has closed, which shows that the open handle was the
    // only obstacle.
    CHECK(Files().MoveReplacingOnce("new.dat", "held.dat") == MoveResult::Moved);
}

TEST_CASE("access denied counts as held open only on a plain writable target")
{
    struct Case {
        const char* name;
        unsigned long error;
        unsigned long attributes;
        bool heldOpen;
    };
    // A sharing or lock violation speaks for itself, but access denied has several causes, so the
    // target's attributes decide. ARCHIVE alone gives true; READONLY or DIRECTORY gives false.
    // INVALID_FILE_ATTRIBUTES has all bits set, those two included, and gives false as well.
    // Passing both values in lets a full disk be tested without filling one.
    const Case cases[] = {
        {"sharing violation", ERROR_SHARING_VIOLATION, FILE_ATTRIBUTE_NORMAL, true},
        {"lock violation", ERROR_LOCK_VIOLATION, FILE_ATTRIBUTE_ARCHIVE, true},
        {"access denied, plain file", ERROR_ACCESS_DENIED, FILE_ATTRIBUTE_ARCHIVE, true},
        {"access denied, read-only file", ERROR_ACCESS_DENIED, FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE, false},
        {"access denied, folder", ERROR_ACCESS_DENIED, FILE_ATTRIBUTE_DIRECTORY, false},
        {"access denied, target gone", ERROR_ACCESS_DENIED, INVALID_FILE_ATTRIBUTES, false},
        {"source missing", ERROR_FILE_NOT_FOUND, FILE_ATTRIBUTE_NORMAL, false},
        {"disk full", ERROR_DISK_FULL, FILE_ATTRIBUTE_NORMAL, false},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        CHECK(IsHeldOpenFailure(c.error, c.attributes) == c.heldOpen);
    }
}
#endif

TEST_CASE("ListFiles gives folder\\name for every match and false for none")
{
    TempDir dir;
    Files().MakeFolder("plt4");
    for (const char* name : {"plt4\\a.plt4", "plt4\\b.PLT4", "plt4\\c.txt", "plt4\\d.stg4_668"})
        WriteFileBytes(name, Bytes{0});

    // An entry already in the list must survive, because ListFiles appends. The sort below starts
    // behind it, as the order in which a folder is read is not fixed.
    std::vector<std::string> list{"kept"};
    // The extension matches without regard to case, so b.PLT4 is found on POSIX too.
    CHECK(ListFiles(list, "plt4", "plt4"));
    std::sort(list.begin() + 1, list.end());
    CHECK(list == std::vector<std::string>{"kept", "plt4\\a.plt4", "plt4\\b.PLT4"});

    list.clear();
    // The extension may contain a wildcard: "stg4_*" finds d.stg4_668.
    CHECK(ListFiles(list, "plt4", "stg4_*"));
    CHECK(list == std::vector<std::string>{"plt4\\d.stg4_668"});

    list.clear();
    // A folder without a match and a missing folder give the same answer, and neither adds to the
    // list.
    CHECK_FALSE(ListFiles(list, "plt4", "bmp"));
    CHECK_FALSE(ListFiles(list, "missing", "plt4"));
    CHECK(list.empty());
}

TEST_CASE("a folder tree is copied whole, never into the destination, and removed whole")
{
    TempDir dir;
    for (const char* folder : {"default", "default\\database", "default\\" SJIS_HYOU})
        Files().MakeFolder(folder);
    WriteFileBytes("default\\System.dat", Bytes{1});
    WriteFileBytes("default\\database\\Anime.dat", Bytes{2});
    WriteFileBytes("default\\" SJIS_HYOU "\\x.bmp", Bytes{3});

    // The destination does not exist yet and is created. The contents go directly into it;
    // data\default would appear if the source folder itself were placed inside.
    CHECK(Files().CopyFolderTree("default\\", "data\\"));
    CHECK(ReadFileBytes("data\\System.dat") == Bytes{1});
    CHECK(ReadFileBytes("data\\database\\Anime.dat") == Bytes{2});
    CHECK(ReadFileBytes("data\\" SJIS_HYOU "\\x.bmp") == Bytes{3});
    CHECK(Files().Kind("data\\default") == PathKind::Missing);

    CHECK(Files().RemoveFolderTree("data\\"));
    CHECK(Files().Kind("data") == PathKind::Missing);
    CHECK(Files().Kind("default\\System.dat") == PathKind::File);

    WriteFileBytes("data", Bytes{'x'});  // a file where the copy should go
    // The file in the way is neither overwritten nor removed to make room.
    CHECK_FALSE(Files().CopyFolderTree("default\\", "data\\"));
    CHECK(ReadFileBytes("data") == Bytes{'x'});
}

TEST_CASE("streams: written, flushed to the disk and closed; missing files do not open for reading")
{
    TempDir dir;
    FILE* file = Files().OpenWrite(SJIS_HYOU ".dat");
    REQUIRE(file);
    CHECK(Files().Write(file, "abc", 3));
    // fwrite returns 0 for an empty write, and that still has to count as success.
    CHECK(Files().Write(file, "", 0));
    CHECK(Files().Flush(file));
    // Read back while the stream is still open, so the bytes can only be there because Flush
    // pushed them out, not because Close did.
    CHECK(ReadFileBytes(SJIS_HYOU ".dat") == Bytes{'a', 'b', 'c'});
    CHECK(Files().Close(file));

    FILE* again = Files().OpenRead(SJIS_HYOU ".dat");
    REQUIRE(again);
    CHECK(std::fgetc(again) == 'a');
    CHECK(Files().Close(again));
    CHECK(Files().OpenRead("none.dat") == nullptr);
    // Opening for writing does not create the missing folder.
    CHECK(Files().OpenWrite("none\\x.dat") == nullptr);
}
