// A hand-built stage stepped headless: flows, gravity, landing and automatic scrolling run pass
// by pass and every frame is drawn through the recording sink; the same seed gives the same
// draw log, line for line. A hero whose flows walk and jump on key conditions crosses a pit from
// injected keys, the same way in every run.
#include "game/flow/FlowEngine.h"
#include "game/flow/MoveCommands.h"
#include "game/records/GameGlobals.h"
#include "game/stage/DrawSink.h"
#include "game/stage/StageBlocks.h"
#include "game/stage/StageRandom.h"
#include "game/stage/StageTiming.h"
#include "tests/support/FlowFixture.h"
#include "tests/game/stage/LoadedStageFixture.h"
#include "tests/support/DrawLog.h"
#include "tests/support/GameTestHooks.h"
#include "tests/support/StageBuilder.h"
#include "records/EdKeyCond.h"
#include "records/EdMove.h"
#include "records/FlowNames.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<std::string> Map()
{
    std::vector<std::string> rows(15, std::string(40, '.'));
    rows[3][2] = 'P';
    rows[12] = std::string(40, '#');
    rows[14] = std::string(40, '#');
    rows[11][20] = '#';
    rows[10][30] = 'x';
    return rows;
}

// The walking command of the test: a speed to the right that the stage's generator varies.
void Walk(cCharaBase& chara, cCommandInst&)
{
    chara.m_dVX = 1 + (g_pStageScene->m_Random.Next() % 3) * 0.25;
}

void Pass(cHero& hero)
{
    hero.ClearContactFlags();
    hero.SavePrevPos();
    hero.StartFlowsByTrigger(TRIGGER_ALWAYS);
    for (cFlowInst& flow : hero.m_Flows)
        if (flow.m_bRunning && AdvanceFlow(flow, hero))
            EndFlow(flow, hero);
    hero.ReleasePendingSwitches();
    hero.ApplyGravity();
    hero.MoveX(2);
    hero.MoveY(2);
    if (hero.m_dVY > 0 && IsBlockActive(GridBlock(hero.m_nCellLeft, hero.m_nCellBottom), hero.m_nForce))
        hero.LandOnBlock();
    g_pStageScene->m_ScrollX.Step();
}

void Draw(const cHero& hero)
{
    const ScrollState& h = g_pStageScene->m_ScrollX;
    const ScrollState& v = g_pStageScene->m_ScrollY;
    const int sx = static_cast<int>(h.m_dPos), sy = static_cast<int>(v.m_dPos);
    DrawSink().BeginBatch();
    for (int row = sy >> 5; row <= (sy + 479) >> 5; ++row)
        for (int column = sx >> 5; column <= (sx + 639) >> 5; ++column)
            DrawCell(GridBlock(column, row), &BackBuffer, column * 32 - sx, row * 32 - sy);
    DrawSink().FillRect(&BackBuffer, hero.m_nScrLeft, hero.m_nScrTop, hero.m_nGraphW, hero.m_nGraphH, 15);
    DrawSink().EndBatch();
}

std::vector<std::string> Play(uint32_t seed, int frames)
{
    cStageFixture stage(Map(), 2);
    cRecordingHandlers recording({});
    const CommandHandler saved = CommandHandlerTable[2];
    CommandHandlerTable[2] = Walk;
    cHero& hero = stage.Hero();
    GiveFlows(hero, {MakeFlow(TRIGGER_ALWAYS, {MakeCommand(2, 1)})});
    stage.Scene().m_Random.Seed(seed);
    stage.Scene().m_ScrollX.SetSpeed(1, 10);
    cDrawLog log;
    for (int frame = 0; frame < frames; ++frame) {
        hero.ClearFlowFrameFlags();
        for (int pass = 0; pass < g_StageLoadBuffer.m_nHitDivision; ++pass)
            Pass(hero);
        hero.UpdateScreenRect();
        Draw(hero);
    }
    CommandHandlerTable[2] = saved;
    return log.Lines();
}


// Ground on row 4 with a pit of one cell at column 5 down to the stage's bottom; the hero starts
// on column 1.
const std::vector<std::string> kPitMap = {
    "....................", "....................", "....................", ".P..................",
    "#####.##############", "#####.##############"};

// One update pass as the stage runs it for the hero, with a plain landing on the block under
// the body's centre (the stage's own block collision is not needed for flat ground).
void HeroPass(cHero& hero, int pass)
{
    g_pStageScene->m_nPass = pass;
    hero.SavePrevPos();
    hero.SavePrevFootBlock();
    hero.SavePrevFacing();
    hero.ClearContactFlags();
    hero.StartFlowsByTrigger(TRIGGER_ALWAYS);
    hero.UpdateFlows(0);
    hero.ApplyGravity();
    hero.StepX();
    hero.StepY();
    const int column = (static_cast<int>(hero.m_dX) + (hero.m_nWidth >> 1)) >> 5;
    if (hero.m_dVY > 0 && IsBlockActive(GridBlock(column, static_cast<int>(hero.m_dBottom) >> 5), hero.m_nForce))
        hero.LandOnBlock();
    cEdBlock& below = GridBlock(column, (static_cast<int>(hero.m_dBottom) + 1) >> 5);
    hero.m_pGroundBlock = IsBlockActive(below, hero.m_nForce) ? &below : nullptr;
}

// Plays `frames` frames with the keys of `keys(frame)` and gives the hero's position after each.
template <typename Keys>
std::vector<std::pair<double, double>> PlayHero(int frames, Keys keys)
{
    cStageFixture stage(kPitMap);
    cEdStage& settings = g_StageLoadBuffer;
    settings.m_nHeroWalkBlockW = 20, settings.m_nHeroWalkBlockH = 28, settings.m_nHeroWalkBlockPos = 1;
    cEdChara entry = WalkingHero();
    cHero& hero = stage.Hero();
    hero.SetupFromPlacement(1, entry, 0, 0);
    hero.PlaceAtCell(1, 3);
    g_Input.At(0).ResetHistory();
    std::vector<std::pair<double, double>> positions;
    for (int frame = 0; frame < frames; ++frame) {
        const std::pair<uint16_t, uint16_t> pressed = keys(frame);
        SetPlayerInput(0, pressed.first, pressed.second);
        hero.ClearFlowFrameFlags();
        for (int pass = 1; pass <= PassCount(); ++pass)
            HeroPass(hero, pass);
        positions.emplace_back(hero.m_dX, hero.m_dY);
    }
    g_Input.At(0).ResetHistory();
    return positions;
}

// Grid cell of the body's centre (column, row), counted from the stage's first cell.
std::pair<int, int> StageCell(const std::pair<double, double>& position)
{
    const int margin = ScrollState::kMarginCells * 32;
    return {(static_cast<int>(position.first) + 10 - margin) >> 5, (static_cast<int>(position.second) + 17 - margin) >> 5};
}

} // namespace

TEST_CASE("the stage's generator is the one of the run: x = x * 214013 + 2531011, 15 bits")
{
    cStageRandom random;
    random.Seed(1);
    CHECK(random.Next() == 41);
    CHECK(random.Next() == 18467);
    CHECK(random.Next() == 6334);
    CHECK(random.Next() == 26500);
}

TEST_CASE("a headless stage gives the same draw log in every run with the same seed")
{
    const std::vector<std::string> first = Play(7, 90);
    const std::vector<std::string> second = Play(7, 90);
    REQUIRE(!first.empty());
    CHECK(first == second);
    CHECK(std::count(first.begin(), first.end(), "batch {") == 90);
    CHECK(Play(8, 90) != first);

    // First frame: the view has scrolled one dot (two passes of 0.5), and the first cell drawn is
    // the lone block at stage cell (20, 11), at the right edge of the view.
    CHECK(first[1] == "blt BB 639,352 32x32 <- S2 0,32 f1");
    // The hero fell from row 3, landed on the ground of row 12 (its top at screen row 352) and
    // walked right faster than the view scrolls.
    std::vector<std::string> fills;
    std::copy_if(first.begin(), first.end(), std::back_inserter(fills),
                 [](const std::string& line) { return line.rfind("fill BB", 0) == 0; });
    REQUIRE(fills.size() == 90);
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    REQUIRE(std::sscanf(fills.front().c_str(), "fill BB %d,%d", &x0, &y0) == 2);
    REQUIRE(std::sscanf(fills.back().c_str(), "fill BB %d,%d", &x1, &y1) == 2);
    CHECK(y0 < 352);
    CHECK(y1 == 352);
    CHECK(x1 > x0);
}

TEST_CASE("a hero walks right and jumps over a pit from injected keys, the same way in every run")
{
    // → for 100 frames at 2 dots a frame; button 1 held from frame 46 to 69: the jump leaves from
    // column 4 and lands on column 6, beyond the pit, and the hero stops on column 7.
    const auto script = [](int frame) {
        const uint16_t buttons = frame >= 46 && frame < 70 ? 1 : 0;
        return std::make_pair(static_cast<uint16_t>(frame < 100 ? kDirRight : 0), buttons);
    };
    const auto first = PlayHero(130, script);
    const auto second = PlayHero(130, script);
    CHECK(first == second);
    CHECK(StageCell(first[45]) == std::make_pair(4, 3));
    CHECK(first[60].second < first[45].second - 32);  // in the air over the pit
    CHECK(StageCell(first[80]) == std::make_pair(6, 3));
    CHECK(StageCell(first.back()) == std::make_pair(7, 3));
    CHECK(first.back().first == first[110].first);  // standing once → is up and the walk has ended

    // Without the jump the hero walks into the pit and drops below the ground.
    const auto fallen = PlayHero(130, [](int frame) {
        return std::make_pair(static_cast<uint16_t>(frame < 100 ? kDirRight : 0), static_cast<uint16_t>(0));
    });
    CHECK(fallen[68].second > first[45].second + 32);
}
