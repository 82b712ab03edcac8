// Test fixtures of the behaviour records: a working folder with a report log, close-request
// counting, fake database sizes and byte access to record bodies.
#pragma once

#include "base/CheckedAccess.h"
#include "base/ReportLog.h"
#include "records/DataFile.h"
#include "records/ReferenceSizes.h"
#include "records/SerialRecord.h"
#include "tests/support/TempDir.h"

#include <doctest/doctest.h>

#include <array>
#include <string>
#include <vector>

inline int& CloseRequests()
{
    static int count = 0;
    return count;
}

inline void CountCloseRequest() { ++CloseRequests(); }

// A fresh folder with its report log; counts the close requests of checked containers.
struct RecordFixture {
    TempDir dir;
    RecordFixture()
    {
        ReportLogInit("report.txt");
        CloseRequests() = 0;
        SetCloseRequestHandler(CountCloseRequest);
        SetDataVersion(668, 0);
    }
    ~RecordFixture()
    {
        SetCloseRequestHandler(nullptr);
        SetDatabaseSizes(nullptr);
        SetDataVersion(668, 0);
        ReportLogInit(nullptr);
    }
    bool NothingReported() const
    {
        return CloseRequests() == 0 && ReadFileText("report.txt").find("err") == std::string::npos;
    }
};

// Database sizes as a test sets them; sword types by their position times.
class cFakeDatabase : public cDatabaseSizes {
public:
    cFakeDatabase() { counts.fill(100); }
    uint32_t EntryCount(DatabaseList list) const override
    {
        return list == DATABASE_SWORDTYPE ? static_cast<uint32_t>(swords.size()) : counts[list];
    }
    int SwordPositionCount(int swordType) const override
    {
        return static_cast<int>(swords.at(static_cast<size_t>(swordType)).size());
    }
    int SwordPositionTime(int swordType, int position) const override
    {
        return swords.at(static_cast<size_t>(swordType)).at(static_cast<size_t>(position));
    }

    std::array<uint32_t, DATABASE_LIST_COUNT> counts;
    std::vector<std::vector<int>> swords;
};

// The bytes a record's Save writes (without the file's version word).
template <typename Record>
Bytes SavedBody(Record& record)
{
    REQUIRE(record.Save("body.dat"));
    Bytes file = ReadFileBytes("body.dat");
    return Bytes(file.begin() + 4, file.end());
}

// The body a record would have had in a file of an older version: the registries of that
// version, written by the generic Save of an older writer.
template <typename Record>
Bytes SavedBodyAtVersion(Record& record, uint32_t version)
{
    SetDataVersion(version, 0);
    Bytes body = SavedBody(record);
    SetDataVersion(668, 0);
    record.RegisterFields(668);
    return body;
}

// A file of `version` holding `body`.
inline void WriteVersionFile(const std::string& path, uint32_t version, const Bytes& body)
{
    Bytes file;
    PutU32(file, version);
    file.insert(file.end(), body.begin(), body.end());
    WriteFileBytes(path, file);
}

template <typename Record>
int LoadFromBytes(Record& record, uint32_t version, const Bytes& body)
{
    WriteVersionFile("in.dat", version, body);
    return record.Load("in.dat");
}

inline void PutU8(Bytes& out, uint8_t value) { out.push_back(value); }
