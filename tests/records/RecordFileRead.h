// Reads a list of records back from a data file, to compare the buffered read with the plain one.
#pragma once

#include "base/CheckedVector.h"
#include "records/DataFile.h"
#include "records/SerialRecord.h"

#include <doctest/doctest.h>

#include <cstddef>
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

// A list read back from a file and what the read gave.
template <typename T>
struct ListRead {
    int m_nResult = 0;
    cCheckedVector<T> m_vList;
};

template <typename T>
ListRead<T> ReadListFile(const char* path, bool buffered)
{
    ListRead<T> read;
    read.m_nResult = ReadRecordFile(read.m_vList, path, buffered);
    return read;
}

// Both reads gave the same result and, when they took the list, equal records.
template <typename T>
void RequireSameLists(ListRead<T>& buffered, ListRead<T>& direct)
{
    REQUIRE(buffered.m_nResult == direct.m_nResult);
    if (!buffered.m_nResult)
        return;  // a refused list is thrown away whole
    REQUIRE(buffered.m_vList.size() == direct.m_vList.size());
    for (std::size_t i = 0; i < buffered.m_vList.size(); ++i) {
        CAPTURE(i);
        CHECK(Equals(buffered.m_vList[i], direct.m_vList[i]) == 1);
    }
}
