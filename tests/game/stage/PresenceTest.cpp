// The presence pass: appearance, view and the two-phase group switches of the characters.
#include "game/flow/CharaList.h"
#include "game/flow/ItemObject.h"
#include "records/CondNames.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

namespace {

// Character 0 lies outside the view (x 800), character 1 inside it.
const std::vector<std::string> kMap = {"P........................E", "..E.......................",
                                       "##########################"};

// Only the variable's index and the value 1 are set, the rest stays at the record's defaults. The
// condition built this way holds while the stage variable is 1 and fails at 0, which is how the
// tests below switch things on and off.
cEdCond StageVarIsOne(int index)
{
    cEdCond c;
    c.m_cKind = COND_STAGE_VAR;
    c.m_sVarIndex = static_cast<int16_t>(index);
    c.m_nValue = 1;
    return c;
}

} // namespace

TEST_CASE("UpdatePresence: a group acts together whatever the list order; alone, a far character rests")
{
    for (int grouped : {0, 1}) {
        CAPTURE(grouped);
        cStageFixture stage(kMap);
        cCharaObject &distant = stage.Chara(0), &nearby = stage.Chara(1);
        REQUIRE(distant.m_dX >= 640);
        // Both characters get group number 4 in either round and only the flag differs, so with
        // the flag at 0 the number alone must not join them.
        for (cCharaObject* chara : {&distant, &nearby}) {
            chara->m_Rec.m_bHasGroup = static_cast<uint8_t>(grouped);
            chara->m_Rec.m_sGroup = 4;
        }
        stage.Scene().UpdatePresence();
        CHECK(stage.Hero().m_bPresent == 1);
        CHECK(distant.m_bPresent == 1);
        CHECK(distant.m_bInView == 0);
        CHECK(distant.m_bInActiveRange == 0);
        CHECK(nearby.m_bInActiveRange == 1);
        CHECK(nearby.m_bActing == 1);
        // The distant character stands first in the list, so it can act only if the pass settles
        // the group switches from all characters before it reads them. With grouped 1, the nearby
        // one turns switch 4 on for both.
        CHECK(distant.m_bActing == grouped);
        CHECK(stage.Scene().m_GroupSwitches.At(4) == grouped);
    }
}

TEST_CASE("UpdatePresence: characters and items follow their conditions, a new pass clears the switches")
{
    cStageFixture stage(kMap);
    cCharaObject& nearby = stage.Chara(1);
    nearby.m_Rec.m_bHasGroup = 1;
    nearby.m_Rec.m_sGroup = 9;
    nearby.m_Rec.m_vConds.push_back(StageVarIsOne(5));
    cItemObject& item = g_Items.emplace_back();
    item.m_Rec.m_vConds.push_back(StageVarIsOne(6));
    int& s5 = g_pStageScene->m_StageVars.At(5);
    int& s6 = g_pStageScene->m_StageVars.At(6);

    s5 = 1;
    s6 = 1;
    stage.Scene().UpdatePresence();
    CHECK(nearby.m_bPresent == 1);
    CHECK(nearby.m_bInView == 1);
    CHECK(nearby.m_bActing == 1);
    CHECK(stage.Scene().m_GroupSwitches.At(9) == 1);
    CHECK(item.m_bPresent == 1);

    // Nothing is reset by hand between the passes: the second one must itself clear the view and
    // acting flags and switch 9 left by the first.
    s5 = 0;
    s6 = 0;
    stage.Scene().UpdatePresence();
    CHECK(nearby.m_bPresent == 0);
    CHECK(nearby.m_bInView == 0);
    CHECK(nearby.m_bActing == 0);
    CHECK(stage.Scene().m_GroupSwitches.At(9) == 0);
    CHECK(item.m_bPresent == 0);
    CHECK(item.m_bInView == 0);
}
