// WorldMapScene: the map of story mode. The hero walks a cell per key press over the project's
// world map; events show their first page whose conditions hold; standing on a world shows its
// name, high score and ranking; confirming plays the world, cancel opens the world menu.
#pragma once

#include "game/app/MenuScene.h"

#include <cstdint>

struct DDSURFACEDATA;
class cEdWorldEvent;
class cEdWorldEventPage;
class cEdWorldMap;
class cPlayState;

// The first page of the event whose conditions hold in the play state: the world to clear first
// is cleared, the common variable compares as the page says (an unknown comparison or variable
// fails), and the total of the stage bests reaches the page's minimum. Null when none holds, or
// for no event.
const cEdWorldEventPage* FindActivePage(const cEdWorldEvent* event, const cPlayState& state);
// The page's world is cleared (a world number the play state has no flag for is not).
bool IsPageCleared(const cEdWorldEventPage& page, const cPlayState& state);
// The hero may walk over the page: it is passable without clearing, or cleared.
bool IsPagePassable(const cEdWorldEventPage& page, const cPlayState& state);
// The grid index of the cell, x held to the map's columns, a negative y taken as row 0 and y held
// below the map's height.
int MapCellIndex(const cEdWorldMap& map, int x, int y);
// The starting lives of a world entered from the map: with lives shared across story mode the
// lives left and the one in play (999999 for infinite story lives); else the story's initial lives.
int32_t WorldStartLives(int shareLives, int infinite, int32_t initialLives, int32_t livesLeft);
// The cells the number of the lives box takes: one for infinite lives ("∞"), else its digits.
int LivesDigits(int32_t lives);

// Scene type 1. States: 1 walking, 2 the play confirmation, 3 the exit. The current cursor entry
// holds the hero's cell (column, row); its screen position stays at the centre.
class WorldMapScene : public MenuScene {
public:
    WorldMapScene();
    ~WorldMapScene() override;

    int Init() override;
    int FadeIn() override;
    int Exit() override;
    int StateMove();
    int StateEnter();

    // The event and page under the hero (null when none), and the cell the view starts at.
    const cEdWorldEventPage* Page() const { return m_pPage; }
    int ViewX() const { return m_nViewX; }
    int ViewY() const { return m_nViewY; }
    int Facing() const { return m_nFacing; }
    int32_t HighScore() const { return m_nHighScore; }
    bool StageLoaded() const { return m_bStageLoaded; }

protected:
    void InitScene() override;
    void DrawFrame() override;
    void RenderOffScreen() override;

private:
    void Draw(bool info);
    void DrawHero();
    void DrawLives();
    void DrawWorldInfo();
    void RenderMap();
    void RenderBackground(DDSURFACEDATA* canvas);
    void RenderChips(DDSURFACEDATA* canvas);
    void RenderEvents(DDSURFACEDATA* canvas);
    void BuildRankingSurface();
    void DrawRanking();
    void MoveCursor();
    void CenterView();
    void FindPageAtCursor();
    void SelectWorldEvent();
    void PrepareRun();
    void RankingButtons(uint16_t buttons);
    void StartEnter();
    void LeaveEnter();
    bool CellBlocked();

    int m_nViewX = 0;
    int m_nViewY = 0;
    int m_nRenderedX = -1;
    int m_nRenderedY = -1;
    cEdWorldEvent* m_pEvent = nullptr;
    const cEdWorldEventPage* m_pPage = nullptr;
    int m_nFacing = 0;
    MenuCursor m_SavedCursor{};
    MenuCursor m_RankingCursor{-1, -1, 0, 0};
    int32_t m_nHighScore = 0;
    bool m_bStageLoaded = false;
    bool m_bCloseAsked = false;  // a blocking world could not be read: the game is closing
};
