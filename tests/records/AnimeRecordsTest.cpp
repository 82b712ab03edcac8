// Animation records: the new-animation image, old files of every layout, set upgrades, copies.
#include "records/AnimeRecords.h"

#include "tests/records/RecordBytes.h"
#include "tests/records/RecordFileRead.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <string>

namespace {

// A step as stored: frame, time, command flag.
Bytes Step(int32_t frame, int32_t time, int32_t run) { return Body({I32(frame), I32(time), I32(run)}, {}); }

// An animation body of a file of `version` with the given steps.
Bytes AnimeBody(uint32_t version, const std::string& name, std::initializer_list<Bytes> steps)
{
    // Files from version 55 on store sample number 7, kind 3 and frame 2 ahead of the steps; older
    // ones hold the name alone.
    Bytes out = version >= 55 ? Body({I16(7), U8(3), I16(2)}, {name}) : Body({}, {name});
    Append(out, List(steps));
    return out;
}

// A set body of a file of `version` with `slots` animations named "s0", "s1", ...
Bytes AnimeSetBody(uint32_t version, int slots)
{
    // The third number, the fly shift, exists from version 119 on.
    Bytes out = version >= 119 ? Body({I32(1), I32(2), I32(3)}, {"set"}) : Body({I32(1), I32(2)}, {"set"});
    PutU32(out, static_cast<uint32_t>(slots));
    // Slot i gets a single step whose frame is i, so a test can tell by the frame which stored
    // slot it is looking at, even after a rename.
    for (int i = 0; i < slots; ++i)
        Append(out, AnimeBody(version, "s" + std::to_string(i), {Step(i, 2, 0)}));
    return out;
}

// Every call overwrites the same r.dat and hands back Load's own result, which the callers require
// to be nonzero.
template <typename Record>
int LoadFrom(Record& record, const Bytes& file)
{
    WriteFileBytes("r.dat", file);
    return record.Load("r.dat");
}

} // namespace

TEST_CASE("a new animation is written byte for byte as documented")
{
    TempDir dir;
    cEdAnime anime;
    REQUIRE(anime.Save("a.dat"));
    // The image is compared whole, so a change in a default, a field's width or the order of
    // fields shows up here.
    Bytes expected = {0x9C, 0x02, 0, 0,  3, 0, 0, 0,  0, 0,  1,  0, 0,  1, 0, 0, 0,  1, 0, 0, 0,
                      1, 0, 0, 0,  3, 0, 0, 0,  0, 0, 0, 0,  1, 0, 0, 0,  0, 0, 0, 0,  0, 0, 0, 0};
    CHECK(ReadFileBytes("a.dat") == expected);
}

TEST_CASE("defaults of new animation records")
{
    cEdAnime anime;
    REQUIRE(anime.m_vPatterns.size() == 1);
    CHECK(anime.m_vPatterns[0].m_nFrame == 0);
    CHECK(anime.m_vPatterns[0].m_nTime == 1);
    CHECK(anime.m_vPatterns[0].m_bRunCommand == 0);
    CHECK(anime.m_cSampleKind == 1);

    cEdAnimeSet set;
    CHECK(set.m_nInvincibleShift == 4);
    CHECK(set.m_nBlockShift == 8);
    CHECK(set.m_nFlyShift == 0);
    // The size is required, not just checked, because the loop below indexes four slots.
    REQUIRE(set.m_vAnimes.size() == 4);
    const char* names[] = {"立ち", "立ち移動", "飛行", "飛行移動"};
    for (int i = 0; i < 4; ++i) {
        CHECK(set.m_vAnimes[i].m_strName == names[i]);
        CHECK(set.m_vAnimes[i].m_vPatterns.size() == 1);
    }
}

TEST_CASE("an animation from a file before version 55 gets the sample defaults")
{
    TempDir dir;
    // 54 and 55 are the last version without the sample values and the first with them.
    for (uint32_t version : {54u, 55u}) {
        CAPTURE(version);
        cEdAnime anime;
        anime.m_sSampleNo = 99;  // a reused record keeps what the file does not hold
        REQUIRE(LoadFrom(anime, DataFile(version, AnimeBody(version, "歩く", {Step(3, 4, 1), Step(5, 6, 0)}))));
        CHECK(anime.m_strName == "歩く");
        REQUIRE(anime.m_vPatterns.size() == 2);
        CHECK(anime.m_vPatterns[1].m_nFrame == 5);
        CHECK(anime.m_vPatterns[1].m_nTime == 6);
        CHECK(anime.m_vPatterns[0].m_bRunCommand == 1);
        // The old body has no numbers to read, so the 99 set above survives and the kind keeps the
        // constructor's 1.
        if (version < 55) {
            CHECK(anime.m_sSampleNo == 99);
            CHECK(anime.m_cSampleKind == 1);
        } else {
            CHECK(anime.m_sSampleNo == 7);
            CHECK(anime.m_cSampleKind == 3);
            CHECK(anime.m_sSampleFrame == 2);
        }
    }
}

TEST_CASE("animation sets across the upgrade thresholds")
{
    TempDir dir;
    struct Case {
        uint32_t version;
        int storedSlots;
        int slots;          // slots after the load
        bool flyingRenamed; // slots 2 and 3 carry the flying names
        int32_t flyShift;
    };
    // The pairs stand on both sides of the thresholds 119 and 128. Below 128 a set always ends
    // with four slots: two stored ones are filled up, five or six are cut. From 128 on the stored
    // count stands, even when it is 1. Below 119 the fly shift keeps its default 0; from there on
    // it is the stored 3.
    const Case cases[] = {
        {118, 2, 4, true, 0},  {118, 6, 4, true, 0},  {119, 2, 4, true, 3},  {127, 5, 4, true, 3},
        {127, 3, 4, true, 3},  {128, 5, 5, false, 3}, {128, 2, 2, false, 3}, {668, 4, 4, false, 3},
        {700, 1, 1, false, 3},
    };
    for (const Case& c : cases) {
        CAPTURE(c.version);
        CAPTURE(c.storedSlots);
        cEdAnimeSet set;
        REQUIRE(LoadFrom(set, DataFile(c.version, AnimeSetBody(c.version, c.storedSlots))));
        CHECK(set.m_strName == "set");
        // The stored 1 and 2 replace the constructor's 4 and 8.
        CHECK(set.m_nInvincibleShift == 1);
        CHECK(set.m_nBlockShift == 2);
        CHECK(set.m_nFlyShift == c.flyShift);
        REQUIRE(static_cast<int>(set.m_vAnimes.size()) == c.slots);
        for (int i = 0; i < c.slots; ++i) {
            CAPTURE(i);
            const cEdAnime& slot = set.m_vAnimes[i];
            // The renamed slots must be tested first: version 127 with five stored slots holds
            // "s2" and "s3", and the upgrade replaces those names too.
            if (c.flyingRenamed && i == 2)
                CHECK(slot.m_strName == "飛行");
            else if (c.flyingRenamed && i == 3)
                CHECK(slot.m_strName == "飛行移動");
            else if (i < c.storedSlots)
                CHECK(slot.m_strName == "s" + std::to_string(i));
            // The upgrade renames a stored slot but leaves its steps alone, so its frame still
            // equals its index.
            if (i < c.storedSlots) {
                CHECK(slot.m_vPatterns.at(0).m_nFrame == i);
            } else {
                REQUIRE(slot.m_vPatterns.size() == 1);  // a default animation fills the slot
                CHECK(slot.m_vPatterns[0].m_nTime == 1);
            }
        }
    }
}

TEST_CASE("an upgraded set saves at the current version and reads back the same")
{
    TempDir dir;
    cEdAnimeSet old;
    // Version 118 with two slots goes through the whole upgrade: missing fly shift, two filled
    // slots and the flying names.
    REQUIRE(LoadFrom(old, DataFile(118, AnimeSetBody(118, 2))));
    REQUIRE(old.Save("new.dat"));
    // These bytes are read now because the second save below writes over the same file.
    Bytes first = ReadFileBytes("new.dat");
    cEdAnimeSet again;
    REQUIRE(again.Load("new.dat"));
    CHECK(Equals(old, again) == 1);
    // Loading a file that is already upgraded must change nothing, so saving it again gives
    // identical bytes.
    REQUIRE(again.Save("new.dat"));
    CHECK(ReadFileBytes("new.dat") == first);
}

TEST_CASE("copies and equality reach the nested steps")
{
    cEdAnimeSet set;
    set.m_vAnimes[1].m_vPatterns.push_back(cEdAnimePattern());
    cEdAnimeSet copy(set);
    CHECK(Equals(copy, set) == 1);

    // The step is changed in the source after copying. Had the copy shared its step list, it would
    // show 9 here instead of the default 0.
    set.m_vAnimes[1].m_vPatterns[1].m_nFrame = 9;
    CHECK(Equals(copy, set) == 0);
    CHECK(copy.m_vAnimes[1].m_vPatterns[1].m_nFrame == 0);

    cEdAnimeSet assigned;
    // Assigned after the change, so this one carries the 9 and equals the set until the name is
    // changed.
    assigned = set;
    CHECK(Equals(assigned, set) == 1);
    set.m_vAnimes[1].m_strName = "changed";
    CHECK(Equals(assigned, set) == 0);
    assigned.m_vAnimes.pop_back();
    CHECK(Equals(assigned, copy) == 0);
    // The copy's own registries are used: changing the copy leaves the source alone.
    copy.m_nBlockShift = 1;
    CHECK(set.m_nBlockShift == 8);
}

namespace {

// How one animation of the sets file below differs from a whole body.
enum class AnimeDamage { None, FewerValues, NoString, StepFewerValues };

// An animation with `steps` steps; the sample values only from version 55 on.
Bytes DamagedAnimeBody(uint32_t version, int n, int steps, AnimeDamage damage)
{
    const std::string name = "a" + std::to_string(n);
    Bytes out;
    // This branch comes first, so below version 55 FewerValues and NoString have no effect. The
    // cases below use damage with the current version alone.
    if (version < 55)
        out = Body({}, {name});
    else if (damage == AnimeDamage::FewerValues)
        out = Body({I16(static_cast<int16_t>(n)), U8(4)}, {name});
    else if (damage == AnimeDamage::NoString)
        out = Body({I16(static_cast<int16_t>(n)), U8(4), I16(6)}, {});
    else
        out = Body({I16(static_cast<int16_t>(n)), U8(4), I16(6)}, {name});
    PutU32(out, static_cast<uint32_t>(steps));
    // Step i stores the animation's number as its frame, i + 2 as its time and i % 2 as its flag.
    // StepFewerValues needs at least one step to act on.
    for (int i = 0; i < steps; ++i)
        Append(out, damage == AnimeDamage::StepFewerValues && i == steps - 1 ? Body({I32(n), I32(i)}, {})
                                                                            : Step(n, i + 2, i % 2));
    return out;
}

// Three sets of 4, 2 and 5 animations with 1, 0 or 3 steps; the last animation of the second set
// carries the damage.
Bytes SetsFile(uint32_t version, AnimeDamage damage)
{
    Bytes out;
    PutU32(out, version);
    const int slots[] = {4, 2, 5};
    PutU32(out, 3);
    // The number runs on across the sets: 0 to 3, then 4 and 5, then 6 to 10. The damaged
    // animation is therefore number 5, which has 5 % 3 = 2 and so three steps, enough for
    // StepFewerValues.
    int n = 0;
    for (int set = 0; set < 3; ++set) {
        Append(out, version >= 119 ? Body({I32(set), I32(2), I32(3)}, {"set"}) : Body({I32(set), I32(2)}, {"set"}));
        PutU32(out, static_cast<uint32_t>(slots[set]));
        for (int i = 0; i < slots[set]; ++i, ++n) {
            // The damage lies in the middle of the file, so a reader that takes too many or too
            // few bytes there also gets the third set wrong.
            const bool damaged = set == 1 && i == slots[set] - 1;
            Append(out, DamagedAnimeBody(version, n, n % 3 == 1 ? 0 : n % 3 == 2 ? 3 : 1,
                                         damaged ? damage : AnimeDamage::None));
        }
    }
    return out;
}

} // namespace

TEST_CASE("sets read from the buffer give what each record's own Load gives, across versions and damages")
{
    TempDir dir;
    struct Case {
        const char* name;
        uint32_t version;
        AnimeDamage damage;
    };
    // 54, 118 and 127 are each the last version before a layout or upgrade change.
    const Case cases[] = {
        {"current version", kDataVersion, AnimeDamage::None},
        {"before the sample values", 54, AnimeDamage::None},
        {"before the fly shift", 118, AnimeDamage::None},
        {"before the flying names", 127, AnimeDamage::None},
        {"an animation claims fewer values", kDataVersion, AnimeDamage::FewerValues},
        {"an animation claims no name", kDataVersion, AnimeDamage::NoString},
        {"a step claims fewer values", kDataVersion, AnimeDamage::StepFewerValues},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        const Bytes file = SetsFile(c.version, c.damage);
        // Every truncation too: both ways refuse a body cut anywhere.
        for (std::size_t size = file.size(); size >= 4; --size) {
            CAPTURE(size);
            WriteFileBytes("sets.dat", Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size)));
            ListRead<cEdAnimeSet> buffered = ReadListFile<cEdAnimeSet>("sets.dat", true);
            ListRead<cEdAnimeSet> direct = ReadListFile<cEdAnimeSet>("sets.dat", false);
            // Only the full length may succeed. The damaged files succeed too at that length,
            // since their records are short but complete.
            REQUIRE(buffered.m_nResult == (size == file.size() ? 1 : 0));
            // The lists are compared after refused reads as well, so both ways must agree on what
            // they leave behind when they fail.
            RequireSameLists(buffered, direct);
        }
    }
    // The damaged animation reads what its body holds and keeps the defaults of the rest.
    WriteFileBytes("fewer.dat", SetsFile(kDataVersion, AnimeDamage::FewerValues));
    ListRead<cEdAnimeSet> fewer = ReadListFile<cEdAnimeSet>("fewer.dat", true);
    REQUIRE(fewer.m_nResult == 1);
    // This is animation 5. Its body holds number 5 and kind 4 but no sample frame, so the frame
    // stays 0 where an undamaged one reads 6.
    const cEdAnime& damaged = fewer.m_vList[1].m_vAnimes[1];
    CHECK(damaged.m_sSampleNo == 5);
    CHECK(damaged.m_cSampleKind == 4);
    CHECK(damaged.m_sSampleFrame == 0);
    // Animation 2 has 2 % 3 = 2 and so three steps, the last with time 2 + 2 = 4.
    const cEdAnime& whole = fewer.m_vList[0].m_vAnimes[2];
    CHECK(whole.m_strName == "a2");
    CHECK(whole.m_sSampleFrame == 6);
    REQUIRE(whole.m_vPatterns.size() == 3);
    CHECK(whole.m_vPatterns[2].m_nTime == 4);
    // Animation 1 is stored with no steps. The load must drop the one step that a new animation
    // starts with, not keep it.
    CHECK(fewer.m_vList[0].m_vAnimes[1].m_vPatterns.empty());
}
