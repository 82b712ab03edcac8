// The flow-operation and stage-control commands: the flow operations by scope, the next stage
// and the world-map warp, the game wait on the pause thread, warps that stand or are undone, the
// target choice and the watcher list, and their entries in the two tables.
#include "game/flow/StageCommands.h"

#include "game/flow/CharaList.h"
#include "game/flow/CommandTables.h"
#include "game/flow/ItemEffects.h"
#include "game/records/GameGlobals.h"
#include "game/stage/StageBlocks.h"
#include "tests/game/platform/DisplayFixture.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Runs flow and stage commands on small built stages and compares the scene, the characters and
// the global play state afterwards. These constants are command kinds and double as indexes into
// CommandHandlerTable. A test builds a command, wraps it in a cCommandInst and calls the table
// entry, or passes the command straight to an Exec function when the table is not the point.
// Parameters go by position, while warps carry their settings in a cEdMove attached to the
// command. World map size and play state are globals that outlive the stage, so the test that
// changes them puts them back.
constexpr int kFlowOp = 16, kStageClear = 17, kGameWait = 18, kWarp = 20, kSetTarget = 21;

// The list fills the parameters from index 0 on, so {1, 7} sets parameter 0 to 1 and parameter 1
// to 7. Those not listed keep what MakeCommand gave them.
cEdCommand StageCommandsCommand(int kind, std::initializer_list<int> params)
{
    cEdCommand command = MakeCommand(kind, 0);
    int n = 0;
    for (int value : params)
        command.m_vParams.At(n++) = value;
    return command;
}

// One letter a state of a flow: R running, P paused, S stopped for good, D delete pending,
// I interrupted; '-' where it is off.
std::string FlowState(const cFlowInst& flow)
{
    std::string s;
    s += flow.m_bRunning ? 'R' : '-';
    s += flow.m_bPaused ? 'P' : '-';
    s += flow.m_bStopped ? 'S' : '-';
    s += flow.m_bDeletePending ? 'D' : '-';
    s += flow.m_bInterrupted ? 'I' : '-';
    return s;
}

// The returned reference points into the command, so a test can change the move between runs and
// execute the same command again. It is valid only as long as the command is.
cEdMove& NewWarp(cEdCommand& command, int setting)
{
    cEdMove& move = command.NewMove();
    move.m_cTargetSpec = static_cast<uint8_t>(setting);
    return move;
}

// A 20 × 12 stage with a floor; the character 'E' at cell (8, 5), flying so that it stays put.
class cWarpStage {
public:
    // Map() is static because it is called while m_Stage is still being constructed. The copy
    // number 3 makes the per-copy part of a warp distance visible; with 0 it would drop out of the
    // sum.
    cWarpStage() : m_Stage(Map())
    {
        Chara().m_bFly = 1;
        Chara().m_nCopyNo = 3;
    }
    static std::vector<std::string> Map()
    {
        std::vector<std::string> rows(12, std::string(20, '.'));
        rows[10][1] = 'P';
        rows[5][8] = 'E';
        rows[11] = std::string(20, '#');
        return rows;
    }
    cCharaObject& Chara() { return m_Stage.Chara(0); }
    StageScene& Scene() { return m_Stage.Scene(); }

    cStageFixture m_Stage;
};

} // namespace

TEST_CASE("フローの操作 acts on this flow, the others or one id, and id 0 touches nothing")
{
    struct Case {
        const char* name;
        int op, scope, id;
        const char* states[3];  // flows of id 1 (the running one), 2 and 0
    };
    // The letters follow FlowState. Stopping for good and deleting leave R set and only add their
    // mark, whereas ending clears it. Resuming is the one effective operation here that does not
    // set I. The last three cases must leave every flow as it was, including the flow whose own id
    // is 0.
    const Case cases[] = {
        {"開始 このフロー restarts it from its first command", 0, 0, 0, {"R---I", "R----", "R----"}},
        {"終了 このフロー以外全て", 1, 1, 0, {"R----", "----I", "----I"}},
        {"一時停止 by id 2", 2, 2, 2, {"R----", "RP--I", "R----"}},
        {"再開 by id 2 resumes without interrupting", 3, 2, 2, {"R----", "R----", "R----"}},
        {"削除 by id 1", 4, 2, 1, {"R--DI", "R----", "R----"}},
        {"永久停止 このフロー keeps it marked running", 5, 0, 0, {"R-S-I", "R----", "R----"}},
        {"IDで指定 with id 0", 1, 2, 0, {"R----", "R----", "R----"}},
        {"an operation above 5", 6, 0, 0, {"R----", "R----", "R----"}},
        {"a scope above 2", 1, 3, 0, {"R----", "R----", "R----"}},
    };
    for (const Case& c : cases) {
        const std::string name = c.name;
        CAPTURE(name);
        cStageFixture stage({"PE..", "####"});
        cCharaObject& chara = stage.Chara(0);
        const cEdCommand wait = MakeCommand(1, 10);
        GiveFlows(chara, {MakeFlow(TRIGGER_NONE, {wait, wait}, 1), MakeFlow(TRIGGER_NONE, {wait}, 2),
                          MakeFlow(TRIGGER_NONE, {wait}, 0)});
        for (cFlowInst& flow : chara.m_Flows)
            StartFlow(flow, chara);
        // Only the resume case starts with a paused flow, as otherwise it would have nothing to
        // undo. The cursor is moved off the first command so that a restart shows as a return to
        // 0.
        chara.m_Flows[1].m_bPaused = c.op == 3;
        chara.m_Flows[0].m_nCursor = 1;
        // The "this flow" and "all but this flow" scopes are resolved through this pointer, so it
        // has to be set before the handler runs.
        stage.Scene().m_pCurFlow = &chara.m_Flows[0];
        const cEdCommand command = StageCommandsCommand(kFlowOp, {c.op, c.scope, c.id});
        cCommandInst inst;
        inst.m_pCommand = &command;
        CommandHandlerTable[kFlowOp](chara, inst);
        for (int n = 0; n < 3; ++n)
            CHECK(FlowState(chara.m_Flows[n]) == c.states[n]);
        // Deleting only marks the flow and raises this flag on the character. The flow itself is
        // still in the list, which is why all three can be indexed above.
        CHECK(chara.m_bFlowDeletePending == (c.op == 4 ? 1 : 0));
        if (c.op == 0)
            CHECK(chara.m_Flows[0].m_nCursor == 0);
    }
}

TEST_CASE("ステージクリア chooses the next stage, clamps the world-map warp and always requests the clear")
{
    cStageFixture stage({"P.", "##"});
    StageScene& scene = stage.Scene();
    cHero& hero = stage.Hero();
    // Saved before the overwrite, because the warp is clamped against these sizes and the world
    // map is not part of the stage fixture.
    const int savedWidth = g_WorldMap.m_nWidth, savedHeight = g_WorldMap.m_nHeight;
    g_WorldMap.m_nWidth = 20;
    g_WorldMap.m_nHeight = 15;
    g_PlayState.m_nStage = 3;
    g_PlayState.m_nMapX = g_PlayState.m_nMapY = 5;
    g_PlayState.m_nMapFacing = 3;

    struct Case {
        int transition, number, next;
    };
    // Transition 0 takes the stage after the current one, 3 + 1 = 4; 1 takes the given number; 2
    // sets 0; 3 leaves the value alone. Presetting 55 tells an untouched value from a written one.
    for (const Case& c : {Case{0, 9, 4}, Case{1, 7, 7}, Case{2, 7, 0}, Case{3, 7, 55}}) {
        CAPTURE(c.transition);
        scene.m_nNextStage = 55;
        scene.m_nClearRequest = 0;
        // The third parameter switches the world-map warp and the last two are its target. It is
        // off here, so the target (1, 1) must not reach the play state.
        const cEdCommand command = StageCommandsCommand(kStageClear, {c.transition, c.number, 0, 1, 1});
        cCommandInst inst;
        inst.m_pCommand = &command;
        CommandHandlerTable[kStageClear](hero, inst);
        CHECK(scene.m_nNextStage == c.next);
        CHECK(scene.m_nClearRequest == 1);
        cEdCommand item = command;  // the same command on an item: item kind 2
        item.m_cFamily = 1;
        item.m_cKind = 2;
        CHECK(RunItemEffect(hero, item) == 1);  // ends the item's effect list as a clear
    }
    CHECK(g_PlayState.m_nMapX == 5);  // no warp asked
    CHECK(g_PlayState.m_nMapFacing == 3);

    // Map coordinates count from 0, so on a 20 × 15 map they are clamped to 19 and 14. The second
    // call shows that each axis is clamped alone: 3 is kept and 15, one past the end, becomes 14.
    // A warp also resets the facing from 3 to 0.
    ExecStageClear(hero, StageCommandsCommand(kStageClear, {0, 0, 1, 999, 999}));
    CHECK(g_PlayState.m_nMapX == 19);
    CHECK(g_PlayState.m_nMapY == 14);
    CHECK(g_PlayState.m_nMapFacing == 0);
    ExecStageClear(hero, StageCommandsCommand(kStageClear, {0, 0, 1, 3, 15}));
    CHECK(g_PlayState.m_nMapX == 3);
    CHECK(g_PlayState.m_nMapY == 14);

    g_WorldMap.m_nWidth = savedWidth;
    g_WorldMap.m_nHeight = savedHeight;
    g_PlayState.m_nStage = 0;
    g_PlayState.m_nMapX = g_PlayState.m_nMapY = g_PlayState.m_nMapFacing = 0;
}

TEST_CASE("ゲームウエイト shows the frozen stage for time × 6 frames on the pause thread, then its wait object goes")
{
    DisplayTest display;
    REQUIRE(display.Start(TestBackEnd::Memory));
    cStageFixture stage({"P.", "##"});
    cSubLoopScript script;
    stage.Scene().m_DisplayObjs.emplace_back();  // shown before: stays
    for (int tenths : {0, 1}) {
        CAPTURE(tenths);
        // Cleared for each duration so that the count belongs to one wait: 0 tenths present
        // nothing, 1 tenth presents 6 frames.
        script.presents = 0;
        const cEdCommand command = StageCommandsCommand(kGameWait, {tenths});
        cCommandInst inst;
        inst.m_pCommand = &command;
        CommandHandlerTable[kGameWait](stage.Hero(), inst);
        // The count can be read at once because the handler does not return until the wait is over
        // and its thread has gone. The single display object left is the one added before the
        // loop.
        CHECK(script.presents == tenths * 6);
        CHECK(stage.Scene().m_DisplayObjs.size() == 1);
        CHECK(stage.Scene().m_PauseSeq.m_nMode == PAUSE_GAME_WAIT);
        CHECK_FALSE(thPause.HasThread());
    }
}

TEST_CASE("ワープ by direction and distance: (per copy × copy number + distance) hbl, diagonals by 1/√2")
{
    cWarpStage stage;
    cCharaObject& chara = stage.Chara();
    const double x = chara.m_dX, y = chara.m_dY;
    cEdCommand command = MakeCommand(kWarp, 0);
    cEdMove& move = NewWarp(command, 0);
    move.m_sDistance = 2;
    move.m_sDistancePerClone = 1;
    move.m_cDirection = 3;  // right
    cCommandInst inst;
    inst.m_pCommand = &command;
    CommandHandlerTable[kWarp](chara, inst);
    // (1 per copy × copy number 3 + 2) = 5 hbl, and 5 × 16 = 80 dots. The edges of the body have
    // to follow the position, hence the check on m_dRight.
    CHECK(chara.m_dX == x + 80);
    CHECK(chara.m_dY == y);
    CHECK(chara.m_dRight == chara.m_dX + chara.m_nWidth - 1);

    move.m_cDirection = 10;  // right and up
    // The second warp starts from where the first one ended. A diagonal covers the same 80 dots in
    // total, about 56.6 on each axis.
    ExecWarp(chara, command);
    CHECK(chara.m_dX == doctest::Approx(x + 80 + 80 / std::sqrt(2.0)));
    CHECK(chara.m_dY == doctest::Approx(y - 80 / std::sqrt(2.0)));

    chara.m_bFly = 0;
    chara.m_dVY = 3;
    move.m_cDirection = 7;  // down, into open air
    // With both distances 0 the character stays where it is, in open air. This still counts as a
    // warp that stands, so the falling speed is cleared.
    move.m_sDistance = 0;
    move.m_sDistancePerClone = 0;
    ExecWarp(chara, command);
    CHECK(chara.m_dVY == 0);  // a warp that stands stops the fall
}

TEST_CASE("a warp into a block or out of the movable area is undone; from a target without one does nothing")
{
    cWarpStage stage;
    cCharaObject& chara = stage.Chara();
    chara.m_dVY = 3;
    chara.m_bFly = 0;
    chara.m_pTarget = nullptr;
    const double x = chara.m_dX, y = chara.m_dY, right = chara.m_dRight, bottom = chara.m_dBottom;
    cEdCommand command = MakeCommand(kWarp, 0);
    cEdMove& move = NewWarp(command, 0);
    struct Case {
        const char* name;
        int setting, direction, distance;
    };
    // The distance of 12 hbl is 192 dots, the six rows from row 5 down to the floor in row 11; 40
    // hbl is 640 dots to the left, 20 columns from a character in column 8. Each case can start
    // where the last one did only because every warp is undone.
    for (const Case& c : {Case{"into the floor", 0, 7, 12}, Case{"past the left edge", 0, 2, 40},
                          Case{"from a missing target", 1, 3, 2}}) {
        const std::string name = c.name;
        CAPTURE(name);
        move.m_cTargetSpec = static_cast<uint8_t>(c.setting);
        move.m_cDirection = static_cast<uint8_t>(c.direction);
        move.m_sDistance = static_cast<int16_t>(c.distance);
        ExecWarp(chara, command);
        CHECK(chara.m_dX == x);
        CHECK(chara.m_dY == y);
        // The edges are compared as well as the position, because an undo that restored only x and
        // y would leave the body where the warp had put it. The falling speed of 3 also survives,
        // unlike after a warp that stands.
        CHECK(chara.m_dRight == right);
        CHECK(chara.m_dBottom == bottom);
        CHECK(chara.m_dVY == 3);
    }
}

TEST_CASE("ワープ to a target's centre, to a stage cell and to a screen point, which pins the drawing")
{
    cWarpStage stage;
    cCharaObject& chara = stage.Chara();
    cHero& hero = stage.m_Stage.Hero();
    cEdCommand command = MakeCommand(kWarp, 0);
    cEdMove& move = NewWarp(command, 1);
    chara.m_pTarget = &hero;
    move.m_cDirection = 6;  // up
    move.m_sDistance = 4;
    // Copy number 0 removes the per-copy part, leaving 4 hbl = 64 dots above the target's centre.
    chara.m_nCopyNo = 0;
    ExecWarp(chara, command);
    CHECK(chara.CentreX() == hero.CentreX());
    CHECK(chara.CentreY() == hero.CentreY() - 64);

    // The direction and distance set above are still in the move, but a warp to a given point does
    // not add them: the result is the cell plus the 5 dots alone.
    move.m_cTargetSpec = 2;
    move.m_cCoordKind = 1;  // stage cell (4, 2) and 5 dots right
    move.m_sTargetX = 4;
    move.m_sTargetY = 2;
    move.m_sTargetXDot = 5;
    ExecWarp(chara, command);
    // A copy has the same body size and offsets, so PlaceAtCell gives the position that the warp
    // should match, without repeating its arithmetic here.
    cCharaObject placed;
    placed = chara;
    placed.PlaceAtCell(4, 2);
    CHECK(chara.m_dX == placed.m_dX + 5);
    CHECK(chara.m_dY == placed.m_dY);
    CHECK(chara.m_bPinX == 0);

    move.m_cCoordKind = 2;  // screen (4 × 32 + 5, 4 × 32); facing left: no flip
    move.m_sTargetY = 4;
    chara.m_bRight = 0;
    move.m_bFlipX = 1;
    ExecWarp(chara, command);
    CHECK(chara.m_nScrLeft == 133);
    CHECK(chara.m_nScrTop == 128);
    CHECK(chara.m_bPinX == 1);
    CHECK(chara.m_bPinY == 1);
    CHECK(chara.m_nPinLeft == 133);
    CHECK(chara.m_nPinTop == 128);
}

TEST_CASE("ターゲットの設定: on-screen candidates first, the range and skip rules, ids, all factions and one watcher entry")
{
    // Faction 1: near one at cell 4 (off screen), a far one at cell 12 (on screen); the searching character
    // (faction 3) at cell 6; c of faction 2 with character id 5 at cell 9, on screen.
    cStageFixture stage({"P...E.......E...", "................", "################"});
    cCharaObject& nearer = stage.Chara(0);
    cCharaObject& farther = stage.Chara(1);
    cHero& hero = stage.Hero();
    // References and list pointers to characters are kept across this and the next emplace_back,
    // so g_Charas must not move its elements when it grows.
    g_Charas.emplace_back();
    cCharaObject& me = g_Charas.back();
    SetupFixtureChara(me, FixtureChara(1, 3), 90, 6, 0);
    // The search goes through the lists per faction, so a character added by hand has to be
    // entered there as well as in g_Charas.
    stage.Scene().m_FactionCharas[3].push_back(&me);
    g_Charas.emplace_back();
    cCharaObject& c = g_Charas.back();
    SetupFixtureChara(c, FixtureChara(1, 2), 91, 9, 0);
    c.m_Rec.m_cCharaId = 5;
    stage.Scene().m_FactionCharas[2].push_back(&c);
    for (cCharaObject& chara : g_Charas)
        chara.m_bPresent = 1;
    // View flags are set by hand and need not agree with the positions. Measured from cell 6, the
    // distances are 2 cells to nearer, 3 to c and 6 to farther.
    nearer.m_bInView = 0;
    farther.m_bInView = 1;
    c.m_bInView = 1;

    struct Case {
        const char* name;
        int choice, faction, all, range, byIdSwitch, id;
        const cCharaBase* expected;
    };
    // Range 0 prefers candidates on screen, 1 ignores the view and 2 accepts only those on screen.
    // Over all factions, range 1 therefore picks nearer at 2 cells, while range 0 passes it over
    // and takes c at 3 cells instead of farther at 6.
    const Case cases[] = {
        {"the hero", 0, 0, 0, 0, 0, 0, &hero},
        {"itself", 1, 0, 0, 0, 0, 0, &me},
        {"on screen preferred", 2, 1, 0, 0, 0, 0, &farther},
        {"whole range: the nearest", 2, 1, 0, 1, 0, 0, &nearer},
        {"on screen only", 2, 1, 0, 2, 0, 0, &farther},
        {"all factions: nearest of the nearest", 2, 0, 1, 1, 0, 0, &nearer},
        {"all factions on screen first", 2, 0, 1, 0, 0, 0, &c},
        {"nearest with a character id", 2, 0, 1, 1, 1, 5, &c},
        {"by id: the first in faction order", 3, 0, 1, 0, 1, 5, &c},
        {"by id: none", 3, 1, 0, 0, 1, 5, nullptr},
        {"a faction without candidates", 2, 7, 0, 0, 0, 0, nullptr},
    };
    for (const Case& k : cases) {
        const std::string name = k.name;
        CAPTURE(name);
        // The fifth parameter, 1 here, excludes the searching character from its own search; the
        // last two are the id switch and the id.
        const cEdCommand command = StageCommandsCommand(kSetTarget, {k.choice, k.faction, k.all, k.range, 1, 0, 0, 0,
                                                        k.byIdSwitch, k.id});
        cCommandInst inst;
        inst.m_pCommand = &command;
        CommandHandlerTable[kSetTarget](me, inst);
        // The target carries over from case to case, so the null expected after c shows that a
        // failed search clears the old target instead of keeping it.
        CHECK(me.m_pTarget == k.expected);
        if (k.expected)
            CHECK(ContainsId(k.expected->m_Watchers, static_cast<cCharaBase*>(&me)) == 1);
    }

    // The same target twice: one entry; a new target: the old one forgets the character.
    const cEdCommand toHero = StageCommandsCommand(kSetTarget, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0});
    ExecSetTarget(me, toHero);
    ExecSetTarget(me, toHero);
    CHECK(std::count(hero.m_Watchers.begin(), hero.m_Watchers.end(), &me) == 1);
    // Choice 1 makes the character its own target, which must also take it off the hero's watcher
    // list.
    ExecSetTarget(me, StageCommandsCommand(kSetTarget, {1, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
    CHECK(ContainsId(hero.m_Watchers, static_cast<cCharaBase*>(&me)) == 0);

    // 自分は対象外: the character itself is never its nearest candidate.
    ExecSetTarget(me, StageCommandsCommand(kSetTarget, {2, 3, 0, 1, 1, 0, 0, 0, 0, 0}));
    // The character is the only member of faction 3, so excluding it leaves no candidate. With the
    // fifth parameter at 0 it finds itself.
    CHECK(me.m_pTarget == nullptr);
    ExecSetTarget(me, StageCommandsCommand(kSetTarget, {2, 3, 0, 1, 0, 0, 0, 0, 0, 0}));
    CHECK(me.m_pTarget == &me);
    // The character is now its own target and its own watcher, so both ends of the link are
    // cleared.
    me.m_pTarget = nullptr;
    me.m_Watchers.clear();
}

TEST_CASE("every command kind has its handler and every item effect kind its effect")
{
    for (int kind = 0; kind < COMMAND_KIND_COUNT; ++kind) {
        CAPTURE(kind);
        // The bool() gives doctest a plain result, so it does not have to print function pointers.
        // The null check alone would accept an entry filled with UnknownCommandKind, hence the
        // second check.
        CHECK(bool(CommandHandlerTable[kind] != nullptr));
        CHECK(bool(CommandHandlerTable[kind] != UnknownCommandKind));
    }
    for (int kind = 0; kind < ITEM_EFFECT_KIND_COUNT; ++kind) {
        CAPTURE(kind);
        CHECK(bool(ItemEffectTable[kind] != nullptr));
    }
}
