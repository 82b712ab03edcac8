// cEdShot: file layout per version, defaults, validation, the upgrade of old shot parameters and
// the spawn offsets.
#include "records/EdShot.h"

#include "records/MirroredOffset.h"
#include "records/ReferenceSizes.h"

// Describes what a shot, sword or summon command spawns: its file layout, defaults, limits and
// spawn offsets. Loading reads the members the file version holds, derives the missing ones from
// related older members, then validates the result. Saving validates first, so corrections reach
// both the record and the file. The offset methods only compute from the stored members and change
// nothing.
cEdShot::cEdShot()
{
    if (!CopyDefaultRecord(*this))
        SetDefaults();
}

// Fills the members directly, without trying to copy a default record.
cEdShot::cEdShot(SetsDefaults)
{
    SetDefaults();
}

void cEdShot::SetDefaults()
{
    Clear();
    m_cCount = 1;
    m_bSameFaction = 1;
    m_bMirrorRotation = 1;
    m_bFlipX = 1;
    m_bFlipY = 0;
    m_cGiant = 1;
}

// The file order differs from the declaration order in two places: the range before its flag,
// and the two summon failure flags before the summon palette.
void cEdShot::RegisterFields(uint32_t version)
{
    // Drops the previous registration, since the list depends on the version passed in.
    ClearFields();
    RegisterInt8(&m_cCount);
    RegisterInt8(&m_cFormation);
    RegisterInt16(m_sFormationParam, 3);
    RegisterInt8(&m_cDirection);
    RegisterInt8(&m_bAimAtTarget);
    RegisterInt16(&m_sAngle);
    RegisterInt16(&m_sAnglePerClone);
    if (version >= 158)
        RegisterInt8(&m_bMirrorRotation);
    RegisterInt16(&m_sSpread);
    RegisterInt8(&m_bOffsetByAngle);
    RegisterInt8(&m_cClones);
    RegisterInt16(&m_sOffsetX);
    RegisterInt16(&m_sOffsetXPerClone);
    RegisterInt16(&m_sOffsetY);
    RegisterInt16(&m_sOffsetYPerClone);
    RegisterInt8(&m_bFlipX);
    RegisterInt8(&m_bFlipY);
    RegisterInt16(&m_sGraphic);
    RegisterInt8(&m_cZ);
    RegisterInt8(&m_bTransparent);
    RegisterInt8(&m_bSameFaction);
    RegisterInt8(&m_cFaction);
    RegisterInt8(&m_cReserved1);
    RegisterInt8(&m_cGiant);
    RegisterInt8(&m_cReserved2);
    RegisterInt8(&m_cTrajectory);
    RegisterInt16(m_sTrajectoryParam, 3);
    // Gates sit at the member's place in the file. A version 212 file has this byte but not the
    // three acceleration members below, so its speeds are followed directly by the range.
    if (version >= 211)
        RegisterInt8(&m_bScrollSync);
    RegisterInt16(&m_sSpeed);
    RegisterInt16(&m_sSpeedPerClone);
    if (version >= 213) {
        RegisterInt8(&m_bAccel);
        RegisterInt16(&m_sAccel);
        RegisterInt16(&m_sAccelPerClone);
    }
    RegisterInt16(&m_sRange);
    RegisterInt8(&m_bRange);
    RegisterInt16(&m_sRangePerClone);
    RegisterInt8(&m_bKeepAtEnd);
    RegisterInt8(&m_bLifetime);
    RegisterInt16(&m_sLifetime);
    RegisterInt16(&m_sLifetimePerClone);
    RegisterInt8(&m_bPierceBlocks);
    RegisterInt8(&m_bPierceCharas);
    if (version >= 636)
        RegisterInt8(&m_bPierceBlockCharas);
    RegisterInt8(&m_bVanishOnShot);
    RegisterInt8(&m_cVanishValue);
    RegisterInt32(&m_nPower);
    RegisterInt16(&m_sReserved3);
    RegisterInt8(&m_cImpact);
    RegisterInt16(&m_sEffect);
    RegisterInt8(&m_cItemPalette);
    RegisterInt16(&m_sItemIndex);
    RegisterInt8(&m_cBlockSummonMode);
    RegisterInt8(&m_bFailIfHero);
    if (version >= 197)
        RegisterInt8(&m_bFailIfEnemy);
    RegisterInt8(&m_cSummonPalette);
    RegisterInt16(&m_sSummonIndex);
    RegisterInt8(&m_cSummonFaction);
    RegisterInt8(&m_bZeroScore);
    RegisterInt8(&m_bReverseFacing);
}

int cEdShot::Load(FILE* file)
{
    if (!cSerialRecord::Load(file))
        return 0;
    // Upgrade comes before Validate so that the checks see the finished record; a failed read
    // reaches neither.
    Upgrade(g_nFileVersion);
    Validate();
    return 1;
}

int cEdShot::Save(FILE* file)
{
    Validate();
    return cSerialRecord::Save(file);
}

// The installed sizes may be null, in which case the effect index is left unchecked.
void cEdShot::Validate() { Validate(GetDatabaseSizes()); }

void cEdShot::Validate(const cDatabaseSizes* sizes)
{
    if (m_cCount == 0)
        m_cCount = 1;
    // The byte is judged as signed, so 0 and 128 to 255 all become 1; 200, for example, reads as
    // -56.
    if (static_cast<int8_t>(m_cGiant) <= 0)
        m_cGiant = 1;
    if (sizes && IsOutside(m_sEffect, sizes->EntryCount(DATABASE_EFFECT)))
        m_sEffect = 0;
}

bool cEdShot::IsValid(const cDatabaseSizes* sizes) const
{
    // Mirrors the tests in Validate without changing the record; a rule added to one must be added
    // to the other.
    if (m_cCount == 0 || static_cast<int8_t>(m_cGiant) <= 0)
        return false;
    return !sizes || !IsOutside(m_sEffect, sizes->EntryCount(DATABASE_EFFECT));
}

void cEdShot::Upgrade(uint32_t fileVersion)
{
    // Overrides the default of 1, which a record made before loading may still carry.
    if (fileVersion < 158)
        m_bMirrorRotation = 0;
    // One flag used to cover heroes and enemies alike.
    if (fileVersion < 197)
        m_bFailIfEnemy = m_bFailIfHero;
    // Recomputed below 212 even where the file holds the slot: it was not kept reliably before.
    if (fileVersion < 212)
        m_bScrollSync = (m_cTrajectory >= 4 && m_cTrajectory <= 7) ? 1 : 0;
    if (fileVersion < 213) {
        m_bAccel = 0;
        m_sAccel = 0;
        m_sAccelPerClone = 0;
    }
    // Block characters used to count as characters.
    if (fileVersion < 636)
        m_bPierceBlockCharas = m_bPierceCharas;
}

bool Equals(cEdShot& a, cEdShot& b)
{
    // Casting to the base record picks its overload; a plain call would match this function again
    // and recurse.
    return Equals(static_cast<cSerialRecord&>(a), static_cast<cSerialRecord&>(b)) != 0;
}

double cEdShot::GetSpawnOffsetX(int n, int facing) const
{
    // With a shift of 8 and a step of 4, object 2 lies at 16, or at -16 when the axis is mirrored
    // and the user faces right.
    return MirroredOffset(n, m_sOffsetX, m_sOffsetXPerClone, m_bFlipX, facing);
}

double cEdShot::GetSpawnOffsetY(int n, int facing) const
{
    // The vertical shift has its own mirror flag but depends on the same left or right facing.
    return MirroredOffset(n, m_sOffsetY, m_sOffsetYPerClone, m_bFlipY, facing);
}
