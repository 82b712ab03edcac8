// cEdKeyCond: one step of a flow's key sequence: the state each key slot must have.
#pragma once

#include "base/InlineVector.h"
#include "records/FlowNames.h"
#include "records/SerialRecord.h"

#include <cstdint>

// The key states of one step, one per KeySlot: the slots a file of today holds fit inside the
// record, so a flow's key steps need no block each (a stage holds them by the hundred thousand).
using KeyStates = cInlineVector<uint8_t, KEY_SLOT_COUNT>;

class cEdKeyCond : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    static constexpr bool kReadsEveryMember = true;

    cEdKeyCond();
    explicit cEdKeyCond(cUnreadRecord unread) : cSerialRecord(unread) {}

    void RegisterFields(uint32_t version) override;
    // Body, then the key vector (u32 count, one byte per slot).
    int Load(FILE* file) override;
    // What Load reads after the registered members.
    int LoadAfterFields(FILE* file);
    int Save(FILE* file) override;
    // Cleared, with the 19 key slots all "--".
    void SetDefaults();
    // Key conditions need no validation: IsValid (Validate would change nothing) always holds.
    void Validate() {}
    bool IsValid() const { return true; }

    KeyStates m_vKeys;                // KeyState per KeySlot
    uint8_t m_bMirror = 0;            // right/left mean front/back
    int16_t m_sHoldMin = 0;           // press time of the "押" keys in 1/60 s
    int16_t m_sHoldMax = 0;
    uint8_t m_bHoldUnbounded = 0;     // any press time of at least one frame
    uint8_t m_cCombine = 0;           // KeyCombine
};

bool Equals(cEdKeyCond& a, cEdKeyCond& b);
inline bool NotEquals(cEdKeyCond& a, cEdKeyCond& b) { return !Equals(a, b); }
