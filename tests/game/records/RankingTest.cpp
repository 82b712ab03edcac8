// Rankings: where a value ranks and how a run is registered, the five new tables, the ranking
// file's name, bytes and upgrade from version 180, and damaged files that start an empty ranking.
#include "game/records/Ranking.h"

#include "tests/records/BehaviourFixture.h"
#include "tests/records/RecordBytes.h"

#include <doctest/doctest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

// The three folders belong to rule modes 0, 1 and 2. They are made here so that a save in any of
// these modes finds its folder.
struct RankingFixture : RecordFixture {
    RankingFixture()
    {
        for (const char* folder : {"user_data/story", "user_data/challenge", "user_data/free"})
            std::filesystem::create_directories(folder);
    }
};

// A table holding the given values in rows 0, 1, … (the rest empty).
cRankingTable TableOf(int32_t higherIsBetter, std::vector<int32_t> values)
{
    cRankingTable table;
    table.m_bHigherIsBetter = higherIsBetter;
    // Rows are filled in the order given, without sorting, so callers pass the values already
    // ranked. A table has 20 rows, which is the most this can fill.
    for (size_t i = 0; i < values.size(); ++i) {
        table.m_Entries[i].m_bUsed = 1;
        table.m_Entries[i].m_strName = "r" + std::to_string(i);
        table.m_Entries[i].m_nValue = values[i];
    }
    return table;
}

// Reads the used rows from top to bottom and skips the unused ones, so an empty table gives an
// empty list whatever its row count.
std::vector<int32_t> Values(const cRankingTable& table)
{
    std::vector<int32_t> values;
    for (const cRankingEntry& row : table.m_Entries)
        if (row.m_bUsed)
            values.push_back(row.m_nValue);
    return values;
}

// Fresh means the state of a new ranking: five tables of 20 unused rows, of which only table 2,
// the clear time, ranks lower values first. The size is checked before the loop indexes the
// tables.
bool Fresh(const cRanking& ranking)
{
    const int32_t flags[] = {1, 1, 0, 1, 1};
    if (ranking.m_Tables.size() != 5)
        return false;
    for (size_t i = 0; i < 5; ++i) {
        const cRankingTable& table = ranking.m_Tables[i];
        if (table.m_bHigherIsBetter != flags[i] || table.m_Entries.size() != 20 || !Values(table).empty())
            return false;
    }
    return true;
}

// A row is stored as two numbers, used and value, followed by one string, the name.
Bytes Row(int32_t used, int32_t value, const std::string& name) { return Body({I32(used), I32(value)}, {name}); }

// A table body with `rows` empty rows.
Bytes Table(int32_t higherIsBetter, int rows)
{
    // The table's own body holds just the direction flag. The row count follows it as a separate
    // number, and then come the rows.
    Bytes out = Body({I32(higherIsBetter)}, {});
    PutU32(out, static_cast<uint32_t>(rows));
    for (int i = 0; i < rows; ++i)
        Append(out, Row(0, 0, ""));
    return out;
}

} // namespace

TEST_CASE("where a value ranks and what registering a run does")
{
    struct Case {
        const char* what;
        int32_t higherIsBetter;
        std::vector<int32_t> values;
        int32_t value;
        unsigned rank;
    };
    // An equal value goes below the one already there: 500 against 900 and 500 gets rank 2. In a
    // full table of twenty 50s another 50 would land below the last row, so the answer is kNoRank.
    // With the flag at 0 the comparison turns round and 1234 goes above 1500.
    const Case cases[] = {
        {"an empty table ranks anything first", 1, {}, -5, 0},
        {"an equal value ranks below the registered one", 1, {900, 500}, 500, 2},
        {"a higher score ranks above", 1, {900, 500}, 600, 1},
        {"the clear time ranks 1234 above 1500", 0, {1500}, 1234, 0},
        {"other columns rank 1500 above 1234", 1, {1500}, 1234, 1},
        {"a full table that the value does not beat", 1, std::vector<int32_t>(20, 50), 50, cRankingTable::kNoRank},
    };
    for (const Case& c : cases) {
        const std::string what = c.what;
        CAPTURE(what);
        CHECK(TableOf(c.higherIsBetter, c.values).FindRank(c.value) == c.rank);
    }

    // Twenty values, 2000 down to 100 in steps of 100. Five of them, 2000 to 1600, are above 1550,
    // so the new row takes index 5, the rows from 1500 on move down one, and 100 drops off the
    // end.
    std::vector<int32_t> full;
    for (int32_t v = 2000; v > 0; v -= 100)
        full.push_back(v);
    cRankingTable table = TableOf(1, full);
    table.Insert("new", 1550);
    std::vector<int32_t> expected(full.begin(), full.begin() + 5);
    expected.push_back(1550);
    expected.insert(expected.end(), full.begin() + 5, full.end() - 1);
    CHECK(Values(table) == expected);
    CHECK(table.m_Entries[5].m_strName == "new");
    CHECK(table.m_Entries.size() == 20);

    const std::vector<int32_t> before = Values(table);
    // The lowest row is now 200, so 1 has no rank and Insert has to leave the full table as it is.
    table.Insert("low", 1);
    CHECK(Values(table) == before);
    CHECK(table.m_Entries.size() == 20);
}

TEST_CASE_FIXTURE(RankingFixture, "a new ranking, the file names by rule mode and the file's bytes")
{
    cRanking ranking;
    CHECK(Fresh(ranking));

    struct Name {
        int mode;
        const char* name;
        const char* path;
    };
    // The name loses its folder but keeps its final dot, to which "rkg" is added:
    // "data\\stg4\\c07." in mode 1 becomes c07.rkg in the challenge folder. For modes 3 and -1 the
    // function returns 0 and leaves an empty string in the buffer.
    const Name names[] = {
        {0, "data\\stg4\\c01.", "user_data\\story\\c01.rkg"},
        {1, "data\\stg4\\c07.", "user_data\\challenge\\c07.rkg"},
        {2, "boss.", "user_data\\free\\boss.rkg"},
        {3, "boss.", ""},
        {-1, "boss.", ""},
    };
    for (const Name& n : names) {
        char path[260];
        CAPTURE(n.mode);
        CHECK(MakeRankingFileName(path, n.mode, n.name) == (n.path[0] != '\0'));
        CHECK(std::string(path) == n.path);
    }

    ranking.m_Tables[0].Insert("", 30);
    ranking.m_Tables[2].Insert("ab", 1234);
    REQUIRE(SaveRanking(ranking, 1, "data\\stg4\\c07."));
    const Bytes file = ReadFileBytes("user_data\\challenge\\c07.rkg");
    // The expected file is put together from the outside in: version, the ranking's empty body,
    // table count, then for each table its flag body, row count and rows. Unused rows are written
    // too, so each table takes up 20 rows.
    Bytes expected;
    PutU32(expected, 668);
    Append(expected, Body({}, {}));
    PutU32(expected, 5);
    const int32_t flags[] = {1, 1, 0, 1, 1};
    for (int t = 0; t < 5; ++t) {
        Append(expected, Body({I32(flags[t])}, {}));
        PutU32(expected, 20);
        for (int r = 0; r < 20; ++r) {
            // This row is spelled out as plain numbers rather than through Row, so the layout of a
            // used row with an empty name is pinned separately: two values, 1 and 30, then one
            // string.
            if (r == 0 && t == 0)
                Append(expected, I32s({2, 1, 30, 1, 1}));
            else if (r == 0 && t == 2)
                Append(expected, Row(1, 1234, "ab"));
            else
                Append(expected, Row(0, 0, ""));
        }
    }
    CHECK(file == expected);

    cRanking back;
    REQUIRE(LoadRanking(back, 1, "data\\stg4\\c07."));
    CHECK(back.m_Tables[2].m_Entries[0].m_strName == "ab");
    CHECK(back.m_Tables[0].m_Entries[0].m_nValue == 30);

    // The ranking still holds the rows just loaded, so this shows that a load without a usable
    // file name empties it instead of keeping old rows.
    CHECK(LoadRanking(back, 3, "data\\stg4\\c07.") == 0);
    CHECK(Fresh(back));
    CHECK(SaveRanking(ranking, 3, "data\\stg4\\c07.") == 0);
    // A file that does not exist also gives an empty ranking and returns 0. Neither case is
    // damage, so nothing may be reported.
    CHECK(LoadRanking(back, 0, "data\\stg4\\none.") == 0);
    CHECK(Fresh(back));
    CHECK(NothingReported());
}

TEST_CASE_FIXTURE(RankingFixture, "a version-180 file gets five tables, HP and SP ranking higher first")
{
    // The old file holds three tables and the third has just two rows. Its second flag is 0 where
    // a new ranking has 1, which shows whether the loader keeps the file's flags.
    Bytes contents = Body({}, {});
    PutU32(contents, 3);
    Append(contents, Table(1, 20));
    Append(contents, Table(0, 20));
    Append(contents, Table(0, 2));
    WriteFileBytes("user_data\\story\\old.rkg", DataFile(180, contents));
    cRanking ranking;
    REQUIRE(LoadRanking(ranking, 0, "old."));
    REQUIRE(ranking.m_Tables.size() == 5);
    // The first three flags come from the file and the last two from the added tables. The short
    // table keeps its two rows, while an added one gets the full 20.
    const int32_t flags[] = {1, 0, 0, 1, 1};
    for (int t = 0; t < 5; ++t)
        CHECK(ranking.m_Tables[t].m_bHigherIsBetter == flags[t]);
    CHECK(ranking.m_Tables[2].m_Entries.size() == 2);
    CHECK(ranking.m_Tables[4].m_Entries.size() == 20);
}

TEST_CASE_FIXTURE(RankingFixture, "damaged ranking files start an empty ranking and are reported")
{
    cRanking saved;
    saved.m_Tables[1].Insert("zz", 77);
    REQUIRE(SaveRanking(saved, 2, "s."));
    const char* const path = "user_data\\free\\s.rkg";
    const Bytes good = ReadFileBytes(path);

    auto resets = [&](const Bytes& file) {
        WriteFileBytes(path, file);
        cRanking ranking;
        // The row put in first makes the Fresh check meaningful: a load that merely returned 0
        // would leave it there. The last comparison shows that the damaged file is not overwritten
        // by the load.
        ranking.m_Tables[0].Insert("kept?", 5);
        const int loaded = LoadRanking(ranking, 2, "s.");
        return loaded == 0 && Fresh(ranking) && ReadFileBytes(path) == file;
    };
    for (size_t length = 0; length < good.size(); length += 13) {
        CAPTURE(length);
        CHECK(resets(Bytes(good.begin(), good.begin() + static_cast<long>(length))));
    }
    // Offsets follow from the layout: version at 0, the ranking's value and string counts at 4 and
    // 8, table count at 12. The first table's body takes 16 to 27 (value count, flag, string
    // count), so its row count is at 28.
    const size_t tableCount = 12, firstRowCount = 28;
    // The first two counts are far beyond any real file. 6000 looks modest but is still more rows
    // than the file, of about 2100 bytes, could hold.
    for (size_t at : {tableCount, firstRowCount})
        for (uint32_t count : {0xFFFFFFFFu, 0x10000000u, 6000u}) {
            Bytes oversized = good;
            std::memcpy(oversized.data() + at, &count, 4);
            CHECK(resets(oversized));
        }
    // Bodies of the ranking, a table and a row claiming more values or strings than they have.
    for (size_t at : {size_t(4), size_t(8), size_t(16), size_t(24), size_t(32)}) {
        CAPTURE(at);
        Bytes claims = good;
        // The true counts at these places are 0, 0, 1, 0 and 2, so 7 is too many at each: the
        // ranking's values and strings, the first table's values and strings, and the first row's
        // values.
        const uint32_t count = 7;
        std::memcpy(claims.data() + at, &count, 4);
        CHECK(resets(claims));
    }
    Bytes longer = good;
    longer.push_back(1);
    CHECK(resets(longer));
    CHECK(ReadFileText("report.txt").find("s.rkg") != std::string::npos);

    std::mt19937 random(181);
    for (int round = 0; round < 300; ++round) {
        Bytes fuzzed = good;
        // Changes one to four bytes depending on the round. The result may still be a valid file,
        // so the return value is ignored; loaded or reset, the ranking has to end with at least
        // five tables.
        for (int flips = 0; flips < 1 + round % 4; ++flips)
            fuzzed[random() % fuzzed.size()] = static_cast<uint8_t>(random());
        WriteFileBytes(path, fuzzed);
        cRanking ranking;
        LoadRanking(ranking, 2, "s.");
        CHECK(ranking.m_Tables.size() >= 5);
    }
    // A player's damaged ranking never closes the game.
    CHECK(CloseRequests() == 0);
}

// Every column of a run is ranked in its table: a table missing from a current file would close
// the game at the end of the run.
TEST_CASE_FIXTURE(RankingFixture, "a current file with fewer than five tables gets the missing ones empty and is reported")
{
    cRanking saved;
    // The save writes as many tables as the ranking has, so this produces a file of the current
    // version with three tables.
    saved.m_Tables.resize(3);
    saved.m_Tables[0].Insert("old", 900);
    REQUIRE(SaveRanking(saved, 0, "few."));
    cRanking ranking;
    // Unlike the damaged files, this one still loads: the result is 1, the rows it does have are
    // kept, and tables 3 and 4 are added empty with higher values first.
    REQUIRE(LoadRanking(ranking, 0, "few.") == 1);
    REQUIRE(ranking.m_Tables.size() == 5);
    CHECK(ranking.m_Tables[0].m_Entries[0].m_strName == "old");
    CHECK(ranking.m_Tables[3].m_bHigherIsBetter == 1);
    CHECK(ranking.m_Tables[4].m_bHigherIsBetter == 1);
    CHECK(Values(ranking.m_Tables[4]).empty());
    CHECK(ReadFileText("report.txt").find("few.rkg lacks 2 of the 5 tables") != std::string::npos);
    CHECK(CloseRequests() == 0);
}
