// TitleScene: the title menu, the continue list and the preparation of the runs they start.
#include "game/app/TitleScene.h"

#include "common/EditText.h"
#include "common/MessageBoxes.h"
#include "common/Paths.h"
#include "common/StateStack.h"
#include "common/WndClass.h"
#include "game/app/ColourAnimation.h"
#include "game/platform/Blit.h"
#include "game/platform/Composite.h"
#include "game/platform/Input.h"
#include "game/platform/SoundEffects.h"
#include "game/platform/Surfaces.h"
#include "game/records/GameGlobals.h"
#include "game/records/SaveSlotList.h"
#include "game/records/StageLoad.h"
#include "game/stage/MainWindowRequests.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageSounds.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <windows.h>

namespace {

// Shows the title menu and turns the chosen entry into global run state before leaving for the
// next scene. InitScene fills m_vActions, whose order then maps cursor rows to actions both for
// drawing and for choosing. Choose sets the rule, prepares g_PlayState where the mode needs it and
// names the next scene; continuing stays here instead and switches to the save slot state. The
// free functions work out starting lives, wait for file requests answered by the main window, and
// load a stage directly.
constexpr int kMenuY = 240;
constexpr int kMenuStep = 32;
constexpr int kListX = 152, kTitleSceneListY = 160, kListStep = 16;
constexpr int kMaxVisibleSlots = 10;
constexpr int kTextFont = 2;
constexpr int kFrameColour = 240;
constexpr int kPathChars = 259;
constexpr int kStateMenu = 1, kStateContinue = 2;

bool ModeRanking(int rule)
{
    return g_System.m_vModeRules.At(rule).m_bRanking != 0;
}

// Keeps the rule and its ranking flag in step; setting g_nRuleMode alone would leave the previous
// mode's ranking flag in force.
void SetRule(int rule)
{
    g_nRuleMode = rule;
    g_bRankingOn = ModeRanking(rule);
}

} // namespace

RunLives StageFileLives(int testPlay, int infinite, int32_t initialLives)
{
    // Both values take the marker without the subtraction, so that the lives left still compare
    // equal to kInfiniteLives.
    if (testPlay || infinite)
        return {cPlayState::kInfiniteLives, cPlayState::kInfiniteLives};
    return {initialLives, initialLives - 1};
}

RunLives StoryLives(int infinite, int32_t initialLives)
{
    if (infinite)
        return {cPlayState::kInfiniteLives, cPlayState::kInfiniteLives};
    return {initialLives, initialLives - 1};
}

int TitleStartRow(const std::vector<int>& actions, int lastAction)
{
    const auto found = std::find(actions.begin(), actions.end(), lastAction);
    // With actions {0, 2, 5}, a last action of 2 starts on row 1, while 3 is not shown and comes
    // back unchanged as row 3.
    return found == actions.end() ? lastAction : int(found - actions.begin());
}

void StartNewStoryGame()
{
    // The reset comes before the start cell and the lives, so that they are written onto the fresh
    // state and not wiped by it.
    g_PlayState.Reset();
    g_PlayState.m_nMapX = g_WorldMap.m_nStartX;
    g_PlayState.m_nMapY = g_WorldMap.m_nStartY;
    const RunLives lives =
        StoryLives(g_System.m_vInfiniteLives.At(kModeStory), g_System.m_vInitLives.At(kModeStory));
    g_PlayState.m_nStartLives = lives.nStart;
    g_PlayState.m_nLives = lives.nLeft;
}

namespace {

// Sends a request that the main window answers through the done and result flags, and waits.
bool WaitForRequest(unsigned message)
{
    // Cleared before the request goes out: clearing it afterwards could erase an answer already
    // given and leave the loop below waiting for ever.
    g_bRequestDone = 0;
    SendMainWindowRequest(message, 0, 0);
    // The wait has no time limit, so the handler of the message must set the done flag on every
    // outcome, a cancelled choice included, and must store the result before it.
    while (!g_bRequestDone)
        Sleep(1);
    return g_bRequestResult != 0;
}

} // namespace

bool RequestStageOpen()
{
    return WaitForRequest(UM_OPENSTAGE);
}

bool RequestReplayOpen()
{
    return WaitForRequest(UM_OPENREPLAY);
}

int LoadStageDirect(const char* path, int newest)
{
    g_PlayState.Reset();
    // A null path counts as length 0 and is refused like an empty one, with an empty name in the
    // message.
    const size_t length = path ? std::strlen(path) : 0;
    if (length == 0 || length > size_t(kPathChars)) {
        ErrorBoxF("ステージファイル %s の読み込みに失敗しました！", path ? path : "");
        return 0;
    }
    std::string copy(path, length);
    if (!LoadStageThreaded(copy.c_str(), newest, &g_Stage))
        return 0;
    g_PlayState.m_nWorld = 1;
    g_PlayState.m_nStage = 1;
    const RunLives lives =
        StageFileLives(g_bTestPlay, g_System.m_vInfiniteLives.At(kModeFree), g_System.m_vInitLives.At(kModeFree));
    g_PlayState.m_nStartLives = lives.nStart;
    g_PlayState.m_nLives = lives.nLeft;
    // Shortened only after the load, which gets the path as it was given; the play state keeps the
    // relative form. The local copy exists because this call changes its argument.
    ToRelativePath(copy);
    g_PlayState.SetCurrentStageFile(copy.c_str());
    return 1;
}

TitleScene::TitleScene()
    : MenuScene({kSceneTitle, 0, kButtonConfirm | kButtonCancel, {IMG_TITLE, IMG_GAME_MODE, IMG_ACCESSORY, IMG_WINDOW}})
{
    // The order matches the state numbers: kStateMenu is 1 and kStateContinue is 2, so the list
    // and the constants must change together.
    SetStates({static_cast<StateHandler>(&TitleScene::StateMenu),
               static_cast<StateHandler>(&TitleScene::StateContinue)});
}

TitleScene::~TitleScene() = default;

void TitleScene::InitScene()
{
    m_vActions = EnabledActions(g_System.m_vTitleMenu);
    MenuCursor cursor = Cursor();
    cursor.nIndex2 = TitleStartRow(m_vActions, g_nGameMode);
    SetCursor(cursor);
    m_nMenuX = 192;
    // The pictures are drawn 32 dots inside the menu surface, so this puts their centre at x 320.
    // A picture 192 dots wide gives 288 - 96 = 192.
    if (g_System.m_bTitlePicture)
        m_nMenuX = 288 - (g_Surfaces[IMG_GAME_MODE].nWidth >> 1);
    BuildMenuSurface();
}

void TitleScene::BuildMenuSurface()
{
    int width = g_Surfaces[IMG_GAME_MODE].nWidth + 32;
    if (!g_System.m_bTitlePicture) {
        int columns = 0;
        // The longest entry sets the width: 5 characters give 32 * 5 + 34 = 194 dots, of which the
        // first 32 stay free of text.
        for (int action : m_vActions)
            columns = std::max(columns, CountChars(g_System.m_vTitleMenu.At(action).m_strText));
        width = 32 * columns + 34;
    }
    const int height = kMenuStep * int(m_vActions.size()) + 2;
    if (MakeSceneSurface(width, height, 1))
        RenderMenu();
}

void TitleScene::RenderMenu()
{
    DDSURFACEDATA* menu = SceneSurface();
    if (!menu)
        return;
    if (g_System.m_bTitlePicture) {
        DDFillSurface(menu, 0);
        DDSURFACEDATA& picture = g_Surfaces[IMG_GAME_MODE];
        // The source row comes from the action, not from k, because the picture has a strip of 32
        // dots at each action's own position. With actions {0, 2} the second entry is copied from
        // y 64.
        for (size_t k = 0; k < m_vActions.size(); ++k)
            DDBlt(menu, 32, kMenuStep * int(k), picture.nWidth, kMenuStep, &picture, 0, kMenuStep * m_vActions[k], 0);
        return;
    }
    DDDrawFramedBox(menu, 1, 1, menu->nWidth - 2, menu->nHeight - 2, &g_Surfaces[IMG_WINDOW], 1, kFrameColour);
    for (size_t k = 0; k < m_vActions.size(); ++k)
        g_Fonts[kTextFont].DrawText(menu, 32, kMenuStep * int(k),
                                    g_System.m_vTitleMenu.At(m_vActions[k]).m_strText.c_str());
}

void TitleScene::RenderOffScreen()
{
    RenderMenu();
}

void TitleScene::Draw()
{
    DDBlt(&BackBuffer, 0, 0, 640, 480, &g_Surfaces[IMG_TITLE], 0, 0, 0);
    if (DDSURFACEDATA* menu = SceneSurface()) {
        // A lost surface has no usable content, so the menu is drawn again before it is copied to
        // the back buffer.
        if (menu->bLost) {
            RenderMenu();
            menu->bLost = 0;
        }
        DDBlt(&BackBuffer, m_nMenuX, kMenuY, menu->nWidth, menu->nHeight, menu, 0, 0, 1);
    }
    AnimateColours();
}

void TitleScene::DrawFrame()
{
    Draw();
}

int TitleScene::StateMenu()
{
    cInput& player = Player();
    MenuCursor cursor = Cursor();
    cursor.MoveGrid(player.m_wDir, m_nMenuX, kMenuY, 0, kMenuStep, 1, int(m_vActions.size()));
    // The cursor was moved as a local copy; without this call the move would be gone on the next
    // frame.
    SetCursor(cursor);
    PlayCursorSound(player.m_wDir, 2, kSoundCursor);
    if (!(player.m_wButton & kButtonConfirm)) {
        Draw();
        DDBlt(&BackBuffer, cursor.nX, cursor.nY, 32, 32, &g_Surfaces[IMG_ACCESSORY], 0, 0, 1);
        return 1;
    }
    PlaySystemSound(kSoundDecide);
    Choose(m_vActions[size_t(std::clamp(cursor.nIndex2, 0, int(m_vActions.size()) - 1))]);
    return 1;
}

void TitleScene::Choose(int action)
{
    // InitScene reads this on the next visit to place the cursor, so it is stored for each action,
    // even one that does not leave the scene.
    g_nGameMode = action;
    switch (action) {
    case kGameNewStory:
        SetRule(kModeStory);
        StartNewStoryGame();
        Leave(kSceneWorldMap);
        return;
    case kGameContinue:
        SetRule(kModeStory);
        // Opens a stack level that the cancel branch of StateContinue pops. Sub-state 0 makes that
        // state scan the slots and reset its cursor on its first frame.
        g_StateStack.Push(kPushClear);
        m_nState = kStateContinue;
        m_nSubState = 0;
        return;
    case kGameChallenge:
        SetRule(kModeChallenge);
        // A challenge file that does not load is no error: play begins with one default state per
        // world, and a negative world count gives an empty list.
        if (!LoadChallengeFile(g_PlayState)) {
            g_PlayState.Reset();
            g_PlayState.m_vWorldStates.assign(size_t(std::max(0, g_System.m_nWorldCount)), cPlayWorldState());
        }
        Leave(kSceneStageSelect);
        return;
    case kGameStageFile:
        SetRule(kModeFree);
        // When nothing was chosen or loaded, the state is left as it is and the menu goes on
        // running.
        if (RequestStageOpen())
            Leave(kSceneStage);
        return;
    case kGameReplay:
        SetRule(kModeTestPlay);
        if (RequestReplayOpen())
            Leave(kSceneStage);
        return;
    case kGameOptions:
        Leave(kSceneOption);
        return;
    default:
        CloseGame();
        return;
    }
}

int TitleScene::StateContinue()
{
    if (m_nSubState == 0) {
        SetCursor(MenuCursor{});
        m_nFirstSlot = 0;
        m_nSubState = 1;
        ScanSaveSlots(g_SaveSlots);
    }
    const int slots = int(g_SaveSlots.size());
    m_nVisibleSlots = std::min(kMaxVisibleSlots, slots);
    cInput& player = Player();
    MenuCursor cursor = Cursor();
    cursor.MoveList(player.m_wDir, 1, &m_nFirstSlot, kTitleSceneListY, kListStep, kListX, m_nVisibleSlots, slots, 1);
    SetCursor(cursor);
    PlayCursorSound(player.m_wDir, 3, kSoundCursor);
    if (player.m_wButton & kButtonConfirm) {
        const int slot = cursor.nIndex2;
        // The bounds are tested before At, since an empty list has no valid row. A slot without a
        // save only sounds the error and the list stays open.
        if (slot >= 0 && slot < slots && g_SaveSlots.At(slot).m_bExists) {
            PlaySystemSound(kSoundDecide);
            LoadStorySlot(g_PlayState, slot);
            Leave(kSceneWorldMap);
        } else {
            PlaySystemSound(kSoundError);
        }
        return 1;
    }
    if (player.m_wButton & kButtonCancel) {
        PlaySystemSound(kSoundCancel);
        g_StateStack.Pop(kPopKeep);
        m_nState = kStateMenu;
        m_nSubState = 0;
        return 1;
    }
    DrawContinueList(cursor);
    return 1;
}

void TitleScene::DrawContinueList(const MenuCursor& cursor)
{
    DDBlt(&BackBuffer, 0, 0, 640, 480, &g_Surfaces[IMG_TITLE], 0, 0, 0);
    AnimateColours();
    DrawSaveSlotList(&BackBuffer, kListX, kTitleSceneListY, g_SaveSlots, m_nFirstSlot, m_nVisibleSlots);
    // Drawn last so that it lies over the list. This cursor is a 16-dot cell at x 64 of the sheet,
    // while the menu uses the 32-dot cell at 0.
    DDBlt(&BackBuffer, cursor.nX, cursor.nY, 16, 16, &g_Surfaces[IMG_ACCESSORY], 64, 0, 1);
}
