// Item objects: the repaired giant size, placement on a cell with its hit box, the two-frame
// animation and its freeze, 透明 and marks, carried items, placed items and the item batch.
#include "game/flow/CharaList.h"
#include "game/flow/GraphicCells.h"
#include "game/flow/ItemObject.h"
#include "game/records/GameGlobals.h"
#include "game/stage/StageItems.h"
#include "tests/support/DrawLog.h"
#include "tests/support/StageBuilder.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace {

// Twelve columns by ten rows of '.', with only the corner cell marked 'P', so cell (3, 4) used
// below lies well inside the map and its neighbours are all alike.
std::vector<std::string> Map()
{
    std::vector<std::string> rows(10, std::string(12, '.'));
    rows[0][0] = 'P';
    return rows;
}

// A stage whose item box is 16 × 16.
struct cItemStage {
    // The member stage is built before this body runs, so the 16 × 16 box replaces whatever
    // building the stage left in the load buffer. Tests create this fixture before Setup, whose
    // hit box sizes come from it.
    cItemStage() : stage(Map())
    {
        g_StageLoadBuffer.m_nItemCharaW = g_StageLoadBuffer.m_nItemCharaH = 16;
        SelectCharaSurfaces();
    }
    cStageFixture stage;
};

cEdItem ItemRecord(int giant)
{
    cEdItem rec;
    rec.m_cGiant = static_cast<uint8_t>(giant);
    return rec;
}

// The screen position of the item's graphic, as the stage's drawing computes it.
std::pair<int, int> Drawn(cItemObject& item)
{
    // The rectangle has to be refreshed first, or the pair would show where the item stood at the
    // last update.
    item.UpdateScreenRect();
    return {item.m_nScrLeft, item.m_nScrTop};
}

} // namespace

TEST_CASE("Set-up: 巨大化 0 acts as 1 and the palette record is repaired; a carried item keeps 32 × 32")
{
    cItemStage s;
    // Setup takes the record by address because it repairs it in place: both this record and the
    // item's own m_Rec must read 1 afterwards.
    cEdItem zero = ItemRecord(0);
    cItemObject item;
    item.Setup(5, &zero, 0);
    CHECK(zero.m_cGiant == 1);
    CHECK(item.m_Rec.m_cGiant == 1);
    CHECK(item.m_nGraphW == 32);
    CHECK(item.m_nWidth == 16);
    CHECK(item.m_bPresent == 0);  // it appears when the stage finds its conditions hold

    // A placed item of size 3 would get a 96-dot graphic and a 48-dot hit box by the 32 × g and 16
    // × g rule. The last argument 1 makes it carried, which leaves both at their single size and
    // makes it present at once.
    cEdItem giant = ItemRecord(3);
    cItemObject carried;
    carried.Setup(6, &giant, 1);
    CHECK(carried.m_bCarried == 1);
    CHECK(carried.m_bPresent == 1);
    CHECK(carried.m_nGraphW == 32);
    CHECK(carried.m_nGraphH == 32);
    CHECK(carried.m_nWidth == 16);
}

TEST_CASE("Placement on a cell: hit box centred in a square of 32 × g standing on the cell's bottom edge")
{
    cItemStage s;
    const ScrollState& h = s.stage.Scene().m_ScrollX;
    const ScrollState& v = s.stage.Scene().m_ScrollY;
    struct Case {
        int giant;
        double hitX, hitY;   // in the view
        int drawX, drawY, size;
    };
    // Cell (3, 4) spans x 96..127 and y 128..159. At size 1 the 16-dot box starts at 96 + 8 + 0.5
    // = 104.5 and 128 + 8 = 136. At size 2 the 64-dot square starts at 96 − 16 = 80 and 160 − 64 =
    // 96, and its 32-dot box at 80 + 16 + 0.5 = 96.5 and 96 + 16 = 112.
    const Case cases[] = {{1, 104.5, 136, 96, 128, 32}, {2, 96.5, 112, 80, 96, 64}};
    for (const Case& c : cases) {
        CAPTURE(c.giant);
        cEdItem rec = ItemRecord(c.giant);
        cItemObject item;
        item.Setup(1, &rec, 0);
        item.PlaceAtCell(3, 4);
        CHECK(item.m_dX - h.m_dPos == doctest::Approx(c.hitX));
        CHECK(item.m_dY - v.m_dPos == doctest::Approx(c.hitY));
        CHECK(item.m_nWidth == 16 * c.giant);
        // The half dot of the hit box disappears in the whole-number screen position. This call
        // also refreshes m_nScrTop for the bottom-edge check below.
        CHECK(Drawn(item) == std::make_pair(c.drawX, c.drawY));
        CHECK(item.m_nGraphW == c.size);
        CHECK(item.m_nScrTop + item.m_nGraphH - 1 == 159);  // on the bottom edge of row 4
    }
}

TEST_CASE("Drawing: kind 2 changes frame every 15 frames and holds while frozen; 透明 and marks")
{
    cItemStage s;
    cDrawLog log;
    DDSURFACEDATA dst;
    cEdItem rec = ItemRecord(1);
    // Graphic numbers run down columns of 15 cells: 16 = 15 + 1 is column 1, row 1, hence source y
    // 32. The mark 17 below is column 1, row 2 in the same way.
    rec.m_sGraphic = 16;   // column 1 of the item sheet: x 64 (frame 0) or 96 (frame 1)
    cItemObject item;
    item.Setup(1, &rec, 0);
    item.PlaceAtCell(3, 4);
    item.UpdateScreenRect();

    std::vector<int> changes;
    std::string previous;
    // Each Draw call is one animation step, and counting from 1 makes the recorded numbers the
    // count of calls so far.
    for (int frame = 1; frame <= 60; ++frame) {
        log.Clear();
        item.Draw(&dst, 0);
        REQUIRE(log.Lines().size() == 1);
        // Only the source part of the line is compared, since the destination stays the same. The
        // size check above guards the index 0.
        const std::string source = log.Lines()[0].substr(log.Lines()[0].find("<-"));
        if (!previous.empty() && source != previous)
            changes.push_back(frame);
        previous = source;
    }
    CHECK(changes == std::vector<int>{15, 30, 45, 60});
    // Four changes bring the animation back to frame 0, so the source x is 64 again.
    CHECK(log.Lines()[0] == "blt X0 96,128 32x32 <- S40 64,32 f1");
    log.Clear();
    // Twenty frozen draws are more than one 15-frame period, so a counter that still ran would
    // show frame 1 before the end.
    for (int frame = 0; frame < 20; ++frame)
        item.Draw(&dst, 1);
    CHECK(log.Lines() == std::vector<std::string>(20, "blt X0 96,128 32x32 <- S40 64,32 f1"));

    struct Case {
        const char* name;
        int transparent, markDisplay, giant;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"mark shown", 0, 1, 1, {"blt X0 96,128 32x32 <- S40 64,32 f1", "blt X0 96,128 32x32 <- S43 32,64 f1"}},
        {"mark only in the editor", 0, 2, 1, {"blt X0 96,128 32x32 <- S40 64,32 f1"}},
        {"透明 hides the mark too", 1, 1, 1, {}},
        {"giant: both stretched, the mark from the mark sheet", 0, 1, 2,
         {"bltex X0 80,96 64x64 <- S41 64,32 32x32 f1", "bltex X0 80,96 64x64 <- S44 32,64 32x32 f1"}},
    };
    // Each case sets up a new item and draws it once, so the lines show the graphic first and the
    // mark over it at the same place.
    for (const Case& c : cases) {
        CAPTURE(c.name);
        cEdItem marked = ItemRecord(c.giant);
        marked.m_sGraphic = 16;
        marked.m_bTransparent = static_cast<uint8_t>(c.transparent);
        marked.m_cMarkDisplay = static_cast<uint8_t>(c.markDisplay);
        marked.m_sMark = 17;   // column 1, row 2
        cItemObject shown;
        shown.Setup(2, &marked, 0);
        shown.PlaceAtCell(3, 4);
        shown.UpdateScreenRect();
        log.Clear();
        shown.Draw(&dst, 1);
        CHECK(log.Lines() == c.lines);
    }
}

TEST_CASE("Placed items: shifted by the record's offset, refused outside the stage; one batch in list order or by depth layer")
{
    cItemStage s;
    cDrawLog log;
    int serial = 7;
    cEdItem front = ItemRecord(1);
    front.m_cZ = 7;
    front.m_sOffsetX = 5;
    front.m_sOffsetY = -3;
    cEdItem back = ItemRecord(1);
    back.m_cZ = 2;
    cEdItem outside = ItemRecord(1);
    // From column 0 this puts the 32-dot graphic wholly to the left of the stage.
    outside.m_sOffsetX = -200;
    CHECK(CreatePlacedItem(g_Items, 1, 1, serial, front) == 1);
    CHECK(CreatePlacedItem(g_Items, 0, 1, serial, outside) == 0);
    CHECK(CreatePlacedItem(g_Items, 4, 1, serial, back) == 1);
    REQUIRE(g_Items.size() == 2);
    // Two ids were used, 7 and 8: the refused item does not advance the serial.
    CHECK(serial == 9);
    cItemObject& first = g_Items.front();
    CHECK(first.m_nId == 7);
    // Cell 1 starts at 32, the centred box adds 8.5 and the offset 5, giving 45.5. The graphic
    // itself moves from 32 to 37.
    CHECK(first.m_dX - s.stage.Scene().m_ScrollX.m_dPos == doctest::Approx(32 + 8.5 + 5));
    CHECK(first.m_dY - s.stage.Scene().m_ScrollY.m_dPos == doctest::Approx(32 + 8 - 3));
    CHECK(first.m_nScrLeft == 37);

    // The carried item is present from its Setup, yet neither drawing below has a line for it:
    // carried items are left out of the batch.
    cEdItem carriedRec = ItemRecord(1);
    cItemObject carried;
    carried.Setup(20, &carriedRec, 1);
    g_Items.push_back(carried);
    // Placed items start absent and nothing in this test evaluates their conditions, so they are
    // made present by hand.
    g_Items.front().m_bPresent = 1;
    std::next(g_Items.begin())->m_bPresent = 1;
    DDSURFACEDATA dst;
    // Without depth layers the Z order does not sort them: the front item (Z 7) is drawn first.
    DrawItems(&dst, 1, -1);
    CHECK(log.Lines() == std::vector<std::string>{"batch {", "blt X0 37,29 32x32 <- S40 0,0 f1",
                                                  "blt X0 128,32 32x32 <- S40 0,0 f1", "batch }"});
    log.Clear();
    // Layer 7 keeps only the item whose m_cZ is 7; the one with 2 is dropped, while the batch is
    // still opened and closed.
    DrawItems(&dst, 1, 7);
    CHECK(log.Lines() == std::vector<std::string>{"batch {", "blt X0 37,29 32x32 <- S40 0,0 f1", "batch }"});
}
