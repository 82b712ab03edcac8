// The list file of the project's common variable names (data\GValInfo.dat).
#include "records/GValInfo.h"

#include "records/SerialRecord.h"

int LoadGValInfo(cCheckedVector<cEdValInfo>& list, const char* path)
{
    FILE* file = OpenDataFileRead(path);
    if (!file)
        return 0;
    cCheckedVector<cEdValInfo> loaded;
    const int read = ReadRecordVector(loaded, file);
    CloseDataFile(file);
    if (!read)
        return 0;
    if (g_bStripCR)
        for (cEdValInfo& info : loaded)
            info.StripStringCR();
    list.swap(loaded);
    return 1;
}

int SaveGValInfo(cCheckedVector<cEdValInfo>& list, const char* path)
{
    return SaveDataFileSafely(path, [&](FILE* file) { return WriteRecordVector(list, file); });
}
