// Project options: defaults, old files with retired members and placements, the upgrades of the
// default inherit flags, and the default entries that never inherit.
#include "records/EdWindowPos.h"

#include "tests/records/StageFixture.h"

#include <set>

namespace {

// The flags run in steps of one, so a dropped, added or swapped flag shows up as a break in the
// sequence. With the bases and lengths used here the values stay within a byte: the highest base
// is 90, and the longest vector has 36 flags.
std::vector<uint8_t> Pattern(size_t count, uint8_t base)
{
    std::vector<uint8_t> flags;
    for (size_t i = 0; i < count; ++i)
        flags.push_back(static_cast<uint8_t>(base + i));
    return flags;
}

// The reader learns the length of the vector from the 32-bit count in front, which is how a file
// can hold fewer flags than the current record has. The flags follow as one byte apiece.
void PutFlags(Bytes& out, const std::vector<uint8_t>& flags)
{
    PutU32(out, static_cast<uint32_t>(flags.size()));
    out.insert(out.end(), flags.begin(), flags.end());
}

// The positions are indexes into the full, upgraded vector, not into the shorter one in the file.
// Taking out the inserted flags should leave what the file held, in the same order.
std::vector<uint8_t> Without(const InheritFlags& flags, const std::set<int>& positions)
{
    std::vector<uint8_t> out;
    for (size_t i = 0; i < flags.size(); ++i)
        if (!positions.count(static_cast<int>(i)))
            out.push_back(flags[i]);
    return out;
}

// An options file of an older version with flag vectors of the given lengths, each scope and
// kind filled with its own pattern (base 10 × (scope × 3 + kind + 1)).
Bytes OldOptionsFile(uint32_t version, const size_t lengths[3])
{
    // The parts must follow one another as the reader expects them: version, base body, default
    // entries, window placements, flag vectors. No part carries a tag, so a part written for the
    // wrong version would shift everything after it.
    cEdPrjOption writer;
    writer.m_strGameProgram = "game.exe";
    writer.m_nDefInheritSource[1][2] = 2;
    writer.m_nOldStagePolicy = OLDSTAGE_KEEP;
    g_strRetiredField = "retired";
    Bytes file;
    PutU32(file, version);
    Bytes base = BaseBodyAtVersion(writer, version);
    Append(file, Bytes(base.begin(), base.end()));
    if (version >= 120) {
        cEdBlock block;
        cEdChara chara;
        cEdItem item;
        block.m_strName = "def block";
        FillFlags(block.m_bbInherit, 1);
        Append(file, SavedBodyAtVersion(block, version));
        Append(file, SavedBodyAtVersion(chara, version));
        Append(file, SavedBodyAtVersion(item, version));
    }
    // Eleven placement bodies stand between the default entries and the flags in this version
    // range. A reader that did not step over them would take placement bytes for the first flag
    // count.
    if (version >= 71 && version <= 129) {
        cEdWindowPos pos;
        pos.m_nX = 1234;
        for (int i = 0; i < 11; ++i)
            Append(file, BaseBodyAtVersion(pos, version));
    }
    for (int scope = 0; scope < 3; ++scope) {
        if (scope == 1 && version < 70)
            continue;
        // Scope 2, kind 0 gets the base 10 × (2 × 3 + 0 + 1) = 70, which is the pattern the
        // version-129 test expects for that vector.
        for (int kind = 0; kind < 3; ++kind)
            PutFlags(file, Pattern(lengths[kind], static_cast<uint8_t>(10 * (scope * 3 + kind + 1))));
    }
    return file;
}

} // namespace

TEST_CASE_FIXTURE(StageFixture, "new project options")
{
    cEdPrjOption fresh;
    CHECK(fresh.m_bAutoGameProgram == 1);
    CHECK(fresh.m_strGameProgram.empty());
    CHECK(fresh.m_nOldStagePolicy == 0);
    CHECK(fresh.m_DefBlock.m_sGraphic == 1);
    CHECK(fresh.m_DefChara.m_sGraphic == 1);
    CHECK(fresh.m_DefItem.m_sGraphic == 1);
    for (int scope = 0; scope < 3; ++scope)
        for (int kind = 0; kind < 3; ++kind)
            CHECK(fresh.m_nDefInheritSource[scope][kind] == scope);
    CHECK(fresh.DefInheritCheck(0, KIND_CHARA) == InheritFlags(37, 0));
    // Scopes 1 and 2 start with inheritance on, apart from a few positions per kind, while scope 0
    // starts with its character flags all off. The upgrade of old files follows the same split for
    // the flags it inserts.
    for (int scope : {1, 2}) {
        InheritFlags chara(37, 1);
        chara[4] = chara[5] = chara[33] = chara[35] = 0;
        CHECK(fresh.DefInheritCheck(scope, KIND_CHARA) == chara);
        InheritFlags block(11, 1);
        block[1] = 0;
        CHECK(fresh.DefInheritCheck(scope, KIND_BLOCK) == block);
        InheritFlags item(13, 1);
        item[1] = 0;
        CHECK(fresh.DefInheritCheck(scope, KIND_ITEM) == item);
    }
    CHECK(fresh.ValueSlots().size() == 11);
    CHECK(fresh.StringSlots().size() == 1);
}

TEST_CASE_FIXTURE(StageFixture, "old options files gain the inherit flags of later groups")
{
    // The inserted positions are numbered as in the finished vector, so file length plus
    // insertions gives the current size. For characters at version 80 that is 32 + 5 = 37, and at
    // version 205 it is 36 + 1 = 37.
    struct Case {
        uint32_t version;
        size_t lengths[3];
        std::set<int> inserted[3];
    };
    const Case cases[] = {
        {100, {11, 33, 13}, {{}, {3, 21, 25, 29}, {}}},
        {80, {10, 32, 12}, {{5}, {3, 15, 21, 25, 29}, {7}}},
        {205, {11, 36, 13}, {{}, {21}, {}}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.version);
        WriteFileBytes("PrjOption.dat", OldOptionsFile(c.version, c.lengths));
        cEdPrjOption loaded;
        loaded.m_nOldStagePolicy = 2;
        REQUIRE(loaded.Load("PrjOption.dat"));
        CHECK(loaded.m_strGameProgram == "game.exe");
        CHECK(loaded.m_nDefInheritSource[1][2] == 2);
        // The writer stored OLDSTAGE_KEEP in every file, yet the files of versions 80 and 100 load
        // as OLDSTAGE_MOVE. The stored choice counts from version 142 on, as the 205 case shows.
        CHECK(loaded.m_nOldStagePolicy == (c.version < 142 ? OLDSTAGE_MOVE : OLDSTAGE_KEEP));
        for (int scope = 0; scope < 3; ++scope)
            for (int kind = 0; kind < 3; ++kind) {
                CAPTURE(scope);
                CAPTURE(kind);
                const InheritFlags& flags = loaded.m_DefInheritCheck[scope][kind];
                const size_t groups[3] = {11, 37, 13};
                REQUIRE(flags.size() == groups[kind]);
                // For blocks at version 80, dropping position 5 from the 11 loaded flags must
                // leave the 10 written ones. This catches a flag inserted at the wrong place,
                // which a check of the size alone would miss.
                CHECK(Without(flags, c.inserted[kind]) ==
                      Pattern(c.lengths[kind], static_cast<uint8_t>(10 * (scope * 3 + kind + 1))));
                // An inserted flag is off in scope 0 and on in the other two scopes.
                for (int position : c.inserted[kind])
                    CHECK(flags[static_cast<size_t>(position)] == (scope == 0 ? 0 : 1));
            }
    }
}

TEST_CASE_FIXTURE(StageFixture, "a version-129 options file skips its placements and retired members")
{
    const size_t lengths[3] = {11, 34, 13};
    WriteFileBytes("PrjOption.dat", OldOptionsFile(129, lengths));
    cEdPrjOption loaded;
    REQUIRE(loaded.Load("PrjOption.dat"));
    CHECK(loaded.m_strGameProgram == "game.exe");
    CHECK(loaded.m_DefBlock.m_strName == "def block");
    // The default block was written with its inherit flags set to 1, so the zeros come from the
    // load and not from the file.
    CHECK(loaded.m_DefBlock.m_bbInherit == InheritFlags(11, 0));
    const std::vector<uint8_t> expected = Pattern(11, 70);
    CHECK(std::vector<uint8_t>(loaded.m_DefInheritCheck[2][0].begin(), loaded.m_DefInheritCheck[2][0].end()) == expected);

    // The old file is now saved in the current layout, whose second word is the count of value
    // slots, 11. Loading that and saving again must give identical bytes, so the upgrade leaves
    // nothing to be changed by a second pass.
    Bytes saved = SavedFile(loaded);
    CHECK(U32At(saved, 4) == 11);
    cEdPrjOption again;
    REQUIRE(again.Load("saved.dat"));
    Bytes second = SavedFile(again, "second.dat");
    CHECK(second == saved);
}

TEST_CASE_FIXTURE(StageFixture, "loading options clears the default entries' inherit flags")
{
    cEdPrjOption options1;
    FillFlags(options1.m_DefChara.m_bbInherit, 1);
    FillFlags(options1.m_DefItem.m_bbInherit, 1);
    // SavedFile writes to saved.dat when it gets no name, and that is the file loaded next.
    SavedFile(options1);
    cEdPrjOption loaded;
    REQUIRE(loaded.Load("saved.dat"));
    CHECK(loaded.m_DefChara.m_bbInherit == InheritFlags(37, 0));
    CHECK(loaded.m_DefItem.m_bbInherit == InheritFlags(13, 0));
    CHECK(ProjectOptions().m_DefBlock.m_sGraphic == 1);
}
