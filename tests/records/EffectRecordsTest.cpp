// Effect records: defaults, layouts, and the parameter upgrade of files before version 511.
#include "records/EffectRecords.h"

#include "tests/records/RecordBytes.h"

#include <doctest/doctest.h>

namespace {

// A character or screen effect body: kind, five parameters, name.
Bytes KindEffectBody(int32_t kind, std::initializer_list<int32_t> params, const std::string& name = "fx")
{
    return Body({I32(kind), I32s(params)}, {name});
}

// The stored parameters are 11 to 15, so slot j holds 11 + j and a value put in by the upgrade
// stands out from a stored one. Name and kind are checked here, which leaves the parameters to the
// caller.
template <typename T>
T LoadKindEffect(uint32_t version, int32_t kind)
{
    WriteFileBytes("k.dat", DataFile(version, KindEffectBody(kind, {11, 12, 13, 14, 15})));
    T record;
    REQUIRE(record.Load("k.dat"));
    CHECK(record.m_strName == "fx");
    CHECK(record.m_nKind == kind);
    return record;
}

} // namespace

TEST_CASE("defaults and stored layout of effect records")
{
    TempDir dir;
    cEdEffect effect;
    CHECK(effect.m_nWidth == 32);
    CHECK(effect.m_nHeight == 32);
    CHECK(effect.m_vFrames.empty());
    CHECK(cEdEffectFrame().m_nTime == 1);

    effect.m_strName = "炎";
    effect.m_strPath = "bmp\\effect\\fire.bmp";
    effect.m_vFrames.resize(2);
    // Just the frame number of the second frame changes, so the stored list must read (0, 1) and
    // (3, 1), with the default time of 1 in both frames.
    effect.m_vFrames[1].m_nFrame = 3;
    REQUIRE(effect.Save("e.dat"));
    // A save writes version 668 first. The four numbers are the name flag, width, height and the
    // giant switch, followed by both strings and then the frame list.
    Bytes expected = DataFile(668, Body({I32(0), I32(32), I32(32), I32(0)}, {"炎", "bmp\\effect\\fire.bmp"}));
    Append(expected, List({Body({I32(0), I32(1)}, {}), Body({I32(3), I32(1)}, {})}));
    CHECK(ReadFileBytes("e.dat") == expected);

    cEdCharaEffect chara;
    cEdScrEffect screen;
    CHECK(chara.m_nKind == 1);
    CHECK(screen.m_nKind == 1);
    REQUIRE(chara.Save("c.dat"));
    CHECK(ReadFileBytes("c.dat") == DataFile(668, KindEffectBody(1, {0, 0, 0, 0, 0}, "")));
    REQUIRE(screen.Save("s.dat"));
    // Comparing the two files with each other pins the character and screen records to one shared
    // layout.
    CHECK(ReadFileBytes("s.dat") == ReadFileBytes("c.dat"));
}

TEST_CASE("character effects before 511 get the wave and circle grain defaults")
{
    TempDir dir;
    struct Case {
        int32_t kind;
        int param;      // 0-based index of the parameter that an old file resets
        int32_t value;
    };
    // Kind 4 in a 510 file stores 15 in its last slot and must load 2 there, while 11 to 14 stay.
    // A param of -1 matches no slot, so those kinds keep all five stored values.
    const Case cases[] = {{4, 4, 2}, {5, 4, 2}, {10, 3, 2}, {1, -1, 0}, {6, -1, 0}, {12, -1, 0}, {16, -1, 0}};
    for (const Case& c : cases) {
        CAPTURE(c.kind);
        // 510 is the last version that gets the upgrade and 511 the first that keeps its stored
        // values, so an off-by-one in the comparison fails here.
        for (uint32_t version : {510u, 511u}) {
            CAPTURE(version);
            cEdCharaEffect effect = LoadKindEffect<cEdCharaEffect>(version, c.kind);
            for (int j = 0; j < kEffectParamCount; ++j) {
                CAPTURE(j);
                bool reset = version < 511 && j == c.param;
                CHECK(effect.m_nParams[j] == (reset ? c.value : 11 + j));
            }
        }
    }
}

TEST_CASE("screen effects before 511 get the wave and circle grain defaults")
{
    TempDir dir;
    struct Case {
        int32_t kind;
        int param;
        int32_t value;
    };
    // The affected kinds differ from those of character effects: kind 6 is reset here but not
    // there, and kinds 4 and 5 the other way round. The two tables must not be merged.
    const Case cases[] = {{6, 4, 8}, {7, 4, 10}, {10, 3, 8}, {3, -1, 0}, {4, -1, 0}, {5, -1, 0}, {13, -1, 0}};
    for (const Case& c : cases) {
        CAPTURE(c.kind);
        for (uint32_t version : {510u, 511u}) {
            CAPTURE(version);
            cEdScrEffect effect = LoadKindEffect<cEdScrEffect>(version, c.kind);
            for (int j = 0; j < kEffectParamCount; ++j) {
                CAPTURE(j);
                bool reset = version < 511 && j == c.param;
                CHECK(effect.m_nParams[j] == (reset ? c.value : 11 + j));
            }
        }
    }
}

TEST_CASE("effects compare and copy their frames")
{
    cEdEffect effect;
    effect.m_vFrames.resize(1);
    cEdEffect copy(effect);
    CHECK(Equals(copy, effect) == 1);
    // The copy was made before this change. If both records shared their frames, the new time
    // would show in both and they would still compare equal.
    effect.m_vFrames[0].m_nTime = 4;
    CHECK(Equals(copy, effect) == 0);

    cEdCharaEffect a, b;
    b.m_nParams[2] = 1;
    CHECK(Equals(a, b) == 0);
    a = b;
    CHECK(Equals(a, b) == 1);
    // After the assignment a holds its own parameters, so changing b from 1 to 2 must leave the 1
    // in a.
    b.m_nParams[2] = 2;
    CHECK(a.m_nParams[2] == 1);
}
