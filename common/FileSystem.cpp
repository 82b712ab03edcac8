// The installed file system of the seam.
#include "common/FileSystem.h"

#include <chrono>
#include <thread>

namespace {

cFileSystem* g_pFileSystem = nullptr;

// The waits in milliseconds before each new try of a move refused as held open: short at first,
// as a scanner lets go of a file within moments, and 2000 in all.
const int kMoveRetryWaits[] = {10, 20, 40, 80, 150, 250, 350, 450, 650};

} // namespace

MoveResult cFileSystem::MoveReplacing(const char* from, const char* to)
{
    MoveResult result = MoveReplacingOnce(from, to);
    for (int wait : kMoveRetryWaits) {
        if (result != MoveResult::HeldOpen)
            break;
        Wait(wait);
        result = MoveReplacingOnce(from, to);
    }
    return result;
}

void cFileSystem::Wait(int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); }

bool cFileSystem::Write(FILE* file, const void* data, size_t size)
{
    return size == 0 || std::fwrite(data, 1, size, file) == size;
}

bool cFileSystem::Close(FILE* file) { return std::fclose(file) == 0; }

cFileSystem& FileSystem() { return g_pFileSystem ? *g_pFileSystem : NativeFileSystem(); }

void SetFileSystem(cFileSystem* fileSystem) { g_pFileSystem = fileSystem; }
