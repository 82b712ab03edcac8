// The player's options: a new installation, the exact bytes of Option.dat and its round trip,
// damaged files that change nothing, and a failed save that keeps the old file.
#include "game/records/Option.h"

#include "tests/records/BehaviourFixture.h"
#include "tests/records/RecordBytes.h"
#include "tests/support/FileSystemDouble.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <random>

namespace {

// The base constructor has finished before this body runs, and the folder has to exist before a
// save or a hand-written file can go to kPath.
struct OptionFixture : RecordFixture {
    OptionFixture() { std::filesystem::create_directories("user_data"); }
};

const char* const kPath = "user_data\\Option.dat";

// Builds the expected file by hand: four 32-bit values in this order, then the name as the one
// string. The order is part of the format, since the save is compared with it byte by byte.
Bytes OptionFile(int32_t brightness, int32_t bgm, int32_t volume, int32_t mode, const std::string& name)
{
    return DataFile(668, Body({I32(brightness), I32(bgm), I32(volume), I32(mode)}, {name}));
}

bool Same(const cOption& a, const cOption& b)
{
    return a.m_nBrightness == b.m_nBrightness && a.m_bBgm == b.m_bBgm && a.m_nSeVolume == b.m_nSeVolume &&
           a.m_nRankingMode == b.m_nRankingMode && a.m_strRankingName == b.m_strRankingName;
}

} // namespace

TEST_CASE_FIXTURE(OptionFixture, "a new installation's options, their file bytes and the round trip")
{
    cOption option;
    CHECK(option.m_nBrightness == 0);
    CHECK(option.m_bBgm == 1);
    CHECK(option.m_nSeVolume == 7);
    // Looked up by name, so reordering the mode names fails here even if the default index stays
    // 0.
    CHECK(std::string(RankingModeNames[option.m_nRankingMode]) == "手動登録（登録名入力）");
    CHECK(option.m_strRankingName == "aaa");
    // With no Option.dat yet the load returns 0, leaves the options alone and reports nothing: a
    // missing file does not count as damage.
    CHECK(LoadOptionFile(option) == 0);
    CHECK(option.m_nSeVolume == 7);
    CHECK(ReadFileText("report.txt").empty());

    REQUIRE(SaveOptionFile(option));
    CHECK(ReadFileBytes(kPath) == OptionFile(0, 1, 7, 0, "aaa"));

    option.m_nBrightness = 3;
    option.m_bBgm = 0;
    option.m_nSeVolume = 10;
    option.m_nRankingMode = 3;
    option.m_strRankingName = "ゆう";
    REQUIRE(SaveOptionFile(option));
    cOption back;
    REQUIRE(LoadOptionFile(back));
    CHECK(Same(back, option));
}

TEST_CASE_FIXTURE(OptionFixture, "damaged Option.dat files change nothing and are reported")
{
    const Bytes good = OptionFile(2, 0, 4, 1, "abc");
    Bytes longer = good;
    longer.push_back(0);
    // The volume has to lie in 0 to 10 and the mode in 0 to 3, so 11, -1 and 4 are one step
    // outside. The others have a fifth value, one byte after the end, and too few bytes for the
    // version number.
    const Bytes refused[] = {
        OptionFile(0, 1, 11, 0, "aaa"),
        OptionFile(0, 1, -1, 0, "aaa"),
        OptionFile(0, 1, 7, 4, "aaa"),
        DataFile(668, Body({I32(0), I32(1), I32(7), I32(0), I32(0)}, {"aaa"})),
        longer,
        Bytes{1, 2},
    };
    auto unchanged = [](const Bytes& file) {
        WriteFileBytes(kPath, file);
        cOption option;
        // Brightness 5 is neither the default 0 nor the 2 of the good file, so a load that fails
        // after storing part of the file shows up.
        option.m_nBrightness = 5;
        const cOption before = option;
        return LoadOptionFile(option) == 0 && Same(option, before);
    };
    for (const Bytes& file : refused)
        CHECK(unchanged(file));
    for (size_t length = 0; length < good.size(); ++length) {
        CAPTURE(length);
        CHECK(unchanged(Bytes(good.begin(), good.begin() + static_cast<long>(length))));
    }
    CHECK(ReadFileText("report.txt").find("Option.dat") != std::string::npos);
    // Not even a body claiming more values than the options have closes the game.
    CHECK(CloseRequests() == 0);

    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        Bytes fuzzed = good;
        fuzzed[random() % fuzzed.size()] = static_cast<uint8_t>(random());
        WriteFileBytes(kPath, fuzzed);
        cOption option;
        // A replaced byte may still give a valid file, so a successful load is allowed and then
        // has to hold a volume in range.
        if (LoadOptionFile(option)) {
            CHECK(option.m_nSeVolume >= 0);
            CHECK(option.m_nSeVolume < cOption::kSeVolumeLevels);
        }
    }
}

TEST_CASE_FIXTURE(OptionFixture, "a failed save keeps the old Option.dat")
{
    cOption option;
    REQUIRE(SaveOptionFile(option));
    const Bytes old = ReadFileBytes(kPath);
    option.m_nSeVolume = 2;
    // Created after the first save, which has to succeed to leave an old file to compare with.
    cFileSystemDouble files;
    files.LockFolder("user_data");
    CHECK(SaveOptionFile(option) == 0);
    CHECK(ReadFileBytes(kPath) == old);
}
