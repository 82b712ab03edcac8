// cSerialRecord: registries of members and the generic record body.
#include "records/SerialRecord.h"

#include "base/StringUtil.h"
#include "common/Paths.h"
#include "records/SafeSave.h"

#include <cstdint>
#include <cstring>
#include <vector>

std::string g_strRetiredField;
int32_t g_nRetiredField32 = 0;
int16_t g_nRetiredField16 = 0;

namespace {

// Longest string a file may claim; far above anything an edit box produces.
constexpr uint32_t kMaxStringBytes = 1u << 24;

void* Rebase(void* member, const cSerialRecord* from, const cSerialRecord* to)
{
    auto offset = reinterpret_cast<uintptr_t>(member) - reinterpret_cast<uintptr_t>(from);
    return reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(to) + offset);
}

// Registers the current version again when a Load ends, however it ends.
class CurrentVersionGuard {
public:
    explicit CurrentVersionGuard(cSerialRecord& record) : m_record(record) {}
    ~CurrentVersionGuard()
    {
        if (g_nDataVersion != g_nFileVersion)
            m_record.RegisterFields(g_nDataVersion);
    }
    CurrentVersionGuard(const CurrentVersionGuard&) = delete;
    CurrentVersionGuard& operator=(const CurrentVersionGuard&) = delete;

private:
    cSerialRecord& m_record;
};

int ReadString(FILE* file, std::string& text)
{
    uint32_t length = 0;
    if (!ReadU32(file, length) || length == 0 || length > kMaxStringBytes)
        return 0;
    if (length == 1) {
        text.clear();
        return 1;
    }
    if (length > BytesLeft(file))
        return 0;
    std::vector<char> buffer(length + 1, '\0');
    if (!ReadBytes(file, buffer.data(), length))
        return 0;
    text.assign(buffer.data());
    return 1;
}

int WriteString(FILE* file, std::string& text)
{
    StrFixLength(text);
    uint32_t length = static_cast<uint32_t>(text.size()) + 1;
    if (!WriteU32(file, length))
        return 0;
    return length == 1 || WriteBytes(file, text.c_str(), length);
}

bool ValuesEqual(const ValueSlot& a, const ValueSlot& b)
{
    for (int32_t i = 0; i < a.count; ++i) {
        switch (a.size) {
        case 1:
            if (static_cast<int8_t*>(a.member)[i] != static_cast<int8_t*>(b.member)[i])
                return false;
            break;
        case 2:
            if (static_cast<int16_t*>(a.member)[i] != static_cast<int16_t*>(b.member)[i])
                return false;
            break;
        case 4:
            if (static_cast<int32_t*>(a.member)[i] != static_cast<int32_t*>(b.member)[i])
                return false;
            break;
        default:
            if (!(static_cast<double*>(a.member)[i] == static_cast<double*>(b.member)[i]))
                return false;
            break;
        }
    }
    return true;
}

} // namespace

cSerialRecord::cSerialRecord(const cSerialRecord& source) { CopyRegistriesFrom(source); }

cSerialRecord& cSerialRecord::operator=(const cSerialRecord& source)
{
    if (this == &source)
        return *this;
    RegisterFields(g_nDataVersion);
    const_cast<cSerialRecord&>(source).OnVersion(g_nDataVersion);
    CopyRegistriesFrom(source);
    return *this;
}

void cSerialRecord::CopyRegistriesFrom(const cSerialRecord& source)
{
    m_vValueSlots.clear();
    m_vStringSlots.clear();
    for (const ValueSlot& slot : source.m_vValueSlots)
        m_vValueSlots.push_back({this, Rebase(slot.member, &source, this), slot.count, slot.size});
    for (const StringSlot& slot : source.m_vStringSlots)
        m_vStringSlots.push_back({this, static_cast<std::string*>(Rebase(slot.member, &source, this))});
}

void cSerialRecord::OnVersion(uint32_t) {}

void cSerialRecord::RegisterFields(uint32_t) { ClearFields(); }

void cSerialRecord::ClearFields()
{
    m_vValueSlots.clear();
    m_vStringSlots.clear();
}

void cSerialRecord::RegisterValue(void* member, int count, int size)
{
    m_vValueSlots.push_back({this, member, count, static_cast<int8_t>(size)});
}

void cSerialRecord::RegisterInt8(void* member, int count) { RegisterValue(member, count, 1); }
void cSerialRecord::RegisterInt16(void* member, int count) { RegisterValue(member, count, 2); }
void cSerialRecord::RegisterInt32(void* member, int count) { RegisterValue(member, count, 4); }
void cSerialRecord::RegisterDouble(void* member, int count) { RegisterValue(member, count, 8); }
void cSerialRecord::RegisterString(std::string* member) { m_vStringSlots.push_back({this, member}); }

int cSerialRecord::Load(FILE* file)
{
    RegisterFields(g_nFileVersion);
    CurrentVersionGuard guard(*this);

    uint32_t valueCount = 0;
    if (!ReadU32(file, valueCount))
        return 0;
    if (valueCount > m_vValueSlots.size()) {
        ReportBadIndex('V', static_cast<int>(m_vValueSlots.size()), static_cast<int>(m_vValueSlots.size()),
                       static_cast<int>(sizeof(ValueSlot)));
        return 0;
    }
    for (uint32_t i = 0; i < valueCount; ++i) {
        ValueSlot& slot = m_vValueSlots[i];
        if (!ReadBytes(file, slot.member, static_cast<size_t>(slot.count) * slot.size))
            return 0;
    }

    uint32_t stringCount = 0;
    if (!ReadU32(file, stringCount))
        return 0;
    if (stringCount > m_vStringSlots.size()) {
        ReportBadIndex('V', static_cast<int>(m_vStringSlots.size()), static_cast<int>(m_vStringSlots.size()),
                       static_cast<int>(sizeof(StringSlot)));
        return 0;
    }
    for (uint32_t i = 0; i < stringCount; ++i)
        if (!ReadString(file, *m_vStringSlots[i].member))
            return 0;

    if (g_bStripCR)
        StripStringCR();
    return 1;
}

int cSerialRecord::Save(FILE* file)
{
    RegisterFields(g_nDataVersion);
    if (!WriteU32(file, static_cast<uint32_t>(m_vValueSlots.size())))
        return 0;
    for (const ValueSlot& slot : m_vValueSlots)
        if (!WriteBytes(file, slot.member, static_cast<size_t>(slot.count) * slot.size))
            return 0;
    if (!WriteU32(file, static_cast<uint32_t>(m_vStringSlots.size())))
        return 0;
    for (const StringSlot& slot : m_vStringSlots)
        if (!WriteString(file, *slot.member))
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
    RegisterFields(g_nDataVersion);
    for (const ValueSlot& slot : m_vValueSlots)
        std::memset(slot.member, 0, static_cast<size_t>(slot.count) * slot.size);
    for (const StringSlot& slot : m_vStringSlots)
        slot.member->clear();
}

void cSerialRecord::Assign(const cSerialRecord& other)
{
    auto& source = const_cast<cSerialRecord&>(other);
    RegisterFields(g_nDataVersion);
    source.RegisterFields(g_nDataVersion);
    for (size_t i = 0; i < m_vValueSlots.size(); ++i) {
        const ValueSlot& slot = m_vValueSlots[i];
        std::memcpy(slot.member, source.m_vValueSlots.At(static_cast<int>(i)).member,
                    static_cast<size_t>(slot.count) * slot.size);
    }
    for (size_t i = 0; i < m_vStringSlots.size(); ++i)
        *m_vStringSlots[i].member = *source.m_vStringSlots.At(static_cast<int>(i)).member;
}

void cSerialRecord::StripStringCR()
{
    for (const StringSlot& slot : m_vStringSlots)
        StripCR(*slot.member);
}

int Equals(cSerialRecord& a, cSerialRecord& b)
{
    a.OnVersion(g_nDataVersion);
    b.OnVersion(g_nDataVersion);
    const auto& aValues = a.ValueSlots();
    const auto& bValues = b.ValueSlots();
    const auto& aStrings = a.StringSlots();
    const auto& bStrings = b.StringSlots();
    if (aValues.size() != bValues.size() || aStrings.size() != bStrings.size())
        return 0;
    for (size_t i = 0; i < aValues.size(); ++i)
        if (!ValuesEqual(aValues[i], bValues[i]))
            return 0;
    for (size_t i = 0; i < aStrings.size(); ++i)
        if (*aStrings[i].member != *bStrings[i].member)
            return 0;
    return 1;
}
