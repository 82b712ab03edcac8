// Numbered name rows ("005 name") of records that have a name: database and palette entries and
// variables, as combo boxes and texts show them. No window calls.
#pragma once

#include "base/CheckedVector.h"

#include <string>

// The number with at least three digits, zero-padded, a blank and the name.
std::string NumberedNameRow(int number, const std::string& name);
// The same with at least `digits` digits.
std::string NumberedNameRow(int number, int digits, const std::string& name);

// One row per record from record 1 on (record 0 stands for none and is never offered): row i - 1
// names record i. Fewer than two records give no rows.
template <typename T>
void BuildNumberedNames(cCheckedVector<std::string>& rows, const cCheckedVector<T>& records)
{
    rows.clear();
    for (std::size_t i = 1; i < records.size(); ++i)
        rows.push_back(NumberedNameRow(int(i), records[i].m_strName));
}

// The rows of a database list from entry `first` on, for a combo or a list: row i - first names
// entry i as its number (offset + i, at least `digits` digits, zero-padded), a blank and its
// name; entry `first` shows firstText instead when one is given ("なし", "BGMの停止").
template <typename T>
void FillDatabaseNames(cCheckedVector<std::string>& rows, const cCheckedVector<T>& list, const char* firstText,
                       int first, int digits, int offset)
{
    rows.clear();
    for (int i = first; i < int(list.size()); ++i)
        rows.push_back(i == first && firstText ? std::string(firstText)
                                               : NumberedNameRow(offset + i, digits, list[i].m_strName));
}
