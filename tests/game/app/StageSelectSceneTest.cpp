// The stage select: the first stage file of a challenge world, the selectable and visible rows,
// paging through 40 worlds, a world whose stage file is missing, and the ranking panel of a
// damaged challenge file. Faults it catches: a one-digit world number in the path, a list longer
// than the open worlds, paging by ten, a missing stage leaving the scene or starting a run, a
// ranking column out of range closing the game.
#include "game/app/StageSelectScene.h"

#include "tests/game/app/MenuSceneFixture.h"
#include "common/MessageBoxes.h"
#include "records/PlayState.h"
#include "tests/records/PlayStateBytes.h"
#include "tests/support/DrawLog.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> s_FullScreenBoxes;

int RecordFullScreenBox(const char* text, const char*, UINT)
{
    s_FullScreenBoxes.push_back(text);
    return IDOK;
}

} // namespace

TEST_CASE("the first stage file of a challenge world")
{
    const std::pair<int, const char*> cases[] = {
        {1, "data\\stg4\\c01-1.stg4"},
        {7, "data\\stg4\\c07-1.stg4"},
        {40, "data\\stg4\\c40-1.stg4"},
        {123, "data\\stg4\\c123-1.stg4"},
    };
    for (const auto& c : cases)
        CHECK(ChallengeStagePath(c.first) == c.second);
}

TEST_CASE("selectable worlds and visible rows")
{
    CHECK(SelectableWorlds(1, 40, 1) == 40);
    CHECK(SelectableWorlds(0, 40, 3) == 3);
    const int rows[][3] = {{0, 40, 10}, {30, 40, 10}, {31, 40, 9}, {0, 1, 1}, {0, 10, 10}, {2, 11, 9}};
    for (const auto& c : rows) {
        CAPTURE(c[0]);
        CAPTURE(c[1]);
        CHECK(VisibleWorldRows(c[0], c[1]) == c[2]);
    }
}

TEST_CASE("forty worlds: ten rows, scrolling by one and paging by nine")
{
    MenuSceneFixture fixture;
    g_System.m_nWorldCount = 40;
    g_System.m_bAllWorldsOpen = 1;
    g_nStageSelectRow = g_nStageSelectTop = 0;
    StageSelectScene scene;
    REQUIRE(RunUntilState(scene, 1) < 200);
    CHECK(fixture.requests.Music() == std::vector<std::pair<int, int>>{{2, 0}});
    CHECK(scene.Worlds() == 40);
    CHECK(scene.VisibleRows() == 10);
    for (int k = 0; k < 10; ++k) {
        Frame(scene, kDirDown);
        Frame(scene);
    }
    CHECK(TopCursor().nIndex2 == 10);
    CHECK(scene.Top() == 1);
    CHECK(g_PlayState.m_strStageKey == "data\\stg4\\c11.");
    Frame(scene, kDirRight);
    CHECK(TopCursor().nIndex2 == 19);
    CHECK(scene.Top() == 10);
    Frame(scene);
    Frame(scene, kDirLeft);
    CHECK(TopCursor().nIndex2 == 10);
    CHECK(scene.Top() == 1);

    // One open world of forty: one row, and the cursor cannot leave it.
    g_System.m_bAllWorldsOpen = 0;
    g_PlayState.m_nOpenWorlds = 1;
    StageSelectScene one;
    REQUIRE(RunUntilState(one, 1) < 200);
    Frame(one, kDirDown);
    CHECK(one.Worlds() == 1);
    CHECK(TopCursor().nIndex2 == 0);
}

TEST_CASE("a world whose stage file is missing shows its message and the scene stays")
{
    MenuSceneFixture fixture;
    g_System.m_nWorldCount = 3;
    g_nStageSelectRow = 2;
    g_nStageSelectTop = 0;
    StageSelectScene scene;
    REQUIRE(RunUntilState(scene, 1) < 200);
    CHECK(TopCursor().nIndex2 == 2);
    Press(scene, kButtonConfirm);
    REQUIRE(fixture.boxes.Boxes().size() == 1);
    CHECK(fixture.boxes.Boxes()[0].text == "ステージファイル data\\stg4\\c03-1.stg4 が読み込めません！");
    CHECK(fixture.requests.Sounds().back() == kSoundError);
    CHECK(scene.m_nState == 1);
    CHECK(g_nStageSelectRow == 2);

    // Over a full-screen display the box goes through the display's own box, in dialog mode.
    s_FullScreenBoxes.clear();
    SetFullScreenMesBox(RecordFullScreenBox);
    Press(scene, kButtonConfirm);
    SetFullScreenMesBox(nullptr);
    CHECK(s_FullScreenBoxes == std::vector<std::string>{"ステージファイル data\\stg4\\c03-1.stg4 が読み込めません！"});
    CHECK(fixture.boxes.Boxes().size() == 1);

    Press(scene, kButtonCancel);
    CHECK(g_nNextScene == kSceneTitle);
    CHECK(g_nPrevScene == kSceneStageSelect);
}

namespace {

// Three challenge worlds with rankings on in every column, the cursor on the first.
void ShowChallengeRankings()
{
    g_System.m_nWorldCount = 3;
    g_System.m_vModeRules[kModeChallenge].m_bRanking = 1;
    g_System.m_vModeRules[kModeChallenge].m_bbColumns.assign(5, 1);
    g_nRuleMode = kModeChallenge;
    g_bRankingOn = 1;
    g_nStageSelectRow = g_nStageSelectTop = 0;
}

} // namespace

TEST_CASE("the ranking page follows the world under the cursor and its column switches")
{
    MenuSceneFixture fixture;
    ShowChallengeRankings();
    cDrawLog log;
    // The ranking panel's box (at the panel's place plus one dot) and the heading of the last panel drawn.
    const auto panels = [&log] {
        return std::count_if(log.Lines().begin(), log.Lines().end(),
                             [](const std::string& line) { return line.find(" 293,109 270x350 ") != std::string::npos; });
    };
    const auto heading = [&log] {
        std::string last;
        for (const std::string& line : log.Lines())
            if (line.find("ランキング    ") != std::string::npos)
                last = line;
        return last;
    };
    StageSelectScene scene;
    REQUIRE(RunUntilState(scene, 1) < 200);
    CHECK(panels() == 0);
    Press(scene, kButton3);
    CHECK(g_PlayState.m_bRankingShown == 1);
    CHECK(panels() >= 1);
    CHECK(heading().find("292,108") != std::string::npos);
    CHECK(heading().find("ランキング    スコア") != std::string::npos);
    Frame(scene);
    Press(scene, kButton4);
    CHECK(g_PlayState.m_nRankingColumn == 1);
    CHECK(heading().find("ランキング    残り時間") != std::string::npos);
    CHECK(fixture.requests.Sounds() == std::vector<int>{kSoundPage, kSoundPage});
    Frame(scene);
    Press(scene, kButton3);
    CHECK(g_PlayState.m_bRankingShown == 0);
}

// A challenge file damaged in its ranking column: the stage select drew the ranking panel of that
// column and closed the game.
TEST_CASE("a challenge file with a ranking column out of range loads, and its ranking panel keeps the game running")
{
    MenuSceneFixture fixture;
    cMainWindowDouble main;
    std::filesystem::create_directories("user_data/challenge");
    ShowChallengeRankings();
    cPlayState saved;
    saved.m_bRankingShown = 1;
    REQUIRE(SaveChallengeFile(saved));
    const char* const path = "user_data\\challenge\\Challenge.dat";
    WriteFileBytes(path, WithPlayStateSlot(ReadFileBytes(path), &cPlayState::m_nRankingColumn, 7));
    REQUIRE(LoadChallengeFile(g_PlayState) == 1);

    cDrawLog log;
    StageSelectScene scene;
    REQUIRE(RunUntilState(scene, 1) < 200);
    CHECK_FALSE(main.ClosePosted());
    const bool headingDrawn = std::any_of(log.Lines().begin(), log.Lines().end(), [](const std::string& line) {
        return line.find("ランキング    スコア") != std::string::npos;
    });
    CHECK(headingDrawn);
}
