// Palette entries: the installed palettes and the shared flag helpers.
#include "records/PaletteEntry.h"

#include "base/ReportLog.h"
#include "records/EdBlock.h"
#include "records/EdChara.h"
#include "records/DataStream.h"
#include "records/EdItem.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {

// Flag lists up to this length are read without an allocation.
constexpr uint32_t kMaxNearFlags = 64;

PaletteLists s_Common;
PaletteLists s_Stage;

PaletteLists* ListsOf(int source)
{
    if (source == INHERIT_COMMON)
        return &s_Common;
    if (source == INHERIT_STAGE)
        return &s_Stage;
    return nullptr;
}

} // namespace

void SetPaletteLists(int source, const PaletteLists& lists)
{
    if (PaletteLists* target = ListsOf(source))
        *target = lists;
}

PaletteLists GetPaletteLists(int source)
{
    const PaletteLists* lists = ListsOf(source);
    return lists ? *lists : PaletteLists();
}

cCheckedVector<cEdBlock>* SourceList(int source, const cEdBlock*) { return GetPaletteLists(source).pBlocks; }
cCheckedVector<cEdChara>* SourceList(int source, const cEdChara*) { return GetPaletteLists(source).pCharas; }
cCheckedVector<cEdItem>* SourceList(int source, const cEdItem*) { return GetPaletteLists(source).pItems; }

int GetPaletteSizes(PaletteSizes& sizes)
{
    const PaletteLists* lists[2] = {&s_Common, &s_Stage};
    for (int i = 0; i < 2; ++i) {
        if (!lists[i]->pBlocks || !lists[i]->pCharas || !lists[i]->pItems)
            return 0;
        sizes.blocks[i] = static_cast<uint32_t>(lists[i]->pBlocks->size());
        sizes.charas[i] = static_cast<uint32_t>(lists[i]->pCharas->size());
        sizes.items[i] = static_cast<uint32_t>(lists[i]->pItems->size());
    }
    return 1;
}

cScopedPaletteLists::cScopedPaletteLists(int source, const PaletteLists& lists)
    : m_nSource(source), m_Previous(GetPaletteLists(source))
{
    SetPaletteLists(source, lists);
}

cScopedPaletteLists::~cScopedPaletteLists() { SetPaletteLists(m_nSource, m_Previous); }

const cSharedVector<uint8_t>& DefaultInheritFlags(int groups)
{
    static const cSharedVector<uint8_t> block(kBlockInheritGroups, 0);
    static const cSharedVector<uint8_t> chara(kCharaInheritGroups, 0);
    static const cSharedVector<uint8_t> item(kItemInheritGroups, 0);
    if (groups == kCharaInheritGroups)
        return chara;
    return groups == kItemInheritGroups ? item : block;
}

void FillFlags(cCheckedVector<uint8_t>& flags, uint8_t value)
{
    for (uint8_t& flag : flags)
        flag = value;
}

InheritFlags FlagsForGroups(const InheritFlags& defaults, int groups)
{
    InheritFlags flags(defaults.begin(), defaults.end());
    flags.resize(static_cast<size_t>(groups), 0);
    return flags;
}

void ReportDefaultFlagLength()
{
    ECLogPrintf("lpData->m_bbInherit.size() != DefInheritCheck.size()\nデフォルトの継承設定がおかしい？");
}

int ReadCellPosition(FILE* file, int16_t& x, int16_t& y)
{
    return ReadBytes(file, &x, sizeof x) && ReadBytes(file, &y, sizeof y);
}

int WriteCellPosition(FILE* file, int16_t x, int16_t y)
{
    return WriteBytes(file, &x, sizeof x) && WriteBytes(file, &y, sizeof y);
}

int ReadInheritFlags(FILE* file, InheritFlags& flags, int groups)
{
    if (!ReadValueVector(flags, file))
        return 0;
    if (flags.size() > static_cast<size_t>(groups))
        flags.resize(static_cast<size_t>(groups));
    return 1;
}

namespace {

// Whether the `count` bytes at `bytes` are all 0, a word at a time.
bool AllZero(const char* bytes, std::size_t count)
{
    uint64_t any = 0;
    std::size_t i = 0;
    for (; i + sizeof any <= count; i += sizeof any) {
        uint64_t word = 0;
        std::memcpy(&word, bytes + i, sizeof word);
        any |= word;
    }
    for (; i < count; ++i)
        any |= static_cast<uint8_t>(bytes[i]);
    return any == 0;
}

// Flags that are all 0, one for each group of the kind, checked where they lie in the stream's
// buffer: the entry shares the kind's list and the bytes are passed. False, having read nothing,
// for any other flags (ReadInheritFlags then reads them).
bool ShareBufferedZeroFlags(cDataStream& stream, cSharedVector<uint8_t>& flags, int groups)
{
    uint32_t count = 0;
    const std::size_t buffered = stream.Buffered();
    if (buffered < sizeof count)
        return false;
    std::memcpy(&count, stream.Here(), sizeof count);
    if (count != static_cast<uint32_t>(groups) || buffered - sizeof count < count ||
        !AllZero(stream.Here() + sizeof count, count))
        return false;
    flags = DefaultInheritFlags(groups);
    stream.Skip(sizeof count + count);
    return true;
}

} // namespace

int ReadInheritFlags(FILE* file, cSharedVector<uint8_t>& flags, int groups)
{
    // The flags of most entries are all 0: they are read beside the entry and then share the
    // kind's list, without a list of the entry's own being made first.
    if (cDataStream* stream = ReadingStreamOf(file))
        if (ShareBufferedZeroFlags(*stream, flags, groups))
            return 1;
    uint32_t count = 0;
    if (!ReadCount(file, count, 1, kMaxRecordCount)) {
        flags.Adopt(InheritFlags());
        return 0;
    }
    uint8_t near[kMaxNearFlags];
    InheritFlags far;
    uint8_t* bytes = near;
    if (count > kMaxNearFlags) {
        far.resize(count);
        bytes = far.data();
    }
    const int done = ReadBytes(file, bytes, count);
    const std::size_t kept = std::min<std::size_t>(count, static_cast<std::size_t>(groups));
    const cSharedVector<uint8_t>& none = DefaultInheritFlags(groups);
    if (kept == none.size() && std::all_of(bytes, bytes + kept, [](uint8_t flag) { return flag == 0; }))
        flags = none;
    else
        flags.Adopt(InheritFlags(bytes, bytes + kept));
    return done;
}

int WriteInheritFlags(FILE* file, const InheritFlags& flags) { return WriteValueVector(flags, file); }
