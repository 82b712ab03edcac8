// What the tests of the shot dialog share: a shot command driven through its dialog, and a new
// shot of a formation.
#pragma once

#include "common/WndManager.h"
#include "editor/flow/ShotCmdDialogs.h"
#include "records/CommandNames.h"
#include "tests/editor/flow/CmdFixture.h"
#include "tests/support/DialogHarness.h"

#include <doctest/doctest.h>

#include <functional>

// Opens the shot dialog on the command (a new one or not), runs `drive` on it and closes it with
// the button `closing` (Cancel unless another is given); gives the command.
inline cEdCommand DriveShot(cEdCommand command, int isNew, const std::function<void(DialogDriver&)>& drive,
                            WORD closing = 1001)
{
    cWndManager manager;
    cCmdShotDlg dialog(nullptr, nullptr, Block(command, isNew), &manager);
    RunModal(dialog, [&](DialogDriver& d) {
        drive(d);
        d.Click(closing);
    });
    return command;
}

// A new shot command of the formation with its first parameter, graphic 1 and one shot.
inline cEdCommand ShotWith(int formation, int16_t param1)
{
    cEdCommand command = Command(CMD_SHOT);
    cEdShot& shot = command.NewShot();
    shot.m_cFormation = uint8_t(formation);
    shot.m_sFormationParam[0] = param1;
    shot.m_sGraphic = 1;
    shot.m_cCount = 1;
    return command;
}
