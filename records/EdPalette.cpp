// cEdPalette: the common palette file, its reset of entry 0 and flags, and its validation.
#include "records/EdPalette.h"

#include "records/EdPrjOption.h"
#include "records/RecordForm.h"

namespace {

// The editor gives a short list the project's default entry; the game's form only new entries.
template <typename T>
void GrowList(cCheckedVector<T>& list, const T& defaultEntry)
{
    // Below two entries there is at most entry 0, so writing entry 1 replaces nothing that was
    // loaded.
    if (list.size() >= 2)
        return;
    list.resize(2);
    if (!IsGameForm())
        list[1] = defaultEntry;
}

template <typename T>
void ResetEntryZeroAndFlags(cCheckedVector<T>& list)
{
    // A file may hold an empty list, which has no entry 0 to reset; Validate grows it afterwards.
    if (!list.empty())
        list[0] = T();
    for (T& entry : list)
        FillFlags(entry.m_bbInherit.Edit(), 0);
}

} // namespace

cEdPalette::cEdPalette()
{
    SetDefaults();
}

void cEdPalette::SetDefaults()
{
    Clear();
    // Leaves one entry per list; the second appears when Validate runs.
    m_vBlockPalette.assign(1, cEdBlock());
    m_vCharaPalette.assign(1, cEdChara());
    m_vItemPalette.assign(1, cEdItem());
}

int cEdPalette::Load(FILE* file)
{
    // The installed lists are pointers to this palette's own members, so entries being read see
    // the lists as they fill. The scope ends on every return path.
    cScopedPaletteLists common(INHERIT_COMMON, PaletteListsOf());
    if (!cSerialRecord::Load(file) || !ReadRecordVector(m_vBlockPalette, file) ||
        !ReadRecordVector(m_vCharaPalette, file) || !ReadRecordVector(m_vItemPalette, file))
        return 0;
    // Runs before Validate, so entry 0 is validated in its reset state.
    ResetEntryZeroAndFlags(m_vBlockPalette);
    ResetEntryZeroAndFlags(m_vCharaPalette);
    ResetEntryZeroAndFlags(m_vItemPalette);
    Validate();
    return 1;
}

int cEdPalette::Save(FILE* file)
{
    cScopedPaletteLists common(INHERIT_COMMON, PaletteListsOf());
    // Validating first can change the palette in memory: a one-entry list is grown to two and
    // written that way.
    Validate();
    return cSerialRecord::Save(file) && WriteRecordVector(m_vBlockPalette, file) &&
           WriteRecordVector(m_vCharaPalette, file) && WriteRecordVector(m_vItemPalette, file);
}

void cEdPalette::Validate()
{
    cScopedPaletteLists common(INHERIT_COMMON, PaletteListsOf());
    const cEdPrjOption& options = ProjectOptions();
    GrowList(m_vBlockPalette, options.m_DefBlock);
    GrowList(m_vCharaPalette, options.m_DefChara);
    GrowList(m_vItemPalette, options.m_DefItem);
    // Must follow the growth, so that the added entries are validated as well.
    ValidateEntries(1);
}

void cEdPalette::ValidateEntries(int deep)
{
    cScopedPaletteLists common(INHERIT_COMMON, PaletteListsOf());
    for (cEdBlock& block : m_vBlockPalette)
        block.Validate();
    for (cEdChara& chara : m_vCharaPalette)
        chara.Validate();
    for (cEdItem& item : m_vItemPalette)
        item.Validate();
    if (!deep)
        return;
    // References are checked in a second round, once the entries of all three lists have been
    // validated themselves. A `deep` of 0 stops before this.
    for (cEdBlock& block : m_vBlockPalette)
        block.ValidateItemRef();
    for (cEdChara& chara : m_vCharaPalette)
        chara.ValidateFlowCommands();
    for (cEdItem& item : m_vItemPalette)
        item.ValidateCommands();
}
