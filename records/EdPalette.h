// cEdPalette: the common palette of a project (data\CommonPalette.cplt4): block, character and
// item lists shared by every stage.
#pragma once

#include "records/EdBlock.h"
#include "records/EdChara.h"
#include "records/EdItem.h"
#include "records/PaletteEntry.h"
#include "records/SerialRecord.h"

// Entry 0 of each list is the fixed default entry; after Validate each list has at least two.
// Common-palette entries never inherit. The palette installs itself as the common palette
// (INHERIT_COMMON) while it loads, saves or validates itself.
class cEdPalette : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    // One default entry per list.
    cEdPalette();

    // Empty body, the three lists; entry 0 reset, every inherit flag cleared, Validate.
    int Load(FILE* file) override;
    // Validate, the empty body and the three lists.
    int Save(FILE* file) override;
    void SetDefaults();

    // Lists of fewer than two entries get the project's default entry as entry 1 (the game's
    // form: a new entry, RecordForm.h); every entry validates itself and its references.
    void Validate();
    void ValidateEntries(int deep);

    PaletteLists PaletteListsOf() { return {&m_vBlockPalette, &m_vCharaPalette, &m_vItemPalette}; }

    cCheckedVector<cEdBlock> m_vBlockPalette;
    cCheckedVector<cEdChara> m_vCharaPalette;
    cCheckedVector<cEdItem> m_vItemPalette;
};
