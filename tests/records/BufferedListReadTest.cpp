// Database lists read through the file's buffer, where elements start unread and bodies are taken
// in one pass, give exactly what each record's own Load gives through the C library: for whole
// files, damaged bodies, every truncation and strings that cross the buffer's end.
#include "records/AnimeRecords.h"
#include "records/BitmapRecords.h"
#include "records/Database.h"
#include "records/EffectRecords.h"
#include "records/SoundRecords.h"
#include "records/SwordRecords.h"
#include "tests/records/RecordBytes.h"
#include "tests/records/RecordFileRead.h"

#include <doctest/doctest.h>

#include <cstring>
#include <string>

namespace {

// Every registered value of the record set to a number of its own, every string to a name.
template <typename T>
void FillSlots(T& record, int seed)
{
    int n = seed;
    for (const ValueSlot& slot : record.ValueSlots())
        for (int32_t i = 0; i < slot.count; ++i, ++n) {
            char* at = static_cast<char*>(slot.member) + i * slot.size;
            if (slot.size == 8) {
                const double value = n + 0.5;
                std::memcpy(at, &value, sizeof value);
            } else {
                std::memcpy(at, &n, static_cast<std::size_t>(slot.size));
            }
        }
    for (const StringSlot& slot : record.StringSlots())
        *slot.member = "名前" + std::to_string(n++);
}

template <typename T>
Bytes ListFile(int count, const std::string& longText = std::string())
{
    cCheckedVector<T> list(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        FillSlots(list[static_cast<std::size_t>(i)], i * 100);
        if (!longText.empty())
            *list[static_cast<std::size_t>(i)].StringSlots().back().member = longText + std::to_string(i);
    }
    REQUIRE(SaveDatabaseFile(list, "list.dat"));
    return ReadFileBytes("list.dat");
}

uint32_t U32At(const Bytes& bytes, std::size_t at)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof value);
    return value;
}

void PutU32At(Bytes& bytes, std::size_t at, uint32_t value) { std::memcpy(bytes.data() + at, &value, sizeof value); }

enum class Damage { None, NoValues, FewerStrings, NoStrings };

// The file with the body at `second` damaged: no values, its last string left out, or no strings
// at all (the rest of the file stays readable).
template <typename T>
Bytes Damaged(Bytes file, std::size_t second, Damage damage)
{
    const T record;
    const auto values = record.ValueSlots();
    const auto strings = record.StringSlots();
    std::size_t valueBytes = 0;
    for (const ValueSlot& slot : values)
        valueBytes += static_cast<std::size_t>(slot.count) * static_cast<std::size_t>(slot.size);
    const std::size_t stringCountAt = second + 4 + valueBytes;
    if (damage == Damage::NoValues) {
        PutU32At(file, second, 0);
        file.erase(file.begin() + static_cast<std::ptrdiff_t>(second + 4),
                   file.begin() + static_cast<std::ptrdiff_t>(stringCountAt));
    } else if ((damage == Damage::FewerStrings || damage == Damage::NoStrings) && !strings.empty()) {
        std::size_t end = stringCountAt + 4;
        std::size_t lastStart = end;
        for (std::size_t i = 0; i < strings.size(); ++i) {
            lastStart = end;
            end += 4 + (U32At(file, end) > 1 ? U32At(file, end) : 0);
        }
        const std::size_t from = damage == Damage::NoStrings ? stringCountAt + 4 : lastStart;
        PutU32At(file, stringCountAt, damage == Damage::NoStrings ? 0 : static_cast<uint32_t>(strings.size() - 1));
        file.erase(file.begin() + static_cast<std::ptrdiff_t>(from), file.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return file;
}

template <typename T>
ListRead<T> ReadList(const Bytes& file, bool buffered)
{
    WriteFileBytes("read.dat", file);
    return ReadListFile<T>("read.dat", buffered);
}

} // namespace

TEST_CASE_TEMPLATE("a database list read through the buffer gives what each record's own Load gives", T,
                   cEdAnimeSet, cEdAnime, cEdBmpCharaExc, cEdSwordType, cEdEffect, cEdCharaEffect, cEdScrEffect,
                   cEdPicture, cEdSound, cEdBgm)
{
    TempDir dir;
    // The first record is the same in both files: the second body starts where the shorter ends.
    const std::size_t second = ListFile<T>(1).size();
    const Bytes whole = ListFile<T>(3);
    const Damage damages[] = {Damage::None, Damage::NoValues, Damage::FewerStrings, Damage::NoStrings};
    for (Damage damage : damages) {
        CAPTURE(static_cast<int>(damage));
        const Bytes file = Damaged<T>(whole, second, damage);
        // Cut anywhere, both ways refuse the file alike.
        const std::size_t shortest = damage == Damage::None || damage == Damage::FewerStrings ? 4 : file.size();
        for (std::size_t size = file.size(); size >= shortest; --size) {
            CAPTURE(size);
            const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
            ListRead<T> buffered = ReadList<T>(cut, true);
            ListRead<T> direct = ReadList<T>(cut, false);
            REQUIRE(buffered.m_nResult == (size == file.size() ? 1 : 0));
            RequireSameLists(buffered, direct);
        }
    }
    // A body without values keeps the defaults of every value, as a default record would.
    ListRead<T> bare = ReadList<T>(Damaged<T>(whole, second, Damage::NoValues), true);
    REQUIRE(bare.m_nResult == 1);
    const T defaults;
    const auto read = bare.m_vList[1].ValueSlots();
    const auto expected = defaults.ValueSlots();
    for (std::size_t i = 0; i < read.size(); ++i)
        CHECK(std::memcmp(read[i].member, expected[i].member,
                          static_cast<std::size_t>(read[i].count) * static_cast<std::size_t>(read[i].size)) == 0);
}

TEST_CASE("strings that cross the end of the buffer are read as those inside it")
{
    TempDir dir;
    // Enough long names that the file is several buffers long and names lie across their ends.
    const Bytes file = ListFile<cEdSound>(3000, std::string(150, 'x'));
    REQUIRE(file.size() > 2 * cDataStream::kBufferBytes);
    ListRead<cEdSound> buffered = ReadList<cEdSound>(file, true);
    ListRead<cEdSound> direct = ReadList<cEdSound>(file, false);
    REQUIRE(buffered.m_nResult == 1);
    RequireSameLists(buffered, direct);
    CHECK(buffered.m_vList[2999].m_strPath == std::string(150, 'x') + "2999");
}

TEST_CASE("a string read from the buffer ends at its first NUL wherever that lies")
{
    TempDir dir;
    // Every length up to past two words, every place of a NUL inside it, and none but the last.
    Bytes bodies;
    uint32_t count = 0;
    for (std::size_t length = 1; length <= 20; ++length)
        for (std::size_t nul = 0; nul <= length; ++nul, ++count) {
            std::string text(length, 'a');
            for (std::size_t i = 0; i < length; ++i)
                text[i] = static_cast<char>('a' + i);
            if (nul < length)
                text[nul] = '\0';
            Append(bodies, Body({I32(1)}, {text, "p"}));
        }
    Bytes list;
    PutU32(list, count);
    Append(list, bodies);
    const Bytes file = DataFile(kDataVersion, list);
    ListRead<cEdSound> buffered = ReadList<cEdSound>(file, true);
    ListRead<cEdSound> direct = ReadList<cEdSound>(file, false);
    REQUIRE(buffered.m_nResult == 1);
    RequireSameLists(buffered, direct);
    // The last name ends the file but for its path: fewer than two words are left behind it.
    CHECK(buffered.m_vList.back().m_strName == "abcdefghijklmnopqrst");
    CHECK(buffered.m_vList[1].m_strName == "a");
    CHECK(buffered.m_vList[2].m_strName.empty());
}

TEST_CASE("a project that strips carriage returns loses them alike from records read from the buffer")
{
    TempDir dir;
    const int32_t stripped = g_bStripCR;
    cCheckedVector<cEdAnimeSet> sets(2);
    sets[1].m_strName = "歩き\r\n右";
    sets[1].m_vAnimes[2].m_strName = "飛\r行";
    REQUIRE(SaveDatabaseFile(sets, "list.dat"));
    const Bytes file = ReadFileBytes("list.dat");
    g_bStripCR = 1;
    ListRead<cEdAnimeSet> buffered = ReadList<cEdAnimeSet>(file, true);
    ListRead<cEdAnimeSet> direct = ReadList<cEdAnimeSet>(file, false);
    g_bStripCR = stripped;
    REQUIRE(buffered.m_nResult == 1);
    RequireSameLists(buffered, direct);
    CHECK(buffered.m_vList[1].m_strName == "歩き\n右");
    CHECK(buffered.m_vList[1].m_vAnimes[2].m_strName == "飛行");
}
