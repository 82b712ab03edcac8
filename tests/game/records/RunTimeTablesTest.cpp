// The run-time tables of the databases: animation and effect step lists, the reverse effect
// copies, the clamped divisors, the game's load report, and damaged database files through the
// game's load and table building.
#include "game/records/RunTimeTables.h"

#include "base/ReportLog.h"
#include "tests/records/RecordBytes.h"
#include "tests/support/AnimeSteps.h"

#include <doctest/doctest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Turns the single pattern of a set into lists of value, count and lock that can be compared as a
// whole. A set with another number of patterns ends the test before set[0] is read.
std::vector<std::vector<int>> Steps(const AnimePatternSet& set)
{
    std::vector<std::vector<int>> steps;
    REQUIRE(set.size() == 1);
    for (const AnimeStep& step : set[0])
        steps.push_back({step.m_nValue, step.m_nCount, step.m_nLock});
    return steps;
}

using StepList = std::vector<std::vector<int>>;

// A working folder with a report log, and the database paths of the project path table.
struct ReportFixture {
    // Members are destroyed after the destructor's body, so the log is switched off before the
    // folder object goes away.
    TempDir dir;
    DatabasePaths paths = DatabasePathsFrom(ProjectPaths.Data());
    ReportFixture()
    {
        std::filesystem::create_directories("data/database");
        ReportLogInit("report.txt");
    }
    ~ReportFixture()
    {
        ReportLogInit(nullptr);
        // The reporter is a global function pointer. It is cleared here so that a test that
        // installs one does not pass it on to the next.
        SetMissingDataFileReporter(nullptr);
    }
};

// The reporter is a plain function without a context argument, so its messages have to be
// collected in a global list.
std::vector<std::string> g_Reports;

void CaptureGameReport(const char* path)
{
    g_Reports.push_back(DatabaseLoadFailedMessage(path));
}

} // namespace

TEST_CASE("animation step lists: frames in 1/10 s × 6, locks from the first marked step, the end marks")
{
    cCheckedVector<cEdAnime> animes(2);
    animes[0] = MakeAnime({{7, 5, 0}, {8, 9, 1}, {9, 1, 0}});
    // Each triple is the picture, its time in tenths of a second and the lock mark. Only the
    // second frame is marked, but the third is locked too; a time of 5 tenths becomes 30 ticks and
    // 10 becomes 60.
    animes[1] = MakeAnime({{1, 5, 0}, {2, 5, 1}, {3, 10, 0}, {4, 5, 0}});
    animes.push_back(MakeAnime({{5, 2, 0}, {6, 3, 0}}));
    animes.push_back(MakeAnime({}));
    cCheckedVector<AnimePatternSet> table(7);  // rebuilt whole, whatever it held
    BuildAnimePatterns(table, animes);
    REQUIRE(table.size() == 4);
    // Entry 0 (none) cycles through its frames one per tick, locked, for ever.
    CHECK(Steps(table[0]) == StepList{{7, 0, 1}, {8, 0, 1}, {9, 0, 1}, {-2, 0, 1}});
    // From the first marked step to the last, every step is locked.
    CHECK(Steps(table[1]) == StepList{{1, 30, 0}, {2, 30, 1}, {3, 60, 1}, {4, 30, 1}, {-4, 0, 0}});
    CHECK(Steps(table[2]) == StepList{{5, 12, 0}, {6, 18, 0}, {-4, 0, 0}});
    // An animation without frames still gets its end mark, so a step list is never empty.
    CHECK(Steps(table[3]) == StepList{{-4, 0, 0}});
}

TEST_CASE("effect step lists never lock, except the none entry's; an entry without frames ends at once")
{
    cCheckedVector<cEdEffect> effects(3);
    effects[0].m_vFrames.resize(2);
    effects[1].m_vFrames.resize(3);
    for (int i = 0; i < 3; ++i) {
        effects[1].m_vFrames[i].m_nFrame = i;
        effects[1].m_vFrames[i].m_nTime = 1;
    }
    effects[2].m_vFrames.clear();
    cCheckedVector<AnimePatternSet> table;
    BuildEffectPatterns(table, effects);
    REQUIRE(table.size() == 3);
    // Entry 0 follows the same rule as for animations: its two frames get count 0 and a lock, and
    // the list closes with -2.
    CHECK(Steps(table[0]) == StepList{{0, 0, 1}, {0, 0, 1}, {-2, 0, 1}});
    CHECK(Steps(table[1]) == StepList{{0, 6, 0}, {1, 6, 0}, {2, 6, 0}, {-4, 0, 0}});
    CHECK(Steps(table[2]) == StepList{{-4, 0, 0}});
}

TEST_CASE("display times of a damaged file are held at the int range instead of overflowing")
{
    CHECK(TenthsToFrames(10) == 60);
    CHECK(TenthsToFrames(-3) == -18);
    // Six times either limit does not fit an int, so the result stops at the limit on the same
    // side, while small negative times are simply multiplied.
    CHECK(TenthsToFrames(INT_MAX) == INT_MAX);
    CHECK(TenthsToFrames(INT_MIN) == INT_MIN);
}

TEST_CASE("the reverse lists start as exact copies; the database lists are never touched")
{
    cEdDatabase db;
    db.m_vCharaEffects.resize(3);
    db.m_vCharaEffects[2].m_nKind = 7;
    db.m_vCharaEffects[2].m_nParams[1] = 0;
    db.m_vCharaEffects[2].m_nParams[2] = 1440;
    db.m_vCharaEffects[2].m_strName = "回転";
    db.m_vScrEffects[1].m_nKind = 1;
    // Nine entries beforehand and three afterwards show that the list is replaced as a whole and
    // not extended.
    db.m_CharaEffectRev.resize(9);  // whatever it held
    FillReverseEffectLists(db);
    REQUIRE(db.m_CharaEffectRev.size() == 3);
    REQUIRE(db.m_ScrEffectRev.size() == 2);
    CHECK(db.m_CharaEffectRev[2].m_nKind == 7);
    CHECK(db.m_CharaEffectRev[2].m_nParams[2] == 1440);
    CHECK(db.m_CharaEffectRev[2].m_strName == "回転");
    CHECK(db.m_ScrEffectRev[1].m_nKind == 1);
    // The reverse list has entries of its own, so a later change to one does not reach the
    // database entry it was copied from.
    CHECK(&db.m_CharaEffectRev[2] != &db.m_vCharaEffects[2]);
}

TEST_CASE("values that drawing divides by are clamped at load, each with a report-log line")
{
    ReportFixture fixture;
    cEdDatabase db;
    db.m_vBmpCharaExcs.resize(4);
    db.m_vBmpCharaExcs[0].m_bGiant = 1;
    db.m_vBmpCharaExcs[0].m_nGiantScale = 0;
    db.m_vBmpCharaExcs[1].m_bGiant = 1;
    db.m_vBmpCharaExcs[1].m_nGiantScale = 40;
    db.m_vBmpCharaExcs[2].m_bGiant = 0;  // not giant: its factor is never read
    db.m_vBmpCharaExcs[2].m_nGiantScale = 0;
    db.m_vBmpCharaExcs[3].m_bGiant = 1;
    db.m_vBmpCharaExcs[3].m_nGiantScale = 16;
    db.m_vCharaEffects.resize(5);
    db.m_vCharaEffects[0].m_nKind = 0;  // none: nothing is read
    db.m_vCharaEffects[1].m_nKind = 2;  // 分割（横）
    // Parameter 0 is the running time and parameter 3, for the splitting kinds, the number of
    // parts. Both are divided by, so both have a lower limit of 1.
    db.m_vCharaEffects[1].m_nParams[0] = 0;
    db.m_vCharaEffects[1].m_nParams[3] = 0;
    db.m_vCharaEffects[2].m_nKind = 3;  // 分割（縦）
    db.m_vCharaEffects[2].m_nParams[0] = 5;
    db.m_vCharaEffects[2].m_nParams[3] = -2;
    db.m_vCharaEffects[3].m_nKind = 4;  // 波（横）: p3 is a wave count
    db.m_vCharaEffects[3].m_nParams[0] = -7;
    db.m_vCharaEffects[3].m_nParams[3] = 0;
    db.m_vCharaEffects[4].m_nKind = 6;
    db.m_vCharaEffects[4].m_nParams[0] = 10;
    db.m_vScrEffects.resize(3);
    db.m_vScrEffects[0].m_nKind = 0;
    db.m_vScrEffects[1].m_nKind = 4;    // 分割（横）
    db.m_vScrEffects[1].m_nParams[0] = 0;
    db.m_vScrEffects[1].m_nParams[3] = 0;
    db.m_vScrEffects[2].m_nKind = 2;    // 振動（横）: p3 unused
    db.m_vScrEffects[2].m_nParams[3] = 0;
    db.m_vScrEffects[2].m_nParams[0] = 10;

    // The eight are two giant factors, both parameters of character effect 1, the part count of
    // effect 2, the time of effect 3, and both parameters of screen effect 1. Zeros in entries
    // that are not giant, have kind 0 or do not divide by the parameter are left alone.
    CHECK(ClampDatabaseDivisors(db) == 8);
    CHECK(db.m_vBmpCharaExcs[0].m_nGiantScale == 1);
    // The factor is held between 1 and 16, so 40 comes down to 16, and the 16 in entry 3 is
    // already allowed.
    CHECK(db.m_vBmpCharaExcs[1].m_nGiantScale == 16);
    CHECK(db.m_vBmpCharaExcs[2].m_nGiantScale == 0);
    CHECK(db.m_vBmpCharaExcs[3].m_nGiantScale == 16);
    CHECK(db.m_vCharaEffects[0].m_nParams[0] == 0);
    CHECK(db.m_vCharaEffects[1].m_nParams[0] == 1);
    CHECK(db.m_vCharaEffects[1].m_nParams[3] == 1);
    CHECK(db.m_vCharaEffects[2].m_nParams[3] == 1);
    CHECK(db.m_vCharaEffects[3].m_nParams[0] == 1);
    CHECK(db.m_vCharaEffects[3].m_nParams[3] == 0);
    CHECK(db.m_vScrEffects[1].m_nParams[0] == 1);
    CHECK(db.m_vScrEffects[1].m_nParams[3] == 1);
    CHECK(db.m_vScrEffects[2].m_nParams[3] == 0);
    const std::string log = ReadTextFile("report.txt");
    // A log line names the list, the entry's index, the value found and the value put in its
    // place.
    CHECK(log.find("Bmp_CharaExc[1] の巨大化の倍率 40 を 16 にしました") != std::string::npos);
    CHECK(log.find("CharaEffect[2] の分割数 -2 を 1 にしました") != std::string::npos);
    CHECK(log.find("ScrEffect[1] の実行時間 0 を 1 にしました") != std::string::npos);
    CHECK(ClampDatabaseDivisors(db) == 0);  // a clean database changes nothing
}

TEST_CASE("the game's report of an unreadable database file names the path and never formats it")
{
    CHECK(DatabaseLoadFailedMessage("data\\database\\Sound.dat") == "data\\database\\Sound.dat のロードに失敗！");
    // The path has to come through letter by letter: used as a format string, %s and %n would read
    // or write through arguments that do not exist. A null path counts as an empty one.
    CHECK(DatabaseLoadFailedMessage("a%s%n") == "a%s%n のロードに失敗！");
    CHECK(DatabaseLoadFailedMessage(nullptr) == " のロードに失敗！");
}

TEST_CASE("damaged database files stop the load with the game's report, or build sound tables")
{
    ReportFixture fixture;
    cEdDatabase source;
    source.m_vAnimes[1] = MakeAnime({{1, 5, 0}, {2, 5, 1}});
    source.m_vEffects[1].m_vFrames.resize(2);
    source.m_vBmpCharaExcs[1].m_bGiant = 1;
    source.m_vBmpCharaExcs[1].m_nGiantScale = 4;
    // Gives each parameter a different nonzero value, 3 upwards, so the undamaged effects need no
    // clamping of their time or part count.
    for (auto* list : {&source.m_vCharaEffects[1].m_nParams, &source.m_vScrEffects[1].m_nParams})
        for (int i = 0; i < kEffectParamCount; ++i)
            (*list)[i] = 3 + i;
    REQUIRE(source.SaveDatabases(fixture.paths));
    std::vector<Bytes> good;
    for (const char* path : fixture.paths)
        good.push_back(ReadFileBytes(path));
    SetMissingDataFileReporter(CaptureGameReport);

    // A fixed seed repeats the same damages on each run with the same library, so a failing round
    // can be reached again.
    std::srand(2204);
    int loads = 0, refusals = 0;
    for (int round = 0; round < 600; ++round) {
        const int i = round % kDatabaseCount;
        Bytes damaged = good[i];
        const bool cut = round % 3 == 0;
        if (cut) {
            // The first four bytes, the version number, are never damaged. The new length runs
            // from 4 to one less than the full size, so a cut file always lacks something.
            damaged.resize(4 + static_cast<size_t>(std::rand()) % (damaged.size() - 4));
        } else {
            // The value XORed in is 1 to 255 and never 0, so each flip really changes the byte it
            // hits.
            for (int flips = 1 + std::rand() % 4; flips > 0; --flips)
                damaged[4 + static_cast<size_t>(std::rand()) % (damaged.size() - 4)] ^=
                    static_cast<uint8_t>(1 + std::rand() % 255);
        }
        WriteFileBytes(fixture.paths[i], damaged);
        g_Reports.clear();
        cEdDatabase db;
        const int loaded = db.LoadDatabases(fixture.paths);
        // Put back before the result is looked at, because a refused load leaves the round early.
        // That way one file at a time is damaged, and the report has to name exactly that one.
        WriteFileBytes(fixture.paths[i], good[i]);
        if (!loaded) {
            ++refusals;
            REQUIRE(g_Reports.size() == 1);
            CHECK(g_Reports[0] == DatabaseLoadFailedMessage(fixture.paths[i]));
            continue;
        }
        // A shortened file must always be refused; just the flipped ones may still load.
        CHECK_FALSE(cut);
        CHECK(g_Reports.empty());
        ++loads;
        // Clamping comes before the reverse lists are filled, because these are copies and would
        // otherwise keep the values that were clamped in the originals.
        ClampDatabaseDivisors(db);
        FillReverseEffectLists(db);
        cCheckedVector<AnimePatternSet> animes, effects;
        BuildAnimePatterns(animes, db.m_vAnimes);
        BuildEffectPatterns(effects, db.m_vEffects);
        CHECK(animes.size() == db.m_vAnimes.size());
        CHECK(effects.size() == db.m_vEffects.size());
        CHECK(db.m_CharaEffectRev.size() == db.m_vCharaEffects.size());
        for (const cEdBmpCharaExc& entry : db.m_vBmpCharaExcs)
            CHECK((!entry.m_bGiant || (entry.m_nGiantScale >= 1 && entry.m_nGiantScale <= 16)));
    }
    // Both outcomes have to occur at least once; otherwise the checks of one branch would pass
    // without ever having run.
    CHECK(loads > 0);
    CHECK(refusals > 0);
}
