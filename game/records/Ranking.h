// The ranking records of the game: the rows, the five tables of one ranking file, and the files
// user_data\<mode folder>\<series>rkg.
#pragma once

#include "base/CheckedVector.h"
#include "records/SerialRecord.h"

#include <cstdint>
#include <string>

// One row: a registered run's name and value.
class cRankingEntry : public cSerialRecord {
public:
    cRankingEntry();
    void RegisterFields(uint32_t version) override;

    int32_t m_bUsed = 0;
    std::string m_strName;
    int32_t m_nValue = 0;
};

// One ranking column: its rows, best first.
class cRankingTable : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    static constexpr int kRows = 20;
    static constexpr unsigned kNoRank = ~0u;

    cRankingTable();
    void RegisterFields(uint32_t version) override;
    // The body, then the rows (a count bounded by the file's size, then each row).
    int Load(FILE* file) override;
    int Save(FILE* file) override;

    // Ranks lower-is-better, exactly 20 rows: rows beyond 20 cut, missing ones added empty.
    void Reset();
    // The row a value would take: the first empty row, or the first registered row it beats
    // strictly (an equal value ranks below); kNoRank when it beats none.
    unsigned FindRank(int32_t value) const;
    // Registers a run at its rank and drops the last row, so the row count never changes; a
    // value that does not rank leaves the table as it was.
    void Insert(const std::string& name, int32_t value);

    cCheckedVector<cRankingEntry> m_Entries;
    int32_t m_bHigherIsBetter = 0;
};

// One ranking file: a table per ranking column (score, time left, clear time, HP left, SP left).
class cRanking : public cSerialRecord {
public:
    using cSerialRecord::Load;
    using cSerialRecord::Save;

    static constexpr int kTables = 5;

    cRanking();
    void RegisterFields(uint32_t version) override;
    // The (empty) body, then the tables. Files of version 180 and older get exactly five tables,
    // the last two ranking higher values first.
    int Load(FILE* file) override;
    int Save(FILE* file) override;

    // Five empty tables; only the clear time (table 2) ranks lower values first.
    void Reset();
    // Fewer than five tables (a damaged file): empty ones of their columns are added; the number
    // added.
    int AddMissingTables();

    cCheckedVector<cRankingTable> m_Tables;
};

// The ranking file of a series for a rule mode (0 story, 1 challenge, 2 free): the mode's folder,
// the name's file-name part and "rkg" (the name already ends with its dot). 0, out empty, for
// any other mode or a path too long for out (260 bytes).
int MakeRankingFileName(char* out, int ruleMode, const char* name);
// Reads the series' file into ranking. 1 when read whole (a file with fewer than five tables gets
// the missing ones empty, noted in the report log); otherwise ranking is reset and 0 given, a
// damaged file (not a missing one) also noted in the report log. Damage never closes the game.
int LoadRanking(cRanking& ranking, int ruleMode, const char* name);
// Writes through a temporary file; 0 when no path can be built or the file could not be
// written (the old file is then kept).
int SaveRanking(cRanking& ranking, int ruleMode, const char* name);

struct DDSURFACEDATA;
// The ranking screen of one column (0..4) of the record at (x, y) of the target, with the mark on
// markRow (-1 none). Drawing thread only.
void DrawRankingTable(cRanking& ranking, DDSURFACEDATA* target, int x, int y, int column, int markRow);
