// cStageFixture: a small running stage built in memory from an ASCII map, for headless tests.
#pragma once

#include "game/flow/CharaObject.h"
#include "game/stage/Hero.h"
#include "game/stage/StageScene.h"

#include <string>
#include <vector>

// Map characters: '.' empty, '#' solid block (type 1), 'x' block that kills the hero (type 2),
// 'P' the hero (faction 0), 'E' a computer character (faction 1). Every row has the same length.
//
// The fixture fills the stage load buffer (size, collision level, gravity and its layers, as a
// loaded stage), then builds the running stage as the set-up does in outline: a stage scene
// installed as g_pStageScene, both scroll axes over the whole stage, the block grid, the hero in
// Player and the characters in g_Charas, each filed in its faction list. The ids are the set-up's:
// kHeroId for the hero, serials from 0 for the characters in map order. Characters are 32 × 32
// with their body box on the graphic. Everything is taken down again by the destructor.
class cStageFixture {
public:
    explicit cStageFixture(const std::vector<std::string>& rows, int collisionLevel = 1, double gravity = 0.4);
    ~cStageFixture();
    cStageFixture(const cStageFixture&) = delete;
    cStageFixture& operator=(const cStageFixture&) = delete;

    StageScene& Scene() { return *m_pScene; }
    cHero& Hero() { return Player[0]; }
    // The n-th computer character in map order.
    cCharaObject& Chara(int n);
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

private:
    void BuildRecord(const std::vector<std::string>& rows);
    void BuildGrid(const std::vector<std::string>& rows);
    void BuildCharas(const std::vector<std::string>& rows);

    StageScene* m_pScene;
    int m_nWidth, m_nHeight;
};

// Takes down a running stage scene and what it built (shots, characters, items, the hero, the
// block grid), and clears g_pStageScene; `scene` is deleted.
void EndStageScene(StageScene* scene);

// A character palette entry for the fixture: control (0 player, 1 computer), faction, 100 HP.
cEdChara FixtureChara(int control, int faction);
// Sets up a character as the fixture does and places it at stage cell (column, row).
void SetupFixtureChara(cCharaBase& chara, const cEdChara& rec, int id, int column, int row);
