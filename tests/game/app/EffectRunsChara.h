// The character effects' runs of the effect-run tests: the stage (the hero where the sample's
// stages start him; a plain character in the screen's top-left corner, a tinted one, a giant one
// half out of its right edge), the start of the effect on each by the game's command, and the
// runs of a kind played and checked on both displays.
#pragma once

#include "tests/game/app/EffectRunsFixture.h"

namespace effect_runs {

// The kinds that count tenths of a second (the blink and the translucency); the kinds whose dots
// the displays make each their own way are FrameCompare.h's.
constexpr int kBlink = 6, kTranslucent = 14;

// The database entry of each run: entry k + 1 is run k.
inline bool LoadCharaRuns(const std::vector<EffectRun>& runs)
{
    if (!ReadProjectSettings() || !LoadEffectsAndPictures())
        return false;
    g_Database.m_vCharaEffects.assign(1, cEdCharaEffect());
    g_Database.m_vCharaEffects[0].SetDefaults();
    for (const EffectRun& run : runs) {
        cEdCharaEffect effect;
        effect.SetDefaults();
        effect.m_nKind = run.nKind;
        std::copy(run.params, run.params + kEffectParamCount, effect.m_nParams);
        g_Database.m_vCharaEffects.push_back(effect);
    }
    g_Database.m_vScrEffects.assign(1, cEdScrEffect());
    BuildDatabaseEffects();
    return true;
}

// Ground, the hero where the sample's stages start him, and the three characters the effect runs
// on (flying, so they stay where they are placed).
inline void BuildCharaStage(const EffectRun& run)
{
    cEdStage& stage = g_StageLoadBuffer;
    ResetGroundStage(stage, kStageW, kStageH);
    stage.m_vBacks.clear();
    PlaceGroundChara(stage, {0, run.hero.column, run.hero.row, 1});
    PlaceGroundChara(stage, {1, 0, 0, 1});
    PlaceGroundChara(stage, {1, 9, 6, 2, 0, 1, kTint});
    PlaceGroundChara(stage, {1, kStageW - 1, 9, 1, 0, 2});
    g_Stage.CopySettings(stage, 1);
}

// The kinds that count tenths of a second from 0 to p1; the others run their value from p2 to p3.
inline bool CharaCountsTime(int kind)
{
    return kind == kBlink || kind == kTranslucent;
}

inline RunDriver CharaDriver()
{
    RunDriver driver;
    driver.buildStage = BuildCharaStage;
    // Each character's effect runs once, forward, without a loop: it stops at its end.
    driver.start = [](int entry) {
        cEdCommand command = BenchCommand(CMD_CHARA_EFFECT);
        command.m_vParams.At(0) = entry;
        for (cCharaObject& chara : g_Charas)
            ExecCharaEffect(chara, command);
    };
    driver.on = [] {
        return std::any_of(g_Charas.begin(), g_Charas.end(),
                           [](const cCharaObject& chara) { return chara.m_CharaEffect.m_nEffect != 0; });
    };
    driver.ownWay = AddOwnWayCharas;
    driver.turnReach = [](const EffectRun&) { return 0; };
    driver.mostFrames = [](const EffectRun& run) {
        const int runTime = std::max(run.params[0], 1);
        const double distance = CharaCountsTime(run.nKind) ? runTime : std::abs(run.params[2] - run.params[1]);
        const double step = CharaCountsTime(run.nKind) ? 1.0 / 6 : distance / (runTime * 6.0);
        return MostRunFrames(run.params[0], distance, step);
    };
    // The characters' effects started together; the one that runs longest ends the run.
    driver.framesLeft = [] {
        long most = 0;
        for (const cCharaObject& chara : g_Charas) {
            if (chara.m_CharaEffect.m_nEffect == 0)
                continue;
            cCharaEffectInst inst = chara.m_CharaEffect;
            most = std::max(most, FramesToEnd([&inst] { return inst.Step() != 0; }));
        }
        return most;
    };
    driver.stepOver = [] {
        for (cCharaObject& chara : g_Charas)
            if (chara.m_CharaEffect.m_nEffect != 0)
                chara.m_CharaEffect.Step();
    };
    return driver;
}

// Whether the run's value moves at all: a ramp from a value to itself never ends.
inline bool CharaRunMoves(const EffectRun& run)
{
    return CharaCountsTime(run.nKind) || run.params[1] != run.params[2];
}

// Plays and checks every run of character effect kind `kind`.
inline void PlayCharaKind(int kind)
{
    DisplayTest t;
    GlobalsKept kept;
    CopyShippedProject(true);
    const std::vector<EffectRun> runs = RunsOfKind(CharaEffectKindTable, kind, {kHeroStart});
    REQUIRE(LoadCharaRuns(runs));
    PlayAndCheckRuns(t, runs, CharaDriver(), CharaRunMoves);
}

} // namespace effect_runs
