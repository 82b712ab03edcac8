// The "same as the file name" flag: stored from 151 (152 for character bitmaps), cleared before 153.
#include "records/Database.h"

#include "tests/records/RecordBytes.h"

#include <doctest/doctest.h>

namespace {

// Bodies that store the flag set to 1 when the version has it.
Bytes TwoStrings(uint32_t version, uint32_t from)
{
    // Below the given version the number is absent from the file, not stored as 0, so the body has
    // no numbers at all.
    return version >= from ? Body({I32(1)}, {"name", "path"}) : Body({}, {"name", "path"});
}

Bytes SwordTypeBody(uint32_t version)
{
    // The sword type has a third string and a list behind the strings. The list is empty here but
    // its count must be present.
    Bytes out = version >= 151 ? Body({I32(1)}, {"name", "l", "r"}) : Body({}, {"name", "l", "r"});
    Append(out, List({}));
    return out;
}

Bytes EffectBody(uint32_t version)
{
    // The flag comes first, so its presence moves width, height and the giant switch back by one
    // number.
    Bytes out = version >= 151 ? Body({I32(1), I32(16), I32(24), I32(1)}, {"name", "path"})
                               : Body({I32(16), I32(24), I32(1)}, {"name", "path"});
    Append(out, List({}));
    return out;
}

// Loads one record type from the given body and returns its flag. The name check shows that the
// strings were still found where they belong, with or without the flag in front.
template <typename T>
int32_t LoadedFlag(const Bytes& body, uint32_t version)
{
    WriteFileBytes("r.dat", DataFile(version, body));
    T record;
    record.m_bNameFromFile = 1;  // a reused record: an old file must still clear it
    REQUIRE(record.Load("r.dat"));
    CHECK(record.m_strName == "name");
    return record.m_bNameFromFile;
}

} // namespace

TEST_CASE("the name flag is stored from its version and trusted only from 153")
{
    TempDir dir;
    // 150 has no flag, 151 and 152 cover the versions in which it appears, 153 is the first whose
    // value counts, and 668 stands for current files.
    for (uint32_t version : {150u, 151u, 152u, 153u, 668u}) {
        CAPTURE(version);
        // Files of 151 and 152 may hold a stored 1 and must still load 0, so reading the number
        // and believing it are separate steps.
        const int32_t expected = version >= 153 ? 1 : 0;
        // Character bitmaps gained the flag one version later than the others. Read with the limit
        // 151, their 151 file would be expected to have a number that it does not contain.
        CHECK(LoadedFlag<cEdBmpCharaExc>(TwoStrings(version, 152), version) == expected);
        CHECK(LoadedFlag<cEdPicture>(TwoStrings(version, 151), version) == expected);
        CHECK(LoadedFlag<cEdSound>(TwoStrings(version, 151), version) == expected);
        CHECK(LoadedFlag<cEdBgm>(TwoStrings(version, 151), version) == expected);
        CHECK(LoadedFlag<cEdSwordType>(SwordTypeBody(version), version) == expected);
        CHECK(LoadedFlag<cEdEffect>(EffectBody(version), version) == expected);
    }
}

TEST_CASE("members of an effect line up whether or not the file has the flag")
{
    TempDir dir;
    for (uint32_t version : {150u, 153u}) {
        CAPTURE(version);
        WriteFileBytes("e.dat", DataFile(version, EffectBody(version)));
        cEdEffect effect;
        REQUIRE(effect.Load("e.dat"));
        // A reader that took the first number of the 150 file for the flag would get width 24 and
        // height 1 instead of 16 and 24.
        CHECK(effect.m_nWidth == 16);
        CHECK(effect.m_nHeight == 24);
        CHECK(effect.m_bAllowGiant == 1);
        CHECK(effect.m_strPath == "path");
    }
}
