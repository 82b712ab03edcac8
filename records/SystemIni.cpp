// The byte-level reader of System.ini and its defaults from the System data.
#include "records/SystemIni.h"

#include "base/ReportLog.h"
#include "records/SystemData.h"
#include "common/FileSystem.h"

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace {

// Parses System.ini a byte at a time and lays its values over settings that already hold their
// defaults. ReadKey tells ReadEntries how a key ended, and only after '=' does ReadValue take the
// value that Apply stores. Apply goes by the key's position in the setting list, so list order and
// NumberField must agree. Entries take effect as they are read; ReadSystemIniOverDefaults
// therefore sets the defaults again after a failure.
enum class KeyEnd { Value, Line, Exit, Nul, EndOfFile };

// One key or value as read; `tooLong` marks a token that did not fit its buffer.
struct Token {
    std::string text;
    bool tooLong = false;

    void Append(int byte)
    {
        // Character 2048 sets the flag and is dropped, but reading goes on to the delimiter, so
        // the next entry starts at the right byte.
        if (text.size() < cSystemIni::kMaxTokenChars)
            text += static_cast<char>(byte);
        else
            tooLong = true;
    }
};

KeyEnd ReadKey(FILE* file, Token& key)
{
    for (;;) {
        const int byte = std::fgetc(file);
        switch (byte) {
        case EOF: return KeyEnd::EndOfFile;
        case '\0': return KeyEnd::Nul;
        case ' ':
        case '\t':
        case '\r': continue;
        case '=': return KeyEnd::Value;
        // An "Exit" cut off by the end of the file, with no line feed, gives EndOfFile instead.
        // CRs are dropped above, so "Exit\r\n" counts.
        case '\n': return !key.tooLong && key.text == "Exit" ? KeyEnd::Exit : KeyEnd::Line;
        default: key.Append(byte);
        }
    }
}

void ReadValue(FILE* file, Token& value)
{
    for (;;) {
        const int byte = std::fgetc(file);
        // The ending byte is consumed. After "A=1 x\n" the rest, "x\n", is read as the next key
        // and ignored as a line without '='.
        if (byte == EOF || byte == ' ' || byte == '\t' || byte == '/' || byte == '\n' || byte == '\0')
            return;
        value.Append(byte);
    }
}

// An optional sign and leading decimal digits, as the C library's atoi; out of range saturates.
int32_t NumberOf(const std::string& value)
{
    // strtol saturates at the range of long; the two tests below matter where long is wider than
    // 32 bits.
    const long number = std::strtol(value.c_str(), nullptr, 10);
    if (number > INT32_MAX)
        return INT32_MAX;
    if (number < INT32_MIN)
        return INT32_MIN;
    return static_cast<int32_t>(number);
}

void Apply(cSystemIni& ini, cCheckedVector<cEdSysIniItem>& items, const Token& key, const Token& value)
{
    if (key.tooLong || value.tooLong)
        return;
    for (size_t i = 0; i < items.size(); ++i) {
        if (items[i].m_strKey != key.text)
            continue;
        const int role = static_cast<int>(i);
        // The position decides the field, not the item's m_nKind. A text under 2 characters, such
        // as a lone CR, leaves the default stage.
        if (int32_t* field = ini.NumberField(role))
            *field = NumberOf(value.text);
        else if (role == kIniFreeStage && value.text.size() >= 2 && value.text.size() <= cSystemIni::kMaxStageChars)
            ini.m_strFreeStage = value.text;
        return;
    }
}

bool ReadEntries(FILE* file, cSystemIni& ini, cCheckedVector<cEdSysIniItem>& items)
{
    // Blank lines use up entries too.
    for (int entry = 0; entry < cSystemIni::kMaxEntries; ++entry) {
        Token key;
        switch (ReadKey(file, key)) {
        case KeyEnd::EndOfFile: return false;
        case KeyEnd::Nul:
        case KeyEnd::Exit: return true;
        case KeyEnd::Line: continue;
        case KeyEnd::Value: break;
        }
        Token value;
        ReadValue(file, value);
        Apply(ini, items, key, value);
    }
    return true;
}

} // namespace

int32_t* cSystemIni::NumberField(int role)
{
    // The order is the file's role order: entry 2 of the setting list sets m_nBpp.
    int32_t* const fields[] = {&m_nDirect3D,     &m_nWindowMode,  &m_nBpp,           &m_nVSync,
                               &m_nD3DFontCache, &m_nDDFontCache, &m_nDDVideoStretch, &m_nShowFps};
    if (role < 0 || role >= kIniFreeStage)
        return nullptr;
    return fields[role];
}

void SetSystemIniDefaults(cSystemIni& ini, cCheckedVector<cEdSysIniItem>& items)
{
    for (int role = 0; role < kIniFreeStage; ++role)
        *ini.NumberField(role) = items.At(role).m_nValue;
    ini.m_strFreeStage = items.At(kIniFreeStage).m_strValue;
}

bool LoadSystemIni(const char* path, cSystemIni& ini, cCheckedVector<cEdSysIniItem>& items)
{
    FILE* file = FileSystem().OpenRead(path);
    if (!file)
        return false;
    const bool ended = ReadEntries(file, ini, items);
    FileSystem().Close(file);
    return ended;
}

bool ReadSystemIniOverDefaults(const char* path, cSystemIni& ini, cCheckedVector<cEdSysIniItem>& items)
{
    SetSystemIniDefaults(ini, items);
    if (LoadSystemIni(path, ini, items))
        return true;
    ReportLogPrintf("System.ini の読み込みに失敗しました！");
    SetSystemIniDefaults(ini, items);
    return false;
}
