// Element records of the System data: their stored fields and defaults.
#include "records/SystemItems.h"

#include "base/StringUtil.h"

namespace {
// Status items store the number switch from this version and the bar threshold from the next.
constexpr uint32_t kShowNumberFrom = 204;
// A version 300 file lies between the two limits: it holds the number switch but no bar threshold.
constexpr uint32_t kBarThresholdFrom = 587;
} // namespace

cEdSysMenuItem::cEdSysMenuItem()
{
    SetDefaults();
}

void cEdSysMenuItem::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt32(&m_bEnabled);
    RegisterString(&m_strText);
}

void cEdSysMenuItem::SetDefaults()
{
    Clear();
    m_bEnabled = 1;
}

cEdSysStatusItem::cEdSysStatusItem()
{
    SetDefaults();
}

// Builds the field list for one version: four fields before 204, five up to 586, seven from 587.
// ClearFields comes first so that a repeated call does not add to an earlier list.
void cEdSysStatusItem::RegisterFields(uint32_t version)
{
    ClearFields();
    RegisterInt32(&m_bShow);
    RegisterInt32(&m_bSymbol);
    RegisterInt32(&m_nDigits);
    if (version >= kShowNumberFrom)
        RegisterInt32(&m_bShowNumber);
    if (version >= kBarThresholdFrom) {
        RegisterInt32(&m_nBarThreshold);
        RegisterInt32(&m_nBarUnit);
    }
    RegisterString(&m_strCaption);
}

int cEdSysStatusItem::Load(FILE* file)
{
    int loaded = cSerialRecord::Load(file);
    // The switch is not registered for these versions, so the file cannot supply it.
    if (g_nFileVersion < kShowNumberFrom)
        m_bShowNumber = 1;
    return loaded;
}

cEdSysModeRule::cEdSysModeRule()
{
    SetDefaults();
}

void cEdSysModeRule::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt32(&m_bRanking);
}

void cEdSysModeRule::SetDefaults()
{
    Clear();
    // The columns are not among the registered fields and get their own reset: five switches, all
    // off.
    m_bbColumns.assign(kColumnCount, 0);
}

int cEdSysModeRule::Load(FILE* file)
{
    // The columns are read only when the body was read, in the same order as Save writes them.
    return cSerialRecord::Load(file) && ReadValueVector(m_bbColumns, file);
}

int cEdSysModeRule::Save(FILE* file)
{
    return cSerialRecord::Save(file) && WriteValueVector(m_bbColumns, file);
}

cEdSysIniItem::cEdSysIniItem()
{
    SetDefaults();
}

// Number and text are both stored, whatever the kind.
void cEdSysIniItem::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt32(&m_nKind);
    RegisterInt32(&m_nValue);
    RegisterString(&m_strKey);
    RegisterString(&m_strValue);
}

void cEdSysIniItem::SetNumber(const char* key, int32_t value)
{
    AssignCStr(m_strKey, key);
    m_nKind = kNumber;
    m_nValue = value;
}

// Leaves m_nValue as it is.
void cEdSysIniItem::SetText(const char* key, const char* text)
{
    AssignCStr(m_strKey, key);
    m_nKind = kText;
    AssignCStr(m_strValue, text);
}
