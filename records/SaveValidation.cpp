// The per-thread depth of the validated scopes of a save, and what a save inside one would change.
#include "records/SaveValidation.h"

#include "records/EdCommand.h"
#include "records/EdCond.h"
#include "records/EdFlow.h"
#include "records/EdShot.h"
#include "records/ReferenceSizes.h"

#include <cstring>

namespace {

// A count and not a flag, so that closing an inner scope leaves the outer one in force.
thread_local int s_nValidatedDepth = 0;

// No registered string of the record holds a NUL before its end.
bool StringsUncut(const cSerialRecord& record)
{
    // strlen stops at the first NUL while size counts past it: "ab", NUL, "c" gives 2 against 4,
    // so a save would cut it.
    for (const StringSlot& slot : record.StringSlots())
        if (std::strlen(slot.member->c_str()) != slot.member->size())
            return false;
    return true;
}

} // namespace

// The old depth decides: the first scope sees 0 and is not nested, the second sees 1 and is.
// m_pDepth must stay declared before m_bNested, whose initializer reads through it.
cValidatedByHolder::cValidatedByHolder() : m_pDepth(&s_nValidatedDepth), m_bNested((*m_pDepth)++ > 0) {}

// Lowers the depth of the thread that opened the scope, so the scope must end on that thread.
cValidatedByHolder::~cValidatedByHolder() { --*m_pDepth; }

bool IsValidatedByHolder() { return s_nValidatedDepth > 0; }

bool SavesUnchanged(const cEdCond& cond) { return StringsUncut(cond); }

bool SavesUnchanged(const cEdFlow& flow)
{
    auto unchanged = [](const auto& record) { return StringsUncut(record); };
    return StringsUncut(flow) && std::all_of(flow.m_vConds.begin(), flow.m_vConds.end(), unchanged) &&
           std::all_of(flow.m_vKeyConds.begin(), flow.m_vKeyConds.end(), unchanged) &&
           std::all_of(flow.m_vCommands.begin(), flow.m_vCommands.end(),
                       [](const cEdCommand& command) { return SavesUnchanged(command); });
}

bool SavesUnchanged(const cEdCommand& command)
{
    if (!StringsUncut(command) || (command.m_spMove && !StringsUncut(*command.m_spMove)))
        return false;
    // A shot still validates itself inside the scope, so one that is not valid for the installed
    // sizes counts as changed by the save.
    if (command.m_spShot && (!StringsUncut(*command.m_spShot) || !command.m_spShot->IsValid(GetDatabaseSizes())))
        return false;
    return std::all_of(command.m_vFlows.begin(), command.m_vFlows.end(),
                       [](const cEdFlow& flow) { return SavesUnchanged(flow); });
}
