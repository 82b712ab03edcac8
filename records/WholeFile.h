// Reading a player's data file that holds one record and nothing after it, all or nothing.
#pragma once

#include "common/Paths.h"
#include "records/DataFile.h"
#include "records/PlayerFile.h"

enum class WholeFileRead { Taken, Missing, Damaged };

// Reads the file into a copy of `record`; the record takes the copy only when the body was read
// whole, no byte follows it and `sound` accepts it, so a short, long or damaged file changes
// nothing; damage never closes the game (PlayerFile.h). Missing: no such file.
template <typename Record, typename Check>
WholeFileRead ReadWholeRecordFile(Record& record, const char* path, Check sound)
{
    if (!PathExists(path))
        return WholeFileRead::Missing;
    const cPlayerFileRead playerFile;
    Record read(record);
    FILE* file = OpenDataFileRead(path);
    const bool whole = file && read.Load(file) && BytesLeft(file) == 0 && sound(read);
    CloseDataFile(file);
    if (!whole)
        return WholeFileRead::Damaged;
    record = read;
    return WholeFileRead::Taken;
}
