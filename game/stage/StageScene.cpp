// StageScene: construction of the records of a running stage.
#include "game/stage/StageScene.h"

StageScene* g_pStageScene = nullptr;

StageScene::StageScene()
    : m_FactionCharas(kFactionCount), m_FactionShots(kFactionCount)
{
    m_ScrollX.m_nAxis = 0;
    m_ScrollX.m_nViewSize = 640;
    m_ScrollY.m_nAxis = 1;
    m_ScrollY.m_nViewSize = 480;
    m_StageVars.resize(255);
    m_GroupSwitches.resize(60);
    m_RankPos.assign(5, -1);
    m_RankValue.assign(5, 0);
    m_nTimeLeft = 999;
}

StageScene::~StageScene() = default;
