// The flow engine: command timelines, exclusion switches, the once-per-frame trigger test, the
// instant commands before the stage starts, animation cues and command kinds outside the table.
#include "game/flow/FlowEngine.h"
#include "base/ReportLog.h"
#include "game/flow/FlowConditions.h"
#include "game/records/GameGlobals.h"
#include "game/stage/StageScene.h"
#include "records/CondNames.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/MessageBoxHook.h"
#include "tests/support/StageBuilder.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <map>
#include <set>
#include <string>

namespace {

// There is no E cell: the cases here give flows to the hero only.
const std::vector<std::string> kFlowEngineMap = {"......", ".P....", "######"};

// The kinds that ran on each pass.
std::map<int, std::set<int>> RunsByPass()
{
    // Sets drop the order and the number of runs within a pass. A pass in which nothing ran has no
    // key, so at() throws for it and the case fails.
    std::map<int, std::set<int>> byPass;
    for (const auto& run : cRecordingHandlers::Runs())
        byPass[run.first].insert(run.second);
    return byPass;
}

// One update pass of a character's flows as the character's flow step runs them (the step itself
// belongs to the character classes): start by trigger 0, advance the running flows, end the
// finished ones, release the switches.
void FlowStep(cCharaBase& chara)
{
    // Starting comes before advancing, so a flow started here gets its first advance in the same
    // pass.
    chara.StartFlowsByTrigger(TRIGGER_ALWAYS);
    for (cFlowInst& flow : chara.m_Flows)
        if (flow.m_bRunning && !flow.m_bPaused && AdvanceFlow(flow, chara))
            EndFlow(flow, chara);
    // Switches are released last: one freed by EndFlow above stays on for the rest of this step,
    // and a flow sharing it can start in a later pass at the earliest.
    chara.ReleasePendingSwitches();
}

// A flow whose basic condition is "stage variable [index] = value".
cEdFlow WithStageVarCondition(cEdFlow flow, int index, int value)
{
    // The flow came in by value, so the condition is added to a copy and the caller's flow keeps
    // its own list.
    cEdCond condition;
    condition.m_cKind = COND_STAGE_VAR;
    condition.m_sVarIndex = static_cast<int16_t>(index);
    condition.m_cOp = OP_EQUAL;
    condition.m_nValue = value;
    flow.m_vConds.push_back(condition);
    return flow;
}

} // namespace

TEST_CASE("timeline of [A run-with-next, B, C]: A and B start together, C after B, A runs its own time")
{
    cStageFixture stage(kFlowEngineMap);
    // The recording handlers take the place of kinds 2, 3 and 4 and note each run together with
    // the current Pass().
    cRecordingHandlers handlers({2, 3, 4});
    cHero& hero = stage.Hero();
    // MakeCommand takes the kind, the time and the run-with-next mark. A time unit is 6 frames, so
    // with one pass a frame A lasts 12 passes, B and C 6 each.
    GiveFlows(hero, {MakeFlow(TRIGGER_NONE, {MakeCommand(2, 2, true), MakeCommand(3, 1), MakeCommand(4, 1)})});
    cFlowInst& flow = hero.m_Flows[0];
    REQUIRE(flow.m_Commands[0].m_nDuration == 12);
    StartFlow(flow, hero);
    int finishedAt = 0;
    // The limit of 20 keeps a flow that does not end from hanging the test; finishedAt then stays
    // 0 and the last check fails.
    for (int pass = 1; pass <= 20 && !finishedAt; ++pass) {
        cRecordingHandlers::Pass() = pass;
        if (AdvanceFlow(flow, hero))
            finishedAt = pass;
    }
    // B fills passes 1 to 6 and C passes 7 to 12. A started along with B and runs through all 12,
    // so it shows up beside both.
    const auto byPass = RunsByPass();
    for (int pass = 1; pass <= 6; ++pass)
        CHECK(byPass.at(pass) == std::set<int>{2, 3});
    for (int pass = 7; pass <= 12; ++pass)
        CHECK(byPass.at(pass) == std::set<int>{2, 4});
    CHECK(finishedAt == 12);
}

TEST_CASE("a flow whose commands all run with the next runs them all in its first pass")
{
    cStageFixture stage(kFlowEngineMap);
    cRecordingHandlers handlers({2, 3});
    cHero& hero = stage.Hero();
    GiveFlows(hero, {MakeFlow(TRIGGER_NONE, {MakeCommand(2, 1, true), MakeCommand(3, 0, true)})});
    StartFlow(hero.m_Flows[0], hero);
    cRecordingHandlers::Pass() = 1;
    // The last command lasts 0 and finishes at once, which ends the flow in its first pass.
    CHECK(AdvanceFlow(hero.m_Flows[0], hero) == 1);
    CHECK(RunsByPass().at(1) == std::set<int>{2, 3});
    // Command 0 had 6 passes to run and used one. The flow ends with its last command and does not
    // wait for earlier ones, so this one is cut off without being marked done.
    CHECK(hero.m_Flows[0].m_Commands[0].m_bDone == 0);
}

TEST_CASE("exclusion switch 3: the second flow starts only in a frame after the first ended")
{
    cStageFixture stage(kFlowEngineMap, 2);  // two passes a frame
    cRecordingHandlers handlers({2, 3});
    cHero& hero = stage.Hero();
    // The first flow may start while S0 = 0, and its start sets S0 = 1: it starts once only.
    GiveFlows(hero, {WithStageVarCondition(MakeFlow(TRIGGER_ALWAYS, {MakeCommand(2, 1)}, 0, 3), 0, 0),
                     MakeFlow(TRIGGER_ALWAYS, {MakeCommand(3, 1)}, 0, 3)});
    // Frame numbers start at 1, so 0 means "has not happened yet".
    int firstStarts = 0, firstEnded = 0, secondStarted = 0;
    for (int frame = 1; frame <= 12; ++frame) {
        // Cleared once per frame, not per pass: the started and tested marks must last through
        // both passes, or a flow could be tested twice in one frame.
        hero.ClearFlowFrameFlags();
        for (int pass = 0; pass < 2; ++pass) {
            // The running states before the step are needed to tell a start or an end in this pass
            // from a state that was already there.
            const bool firstRunning = hero.m_Flows[0].m_bRunning, secondRunning = hero.m_Flows[1].m_bRunning;
            FlowStep(hero);
            if (hero.m_Flows[0].m_bStartedThisFrame && !firstRunning && hero.m_Flows[0].m_bRunning) {
                ++firstStarts;
                // From here on the first flow's own condition S0 = 0 fails, so it cannot take the
                // switch again once it has ended.
                g_pStageScene->m_StageVars.At(0) = 1;
            }
            if (firstRunning && !hero.m_Flows[0].m_bRunning)
                firstEnded = frame;
            // The second flow has no condition and may start again after ending; the last test
            // keeps the frame of its first start.
            if (!secondRunning && hero.m_Flows[1].m_bStartedThisFrame && !secondStarted)
                secondStarted = frame;
            // Two flows with the same switch must not run together after any pass, not just at the
            // end of a frame.
            CHECK(!(hero.m_Flows[0].m_bRunning && hero.m_Flows[1].m_bRunning));
        }
    }
    CHECK(firstStarts == 1);
    // One time unit is 6 frames, or 12 passes at two a frame. The first flow is advanced from pass
    // 1 on, so it ends in the second pass of frame 6. Its switch is released after that, and the
    // second flow gets it in frame 7.
    CHECK(firstEnded == 6);  // 12 passes
    CHECK(secondStarted == 7);
}

TEST_CASE("a flow is tested at most once per frame, again for every trigger with the old timing")
{
    cStageFixture stage(kFlowEngineMap);
    cHero& hero = stage.Hero();
    // The condition S0 = 1 fails on the first test of a frame and holds afterwards: the flow
    // starts only when it is tested again.
    GiveFlows(hero, {WithStageVarCondition(MakeFlow(TRIGGER_HIT_BLOCK, {MakeCommand(1, 1)}), 0, 1)});
    // A reference, so that the writes to s0 below change the stage variable the condition reads.
    int& s0 = g_pStageScene->m_StageVars.At(0);
    hero.ClearFlowFrameFlags();
    hero.StartFlowsByTrigger(TRIGGER_HIT_BLOCK);
    // The condition holds now, but the flow has used up its one test for this frame; only after
    // ClearFlowFrameFlags is it looked at again.
    s0 = 1;
    hero.StartFlowsByTrigger(TRIGGER_HIT_BLOCK);
    CHECK(hero.m_Flows[0].m_bRunning == 0);
    hero.ClearFlowFrameFlags();
    hero.StartFlowsByTrigger(TRIGGER_HIT_BLOCK);
    CHECK(hero.m_Flows[0].m_bRunning == 1);
    // Ended by hand, so that the next part begins with an idle flow; a running one would hide
    // whether the trigger started it.
    EndFlow(hero.m_Flows[0], hero);

    // With the old timing a failed test does not use up the frame: the second trigger tests again
    // and finds S0 = 1 without the flags being cleared in between.
    g_System.m_bOldFlowCondition = 1;
    s0 = 0;
    hero.ClearFlowFrameFlags();
    hero.StartFlowsByTrigger(TRIGGER_HIT_BLOCK);
    s0 = 1;
    hero.StartFlowsByTrigger(TRIGGER_HIT_BLOCK);
    CHECK(hero.m_Flows[0].m_bRunning == 1);
    EndFlow(hero.m_Flows[0], hero);
    g_System.m_bOldFlowCondition = 0;

    // A flow that started is not started again in the same frame, whatever the timing.
    hero.ClearFlowFrameFlags();
    // S0 is still 1, so the condition holds all the time. After EndFlow only the mark of having
    // started in this frame can keep the flow from starting again, and it does so under the old
    // timing too.
    hero.StartFlowsByTrigger(TRIGGER_HIT_BLOCK);
    CHECK(hero.m_Flows[0].m_bRunning == 1);
    EndFlow(hero.m_Flows[0], hero);
    g_System.m_bOldFlowCondition = 1;
    hero.StartFlowsByTrigger(TRIGGER_HIT_BLOCK);
    CHECK(hero.m_Flows[0].m_bRunning == 0);
    g_System.m_bOldFlowCondition = 0;
    // The current character is set back to null, so nothing outside a flow call sees a leftover
    // hero.
    CHECK(g_pStageScene->m_pCurChara == nullptr);
}

TEST_CASE("before the stage starts a flow runs its instant commands once and ends")
{
    cStageFixture stage(kFlowEngineMap);
    cRecordingHandlers handlers({2, 17, 20, 22});
    cHero& hero = stage.Hero();
    // All four commands last 0, and 2 and 20 have recording handlers too, yet they are passed
    // over. Kind 22 comes after both and still runs, so a skipped command does not stop the walk
    // through the list.
    GiveFlows(hero, {MakeFlow(TRIGGER_STAGE_START, {MakeCommand(17, 0, true), MakeCommand(2, 0, true),
                                                    MakeCommand(20, 0), MakeCommand(22, 0, true)})});
    cRecordingHandlers::Pass() = 1;
    hero.ClearFlowFrameFlags();
    hero.StartFlowsByTrigger(TRIGGER_STAGE_START);
    // AdvanceFlow is not called in this case: StartFlowsByTrigger runs the commands and ends the
    // flow before it returns.
    CHECK(cRecordingHandlers::Runs() == std::vector<std::pair<int, int>>{{1, 17}, {1, 22}});
    const cFlowInst& flow = hero.m_Flows[0];
    CHECK(flow.m_bRunning == 0);
    CHECK(flow.m_Commands[0].m_bDone == 1);
    CHECK(flow.m_Commands[1].m_bDone == 0);
    CHECK(flow.m_Commands[3].m_bDone == 1);
}

TEST_CASE("an instant command that does not finish at once is reported in a box over the display")
{
    cStageFixture stage(kFlowEngineMap);
    cRecordingHandlers handlers({17});
    cHero& hero = stage.Hero();
    // Kind 17 runs at once in the case above; here time 1 gives it 6 frames, so its run cannot
    // finish at once and the report is due.
    GiveFlows(hero, {MakeFlow(TRIGGER_STAGE_START, {MakeCommand(17, 1, true)})});
    const int windowMode = g_DD.nWindowMode;
    g_DD.nWindowMode = 1;
    // Must exist before the trigger fires, because the box comes up inside StartFlowsByTrigger.
    MessageBoxAnswerer answerer;
    hero.ClearFlowFrameFlags();
    hero.StartFlowsByTrigger(TRIGGER_STAGE_START);
    // Put back before the REQUIRE, which leaves the case at once when it fails and would let the
    // changed global mode reach later cases.
    g_DD.nWindowMode = windowMode;
    REQUIRE(answerer.Boxes().size() == 1);
    CHECK(answerer.Boxes()[0].text == "使用時間0なので、ここにくることはあり得ないはず！");
    CHECK(hero.m_Flows[0].m_Commands[0].m_bDone == 1);  // the flow goes on
    CHECK(hero.m_Flows[0].m_bRunning == 0);
}

TEST_CASE("animation cues: start, skip and length by the time the earlier commands leave")
{
    cStageFixture stage(kFlowEngineMap);
    // Anime 1: 2 + 3 tenths before the step marked "コマンドを実行する": 30 frames.
    g_Database.m_vAnimes.resize(2);
    cEdAnime& anime = g_Database.m_vAnimes[1];
    anime.m_vPatterns.resize(3);
    anime.m_vPatterns[0].m_nTime = 2;
    anime.m_vPatterns[1].m_nTime = 3;
    anime.m_vPatterns[2].m_nTime = 4;
    // Only the patterns before the marked one count as lead: (2 + 3) × 6 = 30 frames. The 4 of
    // this pattern has no part in it.
    anime.m_vPatterns[2].m_bRunCommand = 1;
    struct Case {
        const char* name;
        int level;
        std::vector<cEdCommand> commands;
        int start, skip, length, flag;
    };
    // The lead of 30 is fitted into the time the earlier commands take. Time 10 gives 60 frames:
    // the cue starts at 60 - 30 = 30 and skips nothing. Time 2 gives 12: it starts at 0, skips 30
    // - 12 = 18 and plays 12. A run-with-next command adds no time, so 10 and 2 together still
    // give 12.
    const Case cases[] = {
        {"first command: all of the lead skipped", 1, {MakeCommand(5, 1, false, 1)}, 0, 30, 0, 1},
        {"room enough before it", 1, {MakeCommand(1, 10), MakeCommand(5, 1, false, 1)}, 30, 0, 30, 1},
        {"too little room", 1, {MakeCommand(1, 2), MakeCommand(5, 1, false, 1)}, 0, 18, 12, 1},
        {"run-with-next commands give no room", 1,
         {MakeCommand(1, 10, true), MakeCommand(1, 2), MakeCommand(5, 1, false, 1)}, 0, 18, 12, 1},
        {"two passes a frame", 2, {MakeCommand(1, 2), MakeCommand(5, 1, false, 1)}, 0, 18, 12, 1},
        {"a jump command cue has flag 0", 1, {MakeCommand(1, 10), MakeCommand(10, 3, false, 1)}, 30, 0, 30, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        // The level must be set before GiveFlows, which builds the cues from the number of passes
        // a frame.
        g_StageLoadBuffer.SetHitLevel(c.level);
        cEdFlow flow = MakeFlow(TRIGGER_NONE, {});
        for (const cEdCommand& command : c.commands)
            flow.m_vCommands.push_back(command);
        GiveFlows(stage.Hero(), {flow});
        const auto& cues = stage.Hero().m_Flows[0].m_Cues;
        REQUIRE(cues.size() == 1);
        // The start is counted in passes, hence the factor; skip and length stay in frames, so
        // level 2 has the same 18 and 12 as level 1.
        CHECK(cues[0].m_nStart == c.start * c.level);
        CHECK(cues[0].m_sSkip == c.skip);
        CHECK(cues[0].m_sLength == c.length);
        CHECK(cues[0].m_nFlag == c.flag);
        CHECK(cues[0].m_sAnime == 1);
        // The hold is the time of the character's own copy (a jump's is set from its height).
        CHECK(cues[0].m_sHold == stage.Hero().m_Rec.m_vFlows[0].m_vCommands.back().m_sTime * 6);
    }
    // The hit level is global; later cases count on one pass a frame.
    g_StageLoadBuffer.SetHitLevel(1);
    g_Database.m_vAnimes.resize(2);
}

TEST_CASE("a command kind without a handler (one outside the table) writes one report line and ends in the pass it "
          "starts")
{
    TempDir dir;
    // The log has to be open before the flow runs, or there would be no line to read back.
    REQUIRE(ReportLogInit("Report.txt"));
    cStageFixture stage(kFlowEngineMap);
    cHero& hero = stage.Hero();
    // Time 5 would keep the command going for 30 passes; without a handler that time is dropped
    // and the first AdvanceFlow already reports the end.
    GiveFlows(hero, {MakeFlow(TRIGGER_NONE, {MakeCommand(40, 5)})});
    StartFlow(hero.m_Flows[0], hero);
    CHECK(AdvanceFlow(hero.m_Flows[0], hero) == 1);
    const std::string log = ReadFileText("Report.txt");
    const std::string line = "command kind 40 has no handler";
    REQUIRE(log.find(line) != std::string::npos);
    // The second search begins one character past the first hit, so it finds any repeat of the
    // line.
    CHECK(log.find(line, log.find(line) + 1) == std::string::npos);
}

TEST_CASE("ending, stopping and pausing")
{
    cStageFixture stage(kFlowEngineMap);
    cHero& hero = stage.Hero();
    // The last argument is exclusion switch 4, which the start turns on. Time 2 means 12 passes,
    // so the single advance below leaves the flow unfinished.
    GiveFlows(hero, {MakeFlow(TRIGGER_ALWAYS, {MakeCommand(1, 2)}, 0, 4)});
    cFlowInst& flow = hero.m_Flows[0];
    hero.ClearFlowFrameFlags();
    hero.StartFlowsByTrigger(TRIGGER_ALWAYS);
    REQUIRE(flow.m_bRunning == 1);
    CHECK(hero.m_SwitchOn[4] == 1);
    CHECK(AdvanceFlow(flow, hero) == 0);
    // Stopping for good leaves m_bRunning set, so a check for a live flow has to look at
    // m_bStopped as well.
    StopFlowForGood(flow, hero);
    CHECK(flow.m_bStopped == 1);
    CHECK(flow.m_bRunning == 1);  // neither advanced nor started again
    CHECK(flow.m_Commands[0].m_nRemain == 0);
    CHECK(hero.m_SwitchOn[4] == 1);  // released at the end of the step
    hero.ReleasePendingSwitches();
    CHECK(hero.m_SwitchOn[4] == 0);
    PauseFlow(flow);
    CHECK(flow.m_bPaused == 1);
    ResumeFlow(flow);
    CHECK(flow.m_bPaused == 0);
}
