// The empty stage the stage benchmarks and the whole-frame test build their scenes on: its size
// set, ground on the last two rows (solid blocks of graphic 1 that no force breaks), nothing else
// placed, played at 60 frames a second without its number or ready banner; and the characters
// they place on it.
#pragma once

#include "records/EdBlock.h"
#include "records/EdChara.h"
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

// A character placed on a ground stage: the hero (control 0: the player's, walking, of force 0) or
// a computer character (control 1: flying, of force 1). Its effect (0: none) runs from the start, over again;
// giant is its scale (1 or 2); tint is the invincibility tint it shows (0: not invincible).
struct GroundChara {
    int control;
    int column, row;
    int graphic;
    int effect = 0;
    int giant = 1;
    int tint = 0;
};

inline void PlaceGroundChara(cEdStage& stage, const GroundChara& chara)
{
    cEdChara rec;
    rec.m_sInitEffect = int16_t(chara.effect);
    rec.m_bInitEffectLoop = chara.effect != 0;
    rec.m_cOperation = uint8_t(chara.control);
    rec.m_cFly = uint8_t(chara.control);
    rec.m_cForce = uint8_t(chara.control);
    rec.m_sGraphic = int16_t(chara.graphic);
    rec.m_cGiant = uint8_t(chara.giant);
    rec.m_cInvincible = uint8_t(chara.tint != 0);
    rec.m_cInvincibleEffect = uint8_t(chara.tint);
    rec.m_nHP = 100;
    rec.m_nHeldItem = -1;
    rec.m_sPosX = int16_t(chara.column);
    rec.m_sPosY = int16_t(chara.row);
    stage.m_vCharaLayer.push_back(rec);
}
