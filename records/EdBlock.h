// cEdBlock: one block of the block layer or of a block palette.
#pragma once

#include "records/EdCond.h"
#include "records/PaletteEntry.h"
#include "records/DefaultRecord.h"
#include "records/SerialRecord.h"
#include "records/SharedVector.h"

#include <cstdint>
#include <string>

// A placed block is a whole copy of an entry; inheritance refreshes the flagged groups from the
// source entry on demand (ApplyInherit).
class cEdBlock : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    // A copy of the one record in its defaults (records/DefaultRecord.h).
    cEdBlock();
    explicit cEdBlock(SetsDefaults);
    static constexpr bool kReadsEveryMember = true;
    explicit cEdBlock(cUnreadRecord unread) : cSerialRecord(unread) {}

    void RegisterFields(uint32_t version) override;
    // Body, position, flags, conditions; the shot-graphic upgrade; ApplyInherit and Validate.
    int Load(FILE* file) override;
    // What Load reads and does after the registered members.
    int LoadAfterFields(FILE* file);
    // Validate (skipped inside a cValidatedByHolder, SaveValidation.h), then the same form.
    int Save(FILE* file) override;
    // Cleared, block type 1 (solid), no invalid force, 11 flags 0. Conditions and position stay.
    void SetDefaults();

    // Inherit index outside its palette, conditions, and no type for an empty block.
    void Validate();
    // Validate in its two parts, neither reading what the other changes: the record's own
    // members, then its conditions.
    void ValidateFields();
    void ValidateLists();
    // The obtained item outside its palette becomes none: against the installed palettes, or
    // against the given sizes when every palette is known.
    void ValidateItemRef();
    void ValidateItemRef(const PaletteSizes& palettes);
    void ApplyInherit();
    // Attaches a source (source 1 or 2, index into that palette's blocks) with default flags.
    void SetInheritSource(int source, int16_t index, const InheritFlags& defInheritCheck);

    uint8_t m_cInheritSource = 0;        // InheritSource
    int16_t m_sInheritIndex = 0;         // 0 = nothing is inherited
    std::string m_strName;
    uint8_t m_cCondCombine = 0;          // CondCombine
    uint8_t m_bCondLatch = 0;
    int16_t m_sGraphic = 0;              // within the sheet of m_cGraphicKind; 0 = no block
    uint8_t m_cGraphicKind = 0;          // GraphicKind
    int16_t m_sFrame = 0;
    uint8_t m_bFront = 0;                // drawn in front of characters
    uint8_t m_bTransparent = 0;
    uint8_t m_cMarkDisplay = 0;          // MarkDisplay
    int16_t m_sMark = 0;                 // 0..119
    uint8_t m_cBlockType = 0;            // BlockType
    uint8_t m_cInvalidForce = 0;         // force 0..7 for which the block is absent, 255 none
    uint8_t m_cAction = 0;               // BlockAction
    int32_t m_nActionX = 0;              // the action's X (BlockActionRanges)
    uint8_t m_cItemSource = 0;           // 0 none, 1 common palette, 2 stage palette
    int16_t m_sItemIndex = 0;
    uint8_t m_bNoBlockSummon = 0;
    int16_t m_sPosX = 0;                 // cell of a placed block, set by the stage's Save
    int16_t m_sPosY = 0;
    cSharedVector<uint8_t> m_bbInherit;  // kBlockInheritGroups flags
    cSharedVector<cEdCond> m_vConds;     // appearance conditions
    // The game's own, never saved: set once this cell's conditions held (stays 0 in the records).
    uint8_t m_bAppearLatched = 0;
};

int Equals(cEdBlock& a, cEdBlock& b);
inline int NotEquals(cEdBlock& a, cEdBlock& b) { return !Equals(a, b); }

// A shot graphic of files before version 219 counts from one further (limited to 119).
int16_t UpgradeShotGraphic(uint8_t graphicKind, int16_t graphic, uint32_t fileVersion);
