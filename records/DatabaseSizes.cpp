// The sizes that command and shot validation read, taken from a loaded set of databases.
#include "records/DatabaseSizes.h"

uint32_t cDatabaseListSizes::EntryCount(DatabaseList list) const
{
    uint32_t count = 0;
    m_database.ForEachList([&](auto& records, int index) {
        if (index == list)
            count = static_cast<uint32_t>(records.size());
    });
    return count;
}

int cDatabaseListSizes::SwordPositionCount(int swordType) const
{
    return static_cast<int>(m_database.m_vSwordTypes.At(swordType).m_vPositions.size());
}

int cDatabaseListSizes::SwordPositionTime(int swordType, int position) const
{
    return m_database.m_vSwordTypes.At(swordType).m_vPositions.At(position).m_nTime;
}
