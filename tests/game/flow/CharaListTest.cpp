// EraseChara: the removal of a character breaks every link other objects hold to it.
#include "game/flow/CharaList.h"
#include "game/records/GameGlobals.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <algorithm>

TEST_CASE("EraseChara clears target, summoner and faction links and gives the next position")
{
    cStageFixture stage({"P.E.E.E", "#######"});
    cHero& hero = stage.Hero();
    cCharaObject& a = stage.Chara(0);
    cCharaObject& b = stage.Chara(1);
    cCharaObject& c = stage.Chara(2);
    // a targets b; b summoned c; b targets the hero (from its set-up).
    a.m_pTarget = &b;
    b.m_Watchers.push_back(&a);
    b.m_Summons.push_back(&c);
    c.m_pSummoner = &b;
    cShotObject shot;
    shot.m_pTarget = &b;
    b.m_Summons.push_back(&shot);
    auto& faction = stage.Scene().m_FactionCharas[b.m_nForce];
    REQUIRE(std::count(faction.begin(), faction.end(), &b) == 1);

    auto position = std::next(g_Charas.begin());
    auto next = EraseChara(position);
    CHECK(&*next == &c);
    CHECK(g_Charas.size() == 2);
    CHECK(a.m_pTarget == nullptr);
    CHECK(c.m_pSummoner == nullptr);
    CHECK(shot.m_pTarget == nullptr);
    CHECK(std::find(hero.m_Watchers.begin(), hero.m_Watchers.end(), static_cast<cCharaBase*>(&a)) !=
          hero.m_Watchers.end());
    CHECK(hero.m_Watchers.size() == 3);  // the hero, a and c
    CHECK(std::count(faction.begin(), faction.end(), static_cast<cCharaBase*>(&a)) == 1);
    CHECK(faction.size() == 2);
}
