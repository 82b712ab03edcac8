// The flow engine: the run-time instances of flows and commands, the flow triggers, and how
// flows start, advance, end, pause and stop.
#pragma once

#include "base/CheckedVector.h"
#include "game/flow/CommandTables.h"

#include <cstdint>
#include <list>
#include <utility>

class cCharaBase;
class cEdCommand;
class cEdFlow;
class cEdKeyCond;

// The trigger byte of a flow record.
enum FlowTrigger {
    TRIGGER_ALWAYS = 0,           // "常時": every update pass, before the character's flow step
    TRIGGER_DAMAGED = 1,
    TRIGGER_IMPACTED = 2,
    TRIGGER_DEATH = 3,
    TRIGGER_HIT_CHARA = 4,
    TRIGGER_HIT_BLOCK_CHARA = 5,
    TRIGGER_ON_BLOCK_CHARA = 6,
    TRIGGER_HIT_SHOT = 7,
    TRIGGER_HIT_ITEM = 8,
    TRIGGER_HIT_BLOCK = 9,
    TRIGGER_BLOCK_SIDE = 10,
    TRIGGER_BLOCK_LEFT = 11,
    TRIGGER_BLOCK_RIGHT = 12,
    TRIGGER_BLOCK_VERTICAL = 13,
    TRIGGER_BLOCK_ABOVE = 14,
    TRIGGER_BLOCK_BELOW = 15,
    TRIGGER_RIDDEN_BY_HERO = 16,
    TRIGGER_RIDDEN_BY_CHARA = 17,
    TRIGGER_STAGE_START = 18,     // "ステージ開始前": once, at the end of the stage set-up
    TRIGGER_NONE = 19,            // started only by the flow operation command
    TRIGGER_COUNT = 20,
};

// Command kinds that the engine itself tells apart.
enum {
    COMMAND_JUMP = 10,
    COMMAND_SWORD = 12,
    COMMAND_FLOW_OP = 16,
    COMMAND_MESSAGE = 19,
};

// The running state of one command of a flow. Times are in update passes, speeds per pass.
class cCommandInst {
public:
    // remaining := duration; done, pass counter, started flag and phases := 0.
    void Reset();
    // Makes this the stage's current command, runs its kind's handler, counts one pass down;
    // 1 when it finished in this pass (remaining is then 0).
    int Run(cCharaBase& chara);

    const cEdCommand* m_pCommand = nullptr;
    int m_bDone = 0;
    int m_nDuration = 0;
    int m_nRemain = 0;            // 0 = not started
    uint8_t m_nDirection = 0;     // from the command's movement record
    int m_nTargetOffX = 0, m_nTargetOffY = 0;
    double m_dSpeed = 0;
    int m_nAngle = 0;             // degrees 0..359
    int m_nRadius = 0;            // radius or delay
    int m_nStartAngle = 0, m_nEndAngle = 0;
    std::list<std::pair<double, double>> m_Points;
    double m_dVelX = 0, m_dVelY = 0;
    int m_nFacingResult = 0;
    int m_nPassCounter = 0;
    int m_bStarted = 0;
    double m_dPhaseX = 0, m_dPhaseY = 0;
    double m_dMaxInertia = 0;
    int m_nPrevFacing = 0;
};

// A cue that starts a command's animation early enough that its step marked "コマンドを実行する"
// is reached when the command begins.
struct cAnimeCue {
    int m_nStart = 0;        // update passes after the flow started
    int16_t m_sAnime = 0;
    int16_t m_sSkip = 0;     // frames to skip
    int16_t m_sLength = 0;   // frames
    int16_t m_sHold = 0;     // command time × 6
    int m_nFlag = 0;         // 0 for jump and sword commands, else 1
};

// One flow of a character. Its record, key conditions and commands point into the character's
// own record copy; cCharaBase::RelinkFlows restores the pointers after the vectors change.
class cFlowInst {
public:
    int m_nIndex = 0;
    int m_nSerial = 0;
    cEdFlow* m_pFlow = nullptr;
    uint8_t m_bCondLatch = 0;
    cCheckedVector<cEdKeyCond*> m_KeyConds;
    int m_bKeyHeld = 0;
    cCheckedVector<cCommandInst> m_Commands;
    cCheckedVector<cAnimeCue> m_Cues;
    int m_bRunning = 0;
    int m_bPaused = 0;
    int m_bStopped = 0;           // stopped for good
    int m_bDeletePending = 0;
    int m_nCursor = 0;
    int m_nFramesRun = 0;
    int m_nInputDir = 0;
    int m_bTestedThisFrame = 0;
    int m_bStartedThisFrame = 0;
    int m_bMessageChain = 0;
    int m_bInterrupted = 0;
};

// The flow life cycle; the owner is the character whose flow it is (the stage's current
// character when a trigger starts the flow).
void StartFlow(cFlowInst& flow, cCharaBase& owner);
void EndFlow(cFlowInst& flow, cCharaBase& owner);
// One update pass of a running flow; 1 when its last command has finished.
int AdvanceFlow(cFlowInst& flow, cCharaBase& owner);
void PauseFlow(cFlowInst& flow);
void ResumeFlow(cFlowInst& flow);
void StopFlowForGood(cFlowInst& flow, cCharaBase& owner);
// Builds the animation cues of a flow whose command instances exist.
void BuildAnimeCues(cFlowInst& flow);
