// Sword records: defaults, the mirrored shifts from version 138, direction names, copies.
#include "records/SwordRecords.h"

#include "tests/records/RecordBytes.h"

#include <doctest/doctest.h>

#include <cstring>

namespace {

// A position as stored in a file of `version`: shifts 3 and -4, direction 2, rectangle, time 7.
Bytes PositionBody(uint32_t version, int32_t flipX, int32_t flipY)
{
    // Before version 138 a position has eight values and flipX and flipY are ignored; from 138 on
    // it has ten, with the two flags between the shifts and the direction.
    if (version < 138)
        return Body({I32(3), I32(-4), I32(2), I32(10), I32(20), I32(30), I32(40), I32(7)}, {});
    return Body({I32(3), I32(-4), I32(flipX), I32(flipY), I32(2), I32(10), I32(20), I32(30), I32(40), I32(7)}, {});
}

} // namespace

TEST_CASE("a new sword type has one front-facing position shown for 1/10 s with the X shift mirrored")
{
    cEdSwordType sword;
    REQUIRE(sword.m_vPositions.size() == 1);
    const cEdSwordPos& pos = sword.m_vPositions[0];
    CHECK(pos.m_nDirection == 0);
    CHECK(std::strcmp(SwordDirectionNames[pos.m_nDirection], "前") == 0);
    CHECK(pos.m_nOffsetX == 0);
    CHECK(pos.m_nOffsetY == 0);
    CHECK(pos.m_nSrcX == 0);
    CHECK(pos.m_nSrcY == 0);
    CHECK(pos.m_nWidth == 0);
    CHECK(pos.m_nHeight == 0);
    // The sword type sets this 1 for its first position; a bare cEdSwordPos has time 0, as checked
    // below.
    CHECK(pos.m_nTime == 1);
    CHECK(pos.m_bFlipX == 1);
    CHECK(pos.m_bFlipY == 0);
    CHECK(cEdSwordPos().m_nTime == 0);
    CHECK(std::strcmp(SwordDirectionNames[3], "下") == 0);
    // Index 4, after the four directions, holds an empty string.
    CHECK(SwordDirectionNames[4][0] == '\0');
}

TEST_CASE("sword positions: the mirror flags are stored from version 138")
{
    TempDir dir;
    for (uint32_t version : {137u, 138u}) {
        CAPTURE(version);
        Bytes file = DataFile(version, Body({}, {"剣", "l.bmp", "r.bmp"}));  // no name flag before 151
        // Two equal positions are stored and the second is checked, so reading a wrong number of
        // values for the first would show up.
        Append(file, List({PositionBody(version, 0, 1), PositionBody(version, 0, 1)}));
        WriteFileBytes("s.dat", file);

        cEdSwordType sword;
        REQUIRE(sword.Load("s.dat"));
        CHECK(sword.m_strBmpLeft == "l.bmp");
        CHECK(sword.m_strBmpRight == "r.bmp");
        REQUIRE(sword.m_vPositions.size() == 2);
        const cEdSwordPos& pos = sword.m_vPositions[1];
        CHECK(pos.m_nOffsetX == 3);
        CHECK(pos.m_nOffsetY == -4);
        CHECK(pos.m_nDirection == 2);
        CHECK(pos.m_nHeight == 40);
        CHECK(pos.m_nTime == 7);
        // The file of version 138 stores 0 and 1, the reverse of the defaults 1 and 0, so stored
        // flags cannot be mistaken for defaults. Version 137 must give the defaults.
        CHECK(pos.m_bFlipX == (version < 138 ? 1 : 0));
        CHECK(pos.m_bFlipY == (version < 138 ? 0 : 1));
    }
}

TEST_CASE("sword types compare and copy their positions")
{
    cEdSwordType sword;
    sword.m_vPositions.push_back(cEdSwordPos());
    cEdSwordType copy = sword;
    CHECK(Equals(copy, sword) == 1);
    // Changing the original after the copy shows that the two do not share their positions.
    sword.m_vPositions[1].m_nSrcY = 5;
    CHECK(Equals(copy, sword) == 0);
    CHECK(copy.m_vPositions[1].m_nSrcY == 0);
}
