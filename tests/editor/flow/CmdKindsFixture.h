// What the tests of the fourteen command dialogs of the other kinds share: the kinds, and a small
// project with an entry or two in each database, palette and variable list their combos show.
#pragma once

#include "editor/app/EditorGlobals.h"
#include "records/CommandNames.h"
#include "tests/editor/flow/CmdFixture.h"

// The shot, sword, summon, flow and stage control, message, warp, target, status and item-gift
// kinds.
inline const int kKinds[] = {CMD_SHOT,    CMD_SWORD,       CMD_SUMMON_BLOCK, CMD_SUMMON_CHARA, CMD_SUMMON_ITEM,
                             CMD_FLOW_OP, CMD_STAGE_CLEAR, CMD_GAME_WAIT,    CMD_MESSAGE,      CMD_WARP,
                             CMD_TARGET,  CMD_STATUS,      CMD_STATUS2,      CMD_GET_ITEM};

// A small project: databases, both palettes and variables with an entry or two each.
struct SmallProject {
    SmallProject()
    {
        SetRecordNames(g_Database.m_vSounds, {"", "音"});
        SetRecordNames(g_Database.m_vAnimes, {"", "歩き"});
        SetRecordNames(g_Database.m_vEffects, {"", "爆発"});
        SetRecordNames(g_Database.m_vSwordTypes, {"剣", "槍"});
        SetRecordNames(g_CommonPalette.m_vBlockPalette, {"", "土"});
        SetRecordNames(g_CommonPalette.m_vCharaPalette, {"", "スライム"});
        SetRecordNames(g_CommonPalette.m_vItemPalette, {"", "鍵", "剣"});
        SetRecordNames(g_Stage.m_vItemPalette, {"", "星"});
    }
    ~SmallProject()
    {
        g_Database.m_vSounds.clear();
        g_Database.m_vAnimes.clear();
        g_Database.m_vEffects.clear();
        g_Database.m_vSwordTypes.clear();
        g_CommonPalette.m_vBlockPalette.clear();
        g_CommonPalette.m_vCharaPalette.clear();
        g_CommonPalette.m_vItemPalette.clear();
        g_Stage.m_vItemPalette.clear();
    }
};
