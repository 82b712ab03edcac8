// The entry editors' shared parts under Wine: controls attached again to another entry, the
// previous and next buttons round the palette, the block-name combo and the byte check box.
#include "editor/controls/StepEntry.h"
#include "tests/editor/flow/FlowFixture.h"

#include <doctest/doctest.h>

TEST_CASE("stepping stores the shown entry, wraps round the palette and reattaches without adding controls")
{
    cCheckedVector<cEdCond> conds(2);
    conds[0].m_cKind = COND_DISTANCE;
    cCheckedVector<cEdBlock> palette = BlockPalette(conds);
    palette[2].m_sMark = 44;
    cWndManager manager;
    HostSheet sheet(&manager, palette);
    OpenDialog open(sheet);
    DialogDriver& d = open.Driver();
    CHECK(d.Items(1269) == std::vector<std::string>{"001 b1", "002 b2"});
    CHECK(d.Items(kHostCondList).size() == 3);
    CTRL_PLAIN_CLASS label;
    label.Attach(&sheet, 1023);
    std::size_t controls = sheet.m_vCtrls.size();

    d.Click(1024);
    d.SetText(1036, "7");
    cEdBlock* current = &palette.At(1);
    int index = 1;
    StepEntry(current, index, +1, palette, sheet, &label);
    CHECK(index == 2);
    CHECK(current == &palette.At(2));
    CHECK(palette[1].m_bFront == 1);  // the shown entry was stored first
    CHECK(palette[1].m_sMark == 7);
    CHECK(d.Text(1036) == "44");
    CHECK(d.CheckState(1024) == 0);
    CHECK(d.Items(kHostCondList).size() == 1);  // block 2 has no conditions
    CHECK(d.Text(1023) == "No.2");
    CHECK(sheet.m_vCtrls.size() == controls);

    StepEntry(current, index, +1, palette, sheet, &label);
    CHECK(index == 1);
    CHECK(d.Text(1036) == "7");
    CHECK(d.CheckState(1024) == 1);
    StepEntry(current, index, -1, palette, sheet, nullptr);
    CHECK(index == 2);
    CHECK(d.Text(1023) == "No.1");
    CHECK(sheet.m_vCtrls.size() == controls);
}
