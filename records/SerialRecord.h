// cSerialRecord: base of every record stored in a data file, with versioned generic Load/Save.
#pragma once

#include "base/CheckedVector.h"
#include "records/DataFile.h"

#include <boost/smart_ptr/shared_ptr.hpp>

#include <cstdint>
#include <string>

class cSerialRecord;

// One plain member of a record: `count` elements of `size` bytes (1, 2, 4, or 8 for doubles).
struct ValueSlot {
    cSerialRecord* owner = nullptr;
    void* member = nullptr;
    int32_t count = 0;
    int8_t size = 0;
};

struct StringSlot {
    cSerialRecord* owner = nullptr;
    std::string* member = nullptr;
};

// Scratch members registered in place of members that only old versions contain: what is read
// into them is discarded, and the current version never registers them.
extern std::string g_strRetiredField;
extern int32_t g_nRetiredField32;
extern int16_t g_nRetiredField16;

// A record declares, per data version, which of its members are in the file (RegisterFields);
// the base streams exactly those. Values come first on disk, then strings, in registration order.
// Records that hold further records add them after the base part in their Load/Save overrides,
// which call the base first. Derived classes that override Load(FILE*) or Save(FILE*) bring the
// path forms back with `using cSerialRecord::Load; using cSerialRecord::Save;`.
class cSerialRecord {
public:
    cSerialRecord() = default;
    // The copy's registries refer to the copy's own members at the same places.
    cSerialRecord(const cSerialRecord& source);
    cSerialRecord& operator=(const cSerialRecord& source);
    virtual ~cSerialRecord() = default;

    // Called with the current data version on a record that is only read (Equals, assignment).
    virtual void OnVersion(uint32_t version);
    // Registers, in file order, the members that files of `version` contain.
    virtual void RegisterFields(uint32_t version);
    // Body of the record. Give 1, or 0 for a damaged or short file (the record is then partly read).
    virtual int Load(FILE* file);
    // Gives 0 when a write failed.
    virtual int Save(FILE* file);

    // Whole-file forms: the version word, then the body. Save writes through a temporary file
    // and replaces the old file only when everything was written.
    int Load(const char* path);
    int Save(const char* path);
    // Loads the newest numbered copy "<path with extension>_NNN"; 0 when there is none.
    int LoadFromFolder(const char* path, const char* extension);

    // Zeroes every registered value and empties every registered string.
    void Clear();
    void SetDefaults() { Clear(); }
    // Copies the registered members of another record of the same type.
    void Assign(const cSerialRecord& other);
    void StripStringCR();

    const cCheckedVector<ValueSlot>& ValueSlots() const { return m_vValueSlots; }
    const cCheckedVector<StringSlot>& StringSlots() const { return m_vStringSlots; }

protected:
    void ClearFields();
    void RegisterInt8(void* member, int count = 1);
    void RegisterInt16(void* member, int count = 1);
    void RegisterInt32(void* member, int count = 1);
    void RegisterDouble(void* member, int count = 1);
    void RegisterString(std::string* member);

private:
    void RegisterValue(void* member, int count, int size);
    void CopyRegistriesFrom(const cSerialRecord& source);

    cCheckedVector<ValueSlot> m_vValueSlots;
    cCheckedVector<StringSlot> m_vStringSlots;
};

// 1 when the registered members of a and b are equal.
int Equals(cSerialRecord& a, cSerialRecord& b);

// The most elements a record vector or a value vector may claim in a file.
constexpr uint32_t kMaxRecordCount = 1u << 20;

// Record vectors: a count word, then every element's body.
template <typename Vector>
int WriteRecordVector(Vector& records, FILE* file)
{
    if (!WriteU32(file, static_cast<uint32_t>(records.size())))
        return 0;
    for (auto& record : records)
        if (!record.Save(file))
            return 0;
    return 1;
}

// Every element starts as a newly constructed default record. Elements are appended as they are
// read, so a damaged count ends at the end of the file instead of allocating what it claims.
template <typename Vector>
int ReadRecordVector(Vector& records, FILE* file)
{
    using T = typename Vector::value_type;
    uint32_t count = 0;
    records.clear();
    if (!ReadCount(file, count, 8, kMaxRecordCount))
        return 0;
    const T prototype;
    for (uint32_t i = 0; i < count; ++i) {
        records.push_back(prototype);
        if (!records.back().Load(file))
            return 0;
    }
    return 1;
}

// Optional sub-records: a flag word, then the body when the flag is 1.
template <typename T>
int WriteSharedRecord(const boost::shared_ptr<T>& holder, FILE* file)
{
    if (!holder)
        return WriteU32(file, 0);
    return WriteU32(file, 1) && holder->Save(file);
}

template <typename T>
int ReadSharedRecord(boost::shared_ptr<T>& holder, FILE* file)
{
    uint32_t present = 0;
    if (!ReadU32(file, present))
        return 0;
    if (!present) {
        holder.reset();
        return 1;
    }
    holder.reset(new T());
    return holder->Load(file);
}

// Vectors of plain values: a count word, then each element at its own width.
template <typename Vector>
int WriteValueVector(const Vector& values, FILE* file)
{
    if (!WriteU32(file, static_cast<uint32_t>(values.size())))
        return 0;
    return WriteBytes(file, values.data(), values.size() * sizeof(typename Vector::value_type));
}

template <typename Vector>
int ReadValueVector(Vector& values, FILE* file)
{
    uint32_t count = 0;
    values.clear();
    if (!ReadCount(file, count, sizeof(typename Vector::value_type), kMaxRecordCount))
        return 0;
    values.resize(count);
    return ReadBytes(file, values.data(), count * sizeof(typename Vector::value_type));
}
