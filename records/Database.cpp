// The database set of a project: loading, saving and the defaults of the ten lists.
#include "records/Database.h"

#include "base/ReportLog.h"
#include "base/StringUtil.h"
#include "records/RecordListEquals.h"

namespace {

// Fills, loads, saves and compares the ten lists of a project's databases. Most of the work goes
// through ForEachList, whose index also picks the path, so the path table, DatabasePaths and the
// list members must share one order. Loading stops at the first bad file and hands its path to one
// process-wide reporter; saving collects all ten files in a save set and commits them together.
// Both set the kind of entry 0 in the two effect lists to 0.
void LogMissingDataFile(const char* path) { ReportLogPrintf("%s", MissingDataFileMessage(path).c_str()); }

MissingDataFileFn g_pfnReportMissingDataFile = LogMissingDataFile;

template <typename T>
void FillWithDefaults(cCheckedVector<T>& list, unsigned count)
{
    list.assign(count, T());
}

} // namespace

// Position i here fills paths[i], which is then read into list i: position 3, the sword type path,
// belongs to m_vSwordTypes. Swapping two rows would read a file into the wrong list type.
const ProjectPath DatabasePathEntries[kDatabaseCount] = {
    kPathAnimeSetDatabase, kPathAnimeDatabase,       kPathBmpCharaExcDatabase, kPathSwordTypeDatabase,
    kPathEffectDatabase,   kPathCharaEffectDatabase, kPathScrEffectDatabase,   kPathPictureDatabase,
    kPathSoundDatabase,    kPathBgmDatabase,
};

DatabasePaths DatabasePathsFrom(const char* const* projectPaths)
{
    // Only the pointers are copied, so the strings of the project path table must outlive the
    // result.
    DatabasePaths paths;
    for (int i = 0; i < kDatabaseCount; ++i)
        paths[i] = projectPaths[DatabasePathEntries[i]];
    return paths;
}

std::string MissingDataFileMessage(const char* path)
{
    std::string message;
    FormatString(message,
                 "%s の読み込みに失敗しました！\nこのファイルが存在しない場合は「default」フォルダから「data」"
                 "フォルダへ同名のファイルをコピーして下さい。",
                 path ? path : "");
    return message;
}

void SetMissingDataFileReporter(MissingDataFileFn report)
{
    // Null brings back the log reporter, so LoadDatabases can call the pointer without a check.
    g_pfnReportMissingDataFile = report ? report : LogMissingDataFile;
}

cEdDatabase::cEdDatabase()
{
    SetDefaults();
}

void cEdDatabase::SetDefaults()
{
    Clear();
    FillWithDefaults(m_vAnimeSets, 1);
    FillWithDefaults(m_vAnimes, 2);
    m_vAnimes.At(0).m_strName = "なし";
    m_vAnimes.At(1).m_strName = "アクションA";
    FillWithDefaults(m_vBmpCharaExcs, 2);
    FillWithDefaults(m_vSwordTypes, 1);
    FillWithDefaults(m_vEffects, 2);
    FillWithDefaults(m_vCharaEffects, 2);
    FillWithDefaults(m_vScrEffects, 2);
    FillWithDefaults(m_vPictures, 2);
    FillWithDefaults(m_vSounds, 2);
    FillWithDefaults(m_vBgms, 2);
}

int cEdDatabase::LoadDatabases(const DatabasePaths& paths)
{
    const char* failedPath = nullptr;
    // ForEachList cannot be left early, so a set failedPath turns the remaining calls into no-ops.
    // If index 3 fails, lists 0 to 2 are new and 3 to 9 are untouched.
    ForEachList([&](auto& list, int index) {
        if (!failedPath && !LoadDatabaseFile(list, paths[index]))
            failedPath = paths[index];
    });
    if (failedPath) {
        g_pfnReportMissingDataFile(failedPath);
        return 0;
    }
    ClearNoEffectKinds();
    return 1;
}

int cEdDatabase::SaveDatabases(const DatabasePaths& paths, std::vector<std::string>* failedPaths)
{
    // Done before writing, so the files hold kind 0 as well; this changes the lists in memory.
    ClearNoEffectKinds();
    cDataFileSaves saves;
    ForEachList([&](auto& list, int index) { WriteDatabaseFile(saves, list, paths[index]); });
    const int saved = saves.Commit();
    // Paths are appended; whatever the caller's vector already held stays.
    if (failedPaths)
        failedPaths->insert(failedPaths->end(), saves.FailedPaths().begin(), saves.FailedPaths().end());
    return saved;
}

void cEdDatabase::ClearNoEffectKinds()
{
    m_vCharaEffects.At(0).m_nKind = 0;
    m_vScrEffects.At(0).m_nKind = 0;
}

int Equals(cEdDatabase& a, cEdDatabase& b)
{
    return RecordListEquals(a.m_vAnimeSets, b.m_vAnimeSets) && RecordListEquals(a.m_vAnimes, b.m_vAnimes) &&
           RecordListEquals(a.m_vBmpCharaExcs, b.m_vBmpCharaExcs) &&
           RecordListEquals(a.m_vSwordTypes, b.m_vSwordTypes) && RecordListEquals(a.m_vEffects, b.m_vEffects) &&
           RecordListEquals(a.m_vCharaEffects, b.m_vCharaEffects) &&
           RecordListEquals(a.m_vScrEffects, b.m_vScrEffects) && RecordListEquals(a.m_vPictures, b.m_vPictures) &&
           RecordListEquals(a.m_vSounds, b.m_vSounds) && RecordListEquals(a.m_vBgms, b.m_vBgms);
}
