// cEdMove: movement parameters of the movement commands (kinds 2–8) and the warp (kind 20).
#pragma once

#include "records/DefaultRecord.h"
#include "records/SerialRecord.h"

#include <cstdint>

// Held by a command through a shared pointer that may be empty. Distances are in hbl (16 dots)
// or dots as m_cLengthUnit says, target coordinates in cells, angles in degrees, speeds per frame.
class cEdMove : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    // The current version registers every member (SerialRecord.h, ReadsEveryMember).
    static constexpr bool kReadsEveryMember = true;

    // A copy of the one record in its defaults (records/DefaultRecord.h).
    cEdMove();
    explicit cEdMove(SetsDefaults);
    explicit cEdMove(cUnreadRecord unread) : cSerialRecord(unread) {}

    void RegisterFields(uint32_t version) override;
    // Body, then the upgrade of files older than the current version.
    int Load(FILE* file) override;
    // What Load does after the registered members: the upgrade and Validate.
    int LoadAfterFields(FILE* file);
    int Save(FILE* file) override;
    void SetDefaults();
    void Validate() {}

    uint8_t m_cTargetSpec = 0;      // kind 2 MoveTargetSpec; kind 20 WarpTargetSpec
    uint8_t m_cDirection = 0;       // MoveDirection; kind 4 RotationKind
    int16_t m_sAngle = 0;           // kind 4: start angle
    int16_t m_sAnglePerClone = 0;
    uint8_t m_bMirrorRotation = 0;
    uint8_t m_bTargetX = 0;
    uint8_t m_bTargetY = 0;
    int16_t m_sTargetX = 0;         // cells; kinds 5, 6: offset of the target
    int16_t m_sTargetY = 0;
    int16_t m_sTargetXDot = 0;
    int16_t m_sTargetYDot = 0;
    uint8_t m_cCoordKind = 0;       // kind 2 CoordKind; kind 20 WarpCoordKind
    uint8_t m_bUntilTarget = 0;
    uint8_t m_bNoHorizontal = 0;
    uint8_t m_bNoVertical = 0;
    uint8_t m_bFlipX = 0;
    uint8_t m_bFlipY = 0;
    uint8_t m_bReverseOnTurn = 0;
    uint8_t m_bNoJitter = 0;
    uint8_t m_bKeepFacing = 0;
    uint8_t m_cTiming = 0;          // MoveTiming; kind 4 CircleTiming
    int16_t m_sSpeed = 0;           // kind 4: angle added per step
    int16_t m_sSpeedPerClone = 0;
    int16_t m_sDistance = 0;        // kind 4: end angle
    int16_t m_sDistancePerClone = 0;
    uint8_t m_cLengthUnit = 0;      // LengthUnit
    int16_t m_sRadius = 0;          // kind 4 radius in hbl; kind 6 homing inaccuracy
    int16_t m_sRadiusPerClone = 0;
    uint8_t m_bInertia = 0;
    int16_t m_sMaxSpeed = 0;
    double m_dTurnFactor = 0;       // speed factor on a change of direction
    uint8_t m_bNoMoveAnime = 0;

private:
    void Upgrade(uint32_t fileVersion);
};

bool Equals(cEdMove& a, cEdMove& b);
inline bool NotEquals(cEdMove& a, cEdMove& b) { return !Equals(a, b); }
