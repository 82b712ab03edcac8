// The dialogs of command kinds 16 to 21: the flow operation, the stage clear, the game wait, the
// message, the warp and the target. They do not look at the command's family: item commands of
// these kinds open them alike.
#pragma once

#include "editor/flow/CmdDialogs.h"
#include "records/EdMove.h"

#include <string>

enum : WORD {
    kCmdFlowOpDialog = 225,
    kCmdStageClearDialog = 245,
    kCmdGameWaitDialog = 244,
    kCmdMessageDialog = 239,
    kCmdWarpDialog = 264,
    kCmdSetTargetDialog = 265,
};

// The int parameter slots of kinds 16 to 19 and 21. Times in 1/10 s unless said.
enum FlowOpParam { FLOWOP_OPERATION = 0, FLOWOP_SCOPE = 1, FLOWOP_FLOW_ID = 2 };
enum StageClearParam {
    STAGECLEAR_MODE = 0,
    STAGECLEAR_STAGE_NO = 1,
    STAGECLEAR_WORLD_WARP = 2,
    STAGECLEAR_WORLD_X = 3,
    STAGECLEAR_WORLD_Y = 4,
};
enum GameWaitParam { GAMEWAIT_TIME = 0 };
enum MessageParam {
    MESSAGE_POSITION = 0,
    MESSAGE_CELL_X = 1,
    MESSAGE_CELL_Y = 2,
    MESSAGE_OFFSET_X = 3,
    MESSAGE_OFFSET_Y = 4,
    MESSAGE_KEEP_ON_SCREEN = 5,
    MESSAGE_DURATION_MODE = 6,
    MESSAGE_TIME = 7,
    MESSAGE_PAUSE = 8,
    MESSAGE_SHOW_VARIABLES = 9,
    MESSAGE_FOLLOW_SCREEN = 10,
    MESSAGE_AUTO_UPDATE = 11,
    MESSAGE_USE_ID = 12,
    MESSAGE_ID = 13,
    MESSAGE_SHOW_WINDOW = 14,
    MESSAGE_ERASE = 15,
    MESSAGE_UPDATE_INTERVAL = 16,  // 1/60 s
};
enum SetTargetParam {
    SETTARGET_TARGET = 0,
    SETTARGET_FORCE = 1,
    SETTARGET_ALL_FORCES = 2,
    SETTARGET_RANGE = 3,
    SETTARGET_EXCLUDE_SELF = 4,
    SETTARGET_EXCLUDE_INVINCIBLE_HIT = 5,
    SETTARGET_EXCLUDE_INVINCIBLE_PASS = 6,
    SETTARGET_EXCLUDE_BLOCK_CHARA = 7,
    SETTARGET_USE_CHARA_ID = 8,
    SETTARGET_CHARA_ID = 9,
};

// A kind dialog whose check boxes bind int parameter slots.
class cCmdSlotDlg : public cCmdDlg {
public:
    using cCmdDlg::cCmdDlg;

protected:
    void AddSlotCheck(WORD id, int slot);
};

// Kind 16: start, end, pause, resume, delete or stop a flow: this one, all others or one by ID.
class cCmdFlowOpDlg : public cCmdSlotDlg {
public:
    cCmdFlowOpDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCtrlChanged(WORD id) override;
};

// Kind 17: the next stage, a stage by number or the world's clear, with a warp on the world map.
class cCmdStageClearDlg : public cCmdSlotDlg {
public:
    cCmdStageClearDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCtrlChanged(WORD id) override;
};

// Kind 18: the whole game waits 0..999 tenths of a second.
class cCmdGameWaitDlg : public cCmdSlotDlg {
public:
    cCmdGameWaitDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
};

// Kind 19: a text of at most 29 lines of 39 characters, where and how long it shows, or the
// erasing of the message with an ID. OK makes a message that pauses its flow not run along
// with the next command and one that does not pause run along. Two combos look variables up
// and rename them (a common name is written to data\GValInfo.dat at once).
class cCmdMessageDlg : public cCmdSlotDlg {
public:
    static constexpr int kLines = 29;
    static constexpr int kLineChars = 39;
    cCmdMessageDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCtrlChanged(WORD id) override;
    void OnStored() override;

    cCheckedVector<std::string> m_vCommonVarRows;
    cCheckedVector<std::string> m_vStageVarRows;
    int16_t m_sCommonVar = 1;  // the selections of the two combos, not stored in the command
    int16_t m_sStageVar = 1;
};

// Kind 20: a jump to a direction and distance, from the target, or to coordinates, over a copy
// of the command's movement record that OK stores (a command that lacks one gets it then).
class cCmdWarpDlg : public cCmdSlotDlg {
public:
    cCmdWarpDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCtrlChanged(WORD id) override;
    void OnStored() override;

    cEdMove m_Move;
};

// Kind 21: the target becomes the hero, the user, the nearest character or one by ID, chosen
// among forces and ranges.
class cCmdSetTargetDlg : public cCmdSlotDlg {
public:
    cCmdSetTargetDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCtrlChanged(WORD id) override;
};
