// Damaged stage files: which files are checked, and the restore from the backup folder, which
// never loses the damaged file unless an intact backup took its place.
#include "records/StageRecovery.h"

#include "common/FileSystem.h"
#include "tests/records/StageFixture.h"
#include "tests/support/FileSystemDouble.h"

#include <filesystem>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// The recovery functions receive these backslash paths as they stand, relative to the current
// folder; the two folders in them are the ones RecoveryFixture creates.
const char* const kStagePath = "data\\stg4\\Stage1.stg4_668";
const char* const kBackupPath = "data\\work\\Stage1.stg4_668";

// Both folders exist before a test body starts, so the tests can write a stage, a backup or both
// without further setup. The base fixture is constructed first, and create_directories also makes
// the shared parent folder.
struct RecoveryFixture : StageFixture {
    RecoveryFixture()
    {
        std::filesystem::create_directories("data/stg4");
        std::filesystem::create_directories("data/work");
    }
};

// A saved stage named `name` and its bytes.
Bytes StageBytes(const char* name)
{
    // The name is part of what gets saved, so StageBytes("backup") and StageBytes("damaged")
    // differ in content. That lets a test tell from the bytes alone which of the two files ended
    // up at a path.
    cEdStage stage;
    stage.m_strName = name;
    return SavedFile(stage, "made.stg4_668");
}

Bytes CutShort(Bytes bytes, size_t count)
{
    // count must not exceed the size, or the unsigned subtraction wraps round. Removing a single
    // byte is enough to break the four-byte marker at the end.
    bytes.resize(bytes.size() - count);
    return bytes;
}

// A version word, a few value bytes and, optionally, the end marker.
Bytes HandMade(uint32_t version, bool marker)
{
    // The result is 12 bytes long, or 16 with the marker. The words 20 and 15 are filler: the
    // check is expected to judge such a file by its version and its last word, not by a complete
    // stage body.
    Bytes bytes;
    PutU32(bytes, version);
    PutU32(bytes, 20);
    PutU32(bytes, 15);
    if (marker)
        PutU32(bytes, kStageEndMarker);
    return bytes;
}

} // namespace

TEST_CASE_FIXTURE(RecoveryFixture, "only files of version 174 on are checked for the end marker")
{
    const Bytes saved = StageBytes("s");
    // The cut cases prove something only if the uncut file really ends with the marker, so the
    // test stops here if it does not.
    REQUIRE(U32At(saved, saved.size() - 4) == kStageEndMarker);
    struct Case {
        const char* what;
        Bytes bytes;
        StageFileState expected;
    };
    // The versions 172, 173 and 174 stand on both sides of the limit. A file of four bytes has a
    // version but no marker and is Damaged; one of two bytes (0x9C 0x02, the low half of 668 in
    // little-endian order) has not even a version and is Unopenable.
    const Case cases[] = {
        {"saved by the record itself", saved, StageFileState::Intact},
        {"cut 10 bytes short", CutShort(saved, 10), StageFileState::Damaged},
        {"cut by one byte", CutShort(saved, 1), StageFileState::Damaged},
        {"only the version word", Bytes(saved.begin(), saved.begin() + 4), StageFileState::Damaged},
        {"too short for a version word", Bytes{0x9C, 0x02}, StageFileState::Unopenable},
        {"version 173 without marker", HandMade(173, false), StageFileState::Unchecked},
        {"version 172 without marker", HandMade(172, false), StageFileState::Unchecked},
        {"version 174 without marker", HandMade(174, false), StageFileState::Damaged},
        {"version 174 with marker", HandMade(174, true), StageFileState::Intact},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        // Each case overwrites the same path, so a differing state can come only from the
        // contents.
        WriteFileBytes(kStagePath, c.bytes);
        CHECK(InspectStageFile(kStagePath) == c.expected);
    }
    // A file that does not exist gets the same state as one too short to hold a version.
    CHECK(InspectStageFile("data\\stg4\\missing.stg4_668") == StageFileState::Unopenable);
}

TEST_CASE("the backup sits in the backup folder under the stage file's name")
{
    struct Case {
        const char* path;
        const char* stageFile;
        const char* backup;
    };
    // A leading ".\" is dropped from both results. A bare file name stays bare as a stage path but
    // still gets the backup folder as a backup path. No fixture is needed, since no file is
    // created here.
    const Case cases[] = {
        {"data\\stg4\\Stage1.stg4_668", "data\\stg4\\Stage1.stg4_668", "data\\work\\Stage1.stg4_668"},
        {".\\data\\stg4\\面１.stg4_668", "data\\stg4\\面１.stg4_668", "data\\work\\面１.stg4_668"},
        {"Bare.stg4_668", "Bare.stg4_668", "data\\work\\Bare.stg4_668"},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.path));
        CHECK(StageFilePath(c.path) == c.stageFile);
        CHECK(StageBackupPath(c.path) == c.backup);
    }
}

TEST_CASE_FIXTURE(RecoveryFixture, "a damaged stage file is replaced by its intact backup")
{
    const Bytes backup = StageBytes("backup");
    // Two spellings of one file: the result must name it without the leading ".\" in both passes.
    const char* const paths[] = {kStagePath, ".\\data\\stg4\\Stage1.stg4_668"};
    for (const char* path : paths) {
        CAPTURE(std::string(path));
        // Both files are written anew in each pass, because a successful recovery replaces the
        // first and moves the second away.
        WriteFileBytes(kStagePath, CutShort(StageBytes("damaged"), 10));
        WriteFileBytes(kBackupPath, backup);

        const StageRecoveryResult result = RecoverStageFile(path);

        CHECK(result.outcome == StageRecoveryOutcome::Restored);
        CHECK(result.stageFile == kStagePath);
        CHECK(result.backupFile == kBackupPath);
        CHECK(ReadFileBytes(kStagePath) == backup);
        // The backup is moved, not copied, and the damaged file set aside on the way is gone once
        // the restore has succeeded.
        CHECK_FALSE(FileExists(kBackupPath));
        CHECK_FALSE(FileExists(DamagedAsidePath(kStagePath)));
    }
}

TEST_CASE_FIXTURE(RecoveryFixture, "a backup that another program holds open for a moment is still moved in")
{
    const Bytes backup = StageBytes("backup");
    WriteFileBytes(kStagePath, CutShort(StageBytes("damaged"), 10));
    WriteFileBytes(kBackupPath, backup);
    // RecoverStageFile takes no file system argument, so the double takes effect just by existing;
    // it has to be alive during the call.
    cFileSystemDouble files;
    files.HoldOpen(kBackupPath, 2);

    CHECK(RecoverStageFile(kStagePath).outcome == StageRecoveryOutcome::Restored);
    // The file is held for 2 tries and the recovery waits twice, once for each failed try, before
    // the move succeeds.
    CHECK(files.Waits().size() == 2);
    CHECK(ReadFileBytes(kStagePath) == backup);
    CHECK_FALSE(FileExists(kBackupPath));
    CHECK_FALSE(FileExists(DamagedAsidePath(kStagePath)));
}

TEST_CASE_FIXTURE(RecoveryFixture, "without an intact backup the damaged file stays byte for byte")
{
    const Bytes damaged = CutShort(StageBytes("damaged"), 10);
    struct Case {
        const char* what;
        bool hasBackup;
        Bytes backup;
    };
    // Only a backup in state Intact may be used. Version 173 is refused even with a marker,
    // because such a file is Unchecked; the two-byte one is Unopenable and the cut one Damaged.
    const Case cases[] = {
        {"no backup", false, {}},
        {"backup cut short itself", true, CutShort(StageBytes("backup"), 10)},
        {"backup of an old version", true, HandMade(173, true)},
        {"backup without a version word", true, Bytes{1, 2}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        // A refused backup stays where it is, so the one from the previous case has to be removed
        // first.
        FileSystem().RemoveFile(kBackupPath);
        WriteFileBytes(kStagePath, damaged);
        if (c.hasBackup)
            WriteFileBytes(kBackupPath, c.backup);

        const StageRecoveryResult result = RecoverStageFile(kStagePath);

        CHECK(result.outcome == StageRecoveryOutcome::NoBackup);
        // The backup path is reported even when no file is there.
        CHECK(result.backupFile == kBackupPath);
        CHECK(ReadFileBytes(kStagePath) == damaged);
        CHECK(FileExists(kBackupPath) == c.hasBackup);
        if (c.hasBackup)
            CHECK(ReadFileBytes(kBackupPath) == c.backup);
    }
}

TEST_CASE_FIXTURE(RecoveryFixture, "intact, old and missing files are left alone, backup and all")
{
    const Bytes backup = StageBytes("backup");
    struct Case {
        const char* what;
        bool exists;
        Bytes bytes;
    };
    // A missing stage file counts as NotDamaged: an intact backup is not moved in for it.
    const Case cases[] = {
        {"intact", true, StageBytes("intact")},
        {"version 173 without marker", true, HandMade(173, false)},
        {"missing", false, {}},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.what));
        // The file left by the previous case would otherwise still be there for the "missing"
        // case.
        FileSystem().RemoveFile(kStagePath);
        if (c.exists)
            WriteFileBytes(kStagePath, c.bytes);
        WriteFileBytes(kBackupPath, backup);

        CHECK(RecoverStageFile(kStagePath).outcome == StageRecoveryOutcome::NotDamaged);
        CHECK(FileExists(kStagePath) == c.exists);
        if (c.exists)
            CHECK(ReadFileBytes(kStagePath) == c.bytes);
        CHECK(ReadFileBytes(kBackupPath) == backup);
    }
}

TEST_CASE_FIXTURE(RecoveryFixture, "a damaged file that cannot be moved aside stays, and so does the backup")
{
    const Bytes damaged = CutShort(StageBytes("damaged"), 10);
    const Bytes backup = StageBytes("backup");
    WriteFileBytes(kStagePath, damaged);
    WriteFileBytes(kBackupPath, backup);
    // A folder that holds a file cannot be replaced by a file.
    const std::string aside = DamagedAsidePath(kStagePath);
    FileSystem().MakeFolder(aside.c_str());
    WriteFileBytes(aside + "\\keep", Bytes{1});

    // Setting the damaged file aside comes before touching the backup, so a failure at this step
    // leaves both files as they were.
    CHECK(RecoverStageFile(kStagePath).outcome == StageRecoveryOutcome::AsideFailed);
    CHECK(ReadFileBytes(kStagePath) == damaged);
    CHECK(ReadFileBytes(kBackupPath) == backup);
}

#ifdef _WIN32
TEST_CASE_FIXTURE(RecoveryFixture, "when the backup cannot be moved in, the damaged file goes back in place")
{
    const Bytes damaged = CutShort(StageBytes("damaged"), 10);
    const Bytes backup = StageBytes("backup");
    WriteFileBytes(kStagePath, damaged);
    WriteFileBytes(kBackupPath, backup);
    // Held open without delete sharing: readable, but it cannot be moved.
    HANDLE held = CreateFileA(kBackupPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Without the handle nothing would block the move, and the outcome would say nothing about the
    // way back.
    REQUIRE(held != INVALID_HANDLE_VALUE);

    // The handle has to stay open during the whole call, as it is what makes the move of the
    // backup fail.
    const StageRecoveryOutcome outcome = RecoverStageFile(kStagePath).outcome;
    CloseHandle(held);

    CHECK(outcome == StageRecoveryOutcome::MoveFailed);
    CHECK(ReadFileBytes(kStagePath) == damaged);
    CHECK(ReadFileBytes(kBackupPath) == backup);
    // By the time the move fails the damaged file is already aside; moving it back frees the aside
    // name again.
    CHECK_FALSE(FileExists(DamagedAsidePath(kStagePath)));
}
#endif
