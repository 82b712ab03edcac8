// cFieldRegistry: the members a record type registers for one data version, built once and
// shared by every record of that type.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

class cSerialRecord;

// A registry names each member by its place in the record (its distance from the record's
// cSerialRecord part), so one registry serves every record of the type and a copied record
// copies only its members. The retired scratch members (g_strRetiredField …) are the one
// exception: they are named by their own address. A shared registry never changes; one that a
// record is still registering into (RegisterFields called on it directly) belongs to that record
// until it is shared.
class cFieldRegistry {
public:
    struct Value {
        std::ptrdiff_t m_nPlace;  // from the record, when m_pFixed is null
        void* m_pFixed;           // a retired scratch member
        int32_t m_nCount;
        int8_t m_cSize;

        std::size_t Bytes() const { return static_cast<std::size_t>(m_nCount) * static_cast<std::size_t>(m_cSize); }
        void* In(const cSerialRecord& record) const
        {
            return m_pFixed ? m_pFixed : reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(&record) + m_nPlace);
        }
    };
    struct String {
        std::ptrdiff_t m_nPlace;
        std::string* m_pFixed;

        std::string* In(const cSerialRecord& record) const
        {
            return m_pFixed ? m_pFixed
                            : reinterpret_cast<std::string*>(reinterpret_cast<std::uintptr_t>(&record) + m_nPlace);
        }
    };

    // Value slots that lie side by side in the record, in file order: the bytes of a run are the
    // same in memory and on disk, so a whole record's values move run by run.
    struct Run {
        std::ptrdiff_t m_nPlace;
        void* m_pFixed;
        std::size_t m_nBytes;

        void* In(const cSerialRecord& record) const
        {
            return m_pFixed ? m_pFixed : reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(&record) + m_nPlace);
        }
    };

    cFieldRegistry() = default;
    // A registry to build from: the members of `source`, not shared.
    explicit cFieldRegistry(const cFieldRegistry& source);
    cFieldRegistry& operator=(const cFieldRegistry&) = delete;

    // Appends a member of `owner` (or a scratch member) in registration order.
    void AddValue(const cSerialRecord& owner, void* member, int count, int size);
    void AddString(const cSerialRecord& owner, std::string* member);
    // Empties a registry that is still being built.
    void Reset();
    // The same members at the same places, in the same order.
    bool SameLayout(const cFieldRegistry& other) const;

    const std::vector<Value>& Values() const { return m_vValues; }
    const std::vector<String>& Strings() const { return m_vStrings; }
    // All value slots, joined into runs.
    const std::vector<Run>& Runs() const { return m_vRuns; }
    // Bytes of the first `count` value slots on disk.
    std::size_t ValueBytes(std::size_t count) const { return count == 0 ? 0 : m_vValueEnds[count - 1]; }
    // The sizes above, kept at hand: every record read asks for them.
    uint32_t ValueCount() const { return m_nValueCount; }
    uint32_t StringCount() const { return m_nStringCount; }
    std::size_t AllValueBytes() const { return m_nAllValueBytes; }
    // Whether every run lies in the record (no scratch member among them), as in every current
    // version: then a run's place is all there is to find it.
    bool RunsInRecord() const { return !m_bScratchRuns; }

    bool IsShared() const { return m_bShared; }
    // A shared registry for this version of its type; false for one a record built on its own
    // (RegisterFields called directly), whose version is not known.
    bool IsFor(const std::type_info* type, uint32_t version) const
    {
        return m_bVersioned && m_nVersion == version && m_pType == type;
    }
    const std::type_info* Type() const { return m_pType; }
    // Another shared registry of the same type that a record last switched to from this one
    // (the file version and the current version take turns while old files load); may be null.
    const cFieldRegistry* Sibling() const { return m_pSibling.load(std::memory_order_acquire); }
    void SetSibling(const cFieldRegistry* sibling) const { m_pSibling.store(sibling, std::memory_order_release); }

private:
    friend class cSharedFields;

    std::vector<Value> m_vValues;
    std::vector<String> m_vStrings;
    std::vector<std::size_t> m_vValueEnds;  // bytes of the value slots up to and including each
    std::vector<Run> m_vRuns;
    uint32_t m_nValueCount = 0;
    uint32_t m_nStringCount = 0;
    std::size_t m_nAllValueBytes = 0;
    bool m_bScratchRuns = false;
    const std::type_info* m_pType = nullptr;
    uint32_t m_nVersion = 0;
    bool m_bVersioned = false;
    bool m_bShared = false;
    mutable std::atomic<const cFieldRegistry*> m_pSibling{nullptr};
};

// The shared registry of a record type for a data version, or null when none is known yet.
// Any thread.
const cFieldRegistry* FindSharedFields(const std::type_info& type, uint32_t version);
// Share a registry that a record built (the caller gives up ownership) and give the shared one:
// the one already shared for the type and version, or for the type with the same layout when the
// version is not known, when there is one (the built one is then deleted), else the built one.
// Any thread.
const cFieldRegistry* ShareFields(cFieldRegistry* built, const std::type_info& type, uint32_t version);
const cFieldRegistry* ShareUnversionedFields(cFieldRegistry* built, const std::type_info& type);
