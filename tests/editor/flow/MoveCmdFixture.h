// What the tests of the wait, movement, direction-change and jump dialogs share: the dialog of a
// kind, and a new command of a kind driven through it.
#pragma once

#include "common/WndManager.h"
#include "editor/flow/JumpCmdDlg.h"
#include "editor/flow/MoveCmdDialogs.h"
#include "records/CommandNames.h"
#include "tests/editor/flow/CmdFixture.h"
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

#include <functional>
#include <memory>

namespace move_cmd {

// The dialog of a kind over the command block.
inline std::unique_ptr<cCmdDlg> MakeDialog(int kind, const CommandEditBlock& block, cWndManager* manager)
{
    switch (kind) {
    case CMD_WAIT: return std::make_unique<cCmdWaitDlg>(nullptr, nullptr, block, manager);
    case CMD_MOVE_STRAIGHT: return std::make_unique<cCmdStraightMoveDlg>(nullptr, nullptr, block, manager);
    case CMD_MOVE_GROUND: return std::make_unique<cCmdGroundMoveDlg>(nullptr, nullptr, block, manager);
    case CMD_MOVE_CIRCLE: return std::make_unique<cCmdCircleMoveDlg>(nullptr, nullptr, block, manager);
    case CMD_MOVE_CHARGE: return std::make_unique<cCmdChargeMoveDlg>(nullptr, nullptr, block, manager);
    case CMD_MOVE_HOMING: return std::make_unique<cCmdHomingMoveDlg>(nullptr, nullptr, block, manager);
    case CMD_MOVE_AVOID: return std::make_unique<cCmdAvoidMoveDlg>(nullptr, nullptr, block, manager);
    case CMD_MOVE_DISABLE: return std::make_unique<cCmdDisableMoveDlg>(nullptr, nullptr, block, manager);
    case CMD_FACING: return std::make_unique<cCmdChangeDirDlg>(nullptr, nullptr, block, manager);
    default: return std::make_unique<cCmdJumpDlg>(nullptr, nullptr, block, manager);
    }
}

// Opens a new command of the kind, runs `drive` on it and cancels; gives the command.
cEdCommand Drive(int kind, const std::function<void(DialogDriver&)>& drive)
{
    cWndManager manager;
    cEdCommand command = Command(kind);
    std::unique_ptr<cCmdDlg> dialog = MakeDialog(kind, Block(command, 1), &manager);
    RunModal(*dialog, [&](DialogDriver& d) {
        drive(d);
        d.Click(1001);
    });
    return command;
}

} // namespace move_cmd
