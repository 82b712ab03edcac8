// Reads a list of records back from a data file, to compare the buffered read with the plain one.
#pragma once

#include "base/CheckedVector.h"
#include "records/DataFile.h"
#include "records/SerialRecord.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <cstdio>

// Through the file's own buffer, as the programs read, or with `buffered` false through the C
// library: every record then takes its own Load, each element first a default one.
template <typename T>
int ReadRecordFile(cCheckedVector<T>& records, const char* path, bool buffered)
{
    FILE* file = nullptr;
    if (buffered) {
        file = OpenDataFileRead(path);
    } else {
        file = std::fopen(path, "rb");
        uint32_t version = 0;
        if (file && std::fread(&version, sizeof version, 1, file) == 1)
            g_nFileVersion = version;
    }
    REQUIRE(file);
    const int result = ReadRecordVector(records, file);
    if (buffered)
        CloseDataFile(file);
    else
        std::fclose(file);
    return result;
}
