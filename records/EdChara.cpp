// cEdChara: file form, upgrade chain, validation, inheritance groups and equality.
#include "records/EdChara.h"

#include "records/EdBlock.h"
#include "records/PaletteNames.h"
#include "records/RecordListEquals.h"

#include <algorithm>

namespace {

bool FlowIsEmpty(const cEdFlow& flow)
{
    return flow.m_vConds.empty() && flow.m_vKeyConds.empty() && flow.m_vCommands.empty();
}

} // namespace

cEdChara::cEdChara()
{
    RegisterFields(g_nDataVersion);
    SetDefaults();
}

void cEdChara::SetDefaults()
{
    m_nHeldItem = 0;
    Clear();
    m_cGraphicKind = GRAPHIC_CHARA;
    m_cZ = 3;
    m_bInitEffectLoop = 1;
    m_cOperation = 1;
    m_cForce = 1;
    m_bFixedDirection = 1;
    m_cGiant = 1;
    m_nHP = 10;
    m_sStopEase = 10;
    m_bHoldItem = 1;
    m_bbInherit.assign(kCharaInheritGroups, 0);
}

void cEdChara::ClearCell()
{
    SetDefaults();
    m_sGraphic = 0;
}

void cEdChara::RegisterFields(uint32_t version)
{
    ClearFields();
    RegisterInt8(&m_cInheritSource);
    RegisterInt16(&m_sInheritIndex);
    RegisterString(&m_strName);
    RegisterInt8(&m_cCondCombine);
    RegisterInt8(&m_bCondLatch);
    RegisterInt8(&m_bFacingRight);
    RegisterInt8(&m_cCopies);
    RegisterInt16(&m_sOffsetX);
    RegisterInt16(&m_sCopyStepX);
    RegisterInt16(&m_sOffsetY);
    RegisterInt16(&m_sCopyStepY);
    RegisterInt8(&m_bFlipX);
    RegisterInt8(&m_bFlipY);
    RegisterInt16(&m_sGraphic);
    RegisterInt8(&m_cGraphicKind);
    RegisterInt16(&m_sFrameShift);
    RegisterInt16(&m_sAnimeSet);
    RegisterInt8(&m_cZ);
    RegisterInt8(&m_bTransparent);
    RegisterInt16(&m_sInitEffect);
    if (version >= 196)
        RegisterInt8(&m_cInitEffectMode);
    RegisterInt8(&m_bInitEffectLoop);
    RegisterInt16(&m_sDeathEffect);
    if (version >= 196)
        RegisterInt8(&m_cDeathEffectMode);
    RegisterInt8(&m_cMarkDisplay);
    RegisterInt16(&m_sMark);
    RegisterInt8(&m_cOperation);
    RegisterInt8(&m_cPlayerNo);
    RegisterInt8(&m_cForce);
    RegisterInt8(&m_cCharaId);
    RegisterInt8(&m_cFly);
    RegisterInt8(&m_bFixedDirection);
    RegisterInt8(&m_cInvincible);
    if (version >= 285)
        RegisterInt8(&m_cInvincibleEffect);
    RegisterInt8(&m_bBlock);
    RegisterInt8(&m_cGiant);
    if (version >= 210)
        RegisterInt8(&m_bAutoScrollSync);
    RegisterInt8(&m_cViewShape);
    RegisterInt8(&m_cViewRange);
    RegisterInt32(&m_nHP);
    RegisterInt32(&m_nSP);
    RegisterInt16(&m_sStopEase);
    if (version >= 201)
        RegisterInt8(&m_cTackleRange);
    RegisterInt32(&m_nTacklePower);
    RegisterInt8(&m_cTackleImpact);
    RegisterInt16(&m_sTackleEffect);
    if (version >= 168)
        RegisterInt32(&m_nDefence);
    RegisterInt8(&m_cImpactResist);
    RegisterInt32(&m_nScore);
    RegisterInt8(&m_bHoldItem);
    RegisterInt8(&m_bHasGroup);
    RegisterInt16(&m_sGroup);
    RegisterInt8(&m_cActRange);
    RegisterInt8(&m_cActMode);
}

int cEdChara::Load(FILE* file)
{
    if (!cSerialRecord::Load(file))
        return 0;
    const uint32_t fileVersion = g_nFileVersion;
    if (!ReadCellPosition(file, m_sPosX, m_sPosY) || !ReadBytes(file, &m_nHeldItem, sizeof m_nHeldItem) ||
        !ReadInheritFlags(file, m_bbInherit, kCharaInheritGroups) || !ReadRecordVector(m_vConds, file) ||
        !ReadRecordVector(m_vFlows, file))
        return 0;
    Upgrade(fileVersion);
    ApplyInherit();
    Validate();
    return 1;
}

int cEdChara::Save(FILE* file)
{
    Validate();
    return cSerialRecord::Save(file) && WriteCellPosition(file, m_sPosX, m_sPosY) &&
           WriteBytes(file, &m_nHeldItem, sizeof m_nHeldItem) && WriteInheritFlags(file, m_bbInherit) &&
           WriteRecordVector(m_vConds, file) && WriteRecordVector(m_vFlows, file);
}

void cEdChara::InsertInheritFlag(int position)
{
    m_bbInherit.resize(kCharaInheritGroups, 0);
    m_bbInherit.insert(m_bbInherit.begin() + position, 1);
    m_bbInherit.pop_back();
}

void cEdChara::Upgrade(uint32_t v)
{
    if (v >= kDataVersion)
        return;
    if (v < 168) {
        m_nDefence = 0;
        InsertInheritFlag(27);
    }
    if (v < 196) {
        m_cInitEffectMode = 0;
        m_cDeathEffectMode = 0;
    }
    if (v < 201) {
        m_cTackleRange = 0;
        InsertInheritFlag(24);
    }
    if (v < 206 && m_cTackleRange >= 2)
        ++m_cTackleRange;
    if (v < 210) {
        m_bAutoScrollSync = 0;
        InsertInheritFlag(21);
    }
    m_sGraphic = UpgradeShotGraphic(m_cGraphicKind, m_sGraphic, v);
    if (v < 285)
        m_cInvincibleEffect = 1;
}

void cEdChara::Validate()
{
    if (IsSourceIndexOutside(m_cInheritSource, m_sInheritIndex, this)) {
        m_cInheritSource = INHERIT_NONE;
        m_sInheritIndex = 0;
    }
    const cDatabaseSizes* sizes = GetDatabaseSizes();
    if (sizes && m_cGraphicKind == GRAPHIC_CHARAEXC && IsOutside(m_sGraphic, sizes->EntryCount(DATABASE_BMPCHARAEXC)))
        m_sGraphic = 1;
    if (static_cast<int8_t>(m_cGiant) <= 0)
        m_cGiant = 1;
    if (sizes) {
        if (IsOutside(m_sAnimeSet, sizes->EntryCount(DATABASE_ANIMESET)))
            m_sAnimeSet = 0;
        if (IsOutside(m_sInitEffect, sizes->EntryCount(DATABASE_CHARAEFFECT)))
            m_sInitEffect = 0;
        if (IsOutside(m_sDeathEffect, sizes->EntryCount(DATABASE_CHARAEFFECT)))
            m_sDeathEffect = 0;
        if (IsOutside(m_sTackleEffect, sizes->EntryCount(DATABASE_EFFECT)))
            m_sTackleEffect = 0;
    }
    for (cEdCond& cond : m_vConds)
        cond.Validate();
    for (cEdFlow& flow : m_vFlows)
        flow.Validate(sizes);
    m_vFlows.erase(std::remove_if(m_vFlows.begin(), m_vFlows.end(), FlowIsEmpty), m_vFlows.end());
}

void cEdChara::ValidateFlowCommands()
{
    PaletteSizes palettes{};
    if (!GetPaletteSizes(palettes))
        return;
    for (cEdFlow& flow : m_vFlows)
        flow.ValidateCommands(palettes);
}

void cEdChara::ApplyInherit() { ApplyInheritGroups(*this); }

void cEdChara::SetInheritSource(int source, int16_t index, const InheritFlags& defInheritCheck)
{
    SetEntryInheritSource(*this, kCharaInheritGroups, source, index, defInheritCheck);
}

void cEdChara::CopyGroup(int g, const cEdChara& s)
{
    switch (g) {
    case 0: m_strName = s.m_strName; break;
    case 1:
        m_cOperation = s.m_cOperation;
        m_cPlayerNo = s.m_cPlayerNo;
        break;
    case 2: m_cForce = s.m_cForce; break;
    case 3: m_cCharaId = s.m_cCharaId; break;
    case 4:
        m_vConds = s.m_vConds;
        m_cCondCombine = s.m_cCondCombine;
        m_bCondLatch = s.m_bCondLatch;
        break;
    case 5: m_bFacingRight = s.m_bFacingRight; break;
    case 6: m_cCopies = s.m_cCopies; break;
    case 7:
        m_sOffsetX = s.m_sOffsetX;
        m_sCopyStepX = s.m_sCopyStepX;
        m_bFlipX = s.m_bFlipX;
        break;
    case 8:
        m_sOffsetY = s.m_sOffsetY;
        m_sCopyStepY = s.m_sCopyStepY;
        m_bFlipY = s.m_bFlipY;
        break;
    case 9:
        m_cGraphicKind = s.m_cGraphicKind;
        m_sGraphic = s.m_sGraphic;
        m_sFrameShift = s.m_sFrameShift;
        break;
    case 10: m_sAnimeSet = s.m_sAnimeSet; break;
    case 11: m_cZ = s.m_cZ; break;
    case 12: m_bTransparent = s.m_bTransparent; break;
    case 13:
        m_sInitEffect = s.m_sInitEffect;
        m_cInitEffectMode = s.m_cInitEffectMode;
        m_bInitEffectLoop = s.m_bInitEffectLoop;
        break;
    case 14:
        m_sDeathEffect = s.m_sDeathEffect;
        m_cDeathEffectMode = s.m_cDeathEffectMode;
        break;
    case 15:
        m_cMarkDisplay = s.m_cMarkDisplay;
        m_sMark = s.m_sMark;
        break;
    case 16: m_bFixedDirection = s.m_bFixedDirection; break;
    case 17: m_cFly = s.m_cFly; break;
    case 18:
        m_cInvincible = s.m_cInvincible;
        m_cInvincibleEffect = s.m_cInvincibleEffect;
        break;
    case 19: m_bBlock = s.m_bBlock; break;
    case 20: m_cGiant = s.m_cGiant; break;
    case 21: m_bAutoScrollSync = s.m_bAutoScrollSync; break;
    case 22:
        m_cViewShape = s.m_cViewShape;
        m_cViewRange = s.m_cViewRange;
        break;
    case 23: m_nHP = s.m_nHP; break;
    case 24: m_nSP = s.m_nSP; break;
    case 25: m_cTackleRange = s.m_cTackleRange; break;
    case 26: m_nTacklePower = s.m_nTacklePower; break;
    case 27: m_cTackleImpact = s.m_cTackleImpact; break;
    case 28: m_sTackleEffect = s.m_sTackleEffect; break;
    case 29: m_nDefence = s.m_nDefence; break;
    case 30: m_cImpactResist = s.m_cImpactResist; break;
    case 31: m_sStopEase = s.m_sStopEase; break;
    case 32:
        m_cActRange = s.m_cActRange;
        m_cActMode = s.m_cActMode;
        break;
    case 33:
        m_sGroup = s.m_sGroup;
        m_bHasGroup = s.m_bHasGroup;
        break;
    case 34: m_nScore = s.m_nScore; break;
    case 35: m_bHoldItem = s.m_bHoldItem; break;
    case 36:
        m_vFlows = s.m_vFlows;
        if (m_vFlows.empty())
            m_vFlows.push_back(cEdFlow());
        break;
    default: break;
    }
}

int Equals(cEdChara& a, cEdChara& b)
{
    if (a.m_sGraphic == 0 && b.m_sGraphic == 0)
        return 1;
    return Equals(static_cast<cSerialRecord&>(a), static_cast<cSerialRecord&>(b)) && a.m_bbInherit == b.m_bbInherit &&
           RecordListEquals(a.m_vConds, b.m_vConds) && RecordListEquals(a.m_vFlows, b.m_vFlows);
}

void CopyCharaVector(cCheckedVector<cEdChara>& destination, const cCheckedVector<cEdChara>& source)
{
    destination.Assign(source);
}
