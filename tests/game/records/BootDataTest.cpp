// The start-up choice of the back end: its defaults, the 20 bytes of Boot.dat, and damaged files
// that change nothing.
#include "game/records/BootData.h"

#include "tests/records/BehaviourFixture.h"
#include "tests/records/RecordBytes.h"

#include <doctest/doctest.h>

#include <filesystem>

TEST_CASE_FIXTURE(RecordFixture, "Boot.dat: defaults, its 20 bytes, and damaged files that change nothing")
{
    std::filesystem::create_directories("user_data");
    cBootData boot;
    CHECK(boot.m_nDrawMode == 1);
    CHECK(boot.m_bHideDialog == 0);
    CHECK(LoadBootFile(boot) == 0);
    CHECK(ReadFileText("report.txt").empty());

    boot.m_nDrawMode = 0;
    boot.m_bHideDialog = 1;
    REQUIRE(SaveBootFile(boot));
    const Bytes file = ReadFileBytes("user_data\\Boot.dat");
    CHECK(file == DataFile(668, I32s({2, 0, 1, 0})));
    CHECK(file.size() == 20);
    cBootData back;
    REQUIRE(LoadBootFile(back));
    CHECK(back.m_nDrawMode == 0);
    CHECK(back.m_bHideDialog == 1);

    Bytes longer = file;
    longer.push_back(0);
    const Bytes damaged[] = {Bytes(file.begin(), file.begin() + 19), Bytes(file.begin(), file.begin() + 3),
                             DataFile(668, I32s({3, 0, 1, 0, 0})), longer};
    for (const Bytes& bad : damaged) {
        WriteFileBytes("user_data\\Boot.dat", bad);
        cBootData kept;
        CHECK(LoadBootFile(kept) == 0);
        CHECK(kept.m_nDrawMode == 1);
        CHECK(kept.m_bHideDialog == 0);
    }
    CHECK(ReadFileText("report.txt").find("Boot.dat") != std::string::npos);
    // Not even a body claiming more values than the record has closes the game.
    CHECK(CloseRequests() == 0);
}
