// Safe saves: the temporary file's name, every way a save can fail (each leaving the old file
// and nothing else changed), a save stopped at any single step, and sets saved as one unit.
#include "records/SafeSave.h"

#include "base/ReportLog.h"
#include "common/FileSystem.h"
#include "records/Database.h"
#include "records/SerialRecord.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/FileSystemDouble.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <numeric>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Saves small records and sets of ten databases while a file system double makes the disk full,
// locks a folder, holds a target open or stops at a chosen step. After each fault the tests
// compare the folder with a snapshot, load the target again and read the report log. A save writes
// a temporary file beside its target and then moves it over, so the target must hold either the
// old or the new contents whole. The double acts while it is in scope, which is why many tests put
// it in a block of its own and check after the block.
#define SJIS_HYOU "\x95\x5C"  // 表: its trail byte is a backslash

// A record whose file takes several writes: three values and a text.
class cNoteRecord : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    // The text's length is stored as one of the values, so files of different texts differ in the
    // value part too.
    explicit cNoteRecord(const std::string& text = "")
    {
        RegisterFields(g_nDataVersion);
        m_strText = text;
        m_nValues[1] = static_cast<int32_t>(text.size());
    }
    void RegisterFields(uint32_t) override
    {
        // The fields may be registered more than once on the same record, and without clearing
        // they would pile up.
        ClearFields();
        RegisterInt32(m_nValues, 3);
        RegisterString(&m_strText);
    }

    int32_t m_nValues[3] = {};
    std::string m_strText;
};

// The sizes matter: 3000 bytes pass the limits of 64, 200 and 1024 bytes used below, so those
// saves break off in the middle of the new file.
const std::string kOldText(100, 'o');
const std::string kNewText(3000, 'n');

// The files and folders below a folder: relative name → bytes ("<folder>" for a folder).
using Tree = std::map<std::string, std::string>;

Tree Snapshot(const std::string& folder)
{
    // Two snapshots are equal only if names, folders and file bytes all agree, so a stray
    // temporary file shows as well as a changed one.
    Tree tree;
    const fs::path root = NativePath(folder.c_str());
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string name = fs::relative(entry.path(), root).generic_string();
        if (entry.is_directory()) {
            tree[name] = "<folder>";
            continue;
        }
        const Bytes bytes = ReadFileBytes(entry.path().string());
        tree[name] = std::string(bytes.begin(), bytes.end());
    }
    return tree;
}

// What a path holds: the text of the note it loads, or "<unreadable>".
std::string LoadedText(const char* path)
{
    cNoteRecord note;
    return note.Load(path) ? note.m_strText : std::string("<unreadable>");
}

std::string ReportLog() { return ReadTextFile("report.txt"); }

// A project-like folder p\ with the old note saved in it, and the report log beside it.
struct SaveFixture {
    TempDir dir;
    const std::string target = "p\\note.dat";
    SaveFixture()
    {
        // The log lies outside p\, so a reported failure does not change the snapshots of that
        // folder.
        ReportLogInit("report.txt");
        FileSystem().MakeFolder("p");
        REQUIRE(cNoteRecord(kOldText).Save(target.c_str()));
    }
    // Runs before the temporary folder, a member, is removed, so the log no longer uses a file in
    // it.
    ~SaveFixture() { ReportLogInit(nullptr); }
};

void MakeReadOnly(const std::string& path, bool readOnly)
{
    // Takes or gives the write permission of owner, group and others together, since any one left
    // could still allow writing.
    const auto write = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    fs::permissions(NativePath(path.c_str()), write, readOnly ? fs::perm_options::remove : fs::perm_options::add);
}

// A path of exactly `length` bytes inside p\, through folders that exist.
std::string PathOfLength(size_t length)
{
    std::string path = "p";
    // Adds folders of 51 bytes, separator included, until at most 60 bytes are left for the file
    // name. For 400 the path grows from 1 to 358, then a separator and 41 letters complete it. The
    // length must be at least 3, or no name fits.
    while (path.size() + 1 + 60 < length) {
        path += "\\" + std::string(50, 'f');
        FileSystem().MakeFolder(path.c_str());
    }
    path += "\\";
    path += std::string(length - path.size(), 'n');
    return path;
}

} // namespace

TEST_CASE("the temporary file is named like its file but for the last character")
{
    struct Case {
        const char* path;
        const char* temporary;
    };
    // The last character becomes "~", or "#" when it already is "~", so the name always differs
    // from its file. A two-byte character gives two signs, which keeps the length, and its
    // backslash trail byte must not be taken for a separator. A path without a file name gives an
    // empty result.
    const Case cases[] = {
        {"data\\database\\Effect.dat", "data\\database\\Effect.da~"},
        {"stage.stg4_668", "stage.stg4_66~"},
        {"a~", "a#"},
        {"x", "~"},
        {"bmp\\" SJIS_HYOU, "bmp\\~~"},
        {SJIS_HYOU "\\a", SJIS_HYOU "\\~"},
        {"folder\\", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.path);
        CHECK(TemporaryPathFor(c.path) == c.temporary);
    }
    CHECK(TemporaryPathFor(nullptr).empty());
}

TEST_CASE_FIXTURE(SaveFixture, "a save writes the new file in place and leaves nothing else")
{
    // One entry before and one after: the temporary file has become the target and is not left
    // beside it.
    const Tree before = Snapshot("p");
    REQUIRE(before.size() == 1);
    CHECK(cNoteRecord(kNewText).Save(target.c_str()) == 1);
    CHECK(LoadedText(target.c_str()) == kNewText);
    CHECK(Snapshot("p").size() == 1);
}

TEST_CASE_FIXTURE(SaveFixture, "every failing save is reported and leaves the old file and everything else as it was")
{
    using Prepare = std::function<std::string(cFileSystemDouble&, std::unique_ptr<cFileSizeLimit>&)>;
    struct Case {
        const char* name;
        Prepare prepare;  // makes the condition; gives the path to save to
        const char* how;  // how the condition is made here
    };
    const Case cases[] = {
        {"disk full",
         [&](cFileSystemDouble& files, std::unique_ptr<cFileSizeLimit>&) {
             files.LimitBytes(64);
             return target;
         },
         "through the seam: writes stop after 64 bytes"},
        {"file size limit",
         [&](cFileSystemDouble& files, std::unique_ptr<cFileSizeLimit>& limit) {
             limit = std::make_unique<cFileSizeLimit>(1024);
             // Falls back to the double's byte limit where the system has no file size limit.
             if (!limit->IsReal())
                 files.LimitBytes(1024);
             return target;
         },
         "the system's limit where it has one (POSIX), else through the seam"},
        {"read-only folder",
         [&](cFileSystemDouble& files, std::unique_ptr<cFileSizeLimit>&) {
             files.LockFolder("p\\");
             return target;
         },
         "through the seam: tests run as an administrator, who may write anywhere"},
        {"read-only target",
         [&](cFileSystemDouble&, std::unique_ptr<cFileSizeLimit>&) {
             MakeReadOnly(target, true);
             return target;
         },
         "real"},
        {"target is a folder",
         [&](cFileSystemDouble&, std::unique_ptr<cFileSizeLimit>&) {
             FileSystem().MakeFolder("p\\box");
             // A file inside the folder makes its loss visible in the snapshot if the save
             // replaced or removed the folder.
             WriteFileBytes("p\\box\\inside.dat", Bytes{1, 2, 3});
             return std::string("p\\box");
         },
         "real"},
        {"stale temporary that is a folder",
         [&](cFileSystemDouble&, std::unique_ptr<cFileSizeLimit>&) {
             // The name the save wants for its temporary file is taken by a folder with contents,
             // which must not be cleared away like an old temporary file.
             const std::string stale = TemporaryPathFor(target.c_str());
             FileSystem().MakeFolder(stale.c_str());
             WriteFileBytes(stale + "\\inside.dat", Bytes{4, 5});
             return target;
         },
         "real"},
        {"a path one byte past the longest accepted length",
         [&](cFileSystemDouble&, std::unique_ptr<cFileSizeLimit>&) { return PathOfLength(kMaxDataFilePath + 1); },
         "real"},
        {"a path far past the longest accepted length",
         [&](cFileSystemDouble&, std::unique_ptr<cFileSizeLimit>&) { return PathOfLength(400); },
         "real"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        CAPTURE(std::string(c.how));
        // The log grows from case to case, so a new report is seen by its length.
        const std::string report = ReportLog();
        std::string path;
        Tree before;
        int saved = 0;
        {
            // The double and the size limit end with this block, so the checks below work on the
            // plain file system.
            cFileSystemDouble files;
            std::unique_ptr<cFileSizeLimit> limit;
            path = c.prepare(files, limit);
            // Taken after the preparation, which may itself add folders and files.
            before = Snapshot("p");
            saved = cNoteRecord(kNewText).Save(path.c_str());
        }
        CHECK(saved == 0);
        CHECK(ReportLog().size() > report.size());
        CHECK(Snapshot("p") == before);
        CHECK(LoadedText(target.c_str()) == kOldText);
        // Gives back the write permission that one case took away, so the next case starts from a
        // normal target.
        MakeReadOnly(target, false);
    }
}

TEST_CASE_FIXTURE(SaveFixture, "the saver takes exactly the paths the loader takes")
{
    const std::string longest = PathOfLength(kMaxDataFilePath);
    CHECK(cNoteRecord(kNewText).Save(longest.c_str()) == 1);
    CHECK(LoadedText(longest.c_str()) == kNewText);

    const std::string tooLong = PathOfLength(kMaxDataFilePath + 1);
    // Puts valid contents at the path that is too long. The load then fails because of the length
    // and not because the file is absent.
    WriteFileBytes(tooLong, ReadFileBytes(longest));
    CHECK(LoadedText(tooLong.c_str()) == "<unreadable>");
    CHECK(cNoteRecord(kNewText).Save(tooLong.c_str()) == 0);
}

namespace {

const char* const kHeldOpenLine = "SaveDataFile : p\\note.dat : cannot be replaced, held open by another program\n";

} // namespace

TEST_CASE_FIXTURE(SaveFixture, "a replace is tried again only while the target is held open, about two seconds at most")
{
    const Bytes old = ReadFileBytes(target);
    const Bytes replacement{1, 2, 3};
    struct Case {
        const char* name;
        int heldMoves;  // tries of the replace that another program still holds the target through
        bool readOnly;  // the target turns read-only between the write and the replace
        bool saved;
        const char* reported;  // the report-log line, or "" for none
    };
    const Case cases[] = {
        {"let go before the second try", 1, false, true, ""},
        {"let go after a few tries", 4, false, true, ""},
        {"held past the bound", 1000, false, false, kHeldOpenLine},
        {"read-only, not held: no second try", 0, true, false, "SaveDataFile : p\\note.dat : cannot be replaced\n"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        // Each case starts from the old contents, because the cases before may have replaced them.
        WriteFileBytes(target, old);
        const std::string report = ReportLog();
        int saved = 0;
        std::vector<int> waits;
        {
            cFileSystemDouble files;
            files.UseWindowsRules();
            // Writing and committing are called apart here, so the target can be held or made
            // read-only after the temporary file is written and before the replace.
            cDataFileSaves save;
            REQUIRE(save.WriteBytes(target.c_str(), replacement) == 1);
            files.HoldOpen(target, c.heldMoves);
            MakeReadOnly(target, c.readOnly);
            saved = save.Commit();
            MakeReadOnly(target, false);
            waits = files.Waits();
        }
        CHECK(saved == (c.saved ? 1 : 0));
        CHECK(ReadFileBytes(target) == (c.saved ? replacement : old));
        CHECK(Snapshot("p").size() == 1);
        // Only what was added since the case began is compared, and exactly: a replace that worked
        // in the end must not leave a line.
        CHECK(ReportLog().substr(report.size()) == c.reported);
        // The waits may grow or stay equal from try to try, but not shrink.
        CHECK(std::is_sorted(waits.begin(), waits.end()));
        if (c.saved || c.readOnly) {
            // One wait for each refused try: 1 and 4 in the cases let go, and 0 for the read-only
            // target, which is not worth trying again.
            CHECK(waits.size() == static_cast<size_t>(c.heldMoves));
            continue;
        }
        // Only the case held for 1000 tries gets here. The waits must add up to about two seconds,
        // in milliseconds, and their number is bounded so the save neither polls too often nor
        // sleeps in a few long steps.
        const int waited = std::accumulate(waits.begin(), waits.end(), 0);
        CHECK(waited >= 1500);
        CHECK(waited <= 2500);
        CHECK(waits.size() >= 5);
        CHECK(waits.size() <= 15);
    }
}

#ifdef _WIN32
TEST_CASE_FIXTURE(SaveFixture, "a save waits for another thread reading the target, and replaces it once let go")
{
    std::promise<bool> opened;
    std::thread reader([&] {
        FILE* file = std::fopen(target.c_str(), "rb");
        opened.set_value(file != nullptr);
        // Well below the bound of about two seconds, so the save should outlast the reader.
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (file)
            std::fclose(file);
    });
    // Blocks until the reader has opened the file; without this the save could finish before the
    // file is held.
    const bool held = opened.get_future().get();
    const int saved = cNoteRecord(kNewText).Save(target.c_str());
    reader.join();
    CHECK(held);
    CHECK(saved == 1);
    CHECK(LoadedText(target.c_str()) == kNewText);
    CHECK(Snapshot("p").size() == 1);
    // Waiting that ends in a successful replace is not reported.
    CHECK(ReportLog().empty());
}

TEST_CASE_FIXTURE(SaveFixture, "a save against a reader that holds on past the bound fails and leaves the old file alone")
{
    const Tree before = Snapshot("p");
    FILE* reader = std::fopen(target.c_str(), "rb");
    REQUIRE(reader);
    const int saved = cNoteRecord(kNewText).Save(target.c_str());
    // Closed only after the save has given up, so the file was held through all its tries, and
    // before the checks that read it.
    std::fclose(reader);
    CHECK(saved == 0);
    CHECK(Snapshot("p") == before);
    CHECK(LoadedText(target.c_str()) == kOldText);
    CHECK(ReportLog() == kHeldOpenLine);
}
#endif

namespace {

// Saves `text` over the note with a double that stops at one step; windowsRules as given.
void SaveStoppedAt(const std::string& path, const std::string& text, int step, bool after, bool windowsRules,
                   uint64_t diskBytes = 0)
{
    cFileSystemDouble files;
    if (windowsRules)
        files.UseWindowsRules();
    if (diskBytes)
        files.LimitBytes(diskBytes);
    // The flag chooses whether the step itself is still done before the stop. The save's result is
    // dropped on purpose, as the caller judges by what is on the disk.
    files.StopAt(step, after);
    cNoteRecord(text).Save(path.c_str());
}

// Runs the same save without a stop to learn how many steps there are to stop at.
int StepsOfSave(const std::string& path, const std::string& text, uint64_t diskBytes = 0)
{
    cFileSystemDouble files;
    if (diskBytes)
        files.LimitBytes(diskBytes);
    cNoteRecord(text).Save(path.c_str());
    return files.Steps();
}

} // namespace

TEST_CASE("a save stopped at any step leaves the whole old or the whole new file, and the next save no stray")
{
    struct Run {
        const char* name;
        bool windowsRules;
        uint64_t diskBytes;  // 0: room enough; else the save fails on a full disk and cleans up
    };
    const Run runs[] = {
        {"native rules", false, 0},
        {"Windows replace rule", true, 0},
        {"native rules, full disk", false, 200},
        {"Windows replace rule, full disk", true, 200},
    };
    for (const Run& run : runs) {
        CAPTURE(std::string(run.name));
        int steps = 0;
        {
            SaveFixture fixture;
            steps = StepsOfSave(fixture.target, kNewText, run.diskBytes);
        }
        // Guards against a count so low that the loop below would test next to nothing.
        REQUIRE(steps >= 5);
        // Each step gives two points, before it and after it: point 7 is step 3, stopped after it
        // is done.
        for (int point = 0; point < 2 * steps; ++point) {
            const int step = point / 2;
            const bool after = point % 2 == 1;
            CAPTURE(step);
            CAPTURE(after);
            SaveFixture fixture;
            SaveStoppedAt(fixture.target, kNewText, step, after, run.windowsRules, run.diskBytes);

            const std::string loaded = LoadedText(fixture.target.c_str());
            // On the full disk the new text cannot have been stored whole, so only the old one is
            // accepted.
            CHECK((loaded == kOldText || (loaded == kNewText && !run.diskBytes)));

            // A third text, different from both others, proves that this save wrote the file and
            // did not just find it.
            const std::string next(2000, 'x');
            REQUIRE(cNoteRecord(next).Save(fixture.target.c_str()) == 1);
            CHECK(LoadedText(fixture.target.c_str()) == next);
            CHECK(Snapshot("p").size() == 1);
        }
    }
}

namespace {

// A project folder with p\database\ for the ten database files.
struct DatabaseFixture {
    TempDir dir;
    const char* names[kDatabaseCount] = {
        "p\\database\\AnimeSet.dat", "p\\database\\Anime.dat",       "p\\database\\Bmp_CharaExc.dat",
        "p\\database\\SwordType.dat", "p\\database\\Effect.dat",     "p\\database\\CharaEffect.dat",
        "p\\database\\ScrEffect.dat", "p\\database\\Picture.dat",    "p\\database\\Sound.dat",
        "p\\database\\Bgm.dat",
    };
    DatabasePaths paths{};
    DatabaseFixture()
    {
        ReportLogInit("report.txt");
        FileSystem().MakeFolder("p");
        FileSystem().MakeFolder("p\\database");
        for (int i = 0; i < kDatabaseCount; ++i)
            paths[i] = names[i];
    }
    ~DatabaseFixture() { ReportLogInit(nullptr); }
};

// The default set with `name` in every record.
cEdDatabase NamedDatabase(const char* name)
{
    cEdDatabase db;
    // The lists hold different record types, so the visitor is generic and uses only the name they
    // share.
    db.ForEachList([&](auto& list, int) {
        for (auto& record : list)
            record.m_strName = name;
    });
    return db;
}

// The name each of the ten files holds: "old", "new", or "" when it does not load.
std::vector<std::string> NamesOnDisk(const DatabasePaths& paths)
{
    std::vector<std::string> names;
    cEdDatabase probe;
    probe.ForEachList([&](auto& list, int index) {
        std::string name;
        // A file that does not load, or loads as an empty list, leaves the name empty, which
        // matches neither "old" nor "new" in the checks.
        if (LoadDatabaseFile(list, paths[index]) && !list.empty())
            name = list[0].m_strName;
        names.push_back(name);
    });
    return names;
}

} // namespace

TEST_CASE("the ten databases stopped at any step: each file whole, old or new, and the next save no stray")
{
    int steps = 0;
    std::vector<std::string> log;
    {
        DatabaseFixture fixture;
        REQUIRE(NamedDatabase("old").SaveDatabases(fixture.paths));
        cFileSystemDouble files;
        // A full save under the double records how many steps there are and what each one is, for
        // choosing the stops below.
        REQUIRE(NamedDatabase("new").SaveDatabases(fixture.paths));
        steps = files.Steps();
        log = files.Log();
    }
    int firstMove = 0;
    while (firstMove < steps && log[firstMove].rfind("move", 0) != 0)
        ++firstMove;
    // From the first move on there must be exactly ten steps, one replace for each file, so all
    // writing is done before any replace begins.
    REQUIRE(steps - firstMove == kDatabaseCount);
    for (int point = 0; point < 2 * steps; ++point) {
        const int step = point / 2;
        // Every step but the writes in the middle of a file's body, which all stand alike.
        const bool write = log[step].rfind("write", 0) == 0;
        // The first write of a run is one whose step before is something else. It is kept because
        // it stands for the change from opening to writing.
        const bool firstWrite = write && log[step - 1].rfind("write", 0) != 0;
        if (write && !firstWrite)
            continue;
        CAPTURE(log[step]);
        CAPTURE(point % 2 == 1);
        DatabaseFixture fixture;
        REQUIRE(NamedDatabase("old").SaveDatabases(fixture.paths));
        {
            cFileSystemDouble files;
            files.UseWindowsRules();
            files.StopAt(step, point % 2 == 1);
            NamedDatabase("new").SaveDatabases(fixture.paths);
        }
        // Nothing is replaced before every temporary file is whole on the disk.
        const bool beforeFirstMove = step < firstMove || (step == firstMove && point % 2 == 0);
        for (const std::string& name : NamesOnDisk(fixture.paths))
            CHECK((name == "old" || (name == "new" && !beforeFirstMove)));

        // The save after a stop must replace all ten files and clear away any temporary ones left,
        // so ten entries remain.
        REQUIRE(NamedDatabase("next").SaveDatabases(fixture.paths));
        CHECK(NamesOnDisk(fixture.paths) == std::vector<std::string>(kDatabaseCount, "next"));
        CHECK(Snapshot("p\\database").size() == static_cast<size_t>(kDatabaseCount));
    }
}

TEST_CASE("a set whose replace fails for one file replaces the others and reports that one")
{
    DatabaseFixture fixture;
    REQUIRE(NamedDatabase("old").SaveDatabases(fixture.paths));
    cFileSystemDouble files;
    files.UseWindowsRules();
    // Another program holds Sound.dat open: on Windows it can then not be replaced.
    FILE* held = FileSystem().OpenRead(fixture.paths[8]);
    // Opened through the file system in use, here the double, so that its Windows rules know the
    // file is held.
    REQUIRE(held);
    std::vector<std::string> failed;
    // The result is 0 although nine files are replaced; the list of failed paths tells which one
    // was not.
    CHECK(NamedDatabase("new").SaveDatabases(fixture.paths, &failed) == 0);
    // Let go before the names are read back and the folder is listed.
    FileSystem().Close(held);

    CHECK(failed == std::vector<std::string>{fixture.paths[8]});
    std::vector<std::string> expected(kDatabaseCount, "new");
    expected[8] = "old";
    CHECK(NamesOnDisk(fixture.paths) == expected);
    // Ten entries mean that the temporary file of the failed replace was removed too.
    CHECK(Snapshot("p\\database").size() == static_cast<size_t>(kDatabaseCount));
    CHECK(ReportLog().find("p\\database\\Sound.dat") != std::string::npos);
}
