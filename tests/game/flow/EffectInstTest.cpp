// Character-effect and screen-effect instances: the forward and reverse prototypes, starts,
// restarts, and the frame in which a run ends.
#include "game/flow/EffectInst.h"

#include "game/records/GameGlobals.h"
#include "tests/support/DatabaseFixture.h"

#include <doctest/doctest.h>

#include <vector>

namespace {

// Parameters that are not given become 0, so nothing of an earlier entry remains. Values beyond
// kEffectParamCount are dropped.
void SetEntry(cEdKindEffect& entry, int kind, std::vector<int> params)
{
    entry.m_nKind = kind;
    for (int i = 0; i < kEffectParamCount; ++i)
        entry.m_nParams[i] = i < static_cast<int>(params.size()) ? params[i] : 0;
}

// Character effects: 1 rotation 0 → 1440 in 1 s, 2 blink, 3 translucent, 4 a ramp that stays.
void BuildCharaEffects(cDatabaseFixture& data)
{
    // The entries must be complete before BuildTables runs, because the forward and reverse
    // prototypes are worked out from them there. Entry 0 stands for no effect.
    g_Database.m_vCharaEffects.resize(5);
    SetEntry(g_Database.m_vCharaEffects[0], 0, {});
    SetEntry(g_Database.m_vCharaEffects[1], 7, {10, 0, 1440});
    SetEntry(g_Database.m_vCharaEffects[2], 6, {10, 2});
    SetEntry(g_Database.m_vCharaEffects[3], 14, {30, 9999});
    SetEntry(g_Database.m_vCharaEffects[4], 11, {10, 50, 50});
    data.BuildTables();
}

// Steps until the effect reports its end; the number of the step that did, or 0 after `limit`.
template <typename StepFn>
int StepsToEnd(StepFn step, int limit)
{
    // Counting starts at 1, so 0 is free to mean that no end came. The limit keeps a run that
    // never ends from hanging the test.
    for (int n = 1; n <= limit; ++n)
        if (step())
            return n;
    return 0;
}

} // namespace

TEST_CASE("forward and reverse character prototypes: ramps swap their ends once, clocks do not")
{
    cDatabaseFixture data;
    BuildCharaEffects(data);
    REQUIRE(g_CharaEffectInsts.size() == 5);
    REQUIRE(g_CharaEffectInstsRev.size() == 5);

    const cCharaEffectInst& forward = g_CharaEffectInsts[1];
    const cCharaEffectInst& reverse = g_CharaEffectInstsRev[1];
    CHECK(forward.m_pEntry == &g_Database.m_vCharaEffects[1]);
    CHECK(reverse.m_pEntry == &g_Database.m_CharaEffectRev[1]);
    CHECK(forward.m_nStart == 0);
    CHECK(forward.m_nEnd == 1440);
    CHECK(forward.m_dValue == 0);
    // The run time is in tenths of a second at 60 frames a second: 10 tenths are 60 steps, and
    // 1440 / 60 = 24.
    CHECK(forward.m_dStep == 24);
    // The ends are swapped in the reverse entry, and the prototype takes them from there. A second
    // swap in the prototype would bring back 0 → 1440.
    CHECK(reverse.m_nStart == 1440);
    CHECK(reverse.m_nEnd == 0);
    CHECK(reverse.m_dValue == 1440);
    // The reverse copy holds the swapped entry; the database keeps its own.
    CHECK(g_Database.m_CharaEffectRev[1].m_nParams[1] == 1440);
    CHECK(g_Database.m_CharaEffectRev[1].m_nParams[2] == 0);
    CHECK(g_Database.m_vCharaEffects[1].m_nParams[1] == 0);
    CHECK(g_Database.m_vCharaEffects[1].m_nParams[2] == 1440);

    // Blink and translucent do not run between two values but count time: from 0 to the run time
    // in tenths, at 1/6 of a tenth a frame. Their other parameters are no ends of a ramp, so the
    // reverse entry must keep them where they are.
    for (int clock : {2, 3}) {
        CAPTURE(clock);
        const cCharaEffectInst& f = g_CharaEffectInsts[clock];
        const cCharaEffectInst& r = g_CharaEffectInstsRev[clock];
        CHECK(f.m_nStart == 0);
        CHECK(f.m_nEnd == g_Database.m_vCharaEffects[clock].m_nParams[0]);
        CHECK(f.m_dStep == 1.0 / 6);
        // The reverse prototype of a clock equals the forward one, so playing it backwards takes
        // just as long.
        CHECK((r.m_nStart == f.m_nStart && r.m_nEnd == f.m_nEnd && r.m_dValue == f.m_dValue && r.m_dStep == f.m_dStep));
        CHECK(g_Database.m_CharaEffectRev[clock].m_nParams[1] == g_Database.m_vCharaEffects[clock].m_nParams[1]);
    }
    // Entry 0 (none): only the index and the entry.
    CHECK(g_CharaEffectInsts[0].m_nEffect == 0);
    CHECK(g_CharaEffectInsts[0].m_pEntry == &g_Database.m_vCharaEffects[0]);
    CHECK(g_CharaEffectInsts[0].m_dStep == 0);
}

TEST_CASE("screen prototypes: 移動 swaps its points, 分割 to レンズ their ends, 振動 and 点滅 nothing")
{
    cDatabaseFixture data;
    g_Database.m_vScrEffects.resize(5);
    SetEntry(g_Database.m_vScrEffects[0], 0, {});
    SetEntry(g_Database.m_vScrEffects[1], 1, {10, 0, 0, 640, 0});
    SetEntry(g_Database.m_vScrEffects[2], 2, {10, 4, 4});
    SetEntry(g_Database.m_vScrEffects[3], 9, {10, 0, 1440});
    SetEntry(g_Database.m_vScrEffects[4], 6, {10, 0, 640, 4, 8});
    data.BuildTables();

    // For this kind m_nWork1 and m_nWork2 start at the first point, while the step is that of a
    // clock, 1/6 a frame.
    CHECK(g_ScrEffectInsts[1].m_nWork1 == 0);
    CHECK(g_ScrEffectInsts[1].m_dStep == 1.0 / 6);
    CHECK(g_ScrEffectInstsRev[1].m_nWork1 == 640);
    CHECK(g_ScrEffectInstsRev[1].m_nWork2 == 0);
    const int32_t* moved = g_Database.m_ScrEffectRev[1].m_nParams;
    // The points (0, 0) and (640, 0) have changed places as pairs and the run time stays in front.
    // The line below checks that the database entry itself is untouched.
    CHECK(std::vector<int>(moved, moved + 5) == std::vector<int>{10, 640, 0, 0, 0});
    CHECK(g_Database.m_vScrEffects[1].m_nParams[3] == 640);

    CHECK(g_Database.m_ScrEffectRev[2].m_nParams[1] == 4);  // 振動: amplitude and count stay
    CHECK(g_ScrEffectInstsRev[2].m_dValue == 0);
    CHECK(g_ScrEffectInsts[3].m_dValue == 0);
    // This kind is a ramp like the character's rotation, with 1440 / 60 = 24 a frame.
    CHECK(g_ScrEffectInsts[3].m_dStep == 24);
    CHECK(g_ScrEffectInstsRev[3].m_dValue == 1440);
    // The run starts at 640 instead of 0, and unlike the moving kind above its start is held in
    // m_dValue and not in m_nWork1.
    CHECK(g_ScrEffectInstsRev[4].m_dValue == 640);
    CHECK(g_ScrEffectInstsRev[4].m_nWork1 == 0);
}

TEST_CASE("a start copies the prototype of its order; CopyParams keeps effect, order, loop and direction")
{
    cDatabaseFixture data;
    BuildCharaEffects(data);
    cCharaEffectInst inst;
    inst.Set(1, EFFECT_PLAY_REVERSE, 1);
    CHECK(inst.m_nEffect == 1);
    CHECK(inst.m_nOrder == EFFECT_PLAY_REVERSE);
    CHECK(inst.m_bLoop == 1);
    CHECK(inst.m_bReversed == 1);
    CHECK(inst.m_pEntry == &g_Database.m_CharaEffectRev[1]);
    CHECK(inst.m_dValue == 1440);
    // Back and forth begins with the forward prototype just as normal play does. The same instance
    // is used again, so a new start also has to clear the direction and value left by the reverse
    // one.
    for (int order : {EFFECT_PLAY_NORMAL, EFFECT_PLAY_RETURN}) {
        inst.Set(1, order, 0);
        CHECK(inst.m_bReversed == 0);
        CHECK(inst.m_dValue == 0);
    }
    // The instance still has effect 1 and the order of the loop's last start. Only the running
    // values and the entry are replaced, so a run can turn round without losing what it was told
    // to play.
    inst.CopyParams(g_CharaEffectInstsRev[2]);
    CHECK(inst.m_nEffect == 1);
    CHECK(inst.m_nOrder == EFFECT_PLAY_RETURN);
    CHECK(inst.m_pEntry == &g_Database.m_CharaEffectRev[2]);
    CHECK(inst.m_nEnd == 10);
    inst.Reset();
    CHECK(inst.m_nEffect == 0);
    CHECK(inst.m_pEntry == nullptr);
}

TEST_CASE("the step in which a run ends, with the value summed in doubles")
{
    struct Case {
        const char* name;
        int kind;
        std::vector<int> params;
        int order, loop, expected;
    };
    // A run ends when its value has passed the end, not when it reaches it. The rotation is
    // exactly at 1440 after 60 steps of 24 and so ends at the 61st. Back and forth takes 61 + 61 =
    // 122. With equal ends the step is 0 and the value never passes anything.
    const Case cases[] = {
        // 60 sums of 1/6 stay at or below 10; the 61st passes it.
        {"点滅 of 1 s: step 61", 6, {10, 2}, EFFECT_PLAY_NORMAL, 0, 61},
        // 180 sums of 1/6 already lie slightly above 30.
        {"点滅 of 3 s: step 180", 6, {30, 2}, EFFECT_PLAY_NORMAL, 0, 180},
        {"半透明 counts the same way", 14, {30, 9999}, EFFECT_PLAY_REVERSE, 0, 180},
        {"rotation forward: step 61", 7, {10, 0, 1440}, EFFECT_PLAY_NORMAL, 0, 61},
        {"rotation reversed: step 61", 7, {10, 0, 1440}, EFFECT_PLAY_REVERSE, 0, 61},
        {"back and forth reports once, after both runs", 7, {10, 0, 1440}, EFFECT_PLAY_RETURN, 0, 122},
        {"a loop never ends", 7, {10, 0, 1440}, EFFECT_PLAY_RETURN, 1, 0},
        {"start equal to end: never", 11, {10, 50, 50}, EFFECT_PLAY_NORMAL, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cDatabaseFixture data;
        g_Database.m_vCharaEffects.resize(2);
        SetEntry(g_Database.m_vCharaEffects[1], c.kind, c.params);
        data.BuildTables();
        cCharaEffectInst inst;
        inst.Set(1, c.order, c.loop);
        // The limit of 2000 lies far above the longest expected run, so a result of 0 does mean
        // that no end came.
        CHECK(StepsToEnd([&inst] { return inst.Step(); }, 2000) == c.expected);
    }
}

TEST_CASE("screen runs compare the truncated value; back and forth turns to the reverse prototype")
{
    cDatabaseFixture data;
    g_Database.m_vScrEffects.resize(2);
    SetEntry(g_Database.m_vScrEffects[1], 1, {10, 0, 0, 640, 0});
    data.BuildTables();
    // 移動 of 1 s: the 66th sum of 1/6 lies just below 11, the 67th above.
    cScrEffectInst screen;
    screen.Set(1, EFFECT_PLAY_NORMAL, 0);
    // The value is cut to a whole number before it is compared with 10, so it must reach 11, and
    // that takes 11 × 6 = 66 sums and, for the rounding, one more.
    CHECK(StepsToEnd([&screen] { return screen.Step(0, 10, screen.m_dStep); }, 2000) == 67);
    // A decreasing run ends once the truncated value falls below the end.
    screen.m_dValue = 3.5;
    CHECK(StepsToEnd([&screen] { return screen.Step(3, 0, 1.0); }, 10) == 5);

    screen.Set(1, EFFECT_PLAY_RETURN, 0);
    // Two runs of 67 steps make 134. The caller passes 0 and 10 in both directions, because this
    // kind is a clock and only its points are reversed.
    CHECK(StepsToEnd([&screen] { return screen.Step(0, 10, screen.m_dStep); }, 2000) == 134);
    CHECK(screen.m_bReversed == 1);
    CHECK(screen.m_nWork1 == 640);
    CHECK(screen.m_pEntry == &g_Database.m_ScrEffectRev[1]);
}

TEST_CASE("a damaged entry with no run time covers its whole distance in one step instead of dividing by 0")
{
    cDatabaseFixture data;
    g_Database.m_vCharaEffects.resize(3);
    SetEntry(g_Database.m_vCharaEffects[1], 7, {0, 0, 1440});
    SetEntry(g_Database.m_vCharaEffects[2], 11, {-5, 64, 32});
    g_Database.m_vScrEffects.resize(2);
    SetEntry(g_Database.m_vScrEffects[1], 13, {0, 1, 60});
    data.BuildTables();

    // With a run time of 0 or less the step is the whole distance, as in 1440 − 0.
    CHECK(g_CharaEffectInsts[1].m_dStep == 1440);
    CHECK(g_CharaEffectInstsRev[1].m_dStep == 1440);
    // The step is a distance without a sign: 64 → 32 gives 32. Whether it is added or taken away
    // follows from which end is larger.
    CHECK(g_CharaEffectInsts[2].m_dStep == 32);
    CHECK(g_ScrEffectInsts[1].m_dStep == 59);
    cCharaEffectInst chara;
    chara.Set(1, EFFECT_PLAY_NORMAL, 0);
    CHECK(StepsToEnd([&chara] { return chara.Step(); }, 10) == 2);  // at the end, then past it
    cScrEffectInst screen;
    screen.Set(1, EFFECT_PLAY_REVERSE, 0);
    // The first step goes from 60 to 60 − 59 = 1, exactly the end, and the second passes it.
    CHECK(StepsToEnd([&screen] { return screen.Step(60, 1, screen.m_dStep); }, 10) == 2);
}
