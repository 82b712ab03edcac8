// WorldMapScene: walking on the world map, the pages of its events, the map picture, the world's
// information and ranking, and the start of a world's first stage.
#include "game/app/WorldMapScene.h"

#include "common/EditText.h"
#include "common/MessageBoxes.h"
#include "common/ValueFormat.h"
#include "common/WndClass.h"
#include "game/flow/FlowConditions.h"
#include "game/platform/Blit.h"
#include "game/platform/Composite.h"
#include "game/platform/DrawBatch.h"
#include "game/platform/Input.h"
#include "game/platform/SoundEffects.h"
#include "game/platform/Surfaces.h"
#include "game/records/GameGlobals.h"
#include "game/records/Ranking.h"
#include "game/records/StageLoad.h"
#include "game/records/TextMenu.h"
#include "game/stage/SceneValues.h"
#include "game/stage/StageSounds.h"
#include "records/SystemMenus.h"
#include "records/WorldMap.h"

#include <algorithm>
#include <cstdio>

namespace {

// Runs the world map: the hero stays at one place on the screen while the view moves under him.
// After each step the event and its active page at the cursor cell are looked up, and that page
// decides whether the cell blocks, shows information or starts a world. A world is entered through
// a confirmation, or directly on arrival when it blocks the way; both paths load the stage and
// then call PrepareRun. The map is kept in a canvas reused until the view changes or the surface
// is lost, and the ranking in a panel of its own.
constexpr int kStateMove = 1, kStateEnter = 2;
constexpr int kCellDots = 32;
constexpr int kViewColumns = 20, kViewRows = 15;
constexpr int kHeroX = 288, kHeroY = 224;
constexpr int kCentreColumn = 9, kCentreRow = 7;
constexpr int kConfirmCentreX = 304, kConfirmY = 260;
constexpr int kWorldMapSceneRankingX = 367, kWorldMapSceneRankingY = 64, kRankingWidth = 272, kRankingHeight = 352;
constexpr int kTermTakeStage = 10, kTermScore = 2;
constexpr int kChipsPerRow = 5;
constexpr int kWalkFrames = 40;
constexpr int kWorldMapSceneNormalFont = 1;

// How many hero pictures have been drawn: the walk picture changes every 40, for the whole run.
int s_nWalkCounter = 0;

// A world number that is negative or past the end of the list counts as not cleared.
int32_t WorldFlag(const cPlayState& state, int32_t world)
{
    return world >= 0 && size_t(world) < state.m_vWorldCleared.size() ? state.m_vWorldCleared[size_t(world)] : 0;
}

// Variable 0 means that the page has no variable condition. An index outside the list fails the
// condition, so the page stays inactive.
bool VariableHolds(const cEdWorldEventPage& page, const cPlayState& state)
{
    if (page.m_nVar == 0)
        return true;
    if (page.m_nVar < 0 || size_t(page.m_nVar) >= state.m_vCommonVars.size())
        return false;
    return CompareByOp(state.m_vCommonVars[size_t(page.m_nVar)], page.m_nVarValue, page.m_nVarOp) != 0;
}

bool IsWorldPage(const cEdWorldEventPage* page)
{
    return page && page->m_nType == kWorldEventWorld;
}

bool StoryRanking()
{
    return g_System.m_vModeRules.At(kModeStory).m_bRanking != 0;
}

} // namespace

// The first page in list order that meets its world, variable and score conditions wins, so later
// pages act as fallbacks. If page 1 needs world 3 and page 2 needs nothing, page 2 is active until
// world 3 is cleared. Null means that the event has no effect at present.
const cEdWorldEventPage* FindActivePage(const cEdWorldEvent* event, const cPlayState& state)
{
    if (!event)
        return nullptr;
    for (const cEdWorldEventPage& page : event->m_vPages) {
        if (page.m_nNeedWorld > 0 && !WorldFlag(state, page.m_nNeedWorld))
            continue;
        if (!VariableHolds(page, state))
            continue;
        if (state.m_nBestTotal >= page.m_nMinScore)
            return &page;
    }
    return nullptr;
}

bool IsPageCleared(const cEdWorldEventPage& page, const cPlayState& state)
{
    return WorldFlag(state, page.m_nWorldNumber) != 0;
}

bool IsPagePassable(const cEdWorldEventPage& page, const cPlayState& state)
{
    return page.m_bPassable || IsPageCleared(page, state);
}

// Rows lie 1 << m_nShift cells apart, which need not equal the width. With a width of 20 and a
// shift of 5, cell (3, 2) is 64 + 3 = 67. Coordinates off the map are held to its edge, and an
// empty map gives 0.
int MapCellIndex(const cEdWorldMap& map, int x, int y)
{
    x = std::clamp(x, 0, std::max(0, map.m_nWidth - 1));
    y = std::min(std::max(y, 0), std::max(0, map.m_nHeight - 1));
    return (y << map.m_nShift) + x;
}

// Adding 1 undoes the split made by StoryLives: 3 initial lives leave 2, and 2 + 1 gives 3 again.
// Without shared lives the infinite flag is not looked at and the initial count is returned as it
// is.
int32_t WorldStartLives(int shareLives, int infinite, int32_t initialLives, int32_t livesLeft)
{
    if (!shareLives)
        return initialLives;
    return infinite ? cPlayState::kInfiniteLives : livesLeft + 1;
}

// Infinite lives are drawn as a single sign, so they take one column and not the digits of the
// marker value.
int LivesDigits(int32_t lives)
{
    return lives == cPlayState::kInfiniteLives ? 1 : CountDigits(lives);
}

WorldMapScene::WorldMapScene()
    : MenuScene({kSceneWorldMap, 1, kButtonConfirm | kButtonCancel | kButton3 | kButton4, {}})
{
    SetStates({static_cast<StateHandler>(&WorldMapScene::StateMove),
               static_cast<StateHandler>(&WorldMapScene::StateEnter)});
}

WorldMapScene::~WorldMapScene() = default;

int WorldMapScene::Init()
{
    // The background picture is the map's own and is loaded only when the map shows it: a map
    // without one names no file.
    m_Setup.vPictures = {IMG_WORLD_CHIP, IMG_WORLD_EVENT, IMG_ACCESSORY, IMG_WINDOW, IMG_WORLD_CANVAS};
    if (g_WorldMap.m_bUseBackImage && !g_WorldMap.m_strBackImage.empty()) {
        ImageDesc& back = ImageTable[IMG_WORLD_BACK];
        std::snprintf(back.szPath, sizeof back.szPath, "%s", g_WorldMap.m_strBackImage.c_str());
        m_Setup.vPictures.insert(m_Setup.vPictures.begin(), IMG_WORLD_BACK);
    }
    // The constructor gives an empty picture list, so the list is completed before the base class
    // starts its own work.
    return MenuScene::Init();
}

void WorldMapScene::InitScene()
{
    g_PlayState.SumStageBests();
    SetCursor(MenuCursor{g_PlayState.m_nMapX, g_PlayState.m_nMapY, kHeroX, kHeroY});
    CenterView();
    m_nFacing = g_PlayState.m_nMapFacing;
    FindPageAtCursor();
    // Until the first step, the cell to fall back to is the arrival cell itself.
    m_SavedCursor = Cursor();
    // Comes before SelectWorldEvent, whose DrawRanking does nothing while there is no panel.
    BuildRankingSurface();
    if (IsWorldPage(m_pPage)) {
        SelectWorldEvent();
        // Records the cell whose ranking is loaded, so that StateMove does not load it again on
        // its first frame.
        m_RankingCursor = Cursor();
    }
    // Saves only on the return from a stage, and only when an earlier slot is known; a negative
    // slot number means none.
    if (g_PlayState.m_bAutoSave && g_nPrevScene == kSceneStage && g_PlayState.m_nLastSlot >= 0)
        SaveStorySlot(g_PlayState, g_PlayState.m_nLastSlot, g_SaveSlots);
    RenderMap();
}

void WorldMapScene::FindPageAtCursor()
{
    const MenuCursor cursor = Cursor();
    m_pEvent = g_WorldMap.FindEventAt(cursor.nIndex1, cursor.nIndex2);
    m_pPage = FindActivePage(m_pEvent, g_PlayState);
}

// The hero's place (288, 224) is column 9, row 7 in cells of 32 dots, and the view is the map cell
// at the top left of the screen. At cell (2, 3) it becomes (-7, -4); negative values are allowed,
// since the drawing code skips cells off the map.
void WorldMapScene::CenterView()
{
    const MenuCursor cursor = Cursor();
    m_nViewX = cursor.nIndex1 - kCentreColumn;
    m_nViewY = cursor.nIndex2 - kCentreRow;
}

// Uses m_pPage unchecked, so callers test for a world page first. The stage is made current before
// the score and the ranking are looked up by the stage key. With ranking off, the high score is
// still refreshed but g_Ranking keeps its old content.
void WorldMapScene::SelectWorldEvent()
{
    g_PlayState.SetCurrentStageFile(m_pPage->m_strStartStage.c_str());
    m_nHighScore = g_PlayState.GetStageBest(g_PlayState.m_strStageKey);
    if (!g_bRankingOn)
        return;
    LoadRanking(g_Ranking, g_nRuleMode, g_PlayState.m_strStageKey.c_str());
    g_PlayState.NextEnabledEntry(g_nRuleMode, 0);
    DrawRanking();
}

// A cell outside the grid or a chip number outside the chip list counts as open.
bool WorldMapScene::CellBlocked()
{
    const MenuCursor cursor = Cursor();
    const size_t cell = size_t(MapCellIndex(g_WorldMap, cursor.nIndex1, cursor.nIndex2));
    if (cell >= g_WorldMap.m_vGrid.size())
        return false;
    const int32_t chip = g_WorldMap.m_vGrid[cell];
    return chip >= 0 && size_t(chip) < g_WorldMap.m_vChips.size() && g_WorldMap.m_vChips[size_t(chip)].m_bBlocked;
}

void WorldMapScene::MoveCursor()
{
    const uint16_t dir = Player().m_wDir;
    MenuCursor cursor = Cursor();
    // Saved before the move and only when a direction is pressed, so a frame without one keeps the
    // cell he came from. LeaveEnter steps back through m_SavedCursor, and FadeIn uses the return
    // cell after a failed stage.
    if (dir & (kDirLeft | kDirRight | kDirUp | kDirDown)) {
        g_PlayState.m_nReturnX = cursor.nIndex1;
        g_PlayState.m_nReturnY = cursor.nIndex2;
        m_SavedCursor = cursor;
    }
    // One axis moves per frame, in the order left, right, up, down, so left and up together move
    // him left. The facing numbers 0 to 3 pick the hero's picture in DrawHero.
    if (dir & kDirLeft) {
        cursor.nIndex1 = std::max(0, cursor.nIndex1 - 1);
        m_nFacing = 2;
    } else if (dir & kDirRight) {
        cursor.nIndex1 = std::min(g_WorldMap.m_nWidth - 1, cursor.nIndex1 + 1);
        m_nFacing = 3;
    } else if (dir & kDirUp) {
        cursor.nIndex2 = std::max(0, cursor.nIndex2 - 1);
        m_nFacing = 1;
    } else if (dir & kDirDown) {
        cursor.nIndex2 = std::min(g_WorldMap.m_nHeight - 1, cursor.nIndex2 + 1);
        m_nFacing = 0;
    }
    cursor.nX = kHeroX;
    cursor.nY = kHeroY;
    SetCursor(cursor);
    FindPageAtCursor();
    // An active page overrides the chip under it: only a wall page blocks, so an event can open a
    // cell whose chip is blocked.
    const bool blocked = m_pPage ? m_pPage->m_nType == kWorldEventWall : CellBlocked();
    if (blocked) {
        // The hero stays but turns towards the way he could not go.
        SetCursor(m_SavedCursor);
        // The last lookup was for the refused cell; without this one the wall's page would stay
        // current while the hero stands elsewhere.
        FindPageAtCursor();
        return;
    }
    CenterView();
    g_PlayState.m_nMapFacing = m_nFacing;
    // Standing still or pushing against the map's edge leaves the view as it was, and the canvas
    // is reused.
    if (m_nViewX != m_nRenderedX || m_nViewY != m_nRenderedY)
        RenderMap();
}

void WorldMapScene::RankingButtons(uint16_t buttons)
{
    if (buttons & kButton3) {
        if (StoryRanking()) {
            PlaySystemSound(kSoundPage);
            g_PlayState.m_bRankingShown = !g_PlayState.m_bRankingShown;
        } else {
            // A rule without ranking forces the panel off, so a flag left on in the play state is
            // cleared by the button.
            g_PlayState.m_bRankingShown = 0;
        }
        DrawRanking();
    }
    if (buttons & kButton4) {
        // With fewer than two enabled entries there is nothing to switch to, so neither the sound
        // nor the switch happens.
        if (StoryRanking() && g_System.CountEnabledEntries(g_nRuleMode) >= 2) {
            PlaySystemSound(kSoundPage);
            g_PlayState.NextEnabledEntry(g_nRuleMode, 1);
        }
        DrawRanking();
    }
}

int WorldMapScene::StateMove()
{
    MoveCursor();
    PlayCursorSound(Player().m_wDir, 3, kSoundCursor);
    FindPageAtCursor();
    const uint16_t buttons = Player().m_wButton;
    const MenuCursor cursor = Cursor();
    if (IsWorldPage(m_pPage)) {
        // Compares cells, not pages, so the ranking is loaded once per arrival on another world
        // cell and not on every frame.
        if (cursor.nIndex1 != m_RankingCursor.nIndex1 || cursor.nIndex2 != m_RankingCursor.nIndex2) {
            SelectWorldEvent();
            m_RankingCursor = cursor;
        }
        // A world that is neither passable nor cleared asks at once, without a button. If the
        // player declines, LeaveEnter moves the hero off it; otherwise this test would ask again
        // on the next frame.
        if (!IsPagePassable(*m_pPage, g_PlayState)) {
            StartEnter();
            return 1;
        }
        if (buttons & kButtonConfirm) {
            // Confirming on a cleared world that is not replayable does nothing.
            if (!IsPageCleared(*m_pPage, g_PlayState) || m_pPage->m_bReplayable)
                StartEnter();
            return 1;
        }
        RankingButtons(buttons);
    }
    if (buttons & kButtonCancel) {
        PlaySystemSound(kSoundMenu);
        // InitScene puts the hero on this cell when the map is opened again.
        g_PlayState.m_nMapX = cursor.nIndex1;
        g_PlayState.m_nMapY = cursor.nIndex2;
        m_nSubState = 0;
        Leave(kSceneWorldMenu);
        return 1;
    }
    Draw(true);
    return 1;
}

// Stores the cell before the scene can be left, since InitScene starts from it after the stage.
// The stack level pushed here is popped by LeaveEnter when the entry is called off.
void WorldMapScene::StartEnter()
{
    const MenuCursor cursor = Cursor();
    g_PlayState.m_nMapX = cursor.nIndex1;
    g_PlayState.m_nMapY = cursor.nIndex2;
    g_StateStack.Push(kPushClear);
    m_nSubState = 0;
    m_nState = kStateEnter;
}

void WorldMapScene::LeaveEnter()
{
    // Decided first, because it concerns the page the hero stands on now; after the step back
    // m_pPage belongs to another cell and may be null.
    const bool stepBack = !IsPagePassable(*m_pPage, g_PlayState);
    g_StateStack.Pop(kPopKeep);
    if (stepBack) {
        // The hero may not stand on a world that blocks the way: back to the cell he came from.
        SetCursor(m_SavedCursor);
        FindPageAtCursor();
        CenterView();
        if (m_nViewX != m_nRenderedX || m_nViewY != m_nRenderedY)
            RenderMap();
    }
    m_nSubState = 0;
    m_nState = kStateMove;
}

int WorldMapScene::StateEnter()
{
    if (m_nSubState == 0) {
        PlaySystemSound(kSoundDecide);
        // Loaded once, before the choice is shown. A failure is remembered in m_bStageLoaded, and
        // choosing row 0 then acts as a refusal.
        m_bStageLoaded = LoadStageThreaded(m_pPage->m_strStartStage.c_str(), 1, &g_Stage) != 0;
        if (!m_bStageLoaded)
            ErrorBoxF("ステージファイル %s が読み込めません！", m_pPage->m_strStartStage.c_str());
        MenuCursor cursor = Cursor();
        // Row 0 starts the stage and row 1 declines, so pressing confirm at once does not start
        // it.
        cursor.nIndex2 = 1;
        SetCursor(cursor);
        m_nSubState = 1;
    }
    const cInput& player = Player();
    const int x = GetTextMenuWidth(g_System, kConfirmCentreX, kTermTakeStage, 2, 1);
    MenuCursor cursor = Cursor();
    cursor.MoveGrid(player.m_wDir, x, kConfirmY, 0, 16, 1, 2);
    SetCursor(cursor);
    PlayCursorSound(player.m_wDir, 2, kSoundCursor);
    if (player.m_wButton & kButtonConfirm) {
        PlaySystemSound(kSoundDecide);
        if (cursor.nIndex2 == 0 && m_bStageLoaded) {
            g_PlayState.m_nMapFacing = m_nFacing;
            PrepareRun();
            m_nSubState = 0;
            Leave(kSceneStage);
            return 1;
        }
        LeaveEnter();
        return 1;
    }
    if (player.m_wButton & kButtonCancel) {
        PlaySystemSound(kSoundCancel);
        LeaveEnter();
        return 1;
    }
    // The ranking can be shown, hidden and switched while the question is open.
    RankingButtons(player.m_wButton);
    Draw(true);
    DrawTextMenu(x, kConfirmY, kTermTakeStage, 2, 1);
    DDBlt(&BackBuffer, cursor.nX, cursor.nY, 16, 16, &g_Surfaces[IMG_ACCESSORY], 64, 0, 1);
    return 1;
}

void WorldMapScene::PrepareRun()
{
    // Taken from the load buffer, not from the page, because the newest version of the stage was
    // asked for and its file may differ from the one the page names. PrepareRun therefore needs a
    // finished load.
    g_PlayState.SetCurrentStageFile(g_StageLoadBuffer.m_strPath.c_str());
    g_PlayState.m_nWorld = m_pPage->m_nWorldNumber;
    g_PlayState.m_nStage = 1;
    g_PlayState.m_nStartLives =
        WorldStartLives(g_System.m_bShareLives, g_System.m_vInfiniteLives.At(kModeStory),
                        g_System.m_vInitLives.At(kModeStory), g_PlayState.m_nLives);
    // The pointers become list positions, so the fourth event gives 3. This holds only while both
    // point into the vectors of g_WorldMap.
    const int event = int(m_pEvent - g_WorldMap.m_vEvents.data());
    const int page = int(m_pPage - m_pEvent->m_vPages.data());
    g_PlayState.SetEventPage(event, page);
}

int WorldMapScene::FadeIn()
{
    if (g_DD.nBpp == 8)
        DrawRanking();
    // The information is held back while a return is pending, because the hero may be about to
    // leave this world's cell.
    Draw(!g_PlayState.m_bReturnToMapPos);
    // The scene stays in this state until the fade reports its end; the decisions below wait for
    // that.
    if (!DDFadeIn(g_DD.palDisplay, 0, 255, 0, 0, 0, double(g_nFadeFrames), g_DD.palSource, false))
        return 1;
    if (IsWorldPage(m_pPage)) {
        if (g_PlayState.m_bReturnToMapPos) {
            // Used up here, so that a later arrival is not taken for the return from a stage.
            g_PlayState.m_bReturnToMapPos = 0;
            if (!IsPageCleared(*m_pPage, g_PlayState)) {
                // Back beside the world the hero failed.
                SetCursor(MenuCursor{g_PlayState.m_nReturnX, g_PlayState.m_nReturnY, kHeroX, kHeroY});
                FindPageAtCursor();
                CenterView();
                RenderMap();
            }
        } else if (g_nPrevScene != kSceneWorldMenu && !IsPagePassable(*m_pPage, g_PlayState)) {
            // A world that blocks the way is entered without the confirmation.
            if (m_bCloseAsked)
                return 1;
            if (!LoadStageThreaded(m_pPage->m_strStartStage.c_str(), 1, &g_Stage)) {
                ErrorBoxF("ステージファイル %s が読み込めません！", m_pPage->m_strStartStage.c_str());
                // The state does not change on this path, so without the flag the load and its
                // error box would come again on the next frame while the game closes.
                m_bCloseAsked = true;
                CloseGame();
                return 1;
            }
            PrepareRun();
            const MenuCursor cursor = Cursor();
            // No step led onto this cell during this visit, so MoveCursor has stored no return
            // cell; the world's own cell is used.
            g_PlayState.m_nReturnX = cursor.nIndex1;
            g_PlayState.m_nReturnY = cursor.nIndex2;
            m_nSubState = 0;
            Leave(kSceneStage);
            return 1;
        }
    }
    m_nState = kStateMove;
    return 1;
}

int WorldMapScene::Exit()
{
    Draw(true);
    return MenuScene::Exit();
}

void WorldMapScene::DrawFrame()
{
    Draw(true);
}

void WorldMapScene::RenderOffScreen()
{
    // Only the panel is redrawn here; the canvas is renewed by Draw through its own lost flag.
    DrawRanking();
}

void WorldMapScene::Draw(bool info)
{
    DDSURFACEDATA& canvas = g_Surfaces[IMG_WORLD_CANVAS];
    if (canvas.bLost) {
        RenderMap();
        canvas.bLost = 0;
    }
    DDBlt(&BackBuffer, 0, 0, 640, 480, &canvas, 0, 0, 0);
    DrawHero();
    if (g_System.m_bMapShowsLives)
        DrawLives();
    if (info && IsWorldPage(m_pPage))
        DrawWorldInfo();
}

void WorldMapScene::DrawHero()
{
    // Top left corners in the sheet for facing 0 down, 1 up, 2 left and 3 right, the numbers
    // MoveCursor sets.
    static constexpr int kCells[4][2] = {{0, 64}, {64, 64}, {64, 96}, {0, 96}};
    const int facing = std::clamp(m_nFacing, 0, 3);
    int sx = kCells[facing][0];
    // Counts 1 to 40 show the first picture and 41 to 80 the second, 32 dots to its right; at 80
    // the counter returns to 0.
    if (++s_nWalkCounter > kWalkFrames)
        sx += kCellDots;
    if (s_nWalkCounter >= 2 * kWalkFrames)
        s_nWalkCounter = 0;
    DDBlt(&BackBuffer, kHeroX, kHeroY, kCellDots, kCellDots, &g_Surfaces[IMG_ACCESSORY], sx, kCells[facing][1], 1);
}

void WorldMapScene::DrawLives()
{
    const int32_t lives = g_PlayState.m_nLives;
    // One column for the icon and one per digit, with the right edge fixed at 621: 12 lives take
    // 48 dots, so the box starts at 573 and the number at 589.
    const int width = 16 * (LivesDigits(lives) + 1);
    cFont& font = g_Fonts[kWorldMapSceneNormalFont];
    font.DrawBox(&BackBuffer, 621 - width, 17, width, 20);
    DDBlt(&BackBuffer, 621 - width, 19, 16, 16, &g_Surfaces[IMG_ACCESSORY], 0, 48, 1);
    if (lives == cPlayState::kInfiniteLives)
        font.DrawText(&BackBuffer, 637 - width, 19, "∞");
    else
        font.DrawTextF(&BackBuffer, 637 - width, 19, "%d", lives);
}

void WorldMapScene::DrawWorldInfo()
{
    if (StoryRanking() && g_PlayState.m_bRankingShown) {
        if (DDSURFACEDATA* panel = SceneSurface()) {
            if (panel->bLost) {
                DrawRanking();
                panel->bLost = 0;
            }
            DDBlt(&BackBuffer, kWorldMapSceneRankingX, kWorldMapSceneRankingY, kRankingWidth, kRankingHeight, panel, 0, 0, 1);
        }
    }
    const bool showHigh = g_System.m_bStoryHighScore && m_nHighScore >= 1;
    // With a score the name moves up 20 dots and the score takes the line at 204; a name alone
    // uses that line itself, just above the hero.
    const int y = showHigh ? 184 : 204;
    cFont& font = g_Fonts[kWorldMapSceneNormalFont];
    const std::string& name = m_pPage->m_strWorldName;
    const int chars = CountChars(name);
    // Centred on x 304, the middle of the hero: 5 characters are 80 dots wide and start at 264. An
    // empty name draws no window.
    if (chars >= 1)
        font.DrawTextWindow(&BackBuffer, kConfirmCentreX - 16 * chars / 2, y, 16 * chars, 16, name.c_str(), 0);
    if (!showHigh)
        return;
    const std::string& term = g_System.m_vTexts.At(kTermScore);
    const int width = 16 * (CountChars(term) + CountDigits(m_nHighScore));
    font.DrawTextWindowF(&BackBuffer, kConfirmCentreX - width / 2, y + 20, width, 16, "%s%d", term.c_str(),
                         m_nHighScore);
}

// Painted from back to front, so events cover chips and chips cover the background. The view is
// recorded at the end so that MoveCursor and LeaveEnter can tell whether the canvas still fits.
void WorldMapScene::RenderMap()
{
    DDSURFACEDATA* canvas = &g_Surfaces[IMG_WORLD_CANVAS];
    RenderBackground(canvas);
    RenderChips(canvas);
    RenderEvents(canvas);
    m_nRenderedX = m_nViewX;
    m_nRenderedY = m_nViewY;
}

void WorldMapScene::RenderBackground(DDSURFACEDATA* canvas)
{
    DDFillSurface(canvas, DWORD(g_WorldMap.m_nBackColor));
    if (!g_WorldMap.m_bUseBackImage || !DDHasSurface(&g_Surfaces[IMG_WORLD_BACK]))
        return;
    const int vx = kCellDots * m_nViewX, vy = kCellDots * m_nViewY;
    // A negative view shifts the target and a positive one the source: view column -7 draws the
    // picture from x 224, while column 3 reads it from x 96. The colour filled in above remains
    // where the picture does not reach.
    DDBlt(canvas, std::max(0, -vx), std::max(0, -vy), 640, 480, &g_Surfaces[IMG_WORLD_BACK], std::max(0, vx),
          std::max(0, vy), 0);
}

void WorldMapScene::RenderChips(DDSURFACEDATA* canvas)
{
    DDSURFACEDATA* chips = &g_Surfaces[IMG_WORLD_CHIP];
    // Skipped cells use continue and never return, so the batch opened here always reaches its
    // flush.
    DDBeginBatch(0);
    for (int row = 0; row < kViewRows; ++row) {
        for (int column = 0; column < kViewColumns; ++column) {
            const int x = m_nViewX + column, y = m_nViewY + row;
            if (x < 0 || y < 0 || x >= g_WorldMap.m_nWidth || y >= g_WorldMap.m_nHeight)
                continue;
            const size_t cell = size_t(MapCellIndex(g_WorldMap, x, y));
            // A map cell missing from a short grid is drawn as chip 0, while cells off the map
            // were skipped above.
            const int32_t chip = cell < g_WorldMap.m_vGrid.size() ? g_WorldMap.m_vGrid[cell] : 0;
            if (chip < 0 || size_t(chip) >= g_WorldMap.m_vChips.size())
                continue;
            const int graphic = g_WorldMap.m_vChips[size_t(chip)].m_nGraphic;
            if (graphic < 0)
                continue;
            // The sheet is five chips wide: graphic 7 lies in column 2, row 1, at (64, 32).
            DDBlt(canvas, kCellDots * column, kCellDots * row, kCellDots, kCellDots, chips,
                  kCellDots * (graphic % kChipsPerRow), kCellDots * (graphic / kChipsPerRow), 1);
        }
    }
    DDFlushBatch();
}

void WorldMapScene::RenderEvents(DDSURFACEDATA* canvas)
{
    DDSURFACEDATA* events = &g_Surfaces[IMG_WORLD_EVENT];
    DDBeginBatch(0);
    for (const cEdWorldEvent& event : g_WorldMap.m_vEvents) {
        const int column = event.m_nX - m_nViewX, row = event.m_nY - m_nViewY;
        // Events outside the 20 by 15 visible cells are dropped before the search for their page.
        if (column < 0 || row < 0 || column >= kViewColumns || row >= kViewRows)
            continue;
        const cEdWorldEventPage* page = FindActivePage(&event, g_PlayState);
        if (!page)
            continue;
        // The second column of the sheet holds the picture of a cleared world; the page's graphic
        // number picks the row.
        const int sx = IsPageCleared(*page, g_PlayState) ? kCellDots : 0;
        DDBlt(canvas, kCellDots * column, kCellDots * row, kCellDots, kCellDots, events, sx,
              kCellDots * page->m_nGraphic, 1);
    }
    DDFlushBatch();
}

void WorldMapScene::BuildRankingSurface()
{
    if (MakeSceneSurface(kRankingWidth, kRankingHeight, 1))
        DrawRanking();
}

void WorldMapScene::DrawRanking()
{
    DDSURFACEDATA* panel = SceneSurface();
    if (!panel)
        return;
    // Cleared first, so that nothing of the previously shown world's table remains under the new
    // one.
    DDFillSurface(panel, 0);
    DrawRankingTable(g_Ranking, panel, 0, 0, g_PlayState.m_nRankingColumn, -1);
}
