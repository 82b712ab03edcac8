// cSerialRecord: base of every record stored in a data file, with versioned generic Load/Save.
#pragma once

#include "base/CheckedVector.h"
#include "base/SoleThreadSlot.h"
#include "records/DataFile.h"
#include "records/DataStream.h"
#include "records/FieldRegistry.h"
#include "records/SharedVector.h"

#include <boost/smart_ptr/make_shared.hpp>
#include <boost/smart_ptr/shared_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

class cSerialRecord;

// Asks a record type that reads every member (ReadsEveryMember below) for a record that holds
// only what its members' declarations give them, with the shared registry of its type for the
// version being read: a list read makes its elements so when their bodies claim every member.
struct cUnreadRecord {
    const cFieldRegistry* m_pFields;
};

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

// The registered slots of one record as a sequence of slots, each made on demand (Slot is
// ValueSlot or StringSlot). Valid while the record lives and registers nothing else.
template <typename Slot>
class cSlotView {
public:
    cSlotView(const cSerialRecord& record, const cFieldRegistry* fields) : m_pRecord(&record), m_pFields(fields) {}

    std::size_t size() const;
    bool empty() const { return size() == 0; }
    Slot operator[](std::size_t index) const;
    Slot front() const { return (*this)[0]; }
    Slot back() const { return (*this)[size() - 1]; }

    class const_iterator {
    public:
        const_iterator(const cSlotView* view, std::size_t index) : m_pView(view), m_nIndex(index) {}
        Slot operator*() const { return (*m_pView)[m_nIndex]; }
        const_iterator& operator++()
        {
            ++m_nIndex;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_nIndex == other.m_nIndex; }
        bool operator!=(const const_iterator& other) const { return m_nIndex != other.m_nIndex; }

    private:
        const cSlotView* m_pView;
        std::size_t m_nIndex;
    };
    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }

private:
    const cSerialRecord* m_pRecord;
    const cFieldRegistry* m_pFields;
};

// A record declares, per data version, which of its members are in the file (RegisterFields);
// the base streams exactly those. Values come first on disk, then strings, in registration order.
// Records that hold further records add them after the base part in their Load/Save overrides,
// which call the base first. Derived classes that override Load(FILE*) or Save(FILE*) bring the
// path forms back with `using cSerialRecord::Load; using cSerialRecord::Save;`.
//
// What RegisterFields registers for a version is learnt once per record type and shared by all
// its records (records/FieldRegistry.h): RegisterFields must register the same members for the
// same version every time, members of the record itself or the retired scratch members. Each
// operation below registers for its version (the file's while loading, g_nDataVersion otherwise)
// before it walks the members; a constructor need not register anything first. A copy or move
// copies only the members: the registries name members by their place in the record.
class cSerialRecord {
public:
    cSerialRecord() = default;
    explicit cSerialRecord(cUnreadRecord unread) : m_pFields(unread.m_pFields) {}
    // The copy's registries refer to the copy's own members at the same places.
    cSerialRecord(const cSerialRecord& source);
    cSerialRecord(cSerialRecord&& source) noexcept;
    cSerialRecord& operator=(const cSerialRecord& source);
    cSerialRecord& operator=(cSerialRecord&& source) noexcept;
    virtual ~cSerialRecord();

    // Called with the current data version on a record that is only read (Equals, assignment).
    virtual void OnVersion(uint32_t version);
    // Registers, in file order, the members that files of `version` contain.
    virtual void RegisterFields(uint32_t version);
    // Body of the record. Give 1, or 0 for a damaged or short file (the record is then partly read).
    virtual int Load(FILE* file);
    // Gives 0 when a write failed.
    virtual int Save(FILE* file);
    // What the base's Load reads, for a body of the current data version that the file's stream
    // holds up to its string count and that claims every value and string of `fields`, the
    // registry of this record's type for that version (ClaimsEveryField below): a list read that
    // checked so does not find the registry and the stream again for every element.
    int LoadClaimedBody(FILE* file, cDataStream& stream, const cFieldRegistry& fields);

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

    // The slots registered last (for the current version between operations).
    cSlotView<ValueSlot> ValueSlots() const { return cSlotView<ValueSlot>(*this, RegisteredFields()); }
    cSlotView<StringSlot> StringSlots() const { return cSlotView<StringSlot>(*this, RegisteredFields()); }

protected:
    void ClearFields();
    void RegisterInt8(void* member, int count = 1);
    void RegisterInt16(void* member, int count = 1);
    void RegisterInt32(void* member, int count = 1);
    void RegisterDouble(void* member, int count = 1);
    void RegisterString(std::string* member);

private:
    friend int Equals(cSerialRecord& a, cSerialRecord& b);

    // Makes the shared registry of this record's type for `version` its own and gives it.
    const cFieldRegistry& UseFields(uint32_t version);
    // UseFields for a record whose registry is for another type or version.
    const cFieldRegistry& SwitchFields(const std::type_info* type, uint32_t version);
    // The registry of the last registration, shared first when the record built it itself;
    // the current version's when the record has registered nothing yet. Never null.
    const cFieldRegistry* RegisteredFields() const;
    // The registry being built by RegisterFields called on this record.
    cFieldRegistry& BuildingFields();
    void ReleaseBuilt();
    // Out of line, so that the checks before it stay inline wherever a record goes.
    static void DeleteBuilt(const cFieldRegistry* fields);

    // Shared (never freed), or built by this record and owned by it until shared.
    mutable const cFieldRegistry* m_pFields = nullptr;
};

// 1 when the registered members of a and b are equal.
int Equals(cSerialRecord& a, cSerialRecord& b);

// Records are copied, assigned and destroyed by the hundred thousand: a record holding a shared
// registry, the common case, does so without a call.
inline cSerialRecord::cSerialRecord(const cSerialRecord& source)
    : m_pFields(source.m_pFields && source.m_pFields->IsShared() ? source.m_pFields : source.RegisteredFields())
{
}

inline cSerialRecord& cSerialRecord::operator=(const cSerialRecord& source)
{
    if (this == &source)
        return *this;
    const_cast<cSerialRecord&>(source).OnVersion(g_nDataVersion);
    const cFieldRegistry* fields =
        source.m_pFields && source.m_pFields->IsShared() ? source.m_pFields : source.RegisteredFields();
    if (fields == m_pFields)
        return *this;
    if (m_pFields && !m_pFields->IsShared())
        DeleteBuilt(m_pFields);
    m_pFields = fields;
    return *this;
}

inline cSerialRecord::~cSerialRecord()
{
    if (m_pFields && !m_pFields->IsShared())
        DeleteBuilt(m_pFields);
}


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

// One list being read on this thread, and the lists read inside its elements. The outermost read
// makes the default record of each element type once and every read inside it copies that one;
// the defaults go when the outermost read ends. A list read inside another list's element belongs
// to a record that no one looks at until it is read, so such a read reuses the elements the list
// already holds (their strings and lists keep their storage) instead of making new ones. A loader
// that reads many records outside a list may open one around them for the same savings.
class cListReading {
public:
    // Every list read makes one: kept here, without a call.
    cListReading() : m_bHolds(false), m_pReads(&FindReads(m_bHolds)), m_bNested(m_pReads->m_nDepth++ > 0) {}
    ~cListReading()
    {
        if (--m_pReads->m_nDepth != 0)
            return;
        ForgetDefaults();
        if (m_bHolds)
            s_SoleThread.Release();
    }
    cListReading(const cListReading&) = delete;
    cListReading& operator=(const cListReading&) = delete;

    // Inside another cListReading of this thread.
    bool Nested() const { return m_bNested; }
    // Whether this thread's reads lie in the plain global: then the state a record read keeps per
    // thread may lie in plain globals too, as long as it is only used inside a list read (a later
    // holder finds it as this one left it).
    static bool SoleThread() { return s_SoleThread.Mine(); }
    // How deep the flows of item commands being read nest on this thread.
    static int& FlowNesting() { return (s_SoleThread.Mine() ? s_SoleReads : ThisThread()).m_nFlowNesting; }
    // A newly constructed T, made on the first call for T within the outermost read. With
    // `valueOnly`, also the members a T of the open file's version holds when they are values
    // only (no strings), else null; found once per type and version within the outermost read.
    // With `fileFields`, also the registry of T for the open file's version, or null while T has
    // none yet; found once per type and version within the outermost read.
    template <typename T>
    const T& DefaultRecord(const cFieldRegistry** valueOnly = nullptr, const cFieldRegistry** fileFields = nullptr)
    {
        // Every type gets its place in the table of this thread's reads once per process.
        static const std::size_t place = NewPlace();
        Default& made = Made(place);
        if (!made.m_pRecord)
            made.m_pRecord = std::make_shared<T>();
        if (valueOnly || fileFields) {
            if (!made.m_bFound || made.m_nVersion != g_nFileVersion)
                FindValueOnly(made, typeid(T));
            if (valueOnly)
                *valueOnly = made.m_pValueOnly;
            if (fileFields)
                *fileFields = made.m_pFields;
        }
        return *static_cast<const T*>(made.m_pRecord.get());
    }

private:
    struct Default {
        std::shared_ptr<void> m_pRecord;
        const cFieldRegistry* m_pFields = nullptr;     // valid when m_bFound, for m_nVersion
        const cFieldRegistry* m_pValueOnly = nullptr;  // the same when it holds values only
        uint32_t m_nVersion = 0;
        bool m_bFound = false;
    };
    // The list reads open on a thread and the default records their outermost one made, by place.
    struct Reads {
        int m_nDepth = 0;
        std::vector<Default> m_vDefaults;
        int m_nFlowNesting = 0;
    };
    static Reads& ThisThread()
    {
        thread_local Reads reads;
        return reads;
    }
    // The reads of the thread holding the slot, which an outermost read claims when no thread
    // holds it, lie in a plain global (base/SoleThreadSlot.h); those of other threads in their own.
    static Reads& FindReads(bool& claimed)
    {
        if (s_SoleThread.Mine())
            return s_SoleReads;
        claimed = s_SoleThread.Claim();
        if (!claimed)
            return ThisThread();
        // A command whose read began outside any list read counted its nesting here.
        s_SoleReads.m_nFlowNesting = ThisThread().m_nFlowNesting;
        return s_SoleReads;
    }
    static cSoleThreadSlot s_SoleThread;
    static Reads s_SoleReads;
    static std::size_t NewPlace();
    // At the end of the outermost read: the defaults it made go.
    void ForgetDefaults();
    // The entry of a type by its place, empty until DefaultRecord fills it within the outermost read.
    Default& Made(std::size_t place)
    {
        std::vector<Default>& defaults = m_pReads->m_vDefaults;
        return place < defaults.size() ? defaults[place] : MadeNew(place);
    }
    Default& MadeNew(std::size_t place);
    static void FindValueOnly(Default& made, const std::type_info& type);

    bool m_bHolds;    // this outermost read claimed the slot
    Reads* m_pReads;  // this thread's
    bool m_bNested;
};

// The class that declares the Load(FILE*) a record of type T runs.
template <typename Class>
Class LoadingClassOf(int (Class::*)(FILE*));
template <typename T>
constexpr bool kLoadsOnlyRegisteredFields = std::is_same<decltype(LoadingClassOf(&T::Load)), cSerialRecord>::value;

// A record type whose every member the current version's registry names, or its own Load reads
// after the registered part, says so with `static constexpr bool kReadsEveryMember = true;` and
// has a constructor from cUnreadRecord. A current-version body of such a record that claims every
// registered value and string leaves nothing of what the record held before: a list read then
// fills its elements without first making them default records, neither the ones it reuses nor
// the ones it adds.
template <typename T, typename = void>
struct ReadsEveryMember : std::false_type {};
template <typename T>
struct ReadsEveryMember<T, std::void_t<decltype(T::kReadsEveryMember)>> : std::bool_constant<T::kReadsEveryMember> {};

// A type that reads every member and loads more than its registered members has its Load read
// the registered part (cSerialRecord::Load) and then call `int LoadAfterFields(FILE*)`, which
// reads the rest: a list read that takes the registered part itself calls it too.
template <typename T, typename = void>
struct HasLoadAfterFields : std::false_type {};
template <typename T>
struct HasLoadAfterFields<T, std::void_t<decltype(std::declval<T&>().LoadAfterFields(static_cast<FILE*>(nullptr)))>>
    : std::true_type {};

// The body of `record` as its Load reads it, for a body ClaimsEveryField found whole.
template <typename T>
int LoadClaimedRecord(T& record, FILE* file, cDataStream& stream, const cFieldRegistry& fields)
{
    static_assert(kLoadsOnlyRegisteredFields<T> || HasLoadAfterFields<T>::value,
                  "a type that reads every member and loads more reads the rest in LoadAfterFields");
    if (!record.LoadClaimedBody(file, stream, fields))
        return 0;
    if constexpr (HasLoadAfterFields<T>::value)
        return record.LoadAfterFields(file);
    else
        return 1;
}

// True when the body at the stream's position is in its buffer and claims every value and string
// of `fields`. Reads nothing.
[[gnu::always_inline]] inline bool ClaimsEveryField(cDataStream& stream, const cFieldRegistry& fields)
{
    const std::size_t valueBytes = fields.AllValueBytes();
    const char* body = static_cast<const char*>(stream.Peek(2 * sizeof(uint32_t) + valueBytes));
    uint32_t valueCount = 0;
    uint32_t stringCount = 0;
    if (!body)
        return false;
    std::memcpy(&valueCount, body, sizeof valueCount);
    std::memcpy(&stringCount, body + sizeof valueCount + valueBytes, sizeof stringCount);
    return valueCount == fields.ValueCount() && stringCount == fields.StringCount();
}
// How a list of records whose members are all values, in one run side by side, reads from the
// buffer: the shared registry of the type for the open file's version, found again only when that
// version changes (shared registries are never freed). One per type and thread.
struct cValueOnlyPlan {
    const cFieldRegistry* m_pFields = nullptr;
    uint32_t m_nVersion = 0;
    bool m_bUsable = false;       // the type's registry is known, values only, one run in the record
    uint32_t m_nValueCount = 0;
    std::size_t m_nBodyBytes = 0;  // value count, values, string count
    std::ptrdiff_t m_nPlace = 0;   // of the run, from the record's cSerialRecord part
    std::size_t m_nRunBytes = 0;

    const cValueOnlyPlan& For(const std::type_info& type)
    {
        if (!m_pFields || m_nVersion != g_nFileVersion)
            Find(type);
        return *this;
    }
    void Find(const std::type_info& type);
};

// A list of value-only records that read every member, its count word included, read straight
// from the buffer when the whole list is there and each body claims exactly the type's values and
// no string; false, having read nothing, otherwise.
template <typename Vector>
bool ReadValueOnlyList(Vector& records, cDataStream& stream)
{
    using T = typename Vector::value_type;
    if (g_nFileVersion != g_nDataVersion || stream.Buffered() < sizeof(uint32_t))
        return false;
    const char* at = stream.Here();
    uint32_t count = 0;
    std::memcpy(&count, at, sizeof count);
    if (count == 0) {
        records.clear();
        stream.Skip(sizeof count);
        return true;
    }
    thread_local cValueOnlyPlan cache;
    static cValueOnlyPlan soleCache;
    const cValueOnlyPlan& plan = (cListReading::SoleThread() ? soleCache : cache).For(typeid(T));
    const char* bodies = at + sizeof count;
    if (!plan.m_bUsable || count > kMaxRecordCount ||
        static_cast<uint64_t>(count) * plan.m_nBodyBytes > stream.Buffered() - sizeof count)
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        const char* body = bodies + i * plan.m_nBodyBytes;
        uint32_t valueCount = 0;
        uint32_t stringCount = 0;
        std::memcpy(&valueCount, body, sizeof valueCount);
        std::memcpy(&stringCount, body + plan.m_nBodyBytes - sizeof stringCount, sizeof stringCount);
        if (valueCount != plan.m_nValueCount || stringCount != 0)
            return false;
    }
    if (records.size() > count)
        records.erase(records.begin() + count, records.end());
    records.reserve(count);
    while (records.size() < count)
        records.emplace_back(cUnreadRecord{plan.m_pFields});
    for (uint32_t i = 0; i < count; ++i) {
        char* record = reinterpret_cast<char*>(static_cast<cSerialRecord*>(&records[i]));
        PutRaw(record + plan.m_nPlace, bodies + i * plan.m_nBodyBytes + sizeof(uint32_t), plan.m_nRunBytes);
    }
    stream.Skip(sizeof count + count * plan.m_nBodyBytes);
    return true;
}

// Reads the body of a record whose members are all values (`fields`, with no strings) when the
// whole body is in the file's buffer and claims exactly those values: what the record's own Load
// would read, without its per-record steps. Gives false, having read nothing, for any other body
// (then the record's Load reads it, and refuses it when it is damaged).
bool ReadValueOnlyBody(cDataStream* stream, cSerialRecord& record, const cFieldRegistry& fields);

// ReadCount (records/DataFile.h) through the file's stream when it has one.
[[gnu::always_inline]] inline int ReadCount(cDataStream* stream, FILE* file, uint32_t& count, uint32_t minBytes,
                                            uint32_t maxCount)
{
    if (!stream)
        return ReadCount(file, count, minBytes, maxCount);
    if (!stream->Read(&count, sizeof count) || count > maxCount)
        return 0;
    return static_cast<uint64_t>(count) * minBytes <= stream->BytesLeft();
}

// A copy of the default record, or an unread one holding `unread` for a type that reads every member.
template <typename Vector, typename T>
void AppendRecord(Vector& records, const T& prototype, const cFieldRegistry* unread)
{
    if constexpr (ReadsEveryMember<T>::value) {
        static_assert(std::is_constructible<T, cUnreadRecord>::value,
                      "a type that reads every member makes unread records");
        if (unread) {
            records.emplace_back(cUnreadRecord{unread});
            return;
        }
    }
    records.push_back(prototype);
}

// Every element starts as a newly constructed default record, or unread (see ReadsEveryMember).
// Elements are appended as they are read, so a damaged count ends at the end of the file instead
// of allocating what it claims; a read that fails at an element leaves the elements before it and
// that one, partly read (an element of a type that reads every member may then keep some of what
// it held, or hold nothing where it was not read).
// Most lists of a stage's records are empty: a count of 0 at the stream's position is passed,
// with nothing else looked up. False, having read nothing, for any other count.
[[gnu::always_inline]] inline bool TakeEmptyCount(cDataStream* stream)
{
    uint32_t count = 1;
    if (!stream || stream->Buffered() < sizeof count)
        return false;
    std::memcpy(&count, stream->Here(), sizeof count);
    if (count != 0)
        return false;
    stream->Skip(sizeof count);
    return true;
}

template <typename Vector>
int ReadRecordVector(Vector& records, FILE* file)
{
    using T = typename Vector::value_type;
    cDataStream* stream = ReadingStreamOf(file);
    if (TakeEmptyCount(stream)) {
        records.clear();
        return 1;
    }
    if constexpr (ReadsEveryMember<T>::value && kLoadsOnlyRegisteredFields<T>)
        if (stream && ReadValueOnlyList(records, *stream))
            return 1;
    uint32_t count = 0;
    if (!ReadCount(stream, file, count, 8, kMaxRecordCount)) {
        records.clear();
        return 0;
    }
    if (count == 0) {
        records.clear();
        return 1;
    }
    // Only a list with elements takes part in the reading: most lists of a stage's cells are empty.
    cListReading reading;
    if (!reading.Nested())
        records.clear();
    if (records.size() > count)
        records.erase(records.begin() + count, records.end());
    const std::size_t reused = records.size();
    // The count is checked against the bytes left: room for that many is room the file can fill.
    records.reserve(count);
    // A record whose Load reads only its registered values, all of them values, takes them from
    // the buffer in one step.
    const cFieldRegistry* valueOnly = nullptr;
    // An element of a type that reads every member starts from nothing when its body is whole.
    const cFieldRegistry* whole = nullptr;
    const bool fillsWhole = ReadsEveryMember<T>::value && stream && g_nFileVersion == g_nDataVersion;
    const T& prototype = reading.DefaultRecord<T>(kLoadsOnlyRegisteredFields<T> && stream ? &valueOnly : nullptr,
                                                  fillsWhole ? &whole : nullptr);
    for (uint32_t i = 0; i < count; ++i) {
        const cFieldRegistry* unread = whole && ClaimsEveryField(*stream, *whole) ? whole : nullptr;
        if (i >= reused)
            AppendRecord(records, prototype, unread);
        else if (!unread)
            records[i] = prototype;
        if constexpr (ReadsEveryMember<T>::value) {
            if (unread) {
                if (!LoadClaimedRecord(records[i], file, *stream, *unread)) {
                    records.erase(records.begin() + i + 1, records.end());
                    return 0;
                }
                continue;
            }
        }
        if (valueOnly && ReadValueOnlyBody(stream, records[i], *valueOnly))
            continue;
        if (!records[i].Load(file)) {
            records.erase(records.begin() + i + 1, records.end());
            return 0;
        }
    }
    return 1;
}

// Shared record lists (records/SharedVector.h) in the same form. Saving may change the records
// (their Save validates them), so it unshares them; reading fills a list of its own and leaves
// an empty list holding nothing. A list that alone holds its elements is read in place, so that
// a read inside another list's read reuses them as it reuses the elements of a plain list.
template <typename T>
int WriteRecordVector(cSharedVector<T>& records, FILE* file)
{
    if (records.empty())
        return WriteU32(file, 0);
    return WriteRecordVector(records.Edit(), file);
}

template <typename T>
int ReadRecordVector(cSharedVector<T>& records, FILE* file)
{
    if (TakeEmptyCount(ReadingStreamOf(file))) {
        records.clear();
        return 1;
    }
    if (cCheckedVector<T>* own = records.Sole()) {
        const int done = ReadRecordVector(*own, file);
        if (own->empty())
            records.clear();
        return done;
    }
    cCheckedVector<T> read;
    const int done = ReadRecordVector(read, file);
    records.Adopt(std::move(read));
    return done;
}

// Optional sub-records: a flag word, then the body when the flag is 1.
template <typename T>
int WriteSharedRecord(const boost::shared_ptr<T>& holder, FILE* file)
{
    if (!holder)
        return WriteU32(file, 0);
    return WriteU32(file, 1) && holder->Save(file);
}

// `make` gives the record to read the body into.
template <typename T, typename Make>
int ReadSharedRecord(boost::shared_ptr<T>& holder, FILE* file, Make make)
{
    uint32_t present = 0;
    if (!ReadU32(file, present))
        return 0;
    if (!present) {
        holder.reset();
        return 1;
    }
    holder = make();
    return holder->Load(file);
}

template <typename T>
int ReadSharedRecord(boost::shared_ptr<T>& holder, FILE* file)
{
    // The record and its count share one block: a stage holds one per command that moves or shoots.
    return ReadSharedRecord(holder, file, [] { return boost::make_shared<T>(); });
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
    using V = typename Vector::value_type;
    uint32_t count = 0;
    // A vector whose count and values lie in the stream's buffer is taken from it in one step
    // (bytes the buffer holds are bytes of the file, so the count needs no other check).
    if (cDataStream* stream = ReadingStreamOf(file)) {
        const std::size_t buffered = stream->Buffered();
        if (buffered >= sizeof count) {
            std::memcpy(&count, stream->Here(), sizeof count);
            const uint64_t bytes = static_cast<uint64_t>(count) * sizeof(V);
            if (count <= kMaxRecordCount && bytes <= buffered - sizeof count) {
                values.resize(count);
                PutRaw(reinterpret_cast<char*>(values.data()), stream->Here() + sizeof count, bytes);
                stream->Skip(sizeof count + bytes);
                return 1;
            }
        }
    }
    values.clear();
    if (!ReadCount(file, count, sizeof(typename Vector::value_type), kMaxRecordCount))
        return 0;
    values.resize(count);
    return ReadBytes(file, values.data(), count * sizeof(typename Vector::value_type));
}
