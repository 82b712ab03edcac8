// Conditions: body layout, the version-100 layout with retired slots, the upgrade steps and equality.
#include "records/EdCond.h"

#include "tests/records/BehaviourFixture.h"

namespace {

// A version-100 condition: kind, value, two retired 2-byte values, op, percent, axis.
Bytes Version100Body(uint8_t kind, int32_t value, uint8_t op, uint8_t percent, uint8_t axis, bool withPercent)
{
    Bytes body;
    // The body opens with its slot count. Kind, value, the two retired values, op and axis make
    // six, and the percent byte makes seven, so the count has to follow withPercent.
    PutU32(body, withPercent ? 7 : 6);
    PutU8(body, kind);
    PutU32(body, static_cast<uint32_t>(value));
    PutU16(body, 0x1234);
    PutU16(body, 0x5678);
    PutU8(body, op);
    if (withPercent)
        PutU8(body, percent);
    PutU8(body, axis);
    PutU32(body, 0);
    return body;
}

} // namespace

TEST_CASE_FIXTURE(RecordFixture, "a fresh condition is 17 zero slots of 28 bytes and reads back as zero")
{
    // The 28 bytes are twelve one-byte slots, three four-byte slots and two two-byte slots: 12 +
    // 12 + 4. With the four-byte count in front and the four-byte zero behind, the body takes 36
    // bytes.
    cEdCond cond;
    Bytes expected;
    PutU32(expected, 17);
    expected.resize(expected.size() + 28, 0);
    PutU32(expected, 0);
    CHECK(SavedBody(cond) == expected);

    cEdCond loaded;
    loaded.m_nValue = 5;
    // The load reads the file that SavedBody has just left behind, so no other save may come
    // between the two.
    REQUIRE(loaded.Load("body.dat"));
    CHECK(Equals(loaded, cond));
}

TEST_CASE_FIXTURE(RecordFixture, "every member is stored in the order of the file layout")
{
    // No two slots of the same width hold the same value, so swapping any two of them would change
    // the expected bytes.
    cEdCond cond;
    cond.m_cKind = 4;
    cond.m_nValue = -2;
    cond.m_nRandomMin = 3;
    cond.m_nRandomMax = 4;
    cond.m_cSubject = 5;
    cond.m_cIndex = 6;
    cond.m_cLeftKind = 7;
    cond.m_cLeftScope = 8;
    cond.m_sVarIndex = 9;
    cond.m_cRightKind = 10;
    cond.m_cRightSubject = 11;
    cond.m_cRightIndex = 12;
    cond.m_cRightScope = 13;
    cond.m_sRightVarIndex = 14;
    cond.m_cOp = 15;
    cond.m_bPercent = 16;
    cond.m_cAxis = 17;
    Bytes expected;
    PutU32(expected, 17);
    PutU8(expected, 4);
    PutU32(expected, 0xFFFFFFFEu);
    PutU32(expected, 3);
    PutU32(expected, 4);
    for (uint8_t b : {5, 6, 7, 8})
        PutU8(expected, b);
    PutU16(expected, 9);
    for (uint8_t b : {10, 11, 12, 13})
        PutU8(expected, b);
    PutU16(expected, 14);
    for (uint8_t b : {15, 16, 17})
        PutU8(expected, b);
    PutU32(expected, 0);
    CHECK(SavedBody(cond) == expected);

    cEdCond loaded;
    REQUIRE(loaded.Load("body.dat"));
    CHECK(Equals(loaded, cond));
    CHECK(SavedBody(loaded) == expected);
}

TEST_CASE_FIXTURE(RecordFixture, "a version-100 condition drops its retired slots and keeps members it lacks")
{
    cEdCond cond;
    cond.m_nRandomMin = 77;   // present only from 110: keeps its prior value
    // 3 lies below 5 and 10, the places where statuses were inserted later, so the status upgrades
    // for kind 4 leave it as it is.
    cond.m_cIndex = 3;
    REQUIRE(LoadFromBytes(cond, 100, Version100Body(4, 250, 2, 1, 6, true)));
    CHECK(cond.m_cKind == 4);
    CHECK(cond.m_nValue == 250);
    CHECK(cond.m_cOp == 2);
    CHECK(cond.m_bPercent == 1);
    CHECK(cond.m_cAxis == 6);
    CHECK(cond.m_nRandomMin == 77);
    CHECK(cond.m_cIndex == 3);
    CHECK(NothingReported());

    SUBCASE("before 43 there is no percent slot")
    {
        cEdCond old;
        // Set before the load, because a slot missing from the body leaves its member alone; the 0
        // passed as percent below is not written at all. If the loader still expected that byte,
        // it would take the axis value 2 for it.
        old.m_bPercent = 1;
        REQUIRE(LoadFromBytes(old, 42, Version100Body(1, 9, 3, 0, 2, false)));
        CHECK(old.m_bPercent == 1);
        CHECK(old.m_cOp == 3);
        CHECK(old.m_cAxis == 2);
    }
    SUBCASE("the old distance condition becomes kind 7 measured to the hero")
    {
        cEdCond old;
        // Version 100 stores no subject, so this 1 survives the read. Kind 5 first becomes 7, and
        // the step for distance conditions before 657 then clears the subject; in the other order
        // that step would still see kind 5.
        old.m_cSubject = 1;
        REQUIRE(LoadFromBytes(old, 100, Version100Body(5, 4, 1, 0, 3, true)));
        CHECK(old.m_cKind == 7);
        CHECK(old.m_cSubject == 0);
    }
    SUBCASE("a saved old condition comes out in the current layout")
    {
        REQUIRE(LoadFromBytes(cond, 100, Version100Body(1, 250, 2, 0, 0, true)));
        Bytes body = SavedBody(cond);
        CHECK(body.size() == 4 + 28 + 4);
        cEdCond again;
        REQUIRE(again.Load("body.dat"));
        CHECK(SavedBody(again) == body);
    }
}

TEST_CASE_FIXTURE(RecordFixture, "upgrade steps of old conditions")
{
    struct Case {
        uint32_t version;
        uint8_t kind, subject, index, op, leftKind, rightKind, rightSubject, rightIndex;
        uint8_t wantKind, wantSubject, wantIndex, wantOp, wantRightIndex;
    };
    const Case cases[] = {
        // kinds 5 and 6 inserted before the distance condition
        {159, 5, 1, 0, 0, 0, 0, 0, 0, /**/ 7, 0, 0, 0, 0},
        {159, 4, 0, 0, 0, 1, 0, 0, 0, /**/ 4, 0, 0, 0, 0},
        {160, 5, 1, 3, 0, 0, 0, 0, 0, /**/ 5, 1, 3, 0, 0},
        // "ブロックに乗っている" inverted below 161 only
        {160, 6, 0, 2, 0, 0, 0, 0, 0, /**/ 6, 0, 2, 1, 0},
        {160, 6, 0, 2, 1, 0, 0, 0, 0, /**/ 6, 0, 2, 0, 0},
        {160, 6, 0, 1, 0, 0, 0, 0, 0, /**/ 6, 0, 1, 0, 0},
        {161, 6, 0, 2, 0, 0, 0, 0, 0, /**/ 6, 0, 2, 0, 0},
        // statuses inserted at 10 (168) and 5 (203); system statuses stay
        {150, 4, 0, 12, 0, 0, 0, 0, 0, /**/ 4, 0, 14, 0, 0},
        {167, 4, 0, 10, 0, 0, 2, 1, 9, /**/ 4, 0, 12, 0, 10},
        {167, 4, 2, 12, 0, 0, 2, 2, 12, /**/ 4, 2, 12, 0, 12},
        {168, 4, 0, 10, 0, 0, 0, 0, 0, /**/ 4, 0, 11, 0, 0},
        {202, 4, 1, 5, 0, 0, 2, 0, 4, /**/ 4, 1, 6, 0, 4},
        {202, 4, 1, 5, 0, 1, 3, 0, 5, /**/ 4, 1, 5, 0, 5},
        {203, 4, 0, 12, 0, 0, 0, 0, 0, /**/ 4, 0, 12, 0, 0},
        // state flag inserted at 6 (210)
        {209, 5, 0, 6, 0, 0, 0, 0, 0, /**/ 5, 0, 7, 0, 0},
        {209, 5, 2, 6, 0, 0, 0, 0, 0, /**/ 5, 2, 6, 0, 0},
        {210, 5, 0, 6, 0, 0, 0, 0, 0, /**/ 5, 0, 6, 0, 0},
        // the distance condition measured to the hero only before 657
        {656, 7, 1, 0, 0, 0, 0, 0, 0, /**/ 7, 0, 0, 0, 0},
        {657, 7, 1, 0, 0, 0, 0, 0, 0, /**/ 7, 1, 0, 0, 0},
        // byte members compare as signed: a kind of 0x80 is not "at least 5"
        {100, 0x80, 0, 0, 0, 0, 0, 0, 0, /**/ 0x80, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.version);
        CAPTURE(int(c.kind));
        CAPTURE(int(c.index));
        cEdCond source;
        source.m_cKind = c.kind;
        source.m_cSubject = c.subject;
        source.m_cIndex = c.index;
        source.m_cOp = c.op;
        source.m_cLeftKind = c.leftKind;
        source.m_cRightKind = c.rightKind;
        source.m_cRightSubject = c.rightSubject;
        source.m_cRightIndex = c.rightIndex;
        // Rows below 110 cannot use the layout with all members, so they load Version100Body
        // instead; the clamp keeps the version given to this call at 110 or above.
        Bytes body = SavedBodyAtVersion(source, c.version < 110 ? 110 : c.version);
        cEdCond loaded;
        REQUIRE(LoadFromBytes(loaded, c.version, c.version < 110 ? Version100Body(c.kind, 0, c.op, 0, 0, true) : body));
        CHECK(int(loaded.m_cKind) == c.wantKind);
        if (c.version >= 110) {
            CHECK(int(loaded.m_cSubject) == c.wantSubject);
            CHECK(int(loaded.m_cIndex) == c.wantIndex);
            CHECK(int(loaded.m_cRightIndex) == c.wantRightIndex);
        }
        CHECK(int(loaded.m_cOp) == c.wantOp);
    }
}

TEST_CASE("conditions differ by any member, used by their kind or not, and copies are independent")
{
    cEdCond a, b;
    a.m_cKind = b.m_cKind = 1;
    CHECK(Equals(a, b));
    // Only m_nRandomMin changes while both kinds stay 1, so the comparison may not skip members
    // according to the kind.
    b.m_nRandomMin = 1;
    CHECK(NotEquals(a, b));

    cEdCond copy(b);
    CHECK(Equals(copy, b));
    b.m_cAxis = 2;
    CHECK(NotEquals(copy, b));
    copy = b;
    CHECK(Equals(copy, b));
}
