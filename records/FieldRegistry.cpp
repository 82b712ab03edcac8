// cFieldRegistry: building a registry, comparing layouts, and the process-wide shared registries.
#include "records/FieldRegistry.h"

#include "records/SerialRecord.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>
#include <utility>
#include <vector>

namespace {

// Builds the member lists that let one registry serve every record of a type, and keeps the
// finished ones for the whole process. A record adds its values and strings in registration order,
// then hands the registry to ShareFields or ShareUnversionedFields, which keep it or delete it in
// favour of one already there. FindSharedFields looks first in a table of the calling thread and
// only then in the locked map. Callers hold plain pointers to shared registries, so these must
// never be changed, moved or freed.
bool IsScratchMember(const void* member)
{
    return member == &g_strRetiredField || member == &g_nRetiredField32 || member == &g_nRetiredField16;
}

// Subtracts integers because the two addresses need not belong to one array, as pointer
// subtraction would require; In() adds the same distance back to another record's address.
std::ptrdiff_t PlaceIn(const cSerialRecord& owner, const void* member)
{
    return static_cast<std::ptrdiff_t>(reinterpret_cast<std::uintptr_t>(member) -
                                       reinterpret_cast<std::uintptr_t>(&owner));
}

} // namespace

// Every shared registry, by type and version; they live as long as the process.
class cSharedFields {
public:
    const cFieldRegistry* Find(const std::type_info& type, uint32_t version)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto found = m_vByKey.find(Key(type, version));
        return found == m_vByKey.end() ? nullptr : found->second.get();
    }

    // The registry kept for the key: `built` when the key is new, else the one already there.
    const cFieldRegistry* Keep(std::unique_ptr<cFieldRegistry> built, const std::type_info& type, uint32_t version)
    {
        // Marking needs no lock, since no other thread can see the registry until it is in the
        // map.
        Mark(*built, type);
        built->m_nVersion = version;
        built->m_bVersioned = true;
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto& slot = m_vByKey[Key(type, version)];
        // When two threads build the same key, the first to take the lock wins; the loser's
        // registry dies with `built`, and both get the same pointer.
        if (!slot)
            slot = std::move(built);
        return slot.get();
    }

    // A registry of no known version is kept once per type and layout.
    const cFieldRegistry* KeepUnversioned(std::unique_ptr<cFieldRegistry> built, const std::type_info& type)
    {
        Mark(*built, type);
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Versioned registries count as matches too, so a directly registered record can end up
        // with one that has a version.
        if (const cFieldRegistry* same = SameLayoutOf(type, *built))
            return same;
        m_vUnversioned.push_back(std::move(built));
        return m_vUnversioned.back().get();
    }

private:
    static void Mark(cFieldRegistry& built, const std::type_info& type)
    {
        built.m_pType = &type;
        built.m_bShared = true;
    }

    using KeyType = std::pair<std::type_index, uint32_t>;
    static KeyType Key(const std::type_info& type, uint32_t version) { return {std::type_index(type), version}; }

    // Call with m_Mutex held: it walks both containers and does not lock by itself.
    const cFieldRegistry* SameLayoutOf(const std::type_info& type, const cFieldRegistry& built) const
    {
        // Keys sort by type and then version, so the bounds 0 and UINT32_MAX enclose every version
        // of this type.
        const auto first = m_vByKey.lower_bound(Key(type, 0));
        const auto last = m_vByKey.upper_bound(Key(type, UINT32_MAX));
        for (auto it = first; it != last; ++it)
            if (it->second->SameLayout(built))
                return it->second.get();
        for (const auto& registry : m_vUnversioned)
            if (*registry->Type() == type && registry->SameLayout(built))
                return registry.get();
        return nullptr;
    }

    std::mutex m_Mutex;
    std::map<KeyType, std::unique_ptr<cFieldRegistry>> m_vByKey;
    // Holds pointers rather than registries, so growth of the vector leaves the addresses already
    // given out valid.
    std::vector<std::unique_ptr<cFieldRegistry>> m_vUnversioned;
};

namespace {

cSharedFields& SharedFields()
{
    static cSharedFields* shared = new cSharedFields();  // never destroyed: records outlive statics
    return *shared;
}

} // namespace

// Type, version, shared mark and sibling are left at their defaults: the copy may still be added
// to, and must not pass for the shared registry it came from.
cFieldRegistry::cFieldRegistry(const cFieldRegistry& source)
    : m_vValues(source.m_vValues), m_vStrings(source.m_vStrings), m_vValueEnds(source.m_vValueEnds),
      m_vRuns(source.m_vRuns), m_nValueCount(source.m_nValueCount), m_nStringCount(source.m_nStringCount),
      m_nAllValueBytes(source.m_nAllValueBytes), m_bScratchRuns(source.m_bScratchRuns)
{
}

void cFieldRegistry::AddValue(const cSerialRecord& owner, void* member, int count, int size)
{
    const bool scratch = IsScratchMember(member);
    m_vValues.push_back({scratch ? 0 : PlaceIn(owner, member), scratch ? member : nullptr, count, static_cast<int8_t>(size)});
    const Value& added = m_vValues.back();
    // ValueBytes gives the total before this value, so each entry is a running sum: one int32
    // followed by an array of five gives 4, then 24.
    m_vValueEnds.push_back(ValueBytes(m_vValueEnds.size()) + added.Bytes());
    m_nValueCount = static_cast<uint32_t>(m_vValues.size());
    m_nAllValueBytes = m_vValueEnds.back();
    m_bScratchRuns = m_bScratchRuns || added.m_pFixed;
    // A scratch member has an address of its own and always starts a run.
    if (!m_vRuns.empty() && !added.m_pFixed && !m_vRuns.back().m_pFixed &&
        m_vRuns.back().m_nPlace + static_cast<std::ptrdiff_t>(m_vRuns.back().m_nBytes) == added.m_nPlace) {
        // The value starts where the last run ends. With 4-byte members at places 8, 12 and 20,
        // the second extends the run to 8 bytes, and the third starts a new one because 16 is not
        // 20.
        m_vRuns.back().m_nBytes += added.Bytes();
        return;
    }
    m_vRuns.push_back({added.m_nPlace, added.m_pFixed, added.Bytes()});
}

void cFieldRegistry::AddString(const cSerialRecord& owner, std::string* member)
{
    const bool scratch = IsScratchMember(member);
    m_vStrings.push_back({scratch ? 0 : PlaceIn(owner, member), scratch ? member : nullptr});
    m_nStringCount = static_cast<uint32_t>(m_vStrings.size());
}

// Drops the members and all sums derived from them together, since AddValue continues from the
// last sum and run; type, version and shared mark stay.
void cFieldRegistry::Reset()
{
    m_vValues.clear();
    m_vStrings.clear();
    m_vValueEnds.clear();
    m_vRuns.clear();
    m_nValueCount = 0;
    m_nStringCount = 0;
    m_nAllValueBytes = 0;
    m_bScratchRuns = false;
}

// Runs and byte sums follow from the values, so comparing values and strings is enough. Order
// counts, because it is the file order.
bool cFieldRegistry::SameLayout(const cFieldRegistry& other) const
{
    if (m_vValues.size() != other.m_vValues.size() || m_vStrings.size() != other.m_vStrings.size())
        return false;
    for (std::size_t i = 0; i < m_vValues.size(); ++i) {
        const Value& a = m_vValues[i];
        const Value& b = other.m_vValues[i];
        if (a.m_nPlace != b.m_nPlace || a.m_pFixed != b.m_pFixed || a.m_nCount != b.m_nCount || a.m_cSize != b.m_cSize)
            return false;
    }
    for (std::size_t i = 0; i < m_vStrings.size(); ++i)
        if (m_vStrings[i].m_nPlace != other.m_vStrings[i].m_nPlace ||
            m_vStrings[i].m_pFixed != other.m_vStrings[i].m_pFixed)
            return false;
    return true;
}

// Each thread remembers the registries it found last, one per place of a small table: records
// are made by the hundred thousand, and a shared registry never moves or dies.
const cFieldRegistry* FindSharedFields(const std::type_info& type, uint32_t version)
{
    struct Remembered {
        const std::type_info* m_pType;
        uint32_t m_nVersion;
        const cFieldRegistry* m_pFields;
    };
    constexpr std::size_t kPlaces = 64;
    thread_local Remembered remembered[kPlaces] = {};
    // Types and versions that fall on the same place overwrite each other, which costs only a
    // locked lookup. With a type address of 4096 and version 511, 256 ^ 511 is 255, giving place
    // 63.
    Remembered& place = remembered[(reinterpret_cast<std::uintptr_t>(&type) / 16 ^ version) % kPlaces];
    if (place.m_pFields && place.m_pType == &type && place.m_nVersion == version)
        return place.m_pFields;
    const cFieldRegistry* found = SharedFields().Find(type, version);
    // A miss is not remembered, because any thread may share this registry later.
    if (found)
        place = {&type, version, found};
    return found;
}

const cFieldRegistry* ShareFields(cFieldRegistry* built, const std::type_info& type, uint32_t version)
{
    return SharedFields().Keep(std::unique_ptr<cFieldRegistry>(built), type, version);
}

const cFieldRegistry* ShareUnversionedFields(cFieldRegistry* built, const std::type_info& type)
{
    return SharedFields().KeepUnversioned(std::unique_ptr<cFieldRegistry>(built), type);
}
