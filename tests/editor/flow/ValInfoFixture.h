// Variable-name lists built in memory for the flow tests.
#pragma once

#include "base/CheckedVector.h"
#include "records/EdStage.h"
#include "records/GValInfo.h"
#include "records/StageRecords.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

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

// The common variable names as the editor loads an older project's data\GValInfo.dat, which
// holds 255 unnamed entries.
inline cCheckedVector<cEdValInfo> OlderProjectCommonNames()
{
    TempDir dir;
    cCheckedVector<cEdValInfo> names(255);
    REQUIRE(SaveGValInfo(names, "GValInfo.dat"));
    REQUIRE(LoadGValInfo(names, "GValInfo.dat"));
    return names;
}

// The stage variable names of a new stage.
inline cCheckedVector<cEdValInfo> NewStageNames() { return cEdStage().m_vValInfos; }
