// cEdItem: one item of the item layer or of an item palette.
#pragma once

#include "records/EdCommand.h"
#include "records/EdCond.h"
#include "records/PaletteEntry.h"
#include "records/DefaultRecord.h"
#include "records/SerialRecord.h"
#include "records/SharedVector.h"

#include <cstdint>
#include <string>

// An item's appearance, how it is taken, its sound and the item commands run when it is taken.
// Copies are deep.
class cEdItem : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    // A copy of the one record in its defaults (records/DefaultRecord.h).
    cEdItem();
    explicit cEdItem(SetsDefaults);
    static constexpr bool kReadsEveryMember = true;
    explicit cEdItem(cUnreadRecord unread) : cSerialRecord(unread) {}

    void RegisterFields(uint32_t version) override;
    // Body, position, flags, conditions, commands; the shot-graphic upgrade; ApplyInherit and
    // Validate.
    int Load(FILE* file) override;
    // What Load reads and does after the registered members.
    int LoadAfterFields(FILE* file);
    // Validate (skipped inside a cValidatedByHolder, SaveValidation.h), then the same form.
    int Save(FILE* file) override;
    // Cleared, item sheet, Z 6, shown over the taker's head, normal size, 13 flags 0.
    void SetDefaults();

    // Inherit index, giant size, sound, conditions and the commands' database references.
    void Validate();
    // Validate in its two parts, neither reading what the other changes: the record's own
    // members, then its conditions and commands.
    void ValidateFields();
    void ValidateLists();
    // The palette references of the commands, against the installed palettes or the given sizes.
    void ValidateCommands();
    void ValidateCommands(const PaletteSizes& palettes);
    void ApplyInherit();
    void SetInheritSource(int source, int16_t index, const InheritFlags& defInheritCheck);

    uint8_t m_cInheritSource = 0;        // InheritSource
    int16_t m_sInheritIndex = 0;
    std::string m_strName;
    uint8_t m_cCondCombine = 0;
    uint8_t m_bCondLatch = 0;
    int16_t m_sOffsetX = 0;              // dots
    int16_t m_sOffsetY = 0;
    int16_t m_sGraphic = 0;              // 0 = no item
    uint8_t m_cGraphicKind = 0;          // GraphicKind
    int16_t m_sFrame = 0;
    uint8_t m_cZ = 0;                    // 0..7
    uint8_t m_bTransparent = 0;
    uint8_t m_cMarkDisplay = 0;
    int16_t m_sMark = 0;
    uint8_t m_bShowOverHead = 0;         // stored before the take type
    uint8_t m_cTakeType = 0;             // TakeType
    uint8_t m_cGiant = 0;                // GiantSize: 1 normal, 2..10
    int16_t m_sSound = 0;                // Sound database
    int16_t m_sPosX = 0;                 // cell of a placed item, set by the stage's Save
    int16_t m_sPosY = 0;
    cSharedVector<uint8_t> m_bbInherit;  // kItemInheritGroups flags
    cSharedVector<cEdCond> m_vConds;     // appearance conditions
    cSharedVector<cEdCommand> m_vCommands;  // item commands run when taken
};

int Equals(cEdItem& a, cEdItem& b);
inline int NotEquals(cEdItem& a, cEdItem& b) { return !Equals(a, b); }

// The destination becomes an element-wise copy of the source.
void CopyItemVector(cCheckedVector<cEdItem>& destination, const cCheckedVector<cEdItem>& source);
