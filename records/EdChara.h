// cEdChara: one character of the character layer or of a character palette.
#pragma once

#include "records/EdCond.h"
#include "records/EdFlow.h"
#include "records/PaletteEntry.h"
#include "records/DefaultRecord.h"
#include "records/SerialRecord.h"
#include "records/SharedVector.h"

#include <cstdint>
#include <string>

// Who controls the character, where and how it appears, its state switches, abilities and its
// behaviour as flows. Copies are deep (the flows' commands share nothing).
class cEdChara : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    // A copy of the one record in its defaults (records/DefaultRecord.h).
    cEdChara();
    explicit cEdChara(SetsDefaults);
    static constexpr bool kReadsEveryMember = true;
    explicit cEdChara(cUnreadRecord unread) : cSerialRecord(unread) {}

    void RegisterFields(uint32_t version) override;
    // Body, position, held item, flags, conditions, flows (test-play flows dropped when the game
    // asks for it, RecordForm.h); the upgrade chain; ApplyInherit and Validate.
    int Load(FILE* file) override;
    // What Load reads and does after the registered members.
    int LoadAfterFields(FILE* file);
    // Validate (skipped inside a cValidatedByHolder, SaveValidation.h), then the same form.
    int Save(FILE* file) override;
    // Held item 0, cleared, the defaults of a computer character, 37 flags 0. Lists stay.
    void SetDefaults();
    // The defaults with graphic 0: an empty character cell.
    void ClearCell();

    // Inherit index, special-bitmap graphic, giant size, database references, conditions and
    // flows (a flow with no condition, key condition or command is removed).
    void Validate();
    // Validate in its two parts, neither reading what the other changes: the record's own
    // members, then its conditions and flows.
    void ValidateFields();
    void ValidateLists();
    // The part of ValidateLists left for lists whose every element validated itself as it was read.
    void RemoveEmptyFlows();
    // The palette references of every flow's commands, against the installed palettes or the
    // given sizes.
    void ValidateFlowCommands();
    void ValidateFlowCommands(const PaletteSizes& palettes);
    void ApplyInherit();
    void SetInheritSource(int source, int16_t index, const InheritFlags& defInheritCheck);

    // Where copy `copy` (0 the first) of a placed or summoned character lies from the centre of
    // its cell, in dots, for the facing `facing` (a "右向き" value, 1 right): the shift plus
    // copy steps, negated on a mirrored axis when facing right (MirroredOffset.h).
    double GetCopyOffsetX(int copy, int facing) const;
    double GetCopyOffsetY(int copy, int facing) const;

    uint8_t m_cInheritSource = 0;        // InheritSource
    int16_t m_sInheritIndex = 0;
    std::string m_strName;
    uint8_t m_cCondCombine = 0;
    uint8_t m_bCondLatch = 0;
    uint8_t m_bFacingRight = 0;
    uint8_t m_cCopies = 0;               // 0..32
    int16_t m_sOffsetX = 0;              // dots
    int16_t m_sCopyStepX = 0;            // dots added per copy
    int16_t m_sOffsetY = 0;
    int16_t m_sCopyStepY = 0;
    uint8_t m_bFlipX = 0;                // X shift reversed when placed facing right
    uint8_t m_bFlipY = 0;
    int16_t m_sGraphic = 0;              // 0 = no character
    uint8_t m_cGraphicKind = 0;          // GraphicKind
    int16_t m_sFrameShift = 0;
    int16_t m_sAnimeSet = 0;             // AnimeSet database
    uint8_t m_cZ = 0;                    // 0..7, larger in front
    uint8_t m_bTransparent = 0;
    int16_t m_sInitEffect = 0;           // CharaEffect database
    uint8_t m_cInitEffectMode = 0;       // EffectPlayMode
    uint8_t m_bInitEffectLoop = 0;
    int16_t m_sDeathEffect = 0;          // CharaEffect database
    uint8_t m_cDeathEffectMode = 0;
    uint8_t m_cMarkDisplay = 0;
    int16_t m_sMark = 0;
    uint8_t m_cOperation = 0;            // CharaOperation: 0 player, 1 computer
    uint8_t m_cPlayerNo = 0;
    uint8_t m_cForce = 0;                // 0..7
    uint8_t m_cCharaId = 0;              // 0..99
    uint8_t m_cFly = 0;                  // CharaFly
    uint8_t m_bFixedDirection = 0;
    uint8_t m_cInvincible = 0;           // CharaInvincible
    uint8_t m_cInvincibleEffect = 0;
    uint8_t m_bBlock = 0;
    uint8_t m_cGiant = 0;                // GiantSize: 1 normal, 2..10
    uint8_t m_bAutoScrollSync = 0;
    uint8_t m_cViewShape = 0;            // CharaView
    uint8_t m_cViewRange = 0;            // hbl
    int32_t m_nHP = 0;
    int32_t m_nSP = 0;
    int16_t m_sStopEase = 0;
    uint8_t m_cTackleRange = 0;          // TackleRange
    int32_t m_nTacklePower = 0;
    int8_t m_cTackleImpact = 0;          // hbl
    int16_t m_sTackleEffect = 0;         // Effect database
    int32_t m_nDefence = 0;
    uint8_t m_cImpactResist = 0;
    int32_t m_nScore = 0;
    uint8_t m_bHoldItem = 0;             // holds the item placed in the same cell
    uint8_t m_bHasGroup = 0;
    int16_t m_sGroup = 0;                // 0..59
    uint8_t m_cActRange = 0;             // ActRange
    uint8_t m_cActMode = 0;              // ActMode
    int16_t m_sPosX = 0;                 // cell of a placed character, set by the stage's Save
    int16_t m_sPosY = 0;
    int32_t m_nHeldItem = 0;             // position of the held item among the stage file's items, −1 none
    cSharedVector<uint8_t> m_bbInherit;  // kCharaInheritGroups flags
    cSharedVector<cEdCond> m_vConds;     // appearance conditions
    cSharedVector<cEdFlow> m_vFlows;     // behaviour

private:
    void Upgrade(uint32_t fileVersion);
    // A group inserted by an upgrade: inherited by default.
    void InsertInheritFlag(int position);
};

int Equals(cEdChara& a, cEdChara& b);
inline int NotEquals(cEdChara& a, cEdChara& b) { return !Equals(a, b); }

// The destination becomes an element-wise copy of the source.
void CopyCharaVector(cCheckedVector<cEdChara>& destination, const cCheckedVector<cEdChara>& source);
