// Buffered data files: records, counts, sizes and seeks across the edges of the file's buffer,
// and the same bytes as a file written through the C library alone.
#include "records/DataFile.h"
#include "records/DataStream.h"
#include "records/SerialRecord.h"

#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <string>

namespace {

// A four-byte number and a string in one body, so body lengths vary from record to record and do
// not meet the buffer's edge at a regular stride.
class cTextRecord : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    void RegisterFields(uint32_t) override
    {
        ClearFields();
        RegisterInt32(&m_nValue);
        RegisterString(&m_strText);
    }

    int32_t m_nValue = 0;
    std::string m_strText;
};

// Texts of many lengths, one longer than the whole buffer and one exactly as long: together
// several buffers, so reads and writes meet the buffer's edge at many places.
cCheckedVector<cTextRecord> ManyRecords()
{
    cCheckedVector<cTextRecord> records(3000);
    for (size_t i = 0; i < records.size(); ++i) {
        // The factor spreads the values over all four bytes without leaving int32_t: the last
        // record holds 2999 * 7919 = 23749081.
        records[i].m_nValue = static_cast<int32_t>(i * 7919);
        // Lengths run from 0 to 699. Record 0 has an empty string, record 18 has 666 bytes and
        // record 19 wraps to 703 % 700 = 3.
        records[i].m_strText = std::string(i * 37 % 700, static_cast<char>('a' + i % 26));
    }
    // These two replace texts set by the loop, so they must come after it; the numbers of records
    // 1000 and 2000 stay as they were.
    records[1000].m_strText = std::string(cDataStream::kBufferBytes + 1000, 'L');
    records[2000].m_strText = std::string(cDataStream::kBufferBytes, 'E');
    return records;
}

// Values only, 15 bytes a body: lists of it are read a whole body at a time, and bodies meet the
// buffer's edge at every offset.
class cSmallValues : public cSerialRecord {
public:
    // The members take 1 + 2 + 4 = 7 bytes; the two four-byte counts that every body carries for
    // its values and its strings make up the other 8.
    void RegisterFields(uint32_t) override
    {
        ClearFields();
        RegisterInt8(&m_cA);
        RegisterInt16(&m_sB);
        RegisterInt32(&m_nC);
    }

    int8_t m_cA = 0;
    int16_t m_sB = 0;
    int32_t m_nC = 0;
};

// Writes the list as a data file of its own.
template <typename T>
void WriteList(cCheckedVector<T>& records, const char* path)
{
    // Opening for writing already puts the version word into the file, so the list's count follows
    // at byte 4.
    FILE* file = OpenDataFileWrite(path);
    REQUIRE(file);
    REQUIRE(WriteRecordVector(records, file));
    // The result of closing counts here: bytes still in the buffer reach the file only now, and a
    // failure to write them would show nowhere else.
    REQUIRE(CloseDataFile(file));
}

// Reads the list of a data file, which must end right after it.
template <typename T>
cCheckedVector<T> ReadList(const char* path)
{
    FILE* file = OpenDataFileRead(path);
    REQUIRE(file);
    cCheckedVector<T> read;
    REQUIRE(ReadRecordVector(read, file));
    // A list read one byte short or long would still fill the vector; only the remaining length
    // shows it.
    CHECK(BytesLeft(file) == 0);
    CloseDataFile(file);
    return read;
}

} // namespace

TEST_CASE("lists of value-only records read back whole across the buffer's edges")
{
    TempDir dir;
    // 40000 bodies of 15 bytes make 600000 bytes of list, which the size check after writing holds
    // against the buffer.
    cCheckedVector<cSmallValues> records(40000);
    for (size_t i = 0; i < records.size(); ++i) {
        // The casts wrap on purpose, giving negative values too: at i = 10923, i * 3 is 32769 and
        // is stored as -32767.
        records[i].m_cA = static_cast<int8_t>(i);
        records[i].m_sB = static_cast<int16_t>(i * 3);
        records[i].m_nC = static_cast<int32_t>(i * 7919);
    }
    WriteList(records, "values.dat");
    REQUIRE(ReadFileBytes("values.dat").size() > 2 * cDataStream::kBufferBytes);

    const cCheckedVector<cSmallValues> read = ReadList<cSmallValues>("values.dat");
    REQUIRE(read.size() == records.size());
    // Mismatches are tallied and checked once, so a single shifted byte does not report thousands
    // of failures.
    size_t wrong = 0;
    for (size_t i = 0; i < read.size(); ++i)
        if (read[i].m_cA != records[i].m_cA || read[i].m_sB != records[i].m_sB || read[i].m_nC != records[i].m_nC)
            ++wrong;
    CHECK(wrong == 0);
}

TEST_CASE("records read back whole across the buffer's edges, in the bytes the C library writes")
{
    TempDir dir;
    cCheckedVector<cTextRecord> records = ManyRecords();
    WriteList(records, "buffered.dat");

    // A FILE* opened elsewhere is written through the C library directly.
    FILE* file = std::fopen("plain.dat", "wb");
    REQUIRE(file);
    // A plain fopen writes no version word, so it is written by hand; without it the two files
    // would differ from the first byte.
    REQUIRE(WriteU32(file, g_nDataVersion));
    REQUIRE(WriteRecordVector(records, file));
    std::fclose(file);
    CHECK(ReadFileBytes("buffered.dat") == ReadFileBytes("plain.dat"));

    const cCheckedVector<cTextRecord> read = ReadList<cTextRecord>("buffered.dat");
    REQUIRE(read.size() == records.size());
    for (size_t i = 0; i < read.size(); ++i) {
        // Names the failing record in the report, which tells whether a mismatch lies near one of
        // the long texts.
        CAPTURE(i);
        CHECK(read[i].m_nValue == records[i].m_nValue);
        CHECK(read[i].m_strText == records[i].m_strText);
    }
}

TEST_CASE("writes of every short length, across the buffer's edge, give the bytes the C library writes")
{
    TempDir dir;
    // Lengths 0 to 40 in turn, each run of bytes unlike its neighbours, until past the buffer.
    std::string pattern;
    // 73 is odd, so the 256 bytes are all different and a run copied from the wrong offset cannot
    // match.
    for (int i = 0; i < 256; ++i)
        pattern += static_cast<char>(i * 73 + 11);
    auto writeAll = [&pattern](FILE* file) {
        size_t written = 0;
        // The total is tested only between rounds. Each round writes all lengths, 820 bytes, so
        // the last one carries the file past the buffer's size.
        for (size_t round = 0; written <= cDataStream::kBufferBytes; ++round)
            for (size_t length = 0; length <= 40; ++length) {
                // The start is at most 199 and the length at most 40, so the run ends by byte 239
                // of the 256. Length 0 must succeed as well.
                REQUIRE(WriteBytes(file, pattern.data() + (round + length) % 200, length));
                written += length;
            }
    };
    FILE* file = OpenDataFileWrite("buffered.dat");
    REQUIRE(file);
    writeAll(file);
    REQUIRE(CloseDataFile(file));
    file = std::fopen("plain.dat", "wb");
    REQUIRE(file);
    REQUIRE(WriteU32(file, g_nDataVersion));
    writeAll(file);
    std::fclose(file);
    CHECK(ReadFileBytes("buffered.dat") == ReadFileBytes("plain.dat"));
}

TEST_CASE("bytes left, counts and seeks from the end hold at every place in a large file")
{
    TempDir dir;
    const size_t size = 3 * cDataStream::kBufferBytes + 123;
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<uint8_t>(i * 31 + i / 256);
    bytes[0] = 1;  // a version word
    bytes[1] = bytes[2] = bytes[3] = 0;
    WriteFileBytes("large.dat", bytes);

    FILE* file = OpenDataFileRead("large.dat");
    REQUIRE(file);
    // Opening has consumed the version word, so the position starts at 4.
    uint64_t read = 4;
    std::string chunk(100000, '\0');
    while (read + chunk.size() <= size) {
        CAPTURE(read);
        REQUIRE(ReadBytes(file, &chunk[0], chunk.size()));
        // Four bytes at the start of each chunk are enough to show a wrong position, and the check
        // on the bytes left covers the length.
        CHECK(chunk.compare(0, 4, reinterpret_cast<const char*>(&bytes[read]), 4) == 0);
        read += chunk.size();
        CHECK(BytesLeft(file) == size - read);
    }
    uint32_t word = 0;
    // The loop may leave a tail shorter than one chunk unread; the seek has to jump over it to the
    // last word.
    REQUIRE(SeekFromEnd(file, 4));
    REQUIRE(ReadU32(file, word));
    // The word is stored low byte first. Each byte is widened before its shift, as a byte of 128
    // or more shifted by 24 would overflow an int.
    CHECK(word == (uint32_t(bytes[size - 4]) | uint32_t(bytes[size - 3]) << 8 | uint32_t(bytes[size - 2]) << 16 |
                   uint32_t(bytes[size - 1]) << 24));
    CHECK(BytesLeft(file) == 0);
    CHECK(!ReadU32(file, word));
    // One byte more than the file holds would land before its start, so the seek must refuse.
    CHECK(!SeekFromEnd(file, static_cast<uint32_t>(size + 1)));
    CloseDataFile(file);
}

TEST_CASE("a count claiming more elements than the bytes left fails after the buffer's edge too")
{
    TempDir dir;
    struct Case {
        const char* name;
        uint64_t skip;     // bytes read before the count
        uint32_t count;    // elements of 8 bytes claimed
        bool accepted;
    };
    const uint64_t size = 2 * cDataStream::kBufferBytes + 64;
    // The count word at `skip` leaves size - skip - 4 bytes after it.
    const uint64_t before = cDataStream::kBufferBytes + 10;
    // The file has the version word, the skipped bytes and the count word before the elements. The
    // division rounds down, so one element more than this always needs more bytes than are left.
    const uint32_t fits = static_cast<uint32_t>((size - 4 - before - 4) / 8);
    const Case cases[] = {
        {"fits exactly", before, fits, true},
        {"one element too many", before, fits + 1, false},
        {"a huge count", before, 0x00FFFFFFu, false},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Bytes bytes(size, 0);
        bytes[0] = 1;
        // The skip is counted from after the version word, hence the 4 added for the offset in the
        // file.
        const size_t at = static_cast<size_t>(4 + c.skip);
        for (int i = 0; i < 4; ++i)
            bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(c.count >> (8 * i));
        WriteFileBytes("count.dat", bytes);
        FILE* file = OpenDataFileRead("count.dat");
        REQUIRE(file);
        std::string skipped(static_cast<size_t>(c.skip), '\0');
        // The skip is longer than the buffer, so the count is read from beyond the first
        // bufferful.
        REQUIRE(ReadBytes(file, &skipped[0], skipped.size()));
        uint32_t count = 0;
        CHECK(ReadCount(file, count, 8) == (c.accepted ? 1 : 0));
        CloseDataFile(file);
    }
}

TEST_CASE("files read in turn, and one reopened at a freed FILE*, each read their own bytes")
{
    TempDir dir;
    for (uint32_t i = 0; i < 4; ++i) {
        FILE* file = OpenDataFileWrite(("f" + std::to_string(i) + ".dat").c_str());
        REQUIRE(file);
        for (uint32_t word = 0; word < 3; ++word)
            REQUIRE(WriteU32(file, i * 100 + word));
        REQUIRE(CloseDataFile(file));
    }

    FILE* first = OpenDataFileRead("f0.dat");
    FILE* second = OpenDataFileRead("f1.dat");
    REQUIRE(first);
    REQUIRE(second);
    // The reads alternate between the two files, so a position or buffer shared by both would mix
    // 0, 1, 2 with 100, 101, 102.
    for (uint32_t word = 0; word < 3; ++word) {
        uint32_t a = 0;
        uint32_t b = 0;
        REQUIRE(ReadU32(first, a));
        REQUIRE(ReadU32(second, b));
        CHECK(a == word);
        CHECK(b == 100 + word);
    }
    CloseDataFile(first);
    CloseDataFile(second);

    // Closed files' FILE* values usually come back for the next files opened.
    for (uint32_t i = 2; i < 4; ++i) {
        FILE* file = OpenDataFileRead(("f" + std::to_string(i) + ".dat").c_str());
        REQUIRE(file);
        uint32_t value = 0;
        REQUIRE(ReadU32(file, value));
        CHECK(value == i * 100);
        CHECK(BytesLeft(file) == 8);
        CloseDataFile(file);
    }

    // A file opened elsewhere at a FILE* a data file had is read through the C library.
    FILE* plain = std::fopen("f3.dat", "rb");
    REQUIRE(plain);
    uint32_t value = 0;
    // Nothing has consumed the version word of this file, so it comes first and the three words,
    // 12 bytes, are left.
    REQUIRE(ReadU32(plain, value));
    CHECK(value == g_nDataVersion);
    CHECK(BytesLeft(plain) == 12);
    std::fclose(plain);
}

TEST_CASE("a small file read after a large one ends at its own end")
{
    TempDir dir;
    cCheckedVector<cTextRecord> records = ManyRecords();
    WriteList(records, "large.dat");
    FILE* file = OpenDataFileWrite("small.dat");
    REQUIRE(file);
    REQUIRE(WriteU32(file, 77));
    REQUIRE(CloseDataFile(file));

    // The large file is read to its end and closed first, so bytes or lengths kept from it would
    // show up in the small file's checks.
    file = OpenDataFileRead("large.dat");
    REQUIRE(file);
    cCheckedVector<cTextRecord> read;
    REQUIRE(ReadRecordVector(read, file));
    CloseDataFile(file);

    file = OpenDataFileRead("small.dat");
    REQUIRE(file);
    CHECK(BytesLeft(file) == 4);
    // Asking for 5 bytes with 4 left must fail without consuming any, since the word is still read
    // in full below.
    CHECK(TakeBytes(file, 5) == nullptr);
    uint32_t value = 0;
    CHECK(ReadU32(file, value));
    CHECK(value == 77);
    CHECK(BytesLeft(file) == 0);
    CHECK(ReadU32(file, value) == 0);
    CHECK(TakeBytes(file, 1) == nullptr);
    CloseDataFile(file);
}

TEST_CASE("a stream detached and another attached for the same FILE* is the one found")
{
    TempDir dir;
    FILE* file = std::fopen("key.dat", "wb");
    REQUIRE(file);
    std::unique_ptr<cDataStream> made = cDataStream::ForWriting(file);
    // The pointer is kept for comparison only, because ownership moves into AttachStream.
    cDataStream* first = made.get();
    REQUIRE(AttachStream(file, std::move(made)));
    CHECK(StreamOf(file) == first);
    // Detaching hands ownership back and the temporary destroys the stream at the end of this
    // statement, so first must not be dereferenced afterwards.
    CHECK(DetachStream(file).get() == first);
    CHECK(StreamOf(file) == nullptr);

    // Nothing is read through this stream, so it does not matter that the file is open for
    // writing.
    made = cDataStream::ForReading(file, 0, 0);
    cDataStream* second = made.get();
    REQUIRE(AttachStream(file, std::move(made)));
    CHECK(StreamOf(file) == second);
    CHECK(DetachStream(file).get() == second);
    std::fclose(file);
}
