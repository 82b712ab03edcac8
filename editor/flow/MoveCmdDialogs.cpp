// The wait, movement and direction-change command dialogs.
#include "editor/flow/MoveCmdDialogs.h"

#include "common/MessageBoxes.h"
#include "editor/app/EditorGlobals.h"
#include "editor/controls/NumberedNames.h"
#include "records/MoveShotNames.h"

namespace {
// Builds the wait, movement and direction-change dialogs out of shared groups of controls.
// cCmdTimedDlg supplies the animation rows and the execution group; cCmdMoveDlg adds m_Move, a
// working copy that the movement controls are bound to and that OnStored puts back into the
// command. Each derived constructor adds the groups and controls of its own dialog. OnCtrlChanged
// then recomputes the enabled states, with derived versions applying their own rules before the
// base ones, and AcceptOk can refuse OK.
constexpr int kMoveCmdDialogsDotsPerHbl = 16;
constexpr int kTimingSpeedAndDistance = 2;
constexpr int kDirectionInput = 12;
constexpr int kFacingAwayFromLastBlock = 5;

// The command's own time fields of a new command.
void NewCommandTime(const CommandEditBlock& block)
{
    // 1 is also the lowest time the edit of the execution group accepts.
    if (block.m_bNew)
        block.m_pCommand->m_sTime = 1;
}

void MaxSpeed200(cEdMove& move) { move.m_sMaxSpeed = 200; }

void CircleDefaults(cEdMove& move)
{
    // Timing 1 is the choice for which cCmdCircleMoveDlg enables the speed edits and disables the
    // time, so the speed set below is the value in force.
    move.m_cTiming = 1;
    move.m_sSpeed = 20;
    move.m_sAngle = 0;
    move.m_sDistance = 360;
    move.m_sRadius = 6;
}
} // namespace

double DistanceSpeedRatio(int distance, int speed, int unit)
{
    // Avoids a division by zero; the 0 also fails IsDistanceSpeedRatioValid, so AcceptOk refuses a
    // zero speed when it checks the ratio.
    if (speed == 0)
        return 0;
    // Unit 0 counts in hbl of 16 dots, other units are already dots: distance 3 at speed 10 gives
    // 48 / 10 = 4.8 in hbl, but 0.3 in dots.
    double dots = unit == 0 ? double(distance) * kMoveCmdDialogsDotsPerHbl : double(distance);
    return dots / double(speed);
}

bool IsDistanceSpeedRatioValid(double ratio)
{
    // Both signs are allowed because the speed may be negative: 1 dot at speed -10 gives -0.1 and
    // passes, at speed -20 it gives -0.05 and fails.
    return ratio <= -0.1 || ratio >= 0.1;
}

// ---- execution group ----

cCmdTimedDlg::cCmdTimedDlg(WORD dialogId, CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                           cWndManager* manager)
    : cCmdDlg(dialogId, anchor, owner, block, manager)
{
    NewCommandTime(m_Block);
    FillDatabaseNames(m_vAnimeRows, g_Database.m_vAnimes, "なし", 0, 2, 0);
}

void cCmdTimedDlg::AddExecutionGroup()
{
    cEdCommand& c = Command();
    AddCheck(1117, &c.m_bParallel);
    AddShortValue(1113, &c.m_sTime, 1, 9999, 1114);
    AddShortValue(1115, &c.m_sTimePerClone, -500, 500, 1116);
}

cCmdWaitDlg::cCmdWaitDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager)
    : cCmdTimedDlg(kCmdWaitDialog, anchor, owner, block, manager)
{
    AddExecutionGroup();
}

// ---- movement frame ----

cCmdMoveDlg::cCmdMoveDlg(WORD dialogId, CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                         cWndManager* manager, MoveDefaults defaults)
    : cCmdTimedDlg(dialogId, anchor, owner, block, manager)
{
    if (m_Block.m_bNew) {
        // The defaults go into the command's new move, and the copy below then brings them into
        // m_Move, so new and existing commands share one path.
        cEdMove& move = Command().NewMove();
        if (defaults)
            defaults(move);
    }
    // A command without a move leaves m_Move as constructed; OnStored creates the missing move
    // before writing to it.
    if (const cEdMove* move = Command().GetMove())
        m_Move = *move;
    AddExecutionGroup();
}

void cCmdMoveDlg::OnStored()
{
    if (!Command().GetMove())
        Command().NewMove();
    *Command().GetMove() = m_Move;
}

void cCmdMoveDlg::AddSharedGroups()
{
    AddTimingGroup();
    AddInertiaGroup();
    AddAnimeGroup();
}

void cCmdMoveDlg::AddAngle()
{
    AddShortValue(1130, &m_Move.m_sAngle, -7200, 7200, 1132);
    AddShortValue(1133, &m_Move.m_sAnglePerClone, -7200, 7200, 1134);
}

void cCmdMoveDlg::AddTimingGroup()
{
    // Records that these controls exist. ApplyTimingRule and TypedRatio use some of them without a
    // null check, so OnCtrlChanged and AcceptOk test this flag first.
    m_bTimingGroup = 1;
    AddCharCombo(1126, &m_Move.m_cTiming, MoveTimingNames);
    AddShortValue(1118, &m_Move.m_sSpeed, -200, 200, 1119);
    AddShortValue(1120, &m_Move.m_sSpeedPerClone, -200, 200, 1121);
    AddShortValue(1122, &m_Move.m_sDistance, 1, 64, 1123);
    AddShortValue(11240, &m_Move.m_sDistancePerClone, -40, 40, 11270);
    AddCharCombo(1131, &m_Move.m_cLengthUnit, LengthUnitNames);
    AddPlain(1440);
    AddPlain(1441);
}

void cCmdMoveDlg::AddInertiaGroup()
{
    AddCheck(1143, &m_Move.m_bInertia);
    AddShortValue(1139, &m_Move.m_sMaxSpeed, 0, 200, 1140);
    AddDoubleValue(1141, &m_Move.m_dTurnFactor, 0.0, 9.9, 1142, 0.1);
}

void cCmdMoveDlg::AddAnimeGroup()
{
    m_bAnimeGroup = 1;
    AddCheck(1400, &m_Move.m_bNoMoveAnime);
    AddShortCombo(1263, &Command().m_sAnime, &m_vAnimeRows, 0);
}

void cCmdMoveDlg::AddTargetOffsets()
{
    AddShortValue(1135, &m_Move.m_sTargetX, -640, 640, 1136);
    AddShortValue(1137, &m_Move.m_sTargetXDot, -640, 640, 1138);
    AddCheck(1144, &m_Move.m_bFlipX);
    AddShortValue(1388, &m_Move.m_sTargetY, -640, 640, 1389);
    AddShortValue(1390, &m_Move.m_sTargetYDot, -640, 640, 1391);
    AddCheck(1145, &m_Move.m_bFlipY);
}

void cCmdMoveDlg::AddCheckIds(std::initializer_list<std::pair<WORD, uint8_t*>> checks)
{
    for (const auto& check : checks)
        AddCheck(check.first, check.second);
}

int cCmdMoveDlg::ComboValue(WORD id)
{
    CTRL_COMBO_CLASS<char>* combo = FindCtrl(m_vCharCombos, id);
    // The cast keeps values above 127 from turning negative; a dialog without this combo reads as
    // 0.
    return combo ? int(static_cast<unsigned char>(combo->GetCurData())) : 0;
}

int cCmdMoveDlg::Checked(WORD id)
{
    CTRL_CHECK_CLASS<unsigned char>* check = FindCtrl(m_vChecks, id);
    return check ? check->GetCheck() : 0;
}

double cCmdMoveDlg::TypedRatio()
{
    // Parses the text now in the edits, so the ratio follows the typing and does not depend on
    // m_Move being up to date.
    short distance = FindCtrl(m_vShortValues, 1122)->ParseText();
    short speed = FindCtrl(m_vShortValues, 1118)->ParseText();
    return DistanceSpeedRatio(distance, speed, ComboValue(1131));
}

void cCmdMoveDlg::ApplyTimingRule()
{
    // Each timing leaves one quantity out: 0 disables the distance and its unit, 1 the speed, and
    // 2 the time. The per-clone edits follow their main values.
    int timing = ComboValue(1126);
    for (WORD id : {1113, 1115})
        EnableId(id, timing != kTimingSpeedAndDistance);
    for (WORD id : {1118, 1120})
        EnableId(id, timing != 1);
    for (WORD id : {1122, 11240, 1131})
        EnableId(id, timing != 0);
    int ratioShown = timing == kTimingSpeedAndDistance;
    ShowId(1440, ratioShown);
    ShowId(1441, ratioShown);
    // With a distance of 2 hbl and speed 8 the label shows 32 / 8 = 4.00.
    if (ratioShown)
        FindCtrl(m_vPlains, 1440)->SetTextF("距離(dot)÷速度　＝　%0.2lf (※分身は無視)", TypedRatio());
}

void cCmdMoveDlg::OnCtrlChanged(WORD)
{
    if (m_bTimingGroup) {
        ApplyTimingRule();
        int inertia = Checked(1143);
        EnableId(1139, inertia);
        EnableId(1141, inertia);
    }
    // The animation combo is usable only while check 1400 is set.
    if (m_bAnimeGroup)
        EnableId(1263, Checked(1400));
}

bool cCmdMoveDlg::AcceptOk()
{
    // The order of the tests matters: TypedRatio is reached only when the timing group exists and
    // both speed and distance are in force. 1 dot at speed 20 gives 0.05, so OK is refused with
    // the message.
    if (!m_bTimingGroup || ComboValue(1126) != kTimingSpeedAndDistance || IsDistanceSpeedRatioValid(TypedRatio()))
        return true;
    ErrorBoxOnF(m_hWnd, "「距離÷速度」を0.10以上、または-0.10以下にして下さい！");
    return false;
}

// ---- the seven movement kinds ----

cCmdStraightMoveDlg::cCmdStraightMoveDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                         cWndManager* manager)
    : cCmdMoveDlg(kCmdStraightMoveDialog, anchor, owner, block, manager, MaxSpeed200)
{
    cEdMove& m = m_Move;
    AddSharedGroups();
    AddCharCombo(1127, &m.m_cTargetSpec, MoveTargetSpecNames);
    AddCharCombo(1128, &m.m_cDirection, MoveDirectionNames);
    AddCharCombo(1129, &m.m_cCoordKind, CoordKindNames);
    AddCheckIds({{1398, &m.m_bReverseOnTurn}, {1397, &m.m_bTargetX}, {1149, &m.m_bTargetY}, {1146, &m.m_bUntilTarget},
                 {1147, &m.m_bNoJitter}, {1150, &m.m_bMirrorRotation}, {1396, &m.m_bNoHorizontal},
                 {1148, &m.m_bNoVertical}, {1399, &m.m_bKeepFacing}});
    AddTargetOffsets();
    AddAngle();
}

void cCmdStraightMoveDlg::OnCtrlChanged(WORD id)
{
    // With target 0 the move follows the direction combo, and everything about a target position
    // is disabled; otherwise it is the other way round.
    if (ComboValue(1127) == 0) {
        EnableId(1128, 1);
        EnableId(1398, 1);
        for (WORD off : {1129, 1397, 1135, 1137, 1144, 1149, 1388, 1390, 1145, 1146, 1147})
            EnableId(off, 0);
        EnableId(1150, ComboValue(1128) != kDirectionInput);
    } else {
        EnableId(1128, 0);
        EnableId(1398, 0);
        for (WORD on : {1129, 1397, 1149, 1146, 1147})
            EnableId(on, 1);
        int relative = ComboValue(1129) <= 1;
        for (WORD flip : {1144, 1145}) {
            EnableId(flip, relative);
            // A disabled check would still be stored, so it is cleared as well when the coordinate
            // kind is above 1.
            if (!relative)
                FindCtrl(m_vChecks, flip)->SetCheck(0);
        }
        for (WORD x : {1135, 1137})
            EnableId(x, Checked(1397));
        // Must follow the loop over the flips, which may just have enabled 1144: a flip also needs
        // its axis to be in use. The same goes for 1145 below.
        if (!Checked(1397))
            EnableId(1144, 0);
        for (WORD y : {1388, 1390})
            EnableId(y, Checked(1149));
        if (!Checked(1149))
            EnableId(1145, 0);
        EnableId(1150, 1);
    }
    cCmdMoveDlg::OnCtrlChanged(id);
}

cCmdGroundMoveDlg::cCmdGroundMoveDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                     cWndManager* manager)
    : cCmdMoveDlg(kCmdGroundMoveDialog, anchor, owner, block, manager, MaxSpeed200)
{
    AddSharedGroups();
}

cCmdCircleMoveDlg::cCmdCircleMoveDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                     cWndManager* manager)
    : cCmdMoveDlg(kCmdCircleMoveDialog, anchor, owner, block, manager, CircleDefaults)
{
    cEdMove& m = m_Move;
    // Only the animation group is shared. The timing controls are added by hand, because the speed
    // has another range and the distance uses other ids and accepts -7200..7200 instead of 1..64.
    // The timing group flag is not set here, so the base timing rule and the ratio check stay out.
    AddAnimeGroup();
    AddCharCombo(1264, &m.m_cDirection, RotationKindNames);
    AddCheckIds({{1144, &m.m_bFlipX}, {1145, &m.m_bFlipY}, {1146, &m.m_bNoHorizontal}, {1148, &m.m_bNoVertical},
                 {1399, &m.m_bKeepFacing}});
    AddCharCombo(1126, &m.m_cTiming, CircleTimingNames);
    AddShortValue(1118, &m.m_sSpeed, -180, 180, 1119);
    AddShortValue(1120, &m.m_sSpeedPerClone, -180, 180, 1121);
    AddShortValue(1382, &m.m_sAngle, -7200, 7200, 1383);
    AddShortValue(1384, &m.m_sAnglePerClone, -7200, 7200, 1385);
    AddShortValue(1124, &m.m_sDistance, -7200, 7200, 1125);
    AddShortValue(11241, &m.m_sDistancePerClone, -7200, 7200, 11271);
    AddShortValue(1183, &m.m_sRadius, 0, 20, 1184);
    AddShortValue(1386, &m.m_sRadiusPerClone, -20, 20, 1387);
}

void cCmdCircleMoveDlg::OnCtrlChanged(WORD id)
{
    // Timing 1 enables the speed here, whereas in ApplyTimingRule it disables it; the two combos
    // use different name lists, so their values must not be mixed.
    int bySpeed = ComboValue(1126) == 1;
    EnableId(1113, !bySpeed);
    EnableId(1115, !bySpeed);
    EnableId(1118, bySpeed);
    EnableId(1120, bySpeed);
    cCmdMoveDlg::OnCtrlChanged(id);
}

cCmdChargeMoveDlg::cCmdChargeMoveDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                     cWndManager* manager)
    : cCmdMoveDlg(kCmdChargeMoveDialog, anchor, owner, block, manager, MaxSpeed200)
{
    cEdMove& m = m_Move;
    AddSharedGroups();
    AddTargetOffsets();
    AddAngle();
    // Ids have a meaning only within one dialog: 1146 is m_bNoHorizontal here but m_bUntilTarget
    // in the straight move.
    AddCheckIds({{1150, &m.m_bMirrorRotation}, {1146, &m.m_bNoHorizontal}, {1148, &m.m_bNoVertical},
                 {1399, &m.m_bKeepFacing}});
}

cCmdHomingMoveDlg::cCmdHomingMoveDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                     cWndManager* manager)
    : cCmdMoveDlg(kCmdHomingMoveDialog, anchor, owner, block, manager, MaxSpeed200)
{
    cEdMove& m = m_Move;
    AddSharedGroups();
    AddShortValue(1169, &m.m_sRadius, 0, 10, 1170);
    AddShortValue(1171, &m.m_sRadiusPerClone, 0, 10, 1172);
    AddTargetOffsets();
    AddCheckIds({{1147, &m.m_bNoJitter}, {1146, &m.m_bNoHorizontal}, {1148, &m.m_bNoVertical},
                 {1399, &m.m_bKeepFacing}});
}

cCmdAvoidMoveDlg::cCmdAvoidMoveDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                   cWndManager* manager)
    : cCmdMoveDlg(kCmdAvoidMoveDialog, anchor, owner, block, manager, MaxSpeed200)
{
    AddSharedGroups();
    AddCharCombo(1128, &m_Move.m_cDirection, MoveDirectionNames);
    AddCheck(1399, &m_Move.m_bKeepFacing);
}

// Has only the execution group. Without a defaults function a new command still gets a move, with
// the values NewMove gives it.
cCmdDisableMoveDlg::cCmdDisableMoveDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                       cWndManager* manager)
    : cCmdMoveDlg(kCmdDisableMoveDialog, anchor, owner, block, manager, nullptr)
{
}

// ---- kind 9 ----

cCmdChangeDirDlg::cCmdChangeDirDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                   cWndManager* manager)
    : cCmdTimedDlg(kCmdChangeDirDialog, anchor, owner, block, manager)
{
    // Written before the combo is bound to this slot; an existing command keeps its own choice.
    if (m_Block.m_bNew)
        *Param(0) = kFacingAwayFromLastBlock;
    FillDatabaseNames(m_vSoundRows, g_Database.m_vSounds, "なし", 0, 2, 0);
    AddExecutionGroup();
    AddNameCombo(1127, Param(0), FacingKindNames);
    AddShortCombo(1263, &Command().m_sAnime, &m_vAnimeRows, 0);
    AddShortCombo(1131, &Command().m_sSound, &m_vSoundRows, 0);
}

void cCmdChangeDirDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cCmdDlg::OnCommand(wParam, lParam);
    // 1131 is the sound combo in this dialog, not the length unit it is in the movement dialogs.
    // The initialized test limits playback to changes made after setup.
    if (LOWORD(wParam) == 1131 && HIWORD(wParam) == CBN_SELCHANGE && m_bInitialized)
        PlaySoundEntryById(m_hWnd, m_vShortCombos, 1131);
}
