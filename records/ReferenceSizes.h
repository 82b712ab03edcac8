// Sizes of the database and palette lists that command references point into.
#pragma once

#include <cstdint>

// The ten databases of a project, as command references name them.
enum DatabaseList {
    DATABASE_ANIMESET,
    DATABASE_ANIME,
    DATABASE_BMPCHARAEXC,
    DATABASE_SWORDTYPE,
    DATABASE_EFFECT,
    DATABASE_CHARAEFFECT,
    DATABASE_SCREFFECT,
    DATABASE_PICTURE,
    DATABASE_SOUND,
    DATABASE_BGM,
    DATABASE_LIST_COUNT
};

// What the validation of commands and shots needs to know of the loaded databases. The program
// that holds the databases implements it and installs it with SetDatabaseSizes once they are
// loaded; it is only read, from whichever thread loads or saves records.
class cDatabaseSizes {
public:
    virtual ~cDatabaseSizes() = default;
    virtual uint32_t EntryCount(DatabaseList list) const = 0;
    // Display times (1/10 s) of the sword positions of one SwordType entry, in order.
    // swordType is below EntryCount(DATABASE_SWORDTYPE).
    virtual int SwordPositionCount(int swordType) const = 0;
    virtual int SwordPositionTime(int swordType, int position) const = 0;
};

// Not owned. While none is installed, database references are left as they are.
void SetDatabaseSizes(const cDatabaseSizes* sizes);
const cDatabaseSizes* GetDatabaseSizes();

// Whole duration of a sword type in 1/10 s: its position times added in order, held at 9999
// whenever the sum reaches 9999 or more.
int16_t SwordDuration(const cDatabaseSizes& sizes, int swordType);

// Entry counts of the palette lists a command may point into: [0] the common palette,
// [1] the palette of the stage being edited.
struct PaletteSizes {
    uint32_t blocks[2];
    uint32_t charas[2];
    uint32_t items[2];
};

// Reference tests compare the sign-extended index as unsigned, so a negative index is outside.
inline bool IsOutside(int32_t index, uint32_t count) { return static_cast<uint32_t>(index) >= count; }
