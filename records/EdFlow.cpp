// cEdFlow: file form, upgrade of old triggers, validation and equality.
#include "records/EdFlow.h"

#include "records/ReferenceSizes.h"
#include "records/SaveValidation.h"

#include <algorithm>

namespace {

// Trigger bytes are compared as signed values in the upgrade, so a byte of 128 or more counts as
// negative (200 reads as -56) and no threshold there shifts it.
int EdFlowSigned(uint8_t value) { return static_cast<int8_t>(value); }

} // namespace

cEdFlow::cEdFlow()
{
    SetDefaults();
}

void cEdFlow::SetDefaults()
{
    Clear();
    // Set after Clear, which would wipe it.
    m_cKeyLeniency = 3;
}

// The version is ignored because these eight bytes are laid out alike in every file version. The
// three lists are not registered; LoadAfterFields and Save handle them after the body.
void cEdFlow::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt8(&m_cId);
    RegisterInt8(&m_cGroup);
    RegisterInt8(&m_bTestPlayOnly);
    RegisterInt8(&m_cCondCombine);
    RegisterInt8(&m_bCondLatch);
    RegisterInt8(&m_cTrigger);
    RegisterInt8(&m_cKeyLeniency);
    RegisterInt8(&m_bHoldRepeat);
}

int cEdFlow::Load(FILE* file)
{
    return cSerialRecord::Load(file) && LoadAfterFields(file);
}

int cEdFlow::LoadAfterFields(FILE* file)
{
    uint32_t fileVersion = g_nFileVersion;
    // The lists must be read in the order Save writes them. A failed read returns 0 before the
    // upgrade, leaving the flow partly filled.
    if (!ReadRecordVector(m_vConds, file) || !ReadRecordVector(m_vKeyConds, file) ||
        !ReadRecordVector(m_vCommands, file))
        return 0;
    Upgrade(fileVersion);
    // Each condition, key condition and command validated itself as it was read: validating them
    // here again would change nothing.
    return 1;
}

int cEdFlow::Save(FILE* file)
{
    // Stays alive until the return, so the commands written below find themselves nested and skip
    // the validation that this flow, or its own holder, has already done.
    cValidatedByHolder validated;
    if (!validated.Nested())
        Validate();
    return cSerialRecord::Save(file) && WriteRecordVector(m_vConds, file) &&
           WriteRecordVector(m_vKeyConds, file) && WriteRecordVector(m_vCommands, file);
}

void cEdFlow::Validate() { Validate(GetDatabaseSizes()); }

// With null sizes the commands leave their database references alone. A command validates its own
// item flows in turn, so this recurses through nested flows.
void cEdFlow::Validate(const cDatabaseSizes* sizes)
{
    for (cEdCond& cond : m_vConds)
        cond.Validate();
    for (cEdKeyCond& keyCond : m_vKeyConds)
        keyCond.Validate();
    for (cEdCommand& command : m_vCommands)
        command.Validate(sizes);
}

void cEdFlow::ValidateCommands(const PaletteSizes& palettes)
{
    for (cEdCommand& command : m_vCommands)
        command.ValidatePaletteRefs(palettes);
}

bool cEdFlow::IsValid(const cDatabaseSizes* sizes) const
{
    return std::all_of(m_vConds.begin(), m_vConds.end(), [](const cEdCond& cond) { return cond.IsValid(); }) &&
           std::all_of(m_vKeyConds.begin(), m_vKeyConds.end(),
                       [](const cEdKeyCond& keyCond) { return keyCond.IsValid(); }) &&
           std::all_of(m_vCommands.begin(), m_vCommands.end(),
                       [sizes](const cEdCommand& command) { return command.IsValid(sizes); });
}

bool cEdFlow::PaletteRefsValid(const PaletteSizes& palettes) const
{
    return std::all_of(m_vCommands.begin(), m_vCommands.end(),
                       [&palettes](const cEdCommand& command) { return command.PaletteRefsValid(palettes); });
}

// Triggers were inserted at 11 (version 132) and at 5 (version 164); groups used to apply to
// every trigger but only the always trigger tests them now.
void cEdFlow::Upgrade(uint32_t fileVersion)
{
    // The steps run from oldest to newest, since each expects the numbering of its time. Trigger
    // 11 of version 131 becomes 12, then 14 below; trigger 9 becomes 11. With the two shifts
    // swapped, 9 would become 11 and then wrongly 12.
    if (fileVersion <= 131 && EdFlowSigned(m_cTrigger) >= 11)
        m_cTrigger = static_cast<uint8_t>(m_cTrigger + 1);
    if (fileVersion < 163 && m_cTrigger != 0)
        m_cGroup = 0;
    if (fileVersion < 164 && EdFlowSigned(m_cTrigger) >= 5)
        m_cTrigger = static_cast<uint8_t>(m_cTrigger + 2);
}

bool Equals(cEdFlow& a, cEdFlow& b)
{
    return Equals(static_cast<cSerialRecord&>(a), static_cast<cSerialRecord&>(b)) &&
           VectorsEqual(a.m_vConds, b.m_vConds) && VectorsEqual(a.m_vKeyConds, b.m_vKeyConds) &&
           VectorsEqual(a.m_vCommands, b.m_vCommands);
}

void RemoveTestPlayOnlyFlows(cCheckedVector<cEdFlow>& flows)
{
    // remove_if moves the kept flows to the front in their order; erase then cuts off the leftover
    // tail.
    flows.erase(std::remove_if(flows.begin(), flows.end(),
                               [](const cEdFlow& flow) { return flow.m_bTestPlayOnly != 0; }),
                flows.end());
}
