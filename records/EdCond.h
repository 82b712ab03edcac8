// cEdCond: one condition of a block, character, item or flow (variables, statuses, flags, distance).
#pragma once

#include "records/SerialRecord.h"

#include <cstdint>

// The record only stores the test; the game evaluates it. Which members a kind uses is given
// beside each member; codes are those of the tables in CondNames.h.
class cEdCond : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    static constexpr bool kReadsEveryMember = true;

    cEdCond();
    explicit cEdCond(cUnreadRecord unread) : cSerialRecord(unread) {}

    void RegisterFields(uint32_t version) override;
    // Body, then the upgrade of files older than the current version.
    int Load(FILE* file) override;
    // What Load does after the registered members: the upgrade and Validate.
    int LoadAfterFields(FILE* file);
    int Save(FILE* file) override;
    void SetDefaults() { Clear(); }
    // The hook that the owners' validations call for each condition; conditions need none, and
    // IsValid (Validate would change nothing) holds for every one.
    void Validate() {}
    bool IsValid() const { return true; }

    // In file order, so that the values after the kind fill one run of the record (FieldRegistry.h).
    uint8_t m_cKind = 0;          // CondKind, 0 none
    int32_t m_nValue = 0;         // kinds 1–3 and kind 4 constant; kind 7 distance in hbl
    int32_t m_nRandomMin = 0;     // kind 4 random operand bounds
    int32_t m_nRandomMax = 0;
    uint8_t m_cSubject = 0;       // kinds 4, 5: 0 self/hero, 1 target, 2 system; 6: 0/1; 7: 0 hero, 1 target
    uint8_t m_cIndex = 0;         // kind 4 status, kind 5 state flag, kind 6 flag condition
    uint8_t m_cLeftKind = 0;      // kind 4: left operand, 0 status, 1 variable
    uint8_t m_cLeftScope = 0;     // kind 4 variable: VarScope
    int16_t m_sVarIndex = 0;      // kinds 1–3 variable; kind 4 left variable; kind 5 compared value
    uint8_t m_cRightKind = 0;     // kind 4: OperandKind
    uint8_t m_cRightSubject = 0;  // kind 4 status operand: subject
    uint8_t m_cRightIndex = 0;    // kind 4 status operand: status number
    uint8_t m_cRightScope = 0;    // kind 4 variable operand: VarScope
    int16_t m_sRightVarIndex = 0; // kind 4 operand variable number
    uint8_t m_cOp = 0;            // kinds 1–5 CompareOp; 6: 0 true, 1 false; 7: 0 within, 1 outside
    uint8_t m_bPercent = 0;       // kind 4: compare in percent
    uint8_t m_cAxis = 0;          // kind 7: DistanceAxis

private:
    void Upgrade(uint32_t fileVersion);
};

bool Equals(cEdCond& a, cEdCond& b);
inline bool NotEquals(cEdCond& a, cEdCond& b) { return !Equals(a, b); }
