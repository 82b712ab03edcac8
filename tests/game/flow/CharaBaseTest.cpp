// cCharaBase: set-up, the flow lists and their relinking, copies and the giant size.
#include "game/flow/CharaList.h"
#include "game/stage/ListErase.h"
#include "game/records/GameGlobals.h"
#include "tests/support/FlowFixture.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <algorithm>

namespace {

// P places the hero and the two E cells give Chara(0) and Chara(1), so a set-up check on this map
// expects three watchers.
const std::vector<std::string> kCharaBaseMap = {"......", ".P.E.E", "######"};

// The instances point at the flows of the character's own record, in order.
void CheckLinked(const cCharaBase& chara)
{
    // A mismatch must stop the test here, because the loop below uses one index for both lists and
    // would read past the end of the shorter one.
    REQUIRE(chara.m_Flows.size() == chara.m_Rec.m_vFlows.size());
    for (std::size_t i = 0; i < chara.m_Flows.size(); ++i) {
        CAPTURE(i);
        const cFlowInst& flow = chara.m_Flows[i];
        CHECK(flow.m_nIndex == static_cast<int>(i));
        // Addresses are compared, not contents. After a vector reallocates or a character is
        // copied, an old pointer can still lead to a flow that looks equal, so comparing values
        // would miss a broken link.
        CHECK(flow.m_pFlow == &chara.m_Rec.m_vFlows[i]);
        for (std::size_t k = 0; k < flow.m_Commands.size(); ++k)
            CHECK(flow.m_Commands[k].m_pCommand == &chara.m_Rec.m_vFlows[i].m_vCommands[k]);
        // Key conditions are held as bare pointers into the record, so they go stale in the same
        // way as the command pointers when a flow moves.
        for (std::size_t j = 0; j < flow.m_KeyConds.size(); ++j)
            CHECK(flow.m_KeyConds[j] == &chara.m_Rec.m_vFlows[i].m_vKeyConds[j]);
    }
}

// The ids are read through m_pFlow rather than from the record, so the result shows the order of
// the instances and depends on their links being intact.
std::vector<int> FlowIds(const cCharaBase& chara)
{
    std::vector<int> ids;
    for (const cFlowInst& flow : chara.m_Flows)
        ids.push_back(flow.m_pFlow->m_cId);
    return ids;
}

} // namespace

// The return value tells which kind of deletion ran, not whether anything was removed: a nonzero
// id gives -1 whether it matches two flows or none, and id 0 gives 0 even on an empty list.
TEST_CASE("DeleteFlowsById: none, an adjacent pair, and every flow with id 0")
{
    cStageFixture stage(kCharaBaseMap);
    cHero& hero = stage.Hero();
    GiveFlows(hero, {});
    CHECK(hero.DeleteFlowsById(3) == -1);
    CHECK(hero.DeleteFlowsById(0) == 0);

    // This flow carries two key conditions and moves from index 3 to index 1 when the pair before
    // it goes, which gives CheckLinked key pointers to verify after a move.
    cEdFlow withKeys = MakeFlow(TRIGGER_NONE, {MakeCommand(1, 1)}, 2);
    withKeys.m_vKeyConds.resize(2);
    GiveFlows(hero, {MakeFlow(TRIGGER_NONE, {MakeCommand(1, 1)}, 1), MakeFlow(TRIGGER_NONE, {MakeCommand(1, 1)}, 3),
                     MakeFlow(TRIGGER_NONE, {MakeCommand(1, 1)}, 3), withKeys,
                     MakeFlow(TRIGGER_NONE, {MakeCommand(1, 1)}, 0)});
    hero.m_AnimeQueue.resize(3);
    // Animation entries belong to a flow by serial number. The first two are tied to the flows of
    // id 3 and the third to the flow of id 2, so deleting id 3 must leave one entry.
    auto entry = hero.m_AnimeQueue.begin();
    (entry++)->m_nFlowSerial = hero.m_Flows[1].m_nSerial;
    (entry++)->m_nFlowSerial = hero.m_Flows[2].m_nSerial;
    entry->m_nFlowSerial = hero.m_Flows[3].m_nSerial;
    // One of the two doomed flows is running, so the deletion also has to cope with a flow that is
    // in progress.
    StartFlow(hero.m_Flows[1], hero);
    CHECK(hero.DeleteFlowsById(3) == -1);
    // Ids 1, 3, 3, 2, 0 become 1, 2, 0. The matches are adjacent because a loop that steps on
    // after erasing would skip the second one.
    CHECK(FlowIds(hero) == std::vector<int>{1, 2, 0});
    CHECK(hero.m_AnimeQueue.size() == 1);
    CheckLinked(hero);
    CHECK(hero.DeleteFlowsById(9) == -1);  // no such id: nothing goes
    CHECK(hero.m_Flows.size() == 3);
    // Id 0 acts as a wildcard: the flows with ids 1 and 2 go too, together with the animation
    // entry left from the first deletion.
    CHECK(hero.DeleteFlowsById(0) == 0);
    CHECK(hero.m_Flows.empty());
    CHECK(hero.m_Rec.m_vFlows.empty());
    CHECK(hero.m_AnimeQueue.empty());
}

TEST_CASE("InsertFlows inserts before a position or appends, and relinks")
{
    cStageFixture stage(kCharaBaseMap);
    cHero& hero = stage.Hero();
    GiveFlows(hero, {MakeFlow(TRIGGER_NONE, {MakeCommand(1, 1)}, 1), MakeFlow(TRIGGER_NONE, {MakeCommand(1, 1)}, 2)});
    cCheckedVector<cEdFlow> added;
    added.push_back(MakeFlow(TRIGGER_NONE, {MakeCommand(1, 1)}, 5));
    added.push_back(MakeFlow(TRIGGER_NONE, {MakeCommand(1, 1)}, 6));
    // The two added flows differ in this flag alone apart from their ids, which is what separates
    // their m_bKeyHeld values after insertion.
    added[1].m_bHoldRepeat = 1;
    CHECK(hero.InsertFlows(added, 1, 1, 1) == 2);
    CHECK(FlowIds(hero) == std::vector<int>{1, 5, 6, 2});
    CheckLinked(hero);
    // The flow without m_bHoldRepeat is entered as if its key were already held, so it needs a
    // fresh press; the repeating one starts with the flag clear.
    CHECK(hero.m_Flows[1].m_bKeyHeld == 1);  // keys already down do not start it
    CHECK(hero.m_Flows[2].m_bKeyHeld == 0);
    // Flows added by one call still get different serials. Animation entries are paused and
    // removed by serial, so a shared one would tie two flows together.
    CHECK(hero.m_Flows[1].m_nSerial != hero.m_Flows[2].m_nSerial);
    // Position 99 is past the four existing flows, so the pair is appended. The same source list
    // serves twice, which shows that inserting does not use it up.
    hero.InsertFlows(added, 1, 1, 99);
    CHECK(FlowIds(hero) == std::vector<int>{1, 5, 6, 2, 5, 6});
    CheckLinked(hero);
}

TEST_CASE("set-up: every character once among the hero's watchers, the hero its own target")
{
    cStageFixture stage(kCharaBaseMap);
    cHero& hero = stage.Hero();
    CHECK(hero.m_pTarget == &hero);
    auto& watchers = hero.m_Watchers;
    REQUIRE(watchers.size() == 3);
    CHECK(std::count(watchers.begin(), watchers.end(), &hero) == 1);
    CHECK(std::count(watchers.begin(), watchers.end(), &stage.Chara(0)) == 1);
    CHECK(std::count(watchers.begin(), watchers.end(), &stage.Chara(1)) == 1);
    cCharaObject& chara = stage.Chara(0);
    // The null record and the repeated call test set-up on a character that is already registered;
    // its watcher entry must not double, while the copy number is still taken from the last
    // argument.
    chara.SetupRecord(nullptr, 0, 0, 2);  // a second set-up adds no second entry
    CHECK(watchers.size() == 3);
    CHECK(chara.m_pTarget == &hero);
    CHECK(chara.m_nCopyNo == 2);
    CHECK(chara.m_nLastBlockSide == -1);
    CHECK(chara.m_bAirborne == 1);
    CHECK(chara.m_SwitchOn.size() == 27);
    CHECK(chara.m_Vars.size() == 9);
}

TEST_CASE("set-up takes HP, SP, sight, braking and the starting character effect from the record")
{
    cStageFixture stage(kCharaBaseMap);
    cEdChara rec = FixtureChara(1, 2);
    rec.m_nHP = 30;
    rec.m_nSP = 7;
    rec.m_cViewRange = 3;
    rec.m_sStopEase = 50;
    rec.m_sInitEffect = 4;
    rec.m_cInitEffectMode = 2;
    rec.m_sAnimeSet = 1;
    cDatabaseFixture data;
    // The tables are sized so that the indexes in the record exist: effect 4 needs five entries
    // and animation set 1 needs two. The sizes are settled before BuildTables runs.
    g_Database.m_vCharaEffects.resize(5);
    g_Database.m_vAnimeSets.resize(2);
    g_Database.m_vAnimeSets[1].m_vAnimes.resize(3);
    data.BuildTables();
    cCharaObject chara;
    chara.SetupRecord(&rec, 48, 80, 0);
    CHECK(chara.m_nHp == 30);
    CHECK(chara.m_nSp == 7);
    CHECK(chara.m_nSight == 48);
    // The record holds braking as a percentage, so 50 becomes the factor 0.5.
    CHECK(chara.m_dBrake == doctest::Approx(0.5));
    CHECK(chara.m_CharaEffect.m_nEffect == 4);
    CHECK(chara.m_CharaEffect.m_nOrder == 2);
    CHECK(chara.m_SpawnX == 48);
    // The running effect points straight into the database vector, so resizing that vector while
    // the effect runs would leave the pointer dangling.
    CHECK(chara.m_CharaEffect.m_pEntry == &g_Database.m_vCharaEffects[4]);

    // Set-up entered this local character among the hero's watchers. It is destroyed before the
    // stage, so it has to be taken out here or the hero would keep a pointer to a dead object. The
    // cast matches the element type of the list.
    VectorEraseValue(stage.Hero().m_Watchers, static_cast<cCharaBase*>(&chara));
}

TEST_CASE("a copied character's flows point into its own record")
{
    cStageFixture stage(kCharaBaseMap);
    cHero& hero = stage.Hero();
    GiveFlows(hero, {MakeFlow(TRIGGER_NONE, {MakeCommand(1, 1), MakeCommand(1, 2)}, 1)});
    // A member-by-member copy would leave the new instances pointing into the original hero's
    // record. Copy construction and assignment are separate paths, so both are checked.
    cHero copy(hero);
    CheckLinked(copy);
    cHero assigned;
    assigned = hero;
    CheckLinked(assigned);
    // The duration is run-time state of the instance: 2 tenths of a second at 60 frames a second
    // is 12 frames, and it has to survive the assignment.
    CHECK(assigned.m_Flows[0].m_Commands[1].m_nDuration == 12);
}

TEST_CASE("giant size: from 1 to 3 raises a character of height 32 by 64 dots; the same size moves nothing")
{
    cStageFixture stage({"......", "......", "......", "......", "....E.", "######"});
    cCharaObject& chara = stage.Chara(0);
    const double y = chara.m_dY;
    chara.SetSizeScale(1, 1);
    CHECK(chara.m_dY == y);
    chara.SetSizeScale(3, 1);
    // The position is the top edge, so growing from 32 to 96 dots must lift it by 96 - 32 = 64 to
    // keep the feet where they were.
    CHECK(chara.m_dY == y - 64);
    CHECK(chara.m_nHeight == 96);
    g_System.m_bOldGiantFlyPos = 1;  // the old rule raises by the body height
    chara.m_nBaseHeight = 20;
    const double before = chara.m_dY;
    chara.KeepFootOnScale(2, 1);
    // Going from 1 to 2 adds one body height, 20 dots, although the graphic has a different
    // height.
    CHECK(chara.m_dY == before - 20);
    // g_System is global, so the old rule is switched off again before other tests use it.
    g_System.m_bOldGiantFlyPos = 0;
}

TEST_CASE("centre setters move the graphic centre onto the point and stop the movement")
{
    cStageFixture stage(kCharaBaseMap);
    cHero& hero = stage.Hero();
    hero.UpdateScreenRect();
    const double x = hero.m_dX, y = hero.m_dY;
    cCommandInst move;
    move.m_dVelX = 3;
    move.m_dVelY = -2;
    // The target is given relative to the current centre, so the position must shift by the same
    // (10, -4) whatever the size of the graphic.
    hero.SetCenterAndStop(hero.CentreX() + 10, hero.CentreY() - 4, &move);
    CHECK(hero.m_dX == x + 10);
    CHECK(hero.m_dY == y - 4);
    CHECK(move.m_dVelX == 0);
    CHECK(move.m_dVelY == 0);
}

TEST_CASE("the body box from its size: centred on the graphic's cell, or standing on its bottom")
{
    cCharaObject chara;
    chara.Setup(1, 1, 0, 1, 1, nullptr, 0, 2, 4, 32, 32, 32, 32, 1, 0, 0);
    chara.SetHitBoxSize(0, 20, 10);
    // Half the 32-dot cell is 16; less the graphic's offset of 2 and half the box width of 10,
    // this gives 4. Vertically it is 16 - 4 - 5 = 7.
    CHECK(chara.m_BodyHit.nOffX == 16 - 2 - 10);
    CHECK(chara.m_BodyHit.nOffY == 16 - 4 - 5);
    CHECK(chara.m_BodyHit.nBaseWidth == 20);
    chara.SetHitBoxSize(1, 21, 11);
    // The odd width is halved with integer division, 21 / 2 = 10, so the left offset is the same
    // as for a width of 20.
    CHECK(chara.m_BodyHit.nOffX == 16 - 2 - 10);
    // In this mode the box is measured up from the bottom of the cell: 32 - 4 - 11 = 17.
    CHECK(chara.m_BodyHit.nOffY == 32 - 4 - 11);
    CHECK(chara.m_BodyHit.nHeight == 11);
}

TEST_CASE("placing at a cell counts from the stage's first cell; a giant size of 0 counts as 1")
{
    cStageFixture stage(kCharaBaseMap);
    cCharaObject& chara = stage.Chara(0);
    // Taken literally, a factor of 0 would collapse the character's size, so placement must give
    // the same result as for factor 1.
    chara.m_Rec.m_cGiant = 0;
    chara.PlaceAtCell(3, 2);
    // The stage's first cell is cell (10, 10) of the whole grid. Column 3 therefore lands at 13 ×
    // 32 + 0.5 = 416.5 and row 2 at 12 × 32 = 384; the half dot is added to x but not to y.
    CHECK(chara.m_dX == (3 + 10) * 32 + 0.5);
    CHECK(chara.m_dY == (2 + 10) * 32);
}
