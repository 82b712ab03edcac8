// The sample project generated into a fresh temporary folder, which is the current directory
// while the fixture lives, with the records' process-wide state of an editor that loaded it.
#pragma once

#include "records/Database.h"
#include "records/DatabaseSizes.h"
#include "records/EdPalette.h"
#include "records/EdPrjOption.h"
#include "records/EdStage.h"
#include "records/ProjectPaths.h"
#include "tests/support/TempDir.h"
#include "tools/projectgen/ProjectFiles.h"
#include "tools/projectgen/SampleProject.h"

#include <doctest/doctest.h>

#include <string>

// The generated file of a project path.
inline std::string Generated(const char* relative) { return OutputPath(".", relative); }

// The generated default\ file that the programs copy to a data\ file of the path table.
inline std::string ShippedPath(ProjectPath dataFile) { return Generated(ProjectPaths[ShippedCounterpart(dataFile)]); }

struct GeneratedSample {
    TempDir m_Folder;
    cEdDatabase m_Database;
    cEdPrjOption m_Options;
    cEdPalette m_Common;
    cDatabaseListSizes m_Sizes{m_Database};

    GeneratedSample()
    {
        REQUIRE(GenerateSampleProject("."));
        SetDataVersion(kDataVersion, 0);
        DatabasePaths paths;
        std::string shipped[kDatabaseCount];
        for (int i = 0; i < kDatabaseCount; ++i) {
            shipped[i] = ShippedPath(DatabasePathEntries[i]);
            paths[i] = shipped[i].c_str();
        }
        REQUIRE(m_Database.LoadDatabases(paths));
        SetDatabaseSizes(&m_Sizes);
        REQUIRE(m_Options.Load(ShippedPath(kPathPrjOption).c_str()));
        SetProjectOptions(&m_Options);
        REQUIRE(m_Common.Load(ShippedPath(kPathCommonPalette).c_str()));
        SetPaletteLists(INHERIT_COMMON, m_Common.PaletteListsOf());
    }
    ~GeneratedSample()
    {
        SetPaletteLists(INHERIT_COMMON, PaletteLists());
        SetProjectOptions(nullptr);
        SetDatabaseSizes(nullptr);
    }
    GeneratedSample(const GeneratedSample&) = delete;
    GeneratedSample& operator=(const GeneratedSample&) = delete;
};
