// cEdFlow: one flow of behaviour: trigger, basic conditions, key conditions and commands.
#pragma once

#include "base/InlineVector.h"
#include "records/EdCommand.h"
#include "records/EdCond.h"
#include "records/EdKeyCond.h"

#include <cstdint>

struct PaletteSizes;

// A flow's conditions and key steps: the few that most flows have lie inside the flow, so that
// reading one makes no block for them (a stage holds flows by the hundred thousand).
using FlowConds = cInlineVector<cEdCond, 2>;
using FlowKeyConds = cInlineVector<cEdKeyCond, 1>;

// Belongs to a character entry's list of flows or to an item's flow-change command. Copies are
// deep: the commands of a copied flow share no sub-record with the source.
class cEdFlow : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    static constexpr bool kReadsEveryMember = true;

    cEdFlow();
    explicit cEdFlow(cUnreadRecord unread) : cSerialRecord(unread) {}

    void RegisterFields(uint32_t version) override;
    // Body, conditions, key conditions, commands, each validated as it is read; then the upgrade.
    int Load(FILE* file) override;
    // What Load reads and does after the registered members.
    int LoadAfterFields(FILE* file);
    // Validate (skipped inside a cValidatedByHolder, SaveValidation.h), then the same form.
    int Save(FILE* file) override;
    // Cleared, key leniency 3; the vectors are left alone.
    void SetDefaults();
    // Validates every condition, key condition and command (database references checked against
    // `sizes`, or the installed sizes for the form without it).
    void Validate(const cDatabaseSizes* sizes);
    void Validate();
    // Checks the palette references of every command against the given palette sizes.
    void ValidateCommands(const PaletteSizes& palettes);
    // Whether Validate(sizes) and ValidateCommands(palettes) would change nothing, found without
    // changing anything (as cEdCommand::IsValid).
    bool IsValid(const cDatabaseSizes* sizes) const;
    bool PaletteRefsValid(const PaletteSizes& palettes) const;

    // The plain members lie together, in file order, so that they fill one block without padding.
    uint8_t m_cId = 0;                      // 0 none, 1..26 "A".."Z"
    uint8_t m_cGroup = 0;                   // 0 none, 1..26 "a".."z"
    uint8_t m_bTestPlayOnly = 0;
    uint8_t m_cCondCombine = 0;             // CondCombine
    uint8_t m_bCondLatch = 0;               // once held, hold from then on
    uint8_t m_cTrigger = 0;                 // FlowTrigger
    uint8_t m_cKeyLeniency = 0;             // slack between key steps, 0..10
    uint8_t m_bHoldRepeat = 0;
    FlowConds m_vConds;                     // basic conditions
    FlowKeyConds m_vKeyConds;               // one per key step
    cCheckedVector<cEdCommand> m_vCommands;

private:
    void Upgrade(uint32_t fileVersion);
};

bool Equals(cEdFlow& a, cEdFlow& b);
inline bool NotEquals(cEdFlow& a, cEdFlow& b) { return !Equals(a, b); }

// Removes the flows marked for test play only, keeping the order of the others (for the game's
// load-time preparation).
void RemoveTestPlayOnlyFlows(cCheckedVector<cEdFlow>& flows);

// Element-wise equality of record vectors by each element type's Equals.
template <typename Vector>
bool VectorsEqual(Vector& a, Vector& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!Equals(a[i], b[i]))
            return false;
    return true;
}
