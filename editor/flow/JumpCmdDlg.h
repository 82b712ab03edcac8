// The dialog of command kind 10 (jump): the height mode, the high and low jumps with their inertia
// speeds, an animation and a sound.
#pragma once

#include "editor/flow/CmdDialogs.h"

#include <string>

enum : WORD { kCmdJumpDialog = 243 };

// The int parameter slots of a jump command. Heights in hbl, speeds in the unit of the movement
// speeds.
enum JumpParam {
    JUMP_HEIGHT_MODE = 0,  // JumpHeightMode: 0 fixed, 1 by the key (hero only), 2 by inertia speed (hero only)
    JUMP_HIGH_SPEED = 1,   // mode 2: at or above this speed the high jump
    JUMP_HIGH_HEIGHT = 2,  // the jump's height (mode 0), the key's limit (1), the high jump (2)
    JUMP_LOW_SPEED = 3,    // mode 2: at or below this speed the low jump
    JUMP_LOW_HEIGHT = 4,
};

// A new command takes 1/10 s, runs with the next command and jumps 7 hbl high (the low jump 4 hbl
// at speed 0, the high one at speed 100); the dialog itself has no time controls. The speed
// edits and the low height are enabled only for mode 2. Choosing a sound plays it.
class cCmdJumpDlg : public cCmdDlg {
public:
    cCmdJumpDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCommand(WPARAM wParam, LPARAM lParam) override;
    void OnCtrlChanged(WORD id) override;

    cCheckedVector<std::string> m_vAnimeRows;
    cCheckedVector<std::string> m_vSoundRows;
};
