// StageScene: the states that stop play: the pause menu, the result after a clear, the menu after
// a death in story mode and game over.
#include "common/StateStack.h"
#include "game/platform/Input.h"
#include "game/platform/MenuCursor.h"
#include "game/platform/SoundEffects.h"
#include "game/records/GameGlobals.h"
#include "game/records/ImageTables.h"
#include "game/records/TextMenu.h"
#include "game/stage/DrawSink.h"
#include "game/stage/MainWindowRequests.h"
#include "game/stage/RankingScreen.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageReplay.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageSounds.h"
#include "records/EdStage.h"
#include "records/PlayState.h"
#include "records/SystemData.h"
#include "records/SystemMenus.h"

#include <cstring>
#include <windows.h>

namespace {

// Runs the states in which play stands still. Each call handles one frame: it reads the input,
// then either sets m_nState for the next call or draws the frozen stage with a menu or banner on
// top. The menu cursor lives in the current entry of the state stack and so lasts from frame to
// frame. In the states that keep a cursor or banner, m_nStateFrame 0 marks the first frame, which
// sets it up.
constexpr uint16_t kConfirm = 1, kCancel = 2;
constexpr int kSoundCursor = 0, kSoundDecide = 1, kSoundCancel = 2;
constexpr int kMenuCentreX = 320, kMenuY = 272, kMenuStep = 16;
constexpr int kPauseTexts = 19;      // しゅうりょう, つづける, リトライ
constexpr int kAfterDeathTexts = 22; // リトライ, マップへ戻る
constexpr int kRankingKeyText = 27;
constexpr int kBannerDone = 200;
constexpr int kStageMenusNormalFont = 1;

enum PauseEntry { kPauseQuit = 0, kPauseContinue = 1, kPauseRetry = 2 };

// With no entry on the stack a default cursor comes back and StoreCursor drops the write, so
// nothing is kept between frames.
MenuCursor CurrentCursor()
{
    const StateEntry* entry = g_StateStack.Current();
    if (!entry)
        return MenuCursor{};
    return MenuCursor{entry->m_nValue[0], entry->m_nValue[1], entry->m_nValue[2], entry->m_nValue[3]};
}

void StoreCursor(const MenuCursor& cursor)
{
    StateEntry* entry = g_StateStack.Current();
    if (!entry)
        return;
    entry->m_nValue[0] = cursor.nIndex1;
    entry->m_nValue[1] = cursor.nIndex2;
    entry->m_nValue[2] = cursor.nX;
    entry->m_nValue[3] = cursor.nY;
}

void SetMenuRow(int row)
{
    // The whole cursor is read first so that its stored x and y survive the change of row.
    MenuCursor cursor = CurrentCursor();
    cursor.nIndex1 = 0;
    cursor.nIndex2 = row;
    StoreCursor(cursor);
}

// The frame's menu input: one-shot buttons, key repeat, the cursor moved on the menu of `count`
// System texts from `first` centred at x 320, with its sound. The chosen row and the menu's left
// edge.
int MoveMenuCursor(cInput& input, int first, int count, int& menuX)
{
    input.LatchButtons(0);
    input.ApplyRepeat();
    menuX = GetTextMenuWidth(g_System, kMenuCentreX, first, count, 1);
    MenuCursor cursor = CurrentCursor();
    cursor.MoveGrid(input.m_wDir, menuX, kMenuY, 0, kMenuStep, 1, count);
    StoreCursor(cursor);
    PlayCursorSound(input.m_wDir, 2, kSoundCursor);
    return cursor.nIndex2;
}

void DrawMenu(int menuX, int first, int count, int row)
{
    DrawTextMenu(menuX, kMenuY, first, count, 1);
    // The marker uses the same step that MoveMenuCursor hands to the cursor: row 2 gives y 272 +
    // 16 × 2 = 304.
    DrawSink().Blt(&BackBuffer, menuX, kMenuY + kMenuStep * row, 16, 16, &g_Surfaces[IMG_SYMBOL], 64, 0, 1);
}

// A System text centred on x 320 at y, with the normal font (a half-width cell is 8 dots).
void DrawCentredText(int role, int y)
{
    const std::string& text = g_System.m_vTexts.At(role);
    const int cells = static_cast<int>(text.size());
    DrawSink().Text(&BackBuffer, g_Fonts[kStageMenusNormalFont], kMenuCentreX - 8 * cells, y, text.c_str());
}

// Story mode has its own list of cleared flags; the other modes read the world states. An index
// outside the list, such as −1, counts as not cleared.
int IsWorldCleared(int world)
{
    const cPlayState& play = g_PlayState;
    if (g_nRuleMode == kModeStory)
        return world >= 0 && world < static_cast<int>(play.m_vWorldCleared.size()) && play.m_vWorldCleared[world];
    return world >= 0 && world < static_cast<int>(play.m_vWorldStates.size()) && play.m_vWorldStates[world].m_bCleared;
}

} // namespace

// The count doubles as the switch for retry: its row is the last of three, so 2 leaves quit and
// continue. Free mode offers it without a condition; story and challenge mode need their System
// switch and a cleared current world.
int PauseMenuEntries()
{
    if (g_nRuleMode == kModeFree)
        return 3;
    if (g_nRuleMode == kModeStory && g_System.m_bStoryRetry && IsWorldCleared(g_PlayState.m_nWorld))
        return 3;
    if (g_nRuleMode == kModeChallenge && g_System.m_bChallengeRetry && IsWorldCleared(g_PlayState.m_nWorld))
        return 3;
    return 2;
}

int StageScene::StatePause()
{
    if (HandleReplayKeys())
        return 1;
    const int entries = PauseMenuEntries();
    // Only the first frame puts the cursor on the continue row; doing it on later frames would
    // undo the player's moves.
    if (m_nStateFrame == 0) {
        SetMenuRow(kPauseContinue);
        m_nStateFrame = 1;
    }
    cInput& input = g_Input.At(0);
    int menuX = 0;
    const int row = MoveMenuCursor(input, kPauseTexts, entries, menuX);
    if (input.m_wButton & kConfirm) {
        PlaySystemSound(kSoundDecide);
        ChoosePauseEntry(row);
        return 1;
    }
    if (input.m_wButton & kCancel) {
        PlaySystemSound(kSoundCancel);
        m_bButtonLatch = 1;
        m_nState = m_nSavedState;
        // Without retry the state starts over (the result screen waits its 200 frames again).
        m_nStateFrame = entries == 3 ? m_nSavedFrame : 0;
        return 1;
    }
    // The state is 3 and showWhilePaused is 0 here, so with m_bHidePlacedOnPause set Draw stops
    // after the backgrounds. The menu has to come after Draw, which paints the whole frame.
    Draw(0, 1, 0, 1);
    DrawMenu(menuX, kPauseTexts, entries, row);
    return 1;
}

// Leaves the pause by setting the state of the next frame: 7 is the exit, the saved state resumes
// play, and 1 starts a new attempt.
void StageScene::ChoosePauseEntry(int row)
{
    if (row == kPauseQuit) {
        m_nState = 7;
        m_nStateFrame = 0;
        // Test play asks the main window to close and leaves g_nNextScene as it is.
        if (g_bTestPlay) {
            PostMainWindowClose();
            return;
        }
        g_nNextScene = kSceneTitle;
        return;
    }
    m_bButtonLatch = 1;
    // Continuing takes back the saved frame counter in either case, while the cancel button does
    // so only when retry is offered.
    if (row == kPauseContinue) {
        m_nState = m_nSavedState;
        m_nStateFrame = m_nSavedFrame;
        return;
    }
    // Only the retry row gets here. The play state is put back before SetStage runs, so the set-up
    // does not start from what the abandoned attempt left in it.
    RestorePlayState(g_PlayState, 1, g_nRuleMode, g_bTestPlay);
    SetStage(1, 0);
    m_nStateFrame = 0;
    m_nState = 1;
}

// Holds the result until the player confirms or, with m_bSkipClearWait, until the banner is done.
// DrawResult advances the banner counter, so the state can be left only on a call after the one
// that brought it to 200.
int StageScene::StateResult()
{
    const int noWait = g_StageLoadBuffer.m_bSkipClearWait;
    const int rankingMode = g_Option.m_nRankingMode;
    if (!noWait) {
        if (IsPauseKeyPressed()) {
            m_nStateFrame = 0;
            m_nState = 3;
            return 1;
        }
        HandleReplayKeys();
        // Up to ranking mode 1 the ranking opens with F3, even while the banner runs. From mode 2
        // on it opens with the confirming button below, and only for a qualified run.
        if (rankingMode <= 1 && AsyncKeyDown(VK_F3))
            EnterRanking();
    }
    // A pause that hands back a nonzero frame lets the banner go on where it stood; frame 0 plays
    // it from the start.
    if (m_nStateFrame == 0) {
        m_nBannerFrame = 0;
        m_nStateFrame = 1;
    }
    cInput& input = g_Input.At(0);
    input.LatchButtons(0);
    input.ApplyRepeat();
    bool leave = noWait && m_nBannerFrame >= kBannerDone;
    if (!noWait && (input.m_wButton & kConfirm) && m_nBannerFrame >= kBannerDone) {
        if (m_bRankingQualified && rankingMode >= 2)
            EnterRanking();
        else
            PlaySystemSound(kSoundDecide);
        leave = true;
    }
    if (leave) {
        g_nNextScene = ChooseNextScene();
        m_nBannerFrame = 0;
        m_nStateFrame = 0;
        m_nState = 7;
        return 1;
    }
    DrawResult(noWait, rankingMode);
    return 1;
}

void StageScene::DrawResult(int noWait, int rankingMode)
{
    // The constructor fills m_RankPos with −1, so 0 already counts as a place, and one place is
    // enough for the hint.
    bool placed = false;
    for (int place : m_RankPos)
        placed = placed || place >= 0;
    if (!noWait && !m_bRankingEntered && placed && rankingMode <= 1) {
        // The caption is switched off because it would be drawn at y 456 too, on top of the hint.
        Draw(0, 1, 0, 0);
        DrawCentredText(kRankingKeyText, 456);
    } else {
        Draw(0, 1, 0, 1);
    }
    if (g_StageLoadBuffer.m_bShowClear) {
        // Starting from 0, the first draw has 4 and passes 96 to BltSplit; the 24th passes 4, the
        // 25th draws the whole word, and the 50th reaches 200, where confirming starts to work.
        m_nBannerFrame += 4;
        DDSURFACEDATA* word = &g_Surfaces[IMG_WORD];
        if (m_nBannerFrame < 100)
            DrawSink().BltSplit(&BackBuffer, 256, 192, 128, 32, 8, 100 - m_nBannerFrame, word, 0, 64, 1, 0);
        else
            DrawSink().Blt(&BackBuffer, 256, 192, 128, 32, word, 0, 64, 1);
    } else {
        // With no banner to play the counter jumps to its end, so the panel can show in this same
        // draw and the next call accepts the button.
        m_nBannerFrame = kBannerDone;
    }
    if (m_nBannerFrame >= kBannerDone && g_bRankingOn && !noWait && !m_RankPos.empty())
        DrawResultPanel(&BackBuffer, 336, 224, m_RankPos);
}

// Works like StatePause with two fixed rows, but has no cancel: the player has to choose one of
// them.
int StageScene::StateMenu()
{
    if (HandleReplayKeys())
        return 1;
    if (m_nStateFrame == 0) {
        SetMenuRow(0);
        m_nStateFrame = 1;
    }
    cInput& input = g_Input.At(0);
    int menuX = 0;
    const int row = MoveMenuCursor(input, kAfterDeathTexts, 2, menuX);
    if (input.m_wButton & kConfirm) {
        PlaySystemSound(kSoundDecide);
        // Retry stays in this scene and goes back to state 1; the other row leaves for the world
        // map through the exit state.
        if (row == 0) {
            SetStage(1, 0);
            m_nState = 1;
            return 1;
        }
        g_PlayState.m_bReturnToMapPos = 1;
        g_nNextScene = kSceneWorldMap;
        m_nStateFrame = 0;
        m_nState = 7;
        return 1;
    }
    Draw(0, 1, 0, 1);
    DrawMenu(menuX, kAfterDeathTexts, 2, row);
    return 1;
}

int StageScene::StateWaitKey()
{
    if (IsPauseKeyPressed()) {
        m_nState = 3;
        return 1;
    }
    if (HandleReplayKeys())
        return 1;
    cInput& input = g_Input.At(0);
    if (input.m_wButton & kConfirm) {
        PlaySystemSound(kSoundDecide);
        g_nNextScene = kSceneTitle;
        m_nStateFrame = 0;
        m_nState = 7;
        return 1;
    }
    Draw(0, 1, 0, 1);
    // With the word switched off the frozen stage is shown alone, and the state still waits for
    // the button.
    if (g_StageLoadBuffer.m_bShowGameOver)
        DrawSink().Blt(&BackBuffer, 248, 224, 144, 32, &g_Surfaces[IMG_WORD], 0, 96, 1);
    return 1;
}
