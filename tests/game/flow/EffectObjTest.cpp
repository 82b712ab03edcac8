// Effect objects and pictures: the frames an effect shows and when it ends, frozen play, the
// stage's batch of them, placed and hit positions with their jitter, stretched drawing, and
// pictures that follow the screen or run out.
#include "game/flow/EffectObj.h"

#include "game/records/GameGlobals.h"
#include "game/stage/StageScene.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/DrawLog.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

const std::vector<std::string> kEffectObjMap = {"..........", ".P........", "##########"};

// Effect 1: 33 × 20 cells, three frames of 0.1 s (cells 0, 1, 2), giants allowed. Effect 2:
// 16 × 16, one frame, no giants. Effect 3: no frames. Their six surfaces; put back after.
class cEffects {
public:
    // The entries are filled in before BuildTables works on them. The surfaces are replaced last,
    // with the old ones put aside so that the destructor can give them back.
    cEffects()
    {
        g_Database.m_vEffects.resize(4);
        cEdEffect& e1 = g_Database.m_vEffects[1];
        e1.m_nWidth = 33;
        e1.m_nHeight = 20;
        e1.m_bAllowGiant = 1;
        e1.m_vFrames.resize(3);
        for (int i = 0; i < 3; ++i) {
            e1.m_vFrames[i].m_nFrame = i;
            // Frame times are in tenths of a second, so 1 stands for 6 frames of play.
            e1.m_vFrames[i].m_nTime = 1;
        }
        cEdEffect& e2 = g_Database.m_vEffects[2];
        e2.m_nWidth = e2.m_nHeight = 16;
        e2.m_bAllowGiant = 0;
        e2.m_vFrames.resize(1);
        e2.m_vFrames[0].m_nTime = 1;
        g_Database.m_vEffects[3].m_vFrames.clear();
        m_Data.BuildTables();
        m_Saved.Assign(g_EffectSurfaces);
        // Two surfaces belong to one effect, the plain one and then the system copy for
        // stretching. In the log, E0 and E1 are therefore effect 1, and E2 is the plain one of
        // effect 2.
        g_EffectSurfaces.assign(6, DDSURFACEDATA());
    }
    ~cEffects() { g_EffectSurfaces.Assign(m_Saved); }

private:
    cDatabaseFixture m_Data;
    cCheckedVector<DDSURFACEDATA> m_Saved;
};

HitBox Box(double left, double top, double right, double bottom)
{
    HitBox box;
    box.dLeft = left;
    box.dTop = top;
    box.dRight = right;
    box.dBottom = bottom;
    return box;
}

// The view at the stage's top-left corner.
void AtOrigin(cStageFixture& stage)
{
    stage.Scene().m_ScrollX.m_dPos = 0;
    stage.Scene().m_ScrollY.m_dPos = 0;
}

} // namespace

TEST_CASE("an effect of three 0.1 s frames shows 5, 6 and 6 frames and goes at the 18th draw")
{
    cStageFixture stage(kEffectObjMap);
    cEffects effects;
    cDrawLog log;
    stage.Scene().m_ScrollX.m_dPos = 10.5;
    stage.Scene().m_ScrollY.m_dPos = 2;
    cEffectObj effect(1, 40.9, 30, 33, 20, 0);
    CHECK(effect.m_bScaled == 0);
    std::vector<int> ends;
    // A cell lasts 6 frames, but the sixth draw already belongs to the next one: draws 1 to 5 show
    // cell 0, 6 to 11 cell 1, 12 to 17 cell 2, and the 18th reports the end.
    for (int i = 0; i < 18; ++i)
        ends.push_back(effect.Draw(&BackBuffer, 0));
    std::vector<int> expected(17, 0);
    expected.push_back(1);
    CHECK(ends == expected);
    // Eighteen draws leave 17 lines, because the one that reports the end draws nothing.
    REQUIRE(log.Lines().size() == 17);
    CHECK(log.Lines()[0] == "blt BB 30,28 33x20 <- E0 0,0 f1");  // trunc(40.9 − 10.5)
    CHECK(log.Lines()[4] == "blt BB 30,28 33x20 <- E0 0,0 f1");
    // The cell number times the width of 33 gives the left edge in the surface: 0, 33 and 66.
    CHECK(log.Lines()[5] == "blt BB 30,28 33x20 <- E0 33,0 f1");
    CHECK(log.Lines()[10] == "blt BB 30,28 33x20 <- E0 33,0 f1");
    CHECK(log.Lines()[11] == "blt BB 30,28 33x20 <- E0 66,0 f1");
    CHECK(log.Lines()[16] == "blt BB 30,28 33x20 <- E0 66,0 f1");
}

TEST_CASE("while play is held an effect keeps its cell, unless it has its pause switch")
{
    cStageFixture stage(kEffectObjMap);
    cEffects effects;
    cDrawLog log;
    AtOrigin(stage);
    cEffectObj held(1, 0, 0, 33, 20, 0), running(1, 0, 0, 33, 20, 1);
    // Five draws bring both effects to the last one of cell 0, so a single further step is enough
    // to tell them apart.
    for (int i = 0; i < 5; ++i) {
        held.Draw(&BackBuffer, 0);
        running.Draw(&BackBuffer, 0);
    }
    log.Clear();
    for (int i = 0; i < 3; ++i) {
        CHECK(held.Draw(&BackBuffer, 1) == 0);
        CHECK(running.Draw(&BackBuffer, 1) == 0);
    }
    // The two effects take turns in the log, so of its six lines the last two are the third held
    // draw of each.
    CHECK(log.Lines()[4] == "blt BB 0,0 33x20 <- E0 0,0 f1");   // held: still cell 0
    CHECK(log.Lines()[5] == "blt BB 0,0 33x20 <- E0 33,0 f1");  // running: on to cell 1
    // An entry without frames goes at its first draw, frozen or not, drawing nothing.
    log.Clear();
    // With no frames there is nothing to wait for, so the end does not depend on play going on.
    cEffectObj empty(3, 0, 0, 8, 8, 0);
    CHECK(empty.Draw(&BackBuffer, 1) == 1);
    CHECK(log.Lines().empty());
}

TEST_CASE("the stage draws its effect objects in list order as one batch and drops each that ended")
{
    cStageFixture stage(kEffectObjMap);
    cEffects effects;
    AtOrigin(stage);
    StageScene& scene = stage.Scene();
    scene.m_EffectObjs.clear();
    scene.m_EffectObjs.emplace_back(static_cast<int16_t>(2), 100, 50, 16, 16, 0);  // one frame of 0.1 s
    scene.m_EffectObjs.emplace_back(static_cast<int16_t>(1), 10, 20, 33, 20, 0);
    cDrawLog log;
    scene.DrawEffectObjects(0);
    CHECK(log.Lines() == std::vector<std::string>{"batch {", "blt BB 100,50 16x16 <- E2 0,0 f1",
                                                  "blt BB 10,20 33x20 <- E0 0,0 f1", "batch }"});
    // With the one above this makes six draws. A single frame of 0.1 s ends at the sixth, where
    // the three-frame effect moves on to cell 1. The last log therefore shows one effect only.
    for (int i = 0; i < 5; ++i) {
        log.Clear();
        scene.DrawEffectObjects(0);
    }
    CHECK(log.Lines() == std::vector<std::string>{"batch {", "blt BB 10,20 33x20 <- E0 33,0 f1", "batch }"});
    // The ended effect was taken out during the drawing, and the one behind it was still drawn in
    // the same pass.
    REQUIRE(scene.m_EffectObjs.size() == 1);
    CHECK(scene.m_EffectObjs.front().m_nEffect == 1);
}

TEST_CASE("a stretched effect reads the whole cell of the entry from the system copy")
{
    cStageFixture stage(kEffectObjMap);
    cEffects effects;
    cDrawLog log;
    AtOrigin(stage);
    // 50 % of the 33-dot entry, rounded half away from zero by the effect command: 17 × 10.
    cEffectObj half(1, 5, 6, 17, 10, 0);
    CHECK(half.m_bScaled == 1);
    // The sixth draw reaches cell 1. Its source begins at 33, the width of the entry, and not at
    // the stretched width of 17.
    for (int i = 0; i < 6; ++i)
        half.Draw(&BackBuffer, 0);
    CHECK(log.Lines()[0] == "bltex BB 5,6 17x10 <- E1 0,0 33x20 f1");
    CHECK(log.Lines()[5] == "bltex BB 5,6 17x10 <- E1 33,0 33x20 f1");
    // Only the width decides: the same width at another height is a plain copy.
    CHECK(cEffectObj(1, 0, 0, 33, 40, 0).m_bScaled == 0);
}

TEST_CASE("a hit effect sits on the centre of the overlap, jittered by two draws of the stage generator")
{
    struct Case {
        const char* name;
        int16_t effect;
        HitBox a, b;
        signed char factor;
        int width, height, scaled, spread;
        double centreX, centreY;  // before the jitter
    };
    // Half the overlap, 23 × 31 dots, is rounded up to 12 and 16, while half the effect's 33 dots
    // is cut to 16. A factor of 3 makes the effect 99 × 60 and the spread 4 × 3 = 12, but only
    // where the entry allows giants. Boxes that do not meet give an overlap of 0, so the effect is
    // centred on the stage's corner.
    const Case cases[] = {
        // Overlap (40, 10)-(63, 41): 40 + 12 − 16, 10 + 16 − 10.
        {"an ordinary hit", 1, Box(0, 0, 63, 41), Box(40, 10, 100, 100), 1, 33, 20, 0, 4, 40 + 12 - 16, 10 + 16 - 10},
        {"a factor-3 attacker", 1, Box(0, 0, 63, 41), Box(40, 10, 100, 100), 3, 99, 60, 1, 12, 40 + 12 - 49,
         10 + 16 - 30},
        {"giants not allowed keep the size", 2, Box(0, 0, 63, 41), Box(40, 10, 100, 100), 3, 16, 16, 0, 4,
         40 + 12 - 8, 10 + 16 - 8},
        {"apart: on the stage's corner", 2, Box(0, 0, 10, 10), Box(20, 20, 30, 30), 1, 16, 16, 0, 4, 0 + 0 - 8,
         0 + 0 - 8},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cStageFixture stage(kEffectObjMap);
        cEffects effects;
        stage.Scene().m_Random.Seed(2204);
        // The copy is taken after the seeding and before the hit, so it yields the same numbers
        // the effect is going to draw.
        cStageRandom expected = stage.Scene().m_Random;
        // A spread of 4 gives m = 9, and the remainder 0 to 8 less 4 lies between −4 and 4. The
        // first number is for x and the second for y, and exchanging them would move the effect.
        const int m = 2 * c.spread + 1;
        const int jitterX = expected.Next() % m - c.spread;
        const int jitterY = expected.Next() % m - c.spread;
        cEffectObj hit(c.effect, c.a, c.b, c.factor);
        CHECK(hit.m_nWidth == c.width);
        CHECK(hit.m_nHeight == c.height);
        CHECK(hit.m_bScaled == c.scaled);
        CHECK(hit.m_bPause == 0);
        CHECK(hit.m_dX == c.centreX + jitterX);
        CHECK(hit.m_dY == c.centreY + jitterY);
        // Equal states show that the hit took exactly two numbers. One more or less would change
        // what everything after it gets from the stage's generator.
        CHECK(stage.Scene().m_Random.State() == expected.State());
    }
}

TEST_CASE("pictures: a followed one keeps its first screen place, a timed one of 60 frames goes at the 61st draw")
{
    cStageFixture stage(kEffectObjMap);
    cDrawLog log;
    AtOrigin(stage);
    DDSURFACEDATA surface{};
    surface.nWidth = 50;
    surface.nHeight = 40;
    cPictureObj followed(1, 100.7, 50, 50, 40, 1, 0, 100, PICTURE_UNTIL_KEY, 0, 0, 0, 0);
    cPictureObj moving(1, 100.7, 50, 25, 20, 0, 1, 50, PICTURE_UNTIL_STAGE_END, 0, 0, 1, 7);
    CHECK(moving.m_bScaled == 1);
    // The view moves after the pictures are made and before their first draw. The followed one
    // shows at 80 and not at 100, so its place on the screen is fixed by the first draw and not by
    // the constructor.
    stage.Scene().m_ScrollX.m_dPos = 20.9;
    CHECK(followed.Draw(&BackBuffer, &surface, 0) == 0);
    CHECK(moving.Draw(&BackBuffer, &surface, 0) == 0);
    stage.Scene().m_ScrollX.m_dPos = 60;
    followed.Draw(&BackBuffer, &surface, 0);
    moving.Draw(&BackBuffer, &surface, 0);
    REQUIRE(log.Lines().size() == 4);
    // A picture cuts the position and the scroll separately, 100 − 20 = 80. Cutting the difference
    // of 79.8, as effect objects do, would give 79.
    CHECK(log.Lines()[0] == "blt BB 80,50 50x40 <- X0 0,0 f1");  // trunc(100.7) − trunc(20.9)
    CHECK(log.Lines()[1] == "bltex BB 80,50 25x20 <- X0 0,0 50x40 f1");
    CHECK(log.Lines()[2] == "blt BB 80,50 50x40 <- X0 0,0 f1");
    // The picture that does not follow is placed anew at 100 − 60 = 40, while the followed one
    // above stays at 80.
    CHECK(log.Lines()[3] == "bltex BB 40,50 25x20 <- X0 0,0 50x40 f1");

    cPictureObj timed(1, 0, 0, 50, 40, 0, 0, 100, PICTURE_TIMED, 60, 0, 0, 0);
    log.Clear();
    int draws = 0;
    // The bound of 100 stops the loop should the picture never end. The draw that returns 1 is not
    // counted and leaves no line, so both numbers are 60.
    while (timed.Draw(&BackBuffer, &surface, 0) == 0 && draws < 100)
        ++draws;
    CHECK(draws == 60);
    CHECK(log.Lines().size() == 60);
    // While play is held a timed picture waits, unless it has its pause switch.
    cPictureObj waiting(1, 0, 0, 50, 40, 0, 0, 100, PICTURE_TIMED, 1, 0, 0, 0);
    cPictureObj counting(1, 0, 0, 50, 40, 0, 0, 100, PICTURE_TIMED, 1, 1, 0, 0);
    // With only 1 frame to live, a single counted draw would let the next one end the picture.
    // Five held draws without an end therefore show that none was counted.
    for (int i = 0; i < 5; ++i)
        CHECK(waiting.Draw(&BackBuffer, &surface, 1) == 0);
    CHECK(counting.Draw(&BackBuffer, &surface, 1) == 0);
    CHECK(counting.Draw(&BackBuffer, &surface, 1) == 1);
}
