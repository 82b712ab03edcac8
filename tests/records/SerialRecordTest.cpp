// Record base: body layout, versions, retired members, copying, CR stripping and damaged files.
#include "records/SerialRecord.h"

#include "base/ReportLog.h"
#include "records/SafeSave.h"
#include "tests/records/RecordFileRead.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <cstdlib>
#include <utility>

namespace {

// A small record: a 2-byte value, a 2-element array, a string; a double and a second string
// that appear from version 300; a 4-byte member retired at version 200.
class cTestRecord : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    // Registration comes first because Clear, called by SetDefaults, walks the registered members;
    // with empty registries it would have nothing to zero.
    cTestRecord()
    {
        RegisterFields(g_nDataVersion);
        SetDefaults();
    }
    void SetDefaults()
    {
        // Clear has to run before the two assignments, as it would wipe them: it sets members to
        // zero or empty, not to their defaults.
        Clear();
        m_dScale = 1.5;
        m_strTitle = "既定";
    }
    void RegisterFields(uint32_t version) override
    {
        // Registering again for another version must start from empty registries, or the new slots
        // would be added behind the old ones. The order of the calls is the order on disk. Version
        // 150 gives the value slots m_sValue, m_nPair and the retired member; version 668 gives
        // m_sValue, m_nPair and m_dScale.
        ClearFields();
        RegisterInt16(&m_sValue);
        RegisterInt32(m_nPair, 2);
        // The retired member still needs a slot in old files, or the bytes after it would be read
        // into the wrong place. Its value goes to a global that no test reads back.
        if (version < 200)
            RegisterInt32(&g_nRetiredField32);
        if (version >= 300)
            RegisterDouble(&m_dScale);
        RegisterString(&m_strName);
        if (version < 200)
            RegisterString(&g_strRetiredField);
        if (version >= 300)
            RegisterString(&m_strTitle);
    }

    int16_t m_sValue = 0;
    int32_t m_nPair[2] = {};
    double m_dScale = 0;
    std::string m_strName;
    std::string m_strTitle;
};

// Only the three first members, as in the format's worked example.
class cExampleRecord : public cSerialRecord {
public:
    cExampleRecord() { RegisterFields(g_nDataVersion); }
    void RegisterFields(uint32_t) override
    {
        ClearFields();
        RegisterInt16(&m_sValue);
        RegisterInt32(m_nPair, 2);
        RegisterString(&m_strName);
    }
    int16_t m_sValue = 5;
    int32_t m_nPair[2] = {1, 2};
    std::string m_strName = "ab";
};

// Members side by side in memory, registered in memory order, out of it and around a retired
// member and an unregistered one: values that sit together move together, and no more.
class cPackedRecord : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    // No constructor calls this, so the tests rely on Save and Load to register the members
    // themselves. At the current version that makes seven slots, since m_cD counts once for its
    // three bytes: A, B, C, D, E, G, F.
    void RegisterFields(uint32_t version) override
    {
        ClearFields();
        RegisterInt32(&m_nA);
        RegisterInt32(&m_nB);
        if (version < 200)
            RegisterInt32(&g_nRetiredField32);
        RegisterInt32(&m_nC);
        RegisterInt8(m_cD, 3);
        RegisterInt8(&m_cE);
        RegisterInt32(&m_nG);  // G comes before F on disk, after it in memory
        RegisterInt32(&m_nF);
    }

    int32_t m_nA = 1;
    int32_t m_nB = 2;
    int32_t m_nC = 3;
    int8_t m_cD[3] = {4, 5, 6};
    int8_t m_cE = 7;
    int32_t m_nKeep = 99;  // never registered: no load, save or clear touches it
    int32_t m_nF = 8;
    int32_t m_nG = 9;
};

// One run of N bytes with guard bytes behind it that are never registered: a run is copied in
// pieces whose sizes depend on N, and none may reach past its end.
template <int N>
class cRunRecord : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    void RegisterFields(uint32_t) override
    {
        ClearFields();
        RegisterInt8(m_cBytes, N);
    }

    int8_t m_cBytes[N] = {};
    // Being bytes as well, these follow m_cBytes without padding, so a copy that runs even one
    // byte too far lands in them.
    int8_t m_cGuard[8] = {};
};

// A record whose default holds two children that differ from a default child, as the default
// slots of a set do: reading must not let them leak into the children it reads.
class cParentRecord : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    // The values 9, 7.0 and "slot" are chosen to differ from what cTestRecord's own constructor
    // sets, so a reused child would betray itself in the members its file does not hold.
    cParentRecord()
    {
        m_vChildren.resize(2);
        for (cTestRecord& child : m_vChildren) {
            child.m_nPair[0] = 9;
            child.m_dScale = 7.0;
            child.m_strTitle = "slot";
        }
    }
    void RegisterFields(uint32_t) override
    {
        ClearFields();
        RegisterInt32(&m_nId);
    }
    // The record's own body comes first and the child list follows it, in the same order as in
    // Save. If the body fails, the && skips the list and the result is 0.
    int Load(FILE* file) override { return cSerialRecord::Load(file) && ReadRecordVector(m_vChildren, file); }
    int Save(FILE* file) override { return cSerialRecord::Save(file) && WriteRecordVector(m_vChildren, file); }

    int32_t m_nId = 0;
    cCheckedVector<cTestRecord> m_vChildren;
};

// A version-150 body of cTestRecord: no scale, no title, the retired members.
void PutOldChild(Bytes& out, int16_t value)
{
    PutU32(out, 3);
    PutU16(out, static_cast<uint16_t>(value));
    // The first two zeros are the elements of m_nPair, which share one slot; the third is the
    // retired 4-byte member. With m_sValue that makes the three slots announced above.
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 2);
    PutString(out, "child");
    PutString(out, "");
}

// Writes what precedes a parent's children: one value slot, the id, a string count of zero and
// then the number of children, which ReadRecordVector reads.
void PutParentHead(Bytes& out, int32_t id, uint32_t children)
{
    PutU32(out, 1);
    PutU32(out, static_cast<uint32_t>(id));
    PutU32(out, 0);
    PutU32(out, children);
}

struct LogFixture {
    // As a member, the folder is set up before the constructor body names report.txt and is
    // destroyed after the destructor body has ended the log with ReportLogInit(nullptr).
    TempDir dir;
    LogFixture() { ReportLogInit("report.txt"); }
    ~LogFixture() { ReportLogInit(nullptr); }
};

// Drops the 4-byte version word in front of the body. The file must have at least 4 bytes, or the
// iterator would pass the end.
Bytes BodyOnly(const Bytes& file) { return Bytes(file.begin() + 4, file.end()); }

// Saves a run of N bytes 1..N and loads it into a record whose guard bytes must stay as they are.
template <int N>
void CheckRunOf()
{
    CAPTURE(N);
    cRunRecord<N> record;
    for (int i = 0; i < N; ++i)
        record.m_cBytes[i] = static_cast<int8_t>(i + 1);
    REQUIRE(record.Save("run.dat"));
    Bytes body;
    // The whole array is a single slot whatever N is, so the value count stays 1; the zero after
    // the bytes is the string count.
    PutU32(body, 1);
    for (int i = 0; i < N; ++i)
        body.push_back(static_cast<uint8_t>(i + 1));
    PutU32(body, 0);
    CHECK(BodyOnly(ReadFileBytes("run.dat")) == body);

    cRunRecord<N> loaded;
    // 0x55 is 85, which differs both from the initial zeros and from the run's values 1 to 24, so
    // a stray write of either kind shows.
    for (int8_t& guard : loaded.m_cGuard)
        guard = 0x55;
    REQUIRE(loaded.Load("run.dat"));
    for (int i = 0; i < N; ++i)
        CHECK(loaded.m_cBytes[i] == i + 1);
    for (int8_t guard : loaded.m_cGuard)
        CHECK(guard == 0x55);
}

// The fold runs CheckRunOf once for each number in the sequence. The sequence starts at 0 and an
// array needs at least one element, hence N + 1: 0 to 23 become runs of 1 to 24 bytes.
template <int... N>
void CheckRunsOf(std::integer_sequence<int, N...>)
{
    (CheckRunOf<N + 1>(), ...);
}

} // namespace

TEST_CASE_FIXTURE(LogFixture, "record body is written as the format's example")
{
    cExampleRecord record;
    REQUIRE(record.Save("r.dat"));
    // Read in order: 2 value slots, the 2-byte 5, the pair 1 and 2, 1 string, its length 3
    // including the closing NUL, then "ab" and the NUL.
    Bytes expected = {2, 0, 0, 0, 5, 0, 1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0, 'a', 'b', 0};
    Bytes file = ReadFileBytes("r.dat");
    // The version word is stored low byte first: 0x029C is 668.
    CHECK(Bytes(file.begin(), file.begin() + 4) == Bytes{0x9C, 0x02, 0, 0});
    CHECK(BodyOnly(file) == expected);

    record.m_strName.clear();
    REQUIRE(record.Save("r.dat"));
    // Takes off the string's 4 length bytes and 3 text bytes but leaves the string count of 1. An
    // empty string is then just the length 1, with no NUL byte behind it.
    expected.resize(expected.size() - 7);
    PutU32(expected, 1);
    CHECK(BodyOnly(ReadFileBytes("r.dat")) == expected);
}

TEST_CASE_FIXTURE(LogFixture, "strings: a NUL cuts, empty reads back empty")
{
    cTestRecord record;
    record.m_strName = std::string("ab\0cd", 5);
    record.m_strTitle.clear();
    REQUIRE(record.Save("r.dat"));
    // The saved record keeps what its file holds.
    CHECK(record.m_strName == "ab");
    cTestRecord loaded;
    REQUIRE(loaded.Load("r.dat"));
    CHECK(loaded.m_strName == "ab");
    // The constructor had set a default title, so an empty one here proves that the stored empty
    // string replaced it rather than being passed over.
    CHECK(loaded.m_strTitle.empty());
}

TEST_CASE_FIXTURE(LogFixture, "an old file keeps defaults of newer members and lines up retired ones")
{
    Bytes old;
    PutU32(old, 150);             // version word
    PutU32(old, 3);               // three value slots in version 150
    PutU16(old, 7);
    PutU32(old, 11);
    PutU32(old, 12);
    PutU32(old, 0xDEAD);          // retired 4-byte member
    PutU32(old, 2);               // two strings
    PutString(old, "名前");
    PutString(old, "retired");
    WriteFileBytes("old.dat", old);

    cTestRecord record;
    REQUIRE(record.Load("old.dat"));
    CHECK(record.m_sValue == 7);
    CHECK(record.m_nPair[1] == 12);
    CHECK(record.m_strName == "名前");
    CHECK(record.m_dScale == 1.5);
    CHECK(record.m_strTitle == "既定");
    // The last value slot is the 8-byte m_dScale at the current version. If the layout of version
    // 150 were still registered, it would be the retired 4-byte member.
    CHECK(record.ValueSlots().back().size == 8);   // registries are back at the current version

    REQUIRE(record.Save("new.dat"));
    cTestRecord again;
    // Overwrites the constructor's 1.5, so that the 1.5 found after loading can only have come
    // from the file.
    again.m_dScale = 0;
    REQUIRE(again.Load("new.dat"));
    // This global holds the version word of the file opened last, here new.dat, and no longer the
    // 150 of old.dat.
    CHECK(g_nFileVersion == 668);
    CHECK(again.m_dScale == 1.5);
    CHECK(again.m_strTitle == "既定");
    CHECK(Equals(record, again) == 1);
}

TEST_CASE_FIXTURE(LogFixture, "CR stripping follows the process switch")
{
    cTestRecord record;
    record.m_strName = "A\r\nB";
    record.m_strTitle = "\r\r";
    REQUIRE(record.Save("r.dat"));

    struct Case { int strip; const char* name; const char* title; };
    // The same file is read under both settings. That the second one returns the CRs shows that
    // the file holds them and that stripping happens on reading. With stripping on, a title of two
    // CRs becomes empty.
    for (Case c : {Case{1, "A\nB", ""}, Case{0, "A\r\nB", "\r\r"}}) {
        CAPTURE(c.strip);
        SetDataVersion(668, c.strip);
        cTestRecord loaded;
        REQUIRE(loaded.Load("r.dat"));
        CHECK(loaded.m_strName == c.name);
        CHECK(loaded.m_strTitle == c.title);
    }
    // The switch holds for the whole process, so it is left off for the tests that follow.
    SetDataVersion(668, 0);
}

TEST_CASE("equality looks at every array element and at strings")
{
    cTestRecord a, b;
    CHECK(Equals(a, b) == 1);
    b.m_nPair[1] = 9;
    CHECK(Equals(a, b) == 0);
    // Puts the pair back to its default, so that the name is the only difference left for the last
    // check.
    b.m_nPair[1] = 0;
    b.m_strName = "x";
    CHECK(Equals(a, b) == 0);
}

TEST_CASE("a copy's registries point into the copy")
{
    cTestRecord source;
    source.m_sValue = 3;
    cTestRecord copy(source);
    CHECK(Equals(copy, source) == 1);
    // The equality above would hold even if the copy's slots still pointed into source, because
    // source would then be compared with itself. Changing source afterwards tells the two
    // situations apart.
    source.m_sValue = 4;
    source.m_strName = "changed";
    CHECK(Equals(copy, source) == 0);
    for (const ValueSlot& slot : copy.ValueSlots()) {
        CHECK(slot.owner == &copy);
        // Distance from the start of the copy to the registered member; from 0 up to sizeof copy
        // it lies inside the copy, and outside that range it belongs to another object.
        auto offset = static_cast<char*>(slot.member) - reinterpret_cast<char*>(&copy);
        CHECK(offset >= 0);
        CHECK(offset < static_cast<long>(sizeof copy));
    }

    cTestRecord assigned;
    assigned = source;
    CHECK(assigned.m_sValue == 4);
    source.m_sValue = 5;
    CHECK(Equals(assigned, source) == 0);
}

TEST_CASE("Clear and Assign walk the registered members only")
{
    cTestRecord a;
    a.m_sValue = 2;
    a.m_nPair[0] = 8;
    a.m_strName = "n";
    cTestRecord b;
    b.Assign(a);
    CHECK(b.m_nPair[0] == 8);
    CHECK(b.m_strName == "n");
    a.Clear();
    CHECK(a.m_sValue == 0);
    // Zero and not the default 1.5: Clear empties members, and setting defaults is left to the
    // record.
    CHECK(a.m_dScale == 0);
    CHECK(a.m_strTitle.empty());
}

TEST_CASE_FIXTURE(LogFixture, "record vectors and shared sub-records")
{
    cCheckedVector<cTestRecord> list(3);
    list[2].m_sValue = 42;
    boost::shared_ptr<cTestRecord> present(new cTestRecord), absent;
    present->m_strName = "sub";
    FILE* file = OpenDataFileWrite("v.dat");
    REQUIRE(file);
    REQUIRE(WriteRecordVector(list, file));
    REQUIRE(WriteSharedRecord(present, file));
    // Writing a null pointer is allowed and must leave something in the file, because the reader
    // has to tell an absent record from a present one.
    REQUIRE(WriteSharedRecord(absent, file));
    cCheckedVector<cTestRecord> empty;
    REQUIRE(WriteRecordVector(empty, file));
    REQUIRE(CloseDataFile(file));

    file = OpenDataFileRead("v.dat");
    REQUIRE(file);
    cCheckedVector<cTestRecord> readList;
    // first starts null and must be given a new record; second starts with a record and must end
    // up null, since the file says absent. readEmpty below likewise starts with two elements that
    // a count of zero has to remove.
    boost::shared_ptr<cTestRecord> first, second(new cTestRecord);
    cCheckedVector<cTestRecord> readEmpty(2);
    CHECK(ReadRecordVector(readList, file));
    CHECK(ReadSharedRecord(first, file));
    CHECK(ReadSharedRecord(second, file));
    CHECK(ReadRecordVector(readEmpty, file));
    CloseDataFile(file);

    REQUIRE(readList.size() == 3);
    CHECK(readList[2].m_sValue == 42);
    REQUIRE(first.get() != nullptr);
    CHECK(first->m_strName == "sub");
    CHECK(second.get() == nullptr);
    CHECK(readEmpty.empty());
}

TEST_CASE_FIXTURE(LogFixture, "lists inside listed records start every element as a default element")
{
    // In version 150 the children have neither a scale nor a title, so those two members show
    // which state each element had before it was read: 1.5 and the default title if fresh, 7.0 and
    // "slot" if a parent's preset child was reused.
    Bytes old;
    PutU32(old, 150);
    PutU32(old, 2);  // two parents
    // Three children are more than the two a new parent already has, while the second parent's
    // single child is fewer, so the preset list has to grow in one case and shrink in the other.
    PutParentHead(old, 1, 3);
    for (int16_t value : {10, 11, 12})
        PutOldChild(old, value);
    PutParentHead(old, 2, 1);
    PutOldChild(old, 20);
    WriteFileBytes("old.dat", old);

    FILE* file = OpenDataFileRead("old.dat");
    REQUIRE(file);
    cCheckedVector<cParentRecord> parents;
    CHECK(ReadRecordVector(parents, file));
    CloseDataFile(file);

    REQUIRE(parents.size() == 2);
    REQUIRE(parents[0].m_vChildren.size() == 3);
    REQUIRE(parents[1].m_vChildren.size() == 1);
    for (const cParentRecord& parent : parents)
        for (const cTestRecord& child : parent.m_vChildren) {
            CHECK(child.m_nPair[0] == 0);
            CHECK(child.m_dScale == 1.5);
            CHECK(child.m_strTitle == "既定");
            CHECK(child.m_strName == "child");
        }
    CHECK(parents[0].m_vChildren[2].m_sValue == 12);
    CHECK(parents[1].m_vChildren[0].m_sValue == 20);

    SUBCASE("a read that fails in the first child leaves that child alone in the list")
    {
        Bytes damaged;
        PutU32(damaged, 150);
        PutU32(damaged, 1);
        PutParentHead(damaged, 1, 3);
        // Offset of the first child's value count. Setting its low byte to 0x40 makes the count 64
        // against 3 registered slots, so the read stops there.
        const std::size_t firstChild = damaged.size();
        for (int16_t value : {10, 11, 12})
            PutOldChild(damaged, value);
        damaged[firstChild] = 0x40;  // more value slots than the child has
        WriteFileBytes("damaged.dat", damaged);
        file = OpenDataFileRead("damaged.dat");
        REQUIRE(file);
        CHECK(ReadRecordVector(parents, file) == 0);
        CloseDataFile(file);
        // The list still held two parents from the first read; the failed read must replace them
        // with the one parent it had begun.
        REQUIRE(parents.size() == 1);
        CHECK(parents[0].m_vChildren.size() == 1);
    }
}

TEST_CASE("an empty name opens \"err\", which normally does not exist")
{
    TempDir dir;
    CHECK(OpenDataFileRead("") == nullptr);
    CHECK(OpenDataFileRead(nullptr) == nullptr);
    // Four bytes are just a version word, here 1, which is enough to open the file and set
    // g_nFileVersion.
    WriteFileBytes("err", Bytes{1, 0, 0, 0});
    FILE* file = OpenDataFileRead("");
    CHECK(file != nullptr);
    CHECK(g_nFileVersion == 1);
    CloseDataFile(file);
}

TEST_CASE_FIXTURE(LogFixture, "a failed save leaves the previous file whole")
{
    cTestRecord record;
    record.m_strName = "first";
    REQUIRE(record.Save("keep.dat"));
    Bytes before = ReadFileBytes("keep.dat");
    CHECK(record.Save("no_such_folder/keep.dat") == 0);
    CHECK(ReadFileBytes("keep.dat") == before);
    // The first save must have left no temporary file beside its result either.
    CHECK_FALSE(FileExists(TemporaryPathFor("keep.dat")));
}

TEST_CASE_FIXTURE(LogFixture, "damaged files fail the load without over-reading or huge allocations")
{
    cTestRecord good;
    good.m_strName = "abcdef";
    REQUIRE(good.Save("good.dat"));
    Bytes bytes = ReadFileBytes("good.dat");

    SUBCASE("every truncation fails")
    {
        // Starts at 4 so that the version word stays whole and the cut falls in the body; the full
        // length is left out because that file is valid.
        for (size_t length = 4; length < bytes.size(); ++length) {
            CAPTURE(length);
            WriteFileBytes("cut.dat", Bytes(bytes.begin(), bytes.begin() + static_cast<long>(length)));
            cTestRecord record;
            CHECK(record.Load("cut.dat") == 0);
        }
    }
    SUBCASE("a value count above the registered slots fails")
    {
        Bytes damaged = bytes;
        // Byte 4 is the low byte of the value count, right after the version word: the count
        // becomes 64 where 3 slots are registered.
        damaged[4] = 0x40;
        WriteFileBytes("bad.dat", damaged);
        cTestRecord record;
        CHECK(record.Load("bad.dat") == 0);
        CHECK(ReadFileText("report.txt").find("err V[") != std::string::npos);
    }
    SUBCASE("a huge string length or zero length fails")
    {
        // Zero is invalid because even an empty string is stored with length 1. The two large
        // lengths announce far more text than the file holds, and the last would be -1 as a signed
        // number.
        for (uint32_t length : {0u, 0x7FFFFFFFu, 0xFFFFFFFFu}) {
            Bytes damaged;
            PutU32(damaged, 668);
            PutU32(damaged, 0);
            PutU32(damaged, 1);
            PutU32(damaged, length);
            WriteFileBytes("bad.dat", damaged);
            cTestRecord record;
            CHECK(record.Load("bad.dat") == 0);
        }
    }
    SUBCASE("a huge record-vector count fails")
    {
        Bytes damaged;
        PutU32(damaged, 668);
        // The file ends right after this count, so the list must be refused without first making
        // room for that many elements.
        PutU32(damaged, 0xFFFFFFF0u);
        WriteFileBytes("bad.dat", damaged);
        FILE* file = OpenDataFileRead("bad.dat");
        cCheckedVector<cTestRecord> list;
        CHECK(ReadRecordVector(list, file) == 0);
        CloseDataFile(file);
    }
    SUBCASE("random bytes never crash")
    {
        // A fixed seed repeats the same sequence of files on each run with the same library, so a
        // crash can be reproduced.
        std::srand(668);
        for (int round = 0; round < 300; ++round) {
            Bytes noise;
            // Versions 0 to 699 fall on both sides of 200 and 300, so noise is read with the
            // retired members and with the newer ones.
            PutU32(noise, static_cast<uint32_t>(std::rand() % 700));
            size_t length = static_cast<size_t>(std::rand() % 64);
            for (size_t i = 0; i < length; ++i)
                noise.push_back(static_cast<uint8_t>(std::rand()));
            WriteFileBytes("noise.dat", noise);
            FILE* file = OpenDataFileRead("noise.dat");
            REQUIRE(file);
            cCheckedVector<cTestRecord> list;
            // The result is ignored, since noise may happen to form a valid list. The same file is
            // then loaded as a single record, which takes its first word after the version as a
            // value count instead of an element count.
            ReadRecordVector(list, file);
            CloseDataFile(file);
            cTestRecord record;
            record.Load("noise.dat");
        }
    }
}

TEST_CASE_FIXTURE(LogFixture, "a run of every length from 1 to 24 bytes moves whole and touches nothing behind it")
{
    CheckRunsOf(std::make_integer_sequence<int, 24>());
}

TEST_CASE_FIXTURE(LogFixture, "members side by side are read, written and cleared as registered, and no others")
{
    Bytes body;
    PutU32(body, 7);
    for (uint32_t value : {1u, 2u, 3u})
        PutU32(body, value);
    Append(body, {4, 5, 6, 7});
    // 9 is m_nG and 8 is m_nF: the file follows the order of registration, although m_nF comes
    // first in memory.
    PutU32(body, 9);
    PutU32(body, 8);
    PutU32(body, 0);

    cPackedRecord record;
    REQUIRE(record.Save("packed.dat"));
    CHECK(BodyOnly(ReadFileBytes("packed.dat")) == body);

    struct Case {
        const char* name;
        uint32_t version;
        Bytes body;
    };
    Bytes changed;
    PutU32(changed, 7);
    for (uint32_t value : {11u, 12u, 13u})
        PutU32(changed, value);
    Append(changed, {14, 15, 16, 17});
    PutU32(changed, 19);
    PutU32(changed, 18);
    PutU32(changed, 0);
    Bytes old;
    // Eight slots, because the retired member has one of its own between B and C. Its 0xDEAD must
    // not turn up in m_nC, which has to receive the 13 behind it.
    PutU32(old, 8);
    for (uint32_t value : {11u, 12u, 0xDEADu, 13u})
        PutU32(old, value);
    Append(old, {14, 15, 16, 17});
    PutU32(old, 19);
    PutU32(old, 18);
    PutU32(old, 0);
    Bytes partial;
    // Three slots cover A, B and C alone; the zero at the end is the string count.
    PutU32(partial, 3);
    for (uint32_t value : {11u, 12u, 13u})
        PutU32(partial, value);
    PutU32(partial, 0);
    const Case cases[] = {
        {"every slot", kDataVersion, changed},
        {"an old file with a retired member between", 150, old},
    };
    for (const Case& c : cases) {
        CAPTURE(c.name);
        Bytes file;
        PutU32(file, c.version);
        Append(file, c.body);
        WriteFileBytes("in.dat", file);
        cPackedRecord loaded;
        // Differs from the initial 99, so the check after loading would notice a reset to the
        // initial value as well as an overwrite.
        loaded.m_nKeep = 42;
        REQUIRE(loaded.Load("in.dat"));
        CHECK(loaded.m_nA == 11);
        CHECK(loaded.m_nC == 13);
        CHECK(loaded.m_cD[2] == 16);
        CHECK(loaded.m_cE == 17);
        CHECK(loaded.m_nF == 18);
        CHECK(loaded.m_nG == 19);
        CHECK(loaded.m_nKeep == 42);
    }

    SUBCASE("a file with fewer slots keeps the later members")
    {
        Bytes file;
        PutU32(file, kDataVersion);
        Append(file, partial);
        WriteFileBytes("in.dat", file);
        cPackedRecord loaded;
        REQUIRE(loaded.Load("in.dat"));
        CHECK(loaded.m_nC == 13);
        // The members behind the third slot keep the values the new object started with, 4 for
        // m_cD[0] and 9 for m_nG.
        CHECK(loaded.m_cD[0] == 4);
        CHECK(loaded.m_nG == 9);
    }

    SUBCASE("Clear zeroes the registered members only")
    {
        // The Save above has already registered this record's members, and those are what Clear
        // walks; m_nKeep was never among them.
        record.Clear();
        CHECK(record.m_nA == 0);
        CHECK(record.m_cE == 0);
        CHECK(record.m_nG == 0);
        CHECK(record.m_nKeep == 99);
    }
}

namespace {

// Values only, so that lists of it are read a whole body at a time: a 1-byte and a 2-byte value,
// a pair that files hold from version 300, and a member no file holds.
class cValuesRecord : public cSerialRecord {
public:
    cValuesRecord() { SetDefaults(); }
    void SetDefaults()
    {
        Clear();
        // This default survives a read only if the file is older than version 300 and so lacks the
        // pair; m_nKept below keeps its 7 whatever the version.
        m_nPair[1] = 5;
        m_nKept = 7;
    }
    void RegisterFields(uint32_t version) override
    {
        ClearFields();
        RegisterInt8(&m_cSmall);
        RegisterInt16(&m_sMiddle);
        if (version >= 300)
            RegisterInt32(m_nPair, 2);
    }

    int8_t m_cSmall = 0;
    int16_t m_sMiddle = 0;
    int32_t m_nPair[2] = {};
    int32_t m_nKept = 0;
};

// Holds a list of them; a new holder already has two, which a read inside a list reuses.
class cValuesHolder : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    cValuesHolder() : m_vValues(2) { Clear(); }
    void RegisterFields(uint32_t) override
    {
        ClearFields();
        RegisterInt32(&m_nId);
    }
    // The list follows the holder's own body and is skipped if that body fails. Save has no
    // counterpart here, because the test builds its files byte by byte.
    int Load(FILE* file) override { return cSerialRecord::Load(file) && ReadRecordVector(m_vValues, file); }

    int32_t m_nId = 0;
    cCheckedVector<cValuesRecord> m_vValues;
};

void PutValues(Bytes& out, uint32_t version, int8_t small, int16_t middle, int32_t first, int32_t second)
{
    // With the counts, an element takes 4 + 1 + 2 + 8 + 4 = 19 bytes from version 300 on, and 11
    // without the pair.
    PutU32(out, version >= 300 ? 3 : 2);  // the pair is one slot
    out.push_back(static_cast<uint8_t>(small));
    PutU16(out, static_cast<uint16_t>(middle));
    if (version >= 300) {
        PutU32(out, static_cast<uint32_t>(first));
        PutU32(out, static_cast<uint32_t>(second));
    }
    PutU32(out, 0);
}

// Three holders with 3, 1 and 2 elements.
Bytes HoldersFile(uint32_t version)
{
    Bytes out;
    PutU32(out, version);
    PutU32(out, 3);
    // A new holder already has two elements, so these counts make its list grow, shrink and keep
    // its size.
    const int counts[3] = {3, 1, 2};
    for (int holder = 0; holder < 3; ++holder) {
        PutU32(out, 1);
        PutU32(out, static_cast<uint32_t>(100 + holder));
        PutU32(out, 0);
        PutU32(out, static_cast<uint32_t>(counts[holder]));
        for (int i = 0; i < counts[holder]; ++i) {
            // Gives each element its own numbers, so one read into the wrong place shows. The
            // second element of the third holder has n = 21 and holds 21, 1021, 20021 and -21.
            const int n = holder * 10 + i;
            PutValues(out, version, static_cast<int8_t>(n), static_cast<int16_t>(1000 + n), 20000 + n, -n);
        }
    }
    return out;
}

struct HoldersRead {
    int m_nResult = 0;
    std::vector<std::vector<int32_t>> m_vHolders;  // id, then the five members of each element
};

// Reads the holders as ReadRecordFile does, then takes each one's members.
HoldersRead ReadHolders(const char* path, bool buffered)
{
    HoldersRead read;
    cCheckedVector<cValuesHolder> holders;
    read.m_nResult = ReadRecordFile(holders, path, buffered);
    // Runs after a failed read as well, so that what was left in the list can be compared too.
    for (const cValuesHolder& holder : holders) {
        std::vector<int32_t> members{holder.m_nId};
        for (const cValuesRecord& values : holder.m_vValues)
            members.insert(members.end(),
                           {values.m_cSmall, values.m_sMiddle, values.m_nPair[0], values.m_nPair[1], values.m_nKept});
        read.m_vHolders.push_back(members);
    }
    return read;
}

} // namespace

TEST_CASE_FIXTURE(LogFixture, "lists of value-only records read from the buffer give what each record's Load gives")
{
    struct Case {
        const char* m_pName;
        uint32_t m_nVersion;
        std::size_t m_nDamageAt;  // from the end of the file; 0: intact
        uint8_t m_cDamage;
    };
    // The offset 4 + 4 + 4 + 2 + 1 + 4 = 19 counts back over the string count, the pair, the two
    // small values and the value count, and so hits the low byte of the last element's value
    // count. The offset 4 hits the low byte of its string count.
    const Case cases[] = {
        {"current version", kDataVersion, 0, 0},
        {"old version without the pair", 150, 0, 0},
        {"last element claims fewer values", kDataVersion, 4 + 4 + 4 + 2 + 1 + 4, 2},
        {"last element claims more values", kDataVersion, 4 + 4 + 4 + 2 + 1 + 4, 4},
        {"last element claims a string", kDataVersion, 4, 1},
    };
    for (const Case& c : cases) {
        CAPTURE(c.m_pName);
        Bytes file = HoldersFile(c.m_nVersion);
        if (c.m_nDamageAt)
            file[file.size() - c.m_nDamageAt] = c.m_cDamage;
        // Every truncation too: a body cut anywhere is refused as each record's Load refuses it.
        for (std::size_t size = file.size(); size >= 4; --size) {
            CAPTURE(size);
            // Sizes run from the full file down to the bare version word. At the current version
            // the file has 8 + 3 * 16 + 6 * 19 = 170 bytes, which makes 167 files for such a case.
            WriteFileBytes("values.dat", Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size)));
            const HoldersRead buffered = ReadHolders("values.dat", true);
            const HoldersRead direct = ReadHolders("values.dat", false);
            // The unbuffered read is the reference: for a damaged or shortened file, the test asks
            // that both ways agree on the result and on what they leave in the list, not what that
            // is.
            CHECK(buffered.m_nResult == direct.m_nResult);
            CHECK(buffered.m_vHolders == direct.m_vHolders);
            if (size == file.size() && !c.m_nDamageAt) {
                CHECK(buffered.m_nResult == 1);
                REQUIRE(buffered.m_vHolders.size() == 3);
                const bool pair = c.m_nVersion >= 300;
                // The third holder has id 102 and elements with n = 20 and 21. Without the pair in
                // the file, its members keep the defaults 0 and 5.
                CHECK(buffered.m_vHolders[2] == std::vector<int32_t>{102, 20, 1020, pair ? 20020 : 0, pair ? -20 : 5, 7,
                                                                     21, 1021, pair ? 20021 : 0, pair ? -21 : 5, 7});
            }
        }
    }
}
