// cSerialRecord: registries of members and the generic record body.
#include "records/SerialRecord.h"

#include "base/StringUtil.h"
#include "common/Paths.h"
#include "records/DataStream.h"
#include "records/FieldRegistry.h"
#include "records/PlayerFile.h"
#include "records/SafeSave.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

std::string g_strRetiredField;
int32_t g_nRetiredField32 = 0;
int16_t g_nRetiredField16 = 0;

namespace {

// Longest string a file may claim; far above anything an edit box produces.
constexpr uint32_t kMaxStringBytes = 1u << 24;

// The reads of one record body: through the file's stream, found once for the whole body, or
// through the C library for a file opened elsewhere.
class cBodyReader {
public:
    explicit cBodyReader(FILE* file) : m_pFile(file), m_pStream(ReadingStreamOf(file)) {}

    int U32(uint32_t& value) { return m_pStream ? m_pStream->Read(&value, sizeof value) : ReadU32(m_pFile, value); }
    int Bytes(void* to, std::size_t size) { return m_pStream ? m_pStream->Read(to, size) : ReadBytes(m_pFile, to, size); }
    // As TakeBytes (records/DataFile.h).
    const void* Take(std::size_t size) { return m_pStream ? m_pStream->Take(size) : nullptr; }
    uint64_t Left() const { return m_pStream ? m_pStream->BytesLeft() : BytesLeft(m_pFile); }
    // The file's stream, or null for a file opened elsewhere.
    cDataStream* Stream() const { return m_pStream; }

private:
    FILE* m_pFile;
    cDataStream* m_pStream;
};

// Characters before the first NUL of the `length` bytes at `chars`, or `length` without one. Most
// strings are short: up to 16 bytes, when the buffer holds 16 from `chars` (up to `end`), are
// searched a word at a time without a call (the bytes of a word are in file order, lowest first).
std::size_t CharsBeforeNul(const char* chars, std::size_t length, const char* end)
{
    if (length > 16 || end - chars < 16) {
        const void* nul = std::memchr(chars, 0, length);
        return nul ? static_cast<std::size_t>(static_cast<const char*>(nul) - chars) : length;
    }
    uint64_t words[2];
    std::memcpy(words, chars, sizeof words);
    for (std::size_t i = 0; i < 2; ++i) {
        // The lowest byte of a word that is 0 sets its top bit here, and no lower byte sets one.
        const uint64_t zeros = (words[i] - 0x0101010101010101ull) & ~words[i] & 0x8080808080808080ull;
        if (zeros)
            return std::min<std::size_t>(i * 8 + static_cast<std::size_t>(__builtin_ctzll(zeros)) / 8, length);
    }
    return length;
}

// The string up to its first NUL, read from `length` bytes (a length word of L > 1).
int ReadStringBytes(cBodyReader& in, std::string& text, uint32_t length)
{
    // Bytes the buffer gives are bytes of the file: only a string beyond the buffer is checked
    // against what is left.
    if (const void* bytes = in.Take(length)) {
        const char* chars = static_cast<const char*>(bytes);
        // Cleared and appended: the bytes go straight into the string's own storage when it has room.
        text.clear();
        text.append(chars, CharsBeforeNul(chars, length, chars + length));
        return 1;
    }
    if (length > in.Left())
        return 0;
    std::vector<char> buffer(length + 1, '\0');
    if (!in.Bytes(buffer.data(), length))
        return 0;
    text.assign(buffer.data());
    return 1;
}

int ReadString(cBodyReader& in, std::string& text)
{
    uint32_t length = 0;
    if (!in.U32(length) || length == 0 || length > kMaxStringBytes)
        return 0;
    if (length == 1) {
        text.clear();
        return 1;
    }
    return ReadStringBytes(in, text, length);
}

// The first of `count` strings that lie whole in the stream's buffer, read as ReadString reads
// them, without a call per string; `read` tells how many. Gives 0 at a damaged length word.
// Inside each body read that uses it: it runs once for every record a file holds.
[[gnu::always_inline]] inline int ReadBufferedStrings(cDataStream& stream, const cSerialRecord& record,
                                                      const cFieldRegistry::String* strings, uint32_t count,
                                                      uint32_t& read)
{
    const char* const start = stream.Here();
    const char* const end = start + stream.Buffered();
    const char* at = start;
    read = 0;
    for (; read < count && end - at >= static_cast<std::ptrdiff_t>(sizeof(uint32_t)); ++read) {
        uint32_t length = 0;
        std::memcpy(&length, at, sizeof length);
        if (length == 0 || length > kMaxStringBytes)
            return 0;
        std::string& text = *strings[read].In(record);
        if (length == 1) {
            text.clear();
            at += sizeof length;
            continue;
        }
        if (static_cast<std::size_t>(end - at) - sizeof length < length)
            break;
        const char* chars = at + sizeof length;
        text.clear();
        text.append(chars, CharsBeforeNul(chars, length, end));
        at = chars + length;
    }
    stream.Skip(static_cast<std::size_t>(at - start));
    return 1;
}

// Bytes of a string in a file: the length word, then the characters and their NUL unless empty.
std::size_t StringBytes(const std::string& text)
{
    return sizeof(uint32_t) + (text.empty() ? 0 : text.size() + 1);
}

int WriteString(FILE* file, std::string& text)
{
    StrFixLength(text);
    const uint32_t length = static_cast<uint32_t>(text.size()) + 1;
    if (void* room = PutBytes(file, sizeof length + (length == 1 ? 0 : length))) {
        std::memcpy(room, &length, sizeof length);
        if (length != 1)
            std::memcpy(static_cast<char*>(room) + sizeof length, text.c_str(), length);
        return 1;
    }
    if (!WriteU32(file, length))
        return 0;
    return length == 1 || WriteBytes(file, text.c_str(), length);
}

bool ValuesEqual(const void* a, const void* b, const cFieldRegistry::Value& slot)
{
    for (int32_t i = 0; i < slot.m_nCount; ++i) {
        switch (slot.m_cSize) {
        case 1:
            if (static_cast<const int8_t*>(a)[i] != static_cast<const int8_t*>(b)[i])
                return false;
            break;
        case 2:
            if (static_cast<const int16_t*>(a)[i] != static_cast<const int16_t*>(b)[i])
                return false;
            break;
        case 4:
            if (static_cast<const int32_t*>(a)[i] != static_cast<const int32_t*>(b)[i])
                return false;
            break;
        default:
            if (!(static_cast<const double*>(a)[i] == static_cast<const double*>(b)[i]))
                return false;
            break;
        }
    }
    return true;
}

// The strings [from, count) of a body one by one; then every string loses its carriage returns
// when the project strips them.
int ReadLastStrings(cBodyReader& in, cSerialRecord& record, const cFieldRegistry& fields, uint32_t from, uint32_t count)
{
    const cFieldRegistry::String* strings = fields.Strings().data();
    for (uint32_t i = from; i < count; ++i)
        if (!ReadString(in, *strings[i].In(record)))
            return 0;
    if (g_bStripCR)
        for (uint32_t i = 0; i < fields.StringCount(); ++i)
            StripCR(*strings[i].In(record));
    return 1;
}

// A body claiming more slots than its type has: damage in the project's data closes the program,
// in a player's file it only refuses the file (its reader reports that).
void ReportExtraSlots(std::size_t registered, int slotSize)
{
    if (IsReadingPlayerFile())
        return;
    ReportBadIndex('V', static_cast<int>(registered), static_cast<int>(registered), slotSize);
}

// Slot i of another record's registry as a checked access gives it: a bad index is reported and
// gives slot 0, or null when there is none.
template <typename Slot, typename Public>
const Slot* CheckedSlot(const std::vector<Slot>& slots, std::size_t index)
{
    if (index < slots.size())
        return &slots[index];
    ReportBadIndex('V', static_cast<int>(index), static_cast<int>(slots.size()), static_cast<int>(sizeof(Public)));
    return slots.empty() ? nullptr : &slots.front();
}

// The record's values, the string count behind them included, when the buffer holds them and
// the record claims every value its registry has: then they can be taken in one step. Null, with
// nothing read, otherwise.
const char* PeekWholeValues(cDataStream& stream, const cFieldRegistry& fields)
{
    const char* body = static_cast<const char*>(stream.Peek(2 * sizeof(uint32_t) + fields.AllValueBytes()));
    uint32_t valueCount = 0;
    if (!body)
        return nullptr;
    std::memcpy(&valueCount, body, sizeof valueCount);
    return valueCount == fields.ValueCount() ? body : nullptr;
}

// One run of a record's values: the widths runs have, up to 16 bytes, each as a move of fixed
// width chosen in one jump, instead of PutRaw's tests one after the other.
[[gnu::always_inline]] inline void PutRun(char* to, const char* from, std::size_t bytes)
{
    switch (bytes) {
    case 1: *to = *from; return;
    case 2: std::memcpy(to, from, 2); return;
    case 3: std::memcpy(to, from, 3); return;
    case 4: std::memcpy(to, from, 4); return;
    case 5: std::memcpy(to, from, 5); return;
    case 6: std::memcpy(to, from, 6); return;
    case 7: std::memcpy(to, from, 7); return;
    case 8: std::memcpy(to, from, 8); return;
    case 9: std::memcpy(to, from, 9); return;
    case 10: std::memcpy(to, from, 10); return;
    case 11: std::memcpy(to, from, 11); return;
    case 12: std::memcpy(to, from, 12); return;
    case 13: std::memcpy(to, from, 13); return;
    case 14: std::memcpy(to, from, 14); return;
    case 15: std::memcpy(to, from, 15); return;
    case 16: std::memcpy(to, from, 16); return;
    default: PutRaw(to, from, bytes); return;
    }
}

// Every value of the record from `from`, in file order.
inline void PutRuns(const cSerialRecord& record, const cFieldRegistry& fields, const char* from)
{
    if (fields.RunsInRecord()) {
        char* const base = reinterpret_cast<char*>(const_cast<cSerialRecord*>(&record));
        for (const auto& run : fields.Runs()) {
            PutRun(base + run.m_nPlace, from, run.m_nBytes);
            from += run.m_nBytes;
        }
        return;
    }
    for (const auto& run : fields.Runs()) {
        PutRaw(static_cast<char*>(run.In(record)), from, run.m_nBytes);
        from += run.m_nBytes;
    }
}

// The value slots [0, count) from the file into the record: in one step when the stream has
// them in its buffer, else slot by slot (a short file then leaves the slots before it read).
int ReadValues(cBodyReader& in, const cSerialRecord& record, const cFieldRegistry& fields, uint32_t count)
{
    const auto& values = fields.Values();
    if (const void* bytes = in.Take(fields.ValueBytes(count))) {
        const char* from = static_cast<const char*>(bytes);
        if (count == values.size()) {
            PutRuns(record, fields, from);
            return 1;
        }
        for (uint32_t i = 0; i < count; ++i) {
            const std::size_t size = values[i].Bytes();
            PutRaw(static_cast<char*>(values[i].In(record)), from, size);
            from += size;
        }
        return 1;
    }
    for (uint32_t i = 0; i < count; ++i)
        if (!in.Bytes(values[i].In(record), values[i].Bytes()))
            return 0;
    return 1;
}

// The value count, the values and the string count, into `to`; gives the byte after them.
char* PutValues(char* to, const cSerialRecord& record, const cFieldRegistry& fields)
{
    const uint32_t count = static_cast<uint32_t>(fields.Values().size());
    const uint32_t strings = static_cast<uint32_t>(fields.Strings().size());
    std::memcpy(to, &count, sizeof count);
    to += sizeof count;
    for (const auto& run : fields.Runs())
        to = PutRaw(to, run.In(record), run.m_nBytes);
    std::memcpy(to, &strings, sizeof strings);
    return to + sizeof strings;
}

// The whole body in one room of the file's buffer, its strings already cut at their NUL; false
// when the buffer has no such room (then nothing is written).
bool PutBody(FILE* file, const cSerialRecord& record, const cFieldRegistry& fields, std::size_t stringBytes)
{
    const std::size_t valueBytes = fields.ValueBytes(fields.Values().size());
    char* to = static_cast<char*>(PutBytes(file, 2 * sizeof(uint32_t) + valueBytes + stringBytes));
    if (!to)
        return false;
    to = PutValues(to, record, fields);
    for (const auto& slot : fields.Strings()) {
        const std::string& text = *slot.In(record);
        const uint32_t length = static_cast<uint32_t>(text.size()) + 1;
        std::memcpy(to, &length, sizeof length);
        to += sizeof length;
        if (length != 1)
            to = PutRaw(to, text.c_str(), length);
    }
    return true;
}

int WriteValues(FILE* file, const cSerialRecord& record, const cFieldRegistry& fields)
{
    const auto& values = fields.Values();
    if (!WriteU32(file, static_cast<uint32_t>(values.size())))
        return 0;
    for (const auto& slot : values)
        if (!WriteBytes(file, slot.In(record), slot.Bytes()))
            return 0;
    return WriteU32(file, static_cast<uint32_t>(fields.Strings().size()));
}

} // namespace

cSoleThreadSlot cListReading::s_SoleThread;
cListReading::Reads cListReading::s_SoleReads;

void cListReading::ForgetDefaults()
{
    for (Default& made : m_pReads->m_vDefaults)
        if (made.m_pRecord || made.m_bFound)
            made = Default{};
}

std::size_t cListReading::NewPlace()
{
    static std::atomic<std::size_t> places{0};
    return places++;
}

cListReading::Default& cListReading::MadeNew(std::size_t place)
{
    m_pReads->m_vDefaults.resize(place + 1);
    return m_pReads->m_vDefaults[place];
}

// A type's registry is learnt by the first record of the type that loads; until then the type
// has none to give and its records load one by one.
void cListReading::FindValueOnly(Default& made, const std::type_info& type)
{
    const cFieldRegistry* fields = FindSharedFields(type, g_nFileVersion);
    made.m_bFound = fields != nullptr;
    made.m_nVersion = g_nFileVersion;
    made.m_pFields = fields;
    made.m_pValueOnly = fields && fields->Strings().empty() ? fields : nullptr;
}

bool ReadValueOnlyBody(cDataStream* stream, cSerialRecord& record, const cFieldRegistry& fields)
{
    const char* body = PeekWholeValues(*stream, fields);
    const std::size_t valueBytes = fields.AllValueBytes();
    uint32_t stringCount = 0;
    if (!body)
        return false;
    std::memcpy(&stringCount, body + sizeof(uint32_t) + valueBytes, sizeof stringCount);
    if (stringCount != 0)
        return false;
    PutRuns(record, fields, body + sizeof(uint32_t));
    stream->Skip(2 * sizeof(uint32_t) + valueBytes);
    return true;
}

void cValueOnlyPlan::Find(const std::type_info& type)
{
    m_pFields = FindSharedFields(type, g_nFileVersion);
    m_nVersion = g_nFileVersion;
    m_bUsable = m_pFields && m_pFields->Strings().empty() && m_pFields->Runs().size() == 1 &&
                !m_pFields->Runs().front().m_pFixed;
    if (!m_bUsable)
        return;
    m_nValueCount = m_pFields->ValueCount();
    m_nBodyBytes = 2 * sizeof(uint32_t) + m_pFields->AllValueBytes();
    m_nPlace = m_pFields->Runs().front().m_nPlace;
    m_nRunBytes = m_pFields->Runs().front().m_nBytes;
}

template <typename Slot>
std::size_t cSlotView<Slot>::size() const
{
    if (!m_pFields)
        return 0;
    if constexpr (std::is_same<Slot, ValueSlot>::value)
        return m_pFields->Values().size();
    else
        return m_pFields->Strings().size();
}

template <typename Slot>
Slot cSlotView<Slot>::operator[](std::size_t index) const
{
    auto* owner = const_cast<cSerialRecord*>(m_pRecord);
    if constexpr (std::is_same<Slot, ValueSlot>::value) {
        const cFieldRegistry::Value& slot = m_pFields->Values()[index];
        return ValueSlot{owner, slot.In(*m_pRecord), slot.m_nCount, slot.m_cSize};
    } else {
        return StringSlot{owner, m_pFields->Strings()[index].In(*m_pRecord)};
    }
}

template class cSlotView<ValueSlot>;
template class cSlotView<StringSlot>;

void cSerialRecord::DeleteBuilt(const cFieldRegistry* fields) { delete fields; }

inline void cSerialRecord::ReleaseBuilt()
{
    if (m_pFields && !m_pFields->IsShared())
        DeleteBuilt(m_pFields);
    m_pFields = nullptr;
}

inline const cFieldRegistry& cSerialRecord::UseFields(uint32_t version)
{
    const std::type_info* type = &typeid(*this);
    if (m_pFields && m_pFields->IsFor(type, version))
        return *m_pFields;
    return SwitchFields(type, version);
}

// A registry the source is still building moves with it; a shared one is only pointed at.
cSerialRecord::cSerialRecord(cSerialRecord&& source) noexcept : m_pFields(source.m_pFields)
{
    if (m_pFields && !m_pFields->IsShared())
        source.m_pFields = nullptr;
}

cSerialRecord& cSerialRecord::operator=(cSerialRecord&& source) noexcept
{
    if (this == &source)
        return *this;
    source.OnVersion(g_nDataVersion);
    ReleaseBuilt();
    m_pFields = source.m_pFields;
    if (m_pFields && !m_pFields->IsShared())
        source.m_pFields = nullptr;
    return *this;
}

const cFieldRegistry* cSerialRecord::RegisteredFields() const
{
    if (m_pFields && m_pFields->IsShared())
        return m_pFields;
    if (!m_pFields)
        return &const_cast<cSerialRecord*>(this)->UseFields(g_nDataVersion);
    if (!m_pFields->IsShared())
        m_pFields = ShareUnversionedFields(const_cast<cFieldRegistry*>(m_pFields), typeid(*this));
    return m_pFields;
}

const cFieldRegistry& cSerialRecord::SwitchFields(const std::type_info* type, uint32_t version)
{
    if (m_pFields && m_pFields->IsShared()) {
        const cFieldRegistry* sibling = m_pFields->Sibling();
        if (sibling && sibling->IsFor(type, version)) {
            m_pFields = sibling;
            return *sibling;
        }
    }
    const cFieldRegistry* previous = m_pFields && m_pFields->IsShared() ? m_pFields : nullptr;
    const cFieldRegistry* shared = FindSharedFields(*type, version);
    if (!shared) {
        // Learn the layout from this record; RegisterFields builds it in BuildingFields.
        RegisterFields(version);
        shared = ShareFields(&BuildingFields(), *type, version);
        m_pFields = nullptr;
    }
    ReleaseBuilt();
    m_pFields = shared;
    if (previous)
        previous->SetSibling(shared);
    return *shared;
}

cFieldRegistry& cSerialRecord::BuildingFields()
{
    if (!m_pFields || m_pFields->IsShared())
        m_pFields = m_pFields ? new cFieldRegistry(*m_pFields) : new cFieldRegistry();
    return *const_cast<cFieldRegistry*>(m_pFields);
}

void cSerialRecord::OnVersion(uint32_t) {}

void cSerialRecord::RegisterFields(uint32_t) { ClearFields(); }

void cSerialRecord::ClearFields()
{
    if (m_pFields && !m_pFields->IsShared())
        const_cast<cFieldRegistry*>(m_pFields)->Reset();
    else
        m_pFields = new cFieldRegistry();
}

void cSerialRecord::RegisterInt8(void* member, int count) { BuildingFields().AddValue(*this, member, count, 1); }
void cSerialRecord::RegisterInt16(void* member, int count) { BuildingFields().AddValue(*this, member, count, 2); }
void cSerialRecord::RegisterInt32(void* member, int count) { BuildingFields().AddValue(*this, member, count, 4); }
void cSerialRecord::RegisterDouble(void* member, int count) { BuildingFields().AddValue(*this, member, count, 8); }
void cSerialRecord::RegisterString(std::string* member) { BuildingFields().AddString(*this, member); }

int cSerialRecord::Load(FILE* file)
{
    const cFieldRegistry& fields = UseFields(g_nFileVersion);
    struct CurrentVersionAgain {
        cSerialRecord& m_Record;
        ~CurrentVersionAgain()
        {
            if (g_nDataVersion != g_nFileVersion)
                m_Record.UseFields(g_nDataVersion);
        }
    } again{*this};

    cBodyReader in(file);
    uint32_t stringCount = 0;
    uint32_t stringsRead = 0;
    const cFieldRegistry::String* strings = fields.Strings().data();
    if (const char* body = in.Stream() ? PeekWholeValues(*in.Stream(), fields) : nullptr) {
        const std::size_t valueBytes = fields.AllValueBytes();
        PutRuns(*this, fields, body + sizeof(uint32_t));
        std::memcpy(&stringCount, body + sizeof(uint32_t) + valueBytes, sizeof stringCount);
        in.Stream()->Skip(2 * sizeof(uint32_t) + valueBytes);
        if (stringCount > fields.StringCount()) {
            ReportExtraSlots(fields.StringCount(), static_cast<int>(sizeof(StringSlot)));
            return 0;
        }
        if (!ReadBufferedStrings(*in.Stream(), *this, strings, stringCount, stringsRead))
            return 0;
    } else {
        uint32_t valueCount = 0;
        if (!in.U32(valueCount))
            return 0;
        if (valueCount > fields.Values().size()) {
            ReportExtraSlots(fields.Values().size(), static_cast<int>(sizeof(ValueSlot)));
            return 0;
        }
        if (!ReadValues(in, *this, fields, valueCount) || !in.U32(stringCount))
            return 0;
        if (stringCount > fields.StringCount()) {
            ReportExtraSlots(fields.StringCount(), static_cast<int>(sizeof(StringSlot)));
            return 0;
        }
    }
    return ReadLastStrings(in, *this, fields, stringsRead, stringCount);
}

int cSerialRecord::LoadClaimedBody(FILE* file, cDataStream& stream, const cFieldRegistry& fields)
{
    if (m_pFields != &fields) {
        ReleaseBuilt();
        m_pFields = &fields;
    }
    PutRuns(*this, fields, stream.Here() + sizeof(uint32_t));
    stream.Skip(2 * sizeof(uint32_t) + fields.AllValueBytes());
    const uint32_t stringCount = fields.StringCount();
    uint32_t stringsRead = 0;
    if (!ReadBufferedStrings(stream, *this, fields.Strings().data(), stringCount, stringsRead))
        return 0;
    if (stringsRead == stringCount && !g_bStripCR)
        return 1;
    cBodyReader in(file);
    return ReadLastStrings(in, *this, fields, stringsRead, stringCount);
}

int cSerialRecord::Save(FILE* file)
{
    const cFieldRegistry& fields = UseFields(g_nDataVersion);
    // A string is written up to its first NUL and keeps only that part.
    std::size_t stringBytes = 0;
    for (const auto& slot : fields.Strings()) {
        std::string& text = *slot.In(*this);
        StrFixLength(text);
        stringBytes += StringBytes(text);
    }
    if (PutBody(file, *this, fields, stringBytes))
        return 1;
    if (!WriteValues(file, *this, fields))
        return 0;
    for (const auto& slot : fields.Strings())
        if (!WriteString(file, *slot.In(*this)))
            return 0;
    return 1;
}

int cSerialRecord::Load(const char* path)
{
    FILE* file = OpenDataFileRead(path);
    if (!file)
        return 0;
    int loaded = Load(file);
    CloseDataFile(file);
    return loaded;
}

int cSerialRecord::Save(const char* path)
{
    return SaveDataFileSafely(path, [this](FILE* file) { return Save(file); });
}

int cSerialRecord::LoadFromFolder(const char* path, const char* extension)
{
    char found[260];
    if (!FindLastNumberedFile(found, path, extension))
        return 0;
    return Load(found);
}

void cSerialRecord::Clear()
{
    const cFieldRegistry& fields = UseFields(g_nDataVersion);
    for (const auto& run : fields.Runs())
        std::memset(run.In(*this), 0, run.m_nBytes);
    for (const auto& slot : fields.Strings())
        slot.In(*this)->clear();
}

void cSerialRecord::Assign(const cSerialRecord& other)
{
    auto& source = const_cast<cSerialRecord&>(other);
    const cFieldRegistry& fields = UseFields(g_nDataVersion);
    const cFieldRegistry& sourceFields = source.UseFields(g_nDataVersion);
    for (std::size_t i = 0; i < fields.Values().size(); ++i) {
        const auto& slot = fields.Values()[i];
        if (const auto* from = CheckedSlot<cFieldRegistry::Value, ValueSlot>(sourceFields.Values(), i))
            std::memcpy(slot.In(*this), from->In(source), slot.Bytes());
    }
    for (std::size_t i = 0; i < fields.Strings().size(); ++i)
        if (const auto* from = CheckedSlot<cFieldRegistry::String, StringSlot>(sourceFields.Strings(), i))
            *fields.Strings()[i].In(*this) = *from->In(source);
}

void cSerialRecord::StripStringCR()
{
    for (const auto& slot : RegisteredFields()->Strings())
        StripCR(*slot.In(*this));
}

int Equals(cSerialRecord& a, cSerialRecord& b)
{
    a.OnVersion(g_nDataVersion);
    b.OnVersion(g_nDataVersion);
    const cFieldRegistry& aFields = *a.RegisteredFields();
    const cFieldRegistry& bFields = *b.RegisteredFields();
    const auto& aValues = aFields.Values();
    const auto& bValues = bFields.Values();
    const auto& aStrings = aFields.Strings();
    const auto& bStrings = bFields.Strings();
    if (aValues.size() != bValues.size() || aStrings.size() != bStrings.size())
        return 0;
    for (std::size_t i = 0; i < aValues.size(); ++i)
        if (!ValuesEqual(aValues[i].In(a), bValues[i].In(b), aValues[i]))
            return 0;
    for (std::size_t i = 0; i < aStrings.size(); ++i)
        if (*aStrings[i].In(a) != *bStrings[i].In(b))
            return 0;
    return 1;
}
