// WorldMenuScene: the menu that cancel opens on the world map: save the story run to a slot,
// switch auto-saving, go back to the map or return to the title.
#pragma once

#include "game/app/MenuScene.h"

#include <vector>

// Scene type 2. States: 1 the menu, 2 save to a slot, 3 auto-save, 4 back to the map, 5 to the
// title, 6 the exit. Choosing the entry of action a enters state a + 2.
class WorldMenuScene : public MenuScene {
public:
    WorldMenuScene();
    ~WorldMenuScene() override;

    int Exit() override;
    int StateMenu();
    int StateSave();
    int StateAutoSave();
    int StateBack();
    int StateToTitle();

    // The shown entries, each the System world-map menu's index (its action).
    const std::vector<int>& Actions() const { return m_vActions; }
    int FirstSlot() const { return m_nFirstSlot; }

protected:
    void InitScene() override;
    void DrawFrame() override;

private:
    void Draw();
    void DrawMenuBox();
    void DrawTotalScore();
    void DrawSlots();
    void DrawArrow(const MenuCursor& cursor, int sx);
    void BackToMenu();
    // Moves the cursor of a yes/no text menu (System texts from `term` on, centred, its first row
    // at `y`) by the frame's input, with the cursor sound; the menu's x.
    int MoveYesNo(int term, int y, MenuCursor& cursor);
    // A yes/no question at the switch row: 0 yes or 1 no when confirmed (with the decide sound),
    // 2 when cancelled (with the cancel sound), -1 while unanswered (the question drawn).
    int AskSwitch(int term);

    std::vector<int> m_vActions;
    int m_nFirstSlot = 0;
    int m_nVisibleSlots = 0;
};
