// The installed file system of the seam.
#include "common/FileSystem.h"

namespace {

cFileSystem* g_pFileSystem = nullptr;

} // namespace

bool cFileSystem::Write(FILE* file, const void* data, size_t size)
{
    return size == 0 || std::fwrite(data, 1, size, file) == size;
}

bool cFileSystem::Close(FILE* file) { return std::fclose(file) == 0; }

cFileSystem& FileSystem() { return g_pFileSystem ? *g_pFileSystem : NativeFileSystem(); }

void SetFileSystem(cFileSystem* fileSystem) { g_pFileSystem = fileSystem; }
