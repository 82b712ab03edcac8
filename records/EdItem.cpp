// cEdItem: file form, upgrade, validation, inheritance groups and equality.
#include "records/EdItem.h"

#include "records/EdBlock.h"
#include "records/PaletteNames.h"
#include "records/SaveValidation.h"

namespace {

// The inherit groups of an item, member by member.
constexpr InheritMember<cEdItem> kItemInheritMembers[] = {
    Inherited<&cEdItem::m_strName>(0),
    InheritedList<&cEdItem::m_vConds>(1),
    Inherited<&cEdItem::m_cCondCombine>(1),
    Inherited<&cEdItem::m_bCondLatch>(1),
    Inherited<&cEdItem::m_sOffsetX>(2),
    Inherited<&cEdItem::m_sOffsetY>(3),
    Inherited<&cEdItem::m_cGraphicKind>(4),
    Inherited<&cEdItem::m_sGraphic>(4),
    Inherited<&cEdItem::m_sFrame>(4),
    Inherited<&cEdItem::m_cZ>(5),
    Inherited<&cEdItem::m_bTransparent>(6),
    Inherited<&cEdItem::m_cMarkDisplay>(7),
    Inherited<&cEdItem::m_sMark>(7),
    Inherited<&cEdItem::m_cGiant>(8),
    Inherited<&cEdItem::m_cTakeType>(9),
    Inherited<&cEdItem::m_bShowOverHead>(10),
    Inherited<&cEdItem::m_sSound>(11),
    InheritedList<&cEdItem::m_vCommands>(12),
};
// Members sharing a group number are inherited together: graphic kind, graphic and frame all
// follow flag 4. ApplyInherit and Equals both work from this table, so a new inheritable member
// needs a row here to be lent and compared.
static_assert(CoversGroups(kItemInheritMembers, kItemInheritGroups), "one row per member, groups in order");

} // namespace

cEdItem::cEdItem()
{
    // Copying the shared default record is tried first; the members are set one by one only when
    // that copy reports failure.
    if (!CopyDefaultRecord(*this))
        SetDefaults();
}

// Sets the defaults directly, without asking for the shared default record as the plain
// constructor does.
cEdItem::cEdItem(SetsDefaults)
{
    SetDefaults();
}

void cEdItem::SetDefaults()
{
    Clear();
    // These follow Clear because their defaults are not what it leaves behind. Giant size 1 is
    // also the smallest value ValidateFields accepts.
    m_cGraphicKind = GRAPHIC_ITEM;
    m_cZ = 6;
    m_bShowOverHead = 1;
    m_cGiant = 1;
    m_bbInherit = DefaultInheritFlags(kItemInheritGroups);
}

// The order here is the file order, so the graphic comes before its kind and the version changes
// nothing. Cell position, inherit flags and both lists are not registered; they follow the body in
// LoadAfterFields and Save.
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
    return cSerialRecord::Load(file) && LoadAfterFields(file);
}

int cEdItem::LoadAfterFields(FILE* file)
{
    const uint32_t fileVersion = g_nFileVersion;
    // Same order as in Save. Any failed read returns 0 before the upgrade, inheritance and
    // validation.
    if (!ReadCellPosition(file, m_sPosX, m_sPosY) || !ReadInheritFlags(file, m_bbInherit, kItemInheritGroups) ||
        !ReadRecordVector(m_vConds, file) || !ReadRecordVector(m_vCommands, file))
        return 0;
    // Must run before ApplyInherit, which may replace the graphic with the source entry's: the
    // file version describes only the number read from this file.
    m_sGraphic = UpgradeShotGraphic(m_cGraphicKind, m_sGraphic, fileVersion);
    // Each condition and command just read validated itself as it was read: only lists the
    // source entry lends are validated here.
    const bool lends = InheritsAnyGroup(*this);
    // Comes before validation so that lent values are checked too: a lent sound outside the Sound
    // database is set to 0 by ValidateFields.
    ApplyInherit();
    ValidateFields();
    if (lends)
        ValidateLists();
    return 1;
}

int cEdItem::Save(FILE* file)
{
    // Lives until the return, so commands written below skip their own validation. When an outer
    // holder is already active, the item relies on that holder's validation and skips its own.
    cValidatedByHolder validated;
    if (!validated.Nested())
        Validate();
    return cSerialRecord::Save(file) && WriteCellPosition(file, m_sPosX, m_sPosY) &&
           WriteInheritFlags(file, m_bbInherit.View()) && WriteLayerList(m_vConds, file) &&
           WriteLayerList(m_vCommands, file);
}

void cEdItem::Validate()
{
    ValidateFields();
    ValidateLists();
}

void cEdItem::ValidateFields()
{
    ValidateInheritSource(*this);
    // Compared as a signed byte, so 0 and bytes from 128 up (200 reads as -56) become 1, while
    // sizes such as 10 stay.
    if (static_cast<int8_t>(m_cGiant) <= 0)
        m_cGiant = 1;
    // While no database sizes are installed the pointer is null and the sound index is kept
    // unchecked.
    const cDatabaseSizes* sizes = GetDatabaseSizes();
    if (sizes && IsOutside(m_sSound, sizes->EntryCount(DATABASE_SOUND)))
        m_sSound = 0;
}

void cEdItem::ValidateLists()
{
    const cDatabaseSizes* sizes = GetDatabaseSizes();
    ValidateConds(m_vConds);
    // The const IsValid test is handed over so that the need for changes can be found without
    // changing a command. A null result means the commands are left as they are.
    cCheckedVector<cEdCommand>* commands =
        ListToValidate(m_vCommands, [sizes](const cEdCommand& command) { return command.IsValid(sizes); });
    if (!commands)
        return;
    for (cEdCommand& command : *commands)
        command.Validate(sizes);
}

void cEdItem::ValidateCommands()
{
    // Without installed palette sizes there is nothing to check against, so the references stay
    // untouched.
    PaletteSizes palettes{};
    if (GetPaletteSizes(palettes))
        ValidateCommands(palettes);
}

void cEdItem::ValidateCommands(const PaletteSizes& palettes)
{
    // Same scheme as in ValidateLists, but testing palette references, which Validate does not
    // cover.
    cCheckedVector<cEdCommand>* commands = ListToValidate(
        m_vCommands, [&palettes](const cEdCommand& command) { return command.PaletteRefsValid(palettes); });
    if (!commands)
        return;
    for (cEdCommand& command : *commands)
        command.ValidatePaletteRefs(palettes);
}

void cEdItem::ApplyInherit() { ApplyInheritGroups(*this, kItemInheritMembers); }

void cEdItem::SetInheritSource(int source, int16_t index, const InheritFlags& defInheritCheck)
{
    SetEntryInheritSource(*this, kItemInheritGroups, source, index, defInheritCheck);
}

// Compares through the inheritance table, which has no rows for the cell position.
int Equals(cEdItem& a, cEdItem& b) { return EntryEquals(a, b, kItemInheritMembers); }

void CopyItemVector(cCheckedVector<cEdItem>& destination, const cCheckedVector<cEdItem>& source)
{
    destination.Assign(source);
}
