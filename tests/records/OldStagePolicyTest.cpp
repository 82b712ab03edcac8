// The old-file policy of stage saves acts only after the new file was written whole.
#include "records/OldStagePolicy.h"

#include "tests/records/StageFixture.h"

namespace {

// 0xD2 is 210, the version in the low byte of the first number. The three bytes behind it make no
// usable stage, so the policy has to work without loading the old file.
void WriteOldStage()
{
    WriteFileBytes("stage.stg4_210", Bytes{0xD2, 0, 0, 0, 1, 2, 3});
}

} // namespace

TEST_CASE_FIXTURE(StageFixture, "the old stage file is moved, kept or deleted once the new file is whole")
{
    // doctest runs the whole case again for each subcase, so every branch starts with a newly
    // saved and complete stage file.
    cEdStage stage;
    REQUIRE(stage.Save("stage.stg4_668"));
    CHECK(IsWholeStageFile("stage.stg4_668"));

    SUBCASE("move into the old-version folder")
    {
        WriteOldStage();
        CHECK(ApplyOldStagePolicy(OLDSTAGE_MOVE, "stage.stg4_210", "stage.stg4_668", "old_ver/") == 1);
        CHECK(!FileExists("stage.stg4_210"));
        CHECK(FileExists("old_ver/stage.stg4_210"));
        // The name is now taken in the old-version folder. The second move must fail with 0 and
        // leave both files in place instead of overwriting the earlier one.
        WriteOldStage();
        CHECK(ApplyOldStagePolicy(OLDSTAGE_MOVE, "stage.stg4_210", "stage.stg4_668", "old_ver/") == 0);
        CHECK(FileExists("stage.stg4_210"));
    }
    SUBCASE("keep and delete")
    {
        WriteOldStage();
        // Keeping counts as success, so the result is 1 although the file is not touched. A 0
        // means that the policy was not carried out.
        CHECK(ApplyOldStagePolicy(OLDSTAGE_KEEP, "stage.stg4_210", "stage.stg4_668", "old_ver/") == 1);
        CHECK(FileExists("stage.stg4_210"));
        CHECK(ApplyOldStagePolicy(OLDSTAGE_DELETE, "stage.stg4_210", "stage.stg4_668", "old_ver/") == 1);
        CHECK(!FileExists("stage.stg4_210"));
    }
    SUBCASE("a new file that is missing, cut short or damaged leaves the old file alone")
    {
        Bytes whole = ReadFileBytes("stage.stg4_668");
        WriteFileBytes("cut.stg4_668", Bytes(whole.begin(), whole.end() - 10));
        // This copy keeps its full length, so a size check would accept it. The two bytes make the
        // width at least 65535, which has to be noticed by reading the content.
        Bytes damaged = whole;
        damaged[8] = 0xFF;  // the width
        damaged[9] = 0xFF;
        WriteFileBytes("damaged.stg4_668", damaged);
        for (const char* newPath : {"missing.stg4_668", "cut.stg4_668", "damaged.stg4_668"}) {
            CAPTURE(newPath);
            WriteOldStage();
            CHECK(ApplyOldStagePolicy(OLDSTAGE_DELETE, "stage.stg4_210", newPath, "old_ver/") == 0);
            CHECK(ApplyOldStagePolicy(OLDSTAGE_MOVE, "stage.stg4_210", newPath, "old_ver/") == 0);
            CHECK(FileExists("stage.stg4_210"));
        }
    }
}
