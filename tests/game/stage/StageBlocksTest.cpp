// The block grid: the effective hit kind of a block for a faction and the drawing of a cell.
#include "game/records/GameGlobals.h"
#include "game/stage/StageBlocks.h"
#include "game/stage/StageScene.h"
#include "records/CondNames.h"
#include "tests/support/DrawLog.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

TEST_CASE("IsBlockActive: conditions, the block's ignored faction and its hit kind")
{
    struct Case {
        const char* name;
        bool hasConds;
        int condsHold;
        int invalidForce;
        int type;
        int expected;
    };
    // Every case asks for faction 0. An ignored faction of 255 or 3 does not match it and leaves
    // the hit kind as it is; 0 matches and turns even a deadly block into 0. Failing conditions do
    // the same, whichever faction is ignored.
    const Case cases[] = {
        {"plain solid", false, 0, 255, 1, 1},
        {"plain deadly", false, 0, 255, 2, 2},
        {"passes", false, 0, 255, 0, 0},
        {"conditions hold", true, 1, 255, 1, 1},
        {"conditions fail", true, 0, 255, 2, 0},
        {"ignored faction, deadly", false, 0, 0, 2, 0},
        {"another faction ignored", false, 0, 3, 2, 2},
        {"conditions fail on an ignored faction", true, 0, 0, 1, 0},
    };
    cStageFixture stage({"P.", "##"});
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cEdBlock block;
        block.m_cBlockType = static_cast<uint8_t>(c.type);
        block.m_cInvalidForce = static_cast<uint8_t>(c.invalidForce);
        if (c.hasConds) {
            block.m_vConds.resize(1);
            block.m_vConds[0].m_cKind = COND_STAGE_VAR;  // S0 = 0
        }
        // The condition left at its defaults asks for S0 = 0, so 0 makes it hold and 1 makes it
        // fail. Blocks without conditions ignore the value.
        g_pStageScene->m_StageVars.At(0) = c.condsHold ? 0 : 1;
        CHECK(IsBlockActive(block, 0) == c.expected);
    }
}

TEST_CASE("DrawCell draws the block's cell and its mark from the mark sheet, 15 marks a column")
{
    cDrawLog log;
    cEdBlock block;
    block.m_cGraphicKind = 0;
    block.m_sGraphic = 3;
    block.m_sFrame = 1;
    // Mark 16 is 15 + 1: column 1, row 1, hence source (32, 32).
    block.m_cMarkDisplay = 1;
    block.m_sMark = 16;
    DrawCell(block, &BackBuffer, 64, 96);
    REQUIRE(log.Lines().size() == 2);
    CHECK(log.Lines()[0] == "blt BB 64,96 32x32 <- S2 0,96 f1");  // block 3: column 0, row 3
    CHECK(log.Lines()[1] == "blt BB 64,96 32x32 <- S43 32,32 f1");

    log.Clear();
    // The last mark of column 0: 14 × 32 = 448. Mark 15 would start the next column.
    block.m_sMark = 14;
    block.m_sGraphic = 0;  // no block: only the mark
    DrawCell(block, &BackBuffer, 0, 0);
    REQUIRE(log.Lines().size() == 1);
    CHECK(log.Lines()[0] == "blt BB 0,0 32x32 <- S43 0,448 f1");

    log.Clear();
    block.m_cMarkDisplay = 2;  // shown in the editor only
    DrawCell(block, &BackBuffer, 0, 0);
    CHECK(log.Lines().empty());
}

TEST_CASE("the grid cell of a position counts the margin and the row pitch")
{
    // Ten margin cells come before the stage, so its top-right block, column 4 of row 0, is grid
    // cell (14, 10).
    cStageFixture stage({"....#", ".P...", "#####"});
    CHECK(GridBlock(14, 10).m_cBlockType == 1);
    CHECK(GridBlock(13, 10).m_cBlockType == 0);
    CHECK(GridBlock(10, 12).m_cBlockType == 1);
    // Fractions of a cell are dropped: 453.5 / 32 gives 14 and 351.9 / 32 gives 10. The padded row
    // has 25 cells, and its highest index, 24, needs five binary digits, so the row is shifted by
    // 5: 320 + 14 = 334.
    CHECK(GridCellIndex(14 * 32 + 5.5, 10 * 32 + 31.9) == (10 << 5) + 14);
}
