// The game's database start-up: the ten files loaded with carriage returns dropped and the none
// effects reset, the run-time tables built, and a missing file reported in the game's words.
#include "game/app/DatabaseStartup.h"

#include "base/ReportLog.h"
#include "records/DataFile.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/ShippedProject.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <filesystem>

namespace {

// A project folder with saved databases: CharaEffect entry 0 of kind 3, an Effect name with
// CR LF, three pictures; the report log and the loader's CR switch as the game sets them.
struct StartupFixture {
    TempDir dir;
    cDatabaseFixture data;
    DatabasePaths paths = DatabasePathsFrom(ProjectPaths.Data());
    uint32_t m_nVersion = g_nDataVersion;
    int32_t m_bStripCR = g_bStripCR;

    StartupFixture()
    {
        std::filesystem::create_directories("data/database");
        ReportLogInit("report.txt");
        cEdDatabase source;
        source.m_vCharaEffects[0].m_nKind = 3;
        source.m_vEffects[1].m_strName = "火花\r\n大";
        source.m_vPictures.resize(3);
        source.m_vAnimes.resize(4);
        REQUIRE(source.SaveDatabases(paths));
        SetDataVersion(kDataVersion, 1);
    }
    ~StartupFixture()
    {
        SetDataVersion(m_nVersion, m_bStripCR);
        ReportLogInit(nullptr);
    }
};

} // namespace

TEST_CASE("the start-up loads the ten databases and builds every run-time table from them")
{
    StartupFixture fixture;
    MessageBoxAnswerer answerer;
    REQUIRE(LoadGameDatabases() == 1);
    CHECK(answerer.Boxes().empty());
    CHECK(g_Database.m_vCharaEffects[0].m_nKind == 0);  // index 0 always means no effect
    CHECK(g_Database.m_vEffects[1].m_strName == "火花\n大");
    CHECK(g_Database.m_vPictures.size() == 3);
    CHECK(g_AnimePatterns.size() == 4);
    CHECK(g_EffectPatterns.size() == g_Database.m_vEffects.size());
    CHECK(g_Database.m_CharaEffectRev.size() == g_Database.m_vCharaEffects.size());
    CHECK(g_CharaEffectInstsRev.size() == g_Database.m_vCharaEffects.size());
    CHECK(g_ScrEffectInsts.size() == g_Database.m_vScrEffects.size());
    CHECK(g_CharaEffectInstsRev[1].m_pEntry == &g_Database.m_CharaEffectRev[1]);
}

TEST_CASE("a missing Sound.dat is named in the game's box, then the start-up reports the failed load")
{
    StartupFixture fixture;
    std::remove("data/database/Sound.dat");
    MessageBoxAnswerer answerer;
    CHECK(LoadGameDatabases() == 0);
    REQUIRE(answerer.Boxes().size() == 2);
    CHECK(answerer.Boxes()[0].text == "data\\database\\Sound.dat のロードに失敗！");
    CHECK(answerer.Boxes()[1].text == "データベースの読み込みに失敗…");
    CHECK(ReadTextFile("report.txt").find("データベースの読み込みに失敗…") != std::string::npos);
    // The eight lists before it were read; the tables were not built.
    CHECK(g_Database.m_vPictures.size() == 3);
    CHECK(g_Database.m_vAnimes.size() == 4);
    CHECK(g_AnimePatterns.size() != 4);
}

TEST_CASE("the sample project's databases load and give a table entry per database entry")
{
    StartupFixture fixture;
    std::filesystem::copy(ShippedProjectFolder() / "default" / "database", "data/database",
                          std::filesystem::copy_options::overwrite_existing);
    MessageBoxAnswerer answerer;
    REQUIRE(LoadGameDatabases() == 1);
    CHECK(answerer.Boxes().empty());
    CHECK(g_AnimePatterns.size() == g_Database.m_vAnimes.size());
    CHECK(g_EffectPatterns.size() == g_Database.m_vEffects.size());
    CHECK(g_CharaEffectInsts.size() == g_Database.m_vCharaEffects.size());
    CHECK(g_ScrEffectInstsRev.size() == g_Database.m_vScrEffects.size());
    CHECK(g_Database.m_vScrEffects[0].m_nKind == 0);
}
