// Numbered name rows ("005 name") of records that have a name: database and palette entries and
// variables, as combo boxes and texts show them. No window calls.
#pragma once

#include "base/CheckedVector.h"

#include <string>

// The number with at least three digits, zero-padded, a blank and the name.
std::string NumberedNameRow(int number, const std::string& name);

// One row per record from record 1 on (record 0 stands for none and is never offered): row i - 1
// names record i. Fewer than two records give no rows.
template <typename T>
void BuildNumberedNames(cCheckedVector<std::string>& rows, const cCheckedVector<T>& records)
{
    rows.clear();
    for (std::size_t i = 1; i < records.size(); ++i)
        rows.push_back(NumberedNameRow(int(i), records[i].m_strName));
}
