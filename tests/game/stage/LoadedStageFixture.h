// A stage described in the load buffer as a loaded stage file leaves it, the stage scene that runs
// it, and the hero entry the scripted runs walk and jump with; for the tests that run a stage
// through its own set-up.
#pragma once

#include "game/flow/FlowEngine.h"
#include "game/flow/ItemEffects.h"
#include "game/flow/MoveCommands.h"
#include "game/records/GameGlobals.h"
#include "records/EdKeyCond.h"
#include "records/EdMove.h"
#include "records/FlowNames.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/StageBuilder.h"

#include <functional>
#include <string>
#include <vector>

// A key condition met for as long as the key in `slot` is held.
inline cEdKeyCond HeldKey(int slot)
{
    cEdKeyCond step;
    step.SetDefaults();
    step.m_vKeys.At(slot) = 1;
    step.m_bHoldUnbounded = 1;
    return step;
}

// The hero's entry: walks right at 2 dots a pass while → is held (for as long as it is held) and
// jumps 3 hbl, the height following button 1.
inline cEdChara WalkingHero()
{
    cEdChara entry = FixtureChara(0, 0);
    entry.m_bFacingRight = 1;
    cEdCommand walk = MakeCommand(2, 1);
    walk.m_spMove.reset(new cEdMove());
    walk.m_spMove->m_cDirection = DIR_RIGHT;
    walk.m_spMove->m_sSpeed = 20;
    cEdFlow walking = MakeFlow(TRIGGER_ALWAYS, {walk});
    walking.m_vKeyConds.push_back(HeldKey(KEY_RIGHT));
    walking.m_bHoldRepeat = 1;
    cEdCommand jump = MakeCommand(10, 1);
    jump.m_vParams[0] = 1;  // the height by the key
    jump.m_vParams[2] = 3;
    cEdFlow jumping = MakeFlow(TRIGGER_ALWAYS, {jump});
    jumping.m_vKeyConds.push_back(HeldKey(KEY_BUTTON1));
    entry.m_vFlows.push_back(walking);
    entry.m_vFlows.push_back(jumping);
    return entry;
}

// Fills the load buffer from an ASCII map as the loader leaves a stage file: only the placed
// cells, each with its own cell, no time limit. '#' ground, 'P' the hero and 'E' a computer
// character (their entries from `chara`, holding no item), 'I' an item, 'G' the goal item (its
// one command the stage clear). The caller sets what else its stage needs, then copies the
// settings to g_Stage as a load does.
inline cEdStage& FillLoadBuffer(const std::vector<std::string>& rows, int hitLevel,
                                const std::function<cEdChara(char)>& chara)
{
    cEdStage& stage = g_StageLoadBuffer;
    stage = cEdStage();
    stage.SetDefaults();
    stage.m_vBlockLayer.clear();
    stage.m_vCharaLayer.clear();
    stage.m_vItemLayer.clear();
    stage.m_nWidth = static_cast<int>(rows[0].size());
    stage.m_nHeight = static_cast<int>(rows.size());
    stage.m_nWidthDots = stage.m_nWidth * 32;
    stage.m_nHeightDots = stage.m_nHeight * 32;
    stage.m_nHitLevel = hitLevel;
    stage.m_nShotHitPrecision = 0;
    stage.m_bTimeLimit = 0;
    for (int r = 0; r < stage.m_nHeight; ++r) {
        for (int c = 0; c < stage.m_nWidth; ++c) {
            const char cell = rows[r][c];
            const int16_t x = static_cast<int16_t>(c), y = static_cast<int16_t>(r);
            if (cell == '#') {
                cEdBlock block;
                block.m_sGraphic = 1;
                block.m_cBlockType = 1;
                block.m_cInvalidForce = 255;
                block.m_sPosX = x;
                block.m_sPosY = y;
                stage.m_vBlockLayer.push_back(block);
            } else if (cell == 'P' || cell == 'E') {
                cEdChara entry = chara(cell);
                entry.m_nHeldItem = -1;
                entry.m_sPosX = x;
                entry.m_sPosY = y;
                stage.m_vCharaLayer.push_back(entry);
            } else if (cell == 'I' || cell == 'G') {
                cEdItem item;
                item.m_sGraphic = 1;
                item.m_sPosX = x;
                item.m_sPosY = y;
                if (cell == 'G') {
                    cEdCommand clear;
                    clear.m_cKind = ITEM_STAGE_CLEAR;
                    item.m_vCommands.push_back(clear);
                }
                stage.m_vItemLayer.push_back(item);
            }
        }
    }
    return stage;
}

// A stage scene installed as the running one, and everything it built taken down after.
struct cRunningStage {
    cRunningStage() : scene(new StageScene) { g_pStageScene = scene; }
    ~cRunningStage() { EndStageScene(scene); }
    cRunningStage(const cRunningStage&) = delete;
    cRunningStage& operator=(const cRunningStage&) = delete;
    StageScene* scene;
};

// The fixture's characters: the hero and a computer character of faction 1.
inline cEdChara PlainChara(char cell)
{
    return cell == 'P' ? FixtureChara(0, 0) : FixtureChara(1, 1);
}
