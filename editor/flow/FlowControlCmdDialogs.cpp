// The flow-operation, stage-clear, game-wait, message, warp and target command dialogs.
#include "editor/flow/FlowControlCmdDialogs.h"

#include "editor/app/EditorGlobals.h"
#include "editor/flow/CondEditorNames.h"
#include "editor/flow/VarRename.h"
#include "records/CommandNames.h"
#include "records/FlowNames.h"
#include "records/MoveShotNames.h"

namespace {
// Choices at which the OnCtrlChanged methods switch other controls on or off. They are compared
// with what Row gives for a combo, so they must keep step with the name tables bound in the
// constructors: reordering a table without changing these would enable the wrong controls.
constexpr int kFlowById = 2;
constexpr int kStageByNumber = 1;
constexpr int kUntilKey = 0;
constexpr int kUntilStageEnd = 1;
constexpr int kPositionScreen = 7;
constexpr int kPositionStage = 8;
constexpr int kWarpToCoordinates = 2;
constexpr int kRelativeCoordinates = 0;
constexpr int kTargetNearest = 2;
constexpr int kTargetById = 3;

// New commands of these kinds take no time of their own.
void NewCommand(const CommandEditBlock& block, int parallel)
{
    // An existing command keeps its stored time and parallel flag; merely opening its dialog must
    // not reset them.
    if (!block.m_bNew)
        return;
    block.m_pCommand->m_sTime = 0;
    block.m_pCommand->m_bParallel = uint8_t(parallel);
}
} // namespace

void cCmdSlotDlg::AddSlotCheck(WORD id, int slot)
{
    // The binding is appended first and then set up in place through back(). It works on the
    // command's parameter slot itself, which is an int, hence the int checks.
    m_vIntChecks.push_back(CtrlBinding<CTRL_CHECK_CLASS<int>>());
    m_vIntChecks.back().m_Param.Set(id, Param(slot));
}

// ---- kind 16 ----

cCmdFlowOpDlg::cCmdFlowOpDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager)
    : cCmdSlotDlg(kCmdFlowOpDialog, anchor, owner, block, manager)
{
    NewCommand(m_Block, 1);
    AddNameCombo(1178, Param(FLOWOP_OPERATION), FlowOpNames);
    AddNameCombo(11175, Param(FLOWOP_SCOPE), FlowTargetNames);
    AddNameCombo(1096, Param(FLOWOP_FLOW_ID), FlowIdLetters);
}

void cCmdFlowOpDlg::OnCtrlChanged(WORD)
{
    // The flow letter counts only when the scope names a flow by its id. Otherwise the combo is
    // greyed but its value is left alone.
    EnableId(1096, Row(11175) == kFlowById);
}

// ---- kind 17 ----

cCmdStageClearDlg::cCmdStageClearDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                     cWndManager* manager)
    : cCmdSlotDlg(kCmdStageClearDialog, anchor, owner, block, manager)
{
    NewCommand(m_Block, 0);
    // A new command starts with stage 1, the lowest number that edit 1314 accepts.
    if (m_Block.m_bNew)
        *Param(STAGECLEAR_STAGE_NO) = 1;
    AddNameCombo(1313, Param(STAGECLEAR_MODE), StageClearKindNames);
    AddIntValue(1314, Param(STAGECLEAR_STAGE_NO), 1, 99, 1315);
    AddSlotCheck(1437, STAGECLEAR_WORLD_WARP);
    AddIntValue(1316, Param(STAGECLEAR_WORLD_X), 0, 999, 1317);
    AddIntValue(1318, Param(STAGECLEAR_WORLD_Y), 0, 999, 1319);
}

void cCmdStageClearDlg::OnCtrlChanged(WORD)
{
    // The two rules are independent: the stage number follows the mode, and the world coordinates
    // follow their check box whatever the mode is.
    EnableId(1314, Row(1313) == kStageByNumber);
    EnableIds({1316, 1318}, IsChecked(1437));
}

// ---- kind 18 ----

cCmdGameWaitDlg::cCmdGameWaitDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                 cWndManager* manager)
    : cCmdSlotDlg(kCmdGameWaitDialog, anchor, owner, block, manager)
{
    NewCommand(m_Block, 0);
    // Only a new wait starts at 20; an existing one keeps its time, even 0.
    if (m_Block.m_bNew)
        *Param(GAMEWAIT_TIME) = 20;
    AddIntValue(1113, Param(GAMEWAIT_TIME), 0, 999, 1114);
}

// ---- kind 19 ----

cCmdMessageDlg::cCmdMessageDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                               cWndManager* manager)
    : cCmdSlotDlg(kCmdMessageDialog, anchor, owner, block, manager)
{
    cEdCommand& c = Command();
    NewCommand(m_Block, 0);
    // The defaults go into the command before the controls are bound to its slots. Slots not
    // listed, such as the cell and the offset, keep what the new command came with. The default
    // pause of 1 agrees with the parallel flag of 0 set just above, by the rule in OnStored.
    if (m_Block.m_bNew) {
        c.m_strText.clear();
        const std::pair<int, int32_t> defaults[] = {
            {MESSAGE_POSITION, 0},       {MESSAGE_KEEP_ON_SCREEN, 1}, {MESSAGE_DURATION_MODE, 0},
            {MESSAGE_TIME, 30},          {MESSAGE_PAUSE, 1},          {MESSAGE_FOLLOW_SCREEN, 0},
            {MESSAGE_AUTO_UPDATE, 0},    {MESSAGE_UPDATE_INTERVAL, 1}, {MESSAGE_USE_ID, 0},
            {MESSAGE_ID, 0},             {MESSAGE_SHOW_WINDOW, 1},    {MESSAGE_ERASE, 0},
        };
        for (const auto& slot : defaults)
            *Param(slot.first) = slot.second;
    }
    BuildVarNameRows(m_vCommonVarRows, g_GValInfo);
    BuildVarNameRows(m_vStageVarRows, g_Stage.m_vValInfos);

    m_vEdits.push_back(CtrlBinding<CTRL_EDIT_CLASS>());
    m_vEdits.back().m_Param.Set(1002, &c.m_strText, 1, kLineChars, kLines);
    AddSlotCheck(1235, MESSAGE_SHOW_VARIABLES);
    AddSlotCheck(1236, MESSAGE_AUTO_UPDATE);
    AddIntValue(1115, Param(MESSAGE_UPDATE_INTERVAL), 1, 9999, 1116);
    // The two variable combos are bound to members of the dialog, not to command slots: they
    // choose which variable the button beside them renames and are no part of the message's
    // parameters.
    AddShortCombo(1046, &m_sCommonVar, &m_vCommonVarRows, 1);
    AddButton(1378);
    AddShortCombo(1050, &m_sStageVar, &m_vStageVarRows, 1);
    AddButton(1051);
    AddSlotCheck(1238, MESSAGE_SHOW_WINDOW);
    AddSlotCheck(1237, MESSAGE_ERASE);
    AddSlotCheck(1457, MESSAGE_USE_ID);
    AddIntValue(1458, Param(MESSAGE_ID), 0, 999, 1459);
    AddNameCombo(1232, Param(MESSAGE_POSITION), MessagePosNames);
    AddIntValue(1206, Param(MESSAGE_CELL_X), 0, 20, 1207);
    AddIntValue(1210, Param(MESSAGE_CELL_Y), 0, 15, 1211);
    AddIntValue(1040, Param(MESSAGE_OFFSET_X), -999, 999, 1045);
    AddIntValue(1048, Param(MESSAGE_OFFSET_Y), -999, 999, 1049);
    AddSlotCheck(1234, MESSAGE_KEEP_ON_SCREEN);
    AddSlotCheck(1456, MESSAGE_FOLLOW_SCREEN);
    AddNameCombo(1233, Param(MESSAGE_DURATION_MODE), MessageDurationNames);
    AddIntValue(1113, Param(MESSAGE_TIME), 1, 9999, 1114);
    AddSlotCheck(1231, MESSAGE_PAUSE);
}

void cCmdMessageDlg::OnCommand(WPARAM wParam, LPARAM lParam)
{
    cCmdDlg::OnCommand(wParam, lParam);
    // The base class has already handled the message. Only button clicks after initialisation go
    // on to the rename; notifications from edits and combos carry other codes.
    if (HIWORD(wParam) != BN_CLICKED || !m_bInitialized)
        return;
    WORD id = LOWORD(wParam);
    // Combo, button, scope and rows must belong together: scope 0 goes with the common variables
    // and scope 1 with the stage's. A mixed pair would apply a number from one list to the names
    // of the other.
    if (id == 1378)
        RenameVariableInCombo(*this, *FindCtrl(m_vShortCombos, 1046), FindCtrl(m_vButtons, 1378), 0, m_vCommonVarRows, 1);
    else if (id == 1051)
        RenameVariableInCombo(*this, *FindCtrl(m_vShortCombos, 1050), FindCtrl(m_vButtons, 1051), 1, m_vStageVarRows, 0);
}

void cCmdMessageDlg::OnCtrlChanged(WORD)
{
    // The whole enable state is worked out anew after a change, whichever control caused it. The
    // id edit is set before the early return because an erase command can use an id too.
    bool erase = IsChecked(1237);
    EnableId(1458, IsChecked(1457));
    if (erase) {
        EnableIds({1002, 1235, 1236, 1115, 1238, 1232, 1206, 1210, 1040, 1048, 1234, 1456, 1233, 1113, 1231}, 0);
        return;
    }
    // Undoes what the erase branch disabled. The seven controls missing here (1236, 1115, 1206,
    // 1210, 1456, 1113 and 1231) depend on further choices and are set below. A control added to
    // the erase list must also be enabled again here or below, or it stays grey after erase is
    // unticked.
    EnableIds({1002, 1235, 1238, 1232, 1040, 1048, 1234, 1233}, 1);
    int variables = IsChecked(1235);
    EnableId(1236, variables);
    // The interval needs both checks: 1236 may still be ticked while 1235 is off, and then the
    // edit must stay grey.
    EnableId(1115, variables && IsChecked(1236));
    int position = Row(1232);
    EnableIds({1206, 1210}, position == kPositionScreen || position == kPositionStage);
    int duration = Row(1233);
    // Waiting for a key forces the pause on and lasting until the stage ends forces it off, so
    // check 1231 is both set and greyed. With any other duration the user decides, starting from
    // the value last forced.
    if (duration == kUntilKey) {
        EnableIds({1456, 1113, 1231}, 0);
        SetChecked(1231, 1);
    } else if (duration == kUntilStageEnd) {
        EnableId(1456, 1);
        EnableIds({1113, 1231}, 0);
        SetChecked(1231, 0);
    } else {
        EnableIds({1456, 1113, 1231}, 1);
    }
}

void cCmdMessageDlg::OnStored()
{
    // The parallel flag is derived from the pause slot, so the controls must have been stored
    // before this runs. Until stage end, for example, unticks 1231, which stores 0 and makes the
    // command parallel; a pause of 1 gives 0.
    Command().m_bParallel = *Param(MESSAGE_PAUSE) == 1 ? 0 : 1;
}

// ---- kind 20 ----

cCmdWarpDlg::cCmdWarpDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block, cWndManager* manager)
    : cCmdSlotDlg(kCmdWarpDialog, anchor, owner, block, manager)
{
    NewCommand(m_Block, 1);
    if (m_Block.m_bNew) {
        // A new warp gets its move record here, so the copy below picks up these defaults.
        cEdMove& move = Command().NewMove();
        move.m_sDistance = 2;
        move.m_bFlipX = 0;
    }
    // The controls edit a copy, m_Move, because an existing command may have no move record to
    // bind to. In that case the copy keeps its own initial values. The command receives the result
    // in OnStored.
    if (const cEdMove* move = Command().GetMove())
        m_Move = *move;
    AddCharCombo(1127, &m_Move.m_cTargetSpec, WarpTargetSpecNames);
    AddCharCombo(1128, &m_Move.m_cDirection, MoveDirectionNames);
    AddShortValue(1122, &m_Move.m_sDistance, 0, 64, 1123);
    AddShortValue(11240, &m_Move.m_sDistancePerClone, -40, 40, 11270);
    AddCharCombo(1129, &m_Move.m_cCoordKind, WarpCoordKindNames);
    AddShortValue(1135, &m_Move.m_sTargetX, -640, 640, 1136);
    AddShortValue(1137, &m_Move.m_sTargetXDot, -640, 640, 1138);
    AddCheck(1144, &m_Move.m_bFlipX);
    AddShortValue(1388, &m_Move.m_sTargetY, -640, 640, 1389);
    AddShortValue(1390, &m_Move.m_sTargetYDot, -640, 640, 1391);
    AddCheck(1145, &m_Move.m_bFlipY);
}

void cCmdWarpDlg::OnCtrlChanged(WORD)
{
    // Distance and coordinates exclude each other, so one group is enabled exactly when the other
    // is not. The greyed group keeps its values.
    int toCoordinates = Row(1127) == kWarpToCoordinates;
    EnableIds({1128, 1122, 11240}, !toCoordinates);
    EnableIds({1135, 1137, 1144, 1388, 1390, 1145, 1129}, toCoordinates);
    // Flipping is offered only for relative coordinates. With another coordinate kind both flip
    // checks are cleared as well as greyed, so that no hidden flip is stored. When the warp does
    // not go to coordinates, the ticks stay as they are.
    if (!toCoordinates || Row(1129) == kRelativeCoordinates)
        return;
    EnableIds({1144, 1145}, 0);
    SetChecked(1144, 0);
    SetChecked(1145, 0);
}

void cCmdWarpDlg::OnStored()
{
    // A move record is made only if the command has none. The whole copy is then assigned, and
    // fields without a control survive because the copy was taken from the same record.
    if (!Command().GetMove())
        Command().NewMove();
    *Command().GetMove() = m_Move;
}

// ---- kind 21 ----

cCmdSetTargetDlg::cCmdSetTargetDlg(CTRL_CLASS* anchor, WND_CLASS* owner, const CommandEditBlock& block,
                                   cWndManager* manager)
    : cCmdSlotDlg(kCmdSetTargetDialog, anchor, owner, block, manager)
{
    NewCommand(m_Block, 1);
    // Only a new command gets these two exclusions; an existing one may have them switched off on
    // purpose.
    if (m_Block.m_bNew) {
        *Param(SETTARGET_EXCLUDE_SELF) = 1;
        *Param(SETTARGET_EXCLUDE_INVINCIBLE_PASS) = 1;
    }
    // Ids 1390 and 1391 also occur in the warp dialog for other controls. That is no clash, since
    // control ids are looked up within one dialog.
    AddNameCombo(1390, Param(SETTARGET_TARGET), WarpTargetNames);
    AddNameCombo(1391, Param(SETTARGET_RANGE), SearchRangeNames);
    AddIntValue(1261, Param(SETTARGET_FORCE), 0, 7, 1262);
    AddSlotCheck(1397, SETTARGET_ALL_FORCES);
    AddSlotCheck(1395, SETTARGET_USE_CHARA_ID);
    AddIntValue(1263, Param(SETTARGET_CHARA_ID), 0, 99, 1264);
    AddSlotCheck(1392, SETTARGET_EXCLUDE_SELF);
    AddSlotCheck(1393, SETTARGET_EXCLUDE_INVINCIBLE_HIT);
    AddSlotCheck(1396, SETTARGET_EXCLUDE_INVINCIBLE_PASS);
    AddSlotCheck(1394, SETTARGET_EXCLUDE_BLOCK_CHARA);
}

void cCmdSetTargetDlg::OnCtrlChanged(WORD)
{
    int target = Row(1390);
    // The filters apply only when a target is searched for, either the nearest or one by id; for
    // the other choices all of them are greyed. The search range matters for the nearest only.
    bool chosen = target == kTargetNearest || target == kTargetById;
    EnableIds({1397, 1395, 1392, 1393, 1396, 1394}, chosen);
    EnableId(1391, target == kTargetNearest);
    // The force number is pointless once all forces are accepted, so ticking 1397 greys it. The
    // character id works the other way round and needs 1395 ticked.
    EnableId(1261, chosen && !IsChecked(1397));
    EnableId(1263, chosen && IsChecked(1395));
}
