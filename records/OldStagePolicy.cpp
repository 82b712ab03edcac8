// The old-file policy of stage saves, guarded by a check of the new file.
#include "records/OldStagePolicy.h"

#include "common/FileSystem.h"
#include "common/Paths.h"
#include "records/EdPrjOption.h"
#include "records/EdStage.h"
#include "records/ProjectPaths.h"

#include <cstdio>
#include <string>

// Settles the fate of the previous stage file only after IsWholeStageFile has accepted the new
// one. That check goes from cheap to costly: the last four bytes and the data version first, then
// a full load into a throwaway cEdStage.
const char* const kOldStageFolder = ProjectPaths[kPathOldStageFolder];

namespace {

bool EndsWithMarker(const char* path)
{
    FILE* file = OpenDataFileRead(path);
    if (!file)
        return false;
    uint32_t marker = 0;
    const bool current = g_nFileVersion == kDataVersion;
    const bool read = SeekFromEnd(file, sizeof marker) && ReadU32(file, marker);
    CloseDataFile(file);
    return current && read && marker == kStageEndMarker;
}

} // namespace

bool IsWholeStageFile(const char* path)
{
    if (!EndsWithMarker(path))
        return false;
    cEdStage check;
    return check.Load(path) == 1;
}

int ApplyOldStagePolicy(int policy, const char* oldPath, const char* newPath, const char* oldFolder)
{
    // Keeping counts as carried out and gives 1 without opening either file. A null or empty old
    // path gives 0 before the new file is read.
    if (policy == OLDSTAGE_KEEP || !oldPath || !*oldPath || !IsWholeStageFile(newPath))
        return policy == OLDSTAGE_KEEP ? 1 : 0;
    cFileSystem& files = FileSystem();
    if (policy == OLDSTAGE_DELETE)
        return files.RemoveFile(oldPath) ? 1 : 0;
    if (files.Kind(oldFolder) == PathKind::Missing)
        files.MakeFolder(oldFolder);
    std::string name = oldPath;
    GetFileNamePart(name);
    // Joined without a separator, so oldFolder has to end with one itself.
    const std::string target = std::string(oldFolder) + name;
    if (PathExists(target.c_str()))
        return 0;
    return files.MoveReplacing(oldPath, target.c_str()) == MoveResult::Moved ? 1 : 0;
}
