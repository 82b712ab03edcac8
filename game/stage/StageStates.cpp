// The states of the stage scene around play: the start banners, the frame's input, the pause key,
// the lives taken at each start and what follows the end of the hero's death.
#include "game/platform/Input.h"
#include "game/records/GameGlobals.h"
#include "game/records/Replay.h"
#include "game/records/ImageTables.h"
#include "game/stage/DrawSink.h"
#include "game/stage/SceneValues.h"
#include "game/stage/Hero.h"
#include "game/stage/StageReplay.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageSounds.h"
#include "records/EdStage.h"
#include "records/PlayState.h"
#include "records/SystemData.h"

#include <windows.h>

namespace {

constexpr int kInfiniteLives = 999999;
constexpr int kBannerFrames = 80;

// A word of the banner sheet (bmp\Word.bmp) at (x, y) with the transparent colour.
void DrawWord(int x, int y, int sx, int sy, int w)
{
    DrawSink().Blt(&BackBuffer, x, y, w, 32, &g_Surfaces[IMG_WORD], sx, sy, 1);
}

// Counts the banner frames on and draws the banner of this frame: REPLAY in a replay, else STAGE
// and then READY as the stage shows them. False once every banner has had its frames.
bool ShowStartBanner(int& bannerFrame, int& readyFrame)
{
    const cEdStage& stage = g_StageLoadBuffer;
    if (g_nGameMode == kGameReplay) {
        if (++bannerFrame < kBannerFrames) {
            DrawWord(256, 224, 0, 32, 128);
            return true;
        }
        return false;
    }
    if (stage.m_bShowStageX && ++bannerFrame < kBannerFrames) {
        DrawWord(256, 224, 0, 0, 128);
        DrawWord(384, 224, 32 * (g_PlayState.m_nStage % 10), 128, 32);
        return true;
    }
    if (stage.m_bShowReady && ++readyFrame < kBannerFrames) {
        DrawWord(280, 224, 160, 0, 80);
        return true;
    }
    return false;
}

} // namespace

int StageScene::TakeStartLife(cPlayState& playState)
{
    if (g_bTestPlay || playState.m_nLives == kInfiniteLives)
        return 1;
    if (playState.m_nLives <= 0)
        return 0;
    --playState.m_nLives;
    return 1;
}

int StageScene::IsPauseKeyPressed()
{
    if (!AsyncKeyDown(VK_SPACE))
        return 0;
    PlaySystemSound(4);
    m_nSavedState = m_nState;
    m_nSavedFrame = m_nStateFrame;
    return 1;
}

void StageScene::ResetRun()
{
    cPlayState& play = g_PlayState;
    play.m_nLives = play.m_nStartLives;
    play.m_nScore = play.m_nTotalScore = 0;
    play.m_nSumTimeLeft = play.m_nSumClearTime = play.m_nSumHp = play.m_nSumSp = 0;
    m_ScrollX.m_dPos = m_ScrollY.m_dPos = 0;
    m_nStateFrame = m_nBannerFrame = m_nReadyFrame = 0;
    m_bButtonLatch = m_nTimeLeft = m_bRankingEntered = 0;
    m_DisplayObjs.clear();
    if (g_nGameMode != kGameReplay) {
        g_Replay.Clear();
        g_PrevReplay.Clear();
    }
    if (g_bTestPlay)
        play.m_nStage = 1;
}

int StageScene::StateReady()
{
    Draw(0, 1, 0, 1);
    // The editor's test play of one stage starts at once.
    if (!(g_bStartedByEditor && g_bTestPlay) && ShowStartBanner(m_nBannerFrame, m_nReadyFrame))
        return 1;
    cHero& hero = Player[0];
    hero.m_BasicAnime.SetPattern(hero.m_bFly ? 2 : 0, 1);
    m_nBannerFrame = 0;
    m_nState = 2;
    return 1;
}

int StageScene::ReadFrameInput()
{
    cInput& input = g_Input.At(0);
    if (g_nGameMode == kGameReplay) {
        if (!PlayBackFrameInput(input)) {
            // The replay has ended: it starts again from the stage start.
            RestorePlayState(g_PlayState, 1, g_nRuleMode, g_bTestPlay);
            g_Replay.RewindPlayback();
            SetStage(1, 1);
            m_nState = 1;
            return 1;
        }
    } else {
        if (input.m_wButton == 0)
            m_bButtonLatch = 0;
        else if (m_bButtonLatch)
            input.ClearButtons();
    }
    input.PushRing();
    input.RecordHistory();
    RecordFrameInput(input);
    return 0;
}

void StageScene::EndHeroDeath()
{
    if (g_nGameMode == kGameReplay) {
        RestorePlayState(g_PlayState, 1, g_nRuleMode, g_bTestPlay);
        SetStage(1, 1);
        m_nState = 1;
        return;
    }
    if (!TakeStartLife(g_PlayState)) {
        m_nState = 6;
        return;
    }
    if (g_StageLoadBuffer.m_bStockLoad)
        DropResetStatuses(g_PlayState);
    RestorePlayState(g_PlayState, 0, g_nRuleMode, g_bTestPlay);
    if (g_nRuleMode == kModeStory && g_System.m_bMapOnDeath) {
        m_nStateFrame = 0;
        m_nState = 5;
        return;
    }
    SetStage(1, 0);
    m_nState = 1;
}
