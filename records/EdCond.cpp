// cEdCond: file layout per version and the upgrade of old conditions.
#include "records/EdCond.h"

#include "records/CondNames.h"

namespace {

// Byte members of old files are compared as signed values.
int Signed(uint8_t value) { return static_cast<int8_t>(value); }

// Status numbers from `threshold` on moved up by one when a status was inserted before them;
// system statuses did not move.
void ShiftStatus(uint8_t operandKind, uint8_t statusKind, uint8_t subject, uint8_t& index, int threshold)
{
    if (Signed(operandKind) == statusKind && Signed(subject) != 2 && Signed(index) >= threshold)
        ++index;
}

void ShiftStatuses(cEdCond& cond, int threshold)
{
    ShiftStatus(cond.m_cLeftKind, 0, cond.m_cSubject, cond.m_cIndex, threshold);
    ShiftStatus(cond.m_cRightKind, 2, cond.m_cRightSubject, cond.m_cRightIndex, threshold);
}

} // namespace

cEdCond::cEdCond()
{
    SetDefaults();
}

void cEdCond::RegisterFields(uint32_t version)
{
    ClearFields();
    RegisterInt8(&m_cKind);
    RegisterInt32(&m_nValue);
    if (version >= 110) {
        RegisterInt32(&m_nRandomMin);
        RegisterInt32(&m_nRandomMax);
        RegisterInt8(&m_cSubject);
        RegisterInt8(&m_cIndex);
        RegisterInt8(&m_cLeftKind);
        RegisterInt8(&m_cLeftScope);
        RegisterInt16(&m_sVarIndex);
        RegisterInt8(&m_cRightKind);
        RegisterInt8(&m_cRightSubject);
        RegisterInt8(&m_cRightIndex);
        RegisterInt8(&m_cRightScope);
        RegisterInt16(&m_sRightVarIndex);
    } else {
        RegisterInt16(&g_nRetiredField16);
        RegisterInt16(&g_nRetiredField16);
    }
    RegisterInt8(&m_cOp);
    if (version > 42)
        RegisterInt8(&m_bPercent);
    RegisterInt8(&m_cAxis);
}

int cEdCond::Load(FILE* file)
{
    return cSerialRecord::Load(file) && LoadAfterFields(file);
}

int cEdCond::LoadAfterFields(FILE*)
{
    Upgrade(g_nFileVersion);
    Validate();
    return 1;
}

int cEdCond::Save(FILE* file)
{
    Validate();
    return cSerialRecord::Save(file);
}

void cEdCond::Upgrade(uint32_t fileVersion)
{
    // Kinds 5 and 6 were inserted before the distance condition.
    if (fileVersion < 160 && Signed(m_cKind) >= 5)
        m_cKind = static_cast<uint8_t>(m_cKind + 2);
    // "ブロックに乗っている" used to hold with the opposite truth value.
    if (fileVersion < 161 && m_cKind == COND_FLAG && m_cIndex == 2)
        m_cOp ^= 1;
    if (fileVersion < 168 && m_cKind == COND_STATUS)
        ShiftStatuses(*this, 10);
    if (fileVersion < 203 && m_cKind == COND_STATUS)
        ShiftStatuses(*this, 5);
    if (fileVersion < 210 && m_cKind == COND_STATE_FLAG && Signed(m_cSubject) != 2 && Signed(m_cIndex) >= 6)
        ++m_cIndex;
    // The distance condition could only measure to the hero.
    if (fileVersion < 657 && m_cKind == COND_DISTANCE)
        m_cSubject = 0;
}

bool Equals(cEdCond& a, cEdCond& b)
{
    return Equals(static_cast<cSerialRecord&>(a), static_cast<cSerialRecord&>(b)) != 0;
}
