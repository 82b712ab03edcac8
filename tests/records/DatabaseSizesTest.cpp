// Command validation sees the loaded databases through cDatabaseListSizes.
#include "records/DatabaseSizes.h"

#include <doctest/doctest.h>

TEST_CASE("list sizes and sword times come from the database as it is now")
{
    cEdDatabase database;
    cDatabaseListSizes sizes(database);
    // The adapter was built before the lists change below, so a size copied at construction would
    // fail the later checks.
    CHECK(sizes.EntryCount(DATABASE_ANIME) == database.m_vAnimes.size());
    database.m_vBgms.resize(7);
    CHECK(sizes.EntryCount(DATABASE_BGM) == 7);
    // The value one past the last list is answered with 0.
    CHECK(sizes.EntryCount(DATABASE_LIST_COUNT) == 0);

    cEdSwordType& sword = database.m_vSwordTypes.At(0);
    sword.m_vPositions.resize(3);
    sword.m_vPositions[0].m_nTime = 5000;
    sword.m_vPositions[1].m_nTime = 6000;
    sword.m_vPositions[2].m_nTime = 1;
    CHECK(sizes.SwordPositionCount(0) == 3);
    CHECK(sizes.SwordPositionTime(0, 1) == 6000);
    // The three times add up to 11001, and the duration is held at 9999.
    CHECK(SwordDuration(sizes, 0) == 9999);
}
