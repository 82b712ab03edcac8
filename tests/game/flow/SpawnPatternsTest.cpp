// Shots and summons: the firing rhythm per k, volleys of clones, the rows of 直進A and the columns
// of 直進B by count, gap and facing, the angles of 拡散 and 爆発, the ring of 包囲 around the target,
// the stream of 落雷 with the old gap switch, directions by the facing, counts below 1, and summons
// from palette entries that may be missing or refused.
#include "game/flow/SpawnPatterns.h"
#include "game/flow/CharaList.h"
#include "game/flow/ShotObject.h"
#include "game/flow/SpawnInfo.h"
#include "game/records/GameGlobals.h"
#include "game/stage/StageBlocks.h"
#include "game/stage/StageTiming.h"
#include "records/CommandNames.h"
#include "records/EdCommand.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <cmath>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// A wide stage: the hero on the left, one computer character further right, on the same row.
std::vector<std::string> SpawnPatternsMap()
{
    std::vector<std::string> rows(12, std::string(24, '.'));
    rows[6][4] = 'P';
    rows[6][14] = 'E';
    rows[11] = std::string(24, '#');
    return rows;
}

struct Firing {
    explicit Firing(int kind = CMD_SHOT)
    {
        command.m_cKind = static_cast<uint8_t>(kind);
        command.m_spShot.reset(new cEdShot());
        shot().m_cCount = 1;
        shot().m_sSpeed = 20;
        shot().m_cGiant = 1;
        shot().m_bMirrorRotation = 0;
        inst.m_pCommand = &command;
    }
    cEdShot& shot() { return *command.m_spShot; }
    cEdCommand command;
    cCommandInst inst;
};

// The shooter's view rectangle is the stage's to keep current; the tests bring it up to date.
void Ready(cStageFixture& stage)
{
    stage.Hero().UpdateScreenRect();
    stage.Chara(0).UpdateScreenRect();
}

// The heading of a velocity in degrees, 0 moving left and 90 moving up, within [0, 360).
double Heading(double vx, double vy)
{
    double a = std::atan2(-vy, -vx) * 180 / 3.14159265358979323846;
    return a < -1e-9 ? a + 360 : a;
}

std::vector<double> Headings(const StageScene& scene)
{
    std::vector<double> angles;
    for (const cShotObject& shot : scene.m_Shots)
        angles.push_back(Heading(shot.m_dOwnVX, shot.m_dOwnVY));
    return angles;
}

}  // namespace

TEST_CASE("a shot command fires on its first pass and every 6 × k passes")
{
    for (int level : {1, 2}) {
        cStageFixture stage(SpawnPatternsMap(), level);
        const int k = PassCount();
        CAPTURE(k);
        Ready(stage);
        Firing firing;
        std::vector<int> passes;
        for (int pass = 0; pass < 60 * k; ++pass) {
            const size_t before = stage.Scene().m_Shots.size();
            ExecShot(stage.Hero(), firing.inst);
            if (stage.Scene().m_Shots.size() != before)
                passes.push_back(pass);
        }
        REQUIRE(passes.size() == 10);
        CHECK(passes.front() == 0);
        CHECK(passes[1] == 6 * k);
        CHECK(passes.back() == 54 * k);
    }
}

TEST_CASE("clones fire one more volley each, the speed growing by its step")
{
    cStageFixture stage(SpawnPatternsMap());
    Ready(stage);
    Firing firing;
    firing.shot().m_cClones = 2;
    firing.shot().m_sSpeedPerClone = 10;
    CreateShot(stage.Hero(), firing.inst, firing.shot());
    std::vector<double> speeds;
    for (const cShotObject& shot : stage.Scene().m_Shots)
        speeds.push_back(shot.m_dOwnVX);
    CHECK(speeds == std::vector<double>{2.0, 3.0, 4.0});  // facing right, per pass at k = 1
    CHECK(stage.Scene().m_nShotSerial == 3);
}

TEST_CASE("拡散 and 爆発 spread their objects by angle")
{
    struct Case {
        const char* name;
        int formation, count, param, facingRight;
        std::vector<double> angles;
    };
    const Case cases[] = {
        {"拡散 of 4 by 30 to the right", 2, 4, 30, 1, {135, 165, 195, 225}},
        {"拡散 of 3 by 20 to the left", 2, 3, 20, 0, {340, 0, 20}},
        {"爆発 of 3", 4, 3, 0, 0, {0, 120, 240}},
        {"爆発 of 4 facing right", 4, 4, 0, 1, {180, 270, 0, 90}},
        {"爆発 with a count of 0 counts as 1", 4, 0, 0, 0, {0}},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cStageFixture stage(SpawnPatternsMap());
        stage.Hero().m_bRight = c.facingRight;
        Ready(stage);
        Firing firing;
        firing.shot().m_cFormation = static_cast<uint8_t>(c.formation);
        firing.shot().m_cCount = static_cast<uint8_t>(c.count);
        firing.shot().m_sFormationParam[0] = static_cast<int16_t>(c.param);
        CreateShot(stage.Hero(), firing.inst, firing.shot());
        const std::vector<double> angles = Headings(stage.Scene());
        REQUIRE(angles.size() == c.angles.size());
        for (size_t i = 0; i < angles.size(); ++i) {
            const double expected = c.angles[i] == 0 && angles[i] > 359 ? 360 : c.angles[i];
            CHECK(angles[i] == doctest::Approx(expected).epsilon(1e-6));
        }
    }
}

TEST_CASE("包囲 rings the target at its distance, each object heading for the target; nothing without one")
{
    cStageFixture stage(SpawnPatternsMap());
    cHero& hero = stage.Hero();
    cCharaObject& target = stage.Chara(0);
    Ready(stage);
    Firing firing;
    firing.shot().m_cFormation = 5;
    firing.shot().m_cCount = 4;
    firing.shot().m_sFormationParam[0] = 6;

    hero.m_pTarget = nullptr;
    CreateShot(hero, firing.inst, firing.shot());
    CHECK(stage.Scene().m_Shots.empty());

    hero.m_pTarget = &target;
    CreateShot(hero, firing.inst, firing.shot());
    REQUIRE(stage.Scene().m_Shots.size() == 4);
    const double tx = target.m_dX - target.m_nOffX + 16, ty = target.m_dY - target.m_nOffY + 16;
    for (const cShotObject& shot : stage.Scene().m_Shots) {
        const double dx = tx - (shot.m_dX + 8), dy = ty - (shot.m_dY + 8);
        CHECK(std::hypot(dx, dy) == doctest::Approx(96).epsilon(0.02));  // rounded to whole dots
        // The velocity points at the target's centre, within the whole dots of the placement.
        const double sine = (shot.m_dOwnVX * dy - shot.m_dOwnVY * dx) / std::hypot(dx, dy) / 2.0;
        CHECK(std::fabs(sine) < 0.01);
        CHECK(shot.m_dOwnVX * dx + shot.m_dOwnVY * dy > 0);
    }
}

TEST_CASE("落雷 streams through the target from the view edge; the old switch closes the gaps")
{
    for (int old : {0, 1}) {
        CAPTURE(old);
        cStageFixture stage(SpawnPatternsMap());
        g_System.m_bOldLightning = old;
        cHero& hero = stage.Hero();
        hero.m_pTarget = &stage.Chara(0);
        Ready(stage);
        Firing firing;
        firing.shot().m_cFormation = 3;
        firing.shot().m_cCount = 3;
        firing.shot().m_sFormationParam[0] = 2;  // 間隔 2 hbl
        firing.shot().m_sFormationParam[1] = 1;
        CreateShot(hero, firing.inst, firing.shot());
        g_System.m_bOldLightning = 0;
        std::vector<double> xs;
        for (const cShotObject& shot : stage.Scene().m_Shots)
            xs.push_back(shot.m_dX);
        REQUIRE(xs.size() == 3);
        const double gap = old ? 16 : 16 + 32;
        CHECK(xs[1] - xs[0] == gap);
        CHECK(xs[2] - xs[1] == gap);
        CHECK(xs[0] == std::trunc(stage.Scene().m_ScrollX.m_dPos));  // from the left edge of the view
    }
}

namespace {

// The computer character of SpawnPatternsMap stands on stage cell (14, 6): its 32 × 32 graphic's
// top-left is at grid (768, 512), in view from the start.
constexpr int kShooterX = (14 + 10) * 32, kShooterY = (6 + 10) * 32;

// "x,y" of each object's top-left relative to the shooter's graphic, in the order made.
std::string Places(const std::vector<std::pair<double, double>>& corners)
{
    std::string places;
    for (const auto& corner : corners)
        places += std::to_string(static_cast<int>(corner.first) - kShooterX) + "," +
                  std::to_string(static_cast<int>(corner.second) - kShooterY) + " ";
    return places;
}

}  // namespace

// 直進A stands the objects across the way they fly, centred on the shooter's middle, "間隔" × 16
// dots apart; 直進B stacks them upward from the shooter's bottom row on the side they fly to (for
// 上 and 下 the side it faces). A 16-dot shot to the right starts at the shooter's right edge + 1
// (x 32), one to the left overlaps it by a dot (x 1 − 16); a summoned character is 32 dots a side.
// Worked out from those rules, relative to the shooter's graphic:
// - 直進A, n objects of height h, gap G: y = 16 − n × h / 2 − (n − 1) × G / 2, each h + G lower;
//   toward 上 the row runs across: x = 16 − n × w / 2 − (n − 1) × G / 2, y = −h.
// - 直進B: y = 32 − h, each h + G higher.
TEST_CASE("直進A and 直進B place shots and summoned characters by count, gap and facing")
{
    struct Case {
        std::string name;
        int kind, formation, count, gap, facingRight, direction;
        std::string places;
        double vx, vy;  // a shot's velocity (dots per pass at k = 1)
    };
    const int A = 0, B = 1, front = 0, up = 6;
    const Case cases[] = {
        {"shot, 直進A, one to the right", CMD_SHOT, A, 1, 0, 1, front, "32,8 ", 2, 0},
        {"shot, 直進A, two touching to the right", CMD_SHOT, A, 2, 0, 1, front, "32,0 32,16 ", 2, 0},
        {"shot, 直進A, three 1 hbl apart to the left", CMD_SHOT, A, 3, 1, 0, front, "-15,-24 -15,8 -15,40 ", -2, 0},
        {"shot, 直進A, two 2 hbl apart upward", CMD_SHOT, A, 2, 2, 0, up, "-16,-16 32,-16 ", 0, -2},
        {"shot, 直進B, one to the right", CMD_SHOT, B, 1, 0, 1, front, "32,16 ", 2, 0},
        {"shot, 直進B, three touching to the left", CMD_SHOT, B, 3, 0, 0, front, "-15,16 -15,0 -15,-16 ", -2, 0},
        {"shot, 直進B, two 1 hbl apart upward, on the side it faces", CMD_SHOT, B, 2, 1, 1, up, "32,16 32,-16 ", 0,
         -2},
        {"character, 直進A, one to the right", CMD_SUMMON_CHARA, A, 1, 0, 1, front, "32,0 ", 0, 0},
        {"characters, 直進A, two 1 hbl apart to the left", CMD_SUMMON_CHARA, A, 2, 1, 0, front, "-31,-24 -31,24 ", 0,
         0},
        {"characters, 直進A, three touching to the right", CMD_SUMMON_CHARA, A, 3, 0, 1, front, "32,-32 32,0 32,32 ",
         0, 0},
        {"characters, 直進B, two 1 hbl apart to the right", CMD_SUMMON_CHARA, B, 2, 1, 1, front, "32,0 32,-48 ", 0,
         0},
        {"characters, 直進B, three touching to the left", CMD_SUMMON_CHARA, B, 3, 0, 0, front, "-31,0 -31,-32 -31,-64 ",
         0, 0},
    };
    const cCheckedVector<cEdChara> savedPalette = g_StageLoadBuffer.m_vCharaPalette;
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cStageFixture stage(SpawnPatternsMap());
        g_StageLoadBuffer.m_vCharaPalette.assign(1, FixtureChara(1, 1));
        cCharaObject& shooter = stage.Chara(0);
        shooter.m_bRight = c.facingRight;
        Ready(stage);
        REQUIRE(static_cast<int>(shooter.m_dX - shooter.m_nOffX) == kShooterX);
        REQUIRE(static_cast<int>(shooter.m_dY - shooter.m_nOffY) == kShooterY);
        Firing firing(c.kind);
        firing.shot().m_cFormation = static_cast<uint8_t>(c.formation);
        firing.shot().m_cCount = static_cast<uint8_t>(c.count);
        firing.shot().m_sFormationParam[0] = static_cast<int16_t>(c.gap);
        firing.shot().m_cDirection = static_cast<uint8_t>(c.direction);
        firing.shot().m_cSummonPalette = 1;
        std::vector<std::pair<double, double>> corners;
        if (c.kind == CMD_SHOT) {
            ExecShot(shooter, firing.inst);
            for (const cShotObject& shot : stage.Scene().m_Shots) {
                corners.emplace_back(shot.m_dX, shot.m_dY);
                CHECK(shot.m_dOwnVX == c.vx);
                CHECK(shot.m_dOwnVY == c.vy);
            }
        } else {
            ExecSummonChara(shooter, firing.inst);
            for (auto it = std::next(g_Charas.begin()); it != g_Charas.end(); ++it)
                corners.emplace_back(it->m_dX - it->m_nOffX, it->m_dY - it->m_nOffY);
        }
        CHECK(Places(corners) == c.places);
    }
    g_StageLoadBuffer.m_vCharaPalette = savedPalette;
}

TEST_CASE("directions by the facing: 前, 後, 前Y and 後Y")
{
    struct Case {
        int choice, facingRight, code;
    };
    const Case cases[] = {
        {0, 1, 3}, {0, 0, 2}, {1, 1, 2}, {1, 0, 3}, {4, 1, 7}, {4, 0, 6}, {5, 1, 6}, {5, 0, 7}, {8, 1, 8}, {11, 0, 11},
    };
    for (const Case& c : cases)
        CHECK(SpawnDirectionCode(c.choice, c.facingRight, 0) == c.code);

    for (int right : {1, 0}) {
        cStageFixture stage(SpawnPatternsMap());
        stage.Hero().m_bRight = right;
        Ready(stage);
        Firing firing;
        firing.shot().m_cDirection = 4;  // 前Y
        CreateShot(stage.Hero(), firing.inst, firing.shot());
        REQUIRE(stage.Scene().m_Shots.size() == 1);
        const cShotObject& shot = stage.Scene().m_Shots.front();
        CHECK(shot.m_dOwnVX == 0);
        CHECK((right ? shot.m_dOwnVY > 0 : shot.m_dOwnVY < 0));
    }
}

TEST_CASE("the aim: ahead without a target, else at the target's centre")
{
    cStageFixture stage(SpawnPatternsMap());
    cHero& hero = stage.Hero();
    Ready(stage);
    cEdShot shot;
    cSpawnInfo spawn;
    hero.m_pTarget = nullptr;
    hero.m_bRight = 0;
    CHECK(AimAngle(0, 0, hero, shot, spawn) == 0);
    hero.m_bRight = 1;
    CHECK(AimAngle(0, 0, hero, shot, spawn) == 180);
    cCharaObject& target = stage.Chara(0);
    hero.m_pTarget = &target;
    const int tx = static_cast<int>(target.m_dX - target.m_nOffX) + 16, ty = static_cast<int>(target.m_dY - target.m_nOffY) + 16;
    CHECK(AimAngle(tx - 100, ty, hero, shot, spawn) == 180);   // target to the right
    CHECK(AimAngle(tx, ty + 100, hero, shot, spawn) == 90);    // target above
    CHECK(AimAngle(tx + 100, ty - 100, hero, shot, spawn) == 315);
}

TEST_CASE("summons: the chosen palette entry, a missing or non-computer entry places nothing")
{
    cStageFixture stage(SpawnPatternsMap());
    cHero& hero = stage.Hero();
    Ready(stage);
    g_StageLoadBuffer.m_vCharaPalette.assign(2, FixtureChara(1, 5));
    g_StageLoadBuffer.m_vCharaPalette[1].m_cOperation = 0;
    g_StageLoadBuffer.m_vItemPalette.assign(1, cEdItem());
    const std::size_t charas = g_Charas.size(), items = g_Items.size();

    Firing firing(CMD_SUMMON_CHARA);
    firing.shot().m_cSummonPalette = 1;
    firing.shot().m_sSummonIndex = 0;
    firing.shot().m_cSummonFaction = 1;  // the shooter's
    firing.shot().m_bReverseFacing = 1;
    ExecSummonChara(hero, firing.inst);
    REQUIRE(g_Charas.size() == charas + 1);
    const cCharaObject& summoned = g_Charas.back();
    CHECK(summoned.m_nForce == hero.m_nForce);
    CHECK(summoned.m_bRight == 0);
    // In front of the shooter facing right: the summon point is the top-left of the new
    // character's cell, its body inside at the body's offset.
    CHECK(summoned.m_dX - summoned.m_nOffX == std::trunc(hero.m_dX - hero.m_nOffX) + 32);

    for (int index : {1, 2, -1}) {  // a player entry, then entries outside the palette
        Firing other(CMD_SUMMON_CHARA);
        other.shot().m_cSummonPalette = 1;
        other.shot().m_sSummonIndex = static_cast<int16_t>(index);
        ExecSummonChara(hero, other.inst);
    }
    CHECK(g_Charas.size() == charas + 1);

    Firing item(CMD_SUMMON_ITEM);
    item.shot().m_cSummonPalette = 1;
    ExecSummonItem(hero, item.inst);
    item.shot().m_sSummonIndex = 1;
    item.inst.m_nPassCounter = 0;
    ExecSummonItem(hero, item.inst);
    CHECK(g_Items.size() == items + 1);

    g_StageLoadBuffer.m_vCharaPalette.clear();
    g_StageLoadBuffer.m_vItemPalette.clear();
}

TEST_CASE("a block summon places the entry in front of the shooter unless the cell refuses summons")
{
    cStageFixture stage(SpawnPatternsMap());
    cHero& hero = stage.Hero();
    Ready(stage);
    const ScrollState& h = stage.Scene().m_ScrollX;
    const int column = static_cast<int>(hero.m_dX + 16) / 32 + 1, row = static_cast<int>(hero.m_dY + 16) / 32;
    auto cell = [&h](int c, int r) -> cEdBlock& { return g_StageBlocks.At((r << h.m_nPitchBits) + c); };
    cEdBlock block;
    block.m_sGraphic = 7;
    block.m_cBlockType = 1;
    g_StageLoadBuffer.m_vBlockPalette.assign(1, block);

    Firing firing(CMD_SUMMON_BLOCK);
    firing.shot().m_cSummonPalette = 1;
    ExecSummonBlock(hero, firing.inst);
    CHECK(cell(column, row).m_sGraphic == 7);

    cell(column, row - 1).m_sGraphic = 3;
    cell(column, row - 1).m_bNoBlockSummon = 1;
    hero.m_dY -= 32;
    hero.UpdateScreenRect();
    firing.inst.m_nPassCounter = 0;
    ExecSummonBlock(hero, firing.inst);
    CHECK(cell(column, row - 1).m_sGraphic == 3);

    firing.shot().m_sSummonIndex = 4;  // past the stage palette: nothing
    hero.m_dY -= 32;
    hero.UpdateScreenRect();
    firing.inst.m_nPassCounter = 0;
    ExecSummonBlock(hero, firing.inst);
    CHECK(cell(column, row - 2).m_sGraphic == 0);
    g_StageLoadBuffer.m_vBlockPalette.clear();
}
