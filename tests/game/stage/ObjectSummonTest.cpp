// Summoned characters and items: placed at the point with the force and facing given, filed in the
// stage's lists with their copies, their life taken from the summon, refused outside the padded
// grid and, for a character, inside a wall.
#include "game/flow/CharaList.h"
#include "game/records/GameGlobals.h"
#include "game/stage/StageBlocks.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageTiming.h"
#include "records/EdItem.h"
#include "records/EdShot.h"
#include "records/EdStage.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <climits>
#include <iterator>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ObjectSummonMap()
{
    std::vector<std::string> rows(10, std::string(16, '.'));
    rows[5][3] = 'P';
    rows[9] = std::string(16, '#');
    return rows;
}

// The body of a walking computer character: w × h at the bottom of its 32 × 32 cell, centred
// across it.
void EnemyBody(int w, int h)
{
    g_StageLoadBuffer.m_nEnemyWalkBlockW = w;
    g_StageLoadBuffer.m_nEnemyWalkBlockH = h;
    g_StageLoadBuffer.m_nEnemyWalkBlockPos = 1;
}

bool Filed(const StageScene& scene, int force, const cCharaObject& chara)
{
    const auto& list = scene.m_FactionCharas[static_cast<std::size_t>(force)];
    return std::find(list.begin(), list.end(), &chara) != list.end();
}

} // namespace

TEST_CASE("a summoned character stands at the point as a computer character of the force and facing given")
{
    cStageFixture stage(ObjectSummonMap());
    StageScene& scene = stage.Scene();
    EnemyBody(32, 32);
    cEdChara entry = FixtureChara(0, 2);  // a player entry of force 2: the summon overrides both
    entry.m_nScore = 500;
    entry.m_bFacingRight = 0;
    cEdShot summon;
    summon.m_bRange = 1;
    summon.m_sRange = 100;
    summon.m_bZeroScore = 1;
    const int serial = scene.m_nCharaSerial;
    const std::size_t count = g_Charas.size();

    REQUIRE(scene.SummonCharaAt(200, 96, 5, 1, summon, entry) == 1);
    REQUIRE(g_Charas.size() == count + 1);
    const cCharaObject& chara = g_Charas.back();
    CHECK(chara.m_dX == 200);
    CHECK(chara.m_dY == 96);
    CHECK(chara.m_nForce == 5);
    CHECK(chara.m_bRight == 1);
    CHECK(chara.m_nControl == 1);
    CHECK(chara.m_Rec.m_nScore == 0);
    CHECK(chara.m_nLife == 100 * PassCount() * 6);
    CHECK(chara.m_nId == serial);
    CHECK(scene.m_nCharaSerial == serial + 1);
    CHECK(Filed(scene, 5, chara));

    summon.m_bRange = 0;
    summon.m_bZeroScore = 0;
    REQUIRE(scene.SummonCharaAt(260, 96, 3, 0, summon, entry) == 1);
    const cCharaObject& lasting = g_Charas.back();
    CHECK(lasting.m_bRight == 0);
    CHECK(lasting.m_Rec.m_nScore == 500);
    CHECK(lasting.m_nLife == INT_MAX);
    CHECK(Filed(scene, 3, lasting));
    CHECK(entry.m_nScore == 500);  // the palette entry itself is left as it was
}

TEST_CASE("a summoned item lies at the point with the summon's life")
{
    cStageFixture stage(ObjectSummonMap());
    StageScene& scene = stage.Scene();
    cEdItem entry;
    entry.m_sGraphic = 1;
    cEdShot summon;
    summon.m_bRange = 1;
    summon.m_sRange = 30;
    const int serial = scene.m_nItemSerial;
    const std::size_t count = g_Items.size();

    REQUIRE(scene.SummonItemAt(160, 64, summon, entry) == 1);
    REQUIRE(g_Items.size() == count + 1);
    const cItemObject& item = g_Items.back();
    CHECK(item.m_dX == 160);
    CHECK(item.m_dY == 64);
    CHECK(item.m_dRight == 160 + item.m_nWidth - 1);
    CHECK(item.m_nLife == 30 * PassCount() * 6);
    CHECK(item.m_nId == serial);
    CHECK(scene.m_nItemSerial == serial + 1);

    summon.m_bRange = 0;
    REQUIRE(scene.SummonItemAt(192, 64, summon, entry) == 1);
    CHECK(g_Items.back().m_nLife == INT_MAX);
}

TEST_CASE("a summon that would leave the padded grid builds nothing and takes no serial")
{
    cStageFixture stage(ObjectSummonMap());
    StageScene& scene = stage.Scene();
    EnemyBody(32, 32);
    const double right = scene.m_ScrollX.m_nPaddedSize, bottom = scene.m_ScrollY.m_nPaddedSize;
    const cEdChara chara = FixtureChara(1, 1);
    cEdItem item;
    item.m_sGraphic = 1;
    const cEdShot summon;
    struct Point {
        double x, y;
    };
    for (const Point at : {Point{-1, 64}, Point{64, -1}, Point{right - 8, 64}, Point{64, bottom - 8}, Point{1e9, 1e9}}) {
        CAPTURE(at.x);
        CAPTURE(at.y);
        const std::size_t charas = g_Charas.size(), items = g_Items.size();
        const int charaSerial = scene.m_nCharaSerial, itemSerial = scene.m_nItemSerial;
        const std::size_t filed = scene.m_FactionCharas[1].size();
        CHECK(scene.SummonCharaAt(at.x, at.y, 1, 0, summon, chara) == 0);
        CHECK(scene.SummonItemAt(at.x, at.y, summon, item) == 0);
        CHECK(g_Charas.size() == charas);
        CHECK(g_Items.size() == items);
        CHECK(scene.m_nCharaSerial == charaSerial);
        CHECK(scene.m_nItemSerial == itemSerial);
        CHECK(scene.m_FactionCharas[1].size() == filed);
    }
}

TEST_CASE("a summoned character comes with its copies; a copy that lands inside a wall is taken out at once")
{
    // The summon point (the spawn patterns' top-left corner of the new object) is the top-left of
    // the character's 32 × 32 cell, the cell a placed character stands in: the body lies inside
    // it at the body's offset (here a 20 × 28 body at the bottom: 6 and 4 dots in), and each
    // copy is moved by its copy offset.
    cStageFixture stage(ObjectSummonMap());
    StageScene& scene = stage.Scene();
    EnemyBody(20, 28);
    cEdChara entry = FixtureChara(1, 1);
    entry.m_cCopies = 2;
    entry.m_sCopyStepX = 64;
    const cEdShot summon;
    const double x = (10 + 5) * 32, y = (10 + 8) * 32;  // stage cell (5, 8), above the ground

    const int serial = scene.m_nCharaSerial;
    const std::size_t count = g_Charas.size(), filed = scene.m_FactionCharas[1].size();
    REQUIRE(scene.SummonCharaAt(x, y, 1, 0, summon, entry) == 1);
    REQUIRE(g_Charas.size() == count + 3);
    auto copy = std::prev(g_Charas.end(), 3);
    for (int n = 0; n < 3; ++n, ++copy) {
        CAPTURE(n);
        CHECK(copy->m_nId == serial + n);
        CHECK(copy->m_dX == x + 6 + 64 * n);
        CHECK(copy->m_dY == y + 4);
        CHECK(copy->m_nCopyNo == n);
    }
    CHECK(scene.m_nCharaSerial == serial + 3);
    CHECK(scene.m_FactionCharas[1].size() == filed + 3);

    // A wall where copy 1 would stand: it is built and taken out again, without a serial.
    cEdBlock& wall = GridBlock(10 + 7, 10 + 6);
    wall.m_sGraphic = 1;
    wall.m_cBlockType = 1;
    const int before = scene.m_nCharaSerial;
    REQUIRE(scene.SummonCharaAt(x, (10 + 6) * 32, 1, 0, summon, entry) == 1);
    REQUIRE(g_Charas.size() == count + 5);
    CHECK(std::prev(g_Charas.end(), 2)->m_dX == x + 6);
    CHECK(std::prev(g_Charas.end(), 1)->m_dX == x + 6 + 128);
    CHECK(std::prev(g_Charas.end(), 1)->m_nId == before + 1);
    CHECK(scene.m_nCharaSerial == before + 2);
    CHECK(scene.m_FactionCharas[1].size() == filed + 5);

    // Every copy inside the wall: nothing is built.
    entry.m_cCopies = 0;
    CHECK(scene.SummonCharaAt((10 + 7) * 32, (10 + 6) * 32, 1, 0, summon, entry) == 0);
    CHECK(g_Charas.size() == count + 5);
}
