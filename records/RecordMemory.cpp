// HeldBytes: the memory a copy of a placed record holds, walked through its lists.
#include "records/RecordMemory.h"

#include "base/InlineVector.h"
#include "records/EdCommand.h"
#include "records/EdCond.h"
#include "records/EdFlow.h"
#include "records/EdKeyCond.h"
#include "records/EdMove.h"
#include "records/EdShot.h"

#include <cstddef>
#include <string>

namespace {

// A text longer than the string's own inline room lives on the heap.
uint64_t TextBytes(const std::string& text)
{
    // The added byte is the closing NUL. Where std::string takes 32 bytes, a text of 31 characters
    // counts 0 and one of 32 counts 33.
    return text.size() < sizeof(std::string) ? 0 : text.size() + 1;
}

template <typename List>
uint64_t PlainListBytes(const List& list)
{
    // Counts the elements' own size only; heap memory an element holds must be added by the
    // caller, as FlowBytes does for key lists.
    return list.size() * sizeof(typename List::value_type);
}

// A list short enough to stay inside its record allocates nothing of its own.
template <typename T, std::size_t N>
uint64_t PlainListBytes(const cInlineVector<T, N>& list)
{
    // Up to N elements sit inside the record, whose sizeof already counts them, so counting them
    // here would count them twice.
    return list.size() > N ? list.size() * sizeof(T) : 0;
}

// Declared ahead because commands hold flows and flows hold commands; the recursion ends at empty
// lists.
uint64_t FlowListBytes(const cCheckedVector<cEdFlow>& flows);

uint64_t CommandBytes(const cEdCommand& command)
{
    // The command's own size is counted here, so a list of commands goes through CommandListBytes
    // and not also through PlainListBytes.
    uint64_t bytes = sizeof(cEdCommand) + PlainListBytes(command.m_vParams) + TextBytes(command.m_strText);
    // The move and the shot lie behind pointers, outside sizeof(cEdCommand), and cost nothing when
    // absent.
    if (command.m_spMove)
        bytes += sizeof(cEdMove);
    if (command.m_spShot)
        bytes += sizeof(cEdShot);
    return bytes + FlowListBytes(command.m_vFlows);
}

uint64_t CommandListBytes(const cCheckedVector<cEdCommand>& commands)
{
    uint64_t bytes = 0;
    for (const cEdCommand& command : commands)
        bytes += CommandBytes(command);
    return bytes;
}

uint64_t FlowBytes(const cEdFlow& flow)
{
    uint64_t bytes = sizeof(cEdFlow) + PlainListBytes(flow.m_vConds) + PlainListBytes(flow.m_vKeyConds) +
                     CommandListBytes(flow.m_vCommands);
    // The key conditions themselves are in the sum already; only the lists they hold are added.
    for (const cEdKeyCond& key : flow.m_vKeyConds)
        bytes += PlainListBytes(key.m_vKeys);
    return bytes;
}

uint64_t FlowListBytes(const cCheckedVector<cEdFlow>& flows)
{
    uint64_t bytes = 0;
    for (const cEdFlow& flow : flows)
        bytes += FlowBytes(flow);
    return bytes;
}

} // namespace

uint64_t HeldBytes(const cEdBlock& block)
{
    return sizeof(cEdBlock) + TextBytes(block.m_strName) + PlainListBytes(block.m_vConds);
}

uint64_t HeldBytes(const cEdChara& chara)
{
    return sizeof(cEdChara) + TextBytes(chara.m_strName) + PlainListBytes(chara.m_vConds) +
           FlowListBytes(chara.m_vFlows);
}

uint64_t HeldBytes(const cEdItem& item)
{
    return sizeof(cEdItem) + TextBytes(item.m_strName) + PlainListBytes(item.m_vConds) +
           CommandListBytes(item.m_vCommands);
}
