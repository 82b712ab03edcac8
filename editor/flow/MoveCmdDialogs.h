// The dialogs of command kinds 1 to 9: the wait, the seven movement commands and the direction
// change, with the control groups the movement dialogs share and their enable rules.
#pragma once

#include "editor/flow/CmdDialogs.h"
#include "records/EdMove.h"

#include <initializer_list>
#include <string>
#include <utility>

enum : WORD {
    kCmdWaitDialog = 207,
    kCmdStraightMoveDialog = 208,
    kCmdGroundMoveDialog = 259,
    kCmdCircleMoveDialog = 260,
    kCmdChargeMoveDialog = 261,
    kCmdHomingMoveDialog = 214,
    kCmdAvoidMoveDialog = 262,
    kCmdDisableMoveDialog = 273,
    kCmdChangeDirDialog = 263,
};

// The distance in dots (distance × 16 for unit 0, hbl; as is for unit 1, dots) over the speed;
// 0 for speed 0. Clone multipliers take no part.
double DistanceSpeedRatio(int distance, int speed, int unit);
// At most -0.1 or at least 0.1: a speed of 0 never is.
bool IsDistanceSpeedRatioValid(double ratio);

// A kind dialog with the execution group (並列実行, the time in 1/10 s and its clone multiplier)
// and the animation rows of the Anime database ("なし", then "01 name" …).
class cCmdTimedDlg : public cCmdDlg {
public:
    cCmdTimedDlg(WORD dialogId, CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                 cWndManager* manager);

    cCheckedVector<std::string> m_vAnimeRows;

protected:
    void AddExecutionGroup();
};

// Kind 1: the execution group only; a new command waits 1/10 s.
class cCmdWaitDlg : public cCmdTimedDlg {
public:
    cCmdWaitDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
};

// Kinds 2 to 8. The controls edit a copy of the command's movement record; OK stores it into the
// command, so an old command without one gets it only then (cancel leaves it without). A new
// command gets a default record (with its kind's defaults) at once, which stays when cancelled.
class cCmdMoveDlg : public cCmdTimedDlg {
public:
    using MoveDefaults = void (*)(cEdMove& move);
    cCmdMoveDlg(WORD dialogId, CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                cWndManager* manager, MoveDefaults defaults);
    void OnStored() override;
    // 速度と距離を指定 with a ratio of the typed texts between -0.1 and 0.1 is refused with the
    // error box; the dialog stays open.
    bool AcceptOk() override;
    void OnCtrlChanged(WORD id) override;

    cEdMove m_Move;
    int m_bTimingGroup = 0;  // the dialog has the time/speed/distance and the inertia groups
    int m_bAnimeGroup = 0;

protected:
    // The time/speed/distance, inertia and animation groups of kinds 2, 3, 5, 6 and 7.
    void AddSharedGroups();
    void AddTimingGroup();
    void AddInertiaGroup();
    void AddAnimeGroup();
    // The target X and Y with their dots and flips; the angle with its clone multiplier.
    void AddTargetOffsets();
    void AddAngle();
    void AddCheckIds(std::initializer_list<std::pair<WORD, uint8_t*>> checks);
    // 1126: the time, speed and distance controls and the ratio line.
    void ApplyTimingRule();
    double TypedRatio();
    int ComboValue(WORD id);
    int Checked(WORD id);
};

class cCmdStraightMoveDlg : public cCmdMoveDlg {
public:
    cCmdStraightMoveDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCtrlChanged(WORD id) override;
};

class cCmdGroundMoveDlg : public cCmdMoveDlg {
public:
    cCmdGroundMoveDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
};

// Kind 4: angles, radius and 時間を指定 / 速度を指定; no ratio check.
class cCmdCircleMoveDlg : public cCmdMoveDlg {
public:
    cCmdCircleMoveDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCtrlChanged(WORD id) override;
};

class cCmdChargeMoveDlg : public cCmdMoveDlg {
public:
    cCmdChargeMoveDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
};

class cCmdHomingMoveDlg : public cCmdMoveDlg {
public:
    cCmdHomingMoveDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
};

class cCmdAvoidMoveDlg : public cCmdMoveDlg {
public:
    cCmdAvoidMoveDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
};

// Kind 8: the execution group only, over a movement record.
class cCmdDisableMoveDlg : public cCmdMoveDlg {
public:
    cCmdDisableMoveDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
};

// Kind 9: the facing (parameter slot 0), an animation and a sound played when chosen.
class cCmdChangeDirDlg : public cCmdTimedDlg {
public:
    cCmdChangeDirDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager);
    void OnCommand(WPARAM wParam, LPARAM lParam) override;

    cCheckedVector<std::string> m_vSoundRows;
};
