// Shot trajectories: when the aiming rules aim, the homing window and its end, negative speeds,
// the nearest character of a faction, the wave with its start angle and its speed 0, the fall.
#include "game/flow/ShotObject.h"
#include "game/flow/SpawnInfo.h"
#include "game/flow/Trajectories.h"
#include "game/records/GameGlobals.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

std::vector<std::string> TrajectoriesMap()
{
    std::vector<std::string> rows(10, std::string(20, '.'));
    rows[5][2] = 'P';
    rows[2][15] = 'E';
    rows[8][15] = 'E';
    return rows;
}

// A shot of trajectory `rule` fired by the hero at (600, 480), moving (vx, vy) per frame.
cShotObject Fire(cStageFixture& stage, int rule, int speed, int p1, int p2, int p3, double vx, double vy)
{
    cEdShot rec;
    rec.m_cTrajectory = static_cast<uint8_t>(rule);
    rec.m_sSpeed = static_cast<int16_t>(speed);
    rec.m_sTrajectoryParam[0] = static_cast<int16_t>(p1);
    rec.m_sTrajectoryParam[1] = static_cast<int16_t>(p2);
    rec.m_sTrajectoryParam[2] = static_cast<int16_t>(p3);
    cSpawnInfo spawn;
    spawn.m_dVX = vx;
    spawn.m_dVY = vy;
    spawn.m_dSpeed = std::fabs(speed * 0.1);
    spawn.m_nX = 600;
    spawn.m_nY = 480;
    cShotObject shot;
    shot.SetupFromShooter(9, stage.Hero(), 11, rec, spawn);
    return shot;
}

// The update on which the shot's own velocity first changes (0: not within the limit).
int TurnsOnUpdate(cShotObject& shot, int limit)
{
    for (int n = 1; n <= limit; ++n) {
        const double vx = shot.m_dOwnVX, vy = shot.m_dOwnVY;
        shot.Update();
        if (shot.m_dOwnVX != vx || shot.m_dOwnVY != vy)
            return n;
    }
    return 0;
}

} // namespace

TEST_CASE("Aiming and homing: the pass of the turn, 誘導終了 0 and negative speeds")
{
    cStageFixture stage(TrajectoriesMap(), 1);
    struct Case {
        const char* name;
        int rule, speed, p1, p2;
        int turn;   // the update of the first turn
    };
    const Case cases[] = {
        {"主人公を狙う, 軌道変更 0: the first pass", 1, 20, 0, 0, 1},
        {"軌道変更 4 hbl at 2 dots a frame: pass counter 32", 1, 20, 4, 0, 33},
        {"a negative speed never aims", 1, -20, 4, 0, 0},
        {"主人公へ誘導 from 誘導開始", 4, 20, 4, 999, 33},
        {"誘導終了 0: no homing at all", 4, 20, 0, 0, 0},
        {"a negative speed homes from the first pass", 4, -20, 4, 999, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cShotObject shot = Fire(stage, c.rule, c.speed, c.p1, c.p2, 0, 0, 2);
        CHECK(TurnsOnUpdate(shot, 100) == c.turn);
    }

    // The aim points at the hero's drawn centre (to the left of the shot) at the trajectory speed.
    cShotObject aimed = Fire(stage, 1, 20, 0, 0, 0, 0, 2);
    aimed.Update();
    aimed.UpdateScreenRect();
    const cHero& hero = stage.Hero();
    const double dx = hero.CentreX() - aimed.CentreX(), dy = hero.CentreY() - aimed.CentreY();
    CHECK(aimed.m_dOwnVX == doctest::Approx(2 * dx / std::hypot(dx, dy)));
    CHECK(aimed.m_dOwnVY == doctest::Approx(2 * dy / std::hypot(dx, dy)));
    CHECK(aimed.m_bTrajDone == 1);

    // Homing with a negative speed steers away from the hero.
    cShotObject away = Fire(stage, 4, -20, 4, 999, 0, 0, 2);
    away.Update();
    CHECK(away.m_dOwnVX > 0);
    CHECK(std::hypot(away.m_dOwnVX, away.m_dOwnVY) == doctest::Approx(2));
}

TEST_CASE("近いキャラへ誘導 turns to whichever character of the faction is nearest on each pass")
{
    cStageFixture stage(TrajectoriesMap(), 1);
    cCharaObject& upper = stage.Chara(0);
    cCharaObject& lower = stage.Chara(1);
    upper.m_bPresent = lower.m_bPresent = 1;
    upper.m_bInView = lower.m_bInView = 1;
    cShotObject shot = Fire(stage, 7, 20, 0, 999, 1, -2, 0);
    shot.m_dY = 480 - 64;   // nearer the upper one
    shot.UpdateScreenRect();
    shot.Update();
    CHECK(shot.m_dOwnVY < 0);
    shot.m_dY = 480 + 64;
    shot.UpdateScreenRect();   // as the frame does before drawing: the search starts from the drawn centre
    shot.Update();
    CHECK(shot.m_dOwnVY > 0);
    upper.m_bPresent = lower.m_bPresent = 0;
    const double vy = shot.m_dOwnVY;
    shot.Update();
    CHECK(shot.m_dOwnVY == vy);   // nobody to home at: the motion stays

    // The hero is in the list of its faction.
    cHero& hero = stage.Hero();
    hero.m_bPresent = hero.m_bInView = 1;
    cShotObject toHero = Fire(stage, 5, 20, 0, 999, 0, 2, 0);
    toHero.UpdateScreenRect();
    toHero.Update();
    CHECK(toHero.m_dOwnVX < 0);
}

TEST_CASE("Wave: full sideways speed at 開始角度 0, and no sideways motion at 波の速度 0")
{
    cStageFixture stage(TrajectoriesMap(), 1);
    cShotObject wave = Fire(stage, 8, 20, 4, 4, 0, 2, 0);
    wave.Update();
    const double sideways = 64 * 4 * 3.14159265358979323846 / 180;
    CHECK(wave.m_dOwnVY == doctest::Approx(-sideways));
    CHECK(wave.m_dOwnVX == doctest::Approx(2));
    CHECK(wave.m_Shot.m_sTrajectoryParam[0] == 64);
    for (int n = 0; n < 200; ++n) {
        wave.Update();
        CHECK(wave.m_dOwnVX >= 0);
    }

    cShotObject still = Fire(stage, 8, 20, 4, 0, 90, 2, 0);
    for (int n = 0; n < 20; ++n) {
        still.Update();
        REQUIRE(std::isfinite(still.m_dWavePhase));
        CHECK(still.m_dOwnVX == 2);
        CHECK(still.m_dOwnVY == 0);
    }
}

TEST_CASE("Fall: at 軌道変更 gravity takes over from the own vertical speed")
{
    cStageFixture stage(TrajectoriesMap(), 1);
    cShotObject shot = Fire(stage, 9, 20, 2, 0, 0, 1, -3);   // 32 dots at 2 a frame: counter 16
    for (int n = 1; n <= 16; ++n)
        shot.Update();
    CHECK(shot.m_bFly == 1);
    shot.Update();
    CHECK(shot.m_bFly == 0);
    CHECK(shot.m_dVY == -3);
    shot.ApplyGravity();
    shot.Update();
    CHECK(shot.m_dVY == doctest::Approx(-3 + g_StageLoadBuffer.m_dGravityStep));
}
