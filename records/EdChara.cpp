// cEdChara: file form, upgrade chain, validation, inheritance groups, equality and copy offsets.
#include "records/EdChara.h"

#include "records/EdBlock.h"
#include "records/MirroredOffset.h"
#include "records/PaletteNames.h"
#include "records/RecordForm.h"
#include "records/SaveValidation.h"

#include <algorithm>

namespace {

// Only these three lists count, so nothing else a flow holds keeps it from being dropped.
// ValidateLists and RemoveEmptyFlows share this test, which makes loading and saving agree on
// which flows go.
bool FlowIsEmpty(const cEdFlow& flow)
{
    return flow.m_vConds.empty() && flow.m_vKeyConds.empty() && flow.m_vCommands.empty();
}

// The behaviour group: the source's flows, and one default flow when it has none (Validate
// removes that one again while it stays empty).
void CopyFlows(cEdChara& entry, const cEdChara& source)
{
    entry.m_vFlows = source.m_vFlows;
    if (entry.m_vFlows.empty())
        entry.m_vFlows.push_back(cEdFlow());
}

using C = cEdChara;

// The inherit groups of a character, member by member.
constexpr InheritMember<C> kCharaInheritMembers[] = {
    Inherited<&C::m_strName>(0),
    Inherited<&C::m_cOperation>(1),
    Inherited<&C::m_cPlayerNo>(1),
    Inherited<&C::m_cForce>(2),
    Inherited<&C::m_cCharaId>(3),
    InheritedList<&C::m_vConds>(4),
    Inherited<&C::m_cCondCombine>(4),
    Inherited<&C::m_bCondLatch>(4),
    Inherited<&C::m_bFacingRight>(5),
    Inherited<&C::m_cCopies>(6),
    Inherited<&C::m_sOffsetX>(7),
    Inherited<&C::m_sCopyStepX>(7),
    Inherited<&C::m_bFlipX>(7),
    Inherited<&C::m_sOffsetY>(8),
    Inherited<&C::m_sCopyStepY>(8),
    Inherited<&C::m_bFlipY>(8),
    Inherited<&C::m_cGraphicKind>(9),
    Inherited<&C::m_sGraphic>(9),
    Inherited<&C::m_sFrameShift>(9),
    Inherited<&C::m_sAnimeSet>(10),
    Inherited<&C::m_cZ>(11),
    Inherited<&C::m_bTransparent>(12),
    Inherited<&C::m_sInitEffect>(13),
    Inherited<&C::m_cInitEffectMode>(13),
    Inherited<&C::m_bInitEffectLoop>(13),
    Inherited<&C::m_sDeathEffect>(14),
    Inherited<&C::m_cDeathEffectMode>(14),
    Inherited<&C::m_cMarkDisplay>(15),
    Inherited<&C::m_sMark>(15),
    Inherited<&C::m_bFixedDirection>(16),
    Inherited<&C::m_cFly>(17),
    Inherited<&C::m_cInvincible>(18),
    Inherited<&C::m_cInvincibleEffect>(18),
    Inherited<&C::m_bBlock>(19),
    Inherited<&C::m_cGiant>(20),
    Inherited<&C::m_bAutoScrollSync>(21),
    Inherited<&C::m_cViewShape>(22),
    Inherited<&C::m_cViewRange>(22),
    Inherited<&C::m_nHP>(23),
    Inherited<&C::m_nSP>(24),
    Inherited<&C::m_cTackleRange>(25),
    Inherited<&C::m_nTacklePower>(26),
    Inherited<&C::m_cTackleImpact>(27),
    Inherited<&C::m_sTackleEffect>(28),
    Inherited<&C::m_nDefence>(29),
    Inherited<&C::m_cImpactResist>(30),
    Inherited<&C::m_sStopEase>(31),
    Inherited<&C::m_cActRange>(32),
    Inherited<&C::m_cActMode>(32),
    Inherited<&C::m_sGroup>(33),
    Inherited<&C::m_bHasGroup>(33),
    Inherited<&C::m_nScore>(34),
    Inherited<&C::m_bHoldItem>(35),
    {36, &CopyFlows, &MemberListEquals<&C::m_vFlows>},
};
// The table drives ApplyInherit and Equals, and its group numbers are the flag positions Upgrade
// inserts at. A new member needs a row here, kept in group order, besides its line in
// RegisterFields.
static_assert(CoversGroups(kCharaInheritMembers, kCharaInheritGroups), "one row per member, groups in order");

} // namespace

cEdChara::cEdChara()
{
    // When no default record can be copied, the defaults are built in place.
    if (!CopyDefaultRecord(*this))
        SetDefaults();
}

cEdChara::cEdChara(SetsDefaults)
{
    SetDefaults();
}

void cEdChara::SetDefaults()
{
    // The held item is not registered in RegisterFields, so it gets its value here by name.
    m_nHeldItem = 0;
    // Comes before the assignments below, which set the members whose default is not zero.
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
    m_bbInherit = DefaultInheritFlags(kCharaInheritGroups);
}

void cEdChara::ClearCell()
{
    SetDefaults();
    m_sGraphic = 0;
}

void cEdChara::RegisterFields(uint32_t version)
{
    // The order of the calls below is the order of the members in the file, so moving one breaks
    // every existing file. Each version test pairs with a step in Upgrade that fills the member
    // when the file lacks it.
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
    // A version 195 file has neither of the two mode bytes; Upgrade then sets both to 0.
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
    return cSerialRecord::Load(file) && LoadAfterFields(file);
}

int cEdChara::LoadAfterFields(FILE* file)
{
    // Taken before the nested records are read, so Upgrade works with the version that held on
    // entry whatever their reading does to the global.
    const uint32_t fileVersion = g_nFileVersion;
    // Same order as the writes in Save. The first read that fails ends the chain and returns 0,
    // leaving the record partly filled, not upgraded and not validated.
    if (!ReadCellPosition(file, m_sPosX, m_sPosY) || !ReadBytes(file, &m_nHeldItem, sizeof m_nHeldItem) ||
        !ReadInheritFlags(file, m_bbInherit, kCharaInheritGroups) || !ReadRecordVector(m_vConds, file) ||
        !ReadRecordVector(m_vFlows, file))
        return 0;
    // Works on the entry's own flows, before ApplyInherit can replace them with the source's.
    if (DropsTestPlayFlows())
        RemoveTestPlayOnlyFlows(m_vFlows.Edit());
    // Must precede ApplyInherit: until the missing flags are inserted, the flags of an old file
    // stand at the wrong groups.
    Upgrade(fileVersion);
    // Each condition and flow just read validated itself as it was read: only lists the source
    // entry lends are validated whole here.
    const bool lends = InheritsAnyGroup(*this);
    ApplyInherit();
    if (lends) {
        Validate();
        return 1;
    }
    ValidateFields();
    RemoveEmptyFlows();
    return 1;
}

int cEdChara::Save(FILE* file)
{
    // The guard lives until Save returns, so the commands written inside the flows find themselves
    // nested and skip their own Validate.
    cValidatedByHolder validated;
    if (!validated.Nested())
        Validate();
    return cSerialRecord::Save(file) && WriteCellPosition(file, m_sPosX, m_sPosY) &&
           WriteBytes(file, &m_nHeldItem, sizeof m_nHeldItem) && WriteInheritFlags(file, m_bbInherit.View()) &&
           WriteLayerList(m_vConds, file) && WriteLayerList(m_vFlows, file);
}

double cEdChara::GetCopyOffsetX(int copy, int facing) const
{
    // With shift 8 and step 16, copy 2 lies at 8 + 2 * 16 = 40 dots, or at -40 when m_bFlipX is
    // set and the facing is 1.
    return MirroredOffset(copy, m_sOffsetX, m_sCopyStepX, m_bFlipX, facing);
}

double cEdChara::GetCopyOffsetY(int copy, int facing) const
{
    // The vertical flip depends on the same left or right facing as the horizontal one.
    return MirroredOffset(copy, m_sOffsetY, m_sCopyStepY, m_bFlipY, facing);
}

void cEdChara::InsertInheritFlag(int position)
{
    InheritFlags& flags = m_bbInherit.Edit();
    // Padding to the full count first keeps the insert position in range. The insert then moves
    // the later flags up one, and dropping the last restores the count.
    flags.resize(kCharaInheritGroups, 0);
    flags.insert(flags.begin() + position, 1);
    flags.pop_back();
}

void cEdChara::Upgrade(uint32_t v)
{
    if (v >= kDataVersion)
        return;
    // Positions are those of the group list at that version, so the steps must run from oldest to
    // newest. For a version 160 file the defence flag goes in at 27, moves to 28 when 24 is
    // inserted and to 29 when 21 is inserted, which is its group in the table.
    if (v < 168) {
        m_nDefence = 0;
        InsertInheritFlag(27);
    }
    // No flag is inserted, because the two modes belong to groups 13 and 14 together with their
    // effects.
    if (v < 196) {
        m_cInitEffectMode = 0;
        m_cDeathEffectMode = 0;
    }
    if (v < 201) {
        m_cTackleRange = 0;
        InsertInheritFlag(24);
    }
    // Old values from 2 up move by one, so 2 becomes 3 while 0 and 1 stay. Files older than 201
    // were just given 0 and are not touched.
    if (v < 206 && m_cTackleRange >= 2)
        ++m_cTackleRange;
    if (v < 210) {
        m_bAutoScrollSync = 0;
        InsertInheritFlag(21);
    }
    m_sGraphic = UpgradeShotGraphic(m_cGraphicKind, m_sGraphic, v);
    // Shares group 18 with m_cInvincible, so it needs no flag of its own.
    if (v < 285)
        m_cInvincibleEffect = 1;
}

void cEdChara::Validate()
{
    ValidateFields();
    ValidateLists();
}

void cEdChara::ValidateFields()
{
    ValidateInheritSource(*this);
    const cDatabaseSizes* sizes = GetDatabaseSizes();
    // Other graphic kinds are not checked here. The replacement is 1 because 0 would mean no
    // character.
    if (sizes && m_cGraphicKind == GRAPHIC_CHARAEXC && IsOutside(m_sGraphic, sizes->EntryCount(DATABASE_BMPCHARAEXC)))
        m_sGraphic = 1;
    // The signed cast also catches bytes from 128 up: 200 reads as -56 and becomes 1, as 0 does.
    if (static_cast<int8_t>(m_cGiant) <= 0)
        m_cGiant = 1;
    // Without database sizes the references keep their values, since there is nothing to compare
    // them with.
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
}

void cEdChara::ValidateLists()
{
    const cDatabaseSizes* sizes = GetDatabaseSizes();
    ValidateConds(m_vConds);
    // The test has to reject whatever the code below would change, because a null result ends the
    // method with the list as it is.
    cCheckedVector<cEdFlow>* flows = ListToValidate(
        m_vFlows, [sizes](const cEdFlow& flow) { return flow.IsValid(sizes) && !FlowIsEmpty(flow); });
    if (!flows)
        return;
    for (cEdFlow& flow : *flows)
        flow.Validate(sizes);
    // Runs after the repairs, so the emptiness test sees each flow in its final state.
    flows->erase(std::remove_if(flows->begin(), flows->end(), FlowIsEmpty), flows->end());
}

void cEdChara::RemoveEmptyFlows()
{
    const cCheckedVector<cEdFlow>& flows = m_vFlows.View();
    // Looks through the read-only view first, so a list with nothing to remove never reaches Edit.
    if (std::none_of(flows.begin(), flows.end(), FlowIsEmpty))
        return;
    cCheckedVector<cEdFlow>& own = m_vFlows.Edit();
    own.erase(std::remove_if(own.begin(), own.end(), FlowIsEmpty), own.end());
}

void cEdChara::ValidateFlowCommands()
{
    PaletteSizes palettes{};
    // With no palette sizes available, the references stay unchecked and unchanged.
    if (GetPaletteSizes(palettes))
        ValidateFlowCommands(palettes);
}

void cEdChara::ValidateFlowCommands(const PaletteSizes& palettes)
{
    // A pass apart from Validate, and neither Load nor Save here runs it. Each command repairs its
    // own reference and then those in its nested flows; a summon index outside its palette, for
    // example, becomes 1.
    cCheckedVector<cEdFlow>* flows =
        ListToValidate(m_vFlows, [&palettes](const cEdFlow& flow) { return flow.PaletteRefsValid(palettes); });
    if (!flows)
        return;
    for (cEdFlow& flow : *flows)
        flow.ValidateCommands(palettes);
}

void cEdChara::ApplyInherit() { ApplyInheritGroups(*this, kCharaInheritMembers); }

void cEdChara::SetInheritSource(int source, int16_t index, const InheritFlags& defInheritCheck)
{
    SetEntryInheritSource(*this, kCharaInheritGroups, source, index, defInheritCheck);
}

// Position and held item have no row in the table, so the comparison by table does not cover them.
int Equals(cEdChara& a, cEdChara& b) { return EntryEquals(a, b, kCharaInheritMembers); }

void CopyCharaVector(cCheckedVector<cEdChara>& destination, const cCheckedVector<cEdChara>& source)
{
    destination.Assign(source);
}
