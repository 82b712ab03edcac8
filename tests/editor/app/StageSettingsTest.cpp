// The stage settings sheet under Wine on the fixture stage: OK and Cancel, the resize with its
// direction, its memory refusal and its failure, the estimate of the undo history, and the hidden
// widths and enable rules of the basic page.
#include "tests/editor/app/AvailMemoryScope.h"
#include "tests/editor/app/StageSheetFixture.h"

#include <doctest/doctest.h>

#include <prsht.h>

#include <climits>
#include <string>
#include <vector>

// Follows typed settings from the sheet's pages into g_Stage, and for one case on to the saved
// file. Apply and OK take the same path: the size is changed first or refused with a box, and the
// other settings are stored either way. Cancel drops what was typed on every page. The tests
// replace two things to reach the refusals, the amount of available memory and the resize
// function. The last two tests stay on the basic page and look at the texts and enable states that
// follow the typing.
TEST_CASE("OK stores the typed settings with the sizes raised to one screen; Cancel changes nothing")
{
    SUBCASE("OK")
    {
        StageSheetFixture f;
        DialogDriver b = f.Basic();
        b.SetText(1002, "森");
        b.SetText(kStageWidthEdit, "5");
        b.SetText(kStageHeightEdit, "3");
        b.Click(1266);
        // 39 fits the 40 columns of the fixture but not the 20 that remain, so it is stored as the
        // last column, 19.
        b.SetText(11216, "39");
        b.SetText(11223, "0.7");
        f.Press(PSBTN_OK);
        CHECK_FALSE(f.Slot());
        CHECK(g_Stage.m_strName == "森");
        CHECK(g_Stage.m_nWidth == 20);
        CHECK(g_Stage.m_nHeight == 15);
        CHECK(g_Stage.m_bScrollMaxX == 1);
        CHECK(g_Stage.m_nScrollMaxX == 19);
        CHECK(g_Stage.m_dGravity == doctest::Approx(0.7));
        CHECK(g_EditState.g_bStageModified == 1);
        // The history follows the new size, three steps deep.
        REQUIRE(g_EditState.m_vUndoBlocks.size() == 3);
        // One snapshot holds pitch times height records, and the height is now 15 rather than the
        // typed 3.
        CHECK(g_EditState.m_vUndoBlocks.At(0).size() == std::size_t(g_Stage.m_nPitch * 15));
        CHECK(IsWindowEnabled(f.editor.window->m_hWnd));
        CHECK(IsWindowVisible(f.editor.window->m_hWnd));
        // Saved and read back.
        REQUIRE(f.editor.window->SaveStage(1));
        cEdStage saved;
        REQUIRE(saved.Load(kFixtureStagePath));
        CHECK(saved.m_nWidth == 20);
        CHECK(saved.m_strName == "森");
        CHECK(saved.m_dGravity == doctest::Approx(0.7));
    }
    SUBCASE("Cancel")
    {
        StageSheetFixture f;
        // Cleared by hand, so the check after Cancel would show any change mark the sheet had set.
        g_EditState.g_bStageModified = 0;
        const std::string name = g_Stage.m_strName;
        DialogDriver b = f.Basic();
        CHECK_FALSE(IsWindowEnabled(f.editor.window->m_hWnd));
        b.SetText(1002, "森");
        b.SetText(kStageWidthEdit, "60");
        DialogDriver a = f.Adv();
        // A value on a second page shows that Cancel drops more than the page it was typed on: the
        // frame rate stays 60.
        a.SetText(11222, "30");
        f.Press(PSBTN_CANCEL);
        CHECK_FALSE(f.Slot());
        CHECK(g_Stage.m_strName == name);
        CHECK(g_Stage.m_nWidth == kFixtureStageWidth);
        CHECK(g_Stage.m_nFrameRate == 60);
        CHECK(g_EditState.g_bStageModified == 0);
        CHECK(IsWindowEnabled(f.editor.window->m_hWnd));
    }
}

TEST_CASE("widening by 4 to the left moves every object 4 cells right; the player stays")
{
    StageSheetFixture f;
    cEdChara player;
    player.m_sGraphic = 1;
    player.m_cOperation = 0;
    g_Stage.PlaceChara(5, 6, player);
    DialogDriver b = f.Basic();
    // Entry 1 of the combo adds the new columns on the left; 44 - 40 = 4, so the block goes from
    // (2, 3) to (6, 3).
    b.Select(kStageGrowXCombo, 1);
    b.SetText(kStageWidthEdit, "44");
    f.Press(PSBTN_APPLYNOW);
    CHECK(f.BoxTexts().empty());
    CHECK(g_Stage.m_nWidth == 44);
    CHECK(g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(6, 3)).m_sGraphic == 5);
    CHECK(g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(2, 3)).m_sGraphic == 0);
    int x = -1, y = -1;
    REQUIRE(g_Stage.FindPlayer(x, y));
    // The player placed at column 5 is shifted along with the rest: 5 + 4 = 9, with the row
    // unchanged.
    CHECK(x == 9);
    CHECK(y == 6);
    CHECK(g_ExpandDirH == 1);
    // Applying again (OK) changes the size no further.
    f.Press(PSBTN_OK);
    CHECK(g_Stage.m_nWidth == 44);
    CHECK(g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(6, 3)).m_sGraphic == 5);
}

TEST_CASE("a size that memory cannot hold, or a resize that fails, is refused once and leaves the stage")
{
    struct Case {
        const char* name;
        uint64_t memory;
        bool failResize;
        const char* box;
    } cases[] = {
        {"growing without the memory", 1000, false, "メモリ不足により、サイズの変更に失敗しました！"},
        {"the resize fails", ~0ull >> 1, true, "サイズの変更に失敗しました！"},
    };
    // Each case builds its own fixture, so it starts from the unchanged 40 columns.
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        StageSheetFixture f;
        AvailMemoryScope memory(c.memory);
        // A resizer that returns 0 stands for a failure. The fixture's destructor puts the normal
        // one back.
        if (c.failResize)
            cStageBasicPage::SetResizer([](int, int, int, int) { return 0; });
        DialogDriver b = f.Basic();
        b.SetText(1002, "森");
        b.SetText(kStageWidthEdit, "100");
        // Boxes noted earlier are dropped, so exactly one box must come from pressing OK.
        f.answerer.Clear();
        f.Press(PSBTN_OK);
        const std::vector<std::string> boxes = f.BoxTexts();
        REQUIRE(boxes.size() == 1);
        CHECK(boxes[0] == c.box);
        CHECK(g_Stage.m_nWidth == kFixtureStageWidth);
        CHECK(g_Stage.m_vBlockLayer.At(g_Stage.CellIndex(2, 3)).m_sGraphic == 5);
        // Only the size is refused; the name typed along with it is still stored.
        CHECK(g_Stage.m_strName == "森");
        CHECK(IsWindow(g_hMainWnd));
    }
}

TEST_CASE("the undo estimate counts in 64 bits and leaves no steps when the two snapshots do not fit")
{
    struct Case {
        const char* name;
        // Consumption is two snapshots, the limit is current plus available, and the steps are
        // what is left divided by one snapshot: (500 - 200) / 100 = 3. With less than two
        // snapshots the result is 0 and not negative. In the last row the sum stops at the 64-bit
        // maximum and the steps at INT_MAX.
        uint64_t snapshot, current, available;
        uint64_t consumption, limit;
        int steps;
    } cases[] = {
        {"room for three more", 100, 100, 400, 200, 500, 3},
        {"just the two", 100, 0, 200, 200, 200, 0},
        {"short", 100, 0, 150, 200, 150, 0},
        {"beyond 32 bits", 0xC0000000ull, 0xC0000000ull, 0x300000000ull, 0x180000000ull, 0x3C0000000ull, 3},
        {"no wrap at the top", 0xFFFFFFFFull, 0xFFFFFFFFull, ~0ull, 0x1FFFFFFFEull, ~0ull, INT_MAX},
    };
    for (const Case& c : cases) {
        CAPTURE(std::string(c.name));
        const UndoEstimate e = EstimateUndoMemory(c.snapshot, c.current, c.available);
        CHECK(e.m_nConsumption == c.consumption);
        CHECK(e.m_nLimit == c.limit);
        CHECK(e.m_nSteps == c.steps);
    }
    StageSheetFixture f;
    // A thousand bytes cannot hold two snapshots of the stage, so one more column already turns 3
    // steps into 0.
    AvailMemoryScope memory(1000);
    DialogDriver b = f.Basic();
    b.SetText(kStageWidthEdit, "41");
    CHECK(b.Text(kStageUndoWarning) == "※元に戻せる回数 3 → 0");
}

TEST_CASE("the hidden widths follow the typed limits; the checks enable their edits")
{
    StageSheetFixture f;
    DialogDriver b = f.Basic();
    // A click toggles, so only the checks that are off are clicked.
    for (unsigned check : {1265u, 1266u, 1267u, 1268u})
        if (b.CheckState(check) != BST_CHECKED)
            b.Click(check);
    // On the 40 by 20 stage the left limit 30 counts as 20, because a screen of 20 columns must
    // remain. The right limit 511 lies beyond the stage and hides nothing. The top limit 2 hides
    // two rows, and the bottom limit 15 hides rows 16 to 19, which is four.
    b.SetText(11214, "30");
    b.SetText(11216, "511");
    b.SetText(11218, "2");
    b.SetText(11220, "15");
    CHECK(b.Text(1429) == "隠れる幅 20(bl)");
    CHECK(b.Text(1430) == "隠れる幅 0(bl)");
    CHECK(b.Text(1431) == "隠れる幅 2(bl)");
    CHECK(b.Text(1432) == "隠れる幅 4(bl)");
    // Clearing one check disables its edit and hides its width text, while the neighbouring edit
    // stays enabled.
    b.Click(1265);
    CHECK_FALSE(b.Enabled(11214));
    CHECK_FALSE(IsWindowVisible(b.Item(1429)));
    CHECK(b.Enabled(11216));
    if (b.CheckState(1269) == BST_CHECKED)
        b.Click(1269);
    CHECK_FALSE(b.Enabled(1258));
    CHECK_FALSE(b.Enabled(1262));
    b.Click(1269);
    CHECK(b.Enabled(1258));
    // Here the check works the other way round: while 1285 is checked, the five controls from 1316
    // to 1320 are disabled.
    if (b.CheckState(1285) != BST_CHECKED)
        b.Click(1285);
    for (unsigned id = 1316; id <= 1320; ++id)
        CHECK_FALSE(b.Enabled(id));
}
