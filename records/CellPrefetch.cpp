// Prefetching of the blocks a walk over a layer's cells reads next.
#include "records/CellPrefetch.h"

#include <cstddef>

namespace {

// Bytes memory hands over at once on the targets of this system.
constexpr std::ptrdiff_t kCacheLine = 64;

// Guards against the null pointer of an empty list or an unset move or shot.
void Prefetch(const void* address)
{
    if (address)
        __builtin_prefetch(address);
}

// One request per 64 bytes: 200 bytes of elements are asked for at offsets 0, 64, 128 and 192. An
// empty list makes no request, as both ends are equal.
template <typename Vector>
void PrefetchElements(const Vector& elements)
{
    const char* from = reinterpret_cast<const char*>(elements.data());
    const char* to = reinterpret_cast<const char*>(elements.data() + elements.size());
    for (; from < to; from += kCacheLine)
        __builtin_prefetch(from);
}

// Reads the command elements to find their pointers, so these elements should have been requested
// a step earlier, or the walk waits here. Only the start of each block is requested.
void PrefetchCommands(const cCheckedVector<cEdCommand>& commands)
{
    for (const cEdCommand& command : commands) {
        Prefetch(command.m_vParams.data());
        Prefetch(command.m_spMove.get());
        Prefetch(command.m_spShot.get());
    }
}

// Follows the list pointers inside the flow, which step 2 has asked for.
void PrefetchFlowLists(const cEdFlow& flow)
{
    PrefetchElements(flow.m_vConds);
    PrefetchElements(flow.m_vKeyConds);
    PrefetchElements(flow.m_vCommands);
}

void PrefetchFlowRecords(const cEdFlow& flow)
{
    for (const cEdKeyCond& keyCond : flow.m_vKeyConds)
        Prefetch(keyCond.m_vKeys.data());
    PrefetchCommands(flow.m_vCommands);
}

// Step 3 ahead: the list holders; 2: their elements; 1: the lists inside those; 0: the records
// those hold.
void PrefetchCell(const cEdBlock& cell, int step)
{
    // A block has only this one list to fetch, so steps 1 and 0 do nothing.
    if (step == 3)
        Prefetch(&cell.m_vConds.View());
    else if (step == 2)
        PrefetchElements(cell.m_vConds.View());
}

// Flows nest deepest and use all four steps: list holders, flows, the lists in each flow, then the
// keys, parameters, moves and shots those refer to. Each step reads what the one before it
// requested.
void PrefetchCell(const cEdChara& cell, int step)
{
    if (step == 3) {
        Prefetch(&cell.m_vConds.View());
        Prefetch(&cell.m_vFlows.View());
    } else if (step == 2) {
        PrefetchElements(cell.m_vConds.View());
        PrefetchElements(cell.m_vFlows.View());
    } else if (step == 1) {
        for (const cEdFlow& flow : cell.m_vFlows.View())
            PrefetchFlowLists(flow);
    } else {
        for (const cEdFlow& flow : cell.m_vFlows.View())
            PrefetchFlowRecords(flow);
    }
}

// An item holds its commands directly, without flows between, so it is done one level sooner and
// step 0 has no work.
void PrefetchCell(const cEdItem& cell, int step)
{
    if (step == 3) {
        Prefetch(&cell.m_vConds.View());
        Prefetch(&cell.m_vCommands.View());
    } else if (step == 2) {
        PrefetchElements(cell.m_vConds.View());
        PrefetchElements(cell.m_vCommands.View());
    } else if (step == 1) {
        PrefetchCommands(cell.m_vCommands.View());
    }
}

// Cells between two steps ahead: found by measuring saves of full stages.
constexpr size_t kPrefetchStride = 2;

// At index 10 the steps 0 to 3 go to cells 11, 13, 15 and 17. Cell 17 then gets step 2 at index
// 12, step 1 at 14 and step 0 at 16, just before it is read. This relies on the walk going upwards
// one cell at a time.
template <typename T>
void PrefetchAhead(const cCheckedVector<T>& layer, size_t index)
{
    for (int step = 0; step <= 3; ++step) {
        const size_t ahead = index + 1 + static_cast<size_t>(step) * kPrefetchStride;
        // Near the end of the layer the deeper steps fall outside and are skipped.
        if (ahead < layer.size())
            PrefetchCell(layer[ahead], step);
    }
}

} // namespace

void PrefetchCellsAhead(const cCheckedVector<cEdBlock>& layer, size_t index) { PrefetchAhead(layer, index); }
void PrefetchCellsAhead(const cCheckedVector<cEdChara>& layer, size_t index) { PrefetchAhead(layer, index); }
void PrefetchCellsAhead(const cCheckedVector<cEdItem>& layer, size_t index) { PrefetchAhead(layer, index); }
