// cEdItem: file form, upgrade, validation, inheritance groups and equality.
#include "records/EdItem.h"

#include "records/EdBlock.h"
#include "records/PaletteNames.h"
#include "records/RecordListEquals.h"

cEdItem::cEdItem()
{
    RegisterFields(g_nDataVersion);
    SetDefaults();
}

void cEdItem::SetDefaults()
{
    Clear();
    m_cGraphicKind = GRAPHIC_ITEM;
    m_cZ = 6;
    m_bShowOverHead = 1;
    m_cGiant = 1;
    m_bbInherit.assign(kItemInheritGroups, 0);
}

void cEdItem::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt8(&m_cInheritSource);
    RegisterInt16(&m_sInheritIndex);
    RegisterString(&m_strName);
    RegisterInt8(&m_cCondCombine);
    RegisterInt8(&m_bCondLatch);
    RegisterInt16(&m_sOffsetX);
    RegisterInt16(&m_sOffsetY);
    RegisterInt16(&m_sGraphic);
    RegisterInt8(&m_cGraphicKind);
    RegisterInt16(&m_sFrame);
    RegisterInt8(&m_cZ);
    RegisterInt8(&m_bTransparent);
    RegisterInt8(&m_cMarkDisplay);
    RegisterInt16(&m_sMark);
    RegisterInt8(&m_bShowOverHead);
    RegisterInt8(&m_cTakeType);
    RegisterInt8(&m_cGiant);
    RegisterInt16(&m_sSound);
}

int cEdItem::Load(FILE* file)
{
    if (!cSerialRecord::Load(file))
        return 0;
    const uint32_t fileVersion = g_nFileVersion;
    if (!ReadCellPosition(file, m_sPosX, m_sPosY) || !ReadInheritFlags(file, m_bbInherit, kItemInheritGroups) ||
        !ReadRecordVector(m_vConds, file) || !ReadRecordVector(m_vCommands, file))
        return 0;
    m_sGraphic = UpgradeShotGraphic(m_cGraphicKind, m_sGraphic, fileVersion);
    ApplyInherit();
    Validate();
    return 1;
}

int cEdItem::Save(FILE* file)
{
    Validate();
    return cSerialRecord::Save(file) && WriteCellPosition(file, m_sPosX, m_sPosY) &&
           WriteInheritFlags(file, m_bbInherit) && WriteRecordVector(m_vConds, file) &&
           WriteRecordVector(m_vCommands, file);
}

void cEdItem::Validate()
{
    if (IsSourceIndexOutside(m_cInheritSource, m_sInheritIndex, this)) {
        m_cInheritSource = INHERIT_NONE;
        m_sInheritIndex = 0;
    }
    if (static_cast<int8_t>(m_cGiant) <= 0)
        m_cGiant = 1;
    const cDatabaseSizes* sizes = GetDatabaseSizes();
    if (sizes && IsOutside(m_sSound, sizes->EntryCount(DATABASE_SOUND)))
        m_sSound = 0;
    for (cEdCond& cond : m_vConds)
        cond.Validate();
    for (cEdCommand& command : m_vCommands)
        command.Validate(sizes);
}

void cEdItem::ValidateCommands()
{
    PaletteSizes palettes{};
    if (!GetPaletteSizes(palettes))
        return;
    for (cEdCommand& command : m_vCommands)
        command.ValidatePaletteRefs(palettes);
}

void cEdItem::ApplyInherit() { ApplyInheritGroups(*this); }

void cEdItem::SetInheritSource(int source, int16_t index, const InheritFlags& defInheritCheck)
{
    SetEntryInheritSource(*this, kItemInheritGroups, source, index, defInheritCheck);
}

void cEdItem::CopyGroup(int g, const cEdItem& s)
{
    switch (g) {
    case 0: m_strName = s.m_strName; break;
    case 1:
        m_vConds = s.m_vConds;
        m_cCondCombine = s.m_cCondCombine;
        m_bCondLatch = s.m_bCondLatch;
        break;
    case 2: m_sOffsetX = s.m_sOffsetX; break;
    case 3: m_sOffsetY = s.m_sOffsetY; break;
    case 4:
        m_cGraphicKind = s.m_cGraphicKind;
        m_sGraphic = s.m_sGraphic;
        m_sFrame = s.m_sFrame;
        break;
    case 5: m_cZ = s.m_cZ; break;
    case 6: m_bTransparent = s.m_bTransparent; break;
    case 7:
        m_cMarkDisplay = s.m_cMarkDisplay;
        m_sMark = s.m_sMark;
        break;
    case 8: m_cGiant = s.m_cGiant; break;
    case 9: m_cTakeType = s.m_cTakeType; break;
    case 10: m_bShowOverHead = s.m_bShowOverHead; break;
    case 11: m_sSound = s.m_sSound; break;
    case 12: m_vCommands = s.m_vCommands; break;
    default: break;
    }
}

int Equals(cEdItem& a, cEdItem& b)
{
    if (a.m_sGraphic == 0 && b.m_sGraphic == 0)
        return 1;
    return Equals(static_cast<cSerialRecord&>(a), static_cast<cSerialRecord&>(b)) && a.m_bbInherit == b.m_bbInherit &&
           RecordListEquals(a.m_vConds, b.m_vConds) && RecordListEquals(a.m_vCommands, b.m_vCommands);
}

void CopyItemVector(cCheckedVector<cEdItem>& destination, const cCheckedVector<cEdItem>& source)
{
    destination.Assign(source);
}
