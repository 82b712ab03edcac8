// Sword records: the positions of a sword and the sword type.
#include "records/SwordRecords.h"

#include "records/NameFromFile.h"
#include "records/RecordListEquals.h"

namespace {

constexpr uint32_t kFlipFromVersion = 138;
constexpr uint32_t kSwordNameFromFileFromVersion = 151;

} // namespace

const char* const SwordDirectionNames[5] = {"前", "後", "上", "下", ""};

cEdSwordPos::cEdSwordPos()
{
    SetDefaults();
}

void cEdSwordPos::RegisterFields(uint32_t version)
{
    ClearFields();
    RegisterInt32(&m_nOffsetX);
    RegisterInt32(&m_nOffsetY);
    // A version 137 position has eight fields, a version 138 one ten, with the flip pair between
    // the offsets and the direction.
    if (version >= kFlipFromVersion) {
        RegisterInt32(&m_bFlipX);
        RegisterInt32(&m_bFlipY);
    }
    RegisterInt32(&m_nDirection);
    RegisterInt32(&m_nSrcX);
    RegisterInt32(&m_nSrcY);
    RegisterInt32(&m_nWidth);
    RegisterInt32(&m_nHeight);
    RegisterInt32(&m_nTime);
}

void cEdSwordPos::SetDefaults()
{
    Clear();
    m_bFlipX = 1;
}

cEdSwordType::cEdSwordType()
{
    SetDefaults();
}

void cEdSwordType::RegisterFields(uint32_t version)
{
    ClearFields();
    if (version >= kSwordNameFromFileFromVersion)
        RegisterInt32(&m_bNameFromFile);
    RegisterString(&m_strName);
    RegisterString(&m_strBmpLeft);
    RegisterString(&m_strBmpRight);
}

// The registered members come first in the file and the positions after them; a failure in the
// first part skips the second.
int cEdSwordType::Load(FILE* file)
{
    return cSerialRecord::Load(file) && LoadAfterFields(file);
}

int cEdSwordType::LoadAfterFields(FILE* file)
{
    if (!ReadRecordVector(m_vPositions, file))
        return 0;
    // Reached only when the positions were read completely.
    UpgradeNameFromFile(m_bNameFromFile);
    return 1;
}

// Writes in the order Load reads: registered members, then positions.
int cEdSwordType::Save(FILE* file)
{
    return cSerialRecord::Save(file) && WriteRecordVector(m_vPositions, file);
}

void cEdSwordType::SetDefaults()
{
    Clear();
    // Replaces whatever positions were there with a single one, which makes At(0) below valid.
    m_vPositions.assign(1, cEdSwordPos());
    m_vPositions.At(0).m_nTime = 1;
}

// The casts select the overload for cSerialRecord; without them the call would pick this function
// again and recurse without end. The positions are compared only if the registered members are
// equal.
int Equals(cEdSwordType& a, cEdSwordType& b)
{
    return Equals(static_cast<cSerialRecord&>(a), static_cast<cSerialRecord&>(b)) &&
           RecordListEquals(a.m_vPositions, b.m_vPositions);
}
