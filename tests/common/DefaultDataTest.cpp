// The consented copy of default\ to data\: the question, a real copy, refusal and failure.
#include "common/DefaultData.h"

#include "base/ReportLog.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

// Runs CreateDefaultData in a temporary project, with MessageBoxAnswerer giving the user's answer
// and recording the boxes. An existing data folder gives 1 and a project without default gives 0,
// both without a question. Otherwise the question decides: no gives 0, and yes gives 1 only if a
// data folder stands there after the copy. The texts are compared whole, so a changed wording in
// the program has to be changed here too.
const char* const kQuestion = "データが存在しません！デフォルトデータを作成しますか？\n";
const char* const kQuestionCaption = "デフォルトデータ作成の確認";

// A project folder with a default\ holding files at two levels.
struct ProjectFixture {
    // As a member it is built before the constructor body writes into the project, and destroyed
    // after the destructor body has closed report.txt; Windows does not remove a folder while a
    // file in it is held open.
    TempDir dir;
    ProjectFixture()
    {
        ReportLogInit("report.txt");
        fs::create_directories("default\\database");
        fs::create_directories("default\\stg4");
        // The three files differ in their last byte, so a copy under the wrong name is noticed.
        WriteFileBytes("default\\System.dat", Bytes{0x9C, 0x02, 0, 0, 1});
        WriteFileBytes("default\\database\\Anime.dat", Bytes{0x9C, 0x02, 0, 0, 2});
        WriteFileBytes("default\\stg4\\Default.stg4_668", Bytes{0x9C, 0x02, 0, 0, 3});
    }
    ~ProjectFixture() { ReportLogInit(nullptr); }
};

} // namespace

TEST_CASE_FIXTURE(ProjectFixture, "an existing data folder goes straight on, even without defaults")
{
    fs::remove_all("default");
    // The folder is left empty: that it exists is enough, whatever it holds.
    fs::create_directory("data");
    MessageBoxAnswerer answerer(IDNO);
    CHECK(CreateDefaultData(nullptr) == 1);
    CHECK(answerer.Boxes().empty());
}

TEST_CASE_FIXTURE(ProjectFixture, "without data and defaults the answer is 0 without a question")
{
    fs::remove_all("default");
    // The answer is yes, so a question asked by mistake would not pass for a refusal.
    MessageBoxAnswerer answerer(IDYES);
    CHECK(CreateDefaultData(nullptr) == 0);
    CHECK(answerer.Boxes().empty());
    CHECK_FALSE(FileExists("data"));
}

TEST_CASE_FIXTURE(ProjectFixture, "declining copies nothing")
{
    MessageBoxAnswerer answerer(IDNO);
    CHECK(CreateDefaultData(nullptr) == 0);
    REQUIRE(answerer.Boxes().size() == 1);
    CHECK(answerer.Boxes()[0].caption == kQuestionCaption);
    CHECK(answerer.Boxes()[0].text == kQuestion);
    CHECK_FALSE(FileExists("data"));
}

TEST_CASE_FIXTURE(ProjectFixture, "consent makes data an exact copy of default, and the next start asks nothing")
{
    MessageBoxAnswerer answerer(IDYES);
    CHECK(CreateDefaultData(nullptr) == 1);
    CHECK(answerer.Boxes().size() == 1);
    for (const char* name : {"System.dat", "database\\Anime.dat", "stg4\\Default.stg4_668"}) {
        CAPTURE(name);
        CHECK(ReadFileBytes(std::string("data\\") + name) == ReadFileBytes(std::string("default\\") + name));
    }
    // Guards against a copy that puts the folder default itself inside data instead of its
    // contents.
    CHECK_FALSE(FileExists("data\\default"));
    size_t entries = 0;
    for (auto it = fs::recursive_directory_iterator("data"); it != fs::recursive_directory_iterator(); ++it)
        ++entries;
    // Three files and the two folders database and stg4; anything extra in the copy would raise
    // the count.
    CHECK(entries == 5);

    answerer.Clear();
    CHECK(CreateDefaultData(nullptr) == 1);
    CHECK(answerer.Boxes().empty());
}

TEST_CASE_FIXTURE(ProjectFixture, "a copy that made no data folder is a failure, reported, and asked again")
{
    // A file named data stands where the folder should go: the shell copies nothing and may
    // still report success. The file is not the copy's to delete.
    WriteFileBytes("data", Bytes{'x'});
    MessageBoxAnswerer answerer(IDYES);
    CHECK(CreateDefaultData(nullptr) == 0);

    CHECK(ReadFileBytes("data") == Bytes{'x'});
    REQUIRE(answerer.Boxes().size() == 2);
    CHECK(answerer.Boxes()[0].caption == kQuestionCaption);
    CHECK(answerer.Boxes()[1].caption == "エラー");
    CHECK(answerer.Boxes()[1].text == "デフォルトデータの作成に失敗しました！");
    CHECK(ReadTextFile("report.txt") == "デフォルトデータの作成に失敗しました！\n");

    answerer.Clear();
    // The file named data does not pass for a data folder, so the next start asks again. Refused
    // this time, it shows the question and no error.
    answerer.SetAnswer(IDNO);
    CHECK(CreateDefaultData(nullptr) == 0);
    CHECK(answerer.Boxes().size() == 1);
}
