// The common variable-name list file: its bytes, its round trip and damaged files.
#include "records/GValInfo.h"

#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

TEST_CASE("a list with the single name abc is stored as its documented bytes")
{
    TempDir dir;
    cCheckedVector<cEdValInfo> list(1);
    list.At(0).m_strName = "abc";
    REQUIRE(SaveGValInfo(list, "GValInfo.dat") == 1);

    const std::vector<uint8_t> expected = {
        0x9C, 0x02, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x01, 0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 'a', 'b', 'c', 0x00,
    };
    CHECK(ReadFileBytes("GValInfo.dat") == expected);

    cCheckedVector<cEdValInfo> loaded(3);
    REQUIRE(LoadGValInfo(loaded, "GValInfo.dat") == 1);
    REQUIRE(loaded.size() == 1);
    CHECK(loaded.At(0).m_strName == "abc");
}

TEST_CASE("an empty list file loads an empty list")
{
    TempDir dir;
    cCheckedVector<cEdValInfo> empty;
    REQUIRE(SaveGValInfo(empty, "GValInfo.dat") == 1);
    cCheckedVector<cEdValInfo> loaded(2);
    CHECK(LoadGValInfo(loaded, "GValInfo.dat") == 1);
    CHECK(loaded.empty());
}

TEST_CASE("a missing or damaged list file leaves the list as it was")
{
    TempDir dir;
    cCheckedVector<cEdValInfo> list(2);
    list.At(0).m_strName = "first";
    list.At(1).m_strName = "second";
    REQUIRE(SaveGValInfo(list, "GValInfo.dat") == 1);
    std::vector<uint8_t> bytes = ReadFileBytes("GValInfo.dat");
    bytes.resize(bytes.size() - 3);
    WriteFileBytes("Cut.dat", bytes);

    cCheckedVector<cEdValInfo> kept(1);
    kept.At(0).m_strName = "kept";
    CHECK(LoadGValInfo(kept, "Missing.dat") == 0);
    CHECK(LoadGValInfo(kept, "Cut.dat") == 0);
    REQUIRE(kept.size() == 1);
    CHECK(kept.At(0).m_strName == "kept");
}
