// Creation of the project folders at start-up.
#include "records/ProjectPaths.h"

#include <cstdio>

#ifdef _WIN32
#include <direct.h>
#else
#include <sys/stat.h>
#endif

namespace {

void MakeFolder(const char* path)
{
#ifdef _WIN32
    _mkdir(path);
#else
    // The host build serves the tests: its folders use '/' where the project writes '\'.
    char native[260];
    std::snprintf(native, sizeof native, "%s", path);
    for (char* c = native; *c; ++c)
        if (*c == '\\')
            *c = '/';
    mkdir(native, 0777);
#endif
}

void MakeFolders(const char* const* folders)
{
    for (; *folders; ++folders)
        MakeFolder(*folders);
}

} // namespace

void CreateProjectFolders(bool editor)
{
    if (editor)
        MakeFolders(EditorFolders);
    MakeFolders(ProjectFolders);
}
