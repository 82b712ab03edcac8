// The stage settings sheet's two advanced pages under Wine on the fixture stage: the vanish margins
// follow their edges, the hit level's rows, the clamped ranges, and the hit captions written once.
#include "tests/editor/app/StageSheetFixture.h"

#include <doctest/doctest.h>

#include <prsht.h>

#include <string>

// Drives both advanced pages of one open sheet by typing and clicking, reads the stage after OK,
// then opens the sheet again. The second opening shows that a caption is built from the stored
// values without adding the sizes a second time. Page changes go through the fixture, which shows
// the page before handing out its driver.
TEST_CASE("advanced pages: margins follow their edges, the level's rows, clamped ranges, captions once")
{
    StageSheetFixture f;
    DialogDriver a = f.Adv();
    for (int i = 0; i < 20; ++i) {
        CAPTURE(i);
        const unsigned check = kVanishCheck + unsigned(i);
        const unsigned edit = kVanishEdit + unsigned(i);
        if (a.CheckState(check) != BST_CHECKED)
            a.Click(check);
        CHECK(a.Enabled(edit));
        a.SetText(edit, std::to_string(i + 1));
        // This second click clears the check, so the stage ends with the flag 0 but keeps the
        // margin just typed.
        a.Click(check);
        CHECK_FALSE(a.Enabled(edit));
    }
    a.Select(kHitLevelCombo, 10);
    DialogDriver a2 = f.Adv2();
    // Each row has its own maximum: the two 40s end as 32 and 16, and the 0 below rises to 1.
    a2.SetText(1312, "40");
    a2.SetText(1284, "40");
    a2.SetText(11232, "0");
    a2.Select(1274, 0);
    CHECK_FALSE(a2.Enabled(1275));
    a2.Select(1274, 2);
    CHECK(a2.Enabled(1275));
    CHECK(a2.Text(12862) == "歩行時：対ブロック (16,24,下)");
    CHECK(a2.Text(1287) == "対アイテム (16,16)");
    f.Press(PSBTN_OK);
    CHECK(g_Stage.m_nHitLevel == 11);
    CHECK(g_Stage.m_VanishRules[0].m_bLeft == 0);
    CHECK(g_Stage.m_VanishRules[0].m_nLeft == 1);
    // Four edges make one rule, so i = 19 is the last edge of rule 4 and holds 19 + 1 = 20.
    CHECK(g_Stage.m_VanishRules[4].m_nBottom == 20);
    CHECK(g_Stage.m_nHeroWalkBlockW == 32);
    CHECK(g_Stage.m_nHeroShotCharaW == 16);
    CHECK(g_Stage.m_nHeroWalkBlockH == 1);
    CHECK(g_Stage.m_nHeroItemShow == 2);

    f.Open();
    DialogDriver again = f.Adv2();
    CHECK(again.Text(12862) == "歩行時：対ブロック (16,24,下)");
    CHECK(again.Text(1303) == "対ショット (16,16)");
    DialogDriver a1 = f.Adv();
    a1.Select(kHitLevelCombo, 0);
    f.Press(PSBTN_OK);
    CHECK(g_Stage.m_nHitLevel == 1);
}
