// Test fixtures of stages and palette files: installed common palette, project options and
// database sizes, and small stages built in memory.
#pragma once

#include "records/EdPalette.h"
#include "records/EdPrjOption.h"
#include "records/EdStage.h"

#include "tests/records/PaletteFixture.h"

#include <cstring>

struct StageFixture : RecordFixture {
    cEdPalette common;
    cEdPrjOption options;
    cFakeDatabase database;

    StageFixture()
    {
        SetPaletteLists(INHERIT_COMMON, common.PaletteListsOf());
        SetProjectOptions(&options);
        SetDatabaseSizes(&database);
    }
    ~StageFixture()
    {
        SetPaletteLists(INHERIT_COMMON, {});
        SetPaletteLists(INHERIT_STAGE, {});
        SetProjectOptions(nullptr);
    }
};

inline cEdChara CharaWith(int16_t graphic, uint8_t operation)
{
    cEdChara chara;
    chara.m_sGraphic = graphic;
    chara.m_cOperation = operation;
    return chara;
}

inline uint32_t U32At(const Bytes& bytes, size_t offset)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

// The whole file a record writes, version word included.
template <typename Record>
Bytes SavedFile(Record& record, const char* path = "saved.dat")
{
    REQUIRE(record.Save(path));
    return ReadFileBytes(path);
}
