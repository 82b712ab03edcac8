// Test fixtures of the palette entries: a common and a stage palette installed as the sources of
// inheritance, fake database sizes, and the bodies older writers produced.
#pragma once

#include "records/EdBlock.h"
#include "records/EdChara.h"
#include "records/EdItem.h"
#include "records/PaletteEntry.h"

#include "tests/records/BehaviourFixture.h"

#include <cstdio>
#include <cstring>
#include <set>

// Lists the tests fill; installed as source 1 (common) and source 2 (stage).
struct PaletteFixture : RecordFixture {
    cCheckedVector<cEdBlock> commonBlocks, stageBlocks;
    cCheckedVector<cEdChara> commonCharas, stageCharas;
    cCheckedVector<cEdItem> commonItems, stageItems;
    cFakeDatabase database;

    PaletteFixture()
    {
        SetPaletteLists(INHERIT_COMMON, {&commonBlocks, &commonCharas, &commonItems});
        SetPaletteLists(INHERIT_STAGE, {&stageBlocks, &stageCharas, &stageItems});
        SetDatabaseSizes(&database);
    }
    ~PaletteFixture()
    {
        SetPaletteLists(INHERIT_COMMON, {});
        SetPaletteLists(INHERIT_STAGE, {});
    }
};

// The generic body alone (value slots and strings) as a writer of `version` stored it.
template <typename Record>
Bytes BaseBodyAtVersion(Record& record, uint32_t version)
{
    SetDataVersion(version, 0);
    FILE* file = std::fopen("base.dat", "wb");
    REQUIRE(file);
    record.cSerialRecord::Save(file);
    std::fclose(file);
    SetDataVersion(668, 0);
    record.RegisterFields(668);
    return ReadFileBytes("base.dat");
}

// Total bytes of the value slots a record registers.
inline int ValueBytes(const cSerialRecord& record)
{
    int bytes = 0;
    for (const ValueSlot& slot : record.ValueSlots())
        bytes += slot.count * slot.size;
    return bytes;
}

// Every value slot filled with its own byte pattern (0x40 + slot number), so that no slot equals
// a default or another slot.
inline void FillDistinct(cSerialRecord& record)
{
    int i = 0;
    for (const ValueSlot& slot : record.ValueSlots()) {
        auto* bytes = static_cast<uint8_t*>(slot.member);
        for (int b = 0; b < slot.count * slot.size; ++b)
            bytes[b] = static_cast<uint8_t>(0x40 + i);
        ++i;
    }
}

// Members (by address) of the value slots whose bytes differ between two records of one type.
inline std::set<int> ChangedSlots(const cSerialRecord& before, const cSerialRecord& after)
{
    std::set<int> changed;
    for (size_t i = 0; i < before.ValueSlots().size(); ++i) {
        const ValueSlot& a = before.ValueSlots()[i];
        const ValueSlot& b = after.ValueSlots()[i];
        if (std::memcmp(a.member, b.member, static_cast<size_t>(a.count) * a.size) != 0)
            changed.insert(static_cast<int>(i));
    }
    return changed;
}

// Positions of the given members among a record's value slots.
inline std::set<int> SlotsOf(const cSerialRecord& record, std::initializer_list<const void*> members)
{
    std::set<int> slots;
    for (const void* member : members)
        for (size_t i = 0; i < record.ValueSlots().size(); ++i)
            if (record.ValueSlots()[i].member == member)
                slots.insert(static_cast<int>(i));
    return slots;
}
