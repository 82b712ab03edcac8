// StageSelectScene: the world list of challenge mode. It lists the worlds that can be chosen with
// their cleared marks and high scores, shows the ranking of the world under the cursor on request
// and starts a world's first stage.
#pragma once

#include "game/app/MenuScene.h"

#include <cstdint>
#include <string>

struct DDSURFACEDATA;

// The first stage file of challenge world n: "data\stg4\c", n with at least two digits, "-1."
// and the stage extension (world 7: c07-1, world 123: c123-1).
std::string ChallengeStagePath(int world);
// The selectable worlds: all of the System's challenge worlds when all are open from the start,
// else the worlds the play state has opened.
int SelectableWorlds(int allOpen, int32_t worldCount, int32_t openWorlds);
// The rows shown from the first visible row: 10, or fewer at the end of the list.
int VisibleWorldRows(int top, int worlds);

// Scene type 3. States: 1 choosing a world, 2 the exit. The cursor survives a visit in
// g_nStageSelectRow and g_nStageSelectTop only when a world was started.
class StageSelectScene : public MenuScene {
public:
    StageSelectScene();
    ~StageSelectScene() override;

    int StateSelect();

    int Worlds() const { return m_nWorlds; }
    int VisibleRows() const { return m_nVisible; }
    int Top() const { return m_nTop; }

protected:
    void InitScene() override;
    void DrawFrame() override;
    void RenderOffScreen() override;

private:
    void UpdateWorldCount();
    void SelectWorld(int world);
    void BuildSurface();
    void Draw(DDSURFACEDATA* target);
    void Present();
    void StartWorld(int row);

    int m_nTop = 0;
    int m_nWorlds = 0;
    int m_nVisible = 0;
};
