// Damaged record files in the sanitizer build: truncated, with oversized counts and lengths,
// mutated byte by byte and random. The loaders must stop cleanly: no read past the end, no
// allocation of what a damaged count claims, no crash.
#include "records/SerialRecord.h"

#include "base/CheckedAccess.h"
#include "base/ReportLog.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <cstdlib>

namespace {

class cLeaf : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;
    cLeaf()
    {
        RegisterFields(g_nDataVersion);
        SetDefaults();
    }
    void RegisterFields(uint32_t) override
    {
        ClearFields();
        RegisterInt8(m_cFlags, 3);
        RegisterInt32(&m_nValue);
        RegisterString(&m_strText);
    }
    int8_t m_cFlags[3] = {};
    int32_t m_nValue = 0;
    std::string m_strText;
};

// A record with every kind of extra part: a record vector, an optional sub-record and a value
// vector, after its own body, as the project's records have them.
class cNode : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;
    cNode()
    {
        RegisterFields(g_nDataVersion);
        SetDefaults();
    }
    void RegisterFields(uint32_t) override
    {
        ClearFields();
        RegisterInt16(&m_sKind);
        RegisterDouble(&m_dSpeed);
        RegisterString(&m_strName);
        RegisterString(&m_strNote);
    }
    int Load(FILE* file) override
    {
        return cSerialRecord::Load(file) && ReadRecordVector(m_vLeaves, file) && ReadSharedRecord(m_spExtra, file) &&
               ReadValueVector(m_vValues, file);
    }
    int Save(FILE* file) override
    {
        return cSerialRecord::Save(file) && WriteRecordVector(m_vLeaves, file) &&
               WriteSharedRecord(m_spExtra, file) && WriteValueVector(m_vValues, file);
    }
    int16_t m_sKind = 0;
    double m_dSpeed = 0;
    std::string m_strName;
    std::string m_strNote;
    cCheckedVector<cLeaf> m_vLeaves;
    boost::shared_ptr<cLeaf> m_spExtra;
    cCheckedVector<int32_t> m_vValues;
};

// Loading a damaged file may ask the program to close; here nothing closes.
struct DamageFixture {
    TempDir dir;
    DamageFixture()
    {
        ReportLogInit("report.txt");
        SetCloseRequestHandler(nullptr);
    }
    ~DamageFixture() { ReportLogInit(nullptr); }
};

Bytes GoodNodeFile()
{
    cNode node;
    node.m_sKind = 3;
    node.m_dSpeed = 2.5;
    node.m_strName = "ノード";
    node.m_strNote = "a\r\nb";
    node.m_vLeaves.resize(2);
    node.m_vLeaves[1].m_strText = "leaf";
    node.m_spExtra.reset(new cLeaf);
    node.m_spExtra->m_nValue = 9;
    node.m_vValues = {1, 2, 3};
    REQUIRE(node.Save("good.dat"));
    return ReadFileBytes("good.dat");
}

int LoadNode(const Bytes& bytes)
{
    WriteFileBytes("damaged.dat", bytes);
    cNode node;
    return node.Load("damaged.dat");
}

void PokeU32(Bytes& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

TEST_CASE_FIXTURE(DamageFixture, "a whole nested file loads; every truncation of it fails")
{
    Bytes good = GoodNodeFile();
    REQUIRE(LoadNode(good) == 1);
    for (size_t length = 4; length < good.size(); ++length) {
        CAPTURE(length);
        CHECK(LoadNode(Bytes(good.begin(), good.begin() + static_cast<long>(length))) == 0);
    }
}

TEST_CASE_FIXTURE(DamageFixture, "huge counts and lengths in every word position never allocate what they claim")
{
    Bytes good = GoodNodeFile();
    // Any word of the file may be a count, a length or a flag; overwrite each with values that
    // would ask for gigabytes or run far past the end.
    for (uint32_t huge : {0x7FFFFFFFu, 0xFFFFFFFFu, 0x00FFFFFFu, 0x10000u}) {
        for (size_t at = 4; at + 4 <= good.size(); ++at) {
            CAPTURE(huge);
            CAPTURE(at);
            Bytes damaged = good;
            PokeU32(damaged, at, huge);
            LoadNode(damaged);
        }
    }
    // The known count words fail the load: the leaf vector's count right after the node's body
    // (version, N, the values, S, two strings) and the value vector's count before its 3 ints.
    const size_t leafCount = 4 + 4 + 2 + 8 + 4 + (4 + 7) + (4 + 5);
    const size_t valueCount = good.size() - 16;
    REQUIRE(good[leafCount] == 2);
    REQUIRE(good[valueCount] == 3);
    for (size_t at : {leafCount, valueCount}) {
        CAPTURE(at);
        Bytes damaged = good;
        PokeU32(damaged, at, 0x40000000u);
        CHECK(LoadNode(damaged) == 0);
    }
}

TEST_CASE_FIXTURE(DamageFixture, "every byte flipped, one at a time, loads or fails without harm")
{
    Bytes good = GoodNodeFile();
    for (size_t at = 4; at < good.size(); ++at) {
        for (uint8_t mask : {uint8_t{0x01}, uint8_t{0x80}, uint8_t{0xFF}}) {
            CAPTURE(at);
            Bytes damaged = good;
            damaged[at] ^= mask;
            LoadNode(damaged);
        }
    }
}

TEST_CASE_FIXTURE(DamageFixture, "random files and random tails after a valid start")
{
    Bytes good = GoodNodeFile();
    std::srand(20240668);
    for (int round = 0; round < 2000; ++round) {
        Bytes bytes;
        if (round % 2) {
            size_t keep = 4 + static_cast<size_t>(std::rand()) % (good.size() - 4);
            bytes.assign(good.begin(), good.begin() + static_cast<long>(keep));
        } else {
            PutU32(bytes, static_cast<uint32_t>(std::rand() % 1000));
        }
        size_t tail = static_cast<size_t>(std::rand() % 256);
        for (size_t i = 0; i < tail; ++i) {
            // Small words are what counts look like, so favour them over uniform noise.
            bytes.push_back(std::rand() % 3 ? static_cast<uint8_t>(std::rand() % 4) : static_cast<uint8_t>(std::rand()));
        }
        LoadNode(bytes);
    }
}
