// Creation of the project folders at start-up.
#include "records/ProjectPaths.h"

#include "common/FileSystem.h"

namespace {

void MakeFolders(const char* const* folders)
{
    for (; *folders; ++folders)
        FileSystem().MakeFolder(*folders);
}

} // namespace

void CreateProjectFolders(bool editor)
{
    if (editor)
        MakeFolders(EditorFolders);
    MakeFolders(ProjectFolders);
}
