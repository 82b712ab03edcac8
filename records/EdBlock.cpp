// cEdBlock: file form, upgrade, validation, inheritance groups and equality.
#include "records/EdBlock.h"

#include "records/EdItem.h"
#include "records/PaletteNames.h"
#include "records/RecordListEquals.h"

namespace {

constexpr uint8_t kNoForce = 255;
constexpr int16_t kLastShotGraphic = 119;

} // namespace

int16_t UpgradeShotGraphic(uint8_t graphicKind, int16_t graphic, uint32_t fileVersion)
{
    if (fileVersion >= 219 || graphicKind != GRAPHIC_SHOT)
        return graphic;
    int next = graphic + 1;
    return static_cast<int16_t>(next > kLastShotGraphic ? kLastShotGraphic : next);
}

cEdBlock::cEdBlock()
{
    RegisterFields(g_nDataVersion);
    SetDefaults();
}

void cEdBlock::SetDefaults()
{
    Clear();
    m_cBlockType = 1;
    m_cInvalidForce = kNoForce;
    m_bbInherit.assign(kBlockInheritGroups, 0);
}

void cEdBlock::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt8(&m_cInheritSource);
    RegisterInt16(&m_sInheritIndex);
    RegisterString(&m_strName);
    RegisterInt8(&m_cCondCombine);
    RegisterInt8(&m_bCondLatch);
    RegisterInt16(&m_sGraphic);
    RegisterInt8(&m_cGraphicKind);
    RegisterInt16(&m_sFrame);
    RegisterInt8(&m_bFront);
    RegisterInt8(&m_bTransparent);
    RegisterInt8(&m_cMarkDisplay);
    RegisterInt16(&m_sMark);
    RegisterInt8(&m_cBlockType);
    RegisterInt8(&m_cInvalidForce);
    RegisterInt8(&m_cAction);
    RegisterInt32(&m_nActionX);
    RegisterInt8(&m_cItemSource);
    RegisterInt16(&m_sItemIndex);
    RegisterInt8(&m_bNoBlockSummon);
}

int cEdBlock::Load(FILE* file)
{
    if (!cSerialRecord::Load(file))
        return 0;
    const uint32_t fileVersion = g_nFileVersion;
    if (!ReadCellPosition(file, m_sPosX, m_sPosY) || !ReadInheritFlags(file, m_bbInherit, kBlockInheritGroups) ||
        !ReadRecordVector(m_vConds, file))
        return 0;
    m_sGraphic = UpgradeShotGraphic(m_cGraphicKind, m_sGraphic, fileVersion);
    ApplyInherit();
    Validate();
    return 1;
}

int cEdBlock::Save(FILE* file)
{
    Validate();
    return cSerialRecord::Save(file) && WriteCellPosition(file, m_sPosX, m_sPosY) &&
           WriteInheritFlags(file, m_bbInherit) && WriteRecordVector(m_vConds, file);
}

void cEdBlock::Validate()
{
    if (IsSourceIndexOutside(m_cInheritSource, m_sInheritIndex, this)) {
        m_cInheritSource = INHERIT_NONE;
        m_sInheritIndex = 0;
    }
    for (cEdCond& cond : m_vConds)
        cond.Validate();
    if (m_sGraphic == 0) {
        m_cBlockType = 0;
        m_bNoBlockSummon = 0;
    }
}

void cEdBlock::ValidateItemRef()
{
    if (IsSourceIndexOutside(m_cItemSource, m_sItemIndex, static_cast<const cEdItem*>(nullptr))) {
        m_cItemSource = 0;
        m_sItemIndex = 0;
    }
}

void cEdBlock::ApplyInherit() { ApplyInheritGroups(*this); }

void cEdBlock::SetInheritSource(int source, int16_t index, const InheritFlags& defInheritCheck)
{
    SetEntryInheritSource(*this, kBlockInheritGroups, source, index, defInheritCheck);
}

void cEdBlock::CopyGroup(int g, const cEdBlock& s)
{
    switch (g) {
    case 0: m_strName = s.m_strName; break;
    case 1:
        m_vConds = s.m_vConds;
        m_cCondCombine = s.m_cCondCombine;
        m_bCondLatch = s.m_bCondLatch;
        break;
    case 2:
        m_cGraphicKind = s.m_cGraphicKind;
        m_sGraphic = s.m_sGraphic;
        m_sFrame = s.m_sFrame;
        break;
    case 3: m_bFront = s.m_bFront; break;
    case 4: m_bTransparent = s.m_bTransparent; break;
    case 5:
        m_cMarkDisplay = s.m_cMarkDisplay;
        m_sMark = s.m_sMark;
        break;
    case 6: m_cBlockType = s.m_cBlockType; break;
    case 7: m_cInvalidForce = s.m_cInvalidForce; break;
    case 8:
        m_cAction = s.m_cAction;
        m_nActionX = s.m_nActionX;
        break;
    case 9:
        m_cItemSource = s.m_cItemSource;
        m_sItemIndex = s.m_sItemIndex;
        break;
    case 10: m_bNoBlockSummon = s.m_bNoBlockSummon; break;
    default: break;
    }
}

int Equals(cEdBlock& a, cEdBlock& b)
{
    if (a.m_sGraphic == 0 && b.m_sGraphic == 0)
        return 1;
    return Equals(static_cast<cSerialRecord&>(a), static_cast<cSerialRecord&>(b)) && a.m_bbInherit == b.m_bbInherit &&
           RecordListEquals(a.m_vConds, b.m_vConds);
}
