// The empty stage the stage benchmarks and the whole-frame test build their scenes on: its size
// set, ground on the last two rows (solid blocks of graphic 1 that no force breaks), nothing else
// placed, played at 60 frames a second without its number or ready banner.
#pragma once

#include "records/EdBlock.h"
#include "records/EdStage.h"

#include <cstdint>

inline void ResetGroundStage(cEdStage& stage, int width, int height)
{
    stage = cEdStage();
    stage.SetDefaults();
    stage.SetSize(width, height, 0, 0);
    stage.m_vBlockLayer.clear();
    stage.m_vCharaLayer.clear();
    stage.m_vItemLayer.clear();
    stage.m_nHitLevel = 1;
    stage.m_bShowStageX = stage.m_bShowReady = 0;
    stage.m_nFrameRate = 60;
    for (int c = 0; c < width; ++c)
        for (int r = height - 2; r < height; ++r) {
            cEdBlock block;
            block.m_sGraphic = 1;
            block.m_cBlockType = 1;
            block.m_cInvalidForce = 255;
            block.m_sPosX = int16_t(c);
            block.m_sPosY = int16_t(r);
            stage.m_vBlockLayer.push_back(block);
        }
}
