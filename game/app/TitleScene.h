// TitleScene: the first screen and the one every run returns to: the title menu of the System
// data turned into a run, and the list of story save slots to continue. Also the preparation of
// a free run of one stage file, used at start-up, by the stage file request and by the title.
#pragma once

#include "game/app/MenuScene.h"

#include <string>
#include <vector>

class cPlayState;

// The lives of a run that starts at once on a stage file: 999999 for the stage named at start-up
// and under the free rule's infinite lives; else the free rule's starting lives, one of them in
// play. Gives (starting lives, lives left).
struct RunLives {
    int32_t nStart;
    int32_t nLeft;
};
RunLives StageFileLives(int testPlay, int infinite, int32_t initialLives);
// The same for a new story game under the story rule.
RunLives StoryLives(int infinite, int32_t initialLives);

// A new story game in g_PlayState: reset, on the world map's start cell, with the story rule's
// lives.
void StartNewStoryGame();
// Asks the main window for a stage file (UM_OPENSTAGE) and waits; true when one was chosen and
// loaded. Frame-loop thread.
bool RequestStageOpen();
// The same for a replay file (UM_OPENREPLAY).
bool RequestReplayOpen();
// Loads the stage file (newest: the newest numbered version of it) into g_Stage and prepares a
// free run of it in g_PlayState (world 1, stage 1, the lives above, the stage file as the current
// one). 0, the play state already reset, when the stage cannot be loaded (its load has shown why).
// A path of 260 characters or more is refused the same way, with the load's message.
int LoadStageDirect(const char* path, int newest);

// Scene type 0. States: 1 the menu, 2 the continue list, 3 the exit.
class TitleScene : public MenuScene {
public:
    TitleScene();
    ~TitleScene() override;

    int StateMenu();
    int StateContinue();

    // The shown entries, each the System title menu's index (its action).
    const std::vector<int>& Actions() const { return m_vActions; }
    int MenuX() const { return m_nMenuX; }

protected:
    void InitScene() override;
    void DrawFrame() override;
    void RenderOffScreen() override;

private:
    void Draw();
    void BuildMenuSurface();
    void RenderMenu();
    void Choose(int action);
    void DrawContinueList(const MenuCursor& cursor);

    std::vector<int> m_vActions;
    int m_nMenuX = 192;
    int m_nFirstSlot = 0;
    int m_nVisibleSlots = 0;
};

// Where the title menu's cursor starts: on the entry of the last chosen action when it is shown,
// else the row of that number (the menu brings a row past its end back to 0).
int TitleStartRow(const std::vector<int>& actions, int lastAction);
