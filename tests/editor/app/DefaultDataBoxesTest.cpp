// The editor's boxes around the copy of default\ to data\: the question as the user sees it,
// consent, refusal and the error box of a failed copy.
#include "editor/app/DefaultDataBoxes.h"

#include "base/ReportLog.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

const char* const kQuestion = "データが存在しません！デフォルトデータを作成しますか？\n";
const char* const kQuestionCaption = "デフォルトデータ作成の確認";

// A project folder with a default\ holding one file.
struct ProjectFixture {
    TempDir dir;
    ProjectFixture()
    {
        ReportLogInit("report.txt");
        fs::create_directories("default");
        WriteFileBytes("default\\System.dat", Bytes{0x9C, 0x02, 0, 0, 1});
    }
    ~ProjectFixture() { ReportLogInit(nullptr); }
};

} // namespace

TEST_CASE_FIXTURE(ProjectFixture, "the question is a Yes/No box; No copies nothing, Yes copies")
{
    cDefaultDataBoxes boxes(nullptr);
    MessageBoxAnswerer answerer(IDNO);
    CHECK(CreateDefaultData(boxes) == 0);
    REQUIRE(answerer.Boxes().size() == 1);
    CHECK(answerer.Boxes()[0].caption == kQuestionCaption);
    CHECK(answerer.Boxes()[0].text == kQuestion);
    CHECK_FALSE(FileExists("data"));

    answerer.Clear();
    answerer.SetAnswer(IDYES);
    CHECK(CreateDefaultData(boxes) == 1);
    CHECK(answerer.Boxes().size() == 1);
    CHECK(ReadFileBytes("data\\System.dat") == ReadFileBytes("default\\System.dat"));
}

TEST_CASE_FIXTURE(ProjectFixture, "a failed copy shows the error box after the question")
{
    // A file named data stands where the folder should go.
    WriteFileBytes("data", Bytes{'x'});
    cDefaultDataBoxes boxes(nullptr);
    MessageBoxAnswerer answerer(IDYES);
    CHECK(CreateDefaultData(boxes) == 0);
    REQUIRE(answerer.Boxes().size() == 2);
    CHECK(answerer.Boxes()[0].caption == kQuestionCaption);
    CHECK(answerer.Boxes()[1].caption == "エラー");
    CHECK(answerer.Boxes()[1].text == "デフォルトデータの作成に失敗しました！");
    CHECK(ReadFileBytes("data") == Bytes{'x'});
}
