// The end of a run: extra lives with their announcements, the ranking check by series, rule and
// editor start, the next scene of every game mode, and the ranking entry in its four modes.
#include "base/ReportLog.h"
#include "game/records/GameGlobals.h"
#include "game/records/GameRecordForm.h"
#include "game/stage/EndOfRun.h"
#include "game/stage/MainWindowRequests.h"
#include "game/stage/SceneValues.h"
#include "records/DataFile.h"
#include "records/EdStage.h"
#include "records/PlayState.h"
#include "records/RecordForm.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/StageBuilder.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kEndOfRunMap = {"......", ".P..E.", "######"};

// What a sub-loop saw when the end of a run started it.
struct SubLoopCall {
    SubLoopKind kind;
    int mode, frames, marks;
};
// Filled by RecordSubLoop in call order and emptied by the cEndOfRun constructor, so a test reads
// just its own calls. A test that runs several steps on one fixture must clear it itself between
// them.
std::vector<SubLoopCall> g_SubLoops;
int g_nQuitAfter = -1;  // the sub-loop that sets the quit flag (window closed), −1 none

// Takes the place of the real sub-loop runner through SetSubLoopRunner. It notes the scene's state
// at the moment of the call and returns at once, so no pause frames run and the code that started
// the sub-loop goes straight on to its clean-up.
void RecordSubLoop(StageScene& scene, SubLoopKind kind)
{
    // The marks have to be counted here, during the call: by the time the scene's method returns
    // they have been taken off the list again, and a test could no longer tell whether one was
    // shown.
    const int marks = static_cast<int>(std::count_if(scene.m_DisplayObjs.begin(), scene.m_DisplayObjs.end(),
                                                     [](const cDisplayObj& o) { return o.m_nKind == DISPLAY_EXTRA_LIFE; }));
    g_SubLoops.push_back({kind, scene.m_PauseSeq.m_nMode, scene.m_PauseSeq.m_nFrames, marks});
    // The size is compared after the push, so g_nQuitAfter = 1 sets the quit flag within the first
    // sub-loop. The default −1 can never equal a size, which leaves the flag alone.
    if (static_cast<int>(g_SubLoops.size()) == g_nQuitAfter)
        scene.m_bQuit = 1;
}

// The run values, System rules and globals the end of a run reads, put back after each case.
struct cEndOfRun {
    // Members are built in the order written, so the stage is set up before the copies below are
    // taken, and the copies hold the globals as they stand after that setup. At the end the
    // destructor body puts the globals back before the stage itself goes away.
    cStageFixture stage{kEndOfRunMap};
    cRequestRecorder requests;
    cEdSystem savedSystem = g_System;
    cPlayState savedPlay = g_PlayState;
    cOption savedOption = g_Option;
    int32_t savedMode = g_nGameMode, savedRule = g_nRuleMode, savedRanking = g_bRankingOn;
    int32_t savedTest = g_bTestPlay, savedEditor = g_bStartedByEditor;

    cEndOfRun()
    {
        g_SubLoops.clear();
        g_nQuitAfter = -1;
        SetSubLoopRunner(RecordSubLoop);
        // The copies above are member initializers and are complete before this body runs, so
        // resetting the play state here does not spoil savedPlay.
        g_PlayState.Reset();
        g_Ranking.Reset();
        // A column is ranked when both the stage and the rule switch it on. The fixture turns on
        // all five in both places, so a test that wants a column out has to clear it in just one
        // of them.
        g_StageLoadBuffer.m_vRankingColumns.assign(5, 1);
        g_System.m_vModeRules.At(kModeFree).m_bRanking = 1;
        g_System.m_vModeRules.At(kModeFree).m_bbColumns.assign(5, 1);
        g_nGameMode = kGameStageFile;
        g_nRuleMode = kModeFree;
        g_bRankingOn = 1;
        g_bTestPlay = g_bStartedByEditor = 0;
        g_System.m_bOneUpOnClear = 0;
        Scene().m_bNoTimeLimit = 1;
    }
    ~cEndOfRun()
    {
        SetSubLoopRunner(nullptr);
        g_System = savedSystem;
        g_PlayState = savedPlay;
        g_Option = savedOption;
        g_nGameMode = savedMode;
        g_nRuleMode = savedRule;
        g_bRankingOn = savedRanking;
        g_bTestPlay = savedTest;
        g_bStartedByEditor = savedEditor;
        // The ranking and the two replays have no saved copy. They are emptied instead, so
        // whatever a case registered or recorded does not reach the next one.
        g_Ranking.Reset();
        g_Replay.Clear();
        g_PrevReplay.Clear();
    }
    StageScene& Scene() { return stage.Scene(); }
};

// A minimal stage file with a hero, written in the editor's form as the editor saves it.
void WriteStageFile(const char* path)
{
    // The record form is a global setting, so it must be the editor's before the stage is built
    // and saved. The inner block destroys the stage before the game's form is set again, so no
    // record made in one form outlives the switch to the other.
    SetRecordForm(RecordForm::Editor);
    {
        cEdStage stage;
        REQUIRE(stage.SetSize(4, 3, 0, 0));
        cEdChara& hero = stage.m_vCharaLayer[static_cast<size_t>(stage.CellIndex(1, 1))];
        hero.m_sGraphic = 1;
        hero.m_cOperation = 0;
        REQUIRE(stage.Save(path));
    }
    EnterGameRecordForm();
}

// A series w01-1 .. in data\stg4\ played as its first stage; the files of the later stages given.
void PlaySeries(std::initializer_list<int> existing)
{
    std::filesystem::create_directories("data/stg4");
    for (int n : existing)
        WriteStageFile(("data\\stg4\\w01-" + std::to_string(n) + ".stg4_668").c_str());
    // The current file is named without the version suffix that the files on disk carry (.stg4
    // against .stg4_668). The search for the next stage therefore has to work from the series name
    // and number and find the version by itself.
    g_PlayState.SetCurrentStageFile("data\\stg4\\w01-1.stg4");
}

} // namespace

TEST_CASE("extra lives: one announcement per score step passed, at 99 lives too; none with infinite lives, step 0 or the switch off")
{
    struct Case {
        const char* name;
        int oldTotal, newTotal, step, lives, on, granted;
    };
    // The number granted is how many multiples of the step lie above the old total and up to the
    // new one. From 1990 to 3010 by 1000 these are 2000 and 3000, so 2; from 1000 to 1999 there is
    // none, as 1000 was already reached. A step of 0 must give 0 without being divided by.
    const Case cases[] = {
        {"1990 to 3010 by 1000", 1990, 3010, 1000, 3, 1, 2},
        {"no step passed", 1000, 1999, 1000, 3, 1, 0},
        {"reaching 99", 1990, 3010, 1000, 98, 1, 2},
        {"already 99", 0, 5000, 1000, 99, 1, 5},
        {"infinite lives", 0, 5000, 1000, cPlayState::kInfiniteLives, 1, 0},
        {"step 0", 0, 999999, 0, 3, 1, 0},
        {"switch off", 0, 999999, 1, 3, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        CHECK(ExtraLivesToGrant(c.oldTotal, c.newTotal, c.step, c.lives, c.on) == c.granted);
    }
}

TEST_CASE("CheckExtraLife adds the stage to the run and shows one 30-frame announcement per life")
{
    cEndOfRun run;
    g_System.m_bOneUpOnClear = 1;
    g_System.m_nOneUpScore = 1000;
    cPlayState& play = g_PlayState;
    // The total is 1990 before the call and the stage's 1020 points bring it to 3010. That passes
    // 2000 and 3000, so two lives are due and the stock goes from 3 to 5.
    play.m_nTotalScore = 1990;
    play.m_nScore = 1020;
    play.m_nLives = 3;
    StageScene& scene = run.Scene();
    scene.m_bNoTimeLimit = 0;
    scene.m_nTimeLeft = 42;
    scene.m_nPlayTime = 1234;
    run.stage.Hero().m_nHp = 70;
    run.stage.Hero().m_nSp = 5;

    scene.CheckExtraLife();
    CHECK(play.m_nTotalScore == 3010);
    CHECK(play.m_nSumTimeLeft == 42);
    CHECK(play.m_nSumClearTime == 1234);
    CHECK(play.m_nSumHp == 70);
    CHECK(play.m_nSumSp == 5);
    CHECK(play.m_nLives == 5);
    CHECK(run.requests.Sounds() == std::vector<int>{15, 15});
    // The announcements run one after the other, not together: two sub-loops are started, and each
    // sees a single mark because the mark of the first life is removed before the second is put
    // up.
    REQUIRE(g_SubLoops.size() == 2);
    for (const SubLoopCall& call : g_SubLoops) {
        CHECK(call.kind == kSubLoopPause);
        CHECK(call.mode == PAUSE_EXTRA_LIFE);
        CHECK(call.frames == 30);
        CHECK(call.marks == 1);  // the mark of this life only, shown while the sequence runs
    }
    CHECK(scene.m_DisplayObjs.empty());

    // Without a time limit the time left is not summed.
    scene.m_bNoTimeLimit = 1;
    // With a stage score of 0 the total stays at 3010 and no step is passed. The play time is
    // still added a second time, 1234 + 1234 = 2468, while the time left keeps its 42.
    play.m_nScore = 0;
    scene.CheckExtraLife();
    CHECK(play.m_nSumTimeLeft == 42);
    CHECK(play.m_nSumClearTime == 2468);

    // At 99 lives every step passed is still announced; the stock stays at 99.
    run.requests.Clear();
    g_SubLoops.clear();
    // The total goes from 3010 to 5010 and passes 4000 and 5000. The first life fills the stock
    // from 98 to 99 and the second changes nothing, yet both have their sound and their sub-loop.
    play.m_nLives = 98;
    play.m_nScore = 2000;
    scene.CheckExtraLife();
    CHECK(play.m_nLives == 99);
    CHECK(run.requests.Sounds() == std::vector<int>{15, 15});
    CHECK(g_SubLoops.size() == 2);
}

TEST_CASE("CheckExtraLife: closing the window during an announcement stops the granting")
{
    cEndOfRun run;
    g_System.m_bOneUpOnClear = 1;
    g_System.m_nOneUpScore = 100;
    // Adding 500 points passes five steps of 100, so five announcements would be due. The quit
    // flag set in the first one ends the loop: that life is already counted, 1 to 2, its mark is
    // still removed, and the other four are not granted.
    g_PlayState.m_nScore = 500;
    g_PlayState.m_nLives = 1;
    g_nQuitAfter = 1;
    run.Scene().CheckExtraLife();
    CHECK(g_SubLoops.size() == 1);
    CHECK(g_PlayState.m_nLives == 2);
    CHECK(run.Scene().m_DisplayObjs.empty());
}

TEST_CASE("FinishRun: rankings only at the last stage of a series or in test play, with rankings on, not from the editor")
{
    TempDir dir;
    struct Case {
        const char* name;
        int testPlay, rankingOn, furtherStage, editor;
        bool valuesTaken, ranked;
    };
    // Taking the values and ranking them are separate steps. A start by the editor fills
    // m_RankValue but leaves every place at −1. Test play outweighs both the rankings switch and a
    // following stage, and the editor case sets it as well to show that the editor start still
    // prevents the ranking.
    const Case cases[] = {
        {"last stage, rankings on", 0, 1, 0, 0, true, true},
        {"rankings off", 0, 0, 0, 0, false, false},
        {"a further stage of the series follows", 0, 1, 1, 0, false, false},
        {"test play ranks even with rankings off", 1, 0, 1, 0, true, true},
        {"started by the editor", 1, 1, 0, 1, true, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cEndOfRun run;
        // Whether this is the last stage depends on the files: with w01-2 on disk a further stage
        // follows, with an empty list there is none. The next stage number is 2 in every case.
        PlaySeries(c.furtherStage ? std::initializer_list<int>{2} : std::initializer_list<int>{});
        run.Scene().m_nNextStage = 2;
        g_bTestPlay = c.testPlay;
        g_bRankingOn = c.rankingOn;
        g_bStartedByEditor = c.editor;
        g_System.m_vModeRules.At(kModeFree).m_bbColumns.At(1) = 0;  // the rule ranks no time left
        g_StageLoadBuffer.m_vRankingColumns.At(4) = 0;              // the stage ranks no SP
        g_PlayState.m_nScore = 300;
        run.Scene().m_nPlayTime = 900;

        run.Scene().FinishRun();
        CHECK(run.requests.Sounds().front() == 14);
        const std::vector<int> values(run.Scene().m_RankValue.begin(), run.Scene().m_RankValue.end());
        // Column 0 is the score 300 and column 2 the play time 900. Columns 1 and 4 stay 0 because
        // one is off in the rule and the other in the stage, which also gives them the place −1
        // below.
        CHECK(values == (c.valuesTaken ? std::vector<int>{300, 0, 900, 100, 0} : std::vector<int>(5, 0)));
        const std::vector<int> ranks(run.Scene().m_RankPos.begin(), run.Scene().m_RankPos.end());
        // Places count from 0, so in the empty tables every ranked column reaches place 0. The
        // value −1 means no place, whether the column is off or the run is not ranked at all.
        CHECK(ranks == (c.ranked ? std::vector<int>{0, -1, 0, 0, -1} : std::vector<int>(5, -1)));
        CHECK(run.Scene().m_bRankingQualified == (c.ranked ? 1 : 0));
        // FinishRun only finds the places. The run is registered later by EnterRanking, which sets
        // this flag.
        CHECK(run.Scene().m_bRankingEntered == 0);
    }
}

TEST_CASE("FinishRun: a value that does not beat a full table reaches no place")
{
    cEndOfRun run;
    // Every row has to be in use. With a free row left, the run would find a place there however
    // low its score was.
    for (cRankingEntry& row : g_Ranking.m_Tables.At(0).m_Entries) {
        row.m_bUsed = 1;
        row.m_nValue = 1000;
    }
    g_PlayState.m_nScore = 1000;  // equal ranks below
    // The other four columns are switched off because their tables are empty: a value in any of
    // them would reach a place and set m_bRankingQualified, hiding the result of the score column.
    g_StageLoadBuffer.m_vRankingColumns.assign(5, 0);
    g_StageLoadBuffer.m_vRankingColumns.At(0) = 1;
    run.Scene().FinishRun();
    CHECK(run.Scene().m_RankPos.At(0) == -1);
    CHECK(run.Scene().m_bRankingQualified == 0);
}

TEST_CASE("next stage file: the series' next number, its newest version; none outside a series or past the path length")
{
    TempDir dir;
    ReportLogInit("report.txt");
    cEndOfRun run;
    PlaySeries({2});
    // Stage 2 now exists in two versions, 668 from PlaySeries and 670 from here. The name returned
    // has to be that of the higher version.
    WriteStageFile("data\\stg4\\w01-2.stg4_670");
    StageScene& scene = run.Scene();
    scene.m_nNextStage = 2;
    std::string next;
    CHECK(scene.MakeNextStageFileName(next, 2) == 1);
    CHECK(next == "data\\stg4\\w01-2.stg4_670");
    CHECK(scene.IsLastStageOfSeries(2) == 0);
    // The string still holds the path of stage 2 from the call above. A failed search has to empty
    // it, so that a caller cannot go on to load the earlier name.
    CHECK(scene.MakeNextStageFileName(next, 3) == 0);
    CHECK(next.empty());
    CHECK(scene.IsLastStageOfSeries(3) == 1);

    // The file of stage 2 is still there and was found a moment ago. A next stage of 0 has to end
    // the search before the disk is asked.
    scene.m_nNextStage = 0;  // the world is cleared
    CHECK(scene.MakeNextStageFileName(next, 2) == 0);
    scene.m_nNextStage = 2;
    g_PlayState.SetCurrentStageFile("data\\stg4\\boss.stg4");  // no series
    CHECK(scene.MakeNextStageFileName(next, 2) == 0);

    // The name does have the form of a series, with a number after the hyphen, so it is the length
    // of 300 letters that stops it. This case also leaves a line in the report, which is checked
    // below.
    g_PlayState.SetCurrentStageFile((std::string(300, 'a') + "-1.stg4").c_str());
    CHECK(scene.MakeNextStageFileName(next, 2) == 0);
    CHECK(next.empty());
    CHECK(ReadTextFile("report.txt").find("too long") != std::string::npos);
    ReportLogInit(nullptr);
}

TEST_CASE("ChooseNextScene, story: the next stage of a series, else the world cleared and the map, a new round or the title")
{
    TempDir dir;
    EnterGameRecordForm();
    struct Case {
        const char* name;
        bool nextExists;
        int clearAction, scene, stage, round;
    };
    const Case cases[] = {
        {"next stage loads", true, 0, kSceneStage, 2, 0},
        {"last stage: world map", false, 0, kSceneWorldMap, 1, 0},
        {"last stage with a new round", false, 1, kSceneWorldMap, 1, 1},
        {"last stage back to the title", false, 2, kSceneTitle, 2, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cEndOfRun run;
        // The fixture does not save the world map, so each case keeps its own copy and puts it
        // back at the end of the loop body.
        cEdWorldMap savedMap = g_WorldMap;
        g_nGameMode = kGameNewStory;
        g_nRuleMode = kModeStory;
        PlaySeries(c.nextExists ? std::initializer_list<int>{2} : std::initializer_list<int>{});
        // The TempDir is shared by the cases, and the first one leaves w01-2 behind. Without the
        // removal the later cases would find a next stage and never reach the end of the world.
        if (!c.nextExists)
            std::filesystem::remove("data/stg4/w01-2.stg4_668");
        g_WorldMap.m_vEvents.assign(1, cEdWorldEvent());
        g_WorldMap.m_vEvents.At(0).m_vPages.At(0).m_nClearAction = c.clearAction;
        cPlayState& play = g_PlayState;
        // The clear action is read from the page the play state points to. Event 0, page 0 is the
        // one given c.clearAction just above.
        play.SetEventPage(0, 0);
        play.m_nWorld = 3;
        play.m_nStage = 1;
        play.m_nTotalScore = 777;
        // Both replays get one input so that the check for empty lists means something: loading
        // the next stage has to drop what was recorded for the stage before.
        g_Replay.RecordReplayInput(1, 0);
        g_PrevReplay.RecordReplayInput(1, 0);
        run.Scene().m_nNextStage = 2;

        CHECK(run.Scene().ChooseNextScene() == c.scene);
        CHECK(play.m_nStage == c.stage);
        CHECK(play.m_nRound == c.round);
        if (c.nextExists) {
            CHECK(g_Replay.m_DirStates.empty());
            CHECK(g_PrevReplay.m_DirStates.empty());
            CHECK(play.m_vWorldCleared.At(3) == 0);
        } else {
            // The best score is kept under the name of the series without its stage number, w01,
            // and it is the run's total of 777. In the case with a new round it is kept too,
            // though the world's cleared flag ends at 0 so that the world can be played again.
            CHECK(play.GetStageBest("data\\stg4\\w01.") == 777);
            CHECK(play.m_vWorldCleared.At(3) == (c.clearAction == 1 ? 0 : 1));
        }
        g_WorldMap = savedMap;
    }
}

TEST_CASE("ChooseNextScene, challenge: a lower score keeps the best and the total; a higher one raises both; the file is saved")
{
    TempDir dir;
    std::filesystem::create_directories("user_data/challenge");
    for (int score : {300, 900}) {
        CAPTURE(score);
        cEndOfRun run;
        g_nGameMode = kGameChallenge;
        g_nRuleMode = kModeChallenge;
        g_System.m_nWorldCount = 5;
        cPlayState& play = g_PlayState;
        play.m_vWorldStates.assign(5, cPlayWorldState());
        // Worlds count from 1 and the list from 0, so world 2 has its state at index 1. Its best
        // score of 500 is the whole of the best total, so a score of 900 must raise both to 900
        // and one of 300 must leave both at 500.
        play.m_vWorldStates.At(1).m_nBestScore = 500;
        play.m_nBestTotal = 500;
        play.m_nWorld = 2;
        // World 2 is the last open one, so clearing it opens a third, also with the lower score.
        // The System's count of 5 leaves room for it.
        play.m_nOpenWorlds = 2;
        play.m_nTotalScore = score;

        CHECK(run.Scene().ChooseNextScene() == kSceneStageSelect);
        CHECK(play.m_vWorldStates.At(1).m_bCleared == 1);
        CHECK(play.m_vWorldStates.At(1).m_nBestScore == std::max(score, 500));
        CHECK(play.m_nBestTotal == std::max(score, 500));
        CHECK(play.m_nOpenWorlds == 3);
        cPlayState saved;
        REQUIRE(LoadChallengeFile(saved) == 1);
        CHECK(saved.m_vWorldStates.At(1).m_nBestScore == std::max(score, 500));
    }

    // The last world opens no world past the System's count.
    cEndOfRun run;
    g_nGameMode = kGameChallenge;
    g_System.m_nWorldCount = 2;
    g_PlayState.m_vWorldStates.assign(2, cPlayWorldState());
    g_PlayState.m_nWorld = 2;
    g_PlayState.m_nOpenWorlds = 2;
    run.Scene().ChooseNextScene();
    CHECK(g_PlayState.m_nOpenWorlds == 2);
}

TEST_CASE("ChooseNextScene, free, replay and other modes")
{
    TempDir dir;
    EnterGameRecordForm();
    struct Case {
        const char* name;
        int mode, testPlay;
        bool series, nextExists;
        int scene, stage;
    };
    // A single stage and test play start the same stage again, in test play even when the next
    // file exists. In a series the stage number rises to 2 once the next stage is loaded; when it
    // is missing, the number stays at 1 and the title follows.
    const Case cases[] = {
        {"free, one stage: the same stage again", kGameStageFile, 0, false, false, kSceneStage, 1},
        {"free test play: again", kGameStageFile, 1, true, true, kSceneStage, 1},
        {"free series, next loads", kGameStageFile, 0, true, true, kSceneStage, 2},
        {"free series, last stage: title", kGameStageFile, 0, true, false, kSceneTitle, 1},
        {"replay: again", kGameReplay, 0, false, false, kSceneStage, 1},
        {"an unknown mode: stage select", 9, 0, false, false, kSceneStageSelect, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cEndOfRun run;
        g_nGameMode = c.mode;
        g_bTestPlay = c.testPlay;
        // Files left by the case before would give a series a next stage that the case says is
        // missing.
        std::filesystem::remove_all("data");
        if (c.series)
            PlaySeries(c.nextExists ? std::initializer_list<int>{2} : std::initializer_list<int>{});
        else
            g_PlayState.SetCurrentStageFile("data\\stg4\\boss.stg4");
        g_PlayState.m_nStage = 1;
        g_PlayState.m_nTotalScore = 50;
        // The snapshot is taken at a total of 50 and the total is then raised to 80. The final
        // value tells the two apart: 50 means the play state was put back, 80 that it was carried
        // on.
        SnapshotPlayState(g_PlayState);
        g_PlayState.m_nTotalScore = 80;
        run.Scene().m_nNextStage = 2;
        CHECK(run.Scene().ChooseNextScene() == c.scene);
        CHECK(g_PlayState.m_nStage == c.stage);
        // A replay starts again from the play state of its start.
        CHECK(g_PlayState.m_nTotalScore == (c.mode == kGameReplay ? 50 : 80));
    }
}

namespace {

std::string g_strTypedName;

// The main window as the name entry serves it: the dialog edits the play state's last name.
intptr_t AnswerNameEntry(unsigned message, uintptr_t, intptr_t)
{
    if (message == UM_NAMEENTRY) {
        g_PlayState.m_strRankingName = g_strTypedName;
        g_bNameEntryDone = 1;
    }
    return 0;
}

} // namespace

TEST_CASE("EnterRanking: typed or fixed names in the four modes, saved and shown once; nothing without a place")
{
    TempDir dir;
    std::filesystem::create_directories("user_data/free");
    struct Case {
        int mode;
        const char* fixedName;
        const char* typed;
        const char* entered;
    };
    // Modes 0 and 2 take the typed name, 1 and 3 the fixed one. The last two cases show that an
    // empty name is entered as it is: mode 2 does not fall back to "fix", nor mode 3 to "bob".
    const Case cases[] = {
        {0, "fix", "bob", "bob"},
        {1, "fix", "bob", "fix"},
        {2, "fix", "", ""},
        {3, "", "bob", ""},
    };
    for (const Case& c : cases) {
        CAPTURE(c.mode);
        cEndOfRun run;
        g_PlayState.SetCurrentStageFile("data\\stg4\\boss.stg4");
        g_Option.m_nRankingMode = c.mode;
        g_Option.m_strRankingName = c.fixedName;
        g_strTypedName = c.typed;
        g_PlayState.m_nScore = 400;
        StageScene& scene = run.Scene();
        scene.FinishRun();
        // Without a place reached in FinishRun, EnterRanking returns without doing anything, and
        // the checks below would fail for the wrong reason.
        REQUIRE(scene.m_bRankingQualified == 1);
        SetRequestSender(AnswerNameEntry);
        scene.EnterRanking();
        SetRequestSender(nullptr);

        const cRankingEntry& top = g_Ranking.m_Tables.At(0).m_Entries.At(0);
        CHECK(top.m_bUsed == 1);
        CHECK(top.m_strName == c.entered);
        CHECK(top.m_nValue == 400);
        CHECK(scene.m_bRankingEntered == 1);
        if (c.mode == 0 || c.mode == 2)
            CHECK(g_PlayState.m_strRankingName == c.typed);
        REQUIRE(g_SubLoops.size() == 1);
        CHECK(g_SubLoops[0].kind == kSubLoopRanking);
        cRanking saved;
        // Loads the file into a separate object, which shows that the entry was written to disk
        // and not just added to g_Ranking. The key is the stage path up to and including the dot.
        REQUIRE(LoadRanking(saved, kModeFree, "data\\stg4\\boss.") == 1);
        CHECK(saved.m_Tables.At(0).m_Entries.At(0).m_strName == c.entered);

        // At most once per result screen.
        scene.EnterRanking();
        CHECK(g_SubLoops.size() == 1);
        CHECK(g_Ranking.m_Tables.At(0).m_Entries.At(1).m_bUsed == 0);
    }

    // No place reached, or rankings off: nothing happens.
    for (int rankingOn : {0, 1}) {
        cEndOfRun run;
        run.Scene().m_bRankingQualified = rankingOn ? 0 : 1;
        g_bRankingOn = rankingOn;
        run.Scene().EnterRanking();
        CHECK(g_SubLoops.empty());
        CHECK(run.requests.Sounds().empty());
        CHECK(run.Scene().m_bRankingEntered == 0);
    }
}

// A damaged ranking file of the current version with three tables: its run was ranked in all five
// columns and closed the game at the fourth.
TEST_CASE("a stored ranking with fewer than five tables ranks and registers the run in all five")
{
    TempDir dir;
    std::filesystem::create_directories("user_data/free");
    ReportLogInit("report.txt");
    cEndOfRun run;
    cMainWindowDouble main;
    g_PlayState.SetCurrentStageFile("data\\stg4\\boss.stg4");
    {
        cRanking damaged;
        // Tables 0 to 2 remain and those of columns 3 and 4 are missing. Only table 0 gets an
        // entry, so the old 900 must later stay ahead of the new 400 there.
        damaged.m_Tables.resize(3);
        damaged.m_Tables.At(0).Insert("old", 900);
        REQUIRE(SaveRanking(damaged, kModeFree, g_PlayState.m_strStageKey.c_str()));
    }
    // The load has to come after the fixture is built, since its constructor resets g_Ranking.
    REQUIRE(LoadRanking(g_Ranking, kModeFree, g_PlayState.m_strStageKey.c_str()) == 1);
    // Mode 1 enters the fixed name, so no name dialog has to be answered here.
    g_Option.m_nRankingMode = 1;
    g_Option.m_strRankingName = "new";
    g_PlayState.m_nScore = 400;
    run.Scene().FinishRun();
    run.Scene().EnterRanking();
    CHECK_FALSE(main.ClosePosted());

    cRanking saved;
    REQUIRE(LoadRanking(saved, kModeFree, g_PlayState.m_strStageKey.c_str()) == 1);
    REQUIRE(saved.m_Tables.size() == 5);
    CHECK(saved.m_Tables.At(0).m_Entries.At(0).m_strName == "old");
    CHECK(saved.m_Tables.At(0).m_Entries.At(1).m_strName == "new");
    // Columns 1 and 2 had empty tables in the file and 3 and 4 had none. The new run has to come
    // first in all four, which shows that the missing tables were added and also saved.
    for (int column = 1; column < 5; ++column)
        CHECK(saved.m_Tables.At(column).m_Entries.At(0).m_strName == "new");
    CHECK(ReadTextFile("report.txt").find("lacks 2 of the 5 tables") != std::string::npos);
    ReportLogInit(nullptr);
}
