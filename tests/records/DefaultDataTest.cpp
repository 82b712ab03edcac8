// The consented copy of default\ to data\: when it asks, a real copy, refusal, and failures
// that leave no partial data\ and never delete what is not the copy's.
#include "records/DefaultData.h"

#include "base/ReportLog.h"
#include "common/FileSystem.h"
#include "tests/support/FileSystemDouble.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// Answers the question with a fixed answer and records what was asked and shown.
class cDialogsDouble : public cDefaultDataDialogs {
public:
    explicit cDialogsDouble(bool yes) : m_bYes(yes) {}
    bool AskYesNo(const char* text, const char* caption) override
    {
        // Caption and text are joined by "|" so that one string comparison covers both, and
        // ShowError puts "error" in the caption's place to keep the two dialogs apart.
        m_vShown.push_back(std::string(caption) + "|" + text);
        return m_bYes;
    }
    void ShowError(const char* text) override { m_vShown.push_back(std::string("error|") + text); }

    bool m_bYes;
    std::vector<std::string> m_vShown;
};

const std::string kQuestion = "デフォルトデータ作成の確認|データが存在しません！デフォルトデータを作成しますか？\n";
const std::string kFailure = "error|デフォルトデータの作成に失敗しました！";

// A project folder with a default\ holding files at two levels.
struct DefaultDataProjectFixture {
    TempDir dir;
    DefaultDataProjectFixture()
    {
        // dir is built before this body runs and destroyed after the destructor's body, so the
        // report log is reset while the folder still exists.
        ReportLogInit("report.txt");
        // The parent comes first in the list, since the two subfolders are made inside it.
        for (const char* folder : {"default", "default\\database", "default\\stg4"})
            FileSystem().MakeFolder(folder);
        // The last byte is different in each file (1, 2, 3), so a copy that mixed up two files
        // would fail the comparison of contents.
        WriteFileBytes("default\\System.dat", Bytes{0x9C, 0x02, 0, 0, 1});
        WriteFileBytes("default\\database\\Anime.dat", Bytes{0x9C, 0x02, 0, 0, 2});
        WriteFileBytes("default\\stg4\\Default.stg4_668", Bytes{0x9C, 0x02, 0, 0, 3});
    }
    ~DefaultDataProjectFixture() { ReportLogInit(nullptr); }
};

bool IsFolder(const char* path) { return FileSystem().Kind(path) == PathKind::Folder; }

// A file system whose folder copy makes part of data\ and then fails, as a full disk would.
class cFailingCopy : public cFileSystemDouble {
public:
    bool CopyFolderTree(const char*, const char* to) override
    {
        MakeFolder(to);
        WriteFileBytes("data\\System.dat", Bytes{1});
        return false;
    }
};

} // namespace

TEST_CASE_FIXTURE(DefaultDataProjectFixture, "an existing data folder goes straight on, even without defaults")
{
    FileSystem().RemoveFolderTree("default");
    FileSystem().MakeFolder("data");
    // The double would answer no, so a result of 1 shows that the answer was not needed.
    cDialogsDouble dialogs(false);
    CHECK(CreateDefaultData(dialogs) == 1);
    CHECK(dialogs.m_vShown.empty());
}

TEST_CASE_FIXTURE(DefaultDataProjectFixture, "without data and defaults the answer is 0 without a question")
{
    FileSystem().RemoveFolderTree("default");
    // The double would answer yes, so the 0 comes from the missing default folder and not from a
    // refusal.
    cDialogsDouble dialogs(true);
    CHECK(CreateDefaultData(dialogs) == 0);
    CHECK(dialogs.m_vShown.empty());
    CHECK_FALSE(FileExists("data"));
}

TEST_CASE_FIXTURE(DefaultDataProjectFixture, "declining copies nothing")
{
    cDialogsDouble dialogs(false);
    CHECK(CreateDefaultData(dialogs) == 0);
    CHECK(dialogs.m_vShown == std::vector<std::string>{kQuestion});
    CHECK_FALSE(FileExists("data"));
}

TEST_CASE_FIXTURE(DefaultDataProjectFixture, "consent makes data an exact copy of default, and the next start asks nothing")
{
    cDialogsDouble dialogs(true);
    CHECK(CreateDefaultData(dialogs) == 1);
    CHECK(dialogs.m_vShown == std::vector<std::string>{kQuestion});
    for (const char* name : {"System.dat", "database\\Anime.dat", "stg4\\Default.stg4_668"}) {
        CAPTURE(name);
        CHECK(ReadFileBytes(std::string("data\\") + name) == ReadFileBytes(std::string("default\\") + name));
    }
    // This catches a copy that puts the folder default itself into data instead of its contents.
    CHECK_FALSE(FileExists("data\\default"));
    CHECK(IsFolder("data\\database"));

    dialogs.m_vShown.clear();
    CHECK(CreateDefaultData(dialogs) == 1);
    CHECK(dialogs.m_vShown.empty());
}

TEST_CASE_FIXTURE(DefaultDataProjectFixture, "a failed copy is reported, leaves no data folder, and is asked again")
{
    {
        // The double is not passed to CreateDefaultData; it works by being alive, and the block
        // ends its life before the checks that follow.
        cFailingCopy files;
        cDialogsDouble dialogs(true);
        CHECK(CreateDefaultData(dialogs) == 0);
        CHECK(dialogs.m_vShown == std::vector<std::string>{kQuestion, kFailure});
    }
    // A leftover data folder would count as existing at the next start, which would then return 1
    // without asking.
    CHECK_FALSE(FileExists("data"));
    CHECK(ReadTextFile("report.txt") == "デフォルトデータの作成に失敗しました！\n");

    cDialogsDouble again(false);
    CHECK(CreateDefaultData(again) == 0);
    CHECK(again.m_vShown == std::vector<std::string>{kQuestion});
}

TEST_CASE_FIXTURE(DefaultDataProjectFixture, "a file named data is not the copy's to delete")
{
    // The name is taken by a file and not a folder, so the question is still asked; the copy then
    // fails, and the clean-up must leave the byte 'x' in place.
    WriteFileBytes("data", Bytes{'x'});
    cDialogsDouble dialogs(true);
    CHECK(CreateDefaultData(dialogs) == 0);
    CHECK(dialogs.m_vShown == std::vector<std::string>{kQuestion, kFailure});
    CHECK(ReadFileBytes("data") == Bytes{'x'});
}
