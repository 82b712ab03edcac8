// Effect records: bitmap effects and the character and screen effects.
#include "records/EffectRecords.h"

#include "records/NameFromFile.h"
#include "records/RecordListEquals.h"

namespace {

// Lays out, loads, saves and compares effect records. RegisterFields lists a record's members for
// one file version; Load reads those through the base class and then runs LoadAfterFields, which
// reads the frame vector of a bitmap effect or repairs old parameters of a character or screen
// effect. Save writes frames after the registered members, the order Load expects. The upgrade
// steps test the global g_nFileVersion, so it must hold the version of the file being read.
constexpr uint32_t kEffectNameFromFileFromVersion = 151;
// Files before this version stored the last parameter of waves and circles without meaning.
constexpr uint32_t kGrainParamsVersion = 511;

} // namespace

cEdEffectFrame::cEdEffectFrame()
{
    SetDefaults();
}

void cEdEffectFrame::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt32(&m_nFrame);
    RegisterInt32(&m_nTime);
}

void cEdEffectFrame::SetDefaults()
{
    Clear();
    m_nTime = 1;
}

cEdEffect::cEdEffect()
{
    SetDefaults();
}

void cEdEffect::RegisterFields(uint32_t version)
{
    ClearFields();
    // Version 150 has no flag and its layout starts at the width; 151 and 152 do store one, which
    // UpgradeNameFromFile zeroes after the frames are read.
    if (version >= kEffectNameFromFileFromVersion)
        RegisterInt32(&m_bNameFromFile);
    RegisterInt32(&m_nWidth);
    RegisterInt32(&m_nHeight);
    RegisterInt32(&m_bAllowGiant);
    RegisterString(&m_strName);
    RegisterString(&m_strPath);
}

int cEdEffect::Load(FILE* file)
{
    return cSerialRecord::Load(file) && LoadAfterFields(file);
}

int cEdEffect::LoadAfterFields(FILE* file)
{
    if (!ReadRecordVector(m_vFrames, file))
        return 0;
    UpgradeNameFromFile(m_bNameFromFile);
    return 1;
}

int cEdEffect::Save(FILE* file)
{
    return cSerialRecord::Save(file) && WriteRecordVector(m_vFrames, file);
}

void cEdEffect::SetDefaults()
{
    Clear();
    m_nWidth = 32;
    m_nHeight = 32;
    // The frames are not a registered member, so they are emptied on their own.
    m_vFrames.clear();
}

void cEdKindEffect::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt32(&m_nKind);
    RegisterInt32(m_nParams, kEffectParamCount);
    RegisterString(&m_strName);
}

void cEdKindEffect::SetDefaults()
{
    Clear();
    m_nKind = 1;
}

void cEdKindEffect::UpgradeParams(const EffectKindTable& table, const ParamUpgrade* upgrades, size_t count)
{
    // A character effect of kind 10 from version 510 gets m_nParams[3] from its spec; kind 3
    // matches no entry and keeps all five values.
    if (g_nFileVersion >= kGrainParamsVersion)
        return;
    for (size_t i = 0; i < count; ++i)
        if (upgrades[i].nKind == m_nKind)
            m_nParams[upgrades[i].nParam] = table.Spec(m_nKind, upgrades[i].nParam).defaultValue;
}

cEdCharaEffect::cEdCharaEffect()
{
    SetDefaults();
}

int cEdCharaEffect::Load(FILE* file)
{
    return cSerialRecord::Load(file) && LoadAfterFields(file);
}

int cEdCharaEffect::LoadAfterFields(FILE*)
{
    static const ParamUpgrade kUpgrades[] = {{4, 4}, {5, 4}, {10, 3}};
    UpgradeParams(CharaEffectKindTable, kUpgrades);
    return 1;
}

cEdScrEffect::cEdScrEffect()
{
    SetDefaults();
}

int cEdScrEffect::Load(FILE* file)
{
    return cSerialRecord::Load(file) && LoadAfterFields(file);
}

int cEdScrEffect::LoadAfterFields(FILE*)
{
    static const ParamUpgrade kUpgrades[] = {{6, 4}, {7, 4}, {10, 3}};
    UpgradeParams(ScrEffectKindTable, kUpgrades);
    return 1;
}

int Equals(cEdEffect& a, cEdEffect& b)
{
    // The base comparison takes the records as cSerialRecord, which knows nothing of the frame
    // vector, so the frames are compared separately.
    return Equals(static_cast<cSerialRecord&>(a), static_cast<cSerialRecord&>(b)) &&
           RecordListEquals(a.m_vFrames, b.m_vFrames);
}
