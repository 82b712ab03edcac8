// The generator of the sample project: builds every record, then writes every file.
#include "tools/projectgen/SampleProject.h"

#include "base/CheckedAccess.h"
#include "records/DatabaseSizes.h"
#include "records/EdPalette.h"
#include "records/GValInfo.h"
#include "records/ProjectPaths.h"
#include "records/WorldMap.h"
#include "tools/projectgen/Pictures.h"
#include "tools/projectgen/ProjectFiles.h"
#include "tools/projectgen/SampleData.h"
#include "tools/projectgen/SampleEntries.h"
#include "tools/projectgen/SampleStages.h"
#include "tools/projectgen/SampleWorldMap.h"
#include "tools/projectgen/Sounds.h"
#include "tools/projectgen/Tune.h"

#include <cstdio>

namespace {

// A bad index inside the records while the sample is built makes the whole run fail.
bool g_bBadIndex = false;
// Only records the event, so building carries on after a bad index; GenerateSampleProject turns
// the flag into a failure once the data files have been attempted.
void NoteBadIndex() { g_bBadIndex = true; }

const cEdDatabase* g_pDatabase = nullptr;
// Handed to cEdSystem as a plain function without arguments, hence the global pointer. It may be
// called only while a cProjectScope exists, since the pointer is null otherwise.
uint32_t BgmCount() { return uint32_t(g_pDatabase->m_vBgms.size()); }

// The records' process-wide state as the editor sets it while it holds a project, for the
// lifetime of one run.
class cProjectScope {
public:
    // Keeps pointers to `database` and `options`, so both must outlive the scope. The flag is
    // cleared before the handler is installed, so a bad index from an earlier run does not fail
    // this one.
    cProjectScope(cEdDatabase& database, const cEdPrjOption& options, cEdPalette& common)
        : m_Sizes(database), m_Common(INHERIT_COMMON, common.PaletteListsOf())
    {
        g_bBadIndex = false;
        SetCloseRequestHandler(NoteBadIndex);
        g_pDatabase = &database;
        cEdSystem::SetBgmCountSource(BgmCount);
        SetDatabaseSizes(&m_Sizes);
        SetProjectOptions(&options);
    }
    // Unhooks everything in reverse order. This body runs before the members are destroyed, so the
    // installed sizes pointer is gone before m_Sizes is.
    ~cProjectScope()
    {
        SetProjectOptions(nullptr);
        SetDatabaseSizes(nullptr);
        cEdSystem::SetBgmCountSource(nullptr);
        g_pDatabase = nullptr;
        SetCloseRequestHandler(nullptr);
    }
    // A copy's destructor would clear the process-wide hooks while the first scope still needed
    // them.
    cProjectScope(const cProjectScope&) = delete;
    cProjectScope& operator=(const cProjectScope&) = delete;

private:
    cDatabaseListSizes m_Sizes;
    cScopedPaletteLists m_Common;
};

// Takes the int result of the records' save calls, where 0 means failure, and passes it on as a
// bool so that calls can be chained with &&.
bool Saved(int saved, const std::string& path)
{
    if (!saved)
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return saved != 0;
}

template <typename Record>
bool SaveRecord(Record& record, const std::string& path)
{
    MakeParentFolders(path);
    return Saved(record.Save(path.c_str()), path);
}

bool SaveDatabase(cEdDatabase& database, const std::string& folder)
{
    DatabasePaths paths;
    // `paths` holds bare pointers into these strings, so they must stay alive and unchanged until
    // SaveDatabases returns.
    std::string shipped[kDatabaseCount];
    for (int i = 0; i < kDatabaseCount; ++i) {
        shipped[i] = OutputPath(folder, ProjectPaths[ShippedCounterpart(DatabasePathEntries[i])]);
        paths[i] = shipped[i].c_str();
    }
    // Creates folders for the first path only, which relies on all the databases sharing one
    // folder.
    MakeParentFolders(shipped[0]);
    std::vector<std::string> failed;
    if (database.SaveDatabases(paths, &failed))
        return true;
    for (const std::string& path : failed)
        Saved(0, path);
    return false;
}

bool SaveStages(const std::string& folder)
{
    // Each stage starts from a fresh record, so nothing carries over from the one before; the
    // first failed save ends the loop.
    for (int i = 0; i < kSampleStageCount; ++i) {
        cEdStage stage;
        BuildStage(SampleStageAt(i), stage);
        if (!SaveRecord(stage, OutputPath(folder, ShippedStagePath(SampleStageAt(i)).c_str())))
            return false;
    }
    return true;
}

bool WriteSystemIni(const std::string& folder, const cEdSystem& system)
{
    // Goes out as raw bytes, which keeps the CR LF line ends exactly as SystemIniText made them.
    const std::string text = SystemIniText(system);
    const std::string path = OutputPath(folder, kSystemIniPath);
    return Saved(WriteBinaryFile(path, std::vector<uint8_t>(text.begin(), text.end())), path);
}

bool WriteDataFiles(const std::string& folder, cEdDatabase& database, cEdPrjOption& options, cEdPalette& common)
{
    cEdSystem system;
    BuildSystem(system);
    cEdWorldMap map;
    BuildWorldMap(map);
    cCheckedVector<cEdValInfo> names;
    BuildCommonVariableNames(names);
    const std::string namesPath = OutputPath(folder, ProjectPaths[kPathShippedGValInfo]);
    MakeParentFolders(namesPath);
    // The && chain stops at the first failure, leaving the later files unwritten. SaveGValInfo is
    // a free function that bypasses SaveRecord, which is why the folders for its path are created
    // separately above.
    return SaveDatabase(database, folder) && SaveRecord(system, OutputPath(folder, ProjectPaths[kPathShippedSystem])) &&
           SaveRecord(options, OutputPath(folder, ProjectPaths[kPathShippedPrjOption])) &&
           SaveRecord(common, OutputPath(folder, ProjectPaths[kPathShippedCommonPalette])) &&
           SaveRecord(map, OutputPath(folder, ProjectPaths[kPathShippedWorldMap])) &&
           Saved(SaveGValInfo(names, namesPath.c_str()), namesPath) && SaveStages(folder) &&
           WriteSystemIni(folder, system);
}

} // namespace

bool GenerateSampleProject(const std::string& folder)
{
    // Records register their members for the data version in force when they are built.
    SetDataVersion(kDataVersion, 0);
    // These three records are built ahead of the scope because its constructor takes them by
    // reference; the remaining ones are built inside it by WriteDataFiles.
    cEdDatabase database;
    BuildDatabase(database);
    cEdPrjOption options;
    BuildProjectOptions(options);
    cEdPalette common;
    BuildCommonPalette(common);
    bool written = false;
    {
        // The inner block ends the scope, and with it the installed state, before the pictures,
        // sounds and music are written.
        cProjectScope scope(database, options, common);
        written = WriteDataFiles(folder, database, options, common);
    }
    // Checked ahead of `written`, so a bad index fails the run even if every save succeeded. Data
    // files may already be on disk by then, but no pictures, sounds or music are.
    if (g_bBadIndex) {
        std::fprintf(stderr, "a record of the sample was read outside a list\n");
        return false;
    }
    return written && WritePictures(folder) && WriteSounds(folder) && WriteTune(folder);
}
