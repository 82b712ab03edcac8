// The common variable-name list file: its bytes, its round trip, the padding of a shorter list
// and damaged files.
#include "records/GValInfo.h"

#include "records/PlayState.h"

#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

TEST_CASE("a list with the single name abc is stored as its documented bytes")
{
    TempDir dir;
    cCheckedVector<cEdValInfo> list(1);
    list.At(0).m_strName = "abc";
    REQUIRE(SaveGValInfo(list, "GValInfo.dat") == 1);

    // Numbers are 32-bit with the low byte first: 9C 02 00 00 is 0x029C, version 668. The 4 before
    // the letters is the length of "abc" with its terminating zero.
    const std::vector<uint8_t> expected = {
        0x9C, 0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 'a', 'b', 'c', 0x00,
    };
    CHECK(ReadFileBytes("GValInfo.dat") == expected);

    // The target starts with three entries, so the load has to replace the old contents rather
    // than append to them.
    cCheckedVector<cEdValInfo> loaded(3);
    REQUIRE(LoadGValInfo(loaded, "GValInfo.dat") == 1);
    REQUIRE(loaded.size() == cPlayState::kCommonVarCount);
    CHECK(loaded.At(0).m_strName == "abc");
}

TEST_CASE("a list file with fewer names loads with one per common variable number and keeps them")
{
    // An older project's file holds 255 names, so C255 had no entry; a longer list is never cut.
    const struct {
        const char* name;
        int stored;
        int loaded;
    } cases[] = {
        {"no names", 0, cPlayState::kCommonVarCount},
        {"an older project's 255 names", 255, cPlayState::kCommonVarCount},
        {"one per number", cPlayState::kCommonVarCount, cPlayState::kCommonVarCount},
        {"more than the numbers", 300, 300},
    };
    // The saved list has exactly the names of the row, so any growth seen after loading comes from
    // the load and not from the save.
    for (const auto& c : cases) {
        CAPTURE(c.name);
        TempDir dir;
        cCheckedVector<cEdValInfo> list(std::size_t(c.stored));
        for (int i = 0; i < c.stored; ++i)
            list.At(i).m_strName = "v" + std::to_string(i);
        REQUIRE(SaveGValInfo(list, "GValInfo.dat") == 1);

        cCheckedVector<cEdValInfo> loaded;
        REQUIRE(LoadGValInfo(loaded, "GValInfo.dat") == 1);
        REQUIRE(int(loaded.size()) == c.loaded);
        // Stored names must keep their index, and the entries added behind them must be empty.
        // With 255 stored names, number 254 is "v254" and number 255 is the first empty one.
        for (int i = 0; i < c.loaded; ++i)
            CHECK(loaded.At(i).m_strName == (i < c.stored ? "v" + std::to_string(i) : std::string()));
        // A padded list must survive being saved again: its empty names are written as entries
        // too, so the second file loads at the same size.
        REQUIRE(SaveGValInfo(loaded, "Again.dat") == 1);
        cCheckedVector<cEdValInfo> again;
        REQUIRE(LoadGValInfo(again, "Again.dat") == 1);
        CHECK(int(again.size()) == c.loaded);
    }
}

TEST_CASE("a missing or damaged list file leaves the list as it was")
{
    TempDir dir;
    cCheckedVector<cEdValInfo> list(2);
    list.At(0).m_strName = "first";
    list.At(1).m_strName = "second";
    REQUIRE(SaveGValInfo(list, "GValInfo.dat") == 1);
    std::vector<uint8_t> bytes = ReadFileBytes("GValInfo.dat");
    // Dropping three bytes cuts into the last name, after the first entry was stored whole. A load
    // that filled the caller's list as it read would already have replaced "kept" by "first".
    bytes.resize(bytes.size() - 3);
    WriteFileBytes("Cut.dat", bytes);

    // One entry differs from the two in the file and from the padded size, so a partial load shows
    // in the size as well as in the name.
    cCheckedVector<cEdValInfo> kept(1);
    kept.At(0).m_strName = "kept";
    CHECK(LoadGValInfo(kept, "Missing.dat") == 0);
    CHECK(LoadGValInfo(kept, "Cut.dat") == 0);
    REQUIRE(kept.size() == 1);
    CHECK(kept.At(0).m_strName == "kept");
}
