// Variable-name lists built in memory for the flow tests.
#pragma once

#include "base/CheckedVector.h"
#include "records/StageRecords.h"

#include <string>
#include <vector>

// One cEdValInfo per name, in order (entry 0 is the unused variable 0).
inline cCheckedVector<cEdValInfo> Names(const std::vector<std::string>& names)
{
    cCheckedVector<cEdValInfo> list(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        list[i].m_strName = names[i];
    return list;
}
