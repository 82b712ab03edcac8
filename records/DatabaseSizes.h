// The sizes that command and shot validation read, taken from a loaded set of databases.
#pragma once

#include "records/Database.h"
#include "records/ReferenceSizes.h"

// Reads the lists of one cEdDatabase as they are at each call; the database outlives the view.
class cDatabaseListSizes : public cDatabaseSizes {
public:
    explicit cDatabaseListSizes(cEdDatabase& database) : m_database(database) {}

    uint32_t EntryCount(DatabaseList list) const override;
    int SwordPositionCount(int swordType) const override;
    int SwordPositionTime(int swordType, int position) const override;

private:
    cEdDatabase& m_database;
};
