// The flow engine: building flow instances, starting flows by trigger, advancing them pass by
// pass, and ending, pausing and stopping them.
#include "game/flow/FlowEngine.h"

#include "game/flow/CharaBase.h"
#include "game/flow/KeyConditions.h"
#include "game/records/GameGlobals.h"
#include "game/platform/DisplayBoxes.h"
#include "game/platform/SurfaceLock.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageTiming.h"

#include <algorithm>

namespace {

// Turns a character's flow records into running instances and moves them on pass by pass.
// BuildFlowInstance and BuildAnimeCues prepare an instance, StartFlowsByTrigger tests it and hands
// it to StartFlow, and AdvanceRunningFlows then calls AdvanceFlow until the flow reports its end.
// EndFlow only marks the flow's exclusion switch for release; DeletePendingFlows later removes
// marked flows and frees the switches. The handlers find the current character, flow and command
// through g_pStageScene, so these are set before a command runs.
bool IsChainMessage(const cEdCommand& command)
{
    // The size test has to come first, as it guards the reads of elements 15 and 6.
    return command.m_cKind == COMMAND_MESSAGE && command.m_vParams.size() > 15 && command.m_vParams[15] == 0 &&
           command.m_vParams[6] == 0;
}

// Frames of an animation up to its step marked "コマンドを実行する".
int AnimeLeadFrames(int16_t anime)
{
    int tenths = 0;
    for (const cEdAnimePattern& step : g_Database.m_vAnimes.At(anime).m_vPatterns) {
        // The marked step's own time is not counted: steps of 3 and 2 before it give 5 × 6 = 30
        // frames. Without a marked step the whole animation counts.
        if (step.m_bRunCommand)
            break;
        tenths += step.m_nTime;
    }
    return tenths * 6;
}

} // namespace

void cCommandInst::Reset()
{
    m_nRemain = m_nDuration;
    m_bDone = 0;
    m_nPassCounter = 0;
    m_bStarted = 0;
    m_dPhaseX = m_dPhaseY = 0;
}

int cCommandInst::Run(cCharaBase& chara)
{
    g_pStageScene->m_pCurCommand = this;
    DispatchCommand(chara, *this);
    --m_nRemain;
    // Durations 0 and 1 both finish in their first pass, since the handler has run before the
    // count; 3 takes three passes.
    if (m_nRemain < 1) {
        m_nRemain = 0;
        return 1;
    }
    return 0;
}

void cCharaBase::BuildFlowInstance(cFlowInst& flow, cEdFlow& record, int index, int facing)
{
    flow.m_nIndex = index;
    flow.m_pFlow = &record;
    // A rebuilt flow gets a new serial, while its index only tells its place in the list.
    flow.m_nSerial = m_nNextFlowSerial++;
    flow.m_KeyConds.clear();
    for (cEdKeyCond& keyCond : record.m_vKeyConds)
        flow.m_KeyConds.push_back(&keyCond);
    flow.m_Commands.clear();
    for (cEdCommand& command : record.m_vCommands) {
        cCommandInst inst;
        inst.m_pCommand = &command;
        // A time of 5 with 2 per clone gives copy number 3 a value of 11, or 66 frames, and 132
        // passes when PassCount is 2.
        inst.m_nDuration = (command.m_sTimePerClone * m_nCopyNo + command.m_sTime) * PassCount() * 6;
        if (const cEdMove* move = command.GetMove()) {
            // Speeds are stored in tenths and divided by the pass factor: 20 becomes 2.0, or 1.0
            // with a factor of 2.
            inst.m_dSpeed = (move->m_sSpeedPerClone * m_nCopyNo + move->m_sSpeed) * 0.1 / PassFactor();
            if (move->m_bInertia)
                inst.m_dMaxInertia = move->m_sMaxSpeed * 0.1 / PassFactor();
            inst.m_nDirection = move->m_cDirection;
        }
        flow.m_Commands.push_back(inst);
        const unsigned kind = command.m_cKind;
        // Set-up runs on the stored element, after the push, because changes to the local copy
        // would be lost. The bound keeps an unknown kind out of the table.
        if (kind < COMMAND_KIND_COUNT && CommandSetupTable[kind])
            CommandSetupTable[kind](flow.m_Commands.back(), *this, facing);
    }
}

// Walks the commands with the passes that the non-parallel ones before them take, and looks back
// from each animated command to see whether its lead fits. It reads the built durations, so
// BuildFlowInstance must have run first.
void BuildAnimeCues(cFlowInst& flow)
{
    flow.m_Cues.clear();
    const int passes = PassCount();
    auto& commands = flow.m_Commands;
    int elapsed = 0;
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const cEdCommand& command = *commands[i].m_pCommand;
        if (command.m_sAnime != 0) {
            cAnimeCue cue;
            cue.m_sAnime = command.m_sAnime;
            cue.m_sHold = static_cast<int16_t>(command.m_sTime * 6);
            cue.m_nFlag = command.m_cKind == COMMAND_JUMP || command.m_cKind == COMMAND_SWORD ? 0 : 1;
            const int length = AnimeLeadFrames(command.m_sAnime);
            const int lead = length * passes;
            int left = lead;
            bool placed = false;
            // Goes back until the earlier commands cover the lead. After durations 60 and 30, a
            // lead of 40 leaves 10, then −50, so the cue starts at 90 − 40 = 50.
            for (std::size_t j = i; j-- > 0 && !placed;) {
                if (commands[j].m_pCommand->m_bParallel)
                    continue;
                left -= commands[j].m_nDuration;
                if (left <= 0) {
                    cue.m_nStart = elapsed - lead;
                    cue.m_sLength = static_cast<int16_t>(length);
                    placed = true;
                }
            }
            if (!placed) {
                // The lead is longer than the time before the command, so the cue starts at 0 and
                // drops the excess. With 2 passes, length 40 and 30 passes available, 80 − 30 = 50
                // passes are missing: 25 frames are skipped and 15 stay.
                const int skip = passes > 0 ? std::min(left / passes, length) : 0;
                cue.m_nStart = 0;
                cue.m_sSkip = static_cast<int16_t>(skip);
                cue.m_sLength = static_cast<int16_t>(length - skip);
            }
            flow.m_Cues.push_back(cue);
        }
        // Parallel commands do not hold up the next one, so they add no time.
        if (!command.m_bParallel)
            elapsed += commands[i].m_nDuration;
    }
}

int cCharaBase::InsertFlows(const cCheckedVector<cEdFlow>& flows, int facing, int insert, int position)
{
    const int count = static_cast<int>(flows.size());
    // Without insert everything is rebuilt from m_Rec, which must already hold the records;
    // `flows` only supplies the returned count.
    if (!insert) {
        m_Flows.clear();
        m_Flows.resize(m_Rec.m_vFlows.size());
        for (std::size_t i = 0; i < m_Flows.size(); ++i)
            BuildFlowInstance(m_Flows[i], m_Rec.m_vFlows[i], static_cast<int>(i), facing);
        for (cFlowInst& flow : m_Flows)
            BuildAnimeCues(flow);
        return count;
    }
    // A position outside the list appends.
    const bool valid = position >= 0 && static_cast<std::size_t>(position) < m_Rec.m_vFlows.size();
    const int first = valid ? position : static_cast<int>(m_Rec.m_vFlows.size());
    m_Rec.m_vFlows.insert(m_Rec.m_vFlows.begin() + first, flows.begin(), flows.end());
    // Instances go in at the same place as their records, since both lists are matched by index.
    // Inserting can move the records in memory, so the pointers of the older flows must be renewed
    // before use.
    m_Flows.insert(m_Flows.begin() + first, flows.size(), cFlowInst());
    RelinkFlows();
    for (int i = first; i < first + count; ++i) {
        cFlowInst& flow = m_Flows[i];
        BuildFlowInstance(flow, m_Rec.m_vFlows[i], i, facing);
        // A flow that does not repeat while held begins as if its key were already down. The full
        // rebuild above does not do this.
        if (!flow.m_pFlow->m_bHoldRepeat)
            flow.m_bKeyHeld = 1;
    }
    RelinkFlows();
    for (int i = first; i < first + count; ++i)
        BuildAnimeCues(m_Flows[i]);
    return count;
}

void cCharaBase::StartFlowsByTrigger(uint8_t trigger)
{
    StageScene& scene = *g_pStageScene;
    scene.m_pCurChara = this;
    const bool retest = g_System.m_bOldFlowCondition != 0;
    for (std::size_t i = 0; i < m_Flows.size(); ++i) {
        cFlowInst& flow = m_Flows[i];
        if (flow.m_pFlow->m_cTrigger != trigger)
            continue;
        if (!retest) {
            if (flow.m_bTestedThisFrame)
                continue;
            // Marked before the remaining tests, so a flow that fails one of them is not tried
            // again in this frame unless the old condition mode is on.
            flow.m_bTestedThisFrame = 1;
        }
        if (flow.m_bRunning || flow.m_bPaused || flow.m_bStopped || flow.m_bStartedThisFrame)
            continue;
        const int exclusion = flow.m_pFlow->m_cGroup;
        // StartFlow sets both switches at once, so of several "always" flows in one group only the
        // first that passes starts in this loop. Group 0 means no group.
        if (trigger == TRIGGER_ALWAYS && exclusion != 0 &&
            (m_SwitchOn.At(exclusion) || m_SwitchStarted.At(exclusion)))
            continue;
        if (!scene.CheckFlowConditions(flow, *this) || !CheckKeyConditions(flow))
            continue;
        const int player = m_nControl == 0 ? m_nPlayerNo : 0;
        flow.m_nInputDir = FirstPressedDirection(g_Input.At(player).m_DirHistory);
        StartFlow(flow, *this);
    }
    scene.ClearCurrentFlow();
}

int cCharaBase::AdvanceRunningFlows(int deathMode)
{
    for (std::size_t i = 0; i < m_Flows.size(); ++i) {
        cFlowInst& flow = m_Flows[i];
        if (!flow.m_bRunning)
            continue;
        // An empty flow ends here before the pause and death tests, so neither can keep it
        // running.
        if (flow.m_Commands.empty()) {
            EndFlow(flow, *this);
            continue;
        }
        const bool death = flow.m_pFlow->m_cTrigger == TRIGGER_DEATH;
        if (flow.m_bPaused || flow.m_bStopped || (deathMode && !death))
            continue;
        if (AdvanceFlow(flow, *this))
            EndFlow(flow, *this);
        // Stops the walk at once when the character is gone, or when a flow other than a death
        // flow leaves it without HP outside death mode. Later flows do not move in this pass.
        if (m_bRemoved || (!deathMode && !death && m_nHp <= 0))
            return 1;
    }
    return 0;
}

void cCharaBase::DeletePendingFlows()
{
    if (m_bFlowDeletePending) {
        // The index stays after a deletion because the next flow moves into the freed place.
        for (std::size_t i = 0; i < m_Flows.size();) {
            if (m_Flows[i].m_bDeletePending)
                DeleteFlow(static_cast<int>(i));
            else
                ++i;
        }
        m_bFlowDeletePending = 0;
    }
    // Needed even when no flow was deleted, since EndFlow marks switches on its own.
    ReleasePendingSwitches();
}

void cCharaBase::ShowIdleAnime()
{
    // Any remaining inertia, however small, keeps the current pattern.
    if (!m_bMovedThisPass && m_dInertiaX == 0 && m_dInertiaY == 0)
        m_BasicAnime.ChangePattern(m_bFly ? 2 : 0, 1);
}

void cCharaBase::ReleasePendingSwitches()
{
    if (!m_bSwitchReleasePending)
        return;
    for (int n = 0; n < kSwitchCount; ++n) {
        if (!m_SwitchRelease[n])
            continue;
        m_SwitchRelease[n] = 0;
        // Until this point the group of an ended flow still counts as taken, which blocks its
        // other "always" flows.
        m_SwitchOn[n] = 0;
    }
    m_bSwitchReleasePending = 0;
}

void StartFlow(cFlowInst& flow, cCharaBase& owner)
{
    flow.m_bRunning = 1;
    flow.m_nCursor = 0;
    flow.m_nFramesRun = 0;
    flow.m_bMessageChain = 0;
    for (cCommandInst& inst : flow.m_Commands)
        inst.m_bDone = 0;
    flow.m_bStartedThisFrame = 1;
    const uint8_t trigger = flow.m_pFlow->m_cTrigger;
    const int exclusion = flow.m_pFlow->m_cGroup;
    if (trigger == TRIGGER_ALWAYS && exclusion != 0) {
        owner.m_SwitchOn.At(exclusion) = 1;
        owner.m_SwitchStarted.At(exclusion) = 1;
    }
    if (trigger != TRIGGER_STAGE_START || flow.m_Commands.empty())
        return;
    // A flow before the stage starts runs its instant commands at once and never stays running.
    g_pStageScene->m_pCurFlow = &flow;
    flow.m_bInterrupted = 0;
    for (std::size_t i = 0; i < flow.m_Commands.size(); ++i) {
        cCommandInst& inst = flow.m_Commands[i];
        // Only parallel commands of kind 16 and above run here; the others are passed over without
        // being marked done.
        if (inst.m_pCommand->m_cKind < COMMAND_FLOW_OP || !inst.m_pCommand->m_bParallel)
            continue;
        inst.Reset();
        if (!inst.Run(owner))
            DDMesBox("使用時間0なので、ここにくることはあり得ないはず！", "エラー", MB_OK);
        // An interruption leaves the rest of the commands unrun, but the flow is still ended
        // below.
        if (flow.m_bInterrupted)
            break;
        inst.m_bDone = 1;
    }
    EndFlow(flow, owner);
}

void EndFlow(cFlowInst& flow, cCharaBase& owner)
{
    // Makes a second call harmless: the switch is not marked for release again.
    if (!flow.m_bRunning)
        return;
    flow.m_bRunning = 0;
    // 0 means not started, so AdvanceFlow resets each command on the next run.
    for (cCommandInst& inst : flow.m_Commands)
        inst.m_nRemain = 0;
    const int exclusion = flow.m_pFlow->m_cGroup;
    if (exclusion != 0) {
        owner.m_SwitchRelease.At(exclusion) = 1;
        owner.m_bSwitchReleasePending = 1;
    }
}

void StopFlowForGood(cFlowInst& flow, cCharaBase& owner)
{
    flow.m_bStopped = 1;
    if (!flow.m_bRunning)
        return;
    EndFlow(flow, owner);
    // EndFlow has cleared the running flag after giving up the switch; it is set again so that the
    // flow still counts as running, while m_bStopped keeps its commands from advancing.
    flow.m_bRunning = 1;
}

void PauseFlow(cFlowInst& flow)
{
    // The cursor and the remaining passes are untouched, so the flow goes on from the same point
    // after ResumeFlow.
    flow.m_bPaused = 1;
}

void ResumeFlow(cFlowInst& flow)
{
    flow.m_bPaused = 0;
}

int AdvanceFlow(cFlowInst& flow, cCharaBase& owner)
{
    g_pStageScene->m_pCurFlow = &flow;
    flow.m_bInterrupted = 0;
    auto& commands = flow.m_Commands;
    const int count = static_cast<int>(commands.size());
    if (count == 0)
        return 1;
    // Starts from 0 in every pass because parallel commands behind the cursor may still be
    // running. The cursor can grow inside the loop, which lets the next command begin in the same
    // pass.
    for (int i = 0; i <= flow.m_nCursor && i < count; ++i) {
        cCommandInst& inst = commands[i];
        if (inst.m_bDone)
            continue;
        const cEdCommand& command = *inst.m_pCommand;
        if (inst.m_nRemain == 0) {
            inst.Reset();
            // A non-parallel command that is not a chain message breaks the chain as it begins.
            if (!IsChainMessage(command) && !command.m_bParallel)
                flow.m_bMessageChain = 0;
        }
        const bool last = i == count - 1;
        if (command.m_bParallel) {
            if (inst.Run(owner)) {
                inst.m_bDone = 1;
                // The last command decides: the flow ends with it even if earlier parallel
                // commands have passes left.
                if (last)
                    return 1;
            }
            // Moves on only when the command is first reached; later passes find it behind the
            // cursor.
            if (i == flow.m_nCursor)
                ++flow.m_nCursor;
            if (flow.m_bInterrupted)
                return 0;
            continue;
        }
        if (!inst.Run(owner)) {
            if (flow.m_bInterrupted)
                return 0;
            continue;
        }
        inst.m_bDone = 1;
        if (IsChainMessage(command))
            flow.m_bMessageChain = 1;
        if (last)
            return 1;
        // The next command waits for the next pass. Parallel A (3 passes), then B (2) and C (1):
        // passes 1 and 2 run A and B, pass 3 runs A and C and ends the flow.
        ++flow.m_nCursor;
        break;
    }
    // Catches a last command that was already done when the pass began, which the loop skips.
    if (commands[count - 1].m_bDone)
        return 1;
    // Interrupted passes return earlier and are not counted.
    ++flow.m_nFramesRun;
    return 0;
}
