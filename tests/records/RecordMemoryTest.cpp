// HeldBytes: the memory of a copy is counted through flows, commands and nested flows.
#include "records/RecordMemory.h"

#include "records/EdCommand.h"
#include "records/EdFlow.h"
#include "records/EdMove.h"

#include <doctest/doctest.h>

#include <boost/smart_ptr/make_shared.hpp>

#include <string>

TEST_CASE("a record's held bytes count every list a deep copy allocates")
{
    cEdChara chara;
    CHECK(HeldBytes(chara) == sizeof(cEdChara));

    // A flow with two commands, one of them a move holding a flow of its own with one command.
    cEdFlow inner;
    inner.m_vCommands.resize(1);
    cEdFlow flow;
    flow.m_vCommands.resize(2);
    flow.m_vCommands[0].m_spMove = boost::make_shared<cEdMove>();
    flow.m_vCommands[1].m_vFlows.push_back(inner);
    // Key lists: one that fits inside its key condition, one that does not.
    flow.m_vKeyConds.resize(2);
    flow.m_vKeyConds[0].m_vKeys.assign(8, uint8_t{0});
    flow.m_vKeyConds[1].m_vKeys.assign(25, uint8_t{0});
    chara.m_vFlows.push_back(flow);
    chara.m_vConds.resize(3);
    chara.m_strName = std::string(100, 'x');

    const uint64_t expected = sizeof(cEdChara) + 101 + 3 * sizeof(cEdCond) + 2 * sizeof(cEdFlow) +
                              3 * sizeof(cEdCommand) + sizeof(cEdMove) + 2 * sizeof(cEdKeyCond) + 25;
    CHECK(HeldBytes(chara) == expected);

    cEdItem item;
    item.m_vCommands.resize(4);
    CHECK(HeldBytes(item) == sizeof(cEdItem) + 4 * sizeof(cEdCommand));
}

TEST_CASE("a layer's held bytes count default records for the cells past its end")
{
    cCheckedVector<cEdBlock> blocks(2);
    blocks[1].m_vConds.resize(1);
    struct Case {
        uint64_t cells;
        uint64_t expected;
    };
    const Case cases[] = {
        {0, 0},
        {1, sizeof(cEdBlock)},
        {2, 2 * sizeof(cEdBlock) + sizeof(cEdCond)},
        {5, 5 * sizeof(cEdBlock) + sizeof(cEdCond)},
    };
    for (const Case& c : cases) {
        CAPTURE(c.cells);
        CHECK(LayerHeldBytes(blocks, c.cells) == c.expected);
    }
}
