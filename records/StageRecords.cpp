// Stage sub-records: their layouts by version and defaults.
#include "records/StageRecords.h"

cEdStageBack::cEdStageBack()
{
    SetDefaults();
}

void cEdStageBack::SetDefaults()
{
    Clear();
    // Set after Clear, which would otherwise wipe them.
    m_bShowFromStart = 1;
    m_nColor = 16;
    m_dSpeedX = 0.1;
    m_dSpeedY = 0.1;
}

// Version 60 and older stored the speeds as two 4-byte values that no longer mean anything;
// version 61 stored the two positions that way.
void cEdStageBack::RegisterFields(uint32_t version)
{
    ClearFields();
    if (version >= 62)
        RegisterInt32(&m_bShowFromStart);
    RegisterInt32(&m_bUseColor);
    RegisterInt32(&m_nColor);
    RegisterInt32(&m_bFront);
    if (version >= 61) {
        RegisterDouble(&m_dSpeedX);
        RegisterDouble(&m_dSpeedY);
        RegisterInt32(&m_bAutoScrollX);
        RegisterInt32(&m_bAutoScrollY);
    } else {
        // Both values land in the same global and are dropped; registering them steps over their
        // eight bytes so that m_strFile is read from the right place.
        RegisterInt32(&g_nRetiredField32);
        RegisterInt32(&g_nRetiredField32);
    }
    RegisterString(&m_strFile);
    if (version >= 62) {
        RegisterDouble(&m_dPosX);
        RegisterDouble(&m_dPosY);
    } else if (version == 61) {
        // Only version 61 has this pair: version 60 ends at the file name, and 62 stores doubles
        // here.
        RegisterInt32(&g_nRetiredField32);
        RegisterInt32(&g_nRetiredField32);
    }
}

cEdValInfo::cEdValInfo()
{
    Clear();
}

void cEdValInfo::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterString(&m_strName);
}

void PadVarNames(cCheckedVector<cEdValInfo>& names, int count)
{
    // Compared as int, so a negative count leaves the list alone instead of becoming a huge size.
    // With 3 names, a count of 5 adds two entries and a count of 2 changes nothing.
    if (int(names.size()) < count)
        names.resize(std::size_t(count));
}

cEdVanishRule::cEdVanishRule()
{
    Clear();
}

void cEdVanishRule::RegisterFields(uint32_t version)
{
    ClearFields();
    RegisterInt32(&m_bLeft);
    // Version 124 stores five values, the left flag and all four margins; version 125 stores
    // eight.
    if (version >= 125) {
        RegisterInt32(&m_bRight);
        RegisterInt32(&m_bTop);
        RegisterInt32(&m_bBottom);
    }
    RegisterInt32(&m_nLeft);
    RegisterInt32(&m_nRight);
    RegisterInt32(&m_nTop);
    RegisterInt32(&m_nBottom);
}

// The casts select the base-class overload; without them each of these functions would call itself
// endlessly.
int Equals(cEdStageBack& a, cEdStageBack& b) { return Equals(static_cast<cSerialRecord&>(a), static_cast<cSerialRecord&>(b)); }
int Equals(cEdValInfo& a, cEdValInfo& b) { return Equals(static_cast<cSerialRecord&>(a), static_cast<cSerialRecord&>(b)); }
int Equals(cEdVanishRule& a, cEdVanishRule& b) { return Equals(static_cast<cSerialRecord&>(a), static_cast<cSerialRecord&>(b)); }
