// Small record vectors for the record lists' tests: records named by their index, and the names.
#pragma once

#include "base/CheckedVector.h"

#include <string>
#include <vector>

// `count` records named prefix0, prefix1, ….
template <typename T>
cCheckedVector<T> Named(int count, const char* prefix)
{
    cCheckedVector<T> records(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        records[std::size_t(i)].m_strName = prefix + std::to_string(i);
    return records;
}

template <typename T>
std::vector<std::string> Names(const cCheckedVector<T>& records)
{
    std::vector<std::string> names;
    for (const T& record : records)
        names.push_back(record.m_strName);
    return names;
}
