// cEdShot: parameters of shots, swords and the block, character and item summons (kinds 11–15).
#pragma once

#include "records/DefaultRecord.h"
#include "records/SerialRecord.h"

#include <cstdint>

class cDatabaseSizes;

// Held by a command through a shared pointer that may be empty. Offsets are in dots, ranges in
// hbl, lifetimes in 1/10 s, angles in degrees, speeds per frame.
class cEdShot : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    // A copy of the one record in its defaults (records/DefaultRecord.h).
    cEdShot();
    explicit cEdShot(SetsDefaults);

    void RegisterFields(uint32_t version) override;
    // Body, upgrade, then Validate against the installed database sizes.
    int Load(FILE* file) override;
    int Save(FILE* file) override;
    void SetDefaults();
    // Count and giant size at least 1; an effect index outside the Effect database becomes 0 (left alone
    // when `sizes` is null).
    void Validate(const cDatabaseSizes* sizes);
    void Validate();
    // Validate(sizes) would change nothing.
    bool IsValid(const cDatabaseSizes* sizes) const;

    // Where the n-th spawned object (0 the first) lies from the spawn point, in dots, for a user
    // facing `facing` (1 right): the shift plus n steps, negated on a mirrored axis when facing
    // right (MirroredOffset.h). The callers truncate to whole dots.
    double GetSpawnOffsetX(int n, int facing) const;
    double GetSpawnOffsetY(int n, int facing) const;

    uint8_t m_cCount = 0;               // objects fired or summoned, 1..127
    uint8_t m_cFormation = 0;           // SpawnPattern
    int16_t m_sFormationParam[3] = {};  // captions in SpawnPatternParams
    uint8_t m_cDirection = 0;           // MoveDirection
    uint8_t m_bAimAtTarget = 0;
    int16_t m_sAngle = 0;
    int16_t m_sAnglePerClone = 0;
    uint8_t m_bMirrorRotation = 0;
    int16_t m_sSpread = 0;
    uint8_t m_bOffsetByAngle = 0;
    uint8_t m_cClones = 0;
    int16_t m_sOffsetX = 0;
    int16_t m_sOffsetXPerClone = 0;
    int16_t m_sOffsetY = 0;
    int16_t m_sOffsetYPerClone = 0;
    uint8_t m_bFlipX = 0;
    uint8_t m_bFlipY = 0;
    int16_t m_sGraphic = 0;             // shot graphic number 1..120
    uint8_t m_cZ = 0;
    uint8_t m_bTransparent = 0;
    uint8_t m_bSameFaction = 0;
    uint8_t m_cFaction = 0;
    uint8_t m_cReserved1 = 0;
    uint8_t m_cGiant = 0;               // GiantSize: 1 normal, 2..10
    uint8_t m_cReserved2 = 0;
    uint8_t m_cTrajectory = 0;          // ShotTrajectory; sword: SwordType database index
    int16_t m_sTrajectoryParam[3] = {}; // captions in ShotTrajectoryParams
    uint8_t m_bScrollSync = 0;
    int16_t m_sSpeed = 0;
    int16_t m_sSpeedPerClone = 0;
    uint8_t m_bAccel = 0;
    int16_t m_sAccel = 0;
    int16_t m_sAccelPerClone = 0;
    uint8_t m_bRange = 0;               // summons of characters and items: the lifetime is used
    int16_t m_sRange = 0;
    int16_t m_sRangePerClone = 0;
    uint8_t m_bKeepAtEnd = 0;
    uint8_t m_bLifetime = 0;
    int16_t m_sLifetime = 0;
    int16_t m_sLifetimePerClone = 0;
    uint8_t m_bPierceBlocks = 0;
    uint8_t m_bPierceCharas = 0;
    uint8_t m_bPierceBlockCharas = 0;
    uint8_t m_bVanishOnShot = 0;
    uint8_t m_cVanishValue = 0;
    int32_t m_nPower = 0;
    int16_t m_sReserved3 = 0;
    int8_t m_cImpact = 0;
    int16_t m_sEffect = 0;              // Effect database index
    uint8_t m_cItemPalette = 0;         // item given on a hit: 0 none, 1 common, 2 stage palette
    int16_t m_sItemIndex = 0;
    uint8_t m_cBlockSummonMode = 0;     // BlockSummonMode
    uint8_t m_cSummonPalette = 0;       // 0 common, 1 stage palette
    int16_t m_sSummonIndex = 0;
    uint8_t m_cSummonFaction = 0;       // VariationSource
    uint8_t m_bFailIfHero = 0;
    uint8_t m_bFailIfEnemy = 0;
    uint8_t m_bZeroScore = 0;
    uint8_t m_bReverseFacing = 0;

private:
    void Upgrade(uint32_t fileVersion);
};

bool Equals(cEdShot& a, cEdShot& b);
inline bool NotEquals(cEdShot& a, cEdShot& b) { return !Equals(a, b); }
