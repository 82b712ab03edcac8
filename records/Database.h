// The database set of a project: the ten lists that palette entries, commands and the system
// settings refer to by index, each stored in its own file under data\database\.
#pragma once

#include "base/CheckedVector.h"
#include "base/ListStorage.h"
#include "records/AnimeRecords.h"
#include "records/BitmapRecords.h"
#include "records/EffectRecords.h"
#include "records/ProjectPaths.h"
#include "records/SafeSave.h"
#include "records/SerialRecord.h"
#include "records/SoundRecords.h"
#include "records/SwordRecords.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

constexpr int kDatabaseCount = 10;

// The files of the ten lists, in the fixed order of cEdDatabase's members.
using DatabasePaths = std::array<const char*, kDatabaseCount>;

// Positions of the data\database\ files in the project path table, in the same order.
extern const ProjectPath DatabasePathEntries[kDatabaseCount];
// Picks the ten data paths out of the project path table (47 entries; ProjectPaths.Data()).
DatabasePaths DatabasePathsFrom(const char* const* projectPaths);

// The error text for a data file that cannot be read, with its path.
std::string MissingDataFileMessage(const char* path);

// Shows that a data file cannot be read. The program installs the one that opens the error box;
// with none installed the message goes to the report log. Called on the loading thread.
using MissingDataFileFn = void (*)(const char* path);
void SetMissingDataFileReporter(MissingDataFileFn report);

// Reads one database file into the list. The list changes only when the whole file was read;
// gives 0, with the list as it was, for a missing, unreadable or damaged file.
template <typename T>
int LoadDatabaseFile(cCheckedVector<T>& list, const char* path)
{
    FILE* file = OpenDataFileRead(path);
    if (!file)
        return 0;
    cCheckedVector<T> loaded;
    int read = 0;
    {
        // The entries' own lists are cut from chunks sized from the file, not made one by one.
        cListArena arena(static_cast<std::size_t>(std::min<uint64_t>(BytesLeft(file), cListArena::kMaxChunkBytes)));
        read = ReadRecordVector(loaded, file);
    }
    CloseDataFile(file);
    if (!read)
        return 0;
    if (g_bStripCR)
        for (T& record : loaded)
            record.StripStringCR();
    list.swap(loaded);
    return 1;
}

// Writes the temporary file of one database file into a save set (records/SafeSave.h).
template <typename T>
int WriteDatabaseFile(cDataFileSaves& saves, cCheckedVector<T>& list, const char* path)
{
    return saves.Write(path, [&list](FILE* file) { return WriteRecordVector(list, file); });
}

// Writes one database file through a temporary file; the previous file stays whole when
// anything fails. Gives 0 on failure.
template <typename T>
int SaveDatabaseFile(cCheckedVector<T>& list, const char* path)
{
    cDataFileSaves save;
    WriteDatabaseFile(save, list, path);
    return save.Commit();
}

// The ten databases of the open project. Entry 0 of each effect list is the no-effect entry.
class cEdDatabase : public cSerialRecord {
public:
    cEdDatabase();
    // One anime set, two animations ("なし", "アクションA"), one sword type, two of every other.
    void SetDefaults();

    // Reads the ten files in order. At the first that cannot be read, reports it by path and
    // gives 0: the lists before it hold the new contents, it and the later ones are unchanged.
    int LoadDatabases(const DatabasePaths& paths);
    // Writes all ten files as one unit (cDataFileSaves): every temporary file is written before
    // the first old file is replaced, so a file that cannot be written leaves all ten as they
    // were. Gives 0 when any could not be written or replaced, with their paths in failedPaths
    // when given.
    int SaveDatabases(const DatabasePaths& paths, std::vector<std::string>* failedPaths = nullptr);
    // Entry 0 of both effect lists becomes the no-effect entry (kind 0).
    void ClearNoEffectKinds();

    // Calls fn(list, index) on every list in database order.
    template <typename Fn>
    void ForEachList(Fn fn)
    {
        int index = 0;
        std::apply([&](auto&... lists) { (fn(lists, index++), ...); }, Lists());
    }

    cCheckedVector<cEdAnimeSet> m_vAnimeSets;
    cCheckedVector<cEdAnime> m_vAnimes;
    cCheckedVector<cEdBmpCharaExc> m_vBmpCharaExcs;
    cCheckedVector<cEdSwordType> m_vSwordTypes;
    cCheckedVector<cEdEffect> m_vEffects;
    cCheckedVector<cEdCharaEffect> m_vCharaEffects;
    cCheckedVector<cEdScrEffect> m_vScrEffects;
    cCheckedVector<cEdPicture> m_vPictures;
    cCheckedVector<cEdSound> m_vSounds;
    cCheckedVector<cEdBgm> m_vBgms;
    // The game's reverse-direction copies of the CharaEffect and ScrEffect lists (their start and
    // end swapped by the reverse effect prototypes). The container never loads, saves, compares or
    // defaults them; the game fills them once after the load, and the editor leaves them empty.
    cCheckedVector<cEdCharaEffect> m_CharaEffectRev;
    cCheckedVector<cEdScrEffect> m_ScrEffectRev;

private:
    auto Lists()
    {
        return std::tie(m_vAnimeSets, m_vAnimes, m_vBmpCharaExcs, m_vSwordTypes, m_vEffects, m_vCharaEffects,
                        m_vScrEffects, m_vPictures, m_vSounds, m_vBgms);
    }
};

// 1 when all ten lists are equal record by record.
int Equals(cEdDatabase& a, cEdDatabase& b);
