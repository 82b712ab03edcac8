// The end of a run: the stage's results added to the run, extra lives, the ranking check and
// entry, and the choice of the scene that follows the result screen.
#include "game/stage/EndOfRun.h"

#include "base/ReportLog.h"
#include "common/Paths.h"
#include "game/platform/DisplayBoxes.h"
#include "game/records/GameGlobals.h"
#include "game/records/StageLoad.h"
#include "game/stage/Hero.h"
#include "game/stage/MainWindowRequests.h"
#include "game/stage/PauseLoop.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageSounds.h"
#include "records/EdStage.h"
#include "records/PlayState.h"
#include "records/ProjectPaths.h"
#include "records/SystemData.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace {

// Closes a run: adds the stage's results to the totals in g_PlayState, grants extra lives, looks
// up ranking places, enters them and picks the next scene. FinishRun has to come before
// EnterRanking: it updates the totals through CheckExtraLife, copies them to m_RankValue and marks
// the placed columns in m_RankPos, and EnterRanking inserts just those. Both blocking displays go
// through RunSubLoop, so the calling thread waits until they end. ChooseNextScene either continues
// a numbered series by loading its next stage or falls back to a scene set by the game mode.
constexpr int kMaxLives = 99;
constexpr int kExtraLifeFrames = 30;
constexpr int kRankingColumns = 5;

SubLoopRunner g_fnSubLoopRunner = nullptr;

// The game-clear kind of the world-map event page whose stage is played: 1 a new round, 2 back to
// the title, 0 (also without a page) the world map.
int EventPageClearAction()
{
    int event = 0, page = 0;
    if (!g_PlayState.GetEventPage(event, page))
        return 0;
    return g_WorldMap.m_vEvents.At(event).m_vPages.At(page).m_nClearAction;
}

// The run's value of ranking column i: total score, time left, clear time, HP, SP.
int RunValue(int column)
{
    const cPlayState& play = g_PlayState;
    // The order is a contract: FinishRun uses the same index for the rule's column switch, the
    // stage's column switch and the table in g_Ranking.
    const int values[kRankingColumns] = {play.m_nTotalScore, play.m_nSumTimeLeft, play.m_nSumClearTime, play.m_nSumHp,
                                         play.m_nSumSp};
    return values[column];
}

// A registration mode whose name is typed in the name entry (else the option's fixed name).
bool NameIsTyped(int mode)
{
    return mode == 0 || mode == 2;
}

// Asks the main window for the name entry and waits until its dialog has finished.
void RunNameEntry()
{
    // Cleared before the request goes out; cleared afterwards, it could wipe out an answer that
    // had already arrived and the wait would not end.
    g_bNameEntryDone = 0;
    SendMainWindowRequest(UM_NAMEENTRY, 0, 0);
    while (!g_bNameEntryDone)
        Sleep(1);
}

} // namespace

int ExtraLivesToGrant(int oldTotal, int newTotal, int step, int lives, int switchOn)
{
    if (lives == cPlayState::kInfiniteLives || !switchOn || step == 0)
        return 0;
    // Counts the multiples of step passed, not the points gained: from 9500 to 30200 with step
    // 10000 gives 3 - 0 = 3, while 10100 to 19900 gives 0. A falling total is held at 0.
    return std::max(0, newTotal / step - oldTotal / step);
}

void SetSubLoopRunner(SubLoopRunner runner)
{
    g_fnSubLoopRunner = runner;
}

void RunSubLoop(StageScene& scene, SubLoopKind kind)
{
    // An installed runner replaces the whole function, including the wait for the active window.
    if (g_fnSubLoopRunner) {
        g_fnSubLoopRunner(scene, kind);
        return;
    }
    if (kind == kSubLoopRanking) {
        RunSubLoop(thRanking, RankingLoopProc, &scene, 1);
        return;
    }
    RunSubLoop(thPause, PauseLoopProc, &scene, 1);
    // The quit flag is tested on each turn, so closing the game while its window is inactive still
    // ends the wait.
    while (!scene.m_bQuit && !IsSubLoopAppActive())
        Sleep(1);
}

void StageScene::FinishRun()
{
    PlaySystemSound(14);
    CheckExtraLife();
    // Reset ahead of the early returns below: a run that is not ranked leaves with every place at
    // -1 and not qualified, and EnterRanking then does nothing.
    m_bRankingEntered = 0;
    m_bRankingQualified = 0;
    m_RankPos.assign(kRankingColumns, -1);
    m_RankValue.assign(kRankingColumns, 0);
    // Outside test play, a run is ranked only with the ranking on and no further stage of the
    // series to be found. Test play passes in either case.
    if (!g_bTestPlay && (!g_bRankingOn || !IsLastStageOfSeries(m_nNextStage)))
        return;
    for (int i = 0; i < kRankingColumns; ++i)
        m_RankValue.At(i) = RunValue(i);
    // A run started by the editor gets its column values but no places.
    if (g_bStartedByEditor)
        return;
    cEdSysModeRule& rule = g_System.m_vModeRules.At(g_nRuleMode);
    for (int i = 0; i < kRankingColumns; ++i) {
        // A column counts only if both the mode's rule and the stage switch it on; otherwise its
        // place stays -1.
        if (!rule.m_bbColumns.At(i) || !g_StageLoadBuffer.m_vRankingColumns.At(i))
            continue;
        const unsigned rank = g_Ranking.m_Tables.At(i).FindRank(m_RankValue.At(i));
        m_RankPos.At(i) = rank == cRankingTable::kNoRank ? -1 : static_cast<int>(rank);
        if (rank != cRankingTable::kNoRank)
            m_bRankingQualified = 1;
    }
}

void StageScene::CheckExtraLife()
{
    cPlayState& play = g_PlayState;
    // Kept from before the addition, because the extra lives depend on the steps between the old
    // and the new total.
    const int oldTotal = play.m_nTotalScore;
    play.m_nTotalScore += play.m_nScore;
    if (!m_bNoTimeLimit)
        play.m_nSumTimeLeft += m_nTimeLeft;
    play.m_nSumClearTime += m_nPlayTime;
    // Only the first hero adds HP and SP; without a hero both sums stay as they are.
    if (!Player.empty()) {
        play.m_nSumHp += Player[0].m_nHp;
        play.m_nSumSp += Player[0].m_nSp;
    }
    const int lives =
        ExtraLivesToGrant(oldTotal, play.m_nTotalScore, g_System.m_nOneUpScore, play.m_nLives, g_System.m_bOneUpOnClear);
    for (int n = 0; n < lives; ++n) {
        if (play.m_nLives < kMaxLives)
            ++play.m_nLives;
        PlaySystemSound(15);
        DisplayObjParams mark;
        mark.nKind = DISPLAY_EXTRA_LIFE;
        mark.nPosKind = POSITION_ABOVE_HERO;
        mark.bFollowScreen = 1;
        mark.nTimeKind = TIME_FRAMES;
        mark.nFrames = kExtraLifeFrames;
        mark.bPause = 1;
        mark.nOwnerId = kHeroId;
        m_DisplayObjs.emplace_back(mark);
        // The iterator is held across the sub-loop, so nothing that runs in the pause may erase
        // this mark or invalidate it.
        const auto shown = std::prev(m_DisplayObjs.end());
        // The request has to be in m_PauseSeq before the loop starts. It lasts as many frames as
        // the mark.
        m_PauseSeq.Set(PAUSE_EXTRA_LIFE, 0, kExtraLifeFrames, 0);
        RunSubLoop(*this, kSubLoopPause);
        m_DisplayObjs.erase(shown);
        // Quitting drops the remaining announcements together with their lives.
        if (m_bQuit) {
            DDPostClose();
            return;
        }
    }
}

int StageScene::MakeNextStageFileName(std::string& out, int number)
{
    out.clear();
    if (!g_PlayState.m_bNumbered || m_nNextStage == 0)
        return 0;
    std::string series = g_PlayState.m_strStageKey;
    // The series name is the stage key without its last character: key "cave1" and number 3 give
    // "cave-3." plus the stage extension.
    if (!series.empty())
        series.pop_back();
    char name[kMaxPath];
    const int length = std::snprintf(name, sizeof name, "%s-%d.%s", series.c_str(), number, ExtensionNames[kExtStage]);
    // Room for the version suffix "_NNN" that the search appends.
    if (length < 0 || static_cast<unsigned>(length) + 4 >= kMaxPath) {
        ReportLogPrintf("next stage of %s : the file name is too long, the series ends", series.c_str());
        return 0;
    }
    char found[kMaxPath];
    if (!FindLastNumberedFile(found, name, ExtensionNames[kExtStage]))
        return 0;
    out = found;
    return 1;
}

int StageScene::IsLastStageOfSeries(int number)
{
    std::string unused;
    // Also 1 for a stage outside a numbered series, a next stage of 0 or a name that is too long,
    // since none of them yields a file.
    return 1 - MakeNextStageFileName(unused, number);
}

int StageScene::ChooseNextScene()
{
    cPlayState& play = g_PlayState;
    if (g_StageLoadBuffer.m_bStockStore) {
        for (int i = 0; i < static_cast<int>(Player.size()); ++i) {
            cHero& hero = Player[static_cast<std::size_t>(i)];
            CarryStatusOut(play, i, hero.m_Rec, hero.m_nHp, hero.m_nSp, hero.m_CharaEffect.m_nEffect,
                           static_cast<uint8_t>(hero.m_CharaEffect.m_nOrder),
                           static_cast<uint8_t>(hero.m_CharaEffect.m_bLoop), m_nTimeLeft, play.m_nLives,
                           play.m_nStageBgm);
        }
    }
    // seriesStep writes the new number before it knows whether the stage loads, so the fallbacks
    // to the world map, the stage selection and the title after a failed series step put this one
    // back.
    const int saved = play.m_nStage;
    // The next stage of a numbered series, when its file is found and loads.
    auto seriesStep = [&]() {
        if (!play.m_bNumbered || m_nNextStage == 0)
            return false;
        play.m_nStage = m_nNextStage;
        std::string next;
        if (!MakeNextStageFileName(next, m_nNextStage) || !LoadStageThreaded(next.c_str(), 1, &g_Stage))
            return false;
        // Cleared only after a successful load, so a failed step keeps both replays.
        g_Replay.Clear();
        g_PrevReplay.Clear();
        return true;
    };
    switch (g_nGameMode) {
    case kGameNewStory:
    case kGameContinue:
        if (seriesStep())
            return kSceneStage;
        play.m_vWorldCleared.At(play.m_nWorld) = 1;
        play.RecordStageBest(play.m_strStageKey, play.m_nTotalScore);
        switch (EventPageClearAction()) {
        case 1:
            play.StartNextRound();
            break;
        case 2:
            return kSceneTitle;
        default:
            break;
        }
        play.m_nStage = saved;
        return kSceneWorldMap;
    case kGameChallenge: {
        if (seriesStep())
            return kSceneStage;
        cPlayWorldState& world = play.m_vWorldStates.At(play.m_nWorld - 1);
        world.m_bCleared = 1;
        // The grand total moves by the gain alone, so it has to be updated before the old best is
        // overwritten: a best of 500 beaten by 800 adds 300.
        if (world.m_nBestScore < play.m_nTotalScore) {
            play.m_nBestTotal += play.m_nTotalScore - world.m_nBestScore;
            world.m_nBestScore = play.m_nTotalScore;
        }
        // Clearing the last open world opens the next, up to the world count; clearing an earlier
        // one changes nothing. Worlds count from 1 here, hence the index m_nWorld - 1 above.
        if (play.m_nOpenWorlds <= play.m_nWorld)
            play.m_nOpenWorlds = std::min(play.m_nWorld + 1, g_System.m_nWorldCount);
        if (!SaveChallengeFile(play))
            ReportLogPrintf("%s : challenge progress not saved", ProjectPaths[kPathChallengeSave]);
        play.m_nStage = saved;
        return kSceneStageSelect;
    }
    case kGameStageFile:
        // Test play and single stages go back to the stage scene without looking for a next file.
        if (g_bTestPlay || !play.m_bNumbered)
            return kSceneStage;
        if (seriesStep())
            return kSceneStage;
        play.m_nStage = saved;
        return kSceneTitle;
    case kGameReplay:
        RestorePlayState(play, 1, g_nRuleMode, g_bTestPlay);
        return kSceneStage;
    default:
        return kSceneStageSelect;
    }
}

void StageScene::EnterRanking()
{
    // m_bRankingEntered makes a second call harmless; without it the same result would be inserted
    // twice.
    if (!g_bRankingOn || !m_bRankingQualified || m_bRankingEntered)
        return;
    const int mode = g_Option.m_nRankingMode;
    if (NameIsTyped(mode)) {
        // The name entry edits the last ranking name of the play state in place.
        RunNameEntry();
        m_strRankingName = g_PlayState.m_strRankingName;
    } else {
        m_strRankingName = g_Option.m_strRankingName;
    }
    PlaySystemSound(16);
    for (int i = 0; i < kRankingColumns; ++i) {
        if (m_RankPos.At(i) != -1)
            g_Ranking.m_Tables.At(i).Insert(m_strRankingName, m_RankValue.At(i));
    }
    // Saved before the display, so the entry does not depend on how the ranking loop ends.
    SaveRanking(g_Ranking, g_nRuleMode, g_PlayState.m_strStageKey.c_str());
    m_bRankingEntered = 1;
    RunSubLoop(*this, kSubLoopRanking);
}
