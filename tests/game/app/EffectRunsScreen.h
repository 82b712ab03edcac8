// The screen effects' runs of the effect-run tests: the stage under the effect (the hero, other
// characters and items spread over the screen), the start of the effect by the game's command,
// and the runs of a kind played and checked on both displays.
#pragma once

#include "tests/game/app/EffectRunsFixture.h"

namespace effect_runs {

// The screen's rotation, which the displays turn each their own way.
constexpr int kScreenRotate = 9;

// The kinds that count tenths of a second from 0 to p1 (move, shakes, blink); the others run
// their value from p2 to p3.
inline bool ScreenCountsTime(int kind)
{
    return kind == 1 || kind == 2 || kind == 3 || kind == 8;
}

// The kinds centred on the hero.
inline bool OnHero(int kind)
{
    return kind == 10 || kind == 11 || kind == 12;
}

// The database entry of each run: entry k + 1 is run k.
inline bool LoadScreenRuns(const std::vector<EffectRun>& runs)
{
    if (!ReadProjectSettings() || !LoadEffectsAndPictures())
        return false;
    g_Database.m_vScrEffects.assign(1, cEdScrEffect());
    for (const EffectRun& run : runs) {
        cEdScrEffect effect;
        effect.m_nKind = run.nKind;
        std::copy(run.params, run.params + kEffectParamCount, effect.m_nParams);
        g_Database.m_vScrEffects.push_back(effect);
    }
    FillReverseEffectLists(g_Database);
    BuildCharaEffectInsts(g_CharaEffectInsts, g_CharaEffectInstsRev);
    BuildScrEffectInsts(g_ScrEffectInsts, g_ScrEffectInstsRev);
    return true;
}

// Ground, the hero at his cell (on a block of his own above the ground), and characters and items
// spread over the screen for the effect to move, cut and mix.
inline void BuildScreenStage(const EffectRun& run)
{
    cEdStage& stage = g_StageLoadBuffer;
    ResetGroundStage(stage, kStageW, kStageH);
    stage.m_vBacks.clear();
    PlaceGroundChara(stage, {0, run.hero.column, run.hero.row, 1});
    if (run.hero.row < kStageH - 3) {
        cEdBlock block;
        block.m_sGraphic = 1;
        block.m_cBlockType = 1;
        block.m_cInvalidForce = 255;
        block.m_sPosX = int16_t(run.hero.column);
        block.m_sPosY = int16_t(run.hero.row + 1);
        stage.m_vBlockLayer.push_back(block);
    }
    for (int k = 0; k < 12; ++k)
        PlaceGroundChara(stage, {1, 3 + (k * 7) % 17, 1 + (k * 5) % 11, 1 + k % 2, 0, 1 + k % 3 / 2});
    for (int column = 4; column < kStageW; column += 5) {
        cEdItem item;
        item.m_sGraphic = int16_t(1 + column % 2);
        item.m_sPosX = int16_t(column);
        item.m_sPosY = int16_t(kStageH - 3);
        stage.m_vItemLayer.push_back(item);
    }
    g_Stage.CopySettings(stage, 1);
}

// The value a run steps (tenths for the kinds that count time), from where to where.
struct Ramp {
    int start, end;
};
inline Ramp RampOf(int kind, const int32_t* p)
{
    return ScreenCountsTime(kind) ? Ramp{0, p[0]} : Ramp{p[1], p[2]};
}

// One frame's step of the effect's value, as its handler steps it; 1 when the run ends.
inline int StepScreenValue(cScrEffectInst& inst)
{
    const Ramp ramp = RampOf(inst.m_pEntry->m_nKind, inst.m_pEntry->m_nParams);
    return inst.Step(ramp.start, ramp.end, inst.m_dStep);
}

inline RunDriver ScreenDriver()
{
    RunDriver driver;
    driver.buildStage = BuildScreenStage;
    driver.start = [](int entry) {
        cEdCommand command = BenchCommand(CMD_SCR_EFFECT);
        command.m_vParams.At(0) = entry;
        ExecScreenEffect(Player[0], command);
    };
    driver.on = [] { return g_pStageScene->m_ScrEffect.m_nEffect != 0; };
    driver.ownWay = [](std::vector<Area>&) {};
    // The device turns the screen's copy as a quad and samples it; the memory display turns it dot
    // by dot: a dot may land two dots away.
    driver.turnReach = [](const EffectRun& run) { return run.nKind == kScreenRotate ? 2 : 0; };
    driver.mostFrames = [](const EffectRun& run) {
        const Ramp ramp = RampOf(run.nKind, run.params);
        const double distance = std::abs(ramp.end - ramp.start);
        const double step = ScreenCountsTime(run.nKind) ? 1.0 / 6 : distance / (std::max(run.params[0], 1) * 6.0);
        return MostRunFrames(run.params[0], distance, step);
    };
    driver.framesLeft = [] {
        cScrEffectInst inst = g_pStageScene->m_ScrEffect;
        return FramesToEnd([&inst] { return StepScreenValue(inst) != 0; });
    };
    driver.stepOver = [] { StepScreenValue(g_pStageScene->m_ScrEffect); };
    return driver;
}

// Whether the run's value moves at all: a ramp from a value to itself never ends.
inline bool ScreenRunMoves(const EffectRun& run)
{
    return ScreenCountsTime(run.nKind) || run.params[1] != run.params[2];
}

// Plays and checks every run of screen effect kind `kind`, the kinds centred on the hero with him at
// the sample's start and in the corner.
inline void PlayScreenKind(int kind)
{
    DisplayTest t;
    GlobalsKept kept;
    CopyShippedProject(true);
    std::vector<Cell> cells = {kHeroStart};
    if (OnHero(kind))
        cells.push_back(kHeroCorner);
    const std::vector<EffectRun> runs = RunsOfKind(ScrEffectKindTable, kind, cells);
    REQUIRE(LoadScreenRuns(runs));
    PlayAndCheckRuns(t, runs, ScreenDriver(), ScreenRunMoves);
}

} // namespace effect_runs
