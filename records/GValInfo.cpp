// The list file of the project's common variable names (data\GValInfo.dat).
#include "records/GValInfo.h"

#include "records/Database.h"
#include "records/PlayState.h"

// The list file has the layout of a database file: the version word and one record vector.
int LoadGValInfo(cCheckedVector<cEdValInfo>& list, const char* path)
{
    if (!LoadDatabaseFile(list, path))
        return 0;
    PadVarNames(list, cPlayState::kCommonVarCount);
    return 1;
}

int SaveGValInfo(cCheckedVector<cEdValInfo>& list, const char* path)
{
    return SaveDatabaseFile(list, path);
}
