// Summoned characters and items: placed at the point with the force and facing given, filed in the
// stage's lists, their life taken from the summon, and refused outside the padded grid.
#include "game/flow/CharaList.h"
#include "game/stage/StageScene.h"
#include "game/stage/StageTiming.h"
#include "records/EdItem.h"
#include "records/EdShot.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <climits>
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
