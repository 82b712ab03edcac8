// Ranking rows, tables and files.
#include "game/records/Ranking.h"

#include "base/ReportLog.h"
#include "common/Paths.h"
#include "records/DataFile.h"
#include "records/ProjectPaths.h"
#include "records/WholeFile.h"

#include <cstdio>

namespace {

// Bytes of the smallest row on disk: two value slots and an empty name.
constexpr uint32_t kMinRowBytes = 4 + 8 + 4 + 4;
// Bytes of the smallest table: one value slot, no string, no rows.
constexpr uint32_t kMinTableBytes = 4 + 4 + 4 + 4;
// Before this version a ranking file may hold fewer tables and rank HP and SP the other way.
constexpr uint32_t kFiveTablesVersion = 181;

// Reads a count and then that many records, each through its own Load. A failure part-way leaves
// the list resized and partly filled, so the caller has to discard it, as LoadRanking does by
// resetting.
template <typename T>
int ReadRecords(FILE* file, cCheckedVector<T>& list, uint32_t minBytes)
{
    uint32_t count = 0;
    if (!ReadCount(file, count, minBytes))
        return 0;
    list.resize(count);
    for (T& element : list)
        if (!element.Load(file))
            return 0;
    return 1;
}

template <typename T>
int WriteRecords(FILE* file, cCheckedVector<T>& list)
{
    if (!WriteU32(file, static_cast<uint32_t>(list.size())))
        return 0;
    for (T& element : list)
        if (!element.Save(file))
            return 0;
    return 1;
}

// The order of each ranking column: only the clear time ranks lower values first.
constexpr int32_t kColumnHigherIsBetter[cRanking::kTables] = {1, 1, 0, 1, 1};

// A mode outside 0 to 2 gives null, which MakeRankingFileName turns into a failure.
const char* ModeFolder(int ruleMode)
{
    switch (ruleMode) {
    case 0: return ProjectPaths[kPathStoryFolder];
    case 1: return ProjectPaths[kPathChallengeFolder];
    case 2: return ProjectPaths[kPathFreeFolder];
    default: return nullptr;
    }
}

} // namespace

cRankingEntry::cRankingEntry() { RegisterFields(g_nDataVersion); }

void cRankingEntry::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt32(&m_bUsed);
    RegisterInt32(&m_nValue);
    RegisterString(&m_strName);
}

cRankingTable::cRankingTable()
{
    RegisterFields(g_nDataVersion);
    Reset();
}

void cRankingTable::RegisterFields(uint32_t)
{
    ClearFields();
    RegisterInt32(&m_bHigherIsBetter);
}

// The table's own field comes before its rows in the file, and && stops at the first failure; Save
// keeps the same order.
int cRankingTable::Load(FILE* file) { return cSerialRecord::Load(file) && ReadRecords(file, m_Entries, kMinRowBytes); }

int cRankingTable::Save(FILE* file) { return cSerialRecord::Save(file) && WriteRecords(file, m_Entries); }

void cRankingTable::Reset()
{
    m_bHigherIsBetter = 0;
    m_Entries.resize(kRows);
}

// Returns the index at which value would enter. The first unused row ends the search, so used rows
// must stand together at the top, in rank order.
unsigned cRankingTable::FindRank(int32_t value) const
{
    for (std::size_t i = 0; i < m_Entries.size(); ++i) {
        const cRankingEntry& row = m_Entries[i];
        if (!row.m_bUsed)
            return static_cast<unsigned>(i);
        // The comparison is strict, so a tie ranks below the older row: with 900, 700, 500 and
        // higher better, 800 gets index 1 and 700 gets index 2.
        if (m_bHigherIsBetter ? value > row.m_nValue : value < row.m_nValue)
            return static_cast<unsigned>(i);
    }
    return kNoRank;
}

void cRankingTable::Insert(const std::string& name, int32_t value)
{
    if (m_Entries.empty())
        return;
    cRankingEntry row;
    row.m_bUsed = 1;
    row.m_strName = name;
    row.m_nValue = value;
    m_Entries.Insert(FindRank(value), row);
    // Dropping the last row brings the table back to the length it had before the insertion.
    m_Entries.pop_back();
}

cRanking::cRanking()
{
    RegisterFields(g_nDataVersion);
    Reset();
}

// The ranking has no fields of its own; its content is the table list, which Load and Save handle
// after the base record.
void cRanking::RegisterFields(uint32_t) { ClearFields(); }

int cRanking::Load(FILE* file)
{
    if (!cSerialRecord::Load(file) || !ReadRecords(file, m_Tables, kMinTableBytes))
        return 0;
    if (g_nFileVersion >= kFiveTablesVersion)
        return 1;
    // An old file with three tables becomes five here, so LoadRanking later finds none missing and
    // logs nothing. The direction flags of tables 3 and 4 are then set whatever the file held.
    m_Tables.resize(kTables);
    m_Tables[3].m_bHigherIsBetter = 1;
    m_Tables[4].m_bHigherIsBetter = 1;
    return 1;
}

int cRanking::Save(FILE* file) { return cSerialRecord::Save(file) && WriteRecords(file, m_Tables); }

void cRanking::Reset()
{
    m_Tables.clear();
    AddMissingTables();
}

// Adds only from the current size upward, leaving existing tables alone. With three present it
// appends 3 and 4, gives each its column's direction and returns 2.
int cRanking::AddMissingTables()
{
    int added = 0;
    for (std::size_t i = m_Tables.size(); i < kTables; ++i, ++added) {
        m_Tables.emplace_back();
        m_Tables.back().m_bHigherIsBetter = kColumnHigherIsBetter[i];
    }
    return added;
}

int MakeRankingFileName(char* out, int ruleMode, const char* name)
{
    // Emptied first, so that a failure leaves an empty string; out must have room for kMaxPath
    // bytes.
    out[0] = '\0';
    const char* folder = ModeFolder(ruleMode);
    if (!folder || !name)
        return 0;
    std::string part = name;
    GetFileNamePart(part);
    const int length = std::snprintf(out, kMaxPath, "%s%s%s", folder, part.c_str(), ExtensionNames[kExtRanking]);
    // snprintf returns the full length wanted, so kMaxPath or more means the path was cut and
    // would name another file.
    if (length < 0 || static_cast<unsigned>(length) >= kMaxPath) {
        out[0] = '\0';
        return 0;
    }
    return 1;
}

int LoadRanking(cRanking& ranking, int ruleMode, const char* name)
{
    char path[kMaxPath];
    if (!MakeRankingFileName(path, ruleMode, name)) {
        // Every failure path resets the ranking, so rows of a previously loaded one do not linger
        // under the new name.
        ranking.Reset();
        return 0;
    }
    const WholeFileRead read = ReadWholeRecordFile(ranking, path, [](const cRanking&) { return true; });
    if (read == WholeFileRead::Taken) {
        if (const int added = ranking.AddMissingTables())
            ReportLogPrintf("%s lacks %d of the %d tables: they start empty", path, added, cRanking::kTables);
        return 1;
    }
    if (read == WholeFileRead::Damaged)
        ReportLogPrintf("%s is damaged: the ranking starts empty", path);
    ranking.Reset();
    return 0;
}

int SaveRanking(cRanking& ranking, int ruleMode, const char* name)
{
    char path[kMaxPath];
    if (!MakeRankingFileName(path, ruleMode, name))
        return 0;
    return ranking.Save(path);
}
