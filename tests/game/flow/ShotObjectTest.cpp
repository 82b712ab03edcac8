// Shot objects: distance and lifetime in passes, the short distance covered in one frame, the
// acceleration split, stage edges, the block test of narrow and wide shots, drawing and the
// stage's shot pass.
#include "game/flow/ShotObject.h"
#include "game/flow/SpawnInfo.h"
#include "game/records/GameGlobals.h"
#include "game/stage/StageBlocks.h"
#include "tests/support/DrawLog.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Takes shot objects through set-up, single updates and whole stage passes, and checks their
// position, counters and removal. A test fills a cEdShot and a cSpawnInfo and gives both to
// SetupFromShooter with the hero as shooter. It then calls the shot's own methods, or copies it
// into the stage with AddShotToStage and steps it with RunShotPass. The second fixture argument is
// k, the passes per frame, which divides speeds and multiplies times. Hit box sizes and blocks
// live in shared globals and must be set before the call that reads them. Grid coordinates include
// ten cells of padding, so ground row 9 starts at (9 + 10) × 32 = 608.
std::vector<std::string> ShotObjectMap()
{
    std::vector<std::string> rows(10, std::string(20, '.'));
    rows[5][0] = 'P';
    rows[9] = std::string(20, '#');
    return rows;
}

// A shot record flying straight.
cEdShot Record()
{
    cEdShot rec;
    rec.m_sGraphic = 31;
    rec.m_sSpeed = 20;
    return rec;
}

// Velocity and speed are in dots per frame; set-up turns them into dots per pass. The default
// point (480, 480) is grid cell (15, 15), which is stage cell (5, 5): open air, so a short flight
// from it meets no block.
cSpawnInfo Spawn(double vx, double vy, double speed, int x = 480, int y = 480)
{
    cSpawnInfo spawn;
    spawn.m_dVX = vx;
    spawn.m_dVY = vy;
    spawn.m_dSpeed = speed;
    spawn.m_nX = x;
    spawn.m_nY = y;
    return spawn;
}

// Updates until the shot asks to be removed; the number of the call that did (0: never within
// the limit).
int RemovedOnUpdate(cShotObject& shot, int limit)
{
    // Counts from 1 so that 0 stays free to mean "never". The shot is used up by this, so each
    // measurement needs a freshly set up one.
    for (int n = 1; n <= limit; ++n)
        if (shot.Update())
            return n;
    return 0;
}

} // namespace

TEST_CASE("Distance: passes of travel, the short distance split by |vx| and |vy|, and no direction at all")
{
    struct Case {
        const char* name;
        int level, hbl, giant;
        double vx, vy, speed;
        int passes;
        double ownX, ownY;   // per pass
    };
    // The shot's own width comes off the distance first. For 4 hbl that is 64 - 16 = 48 dots, at 2
    // a pass 24 passes. For 2 hbl it is 16 dots, less than the 20 of one frame, so they are spread
    // over the 2 passes of that frame: 8 a pass, shared as 12/28 and 16/28. The shares are of |vx|
    // + |vy|, not of the vector's length.
    const Case cases[] = {
        {"1 hbl at width 16: B = 0, trunc(D0) passes", 2, 1, 1, 2, 0, 2, 2, 1, 0},
        {"4 hbl at 2 dots a frame", 1, 4, 1, 2, 0, 2, 24, 2, 0},
        {"2 hbl in less than a frame: covered in one frame, split 3 : 4", 2, 2, 1, 12, 16, 20, 2, 8.0 * 12 / 28,
         8.0 * 16 / 28},
        {"a spawn without a direction does not move", 2, 2, 1, 0, 0, 20, 2, 0, 0},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cStageFixture stage(ShotObjectMap(), c.level);
        cEdShot rec = Record();
        rec.m_bRange = 1;
        rec.m_cGiant = static_cast<uint8_t>(c.giant);
        cSpawnInfo spawn = Spawn(c.vx, c.vy, c.speed);
        spawn.m_nDistance = c.hbl;
        cShotObject shot;
        shot.SetupFromShooter(3, stage.Hero(), 11, rec, spawn);
        CHECK(shot.m_nDistanceLeft == c.passes);
        CHECK(shot.m_dOwnVX == doctest::Approx(c.ownX));
        CHECK(shot.m_dOwnVY == doctest::Approx(c.ownY));
        // The update that finds the count already used up is the one that asks for removal, so 24
        // passes of travel end on call 25.
        CHECK(RemovedOnUpdate(shot, 100) == c.passes + 1);
    }
}

TEST_CASE("Set-up: giant 0 repaired, facing from the spawn velocity, hit box from the shooter's side")
{
    cStageFixture stage(ShotObjectMap(), 1);
    g_StageLoadBuffer.m_nHeroShotCharaW = 8;
    g_StageLoadBuffer.m_nHeroShotCharaH = 6;
    cEdShot rec = Record();
    rec.m_cGiant = 0;
    rec.m_cFaction = 5;
    stage.Hero().m_bRight = 1;
    cShotObject shot;
    shot.SetupFromShooter(3, stage.Hero(), 11, rec, Spawn(0, 1, 1));
    // The repair is written back into the caller's record, so set-up needs a record it can modify
    // and the same record can be reused below with giant already 1.
    CHECK(rec.m_cGiant == 1);
    CHECK(shot.m_bRight == 1);           // vx 0: the shooter's facing
    CHECK(shot.m_nForce == 0);           // "使用者と同じ"
    CHECK(shot.m_nShooterId == stage.Hero().m_nId);
    // The hit box is centred in the 16-dot shot: (16 - 8) / 2 = 4 across and (16 - 6) / 2 = 5
    // down. The left edge is then 480 + 4 = 484, and the bottom, which is inclusive, 480 + 5 + 6 -
    // 1 = 490.
    CHECK(shot.m_Hit.nOffX == 4);
    CHECK(shot.m_Hit.nOffY == 5);
    CHECK(shot.m_Hit.dLeft == 484);
    CHECK(shot.m_Hit.dBottom == 490);
    // With this switch off the shot takes the record's faction, 5, which the first shot ignored in
    // favour of the shooter's 0. Giant 2 doubles both the graphic and the hit box, so the vertical
    // offset becomes (32 - 12) / 2 = 10.
    rec.m_bSameFaction = 0;
    rec.m_cGiant = 2;
    cShotObject big;
    big.SetupFromShooter(4, stage.Hero(), 11, rec, Spawn(-1, 0, 1));
    CHECK(big.m_bRight == 0);
    CHECK(big.m_nForce == 5);
    CHECK(big.m_nWidth == 32);
    CHECK(big.m_Hit.nWidth == 16);
    CHECK(big.m_Hit.nOffY == 10);
    CHECK(big.m_dY == 480);              // placed after the scaling
}

TEST_CASE("Lifetime: 1/10 s at k = 2 is 12 passes, removed on the 13th update; the end of the distance may stop")
{
    cStageFixture stage(ShotObjectMap(), 2);
    cEdShot rec = Record();
    rec.m_bLifetime = 1;
    cSpawnInfo spawn = Spawn(2, 0, 2);
    spawn.m_nLifetime = 1;
    cShotObject shot;
    shot.SetupFromShooter(3, stage.Hero(), 11, rec, spawn);
    // A tenth of a second is 6 frames, and 6 frames × 2 passes give 12.
    CHECK(shot.m_nLifetimeLeft == 12);
    CHECK(RemovedOnUpdate(shot, 100) == 13);

    cEdShot keep = Record();
    keep.m_bRange = 1;
    keep.m_bKeepAtEnd = 1;
    keep.m_cTrajectory = 8;
    cSpawnInfo distant = Spawn(2, 0, 2);
    distant.m_nDistance = 1;
    cShotObject stopping;
    stopping.SetupFromShooter(3, stage.Hero(), 11, keep, distant);
    // The distance runs out after 2 passes, as in the first distance case, yet the shot stays for
    // all 50 updates. Reaching the end clears both the own and the effective velocity and resets
    // the trajectory from 8 to 0 in the shot's record, so nothing sets it moving again.
    CHECK(RemovedOnUpdate(stopping, 50) == 0);
    CHECK(stopping.m_dOwnVX == 0);
    CHECK(stopping.m_dVX == 0);
    CHECK(stopping.m_Shot.m_cTrajectory == 0);
}

TEST_CASE("Acceleration: split along the velocity per frame, added to the own velocity each pass")
{
    cStageFixture stage(ShotObjectMap(), 2);
    struct Case {
        double vx, vy, ax, ay;
    };
    // Magnitude 10 × 0.1 / 2 = 0.5 per pass; per frame 0.5 / 2 / 60.
    const double a = 0.5 / 2 / 60;
    // The share on each axis keeps the sign of the velocity: (-3, 4) has length 5, giving -3/5 and
    // 4/5 of a. A shot at rest has no direction to split along and gets 0 on both axes instead of
    // a division by zero.
    const Case cases[] = {{0, 0, 0, 0}, {0, -3, 0, -a}, {4, 0, a, 0}, {-3, 4, -0.6 * a, 0.8 * a}};
    for (const Case& c : cases) {
        CAPTURE(c.vx);
        CAPTURE(c.vy);
        cEdShot rec = Record();
        rec.m_bAccel = 1;
        rec.m_sAccel = 10;
        cShotObject shot;
        shot.SetupFromShooter(3, stage.Hero(), 11, rec, Spawn(c.vx, c.vy, 5));
        CHECK(shot.m_dAX == doctest::Approx(c.ax));
        CHECK(shot.m_dAY == doctest::Approx(c.ay));
        shot.Update();
        // The spawn velocity is halved for the 2 passes of a frame, then one update adds one step:
        // for vx 4 that is 2 + a.
        CHECK(shot.m_dOwnVX == doctest::Approx(c.vx / 2 + c.ax));
    }
}

TEST_CASE("Stage edges hold a shot; the block test of narrow, wide, piercing and 透明 shots")
{
    cStageFixture stage(ShotObjectMap(), 1);
    g_StageLoadBuffer.m_nHeroShotCharaW = g_StageLoadBuffer.m_nHeroShotCharaH = 16;
    const ScrollState& h = stage.Scene().m_ScrollX;
    cShotObject shot;
    // Set-up takes a record it may write to, which a plain temporary cannot bind to. Dereferencing
    // the unique_ptr gives one that lives until the end of this statement. The spawn x of -5 is
    // already pulled back to 0 during set-up.
    shot.SetupFromShooter(3, stage.Hero(), 11, *std::make_unique<cEdShot>(Record()), Spawn(-2, 0, 2, -5, 480));
    CHECK(shot.m_dX == 0);
    shot.m_dX = h.m_nPaddedSize - 10;
    // Code 3 is the right edge. The check also moves the hit box along with the shot, so its
    // inclusive right side lands on the last dot of the padded grid, and a later StepX towards the
    // edge cannot pass it.
    CHECK(shot.CheckStageEdgeX() == 3);
    CHECK(shot.m_dX == h.m_nPaddedSize - 16);
    CHECK(shot.m_Hit.dRight == h.m_nPaddedSize - 1);
    shot.m_dVX = 3;
    shot.StepX();
    CHECK(shot.m_dX == h.m_nPaddedSize - 16);

    const cEdBlock solid = GridBlock(10, 19);
    // Both blocks are copies, since the loop overwrites cells of the same grid. Cell (10, 19) lies
    // in the ground row and (10, 10) is the open top-left cell of the stage.
    const cEdBlock empty = GridBlock(10, 10);
    // A shot 20 dots into column 12, row 12: a 48-dot one tests x offsets 0, 32 and 47 (columns
    // 12, 13, 14), a 16-dot one its corners (columns 12 and 13).
    struct Case {
        const char* name;
        int giant, column;
        int pierce, transparent;
        int hits;
    };
    const Case cases[] = {
        {"48 dots, offset 0", 3, 12, 0, 0, 1},  {"48 dots, offset 32", 3, 13, 0, 0, 1},
        {"48 dots, offset 47", 3, 14, 0, 0, 1}, {"48 dots, past the distant edge", 3, 15, 0, 0, 0},
        {"16 dots, its corner cell", 1, 12, 0, 0, 1}, {"16 dots, its distant corner", 1, 13, 0, 0, 1},
        {"16 dots, past its distant edge", 1, 14, 0, 0, 0},
        {"ブロックを貫通", 3, 12, 1, 0, 0},          {"透明 still hits", 1, 12, 0, 1, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        GridBlock(c.column, 12) = solid;
        cEdShot rec = Record();
        rec.m_cGiant = static_cast<uint8_t>(c.giant);
        rec.m_bPierceBlocks = static_cast<uint8_t>(c.pierce);
        rec.m_bTransparent = static_cast<uint8_t>(c.transparent);
        cShotObject wide;
        // The left side is at x 404. The wide shot therefore tests 404, 436 and 451, in columns
        // 12, 13 and 14, while column 15 starts at 480. The 16-dot shot ends at 419, in column 13.
        wide.SetupFromShooter(3, stage.Hero(), 11, rec, Spawn(1, 0, 1, 12 * 32 + 20, 12 * 32));
        REQUIRE(wide.m_dX == 12 * 32 + 20);
        REQUIRE(wide.m_dY == 12 * 32);
        CHECK(wide.HitsBlock() == c.hits);
        // Emptied again so that the next case meets only its own solid cell.
        GridBlock(c.column, 12) = empty;
    }
}

namespace {

// The lines of a drawn frame that blit from the shot sheet or its mirrored twin.
std::vector<std::string> ShotSheetLines(const cDrawLog& log)
{
    // The spaces in the patterns keep a longer name such as S200 from matching.
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines())
        if (line.find(" <- S20 ") != std::string::npos || line.find(" <- S21 ") != std::string::npos)
            lines.push_back(line);
    return lines;
}

} // namespace

TEST_CASE("Drawing: where the shot pass left it, from the shot sheet for the facing, stretched when giant; 透明 "
          "draws nothing")
{
    cStageFixture stage(ShotObjectMap(), 1);
    StageScene& scene = stage.Scene();
    cDrawLog log;
    struct Case {
        const char* name;
        double vx;
        int giant, transparent;
        std::vector<std::string> lines;
    };
    // Fired at (480, 480) with the view at (320, 320), then moved (±2, 1) by one pass.
    const Case cases[] = {
        {"facing left", -2, 1, 0, {"blt BB 158,161 16x16 <- S20 32,16 f1"}},
        {"facing right: the mirrored sheet", 2, 1, 0, {"blt BB 162,161 16x16 <- S21 32,16 f1"}},
        {"giant 2", 2, 2, 0, {"bltex BB 162,161 32x32 <- S21 32,16 16x16 f1"}},
        {"透明", 2, 1, 1, {}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cEdShot rec = Record();
        rec.m_cGiant = static_cast<uint8_t>(c.giant);
        rec.m_bTransparent = static_cast<uint8_t>(c.transparent);
        rec.m_bPierceBlocks = 1;
        cShotObject fired;
        fired.SetupFromShooter(3, stage.Hero(), 11, rec, Spawn(c.vx, 1, 2, 480, 480));
        // The stage keeps its own copy, and the returned reference is to that one; the local shot
        // does not move with the passes.
        cShotObject& shot = AddShotToStage(fired);
        RunShotPass(2);
        log.Clear();
        scene.Draw(1, 1, 0, 0);
        CHECK(ShotSheetLines(log) == c.lines);
        // The cases share one stage, so a shot left behind would be drawn in the next case too.
        EraseShotFromStage(shot);
    }
}

TEST_CASE("The shot pass: finished shots leave the stage and their faction list; vanish rules on pass 1 only")
{
    cStageFixture stage(ShotObjectMap(), 1);
    StageScene& scene = stage.Scene();
    cEdShot rec = Record();
    rec.m_bLifetime = 1;
    rec.m_bPierceBlocks = 1;
    cSpawnInfo spawn = Spawn(2, 0, 2);
    spawn.m_nLifetime = 1;   // 6 passes
    cShotObject shot;
    shot.SetupFromShooter(3, stage.Hero(), 11, rec, spawn);
    cShotObject& added = AddShotToStage(shot);
    CHECK(scene.m_FactionShots[0].front() == &added);
    for (int pass = 1; pass <= 6; ++pass)
        RunShotPass(pass);
    REQUIRE(scene.m_Shots.size() == 1);
    // Six passes at 2 dots each. The lifetime is then used up but the shot is still on the stage;
    // the seventh pass removes it, after which this reference must not be read.
    CHECK(added.m_dX == 480 + 12);
    RunShotPass(1);
    CHECK(scene.m_Shots.empty());
    CHECK(scene.m_FactionShots[0].empty());

    // Beyond the hero shots' vanish rule (left margin 0): kept on pass 2, removed on pass 1.
    g_StageLoadBuffer.m_VanishRules[3].m_bLeft = 1;
    g_StageLoadBuffer.m_VanishRules[3].m_nLeft = 0;
    cEdShot distant = Record();
    distant.m_bPierceBlocks = 1;
    cShotObject left;
    // At x 100 the shot is left of the view, which starts at 320, so the rule with margin 0
    // applies as soon as a pass checks it.
    left.SetupFromShooter(3, stage.Hero(), 11, distant, Spawn(-1, 0, 1, 100, 480));
    AddShotToStage(left);
    RunShotPass(2);
    CHECK(scene.m_Shots.size() == 1);
    RunShotPass(1);
    CHECK(scene.m_Shots.empty());
    g_StageLoadBuffer.m_VanishRules[3].m_bLeft = 0;

    // A shot that does not pierce goes at the first solid block.
    cShotObject falling;
    falling.SetupFromShooter(3, stage.Hero(), 11, *std::make_unique<cEdShot>(Record()), Spawn(0, 6, 6, 480, 570));
    AddShotToStage(falling);
    int passes = 0;
    // The cap of 20 ends the loop even if the shot is never removed. The block test follows the
    // move within a pass: after three passes the bottom is at 588 + 15 = 603, clear of the ground,
    // and the fourth brings it to 609.
    while (!scene.m_Shots.empty() && passes < 20) {
        ++passes;
        RunShotPass(2);
    }
    CHECK(scene.m_Shots.empty());
    CHECK(passes == 4);   // from 570 at 6 a pass; the ground row starts at 608, which 594 + 15 reaches
}
