// Movement and shot parameters: default bodies, layouts of old versions, upgrades and validation.
#include "records/EdMove.h"
#include "records/EdShot.h"
#include "records/MoveShotNames.h"

#include "tests/records/BehaviourFixture.h"

TEST_CASE_FIXTURE(RecordFixture, "a default movement is 32 slots of 52 bytes")
{
    cEdMove move;
    // Multi-byte members are stored low byte first, which is why the speed reads 10, 0 and the
    // turn factor ends in F0 3F, the top bytes of the double 1.0. The rows add up to 6 + 3 + 8 + 9
    // + 9 + 1 + 7 + 8 + 1 = 52 bytes.
    Bytes expected;
    PutU32(expected, 32);
    Append(expected, {0, 0, 0, 0, 0, 0,          // way given, direction, angle, angle per clone
                      1, 1, 1,                   // mirrored rotation, target X, target Y
                      0, 0, 0, 0, 0, 0, 0, 0,    // target X, Y and their dots
                      0, 1, 0, 0, 1, 0, 1, 0, 0, // coord kind .. keep facing
                      0, 10, 0, 0, 0, 0, 0, 0, 0, // timing, speed 10, per clone, distance, per clone
                      0,                         // length unit
                      0, 0, 0, 0, 0, 0, 0,       // radius, per clone, inertia, max speed
                      0, 0, 0, 0, 0, 0, 0xF0, 0x3F, // turn factor 1.0
                      0});                       // no move anime
    PutU32(expected, 0);
    CHECK(SavedBody(move) == expected);

    cEdMove loaded;
    loaded.m_sSpeed = 3;
    REQUIRE(loaded.Load("body.dat"));
    CHECK(Equals(loaded, move));
}

TEST_CASE_FIXTURE(RecordFixture, "a default shot is 59 slots of 92 bytes, count 1 and giant size 1")
{
    cEdShot shot;
    Bytes expected;
    PutU32(expected, 59);
    Bytes slots(92, 0);
    slots[0] = 1;    // one object fired or summoned
    slots[14] = 1;   // mirrored rotation
    slots[27] = 1;   // flip X
    slots[33] = 1;   // same faction as the user
    slots[36] = 1;   // giant size "しない"
    Append(expected, slots);
    PutU32(expected, 0);
    CHECK(SavedBody(shot) == expected);
}

TEST_CASE_FIXTURE(RecordFixture, "shot members are written in file order, not declaration order")
{
    cEdShot shot;
    shot.m_sRange = 0x0102;
    shot.m_bRange = 3;
    shot.m_bFailIfHero = 4;
    shot.m_bFailIfEnemy = 5;
    shot.m_cSummonPalette = 6;
    shot.m_bReverseFacing = 7;
    Bytes body = SavedBody(shot);
    // the range (2 bytes) and then its flag, right after speed and acceleration
    const size_t rangeAt = 4 + 55;
    CHECK(body[rangeAt] == 2);
    CHECK(body[rangeAt + 1] == 1);
    CHECK(body[rangeAt + 2] == 3);
    // end is one past the last slot byte: four bytes of count plus 92. Counting back, reverse
    // facing is at end - 1, zero score at end - 2 and faction at end - 3; the index fills the two
    // bytes before that, and the palette sits at end - 6, just behind the two failure flags.
    const size_t end = 4 + 92;
    CHECK(body[end - 1] == 7);
    // the failure flags, then palette, index (2), faction, zero score, reverse facing
    CHECK(body[end - 6] == 6);
    CHECK(body[end - 7] == 5);
    CHECK(body[end - 8] == 4);

    cEdShot loaded;
    REQUIRE(loaded.Load("body.dat"));
    CHECK(Equals(loaded, shot));
}

TEST_CASE_FIXTURE(RecordFixture, "a version-157 movement has no mirrored-rotation slot and loads it as 0")
{
    Bytes body;
    PutU32(body, 28);
    Append(body, {2, 3, 0x5A, 0, 0, 0});   // way given, direction, angle 90, per clone
    Append(body, {1, 0});                  // target X, target Y used
    Append(body, {4, 0, 5, 0, 6, 0, 7, 0});
    Append(body, {1, 0, 0, 0, 1, 1, 0, 1}); // coord kind .. no jitter
    Append(body, {2, 20, 0, 0, 0, 8, 0, 0, 0}); // timing, speed 20, per clone, distance 8, per clone
    Append(body, {3, 0, 0, 0, 1, 50, 0});   // radius 3, per clone, inertia, max speed 50
    Append(body, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}); // turn factor 1.5
    PutU32(body, 0);

    cEdMove move;
    // These start at 1, as mirrored rotation does in a new movement, so the zeros checked below
    // can only come from the load. Unlike a condition, a movement does not keep the prior value of
    // these members when its version lacks them.
    move.m_cLengthUnit = 1;
    move.m_bKeepFacing = 1;
    move.m_bNoMoveAnime = 1;
    REQUIRE(LoadFromBytes(move, 157, body));
    CHECK(move.m_bMirrorRotation == 0);
    CHECK(move.m_cLengthUnit == 0);
    CHECK(move.m_bKeepFacing == 0);
    CHECK(move.m_bNoMoveAnime == 0);
    CHECK(move.m_cDirection == 3);
    CHECK(move.m_sAngle == 90);
    CHECK(move.m_bTargetY == 0);
    CHECK(move.m_sTargetYDot == 7);
    CHECK(move.m_bFlipY == 1);
    CHECK(move.m_bReverseOnTurn == 0);
    CHECK(move.m_sSpeed == 20);
    CHECK(move.m_sDistance == 8);
    CHECK(move.m_sRadius == 3);
    CHECK(move.m_sMaxSpeed == 50);
    CHECK(move.m_dTurnFactor == 1.5);
}

TEST_CASE_FIXTURE(RecordFixture, "movement upgrades at 158, 159 and 162")
{
    struct Case { uint32_t version; int mirror, unit, keepFacing, noAnime; };
    // The rows sit around the arrival of each slot: mirrored rotation is read from 158, the length
    // unit from 159, the other two from 162. Source and target both hold 1 throughout, so a 0
    // means that the load cleared the member.
    const Case cases[] = {
        {157, 0, 0, 0, 0},
        {158, 1, 0, 0, 0},
        {159, 1, 1, 0, 0},
        {161, 1, 1, 0, 0},
        {162, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.version);
        cEdMove source;
        source.m_bMirrorRotation = 1;
        source.m_cLengthUnit = 1;
        source.m_bKeepFacing = 1;
        source.m_bNoMoveAnime = 1;
        Bytes body = SavedBodyAtVersion(source, c.version);
        cEdMove loaded;
        loaded.m_cLengthUnit = 1;
        loaded.m_bKeepFacing = 1;
        loaded.m_bNoMoveAnime = 1;
        REQUIRE(LoadFromBytes(loaded, c.version, body));
        CHECK(loaded.m_bMirrorRotation == c.mirror);
        CHECK(loaded.m_cLengthUnit == c.unit);
        CHECK(loaded.m_bKeepFacing == c.keepFacing);
        CHECK(loaded.m_bNoMoveAnime == c.noAnime);
    }
}

TEST_CASE_FIXTURE(RecordFixture, "shot layouts and upgrades of old versions")
{
    cEdShot source;
    source.m_bMirrorRotation = 1;
    source.m_bFailIfHero = 1;
    source.m_bFailIfEnemy = 0;
    source.m_bScrollSync = 1;
    source.m_cTrajectory = 2;
    source.m_bAccel = 1;
    source.m_sAccel = 5;
    source.m_sAccelPerClone = 6;
    source.m_bPierceCharas = 1;
    source.m_bPierceBlockCharas = 0;
    source.m_nPower = 1234;
    source.m_bReverseFacing = 1;

    struct Case { uint32_t version; size_t slots; int mirror, failIfEnemy, scrollSync, accel, pierceBlockCharas; };
    // The slot count grows with the layout: mirrored rotation at 158, the enemy failure flag at
    // 197, three acceleration slots at 213 and the block flag at 636. Scroll sync has a slot at
    // 211, yet its stored 1 is replaced by 0 because trajectory 2 is not a homing one; from 212
    // the stored flag counts. Before 636 m_bPierceBlockCharas comes out as 1, like
    // m_bPierceCharas, though the source holds 0.
    const Case cases[] = {
        {157, 52, 0, 1, 0, 0, 1},
        {158, 53, 1, 1, 0, 0, 1},
        {196, 53, 1, 1, 0, 0, 1},
        {197, 54, 1, 0, 0, 0, 1},
        {211, 55, 1, 0, 0, 0, 1},   // the stored scroll-sync flag is recomputed from the trajectory
        {212, 55, 1, 0, 1, 0, 1},
        {213, 58, 1, 0, 1, 5, 1},
        {636, 59, 1, 0, 1, 5, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.version);
        Bytes body = SavedBodyAtVersion(source, c.version);
        CHECK(body[0] == c.slots);
        cEdShot loaded;
        loaded.m_bFailIfEnemy = 1;
        loaded.m_bScrollSync = 1;
        loaded.m_sAccel = 9;
        REQUIRE(LoadFromBytes(loaded, c.version, body));
        CHECK(loaded.m_bMirrorRotation == c.mirror);
        CHECK(loaded.m_bFailIfEnemy == c.failIfEnemy);
        CHECK(loaded.m_bScrollSync == c.scrollSync);
        CHECK(loaded.m_sAccel == c.accel);
        CHECK(loaded.m_bAccel == (c.accel ? 1 : 0));
        CHECK(loaded.m_bPierceBlockCharas == c.pierceBlockCharas);
        CHECK(loaded.m_nPower == 1234);
        CHECK(loaded.m_bReverseFacing == 1);
    }

    SUBCASE("homing trajectories turn scroll sync on below 212")
    {
        for (int trajectory = 0; trajectory < 10; ++trajectory) {
            CAPTURE(trajectory);
            source.m_cTrajectory = static_cast<uint8_t>(trajectory);
            source.m_bScrollSync = 0;
            Bytes body = SavedBodyAtVersion(source, 211);
            cEdShot loaded;
            REQUIRE(LoadFromBytes(loaded, 211, body));
            CHECK(loaded.m_bScrollSync == (trajectory >= 4 && trajectory <= 7 ? 1 : 0));
        }
    }
}

TEST_CASE_FIXTURE(RecordFixture, "shot validation: count and giant size at least 1, effect inside the Effect database")
{
    cFakeDatabase database;
    database.counts[DATABASE_EFFECT] = 4;
    // Saving and validating use the sizes set here. The pointer is to a local object, so it has to
    // be reset before the test ends.
    SetDatabaseSizes(&database);
    struct Case { uint8_t count; uint8_t giant; int16_t effect; int wantCount; int wantGiant; int wantEffect; };
    // With four effects the valid numbers are 0 to 3, and 4, 9 or -1 become 0 rather than the
    // nearest valid one. The giant size is compared as signed: 0x80 and 0xFF are -128 and -1 and
    // become 1, as 0 does.
    const Case cases[] = {
        {1, 0, 3, 1, 1, 3}, {1, 0x80, 0, 1, 1, 0}, {1, 0xFF, 0, 1, 1, 0}, {1, 10, 0, 1, 10, 0}, {1, 1, 4, 1, 1, 0},
        {1, 1, -1, 1, 1, 0}, {0, 1, 0, 1, 1, 0}, {127, 1, 0, 127, 1, 0}, {0, 0, 9, 1, 1, 0},
    };
    cEdShot plain;
    const Bytes defaultBody = SavedBody(plain);
    for (const Case& c : cases) {
        CAPTURE(int(c.count));
        CAPTURE(int(c.giant));
        CAPTURE(c.effect);
        cEdShot shot;
        shot.m_cCount = c.count;
        shot.m_cGiant = c.giant;
        shot.m_sEffect = c.effect;
        // A shot is valid exactly when validating it changes nothing.
        CHECK(shot.IsValid(&database) ==
              (c.count == c.wantCount && c.giant == c.wantGiant && c.effect == c.wantEffect));
        // This save is made for its side effect: it validates the shot itself, so the members
        // change. IsValid has to be asked before it, while the raw values are still there.
        SavedBody(shot);
        CHECK(shot.m_cCount == c.wantCount);
        CHECK(shot.m_cGiant == c.wantGiant);
        CHECK(shot.m_sEffect == c.wantEffect);
        // A file holding the values unchecked reads as validated.
        Bytes stored = defaultBody;
        // Offset 4 skips the slot count; the object count is the first slot byte and the giant
        // size the one at offset 36. The effect is not patched, so it is not checked after this
        // load.
        stored[4] = c.count;
        stored[4 + 36] = c.giant;
        WriteVersionFile("body.dat", 668, stored);
        cEdShot loaded;
        REQUIRE(loaded.Load("body.dat"));
        CHECK(loaded.m_cCount == c.wantCount);
        CHECK(loaded.m_cGiant == c.wantGiant);
    }

    SetDatabaseSizes(nullptr);
    cEdShot unchecked;
    // Without a database there is no upper limit to compare with, so 500 counts as valid and
    // Validate keeps it.
    unchecked.m_sEffect = 500;
    CHECK(unchecked.IsValid(nullptr));
    unchecked.Validate();
    CHECK(unchecked.m_sEffect == 500);
}

TEST_CASE("eight-way directions map to movement directions")
{
    struct Case { int direction, facingRight, want; };
    // Directions 1 and 2 become 2 and 3, and 3 to 8 go up by 3; 8 gives 11 for either facing. A
    // value outside 1 to 8 is decided by the facing alone, 2 when facingRight is 0 and 3 when it
    // is 1, so 9 with 1 gives 3 and -1 with 0 gives 2.
    const Case cases[] = {
        {0, 0, 2}, {0, 1, 3}, {1, 0, 2}, {2, 0, 3}, {3, 1, 6}, {4, 1, 7},
        {5, 0, 8}, {6, 0, 9}, {7, 0, 10}, {8, 0, 11}, {8, 1, 11}, {9, 1, 3}, {-1, 0, 2},
    };
    for (const Case& c : cases) {
        CAPTURE(c.direction);
        CHECK(DirectionToMoveDirection(c.direction, c.facingRight) == c.want);
    }
}
