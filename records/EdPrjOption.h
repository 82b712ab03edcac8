// cEdPrjOption: the project options the editor uses: default entries, default inheritance, the
// game program of test play and the policy for old stage files.
#pragma once

#include "records/EdBlock.h"
#include "records/EdChara.h"
#include "records/EdItem.h"
#include "records/PaletteEntry.h"
#include "records/SerialRecord.h"

#include <cstdint>
#include <string>

// Scopes of the default inheritance: entries of a stage palette, objects placed from the common
// palette, objects placed from the stage palette.
enum InheritScope { SCOPE_STAGE_PALETTE = 0, SCOPE_PLACED_COMMON = 1, SCOPE_PLACED_STAGE = 2, SCOPE_COUNT = 3 };
// Kinds of palette entries as indices of the default tables.
enum EntryKind { KIND_BLOCK = 0, KIND_CHARA = 1, KIND_ITEM = 2, KIND_COUNT = 3 };

// OldStagePolicy: what saving a stage of an older data version does with the old file.
enum OldStagePolicy { OLDSTAGE_MOVE = 0, OLDSTAGE_KEEP = 1, OLDSTAGE_DELETE = 2 };
extern const char* const OldStagePolicyNames[4];

class cEdPrjOption : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    cEdPrjOption();

    void RegisterFields(uint32_t version) override;
    // Body, default entries, retired placements, default flags; the upgrades; the default entries
    // never inherit.
    int Load(FILE* file) override;
    int Save(FILE* file) override;
    void SetDefaults();

    // The default flags of a scope and kind (SetInheritSource's DefInheritCheck).
    const InheritFlags& DefInheritCheck(int scope, int kind) const { return m_DefInheritCheck[scope][kind]; }

    cEdBlock m_DefBlock;
    cEdChara m_DefChara;
    cEdItem m_DefItem;
    int32_t m_nDefInheritSource[SCOPE_COUNT][KIND_COUNT] = {};  // InheritSource by scope, kind
    InheritFlags m_DefInheritCheck[SCOPE_COUNT][KIND_COUNT];
    int32_t m_bAutoGameProgram = 0;   // test play finds the game program itself
    std::string m_strGameProgram;
    int32_t m_nOldStagePolicy = 0;    // OldStagePolicy

private:
    void Upgrade(uint32_t fileVersion);
    // Resizes the vectors of a kind in every scope.
    void ResizeFlags(int kind, size_t count);
    // Inserts a flag at k in the vectors of a kind (0 in scope 0, 1 in the others), keeping sizes.
    void InsertFlag(int kind, size_t k);
};

// The project options that palettes and stages take their default entries and inheritance from.
// The program installs its own; while none is installed, a default-constructed set applies.
// Not owned.
void SetProjectOptions(const cEdPrjOption* options);
const cEdPrjOption& ProjectOptions();
