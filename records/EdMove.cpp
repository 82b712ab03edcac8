// cEdMove: file layout per version, defaults and the upgrade of old movement parameters.
#include "records/EdMove.h"

// Lays out, loads, saves and compares one set of movement parameters. Registration lists the
// members a given file version holds, and the base record reads or writes them in that order.
// Loading then runs an upgrade that sets the members the file was too old to contain. A new record
// copies a shared default record, or fills itself in when that copy is refused.
cEdMove::cEdMove()
{
    if (!CopyDefaultRecord(*this))
        SetDefaults();
}

// Goes straight to SetDefaults, so this form does not depend on a default record to copy from.
cEdMove::cEdMove(SetsDefaults)
{
    SetDefaults();
}

void cEdMove::SetDefaults()
{
    Clear();
    m_sSpeed = 10;
    m_bTargetX = 1;
    m_bTargetY = 1;
    m_bUntilTarget = 1;
    m_bMirrorRotation = 1;
    m_bFlipX = 1;
    m_bFlipY = 0;
    m_dTurnFactor = 1.0;
    m_bReverseOnTurn = 1;
}

void cEdMove::RegisterFields(uint32_t version)
{
    // The order of the calls is the byte order of the file, so a new member needs a version gate
    // at its place.
    ClearFields();
    RegisterInt8(&m_cTargetSpec);
    RegisterInt8(&m_cDirection);
    RegisterInt16(&m_sAngle);
    RegisterInt16(&m_sAnglePerClone);
    if (version >= 158)
        RegisterInt8(&m_bMirrorRotation);
    RegisterInt8(&m_bTargetX);
    RegisterInt8(&m_bTargetY);
    RegisterInt16(&m_sTargetX);
    RegisterInt16(&m_sTargetY);
    RegisterInt16(&m_sTargetXDot);
    RegisterInt16(&m_sTargetYDot);
    RegisterInt8(&m_cCoordKind);
    RegisterInt8(&m_bUntilTarget);
    RegisterInt8(&m_bNoHorizontal);
    RegisterInt8(&m_bNoVertical);
    RegisterInt8(&m_bFlipX);
    RegisterInt8(&m_bFlipY);
    RegisterInt8(&m_bReverseOnTurn);
    RegisterInt8(&m_bNoJitter);
    if (version >= 162)
        RegisterInt8(&m_bKeepFacing);
    RegisterInt8(&m_cTiming);
    RegisterInt16(&m_sSpeed);
    RegisterInt16(&m_sSpeedPerClone);
    RegisterInt16(&m_sDistance);
    RegisterInt16(&m_sDistancePerClone);
    if (version >= 159)
        RegisterInt8(&m_cLengthUnit);
    RegisterInt16(&m_sRadius);
    RegisterInt16(&m_sRadiusPerClone);
    RegisterInt8(&m_bInertia);
    RegisterInt16(&m_sMaxSpeed);
    RegisterDouble(&m_dTurnFactor);
    if (version >= 162)
        RegisterInt8(&m_bNoMoveAnime);
}

int cEdMove::Load(FILE* file)
{
    // A failed read stops here, so neither the upgrade nor Validate sees a half-read record.
    return cSerialRecord::Load(file) && LoadAfterFields(file);
}

int cEdMove::LoadAfterFields(FILE*)
{
    Upgrade(g_nFileVersion);
    Validate();
    return 1;
}

int cEdMove::Save(FILE* file)
{
    Validate();
    return cSerialRecord::Save(file);
}

// Members that old files lack behave as they did before they existed, not as the defaults.
void cEdMove::Upgrade(uint32_t fileVersion)
{
    if (fileVersion < 158)
        m_bMirrorRotation = 0;
    if (fileVersion < 159)
        m_cLengthUnit = 0;
    // A version 160 file keeps its own mirror flag and length unit and has just these two zeroed.
    if (fileVersion < 162) {
        m_bKeepFacing = 0;
        m_bNoMoveAnime = 0;
    }
}

bool Equals(cEdMove& a, cEdMove& b)
{
    // The casts select the base record's overload; without them this function would call itself
    // without end.
    return Equals(static_cast<cSerialRecord&>(a), static_cast<cSerialRecord&>(b)) != 0;
}
