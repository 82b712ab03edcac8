// cEdBlock: file form, upgrade, validation, inheritance groups and equality.
#include "records/EdBlock.h"

#include "records/EdItem.h"
#include "records/PaletteNames.h"
#include "records/SaveValidation.h"

namespace {

// Reads, upgrades, validates, saves and compares one block. The member table ties each inheritable
// member to its group and drives both inheritance and equality. Loading runs in a fixed order:
// registered members, then position, flags and conditions, then the graphic upgrade, inheritance
// and validation. Saving validates first unless an outer holder is at work, then writes the same
// sequence.
constexpr uint8_t kNoForce = 255;
constexpr int16_t kLastShotGraphic = 119;

// The inherit groups of a block, member by member.
constexpr InheritMember<cEdBlock> kBlockInheritMembers[] = {
    Inherited<&cEdBlock::m_strName>(0),
    InheritedList<&cEdBlock::m_vConds>(1),
    Inherited<&cEdBlock::m_cCondCombine>(1),
    Inherited<&cEdBlock::m_bCondLatch>(1),
    Inherited<&cEdBlock::m_cGraphicKind>(2),
    Inherited<&cEdBlock::m_sGraphic>(2),
    Inherited<&cEdBlock::m_sFrame>(2),
    Inherited<&cEdBlock::m_bFront>(3),
    Inherited<&cEdBlock::m_bTransparent>(4),
    Inherited<&cEdBlock::m_cMarkDisplay>(5),
    Inherited<&cEdBlock::m_sMark>(5),
    Inherited<&cEdBlock::m_cBlockType>(6),
    Inherited<&cEdBlock::m_cInvalidForce>(7),
    Inherited<&cEdBlock::m_cAction>(8),
    Inherited<&cEdBlock::m_nActionX>(8),
    Inherited<&cEdBlock::m_cItemSource>(9),
    Inherited<&cEdBlock::m_sItemIndex>(9),
    Inherited<&cEdBlock::m_bNoBlockSummon>(10),
};
// Stops the build when the rows and kBlockInheritGroups no longer agree.
static_assert(CoversGroups(kBlockInheritMembers, kBlockInheritGroups), "one row per member, groups in order");

} // namespace

int16_t UpgradeShotGraphic(uint8_t graphicKind, int16_t graphic, uint32_t fileVersion)
{
    if (fileVersion >= 219 || graphicKind != GRAPHIC_SHOT)
        return graphic;
    // Computed as int, so the addition cannot overflow int16_t before the limit applies: 118
    // becomes 119, and 119 becomes 120 and is cut back to 119.
    int next = graphic + 1;
    return static_cast<int16_t>(next > kLastShotGraphic ? kLastShotGraphic : next);
}

cEdBlock::cEdBlock()
{
    // False under any data version but the current one; the record then sets its own defaults.
    if (!CopyDefaultRecord(*this))
        SetDefaults();
}

cEdBlock::cEdBlock(SetsDefaults)
{
    // Must not go through CopyDefaultRecord: that function builds its static record with this
    // constructor, and would enter the same initialization again.
    SetDefaults();
}

void cEdBlock::SetDefaults()
{
    // Comes first, because the non-zero defaults below would otherwise be cleared again.
    Clear();
    m_cBlockType = 1;
    m_cInvalidForce = kNoForce;
    m_bbInherit = DefaultInheritFlags(kBlockInheritGroups);
}

void cEdBlock::RegisterFields(uint32_t)
{
    // Position, inherit flags and conditions are not registered; LoadAfterFields and Save handle
    // them by hand. m_bAppearLatched is in neither, so it never reaches the file.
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
    return cSerialRecord::Load(file) && LoadAfterFields(file);
}

int cEdBlock::LoadAfterFields(FILE* file)
{
    // A record read over another (a stage read over the stage it replaces) latches nothing.
    m_bAppearLatched = 0;
    const uint32_t fileVersion = g_nFileVersion;
    // Must read in the order Save writes: position, flags, conditions. A failure returns 0 at once
    // and can leave the record partly filled.
    if (!ReadCellPosition(file, m_sPosX, m_sPosY) || !ReadInheritFlags(file, m_bbInherit, kBlockInheritGroups) ||
        !ReadRecordVector(m_vConds, file))
        return 0;
    // Must precede ApplyInherit, so that only the graphic read from this file is shifted.
    // Afterwards, in a file before version 219, a shot graphic 6 lent by the source entry would
    // become 7.
    m_sGraphic = UpgradeShotGraphic(m_cGraphicKind, m_sGraphic, fileVersion);
    // Each condition just read validated itself as it was read: only conditions the source entry
    // lends are validated here.
    const bool lends = InheritsAnyGroup(*this);
    // Comes before ValidateFields because graphic and block type are in different groups: a block
    // may inherit graphic 0 yet keep its own type 1, which must then drop to 0.
    ApplyInherit();
    ValidateFields();
    if (lends)
        ValidateLists();
    return 1;
}

int cEdBlock::Save(FILE* file)
{
    // Lives until the function returns, so it also spans the writing of the conditions.
    cValidatedByHolder validated;
    if (!validated.Nested())
        Validate();
    return cSerialRecord::Save(file) && WriteCellPosition(file, m_sPosX, m_sPosY) &&
           WriteInheritFlags(file, m_bbInherit.View()) && WriteLayerList(m_vConds, file);
}

void cEdBlock::Validate()
{
    ValidateFields();
    ValidateLists();
}

void cEdBlock::ValidateFields()
{
    ValidateInheritSource(*this);
    // Graphic 0 means no block, so type and summon flag go to 0 too. A block fresh from
    // SetDefaults has type 1 and graphic 0, and comes out with type 0.
    if (m_sGraphic == 0) {
        m_cBlockType = 0;
        m_bNoBlockSummon = 0;
    }
}

void cEdBlock::ValidateLists() { ValidateConds(m_vConds); }

void cEdBlock::ValidateItemRef()
{
    // The null pointer only names the entry type whose palette is meant.
    if (IsSourceIndexOutside(m_cItemSource, m_sItemIndex, static_cast<const cEdItem*>(nullptr))) {
        m_cItemSource = 0;
        m_sItemIndex = 0;
    }
}

void cEdBlock::ValidateItemRef(const PaletteSizes& palettes)
{
    // Any other source has no size to check against, so the reference stays as it is.
    if (m_cItemSource != INHERIT_COMMON && m_cItemSource != INHERIT_STAGE)
        return;
    // Slot 0 holds the common palette's item count, slot 1 the stage palette's.
    if (IsOutside(m_sItemIndex, palettes.items[m_cItemSource == INHERIT_COMMON ? 0 : 1])) {
        m_cItemSource = 0;
        m_sItemIndex = 0;
    }
}

void cEdBlock::ApplyInherit() { ApplyInheritGroups(*this, kBlockInheritMembers); }

void cEdBlock::SetInheritSource(int source, int16_t index, const InheritFlags& defInheritCheck)
{
    SetEntryInheritSource(*this, kBlockInheritGroups, source, index, defInheritCheck);
}

// Uses the inheritance table, so a new inheritable member needs a row there for both purposes.
int Equals(cEdBlock& a, cEdBlock& b) { return EntryEquals(a, b, kBlockInheritMembers); }
